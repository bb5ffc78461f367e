#include "art/help_props.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "art/brand_art.h"

namespace art::props {

namespace {
constexpr double kPi = 3.14159265358979323846;

void Fill(cairo_t* cr, Color c) {
  SetColor(cr, c);
  cairo_fill(cr);
}

// Two googly eyes looking along dx; `wide` for a frightened stare.
void Eyes(cairo_t* cr, double x0, double x1, double y, double r, double dx, bool wide, double ow) {
  for (double ex : {x0, x1}) {
    auto white = [&](cairo_t* c) { EllipsePath(c, ex, y, r * (wide ? 1.15 : 1.0), r * (wide ? 1.3 : 1.1)); };
    ToonShape(cr, white, Hex(0xFFFFFF), Hex(0xD6E4EE), -r * 0.15, -r * 0.2, ow);
    const double pr = r * (wide ? 0.38 : 0.55);
    cairo_new_path(cr);
    cairo_arc(cr, ex + dx * r * 0.35, y + r * 0.12, pr, 0, 2 * kPi);
    Fill(cr, pal::kInk);
    Highlight(cr, ex + dx * r * 0.35 - pr * 0.35, y + r * 0.12 - pr * 0.4, pr * 0.32, pr * 0.32, 0, 0.95);
  }
}

void Sweat(cairo_t* cr, double x, double y, double s) {
  WaterDrop(cr, x, y, 2.6 * s, -0.5, 1.4);
  WaterDrop(cr, x + 7 * s, y - 6 * s, 2.0 * s, 0.4, 1.2);
}

void Slime(cairo_t* cr, double ow, bool alarm) {
  const Color light = Hex(0x8EE04E), dark = Hex(0x4AA83A);
  auto body = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -24, 0);
    cairo_curve_to(c, -27, -10, -22, -26, -12, -33);
    cairo_curve_to(c, -4, -39, 8, -39, 15, -33);
    cairo_curve_to(c, 24, -25, 28, -10, 25, 0);
    // A dripping hem along the ground.
    cairo_curve_to(c, 20, 3, 16, -1, 12, 1);
    cairo_curve_to(c, 6, 4, 2, 0, -4, 1);
    cairo_curve_to(c, -10, 4, -16, 0, -24, 0);
    cairo_close_path(c);
  };
  ToonShape(cr, body, light, dark, 5, 5, ow);
  Highlight(cr, -12, -27, 5, 3, -0.6, 0.85);
  Highlight(cr, -5, -32, 1.8, 1.8, 0, 0.8);
  Bubble(cr, 10, -12, 2.5, 0.8);
  Eyes(cr, -2, 11, -22, 5.5, 1, alarm, ow * 0.7);
  cairo_new_path(cr);
  if (alarm) {
    EllipsePath(cr, 6, -9, 4, 3.5);
    Fill(cr, Hex(0x2A1420));
  } else {
    cairo_arc(cr, 5, -12, 5, 0.3, kPi - 0.3);
    cairo_set_line_width(cr, ow * 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, pal::kInk);
    cairo_stroke(cr);
  }
}

void Rat(cairo_t* cr, double ow, bool alarm) {
  const Color light = Hex(0xA89BC6), dark = Hex(0x6E6193), pink = Hex(0xF5A3B5);
  // Tail first, behind everything.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -20, -8);
  cairo_curve_to(cr, -34, -6, -36, -24, -28, -30);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 3.2 + ow * 2);
  SetColor(cr, pal::kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3.2);
  SetColor(cr, pink);
  cairo_stroke(cr);
  cairo_restore(cr);
  auto feet = [&](cairo_t* c) {
    EllipsePath(c, -10, -1.5, 6, 3);
    EllipsePath(c, 10, -1.5, 6, 3);
  };
  ToonShape(cr, feet, pink, Darker(pink, 0.2), 0, 1, ow * 0.8);
  auto body = [&](cairo_t* c) { EllipsePath(c, -3, -14, 21, 13); };
  ToonShape(cr, body, light, dark, 3, 4, ow);
  auto belly = [&](cairo_t* c) { EllipsePath(c, 2, -9, 12, 6); };
  ToonShape(cr, belly, Hex(0xD9D0EA), Hex(0xC0B5D8), 0, 1, 0);
  auto ear = [&](cairo_t* c) { EllipsePath(c, 10, -33, 6, 7, 0.3); };
  ToonShape(cr, ear, light, dark, 1, 1, ow);
  auto inner = [&](cairo_t* c) { EllipsePath(c, 10.5, -32.5, 3.2, 4.2, 0.3); };
  ToonShape(cr, inner, pink, Darker(pink, 0.15), 0, 0, 0);
  auto head = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 4, -30);
    cairo_curve_to(c, 14, -33, 24, -26, 30, -19);
    cairo_curve_to(c, 32, -16, 30, -13, 26, -13);
    cairo_curve_to(c, 18, -11, 6, -12, 2, -18);
    cairo_curve_to(c, 0, -23, 0, -28, 4, -30);
    cairo_close_path(c);
  };
  ToonShape(cr, head, light, dark, 2, 3, ow);
  cairo_new_path(cr);
  cairo_arc(cr, 30, -17, 2.6, 0, 2 * kPi);
  Fill(cr, pink);
  // Whiskers and teeth.
  cairo_save(cr);
  cairo_set_line_width(cr, 0.9);
  SetColor(cr, WithAlpha(pal::kInk, 0.8));
  for (int i = -1; i <= 1; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, 27, -16);
    cairo_line_to(cr, 38, -16 + i * 4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  auto tooth = [&](cairo_t* c) { RoundedRect(c, 24, -13.5, 3, 4, 0.8); };
  ToonShape(cr, tooth, Hex(0xFFFFFF), Hex(0xE0E0E0), 0, 0, 1);
  Eyes(cr, 16, 16, -24, 3.6, 1, alarm, ow * 0.6);
  Highlight(cr, -12, -21, 5, 2.5, -0.3, 0.6);
}

