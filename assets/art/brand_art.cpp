/*
 * Paints pipework and watery lettering with cairo, and assembles them into a wide logo, a smaller
 * banner and a round badge. Text becomes positioned glyphs in LayoutWord, WordPath turns those
 * into a path, and DrawWaterWord or DrawFoamWord paints it. The logo and banner lay out their word
 * first, then hang the pipe, the drips and part of the splashes on letter stems measured from that
 * layout. Shapes travel as small path callbacks, so one outline can be filled, stroked and used as
 * a clip. The context's current path is shared state: several steps use the path the step before
 * left behind, so their order matters, as does painting from back to front.
 */
#include "art/brand_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

// Splits UTF-8 text into characters so each letter can hop on its own.
std::vector<std::string> Characters(const std::string& text) {
  // The lead byte gives the length of a character: 0xC4 is at least 0xC0 but below 0xE0, so it
  // takes the next byte with it. A stray continuation byte counts as one character, and a sequence
  // cut off at the end yields just the bytes that are left, because substr clamps.
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

void AcrossGradient(cairo_pattern_t* p, const Metal& m) {
  const Color stops[] = {Darker(m.dark, 0.2), m.light, m.shine, m.light, m.light, m.dark, Darker(m.dark, 0.25)};
  const double at[] = {0.0, 0.12, 0.3, 0.42, 0.52, 0.6, 1.0};
  for (int i = 0; i < 7; ++i)
    cairo_pattern_add_color_stop_rgba(p, at[i], stops[i].r, stops[i].g, stops[i].b, stops[i].a);
}
}  // namespace

Metal CopperMetal() { return {Hex(0xF0A04B), Hex(0xB5612A), Hex(0xFFE2B0)}; }
Metal SewerMetal() { return {Hex(0x3E5F63), Hex(0x233A40), Hex(0x6E9598)}; }

// Here y is the centre line and r half the thickness, so the shading runs from y - r to y + r. The
// ink follows the two long edges and leaves the ends open, which lets another piece join on
// without a line across the pipe.
void PipeHorizontal(cairo_t* cr, double x0, double x1, double y, double r, const Metal& m) {
  cairo_save(cr);
  const Pattern p(cairo_pattern_create_linear(0, y - r, 0, y + r));
  AcrossGradient(p.get(), m);
  cairo_new_path(cr);
  cairo_rectangle(cr, x0, y - r, x1 - x0, 2 * r);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, pal::kInk);
  cairo_move_to(cr, x0, y - r);
  cairo_line_to(cr, x1, y - r);
  cairo_move_to(cr, x0, y + r);
  cairo_line_to(cr, x1, y + r);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The upright twin of PipeHorizontal: x is the centre line, the gradient runs from left to right,
// and the ends again stay open for the next piece.
void PipeVertical(cairo_t* cr, double x, double y0, double y1, double r, const Metal& m) {
  cairo_save(cr);
  const Pattern p(cairo_pattern_create_linear(x - r, 0, x + r, 0));
  AcrossGradient(p.get(), m);
  cairo_new_path(cr);
  cairo_rectangle(cr, x - r, y0, 2 * r, y1 - y0);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, pal::kInk);
  cairo_move_to(cr, x - r, y0);
  cairo_line_to(cr, x - r, y1);
  cairo_move_to(cr, x + r, y0);
  cairo_line_to(cr, x + r, y1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A bend around (cx, cy), where R reaches the pipe's centre line and r is half its thickness. With
// R 22 and r 13 the walls lie at radii 9 and 35. The radial gradient spans just that band, from
// the inner wall to the outer one.
void PipeElbow(cairo_t* cr, double cx, double cy, double R, double r, double a0, double a1, const Metal& m) {
  cairo_save(cr);
  // A pipe thicker than its bend would give a negative inner radius, which cairo rejects, so it
  // stops at 0 and the bend becomes a wedge.
  const double inner = std::max(0.0, R - r), outer = R + r;
  const Pattern p(cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer));
  AcrossGradient(p.get(), m);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, outer, a0, a1);
  // Running back along the inner wall in the opposite direction closes the outline as a band
  // instead of crossing over itself.
  cairo_arc_negative(cr, cx, cy, inner, a1, a0);
  cairo_close_path(cr);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, pal::kInk);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, outer, a0, a1);
  // Without a fresh subpath cairo would draw a line from the end of the outer arc to the start of
  // the inner one, and ink would cross the open end of the pipe.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, inner, a0, a1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A collar centred on (cx, cy). With `vertical` set it is wide and short, shaded from left to
