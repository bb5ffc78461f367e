/*
 * Draws the shared cairo building blocks: colour arithmetic, a seeded random generator, shape
 * paths, shaded and outlined shapes, water, text and blur. Path functions only add to the current
 * path, and the painting functions then fill or stroke it. Painters that need a shape more than
 * once take a PathFn and run it again for each layer, so such a function must add the same path
 * each time, into the context it is handed. Layers go from back to front: shade, lit part,
 * outline, then highlights. Blurred shapes are first drawn on a temporary surface and then painted
 * onto the target.
 */
#include "art/draw_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace art {

Color Hex(std::uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Blends alpha along with the colour. t is not clamped: 0 gives a, 1 gives b, and values outside
// that range go past either end.
Color Mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white target carries c's own alpha, so the mix leaves opacity alone; Darker does the same
// with black.
Color Lighter(Color c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
Color Darker(Color c, double t) { return Mix(c, {0, 0, 0, c.a}, t); }
Color WithAlpha(Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

// The weights add up to 1, so a colour that is already grey does not change at any amount.
Color Greyed(Color c, double amount) {
  const double y = 0.3 * c.r + 0.55 * c.g + 0.15 * c.b;
  return Mix(c, {y, y, y, c.a}, amount);
}

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Rng::Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
  // Zero has to be kept out: the shifts and xors in Next() would turn it into zero again forever.
  if (state_ == 0) state_ = 1;
  for (int i = 0; i < 4; ++i) Next();
}

// A xorshift step followed by a multiplication, of which the upper 32 bits are returned. Changing
// a shift, a constant or their order changes every picture drawn from a given seed.
std::uint32_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Divides by 2^32, so the result can be 0 but never reaches 1.
double Rng::Uniform() { return Next() / 4294967296.0; }

// Both ends are included: Int(3, 5) takes Next() % 3, which is 0 to 2, and returns 3 to 5. An
// empty or reversed range returns lo without drawing a number, so the sequence does not advance.
int Rng::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
}

Surface NewSurface(int width, int height) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so opposite corners cannot overlap; a large r on a
  // 40 x 20 box becomes 10 and gives a pill.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo would draw a line from the previous current point to the first
  // arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

// (cx, cy) is the centre of the round part, not of the whole drop. With r = 10, tip = 1.9 and no
// rotation, the point is 19 above it and the bottom 10 below. The path is not part of the state
// that cairo_save stores, so it survives the restore while the transform is undone.
void DropPath(cairo_t* cr, double cx, double cy, double r, double angle, double tip) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const double t = tip * r;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, -t);
  cairo_curve_to(cr, 0.18 * r, -t + 0.45 * r, r, -0.6 * r, r, 0);
  cairo_arc(cr, 0, 0, r, 0, std::numbers::pi);
  cairo_curve_to(cr, -r, -0.6 * r, -0.18 * r, -t + 0.45 * r, 0, -t);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up at rotation 0 and moves half a point's spacing per step; with four points
    // that is 45 degrees, alternating outer and inner corners.
    const double a = rotation - std::numbers::pi / 2 + i * std::numbers::pi / points;
    const double r = (i % 2 == 0) ? outer : inner;
    const double x = cx + std::cos(a) * r;
    const double y = cy + std::sin(a) * r;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// With turn 0 the first corner lies to the right, which makes the top and bottom edges flat; a
// turn of pi / 6 puts a corner at the top.
void HexPath(cairo_t* cr, double cx, double cy, double r, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) {
    const double a = i * std::numbers::pi / 3 + turn;
    const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // The scale is in force only while the points are added, so a later stroke keeps an even width
  // all round. rx and ry must not be zero, because cairo rejects a matrix that cannot be inverted.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void WobblyEllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lobes,
                       double phase) {
  cairo_new_sub_path(cr);
  const int steps = 120;
  for (int i = 0; i <= steps; ++i) {
    const double a = 2 * std::numbers::pi * i / steps;
    // The weights 0.7 and 0.3 keep k within 1 - wobble and 1 + wobble. Both sines go through a
    // whole number of cycles because lobes is an integer, so the last point meets the first
    // without a step.
    const double k =
        1 + wobble * (std::sin(a * lobes + phase) * 0.7 + std::sin(a * (lobes * 2 + 1) + phase * 1.7) * 0.3);
    const double x = cx + std::cos(a) * rx * k, y = cy + std::sin(a) * ry * k;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

Pattern VerticalGradient(double y0, double y1, Color top, Color bottom) {
  Pattern p(cairo_pattern_create_linear(0, y0, 0, y1));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, bottom.r, bottom.g, bottom.b, bottom.a);
  return p;
}

// Keeps the path for a following stroke or clip, and leaves the gradient set as the source. Cairo
// holds its own reference to the pattern, so p may be released on return.
void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
  const Pattern p(VerticalGradient(y0, y1, top, bottom));
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);
}