void Toad(cairo_t* cr, double ow, bool alarm) {
  const Color light = Hex(0xFFA545), dark = Hex(0xCC5E2A);
  auto legs = [&](cairo_t* c) {
    EllipsePath(c, -17, -5, 9, 6);
    EllipsePath(c, 17, -5, 9, 6);
  };
  ToonShape(cr, legs, light, dark, 1, 2, ow);
  auto body = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -24, -4);
    cairo_curve_to(c, -28, -18, -16, -28, 0, -28);
    cairo_curve_to(c, 16, -28, 28, -18, 24, -4);
    cairo_curve_to(c, 16, 0, -16, 0, -24, -4);
    cairo_close_path(c);
  };
  ToonShape(cr, body, light, dark, 4, 4, ow);
  auto belly = [&](cairo_t* c) { EllipsePath(c, 3, -7, 14, 5); };
  ToonShape(cr, belly, Hex(0xFFE0A0), Hex(0xF2C77A), 0, 1, 0);
  // Spots.
  for (auto [sx, sy, sr] : {std::tuple{-12.0, -18.0, 3.0}, {-4.0, -23.0, 2.0}, {-17.0, -11.0, 2.2}}) {
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, sr, 0, 2 * kPi);
    Fill(cr, Darker(light, 0.22));
  }
  // Eye bumps on top.
  for (double ex : {2.0, 15.0}) {
    auto bump = [&](cairo_t* c) { EllipsePath(c, ex, -28, 7, 6.5); };
    ToonShape(cr, bump, light, dark, 1, 2, ow);
  }
  Eyes(cr, 2, 15, -29, 4.4, 1, alarm, ow * 0.6);
  // A wide mouth.
  cairo_new_path(cr);
  cairo_move_to(cr, 4, -15);
  cairo_curve_to(cr, 10, -11, 18, -12, 23, -17);
  cairo_set_line_width(cr, ow * 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  cairo_new_path(cr);
  EllipsePath(cr, 20, -19, 3, 2);
  Fill(cr, Hex(0xFF8A80));
  Highlight(cr, -10, -24, 5, 2.4, -0.3, 0.7);
}

void Crab(cairo_t* cr, double ow, bool alarm) {
  const Color light = Hex(0xF0524A), dark = Hex(0xAE2A33);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 3; ++k) {
      const double lx = side * (9 + k * 5);
      cairo_new_path(cr);
      cairo_move_to(cr, lx, -10);
      cairo_line_to(cr, lx + side * 7, -6);
      cairo_line_to(cr, lx + side * 9, 0);
      cairo_set_line_width(cr, 2.6 + ow * 2);
      SetColor(cr, pal::kInk);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 2.6);
      SetColor(cr, dark);
      cairo_stroke(cr);
    }
  cairo_restore(cr);
  // Spikes along the shell.
  auto spikes = [&](cairo_t* c) {
    for (int i = -2; i <= 2; ++i) {
      const double a = -kPi / 2 + i * 0.45;
      const double bx = std::cos(a) * 19, by = -12 + std::sin(a) * 14;
      cairo_new_sub_path(c);
      cairo_move_to(c, bx - 4 * std::sin(a + kPi / 2), by);
      cairo_line_to(c, std::cos(a) * 27, -12 + std::sin(a) * 22);
      cairo_line_to(c, bx + 4 * std::sin(a + kPi / 2), by + 2);
      cairo_close_path(c);
    }
  };
  ToonShape(cr, spikes, Hex(0xFFD7A0), Hex(0xE0A060), 0, 1, ow * 0.8);
  auto shell = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -21, -9);
    cairo_curve_to(c, -21, -24, 21, -24, 21, -9);
    cairo_curve_to(c, 18, -3, -18, -3, -21, -9);
    cairo_close_path(c);
  };
  ToonShape(cr, shell, light, dark, 3, 4, ow);
  // Claws held up.
  for (int side = -1; side <= 1; side += 2) {
    auto claw = [&](cairo_t* c) {
      const double cx = side * 26, cy = -22;
      cairo_new_sub_path(c);
      cairo_arc(c, cx, cy, 7, 0, 2 * kPi);
      cairo_new_sub_path(c);
      cairo_move_to(c, side * 19, -12);
      cairo_line_to(c, cx - side * 3, cy + 4);
      cairo_line_to(c, cx, cy + 6);
      cairo_close_path(c);
    };
    ToonShape(cr, claw, light, dark, 1.5, 2, ow);
    cairo_new_path(cr);
    cairo_move_to(cr, side * 26, -22);
    cairo_line_to(cr, side * 33, -27);
    cairo_set_line_width(cr, 2.4);
    SetColor(cr, pal::kInk);
    cairo_stroke(cr);
  }
  // Eyes on stalks.
  for (double ex : {-5.0, 5.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, ex, -19);
    cairo_line_to(cr, ex * 1.3, -26);
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, pal::kInk);
    cairo_stroke(cr);
  }
  Eyes(cr, -6.5, 6.5, -28, 3.6, 0.6, alarm, ow * 0.6);
  Highlight(cr, -10, -17, 4, 2, -0.3, 0.75);
}