// right: for r 13 it measures 33.8 by 14.3. Otherwise the two sizes swap and the shading runs from
// top to bottom.
void PipeFlange(cairo_t* cr, double cx, double cy, double r, bool vertical, const Metal& m) {
  cairo_save(cr);
  const double along = r * 0.55, across = r * 1.3;
  const double w = vertical ? across * 2 : along * 2;
  const double h = vertical ? along * 2 : across * 2;
  auto path = [&](cairo_t* c) { RoundedRect(c, cx - w / 2, cy - h / 2, w, h, r * 0.3); };
  const Pattern p(vertical ? cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0)
                           : cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2));
  AcrossGradient(p.get(), m);
  cairo_new_path(cr);
  path(cr);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  Outline(cr, path, 2.5);
  // Two bolt heads on the collar.
  for (int s = -1; s <= 1; s += 2) {
    // The bolts sit on the collar's long axis, 62% of the way from its centre to either end. Their
    // radius has a floor of 1.6 so they still show on thin pipes: r 6.5 would give about 1.1, r 13
    // gives 2.21.
    const double bx = vertical ? cx + s * across * 0.62 : cx;
    const double by = vertical ? cy : cy + s * across * 0.62;
    const double br = std::max(1.6, r * 0.17);
    auto bolt = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, bx, by, br, 0, 2 * std::numbers::pi);
    };
    ToonShape(cr, bolt, Lighter(m.light, 0.2), m.dark, br * 0.3, br * 0.3, 1.5);
  }
  cairo_restore(cr);
}

// Closes the left end of a horizontal pipe, with x where the pipe begins. The cap reaches 2 units
// to the right of x to cover the pipe's open edge, so it must be drawn after the pipe. It is
// taller than the pipe, 2.5 r against 2 r.
void PipeCapLeft(cairo_t* cr, double x, double y, double r, const Metal& m) {
  cairo_save(cr);
  const double w = r * 0.9, h = r * 2.5;
  auto cap = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, x + 2, y - h / 2);
    cairo_line_to(c, x - w * 0.3, y - h / 2);
    // The curve stops short of its control points: for r 13, w is 11.7 and the dome bulges about
    // 11.4 to the left of x.
    cairo_curve_to(c, x - w * 1.2, y - h / 2, x - w * 1.2, y + h / 2, x - w * 0.3, y + h / 2);
    cairo_line_to(c, x + 2, y + h / 2);
    cairo_close_path(c);
  };
  const Pattern p(cairo_pattern_create_linear(0, y - h / 2, 0, y + h / 2));
  AcrossGradient(p.get(), m);
  cairo_new_path(cr);
  cap(cr);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  Outline(cr, cap, 2.5);
  cairo_restore(cr);
}

// A wheel around (cx, cy) on a stem that runs down to stemBottom, which must lie below cy. The
// stem is painted first so that the wheel hides its upper end, and the rim comes after the spokes
// to cover their tips, which end at 0.8 r inside the rim's band.
void ValveWheel(cairo_t* cr, double cx, double cy, double r, double stemBottom) {
  cairo_save(cr);
  const Color red = Hex(0xF2463A), redDark = Hex(0xA81F2A);
  const Metal steel = {Hex(0xB8C7D0), Hex(0x6A7C88), Hex(0xF4FAFF)};
  // Stem.
  auto stem = [&](cairo_t* c) { RoundedRect(c, cx - r * 0.16, cy, r * 0.32, stemBottom - cy, 2); };
  ToonShape(cr, stem, steel.light, steel.dark, r * 0.1, 0, 2.2);
  // Rim, spokes and hub, shaded as one piece.
  auto wheel = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(c);
    // The inner circle is traced the other way round, so under cairo's default winding rule it
    // cuts a hole. Traced the same way, it would leave a solid disc over the spokes.
    cairo_arc_negative(c, cx, cy, r * 0.68, 2 * std::numbers::pi, 0);
  };
  auto spokes = [&](cairo_t* c) {
    for (int i = 0; i < 3; ++i) {
      cairo_save(c);
      cairo_translate(c, cx, cy);
      // Three bars through the centre, 60 degrees apart, look like six spokes.
      cairo_rotate(c, 0.35 + i * std::numbers::pi / 3);
      RoundedRect(c, -r * 0.8, -r * 0.12, r * 1.6, r * 0.24, r * 0.1);
      cairo_restore(c);
    }
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, r * 0.28, 0, 2 * std::numbers::pi);
  };
  // The ink goes down before the red, so the fill hides the lines where the bars and the hub cross
  // and they read as one piece.
  Outline(cr, spokes, 4.5);
  ToonShape(cr, spokes, red, redDark, r * 0.08, r * 0.1, 0);
  ToonShape(cr, wheel, red, redDark, r * 0.12, r * 0.16, 2.5);
  Highlight(cr, cx - r * 0.55, cy - r * 0.55, r * 0.2, r * 0.09, -0.8);
  Highlight(cr, cx - r * 0.08, cy - r * 0.1, r * 0.1, r * 0.06, -0.8, 0.8);
  cairo_restore(cr);
}

// The open lower end of a pipe. The collar stands on y and rises 0.9 r above it, while the dark
// ellipse is centred on y and hangs 0.32 r below. With y 92 and r 13 the collar starts at 80.3, so
// a pipe that ends between 80.3 and 92 has its cut edge hidden.
void PipeMouthDown(cairo_t* cr, double cx, double y, double r, const Metal& m) {
  cairo_save(cr);
  const double w = r * 2.6, h = r * 0.9;
  auto rim = [&](cairo_t* c) { RoundedRect(c, cx - w / 2, y - h, w, h, r * 0.3); };
  const Pattern p(cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0));
  AcrossGradient(p.get(), m);
  cairo_new_path(cr);
  rim(cr);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  Outline(cr, rim, 2.5);
  // The dark opening seen from a little above.
  cairo_new_path(cr);
  EllipsePath(cr, cx, y, r * 1.05, r * 0.32);
  SetColor(cr, Hex(0x0A1420));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Sets the characters side by side from x, moving the pen by the measured width plus tracking;