// Paints a unit circle stretched to rx by ry, so one round gradient serves for any ellipse. The
// arc joins whatever path is current, so call it with an empty path.
void SoftBlob(cairo_t* cr, double x, double y, double rx, double ry, Color c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  const Pattern p(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, c.r, c.g, c.b, c.a);
  // Keeps the same red, green and blue at the rim, so only the opacity fades.
  cairo_pattern_add_color_stop_rgba(p.get(), 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p.get());
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The outer colour is reached at radius r, where the fill also stops; it needs alpha 0 if the edge
// is not to show.
void FillRadialGlow(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer) {
  const Pattern p(cairo_pattern_create_radial(cx, cy, 0, cx, cy, r));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, p.get());
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

namespace {
// Fills the whole shape dark, then paints it again in the lit source, moved by (-dx, -dy) and
// clipped to the first outline. What stays dark is a band on the side that (dx, dy) points to:
// positive values shade the lower right.
void ShadeInside(cairo_t* cr, const PathFn& path, cairo_pattern_t* lit, Color dark, double dx, double dy) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  SetColor(cr, dark);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_translate(cr, -dx, -dy);
  path(cr);
  cairo_set_source(cr, lit);
  cairo_fill(cr);
  cairo_restore(cr);
}
}  // namespace

// The stroke is centred on the edge, so half of the width falls outside the shape. A width of zero
// or less draws nothing, which lets callers switch the outline off.
void Outline(cairo_t* cr, const PathFn& path, double width, Color ink) {
  if (width <= 0) return;
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, ink);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ToonShape(cairo_t* cr, const PathFn& path, Color light, Color dark, double shadeDx, double shadeDy, double outline,
               Color ink) {
  const Pattern lit(cairo_pattern_create_rgba(light.r, light.g, light.b, light.a));
  ShadeInside(cr, path, lit.get(), dark, shadeDx, shadeDy);
  // Comes after the shading so that the inner half of the line covers the edge of both tones.
  Outline(cr, path, outline, ink);
}

void ToonShapeGradient(cairo_t* cr, const PathFn& path, double y0, double y1, Color top, Color bottom, Color dark,
                       double shadeDx, double shadeDy, double outline, Color ink) {
  // The gradient must not move with the shifted shape, so shift it back.
  const Pattern lit(VerticalGradient(y0 - shadeDy, y1 - shadeDy, top, bottom));
  ShadeInside(cr, path, lit.get(), dark, shadeDx, shadeDy);
  Outline(cr, path, outline, ink);
}

void Highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
  cairo_save(cr);
  cairo_new_path(cr);
  EllipsePath(cr, cx, cy, rx, ry, angle);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Discards any current path and leaves its width and colour set. The line cap is the caller's,
// which WetGlints relies on for round ends.
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
  SetColor(cr, c);
  cairo_stroke(cr);
}

void OutlinedStroke(cairo_t* cr, const PathFn& line, double width, Color c, double ow) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  line(cr);
  // The ink shows by ow on each side: with width 10 and ow 3 it is stroked 16 wide and the colour
  // covers the middle 10.
  cairo_set_line_width(cr, width + 2 * ow);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // cairo_stroke has consumed the path, so it is built again for the coloured layer.
  line(cr);
  cairo_set_line_width(cr, width);
  SetColor(cr, c);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ShiftedStroke(cairo_t* cr, const PathFn& path, double dx, double dy, double width, Color c) {
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_width(cr, width);
  SetColor(cr, c);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void WetGlints(cairo_t* cr, Rng& rng, int count, double x0, double x1, double y, double maxLength) {
  for (int i = 0; i < count; ++i) {
    // The start is drawn before the length; swapping them changes the picture for a given seed. x1
    // is used for the start only, so a glint may run on past it.
    const double gx = rng.Range(x0, x1), length = rng.Range(10, maxLength);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, gx, y, gx + length, y, 2, {1, 1, 1, 0.5});
  }
}