void CoinShape(cairo_t* cr, double cx, double cy, double r) {
  auto rim = [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); };
  ToonShapeGradient(cr, rim, cy - r, cy + r, Hex(0xFFF1A0), Hex(0xFFC93C), Hex(0xD08A1C), r * 0.12,
                    r * 0.14, 2.2);
  auto face = [&](cairo_t* c) { StarPath(c, cx, cy + r * 0.04, 5, r * 0.55, r * 0.25); };
  ToonShape(cr, face, Hex(0xFFE27A), Hex(0xE5A22A), -0.8, -0.8, 1.4, Hex(0xA8661A));
  Highlight(cr, cx - r * 0.45, cy - r * 0.45, r * 0.22, r * 0.12, -0.8, 0.9);
}

void TankShape(cairo_t* cr, double cx, double cy, double s, Color band) {
  auto body = [&](cairo_t* c) { RoundedRect(c, cx - 0.33 * s, cy - 0.42 * s, 0.66 * s, 0.86 * s, 0.22 * s); };
  ToonShape(cr, body, Hex(0xFFC445), Hex(0xD2862A), s * 0.08, s * 0.06, 2.2);
  auto cap = [&](cairo_t* c) { RoundedRect(c, cx - 0.13 * s, cy - 0.52 * s, 0.26 * s, 0.14 * s, 0.04 * s); };
  ToonShape(cr, cap, Hex(0xC9D6DE), Hex(0x7D8F9C), 1, 1, 1.8);
  auto label = [&](cairo_t* c) { RoundedRect(c, cx - 0.26 * s, cy - 0.2 * s, 0.52 * s, 0.44 * s, 0.1 * s); };
  ToonShape(cr, label, band, Darker(band, 0.25), 0, s * 0.04, 1.8);
  Highlight(cr, cx - 0.22 * s, cy - 0.28 * s, 0.04 * s, 0.1 * s, 0, 0.8);
}

void CloudPath(cairo_t* c, double cx, double cy, double s) {
  cairo_new_sub_path(c);
  cairo_arc(c, cx - 0.22 * s, cy + 0.02 * s, 0.2 * s, kPi * 0.5, kPi * 1.5);
  cairo_arc(c, cx - 0.02 * s, cy - 0.12 * s, 0.24 * s, kPi * 1.05, kPi * 1.95);
  cairo_arc(c, cx + 0.24 * s, cy + 0.0 * s, 0.19 * s, kPi * 1.3, kPi * 0.5);
  cairo_close_path(c);
}
}  // namespace

void SelectBodyFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, bold ? "Open Sans" : "Open Sans Semibold", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
}

// ---- scenery

void BrickWall(cairo_t* cr, double x, double y, double w, double h, std::uint64_t seed) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  SetColor(cr, Hex(0x0B1620));
  cairo_fill(cr);
  Rng rng(seed);
  const double bw = 44, bh = 20;
  for (int row = 0; row * bh < h + bh; ++row) {
    const double off = (row % 2) ? bw / 2 : 0;
    for (double bx = x - off; bx < x + w; bx += bw) {
      const double by = y + row * bh;
      const Color base = Mix(Hex(0x1D3444), Hex(0x264456), rng.Uniform());
      cairo_new_path(cr);
      RoundedRect(cr, bx + 1.5, by + 1.5, bw - 3, bh - 3, 3);
      cairo_pattern_t* p = VerticalGradient(by, by + bh, Lighter(base, 0.06), Darker(base, 0.15));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_new_path(cr);
      cairo_move_to(cr, bx + 4, by + 3);
      cairo_line_to(cr, bx + bw - 6, by + 3);
      cairo_set_line_width(cr, 1);
      cairo_set_source_rgba(cr, 0.6, 0.85, 1, 0.08);
      cairo_stroke(cr);
    }
  }
  // Light from above, darkness below.
  cairo_rectangle(cr, x, y, w, h);
  cairo_pattern_t* shade = VerticalGradient(y, y + h, {0.3, 0.7, 0.9, 0.08}, {0, 0.02, 0.05, 0.45});
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
}