// empty text gives an empty word. They are measured one at a time, so no kerning between pairs is
// applied. A letter draws two random numbers, first for its hop and then for its tilt, so adding
// or reordering draws changes the look of the letters after it.
std::vector<Glyph> LayoutWord(cairo_t* cr, const std::string& text, double x, double baseline, const WordStyle& style) {
  std::vector<Glyph> word;
  Rng rng(style.seed);
  double pen = x;
  int i = 0;
  for (const auto& ch : Characters(text)) {
    Glyph g;
    g.text = ch;
    g.size = style.size * (i == 0 ? style.firstScale : 1.0);
    g.x = pen;
    // A sine over the index keeps neighbours from hopping alike and the random part breaks its
    // regularity. Since y grows downwards, a positive hop lifts the letter: at size 126 and bounce
    // 1, a hop of 1 raises it by 4.41.
    const double hop = std::sin(i * 1.9 + 0.6) * 0.5 + (rng.Uniform() - 0.5);
    g.baseline = baseline - style.bounce * style.size * 0.035 * hop;
    g.angle = style.bounce * 0.07 * (rng.Uniform() - 0.5) * 2;
    pen += TextWidth(cr, ch, g.size) + style.tracking * style.size;
    word.push_back(g);
    ++i;
  }
  return word;
}

// Nine letters whose left edges span 400 have an average step of 50, so the word counts as 450
// wide. A single letter has no neighbour to estimate from and measures 0, as does an empty word.
double WordWidth(const std::vector<Glyph>& word) {
  if (word.empty()) return 0;
  // The last letter's advance is not stored; estimate it from its neighbours.
  const double last = word.size() > 1 ? (word.back().x - word.front().x) / (word.size() - 1) : 0;
  return word.back().x + last - word.front().x;
}

// Adds the letters to the current path without clearing it, so callers start a new path first and
// may append other shapes. The save and restore undo the transform but keep the path, which cairo
// does not store with the rest of its state.
void WordPath(cairo_t* cr, const std::vector<Glyph>& word) {
  for (const auto& g : word) {
    const double adv = TextWidth(cr, g.text, g.size);
    cairo_save(cr);
    // The origin moves to the letter's middle, 0.35 of its size above the baseline, so it tilts
    // about its centre. TextPath then takes the same offsets back, and at angle 0 the letter lands
    // exactly on g.x and its baseline.
    cairo_translate(cr, g.x + adv / 2, g.baseline - g.size * 0.35);
    cairo_rotate(cr, g.angle);
    TextPath(cr, g.text, -adv / 2, g.size * 0.35, g.size);
    cairo_restore(cr);
  }
}

namespace {
// Appends one drip that flares to 1.6 r on both sides at the top, to melt into the letter, and
// then narrows above a round end. That end hangs 0.9 r below top + length: with width 14 and
// length 40 the tip is 46.3 below the top.
void DripPath(cairo_t* cr, const Drip& d) {
  const double r = d.width / 2;
  const double bottom = d.top + d.length;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, d.x - r - r * 0.6, d.top);
  cairo_curve_to(cr, d.x - r, d.top, d.x - r, d.top + r * 0.5, d.x - r, d.top + r);
  cairo_line_to(cr, d.x - r * 0.8, bottom - r * 1.2);
  // A fat round end, like a drop about to fall.
  cairo_curve_to(cr, d.x - r * 1.35, bottom - r * 0.4, d.x - r * 1.1, bottom + r * 0.9, d.x, bottom + r * 0.9);
  cairo_curve_to(cr, d.x + r * 1.1, bottom + r * 0.9, d.x + r * 1.35, bottom - r * 0.4, d.x + r * 0.8,
                 bottom - r * 1.2);
  cairo_line_to(cr, d.x + r, d.top + r);
  cairo_curve_to(cr, d.x + r, d.top + r * 0.5, d.x + r, d.top, d.x + r + r * 0.6, d.top);
  cairo_close_path(cr);
}

// The word pushed down by `drop` in dark ink for depth, then outlined in ink
// `o` wide; its path stays set for the fill.
void InkedLetters(cairo_t* cr, const PathFn& path, double o, double drop) {
  cairo_save(cr);
  cairo_translate(cr, 0, drop);
  cairo_new_path(cr);
  path(cr);
  // Half of a stroke falls on either side of the path, so a width of 2 * o shows o outside the
  // letters. The inner half is painted over by the fill.
  cairo_set_line_width(cr, o * 2);
  SetColor(cr, Hex(0x050B14));
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  // The fill above used up the lowered path, so it is built again at its real place. The stroke
  // below preserves it because the callers go on to fill and clip with it.
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_width(cr, o * 2);
  SetColor(cr, pal::kInk);
  cairo_stroke_preserve(cr);
}

// The edges of the bare path in user units, without any stroke width; y grows downwards, so top is
// the smaller number.
struct WordBox {
  double x0, x1, top, bottom;
};

