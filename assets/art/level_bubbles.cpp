// Bubbles of each theme: the small ones that rise and pop in the water at the
// bottom of the screen, and the big bonus bubble that carries a bonus up.
// The theme tints the rim: clean cyan in the sewer, warm steam in the boiler
// room, murky green in the cellar, moonlit lilac on the roof.
#include <cmath>
#include <numbers>
#include <string>

#include "art/level_art.h"

namespace art {

namespace {

struct BubbleTint {
  Color rim, body, glow;
};

BubbleTint TintOf(int theme) {
  switch (theme) {
    case 2:
      return {Hex(0xFFF0DC), Hex(0xFFC890), Hex(0xFFB060)};
    case 3:
      return {Hex(0xD8FFE0), Hex(0x7ED8A0), Hex(0x5AC888)};
    case 4:
      return {Hex(0xF0E8FF), Hex(0xA8A8FF), Hex(0xC0A0FF)};
    default:
      return {Hex(0xE0FAFF), Hex(0x7AD8F8), Hex(0x35C8F0)};
  }
}

// A soap-film bubble: clear middle, tinted rim, glint; sx/sy squash it.
void FilmBubble(cairo_t* cr, double cx, double cy, double r, double sx, double sy, const BubbleTint& t, double alpha,
                double rimWidth) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, sx, sy);
  const Pattern p(cairo_pattern_create_radial(-r * 0.25, -r * 0.3, r * 0.1, 0, 0, r));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, t.body.r, t.body.g, t.body.b, 0.06 * alpha);
  cairo_pattern_add_color_stop_rgba(p.get(), 0.72, t.body.r, t.body.g, t.body.b, 0.16 * alpha);
  cairo_pattern_add_color_stop_rgba(p.get(), 0.93, t.glow.r, t.glow.g, t.glow.b, 0.5 * alpha);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, t.rim.r, t.rim.g, t.rim.b, 0.75 * alpha);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r, 0, 2 * std::numbers::pi);
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, rimWidth);
  SetColor(cr, WithAlpha(t.rim, 0.9 * alpha));
  cairo_stroke(cr);
  // A rainbow sheen low on the right, a window glint up on the left.
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r * 0.8, 0.2, 1.3);
  cairo_set_line_width(cr, r * 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 0.85, 0.95, 0.35 * alpha);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r * 0.72, std::numbers::pi * 1.08, std::numbers::pi * 1.42);
  cairo_set_line_width(cr, r * 0.16);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85 * alpha);
  cairo_stroke(cr);
  Highlight(cr, -r * 0.18, -r * 0.58, r * 0.08, r * 0.07, 0, 0.9 * alpha);
  Highlight(cr, r * 0.45, r * 0.42, r * 0.07, r * 0.07, 0, 0.7 * alpha);
  cairo_restore(cr);
}

// An ambient bubble, 16 patterns of 24 x 24: born small (0-2), wobbling while
// the game lets it rise (3-12), then popping (13-15). Played once at 10 a second.
void AmbientBubble(cairo_t* cr, int f, const BubbleTint& t) {
  const double c = 12;
  if (f <= 2) {
    const double r = 3 + f * 2.4;
    FilmBubble(cr, c, c + 6 - f * 2, r, 1, 1, t, 0.8 + f * 0.07, 1.1);
    return;
  }
  if (f <= 12) {
    const double ph = (f - 3) * 0.75;
    const double sx = 1 + 0.07 * std::sin(ph), sy = 1 - 0.07 * std::sin(ph);
    FilmBubble(cr, c + 0.8 * std::sin(ph * 0.6), c, 8.6, sx, sy, t, 1, 1.3);
    return;
  }
  if (f == 13) {
    // Stretched thin just before it goes.
    FilmBubble(cr, c, c, 9.6, 1.04, 0.98, t, 0.75, 0.9);
    return;
  }
  // The pop: a broken ring and flying specks.
  const double k = f - 13;  // 1, 2
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 6; ++i) {
    const double a = i * std::numbers::pi / 3 + 0.3;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 8 + k * 1.5, a, a + 0.55);
    cairo_set_line_width(cr, 1.6 - k * 0.4);
    SetColor(cr, WithAlpha(t.rim, 0.8 - k * 0.3));
    cairo_stroke(cr);
    const double sr = 9 + k * 2.4;
    cairo_new_path(cr);
    cairo_arc(cr, c + std::cos(a + 0.8) * sr, c + std::sin(a + 0.8) * sr, 1.1, 0, 2 * std::numbers::pi);
    SetColor(cr, WithAlpha(pal::kWhite, 0.9 - k * 0.35));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The bonus bubble, 4 patterns of 64 x 64 played ping-pong: a big clear
// bubble that wobbles; the bonus shows through its middle.
void BonusBubble(cairo_t* cr, int f, const BubbleTint& t) {
  const double ph = f * std::numbers::pi / 3;  // 0 .. pi
  const double sx = 1 + 0.045 * std::cos(ph), sy = 1 - 0.045 * std::cos(ph);
  // A soft outer glow so it reads over dark walls.
  cairo_save(cr);
  cairo_translate(cr, 32, 32);
  cairo_scale(cr, sx, sy);
  const Pattern g(cairo_pattern_create_radial(0, 0, 24, 0, 0, 31));
  cairo_pattern_add_color_stop_rgba(g.get(), 0, t.glow.r, t.glow.g, t.glow.b, 0.35);
  cairo_pattern_add_color_stop_rgba(g.get(), 1, t.glow.r, t.glow.g, t.glow.b, 0);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 31, 0, 2 * std::numbers::pi);
  cairo_set_source(cr, g.get());
  cairo_fill(cr);
  cairo_restore(cr);
  FilmBubble(cr, 32, 32, 26, sx, sy, t, 1, 2.0);
  // A thin dark ring outside the rim keeps the edge crisp on bright walls.
  cairo_save(cr);
  cairo_translate(cr, 32, 32);
  cairo_scale(cr, sx, sy);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 27.4, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, WithAlpha(pal::kInk, 0.55));
  cairo_stroke(cr);
  // Little sparkles that move round the bubble.
  for (int i = 0; i < 2; ++i) {
    const double a = -2.2 + f * 0.35 + i * 2.6;
    const double x = 32 + std::cos(a) * 29, y = 32 + std::sin(a) * 29;
    cairo_new_path(cr);
    StarPath(cr, x, y, 4, 4.2 - i, 0.9, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
  }
}

}  // namespace

void DrawLevelBubbleArt(ArtBook& book) {
  for (int theme = 1; theme <= 4; ++theme) {
    const BubbleTint t = TintOf(theme);
    const std::string n = std::to_string(theme);
    AddLevelPicture(book, (n + "_img2").c_str(), "gdata",
                    PaintSheet(24, 24, 16, [&](cairo_t* cr, int f) { AmbientBubble(cr, f, t); }), 24, 24, 16);
    AddLevelPicture(book, (n + "_booble").c_str(), "gdata",
                    PaintSheet(64, 64, 4, [&](cairo_t* cr, int f) { BonusBubble(cr, f, t); }), 64, 64, 4);
  }
}

}  // namespace art