void Ledge(cairo_t* cr, double x0, double x1, double top) {
  auto face = [&](cairo_t* c) { RoundedRect(c, x0, top + 4, x1 - x0, 14, 4); };
  ToonShape(cr, face, Hex(0x3D5D6B), Hex(0x2A4350), 0, -5, 2.2);
  auto cap = [&](cairo_t* c) { RoundedRect(c, x0 - 3, top, x1 - x0 + 6, 9, 4); };
  ToonShapeGradient(cr, cap, top, top + 9, Hex(0x86A8B4), Hex(0x5C7E88), Hex(0x3C5862), 0, 3, 2.2);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double gx = x0 + 10; gx < x1 - 20; gx += 37) {
    cairo_new_path(cr);
    cairo_move_to(cr, gx, top + 2.5);
    cairo_line_to(cr, gx + 12, top + 2.5);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Spring(cairo_t* cr, double cx, double bottom, double squash, double scale) {
  cairo_save(cr);
  cairo_translate(cr, cx, bottom);
  cairo_scale(cr, scale, scale);
  cx = 0;
  bottom = 0;
  const double h = 26 - 14 * squash, w = 30;
  auto base = [&](cairo_t* c) { RoundedRect(c, cx - w / 2 - 2, bottom - 6, w + 4, 6, 2); };
  ToonShape(cr, base, Hex(0x7D8F9C), Hex(0x4E5E6A), 0, 1, 2 / scale);
  // The coil: a zigzag of thick steel.
  const int turns = 4;
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto coil = [&](cairo_t* c) {
    cairo_new_path(c);
    for (int i = 0; i <= turns * 2; ++i) {
      const double yy = bottom - 6 - (h - 10) * i / (turns * 2.0);
      const double xx = cx + ((i % 2) ? w * 0.38 : -w * 0.38);
      if (i == 0) cairo_move_to(c, cx - w * 0.38, yy);
      else cairo_line_to(c, xx, yy);
    }
  };
  coil(cr);
  cairo_set_line_width(cr, 3.6 + 3.4 / scale);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  coil(cr);
  cairo_set_line_width(cr, 3.6);
  SetColor(cr, Hex(0xC9D6DE));
  cairo_stroke(cr);
  cairo_restore(cr);
  auto plate = [&](cairo_t* c) { RoundedRect(c, cx - w / 2 - 4, bottom - h - 2, w + 8, 8, 3); };
  ToonShapeGradient(cr, plate, bottom - h - 2, bottom - h + 6, Hex(0xFF6A5E), Hex(0xE23B3B),
                    Hex(0xA8262E), 0, 2, 2.2 / scale);
  Highlight(cr, cx - 8, bottom - h, 6, 1.3, 0, 0.8);
  cairo_restore(cr);
}

// ---- pipes and water

void WaterJet(cairo_t* cr, double x0, double y0, double angle, double length, double width,
              double droop) {
  // A curve bending down, drawn as a fat stroke with a bright core and drops at its end.
  const double dx = std::cos(angle), dy = std::sin(angle);
  const double x3 = x0 + dx * length, y3 = y0 + dy * length + droop;
  const double x1 = x0 + dx * length * 0.4, y1 = y0 + dy * length * 0.4;
  const double x2 = x0 + dx * length * 0.75, y2 = y0 + dy * length * 0.75 + droop * 0.4;
  auto line = [&](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, x0, y0);
    cairo_curve_to(c, x1, y1, x2, y2, x3, y3);
  };
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  line(cr);
  cairo_set_line_width(cr, width + 4);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  line(cr);
  cairo_set_line_width(cr, width);
  SetColor(cr, pal::kWaterDeep);
  cairo_stroke(cr);
  cairo_translate(cr, 0, -width * 0.12);
  line(cr);
  cairo_set_line_width(cr, width * 0.62);
  SetColor(cr, pal::kWaterLight);
  cairo_stroke(cr);
  line(cr);
  cairo_set_line_width(cr, std::max(1.2, width * 0.2));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_stroke(cr);
  cairo_restore(cr);
  const double ea = std::atan2(y3 - y2, x3 - x2);
  WaterDrop(cr, x3 + std::cos(ea) * width * 1.1, y3 + std::sin(ea) * width * 1.1, width * 0.45,
            ea + kPi / 2, 1.6);
  WaterDrop(cr, x3 + std::cos(ea - 0.5) * width * 2, y3 + std::sin(ea - 0.5) * width * 2,
            width * 0.3, ea + kPi / 2, 1.4);
  WaterDrop(cr, x3 + std::cos(ea + 0.6) * width * 1.8, y3 + std::sin(ea + 0.6) * width * 1.8,
            width * 0.28, ea + kPi / 2, 1.4);
}

void Splash(cairo_t* cr, double cx, double cy, double size, std::uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < 7; ++i) {
    const double a = -kPi / 2 + (i - 3) * 0.42 + rng.Range(-0.1, 0.1);
    const double d = size * rng.Range(0.5, 1.0);
    WaterDrop(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.8, size * rng.Range(0.12, 0.2),
              a + kPi / 2, 1.4);
  }
}