void Glint(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_save(cr);
  cairo_new_path(cr);
  StarPath(cr, cx, cy, 4, r, r * 0.22, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Has a hard edge and must be drawn before the shape it belongs to; SoftShape is the blurred
// counterpart.
void DropShadow(cairo_t* cr, const PathFn& path, double dy, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, 0, dy);
  cairo_new_path(cr);
  path(cr);
  cairo_set_source_rgba(cr, 0, 0.02, 0.06, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void WaterDrop(cairo_t* cr, double cx, double cy, double r, double angle, double outline) {
  const double tip = 1.9;
  auto path = [&](cairo_t* c) { DropPath(c, cx, cy, r, angle, tip); };
  ToonShapeGradient(cr, path, cy - tip * r, cy + r, Lighter(pal::kWaterLight, 0.25), pal::kWaterLight, pal::kWaterDeep,
                    r * 0.22, r * 0.22, outline);
  // Glint on the upper left of the round part, turned with the drop.
  const double ca = std::cos(angle), sa = std::sin(angle);
  const double hx = -0.38 * r, hy = -0.3 * r;
  // Turns the offset (hx, hy) by the same rotation as the path. At a quarter turn (-0.38r, -0.3r)
  // becomes (0.3r, -0.38r), the same spot on the drop.
  Highlight(cr, cx + hx * ca - hy * sa, cy + hx * sa + hy * ca, r * 0.2, r * 0.32, angle + 0.5);
}

void Bubble(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_save(cr);
  // The inner circle sits up and to the left of the centre, and opacity grows from 0.10 there to
  // 0.55 at the rim, so the middle stays clear.
  const Pattern p(cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.8, 0.97, 1, 0.10 * alpha);
  cairo_pattern_add_color_stop_rgba(p.get(), 0.75, 0.45, 0.85, 1, 0.22 * alpha);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.75, 0.95, 1, 0.55 * alpha);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);
  // Below a radius of about 7.7 the rim would be thinner than one unit, so it is held at 1.
  cairo_set_line_width(cr, std::max(1.0, r * 0.13));
  cairo_set_source_rgba(cr, 0.85, 0.98, 1, 0.85 * alpha);
  cairo_stroke(cr);
  Highlight(cr, cx - r * 0.38, cy - r * 0.38, r * 0.26, r * 0.16, -0.75, 0.95 * alpha);
  Highlight(cr, cx + r * 0.42, cy + r * 0.4, r * 0.09, r * 0.09, 0, 0.7 * alpha);
  cairo_restore(cr);
}

// The second sine adds up to 0.35, so allow for 1.35 times the amplitude above and below y. Its
// 2.3 times higher frequency keeps neighbouring waves from looking alike.
double WaveY(double x, double y, double amplitude, double wavelength, double phase) {
  const double a = 2 * std::numbers::pi * x / wavelength + phase;
  return y + amplitude * (std::sin(a) + 0.35 * std::sin(2.3 * a + 1.1));
}

void WaterBodyPath(cairo_t* cr, double x0, double x1, double y, double yBottom, double amplitude, double wavelength,
                   double phase) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0, yBottom);
  // The 0.01 keeps rounding from dropping the sample at x1. The right side is vertical only if x1
  // - x0 is a multiple of the step of 2.
  for (double x = x0; x <= x1 + 0.01; x += 2) {
    cairo_line_to(cr, x, WaveY(x, y, amplitude, wavelength, phase));
  }
  cairo_line_to(cr, x1, yBottom);
  cairo_close_path(cr);
}

// Samples WaveY just as WaterBodyPath does, so the same arguments and phase give a line lying on
// the body's surface. The path stays open and is meant for stroking.
void WaterCrestPath(cairo_t* cr, double x0, double x1, double y, double amplitude, double wavelength, double phase) {
  for (double x = x0; x <= x1; x += 2) {
    const double yy = WaveY(x, y, amplitude, wavelength, phase);
    if (x == x0) cairo_move_to(cr, x, yy);
    else cairo_line_to(cr, x, yy);
  }
}

void SelectDisplayFont(cairo_t* cr, double size) {
  cairo_select_font_face(cr, "Dosis", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* fo = cairo_font_options_create();
  // With metric hinting off, advances are not rounded to whole pixels, so text widths grow evenly
  // with the size.
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, fo);
  // cairo_set_font_options copies the options, so they can be freed here.
  cairo_font_options_destroy(fo);
}