// Measures letters and drips together by building their path and then dropping it. The path has to
// be cleared by hand since cairo_restore would leave it, and whatever path the caller had set is
// lost.
WordBox BoxOf(cairo_t* cr, const std::vector<Glyph>& word, const std::vector<Drip>& drips) {
  cairo_save(cr);
  cairo_new_path(cr);
  WordPath(cr, word);
  for (const auto& d : drips) DripPath(cr, d);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  cairo_restore(cr);
  return {x0, x1, y0, y1};
}
}  // namespace

// Paints from the back forwards: glow, ink, blue band, water, then wave, foam, bubbles and gloss
// clipped to the lettering, and at last the glints. Letters and drips form one path, so the water
// runs from one into the other unbroken. `seed` drives the foam beads first and the bubbles after
// them, so a different number of beads also moves the bubbles.
void DrawWaterWord(cairo_t* cr, const std::vector<Glyph>& word, const std::vector<Drip>& drips, std::uint64_t seed,
                   double outline) {
  auto all = [&](cairo_t* c) {
    WordPath(c, word);
    for (const auto& d : drips) DripPath(c, d);
  };
  const WordBox box = BoxOf(cr, word, drips);
  // Hops give the letters different heights, so the highest top and the lowest baseline are
  // collected. `size` is the largest letter, often the enlarged first one: 126 * 1.14 makes
  // 143.64, and the wave, foam and glints scale with that.
  double letterTop = 1e9, baseline = -1e9, size = 0;
  for (const auto& g : word) {
    letterTop = std::min(letterTop, g.baseline - g.size * 0.74);
    baseline = std::max(baseline, g.baseline);
    size = std::max(size, g.size);
  }
  const double o = outline;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // A cool glow lifts the word off a black screen.
  SoftShape(cr, all, WithAlpha(pal::kWaterLight, 0.45), static_cast<int>(o * 5), o * 2.2);

  // Depth and the ink outline, then a blue band inside it.
  InkedLetters(cr, all, o, o * 0.9);
  // Strokes the path InkedLetters left set. With o at 5 the ink reaches 5 beyond the letters and
  // this band 2.25, so 2.75 of dark edge stays visible around the blue.
  cairo_set_line_width(cr, o * 0.9);
  SetColor(cr, Hex(0x0C4A86));
  cairo_stroke_preserve(cr);

  // Water inside the letters.
  const Pattern p(cairo_pattern_create_linear(0, letterTop, 0, box.bottom));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.72, 0.96, 1.0);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.35, pal::kWaterLight.r, pal::kWaterLight.g, pal::kWaterLight.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, pal::kWaterDeep.r, pal::kWaterDeep.g, pal::kWaterDeep.b);
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);

  // Takes over the path the fill preserved. Until the matching restore everything is cut to the
  // letters and drips, which is why the shapes below may overrun the box by 10 or more.
  cairo_clip(cr);
  // The deeper half below a rolling wave, with a foam crest.
  const double waveY = letterTop + (baseline - letterTop) * 0.5;
  const double amp = size * 0.04, wl = size * 0.62;
  cairo_new_path(cr);
  // The body, the crest and the foam beads must share waveY, amp, wl and the 0.8 phase, or the
  // foam would drift off the edge of the water.
  WaterBodyPath(cr, box.x0 - 10, box.x1 + 10, waveY, box.bottom + 10, amp, wl, 0.8);
  const Pattern deep(cairo_pattern_create_linear(0, waveY, 0, box.bottom));
  cairo_pattern_add_color_stop_rgba(deep.get(), 0, 0.13, 0.6, 0.9, 0.9);
  cairo_pattern_add_color_stop_rgba(deep.get(), 1, 0.05, 0.33, 0.68, 0.95);
  cairo_set_source(cr, deep.get());
  cairo_fill(cr);
  // Foam crest: a white band with round bumps riding the wave.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  WaterCrestPath(cr, box.x0 - 10, box.x1 + 10, waveY, amp, wl, 0.8);
  cairo_set_line_width(cr, size * 0.045);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_stroke(cr);
  Rng rng(seed);
  for (double x = box.x0; x <= box.x1; x += size * 0.07) {
    const double y = WaveY(x, waveY, amp, wl, 0.8);
    const double r = size * rng.Range(0.012, 0.03);
    cairo_new_path(cr);
    cairo_arc(cr, x + rng.Range(-3, 3), y - r * 0.4, r, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
  }
  // Bubbles rising in the deep part.
  for (int i = 0; i < static_cast<int>(word.size()) * 3; ++i) {
    const double bx = rng.Range(box.x0, box.x1);
    // Bubbles keep below the wave and above the lowest baseline. The spots are picked across the
    // whole box, and those that fall between letters vanish in the clip.
    const double by = rng.Range(waveY + size * 0.08, baseline - size * 0.04);
    Bubble(cr, bx, by, size * rng.Range(0.012, 0.03), 0.9);
  }
  // Inner rims: light on the upper left edges, shade on the lower right. Only
  // the letters get them; on the drips they would draw seams across the joins.
  auto letters = [&](cairo_t* c) { WordPath(c, word); };
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, box.x0 - 20, box.top - 20, box.x1 - box.x0 + 40, box.bottom - box.top + 40);
  // Under the even-odd rule these rectangles lie inside the big one and so become holes, which
  // shuts the drips out of the rims. Two drips must not overlap here: the shared area would count
  // three times and open up again.
  for (const auto& d : drips) cairo_rectangle(cr, d.x - d.width, d.top, d.width * 2, d.length + d.width * 2);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  // Back to the usual rule, so that the letter paths below are not treated as even-odd. The
  // restore after the rims also lifts the extra clip, and the drips can get their own shine.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  ShiftedStroke(cr, letters, o * 0.5, o * 0.7, o * 0.9, {1, 1, 1, 0.5});
  ShiftedStroke(cr, letters, -o * 0.4, -o * 0.6, o * 0.8, {0.02, 0.2, 0.45, 0.4});
  cairo_restore(cr);
  for (const auto& d : drips) {
    const double r = d.width / 2;
    // The shine starts one drip width down, below the flared top. It is 35% of the half width but
    // at least 1.5 thick: a drip 15 wide gets 2.6, one 8 wide would get 1.4 and is raised to 1.5.
    StrokeLine(cr, d.x - r * 0.45, d.top + d.width, d.x - r * 0.4, d.top + d.length - r * 0.6, std::max(1.5, r * 0.35),
               {1, 1, 1, 0.6});
  }
  // Gloss: a soft white cap on the upper part of every letter.
  cairo_new_path(cr);
  // The cap ends 42% of the way from the letter tops to the wave: with tops at 100 and the wave at
  // 150 it stops at 121. The gradient runs on to 122.5, so the gloss ends in a faint edge instead
  // of fading out completely.
  cairo_rectangle(cr, box.x0 - 10, letterTop - size, box.x1 - box.x0 + 20, size + (waveY - letterTop) * 0.42);
  const Pattern gloss(
      VerticalGradient(letterTop - 2, letterTop + (waveY - letterTop) * 0.45, {1, 1, 1, 0.55}, {1, 1, 1, 0.15}));
  cairo_set_source(cr, gloss.get());
  cairo_fill(cr);
  cairo_restore(cr);

  // Small glints on a few letters.
  for (size_t i = 1; i < word.size(); i += 3) {
    // Starting at 1 in steps of 3 picks letters 1, 4 and 7 of a nine-letter word. The clip is gone
    // by now, so the star points may reach past a letter's edge.
    const auto& g = word[i];
    const double gx = g.x + TextWidth(cr, g.text, g.size) * 0.3;
    const double gy = g.baseline - g.size * 0.55;
    cairo_new_path(cr);
    StarPath(cr, gx, gy, 4, size * 0.06, size * 0.012, 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
  }
}