namespace {
void JointState(cairo_t* cr, double cx, double cy, double r, bool vertical, PipeState state) {
  const Metal m = SewerMetal();
  if (state == PipeState::Leaking) {
    // A cracked joint: dark split and a spray of water.
    PipeFlange(cr, cx, cy, r, !vertical, m);
    cairo_new_path(cr);
    if (vertical) {
      cairo_move_to(cr, cx + r * 0.9, cy - 3);
      cairo_line_to(cr, cx + r * 0.3, cy + 1);
      cairo_line_to(cr, cx + r * 0.7, cy + 4);
    } else {
      cairo_move_to(cr, cx - 3, cy - r * 0.9);
      cairo_line_to(cr, cx + 1, cy - r * 0.3);
      cairo_line_to(cr, cx + 4, cy - r * 0.7);
    }
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, pal::kInk);
    cairo_stroke(cr);
    return;
  }
  // A shiny clamp with bolts over the joint.
  const double w = r * 0.9, h = r * 2.7;
  auto clamp = [&](cairo_t* c) {
    if (vertical) RoundedRect(c, cx - h / 2, cy - w / 2, h, w, 3);
    else RoundedRect(c, cx - w / 2, cy - h / 2, w, h, 3);
  };
  ToonShapeGradient(cr, clamp, cy - h / 2, cy + h / 2, Hex(0xE8F0F5), Hex(0xAFC0CB), Hex(0x7A8D9A), 1,
                    1, 2.2);
  for (int k = -1; k <= 1; k += 2) {
    const double bx = vertical ? cx + k * h * 0.36 : cx, by = vertical ? cy : cy + k * h * 0.36;
    auto bolt = [&](cairo_t* c) { EllipsePath(c, bx, by, 2.6, 2.6); };
    ToonShape(cr, bolt, Hex(0xFFD36A), Hex(0xC98B28), 0.5, 0.5, 1.4);
  }
  if (state == PipeState::Fixed) {
    Glint(cr, cx - r * 0.9, cy - r * 1.2, r * 0.8);
    Glint(cr, cx + r * 1.1, cy + r * 0.3, r * 0.5, 0.9);
  }
}
}  // namespace

void PipeRun(cairo_t* cr, double x0, double x1, double y, double r, double jointX, PipeState state) {
  const Metal m = SewerMetal();
  PipeHorizontal(cr, x0, x1, y, r, m);
  JointState(cr, jointX, y, r, false, state);
  if (state == PipeState::Leaking) {
    WaterJet(cr, jointX + 2, y + r * 0.6, kPi / 2 - 0.25, r * 3.2, r * 0.7, 0);
    WaterDrop(cr, jointX - r * 0.9, y + r * 1.6, r * 0.22, 0.4, 1.4);
  } else if (state == PipeState::Clamped) {
    WaterDrop(cr, jointX, y + r * 1.7, r * 0.26, 0, 1.5);
  }
}

void PipeRise(cairo_t* cr, double x, double y0, double y1, double r, double jointY, PipeState state) {
  const Metal m = SewerMetal();
  PipeVertical(cr, x, y0, y1, r, m);
  JointState(cr, x, jointY, r, true, state);
  if (state == PipeState::Leaking) {
    WaterJet(cr, x + r * 0.7, jointY + 1, -0.15, r * 3.6, r * 0.72, r * 1.6);
  } else if (state == PipeState::Clamped) {
    WaterDrop(cr, x + r * 1.3, jointY + r * 0.9, r * 0.26, 0.3, 1.5);
  }
}

// ---- gauges

void TubeGauge(cairo_t* cr, double x, double y, double w, double h, double fraction, Color fill) {
  auto track = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, h / 2); };
  cairo_save(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 2.5);
  cairo_new_path(cr);
  track(cr);
  cairo_set_source_rgba(cr, 0, 0.02, 0.06, 0.5);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  track(cr);
  FillVertical(cr, y, y + h, Hex(0x081521), Hex(0x17324A));
  cairo_clip(cr);
  const double fw = w * std::clamp(fraction, 0.0, 1.0);
  if (fw > 0) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, fw, h);
    cairo_pattern_t* p = VerticalGradient(y, y + h, Lighter(fill, 0.45), Darker(fill, 0.25));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
    cairo_move_to(cr, x + fw, y);
    cairo_line_to(cr, x + fw, y + h);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  RoundedRect(cr, x + h * 0.4, y + 2, w - h * 0.8, h * 0.28, h * 0.14);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, track, 2.2);
}

void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Color fill) {
  cairo_save(cr);
  SelectBodyFont(cr, size, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  const double w = e.x_advance + size * 1.1, h = size * 1.55;
  cairo_new_path(cr);
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
  cairo_set_source_rgba(cr, 0.02, 0.07, 0.12, 0.82);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.3);
  cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.6);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - e.x_advance / 2, cy + size * 0.36);
  SetColor(cr, fill);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

// ---- creatures

void DrawMonster(cairo_t* cr, Monster kind, double cx, double bottom, double scale, bool faceLeft,
                 bool alarm) {
  cairo_save(cr);
  cairo_new_path(cr);
  EllipsePath(cr, cx, bottom, 22 * scale, 3.5 * scale);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.4);
  cairo_fill(cr);
  cairo_translate(cr, cx, bottom);
  cairo_scale(cr, faceLeft ? -scale : scale, scale);
  const double ow = 2.4 / scale;
  switch (kind) {
    case Monster::Slime: Slime(cr, ow, alarm); break;
    case Monster::Rat: Rat(cr, ow, alarm); break;
    case Monster::Toad: Toad(cr, ow, alarm); break;
    case Monster::Crab: Crab(cr, ow, alarm); break;
  }
  if (alarm) Sweat(cr, -22, -34, 1);
  cairo_restore(cr);
}