// Returns the advance, which includes side bearings and trailing spaces, not the width of the ink.
// The display font stays selected on cr.
double TextWidth(cairo_t* cr, const std::string& text, double size) {
  SelectDisplayFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

// Adds to the current path without clearing it, so callers that want the text alone start a new
// path first.
void TextPath(cairo_t* cr, const std::string& text, double x, double baseline, double size) {
  SelectDisplayFont(cr, size);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
}

void OutlinedText(cairo_t* cr, const std::string& text, double cx, double baseline, double size, Color fill,
                  double outline, Color ink, double shadow) {
  // This runs before cairo_save, so the font it selects is still set after the function returns.
  const double x = cx - TextWidth(cr, text, size) / 2;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (shadow > 0) {
    cairo_new_path(cr);
    TextPath(cr, text, x, baseline + shadow, size);
    cairo_set_line_width(cr, outline * 2);
    SetColor(cr, WithAlpha(ink, 0.45 * ink.a));
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  TextPath(cr, text, x, baseline, size);
  // Stroked at double width because the fill then covers the inner half, leaving an outline of the
  // given thickness outside the letters.
  cairo_set_line_width(cr, outline * 2);
  SetColor(cr, ink);
  cairo_stroke_preserve(cr);
  SetColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Blurs in place, rows first and then columns, which gives the same spread as a square window at
// far less cost. It expects four bytes per pixel, as in NewSurface. Colours there are
// premultiplied by alpha, so all four channels can be averaged alike.
void BlurSurface(cairo_surface_t* surface, int radius) {
  if (radius < 1) return;
  // Cairo must finish pending drawing before the pixels are touched directly, and must be told of
  // the change by cairo_surface_mark_dirty afterwards.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data || w <= 0 || h <= 0) return;

  // Box radius for three passes approximating a gaussian of sigma ~ radius / 2.
  const int r = std::max(1, radius / 2);
  const int n = std::max(w, h);
  // Sized for the longer side, so the same two buffers serve both rows and columns.
  std::vector<int> line(static_cast<size_t>(n) * 4), out(static_cast<size_t>(n) * 4);

  // Keeps a running sum over the window from i - r to i + r, so the cost per pixel does not depend
  // on r. With r = 1 the values 0, 0, 90, 0, 0 become 0, 30, 30, 30, 0.
  auto boxPass = [&](int count) {
    // Outside the picture counts as transparent, so edges fade out.
    const int div = 2 * r + 1;
    for (int ch = 0; ch < 4; ++ch) {
      int sum = 0;
      for (int i = -r; i <= r; ++i)
        if (i >= 0 && i < count) sum += line[i * 4 + ch];
      for (int i = 0; i < count; ++i) {
        // Adding half the divisor rounds to nearest. An average of bytes cannot exceed 255, so the
        // later casts back to unsigned char lose nothing.
        out[i * 4 + ch] = (sum + div / 2) / div;
        // Slides the window to i + 1: one sample enters on the right and one leaves on the left,
        // and those outside the picture are skipped.
        const int add = i + r + 1, sub = i - r;
        if (add < count) sum += line[add * 4 + ch];
        if (sub >= 0) sum -= line[sub * 4 + ch];
      }
    }
    // The result becomes the input of the next pass.
    std::copy(out.begin(), out.begin() + count * 4, line.begin());
  };

  for (int y = 0; y < h; ++y) {
    unsigned char* row = data + y * stride;
    for (int x = 0; x < w * 4; ++x) line[x] = row[x];
    for (int pass = 0; pass < 3; ++pass) boxPass(w);
    for (int x = 0; x < w * 4; ++x) row[x] = static_cast<unsigned char>(line[x]);
  }
  // Gathers each column into the contiguous buffer so that boxPass can treat it like a row.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y)
      for (int ch = 0; ch < 4; ++ch) line[y * 4 + ch] = data[y * stride + x * 4 + ch];
    for (int pass = 0; pass < 3; ++pass) boxPass(h);
    for (int y = 0; y < h; ++y)
      for (int ch = 0; ch < 4; ++ch) data[y * stride + x * 4 + ch] = static_cast<unsigned char>(line[y * 4 + ch]);
  }
  cairo_surface_mark_dirty(surface);
}

// Needs an image surface as the target, since the temporary one takes its size from it. The whole
// temporary surface is blurred, so the cost follows the size of the target and not of the shape.
void SoftShape(cairo_t* cr, const PathFn& path, Color c, int radius, double grow) {
  cairo_surface_t* target = cairo_get_target(cr);
  const int w = cairo_image_surface_get_width(target);
  const int h = cairo_image_surface_get_height(target);
  Surface tmp = NewSurface(w, h);
  const Context tContext(cairo_create(tmp.get()));
  cairo_t* t = tContext.get();
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Copies the transform so the shape lands on the same pixels as it would on cr.
  cairo_set_matrix(t, &m);
  path(t);
  SetColor(t, c);
  if (grow > 0) {
    // Half of the stroke lies outside the edge, so double width enlarges the shape by grow,
    // measured in user units.
    cairo_set_line_width(t, grow * 2);
    cairo_set_line_join(t, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(t);
  }
  cairo_fill(t);
  // The blur radius counts pixels and does not follow the scale of cr.
  BlurSurface(tmp.get(), radius);
  cairo_save(cr);
  // The temporary surface is already in pixels; with the transform still active it would be
  // applied twice.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, tmp.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace art