// The plainer lettering: the same ink and depth as the water word, but with a white to pale blue
// fill and a soft shade inside the edges. It has no drips, wave or random detail.
void DrawFoamWord(cairo_t* cr, const std::vector<Glyph>& word, double outline) {
  const double o = outline;
  double top = 1e9, bottom = -1e9;
  for (const auto& g : word) {
    top = std::min(top, g.baseline - g.size * 0.74);
    bottom = std::max(bottom, g.baseline);
  }
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto all = [&](cairo_t* c) { WordPath(c, word); };
  InkedLetters(cr, all, o, o * 0.8);
  FillVertical(cr, top, bottom, Hex(0xFFFFFF), Hex(0xBDEFFF));
  // The letters' path is still set after the fill and becomes the clip, which keeps the shifted
  // stroke inside them.
  cairo_clip(cr);
  ShiftedStroke(cr, all, -o * 0.35, -o * 0.5, o * 0.7, {0.2, 0.55, 0.8, 0.45});
  cairo_restore(cr);
}

namespace {
// The game's name in its bouncy lettering, centred on centreX. A dotless i: the
// drop falling from the pipe is its dot.
std::vector<Glyph> GameName(cairo_t* cr, double size, double bounce, double firstScale, double baseline,
                            double centreX) {
  // The two callers share this seed and text, so the logo and the banner hop in the same pattern,
  // scaled by their own size and bounce.
  WordStyle style;
  style.size = size;
  style.bounce = bounce;
  style.firstScale = firstScale;
  style.tracking = 0.01;
  style.seed = 7;
  // The two escaped bytes are one dotless i. The second escape ends at the n, which is not a hex
  // digit. Split up, the word has nine letters, and callers rely on the positions: 0 is the D, 3
  // the i, 4 the n and 7 the first l.
  auto word = LayoutWord(cr, "Dra\xC4\xB1nfall", 0, baseline, style);
  // The width is known only after layout, so the word is set from 0 and then moved as a whole.
  const double shift = centreX - WordWidth(word) / 2;
  for (auto& g : word) g.x += shift;
  return word;
}

// Where a letter's stem stands: `f` of the way across it.
double StemX(cairo_t* cr, const Glyph& g, double f) { return g.x + TextWidth(cr, g.text, g.size) * f; }

// Foam beads along the far rim of a puddle and streaks of reflected light on it.
struct PuddleFoam {
  double cx, cy, rx, ry;  // the puddle's ellipse
  // Beads run from `from` up to but not including `to`, `step` apart; `lift` is added to y, so a
  // positive value moves them down from the rim into the puddle.
  double from, to, step, lift, beadMin, beadMax;
  int streaks;
  // Streak k starts near streakX + k * streakGap, shifted by up to `jitter` either way, and lies
  // between 0 and `drop` below streakY.
  double streakX, streakGap, jitter, streakY, drop, lenMin, lenMax, width;
};

// The ellipse in `p` has to match the one `pool` draws, since the beads follow the plain ellipse
// while the puddle's real edge may wobble. The clip trims whatever falls outside that edge.
void DrawPuddleFoam(cairo_t* cr, const PathFn& pool, const PuddleFoam& p) {
  cairo_save(cr);
  cairo_new_path(cr);
  pool(cr);
  cairo_clip(cr);
  Rng foam(23);
  for (double fx = p.from; fx < p.to; fx += p.step) {
    // t runs from -1 to 1 across the puddle, and the minus sign below picks the upper, far half of
    // the ellipse. In the logo, x 262 gives t = 0 and y = 268 - 21 + 3 = 250. The max keeps the
    // root from going negative for a bead beyond either end.
    const double t = (fx - p.cx) / p.rx;
    const double fy = p.cy - p.ry * std::sqrt(std::max(0.0, 1 - t * t)) + p.lift;
    cairo_new_path(cr);
    cairo_arc(cr, fx, fy, foam.Range(p.beadMin, p.beadMax), 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
  }
  for (int k = 0; k < p.streaks; ++k) {
    const double sx = p.streakX + k * p.streakGap + foam.Range(-p.jitter, p.jitter);
    const double sy = p.streakY + foam.Range(0, p.drop);
    cairo_new_path(cr);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + foam.Range(p.lenMin, p.lenMax), sy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, p.width);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}
}  // namespace

// Composes the large logo in its own units, which `scale` then sizes: the word is centred on x 260
// with its baseline near 198, and the puddle lies around y 268. The layout comes first because the
// pipe, the ripples and the drips all take their x from it.
void DrawLogo(cairo_t* cr, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);

