// The closing screen: a thank-you picture with the hero waving, and its
// buttons. They are loose files in wdata/, named by wdata/config.ini.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/backdrop_art.h"
#include "art/brand_art.h"
#include "art/draw_kit.h"
#include "art/hero_art.h"
#include "art/share_layout.h"
#include "art/widget_art.h"

namespace art {

namespace {

// Where the game puts things on this picture (wdata/config.ini says the same).
constexpr double kExitX = share::kExitX, kExitY = share::kExitY, kExitW = share::kExitW, kExitH = share::kExitH;
constexpr double kReadmeX = share::kReadmeX, kReadmeY = share::kReadmeY, kReadmeW = share::kReadmeW,
                 kReadmeH = share::kReadmeH;
constexpr double kCountX = share::kCountX, kCountY = share::kCountY;

void StoneShelf(cairo_t* cr, double x0, double x1, double top, double bottom) {
  // A wide stone shelf above the water that the buttons sit on.
  auto face = [&](cairo_t* c) { RoundedRect(c, x0, top + 12, x1 - x0, bottom - top - 12, 8); };
  ToonShape(cr, face, Hex(0x2C4654), Hex(0x1E323D), 0, -10, 2.5);
  Rng rng(5);
  for (double y = top + 20; y < bottom - 20; y += 30) {
    const double off = (static_cast<int>((y - top) / 30) % 2) ? 30 : 0;
    for (double x = x0 + 6 - off; x < x1 - 20; x += 62) {
      const double sx = std::max(x, x0 + 6), ex = std::min(x + 58, x1 - 6);
      if (ex - sx < 12) continue;
      auto stone = [&](cairo_t* c) { RoundedRect(c, sx, y, ex - sx, 26, 5); };
      const Color base = Mix(Hex(0x35525F), Hex(0x2E4858), rng.Uniform());
      ToonShape(cr, stone, base, Darker(base, 0.3), 2, 3, 1.4, Hex(0x132129));
    }
  }
  auto cap = [&](cairo_t* c) { RoundedRect(c, x0 - 6, top, x1 - x0 + 12, 18, 7); };
  ToonShapeGradient(cr, cap, top, top + 18, Hex(0x86A8B4), Hex(0x5C7E88), Hex(0x3D5964), 0, 4, 2.5);
  WetGlints(cr, rng, 10, x0 + 10, x1 - 40, top + 4.5, 36);
}

void CountdownBubble(cairo_t* cr, double cx, double cy, double r) {
  // The count-down number floats inside a big bubble.
  SoftShape(
      cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * std::numbers::pi); }, {0.2, 0.75, 1.0, 0.45}, 10, 2);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  const Pattern p(cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.35, 0.8, 1.0, 0.35);
  cairo_pattern_add_color_stop_rgba(p.get(), 0.8, 0.05, 0.3, 0.6, 0.55);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.5, 0.9, 1.0, 0.75);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  Outline(
      cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * std::numbers::pi); }, 2.5);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r - 3, 0, 2 * std::numbers::pi);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 0.8, 0.97, 1, 0.7);
  cairo_stroke(cr);
  Highlight(cr, cx - r * 0.45, cy - r * 0.5, r * 0.22, r * 0.11, -0.75, 0.9);
  Highlight(cr, cx + r * 0.55, cy + r * 0.45, r * 0.07, r * 0.07, 0, 0.7);
}