void SpitShot(cairo_t* cr, double cx, double cy, double r, bool flyingLeft) {
  const double d = flyingLeft ? 1 : -1;
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 1; i <= 3; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + d * r * (1.2 + i * 0.2), cy - r * 0.8 + i * r * 0.4);
    cairo_line_to(cr, cx + d * r * (2.6 + i * 0.3), cy - r * 0.8 + i * r * 0.4);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 0.7, 1, 0.5, 0.6);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  auto glob = [&](cairo_t* c) { WobblyEllipsePath(c, cx, cy, r * 1.15, r * 0.9, 0.08, 5, 0.7); };
  ToonShape(cr, glob, Hex(0xB6F05A), Hex(0x6BB82E), r * 0.2, r * 0.25, 2);
  Highlight(cr, cx - r * 0.35, cy - r * 0.3, r * 0.25, r * 0.15, -0.5, 0.9);
}

// ---- pick-ups

void Glint(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_save(cr);
  cairo_new_path(cr);
  StarPath(cr, cx, cy, 4, r, r * 0.22, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double size, bool empty) {
  const double s = size / 2;
  auto heart = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, cx, cy + s * 0.85);
    cairo_curve_to(c, cx - s * 0.2, cy + s * 0.6, cx - s, cy + s * 0.2, cx - s, cy - s * 0.3);
    cairo_curve_to(c, cx - s, cy - s * 0.85, cx - s * 0.2, cy - s * 0.95, cx, cy - s * 0.45);
    cairo_curve_to(c, cx + s * 0.2, cy - s * 0.95, cx + s, cy - s * 0.85, cx + s, cy - s * 0.3);
    cairo_curve_to(c, cx + s, cy + s * 0.2, cx + s * 0.2, cy + s * 0.6, cx, cy + s * 0.85);
    cairo_close_path(c);
  };
  if (empty) {
    ToonShape(cr, heart, Hex(0x2A3A48), Hex(0x1C2834), 0, 0, 2.2);
    return;
  }
  ToonShapeGradient(cr, heart, cy - s, cy + s, Hex(0xFF7B7B), Hex(0xE8353F), Hex(0xA81E2E), s * 0.15,
                    s * 0.15, 2.2);
  Highlight(cr, cx - s * 0.5, cy - s * 0.4, s * 0.2, s * 0.12, -0.7, 0.95);
}