  const auto word = GameName(cr, 126, 1.0, 1.14, 198, 260);
  auto stem = [&](size_t i, double f) { return StemX(cr, word[i], f); };
  const double iX = stem(3, 0.5);
  const Metal copper = CopperMetal();

  // Puddle under the word, drawn first so the letters stand in it.
  const double poolY = 264;
  cairo_save(cr);
  auto pool = [&](cairo_t* c) { WobblyEllipsePath(c, 262, poolY + 4, 232, 21, 0.05, 7, 0.4); };
  SoftShape(cr, pool, WithAlpha(pal::kWaterLight, 0.4), 12, 5);
  ToonShapeGradient(cr, pool, poolY - 18, poolY + 26, Hex(0x8FE8FF), Hex(0x2AA6E6), Hex(0x1478C8), 0, -9, 2.5);
  DrawPuddleFoam(cr, pool,
                 {.cx = 262,
                  .cy = poolY + 4,
                  .rx = 232,
                  .ry = 21,
                  .from = 40,
                  .to = 490,
                  .step = 7,
                  .lift = 3,
                  .beadMin = 3,
                  .beadMax = 6,
                  .streaks = 6,
                  .streakX = 80,
                  .streakGap = 70,
                  .jitter = 10,
                  .streakY = poolY + 2,
                  .drop = 12,
                  .lenMin = 18,
                  .lenMax = 36,
                  .width = 2.5});
  // Ripples where the drops land.
  cairo_new_path(cr);
  pool(cr);
  cairo_clip(cr);
  // The same three stems as in the drips list further down, so the rings lie straight below the
  // drips; change both together. The inner ring is 16 by 4 at 0.7 opacity, the outer one 32 by 8
  // at 0.45.
  for (double rx : {stem(0, 0.2), stem(7, 0.5), stem(4, 0.78)}) {
    for (int k = 0; k < 2; ++k) {
      cairo_new_path(cr);
      EllipsePath(cr, rx, poolY + 8 + k * 2, 16 + k * 16, 4 + k * 4);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7 - k * 0.25);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  // Ends the clip to the puddle, which would otherwise swallow the pipe and the letters.
  cairo_restore(cr);

  // The pipe: a valve on the left, then a bend and down over the i.
  const double py = 52, pr = 13, R = 22;
  PipeHorizontal(cr, 40, iX - R, py, pr, copper);
  PipeCapLeft(cr, 40, py, pr, copper);
  ValveWheel(cr, 74, py - 30, 17, py - pr + 2);
  // A quarter turn from straight up to the right. Its centre line starts where the horizontal pipe
  // stops, at (iX - 22, 52), and ends at (iX, 74), where the vertical pipe takes over. That one
  // ends at 86, behind the collar of the mouth.
  PipeElbow(cr, iX - R, py + R, R, pr, -std::numbers::pi / 2, 0, copper);
  PipeVertical(cr, iX, py + R, 86, pr, copper);
  PipeFlange(cr, 120, py, pr, true, copper);
  PipeMouthDown(cr, iX, 92, pr, copper);

  // The drips begin 8 above their own letter's baseline, not the word's, so they stay rooted in
  // the letter however far it hops.
  std::vector<Drip> drips = {
      {stem(0, 0.2), word[0].baseline - 8, 34, 15},
      {stem(4, 0.78), word[4].baseline - 8, 22, 12},
      {stem(7, 0.5), word[7].baseline - 8, 40, 14},
  };
  DrawWaterWord(cr, word, drips, 11, 5.0);

  // The i's dot, falling from the pipe, and the next drop gathering.
  WaterDrop(cr, iX, 118, 10, 0, 2.5);
  WaterDrop(cr, iX, 98, 4.5, 0, 2);

  // Splash crowns and loose droplets in the puddle.
  const double crowns[] = {stem(7, 0.5), 130.0};
  for (double cx : crowns) {
    for (int k = -2; k <= 2; ++k) {
      if (k == 0) continue;
      // The inner pair sits 9 to the side at y 250 with radius 4.5, the outer pair 18 to the side
      // at 256 with 3.5. The tilt grows with k, so the crown fans out, and the skipped k = 0
      // leaves its middle open.
      WaterDrop(cr, cx + k * 9, poolY - 2 - (3 - std::abs(k)) * 6, 3.5 + (k % 2 == 0 ? 0 : 1), k * 0.45, 1.8);
    }
  }
  WaterDrop(cr, 470, 226, 6, 0.7, 2);
  WaterDrop(cr, 490, 248, 4, 1.0, 1.8);
  WaterDrop(cr, 40, 232, 5, -0.7, 2);
  cairo_restore(cr);
}

// The small version has its own set of numbers instead of scaling the logo down, so a change to
// one does not carry over to the other. It leaves out the valve, the ripples and the drip on the
// n.
void DrawLogoBanner(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);