Surface ShareBack() {
  Surface s = NewSurface(800, 600);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  BackdropOptions o;
  o.seed = 12;
  o.waterY = 566;
  o.calmFromX = 2000;
  o.pipes = true;
  o.outlet = false;
  DrawSewerBackdrop(cr, 800, 600, o);

  // A warm light from above: this is the happy end.
  const Pattern light(cairo_pattern_create_radial(400, 150, 20, 400, 170, 420));
  cairo_pattern_add_color_stop_rgba(light.get(), 0, 0.45, 0.85, 1.0, 0.35);
  cairo_pattern_add_color_stop_rgba(light.get(), 1, 0.45, 0.85, 1.0, 0);
  cairo_set_source(cr, light.get());
  cairo_paint(cr);

  // Lettering.
  WordStyle small;
  small.size = 50;
  small.bounce = 0.6;
  small.seed = 4;
  auto thanks = LayoutWord(cr, "Thanks for playing", 0, 92, small);
  const double tw = WordWidth(thanks);
  for (auto& g : thanks) g.x += 400 - tw / 2;
  DrawFoamWord(cr, thanks, 4);

  WordStyle big;
  big.size = 124;
  big.bounce = 1.0;
  big.firstScale = 1.12;
  big.tracking = 0.01;
  big.seed = 21;
  auto name = LayoutWord(cr, "Drainfall!", 0, 222, big);
  const double nw = WordWidth(name);
  for (auto& g : name) g.x += 400 - nw / 2;
  auto stem = [&](size_t i, double f) { return name[i].x + TextWidth(cr, name[i].text, name[i].size) * f; };
  std::vector<Drip> drips = {
      {stem(0, 0.2), name[0].baseline - 8, 30, 14},
      {stem(4, 0.25), name[4].baseline - 8, 22, 12},
      {stem(8, 0.5), name[8].baseline - 8, 36, 13},
  };
  DrawWaterWord(cr, name, drips, 31, 5);

  // Sparkles round the name.
  const double sp[][3] = {{150, 140, 12}, {668, 128, 14}, {118, 60, 8}, {700, 52, 9},
                          {250, 262, 7},  {560, 258, 9},  {440, 40, 7}, {330, 30, 6}};
  for (const auto& p : sp) Glint(cr, p[0], p[1], p[2], 0.9);

  // Floating bubbles across the middle.
  Rng rng(77);
  for (int i = 0; i < 22; ++i) {
    const double bx = rng.Range(30, 530), by = rng.Range(270, 470);
    if (std::hypot(bx - kCountX, by - kCountY) < 70) continue;
    Bubble(cr, bx, by, rng.Range(4, 14), 0.9);
  }

  // Every pipe is mended now: a clamp shines on the copper line.
  const Metal copper = CopperMetal();
  PipeHorizontal(cr, -2, 226, 352, 12, copper);
  PipeElbow(cr, 226, 382, 30, 12, -std::numbers::pi / 2, 0, copper);
  PipeVertical(cr, 256, 382, 486, 12, copper);
  PipeFlange(cr, 40, 352, 12, true, copper);
  auto clamp = [&](cairo_t* c) { RoundedRect(c, 118, 336, 34, 32, 6); };
  ToonShape(cr, clamp, Hex(0xC9D6DE), Hex(0x7D8F9C), 3, 3, 2.5);
  for (double bx : {126.0, 144.0}) {
    auto bolt = [&](cairo_t* c) { cairo_arc(c, bx, 344, 3.2, 0, 2 * std::numbers::pi); };
    ToonShape(cr, bolt, Hex(0xFFD36A), Hex(0xC98B28), 1, 1, 1.5);
    auto bolt2 = [&](cairo_t* c) { cairo_arc(c, bx, 360, 3.2, 0, 2 * std::numbers::pi); };
    ToonShape(cr, bolt2, Hex(0xFFD36A), Hex(0xC98B28), 1, 1, 1.5);
  }
  Highlight(cr, 126, 339, 8, 1.6, 0, 0.8);
  Glint(cr, 160, 330, 11, 0.95);
  Glint(cr, 112, 372, 7, 0.9);
  Glint(cr, 176, 350, 5, 0.8);

  StoneShelf(cr, 18, 560, 480, 600);

  // Soft dark wells under the two button places so they sit in the stone.
  for (auto [x, y, w, h] : {std::tuple{kExitX, kExitY, kExitW, kExitH}, {kReadmeX, kReadmeY, kReadmeW, kReadmeH}}) {
    // Copies in the captures: clang 14 cannot capture structured bindings.
    SoftShape(
        cr, [x = x, y = y, w = w, h = h](cairo_t* c) { RoundedRect(c, x + 2, y + 4, w - 4, h - 6, (h - 10) * 0.45); },
        {0, 0.02, 0.05, 0.6}, 6, 2);
  }

  DrawHero(cr, 632, 584, 1.38, HeroPose::Waving);
  // He is wading: a ring of foam round the boots and a few drops kicked up.
  Rng foam(8);
  for (int i = 0; i < 26; ++i) {
    const double a = foam.Range(0, 2 * std::numbers::pi);
    const double fx = 638 + std::cos(a) * foam.Range(52, 72), fy = 580 + std::sin(a) * 7;
    cairo_new_path(cr);
    cairo_arc(cr, fx, fy, foam.Range(3, 6.5), 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_fill(cr);
  }
  WaterDrop(cr, 562, 556, 4.5, -0.6, 2);
  WaterDrop(cr, 714, 552, 4, 0.7, 2);
  WaterDrop(cr, 728, 568, 3, 0.9, 2);
  return s;
}

// The count-down's bubble is a picture of its own (wdata/share_countdown.png):
// the screen shows it only while counting.
Surface CountdownPicture() {
  constexpr int kSide = 112;
  Surface s = NewSurface(kSide, kSide);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  CountdownBubble(cr, kSide / 2.0, kSide / 2.0, 40);
  return s;
}

// The captions are in the face and colours of every other button of the game
// (the body face, white to pale blue), not the display lettering.
Surface Lettered(int w, int h, ButtonState state, const char* caption, double size) {
  Surface s = NewSurface(w, h);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  DrawButtonFace(cr, 0, 0, w, h, state);
  cairo_select_font_face(cr, "Open Sans Semibold", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, caption, &te);
  const double x = (w - te.x_advance) / 2, top = (h - (fe.ascent + fe.descent)) / 2;
  cairo_move_to(cr, x, top + fe.ascent);
  cairo_text_path(cr, caption);
  const Pattern p(cairo_pattern_create_linear(0, top, 0, top + fe.ascent + fe.descent));
  const bool off = state == ButtonState::Disabled;
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 1, 1, 1, off ? 0.5 : 1);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 0xA8 / 255.0, 0xEC / 255.0, 1, off ? 0.5 : 1);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  return s;
}

void Add(ArtBook& book, const char* name, Surface s) {
  cairo_surface_flush(s.get());
  book.Add(Picture{name, "wdata", 0, 0, 1, std::move(s)});
}
}  // namespace

void DrawShareArt(ArtBook& book) {
  Add(book, "share_back", ShareBack());
  Add(book, "share_countdown", CountdownPicture());
  const int ew = static_cast<int>(kExitW), eh = static_cast<int>(kExitH);
  Add(book, "share_exit", Lettered(ew, eh, ButtonState::Idle, "Exit", 24));
  Add(book, "share_exit_hover", Lettered(ew, eh, ButtonState::Hover, "Exit", 24));
  Add(book, "share_exit_disabled", Lettered(ew, eh, ButtonState::Disabled, "Exit", 24));
  const int rw = static_cast<int>(kReadmeW), rh = static_cast<int>(kReadmeH);
  Add(book, "share_readme", Lettered(rw, rh, ButtonState::Idle, "Licenses", 24));
  Add(book, "share_readme_hover", Lettered(rw, rh, ButtonState::Hover, "Licenses", 24));
}

}  // namespace art