void DrawBonus(cairo_t* cr, Bonus kind, double cx, double cy, double size) {
  const double s = size;
  cairo_save(cr);
  switch (kind) {
    case Bonus::Coin:
      CoinShape(cr, cx, cy, s * 0.45);
      break;
    case Bonus::Gem: {
      auto gem = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - s * 0.42, cy - s * 0.12);
        cairo_line_to(c, cx - s * 0.22, cy - s * 0.38);
        cairo_line_to(c, cx + s * 0.22, cy - s * 0.38);
        cairo_line_to(c, cx + s * 0.42, cy - s * 0.12);
        cairo_line_to(c, cx, cy + s * 0.42);
        cairo_close_path(c);
      };
      ToonShapeGradient(cr, gem, cy - s * 0.4, cy + s * 0.4, Hex(0xB8F0FF), Hex(0x3FB8F5), Hex(0x2068C8),
                        s * 0.1, s * 0.08, 2.2);
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - s * 0.42, cy - s * 0.12);
      cairo_line_to(cr, cx + s * 0.42, cy - s * 0.12);
      cairo_move_to(cr, cx - s * 0.12, cy - s * 0.12);
      cairo_line_to(cr, cx, cy + s * 0.42);
      cairo_line_to(cr, cx + s * 0.12, cy - s * 0.12);
      cairo_set_line_width(cr, 1.2);
      cairo_set_source_rgba(cr, 0.04, 0.2, 0.45, 0.7);
      cairo_stroke(cr);
      cairo_restore(cr);
      Glint(cr, cx - s * 0.18, cy - s * 0.22, s * 0.16);
      break;
    }
    case Bonus::Heart:
      Heart(cr, cx, cy, s * 0.9);
      break;
    case Bonus::ExtraLife: {
      // The hero's red cap with a "+1".
      auto cap = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - s * 0.4, cy + s * 0.1);
        cairo_curve_to(c, cx - s * 0.42, cy - s * 0.42, cx + s * 0.34, cy - s * 0.44, cx + s * 0.34, cy + s * 0.04);
        cairo_line_to(c, cx + s * 0.5, cy + s * 0.12);
        cairo_curve_to(c, cx + s * 0.52, cy + s * 0.22, cx + s * 0.3, cy + s * 0.24, cx + s * 0.2, cy + s * 0.2);
        cairo_line_to(c, cx - s * 0.4, cy + s * 0.2);
        cairo_close_path(c);
      };
      ToonShape(cr, cap, Hex(0xF04A3E), Hex(0xB42A30), s * 0.06, s * 0.06, 2.2);
      auto badge = [&](cairo_t* c) { EllipsePath(c, cx - s * 0.04, cy - s * 0.12, s * 0.13, s * 0.13); };
      ToonShape(cr, badge, Hex(0xFFFFFF), Hex(0xD6E4EE), 0, 0, 1.4);
      WaterDrop(cr, cx - s * 0.04, cy - s * 0.1, s * 0.06, 0, 1.0);
      OutlinedText(cr, "+1", cx + s * 0.25, cy + s * 0.5, s * 0.36, Hex(0x8CF08A), 2.0, pal::kInk, 0);
      break;
    }
    case Bonus::BigStream:
    case Bonus::LongStream:
    case Bonus::WaterBalls: {
      const Color band = kind == Bonus::BigStream ? Hex(0x3F8FF0)
                         : kind == Bonus::LongStream ? Hex(0x35C8A0) : Hex(0xB26CF0);
      TankShape(cr, cx, cy, s, band);
      if (kind == Bonus::BigStream) {
        WaterDrop(cr, cx, cy + s * 0.06, s * 0.13, 0, 1.4);
      } else if (kind == Bonus::LongStream) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.18, cy + s * 0.02);
        cairo_line_to(cr, cx + s * 0.18, cy + s * 0.02);
        cairo_set_line_width(cr, s * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, pal::kWhite);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * 0.2, cy + s * 0.02);
        cairo_line_to(cr, cx + s * 0.08, cy - s * 0.08);
        cairo_line_to(cr, cx + s * 0.08, cy + s * 0.12);
        cairo_close_path(cr);
        cairo_fill(cr);
      } else {
        for (int b = 0; b < 3; ++b) {
          auto ball = [&](cairo_t* c) { EllipsePath(c, cx - s * 0.13 + b * s * 0.13, cy + s * 0.02, s * 0.06, s * 0.06); };
          ToonShape(cr, ball, Hex(0x9CEBFF), pal::kWaterDeep, 0.5, 0.5, 1.2);
        }
      }
      break;
    }
    case Bonus::WaterBomb: {
      auto bomb = [&](cairo_t* c) { EllipsePath(c, cx, cy + s * 0.06, s * 0.36, s * 0.36); };
      ToonShapeGradient(cr, bomb, cy - s * 0.3, cy + s * 0.42, Hex(0x6FD8FF), Hex(0x2A8FE0), Hex(0x14509A),
                        s * 0.08, s * 0.08, 2.2);
      auto neck = [&](cairo_t* c) { RoundedRect(c, cx - s * 0.1, cy - s * 0.36, s * 0.2, s * 0.12, 2); };
      ToonShape(cr, neck, Hex(0xC9D6DE), Hex(0x7D8F9C), 1, 1, 1.8);
      cairo_new_path(cr);
      cairo_move_to(cr, cx, cy - s * 0.36);
      cairo_curve_to(cr, cx + s * 0.08, cy - s * 0.5, cx + s * 0.2, cy - s * 0.46, cx + s * 0.24, cy - s * 0.52);
      cairo_set_line_width(cr, 2.2);
      SetColor(cr, Hex(0x8B5632));
      cairo_stroke(cr);
      Glint(cr, cx + s * 0.26, cy - s * 0.54, s * 0.12);
      WaterDrop(cr, cx, cy + s * 0.1, s * 0.13, 0, 1.4);
      Highlight(cr, cx - s * 0.18, cy - s * 0.1, s * 0.08, s * 0.05, -0.7, 0.9);
      break;
    }
    case Bonus::Freeze: {
      cairo_save(cr);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 6; ++k) {
          const double a = k * kPi / 3 - kPi / 2;
          const double ex = cx + std::cos(a) * s * 0.42, ey = cy + std::sin(a) * s * 0.42;
          cairo_new_path(cr);
          cairo_move_to(cr, cx, cy);
          cairo_line_to(cr, ex, ey);
          for (int side = -1; side <= 1; side += 2) {
            const double bx = cx + std::cos(a) * s * 0.26, by = cy + std::sin(a) * s * 0.26;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(a + side * 0.7) * s * 0.13, by + std::sin(a + side * 0.7) * s * 0.13);
          }
          cairo_set_line_width(cr, pass == 0 ? s * 0.1 + 4 : s * 0.1);
          SetColor(cr, pass == 0 ? pal::kInk : Hex(0xDFF8FF));
          cairo_stroke(cr);
        }
      }
      cairo_restore(cr);
      auto hub = [&](cairo_t* c) { EllipsePath(c, cx, cy, s * 0.09, s * 0.09); };
      ToonShape(cr, hub, Hex(0x9CEBFF), Hex(0x5CC0E8), 0, 0, 1.6);
      break;
    }
    case Bonus::Rush: {
      auto bolt = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx + s * 0.08, cy - s * 0.46);
        cairo_line_to(c, cx - s * 0.26, cy + s * 0.06);
        cairo_line_to(c, cx - s * 0.02, cy + s * 0.06);
        cairo_line_to(c, cx - s * 0.12, cy + s * 0.46);
        cairo_line_to(c, cx + s * 0.28, cy - s * 0.1);
        cairo_line_to(c, cx + s * 0.04, cy - s * 0.1);
        cairo_close_path(c);
      };
      SoftShape(cr, bolt, {1, 0.9, 0.3, 0.7}, 5, 2);
      ToonShapeGradient(cr, bolt, cy - s * 0.46, cy + s * 0.46, Hex(0xFFF6A0), Hex(0xFFCC2A), Hex(0xE08A10),
                        s * 0.06, 0, 2.2);
      break;
    }
    case Bonus::Shower: {
      for (int k = 0; k < 3; ++k)
        WaterDrop(cr, cx - s * 0.2 + k * s * 0.2, cy + s * 0.3 + (k % 2) * s * 0.08, s * 0.06, 0, 1.2);
      auto cloud = [&](cairo_t* c) { CloudPath(c, cx, cy - s * 0.02, s); };
      ToonShapeGradient(cr, cloud, cy - s * 0.4, cy + s * 0.22, Hex(0xFFFFFF), Hex(0xC7DCEB), Hex(0x8AA6BE),
                        0, s * 0.08, 2.2);
      break;
    }
    case Bonus::Jester: {
      // A jester's hat: three floppy points with bells.
      const Color colors[] = {Hex(0xB26CF0), Hex(0xFFC93C), Hex(0x3FD07A)};
      const double tips[][2] = {{-0.44, -0.22}, {0.0, -0.46}, {0.44, -0.22}};
      for (int k = 0; k < 3; ++k) {
        auto flap = [&](cairo_t* c) {
          cairo_new_sub_path(c);
          cairo_move_to(c, cx - s * 0.3 + k * s * 0.2, cy + s * 0.12);
          cairo_curve_to(c, cx - s * 0.3 + k * s * 0.15, cy - s * 0.2, cx + tips[k][0] * s * 0.8, cy + tips[k][1] * s,
                         cx + tips[k][0] * s, cy + tips[k][1] * s);
          cairo_curve_to(c, cx + tips[k][0] * s * 0.5, cy - s * 0.1, cx - s * 0.1 + k * s * 0.2, cy, cx - s * 0.1 + k * s * 0.2,
                         cy + s * 0.12);
          cairo_close_path(c);
        };
        ToonShape(cr, flap, colors[k], Darker(colors[k], 0.25), 1, 1.5, 2);
      }
      auto band = [&](cairo_t* c) { RoundedRect(c, cx - s * 0.36, cy + s * 0.08, s * 0.72, s * 0.16, s * 0.06); };
      ToonShape(cr, band, Hex(0xF04A3E), Hex(0xB42A30), 0, 1, 2);
      for (int k = 0; k < 3; ++k) {
        auto bell = [&](cairo_t* c) { EllipsePath(c, cx + tips[k][0] * s, cy + tips[k][1] * s, s * 0.07, s * 0.07); };
        ToonShape(cr, bell, Hex(0xFFE27A), Hex(0xE5A22A), 0.5, 0.5, 1.4);
      }
      break;
    }
  }
  cairo_restore(cr);
}