  const auto word = GameName(cr, 68, 0.8, 1.12, 80, 154);
  auto stem = [&](size_t i, double f) { return StemX(cr, word[i], f); };
  const double iX = stem(3, 0.5);
  const Metal copper = CopperMetal();

  // A flat puddle the word stands in.
  const double poolY = 88;
  auto pool = [&](cairo_t* c) { WobblyEllipsePath(c, 150, poolY, 140, 8.5, 0.05, 7, 0.4); };
  SoftShape(cr, pool, WithAlpha(pal::kWaterLight, 0.45), 6, 3);
  ToonShapeGradient(cr, pool, poolY - 8, poolY + 9, Hex(0x8FE8FF), Hex(0x2AA6E6), Hex(0x1478C8), 0, -4, 2.2);
  DrawPuddleFoam(cr, pool,
                 {.cx = 150,
                  .cy = poolY,
                  .rx = 140,
                  .ry = 8.5,
                  .from = 14,
                  .to = 290,
                  .step = 5,
                  .lift = 1.6,
                  .beadMin = 1.6,
                  .beadMax = 3.0,
                  .streaks = 5,
                  .streakX = 50,
                  .streakGap = 48,
                  .jitter = 6,
                  .streakY = poolY + 2,
                  .drop = 3,
                  .lenMin = 10,
                  .lenMax = 18,
                  .width = 1.6});

  // The pipe comes in from the left along the top and bends down over the i.
  const double py = 12, pr = 6.5, R = 11;
  PipeHorizontal(cr, 10, iX - R, py, pr, copper);
  PipeCapLeft(cr, 10, py, pr, copper);
  PipeFlange(cr, 40, py, pr, true, copper);
  // Joins up as in the logo: the bend ends at y 23, the vertical pipe reaches 26, and the mouth's
  // collar covers 23.15 to 29.
  PipeElbow(cr, iX - R, py + R, R, pr, -std::numbers::pi / 2, 0, copper);
  PipeVertical(cr, iX, py + R, 26, pr, copper);
  PipeMouthDown(cr, iX, 29, pr, copper);

  std::vector<Drip> drips = {
      {stem(0, 0.2), word[0].baseline - 5, 10, 8},
      {stem(7, 0.5), word[7].baseline - 5, 12, 8},
  };
  DrawWaterWord(cr, word, drips, 11, 3.2);
  WaterDrop(cr, iX, 40, 5.4, 0, 2.0);
  WaterDrop(cr, iX, 30.5, 2.2, 0, 1.5);
  // Loose droplets at the ends.
  WaterDrop(cr, 283, 70, 3.2, 0.7, 1.6);
  WaterDrop(cr, 291, 82, 2.2, 1.0, 1.4);
  WaterDrop(cr, 14, 74, 2.8, -0.7, 1.6);
  cairo_restore(cr);
}

// A round copper badge centred on (56, 55) with radius 50, so the disc leaves a margin of 5 or 6
// at the top and left for the shadow and glow. These two go down before the ring, which covers all
// but their outer fringe.
void DrawBadge(cairo_t* cr, double x, double y, bool glow) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const double cx = 56, cy = 55, R = 50;
  const Metal copper = CopperMetal();
  auto disc = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, R, 0, 2 * std::numbers::pi);
  };
  // Shadow under the badge so it sits on whatever is behind it.
  cairo_save(cr);
  cairo_translate(cr, 0, 3);
  SoftShape(cr, disc, {0, 0.02, 0.06, 0.6}, 4, 1);
  cairo_restore(cr);
  if (glow) SoftShape(cr, disc, {0.45, 0.9, 1.0, 0.95}, 5, 2.5);
  // The copper ring: a pipe bent into a circle.
  cairo_new_path(cr);
  disc(cr);
  // Round across its thickness like a pipe: dark edges, a shine along the middle.
  const double r = R - 11;
  // The shading spans just the ring, from radius 39 to 50, with the shine near 44. The fill below
  // covers the whole disc, and the window is painted over its middle later.
  const Pattern ring(cairo_pattern_create_radial(cx, cy, r, cx, cy, R));
  const Color across[] = {Darker(copper.dark, 0.25), copper.light, copper.shine, copper.light, copper.dark};
  const double at[] = {0.0, 0.3, 0.45, 0.62, 1.0};
  for (int i = 0; i < 5; ++i)
    cairo_pattern_add_color_stop_rgb(ring.get(), at[i], across[i].r, across[i].g, across[i].b);
  cairo_set_source(cr, ring.get());
  cairo_fill(cr);
  // Light from the upper left, shade on the lower right.
  cairo_new_path(cr);
  disc(cr);
  // A second, see-through pass along the diagonal: warm light fades to nothing at the centre and
  // turns into shade towards the lower right.
  const Pattern light(cairo_pattern_create_linear(cx - R, cy - R, cx + R, cy + R));
  cairo_pattern_add_color_stop_rgba(light.get(), 0, 1, 0.95, 0.85, 0.25);
  cairo_pattern_add_color_stop_rgba(light.get(), 0.5, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(light.get(), 1, 0.2, 0.05, 0, 0.35);
  cairo_set_source(cr, light.get());
  cairo_fill(cr);
  Outline(cr, disc, 2.6);
  // The window: night water behind glass.
  auto window = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, r, 0, 2 * std::numbers::pi);
  };
  cairo_new_path(cr);
  window(cr);
  FillVertical(cr, cy - r, cy + r, Hex(0x123048), Hex(0x0A1A2A));
  cairo_save(cr);
  // The window's path is still set after the fill, and it now keeps the water, bubbles and splash
  // behind the glass.
  cairo_clip(cr);
  const double wy = cy + 8;
  cairo_new_path(cr);
  WaterBodyPath(cr, cx - r - 4, cx + r + 4, wy, cy + r + 4, 2.2, 30, 0.6);
  const Pattern water(VerticalGradient(wy - 3, cy + r, Hex(0x6FDCF8), pal::kWaterDeep));
  cairo_set_source(cr, water.get());
  cairo_fill(cr);
  cairo_new_path(cr);
  for (double xx = cx - r - 4; xx <= cx + r + 4; xx += 1.5) {
    const double yy = WaveY(xx, wy, 2.2, 30, 0.6);
    // The test is exact because the loop starts from the very same expression. The wave values
    // match those given to WaterBodyPath, so the white line sits on the water's edge.
    if (xx == cx - r - 4) cairo_move_to(cr, xx, yy);
    else cairo_line_to(cr, xx, yy);
  }
  cairo_set_line_width(cr, 2.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_stroke(cr);
  Rng rng(17);
  for (int i = 0; i < 9; ++i)
    Bubble(cr, rng.Range(cx - r + 6, cx + r - 6), rng.Range(wy + 16, cy + r - 4), rng.Range(1.3, 2.8));
  // Splash where the drop lands.
  for (int k = -2; k <= 2; ++k) {
    if (k == 0) continue;
    WaterDrop(cr, cx + k * 6, wy - 3 - (3 - std::abs(k)) * 3.5, 2.2, k * 0.45, 1.4);
  }
  cairo_restore(cr);
  // Drawn after the clip is lifted, so the big drop is not cut by the window, and after the
  // splash, so it lies on top.
  WaterDrop(cr, cx, cy - 14, 11, 0, 2.4);
  // The name across the water, in foam lettering.
  WordStyle tag;
  tag.size = 16;
  tag.seed = 5;
  tag.bounce = 0.6;
  // Laid out at the origin and then shifted, as the width has to be measured first. This spelling
  // keeps the ordinary dotted i, since no drop stands in for the dot here.
  auto name = LayoutWord(cr, "Drainfall", 0, 0, tag);
  const double nw = WordWidth(name);
  for (auto& g : name) {
    g.x += cx - nw / 2;
    // Added rather than assigned, so the letters keep their individual hops around y 83.
    g.baseline += cy + 28;
  }
  DrawFoamWord(cr, name, 2.2);
  // Glass: a soft shine on the upper left and an inner rim.
  cairo_save(cr);
  cairo_new_path(cr);
  window(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  EllipsePath(cr, cx - 12, cy - 22, 26, 12, -0.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, window, 2.4);
  // Four bolts on the ring.
  for (int b = 0; b < 4; ++b) {
    // The bolts sit on the diagonals at radius 44.5, midway across the ring between 39 and 50. The
    // first one lands near (87.5, 86.5).
    const double a = std::numbers::pi / 4 + b * std::numbers::pi / 2;
    const double bx = cx + std::cos(a) * (R - 5.5), by = cy + std::sin(a) * (R - 5.5);
    auto bolt = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, bx, by, 3.2, 0, 2 * std::numbers::pi);
    };
    ToonShape(cr, bolt, Hex(0xE6EEF3), Hex(0x8A9AA6), 0.8, 0.8, 1.5);
  }
  Highlight(cr, cx - R * 0.62, cy - R * 0.55, 7, 3, -0.8, 0.9);
  cairo_restore(cr);
}

}  // namespace art