void BonusBubble(cairo_t* cr, Bonus kind, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0.2, 0.6, 0.9, 0.18);
  cairo_fill(cr);
  cairo_restore(cr);
  DrawBonus(cr, kind, cx, cy, r * 1.1);
  Bubble(cr, cx, cy, r, 1.0);
}

void Wrench(cairo_t* cr, double cx, double cy, double size, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const double s = size;
  auto tool = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    RoundedRect(c, -s * 0.07, s * 0.1, s * 0.14, s * 0.9, s * 0.07);
    // An open jaw at the top.
    cairo_new_sub_path(c);
    cairo_move_to(c, -s * 0.2, s * 0.16);
    cairo_line_to(c, -s * 0.22, -s * 0.08);
    cairo_line_to(c, -s * 0.06, -s * 0.12);
    cairo_line_to(c, -s * 0.06, s * 0.02);
    cairo_line_to(c, s * 0.06, s * 0.02);
    cairo_line_to(c, s * 0.06, -s * 0.12);
    cairo_line_to(c, s * 0.22, -s * 0.08);
    cairo_line_to(c, s * 0.2, s * 0.16);
    cairo_close_path(c);
  };
  ToonShapeGradient(cr, tool, -s * 0.1, s, Hex(0xE8F0F5), Hex(0xA9BBC7), Hex(0x6F8290), s * 0.04, 0, 2.2);
  Highlight(cr, -s * 0.02, s * 0.5, s * 0.02, s * 0.25, 0, 0.7);
  cairo_restore(cr);
}

// ---- keys

double KeyCapWidth(cairo_t* cr, const std::string& label, double size) {
  cairo_save(cr);
  SelectBodyFont(cr, size * 0.86, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, label.c_str(), &e);
  cairo_restore(cr);
  return std::max(size * 1.6, e.x_advance + size * 1.0);
}

void KeyCap(cairo_t* cr, const std::string& label, double x, double baseline, double size) {
  const double w = KeyCapWidth(cr, label, size), h = size * 1.5;
  const double y = baseline - size * 1.08;
  cairo_save(cr);
  auto base = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, size * 0.32); };
  auto top = [&](cairo_t* c) { RoundedRect(c, x + 2.5, y + 1.5, w - 5, h - 6, size * 0.26); };
  cairo_new_path(cr);
  base(cr);
  FillVertical(cr, y, y + h, Hex(0x2A5A7C), Hex(0x0E2438));
  Outline(cr, base, 1.8);
  cairo_new_path(cr);
  top(cr);
  FillVertical(cr, y + 1.5, y + h - 4.5, Hex(0x4A86AE), Hex(0x2A5A80));
  cairo_new_path(cr);
  top(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.7, 0.92, 1, 0.5);
  cairo_stroke(cr);
  SelectBodyFont(cr, size * 0.86, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, label.c_str(), &e);
  cairo_move_to(cr, x + (w - e.x_advance) / 2, y + (h - 4.5) / 2 + size * 0.3);
  SetColor(cr, pal::kWhite);
  cairo_show_text(cr, label.c_str());
  cairo_restore(cr);
}

}  // namespace art::props
