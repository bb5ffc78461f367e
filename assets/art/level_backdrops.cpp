// The four level backgrounds (800 x 600, opaque, water along the bottom) and
// the two decorations that turn on them: the boiler room's fan and the
// cellar's valve wheel. Backgrounds stay darker and calmer than the sprites so
// the hero, monsters and tiles read on top of them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "art/backdrop_art.h"
#include "art/brand_art.h"
#include "art/level_art.h"

namespace art {

namespace {
// Each background is painted at this size, and so is the layer that Steam blurs. Loops that
// scatter things across the picture, such as Skyline and the sewer's moss, start left of 0 and run
// past kW so that no bare strip shows at either side.
constexpr int kW = 800, kH = 600;
constexpr double kWaterY = 550;  // the water surface; ambient bubbles rise from 550 to 605

// Where the turning decorations are centred (the game draws them rotated about their centre).
constexpr double kFanX = 595, kFanY = 93, kFanR = 78;
// The radii also fix the sprite sizes: FanPicture comes out at 2 * (78 + 10) = 176 px and
// WheelPicture at 2 * (50 + 6) = 112 px, as listed in level_art.cpp. The backgrounds place the
// fan's housing and the valve body from the same centres, so a changed centre has to match the
// spot where the game draws the sprite.
constexpr double kWheelX = 693, kWheelY = 428, kWheelR = 50;

// Eases from 0 at e0 to 1 at e1 with a flat start and end; outside that span the clamp holds the
// result at 0 or 1. The two edges must differ, since their distance is the divisor. Halfway, t =
// 0.5 gives 0.25 * (3 - 1) = 0.5.
double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The middle stays clear out to 132 px from the centre, then darkens up to `strength` at 570 px.
// With the default cy the centre is (400, 372), so the upper corners, 546 px away, get about 94%
// of the strength and the lower ones, 460 px away, about 75%.
void Vignette(cairo_t* cr, double strength, double cy = 0.62) {
  const Pattern v(cairo_pattern_create_radial(kW * 0.5, kH * cy, kH * 0.22, kW * 0.5, kH * cy, kH * 0.95));
  cairo_pattern_add_color_stop_rgba(v.get(), 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v.get(), 1, 0, 0.01, 0.03, strength);
  cairo_set_source(cr, v.get());
  cairo_paint(cr);
}

// Darkens everything a little and pulls it towards one hue, so the play layer stands out.
void Tint(cairo_t* cr, Color c, double alpha) {
  // A plain paint over the finished picture: alpha 0.28 keeps 72% of what is there and adds 28% of
  // c. Anything that should keep its full colour has to be drawn after this.
  SetColor(cr, WithAlpha(c, alpha));
  cairo_paint(cr);
}

// How most rooms end: a colour cast, a vignette, darkness hanging from the ceiling
// down to `shadeTo`, and the water along the bottom.
void FinishRoom(cairo_t* cr, Color tint, double tintAlpha, double vignette, double shadeTo, Color shade,
                std::uint64_t waterSeed) {
  // The order matters: the three darkening passes come first and the water last, so the water is
  // not dimmed with the room. Whatever floats on the surface, like the sewer's foam, is drawn
  // after this call for the same reason.
  Tint(cr, tint, tintAlpha);
  Vignette(cr, vignette);
  const Pattern top(VerticalGradient(0, shadeTo, shade, {0, 0, 0, 0}));
  cairo_set_source(cr, top.get());
  cairo_paint(cr);
  // The strip runs 4 px past both sides so that its ends fall outside the picture.
  DrawWaterStrip(cr, -4, kW + 4, kWaterY, kH, waterSeed);
}

// Light falling through a grate or a window: a slanted, fading beam.
void Beam(cairo_t* cr, double x, double y, double wTop, double wBottom, double slant, double len, Color c) {
  // `slant` moves the middle of the lower edge sideways from the middle of the upper one. The
  // sewer's wide beam starts at x 600..670, centre 635; a slant of -180 puts the lower centre at
  // 455, and wBottom 160 makes that edge 375..535.
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + wTop, y);
  cairo_line_to(cr, x + wTop / 2 + wBottom / 2 + slant, y + len);
  cairo_line_to(cr, x + wTop / 2 - wBottom / 2 + slant, y + len);
  cairo_close_path(cr);
  // The fade follows the height alone, not the slant: c.a is the strength at the top edge and the
  // colour stays the same while alpha runs out to 0 at y + len.
  const Pattern p(cairo_pattern_create_linear(0, y, 0, y + len));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
}

// bw and bh are the spacing from brick to brick, mortar included, so the visible face is smaller
// by `gap`: the sewer's 54 x 27 with a gap of 3 shows 51 x 24. A wetTop of 0 leaves the lit edge
// out.
struct BrickStyle {
  double bw, bh, gap, radius;
  Color a, b;  // two face tones to mix between
  Color mortar;
  double wetTop;  // strength of the lit top edge
  std::uint64_t seed;
};

// Floods the area with mortar and lays bricks over it, row by row. The first row starts 0.3 of a
// brick above y0 and the rows begin left of x0, so the edges show cut bricks; the clip keeps them
// inside the rectangle. One Rng runs through the whole wall, so an extra draw anywhere changes the
// look of the bricks that follow.
void BrickWall(cairo_t* cr, double x0, double y0, double x1, double y1, const BrickStyle& s) {
  Rng rng(s.seed);
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  SetColor(cr, s.mortar);
  cairo_paint(cr);
  int row = 0;
  for (double y = y0 - s.bh * 0.3; y < y1; y += s.bh, ++row) {
    // Odd rows shift left by half a brick, which breaks up the vertical joints. Shifting left
    // rather than right leaves no hole at the start of the row.
    const double offset = (row % 2) ? -s.bw / 2 : 0;
    for (double x = x0 + offset - s.bw * 0.2; x < x1; x += s.bw) {
      double tone = rng.Range(-0.06, 0.06);
      // About one brick in fourteen is clearly darker. A tone of 0.03 drops to -0.05 here, and
      // because Lighter and Darker each get a positive amount, the next step picks one by the sign
      // and passes 0.05 to Darker.
      if (rng.Uniform() < 0.07) tone -= 0.08;
      Color face = Mix(s.a, s.b, rng.Uniform());
      face = tone > 0 ? Lighter(face, tone) : Darker(face, -tone);
      const double bx = x + s.gap / 2, by = y + s.gap / 2, bw = s.bw - s.gap, bh = s.bh - s.gap;
      auto brick = [&](cairo_t* c) { RoundedRect(c, bx, by, bw, bh, s.radius); };
      ToonShape(cr, brick, face, Darker(face, 0.32), 2.5, 3, 0);
      if (s.wetTop > 0) {
        StrokeLine(cr, bx + 3, by + 1.6, bx + bw - 4, by + 1.6, 1.3, {0.6, 0.85, 1.0, s.wetTop});
      }
      if (rng.Uniform() < 0.06) {
        // A crack.
        cairo_new_path(cr);
        // The crack starts at least 6 px from either side and each lower point strays at most 4 px
        // from cx, so it stays on the face. This needs a face wider than 12 px; the chimney's
        // small bricks have 20 - 2 = 18.
        const double cx = bx + rng.Range(6, bw - 6);
        cairo_move_to(cr, cx, by + 1);
        cairo_line_to(cr, cx + rng.Range(-4, 4), by + bh * 0.5);
        cairo_line_to(cr, cx + rng.Range(-4, 4), by + bh - 1);
        cairo_set_line_width(cr, 1.1);
        SetColor(cr, WithAlpha(Darker(face, 0.6), 0.8));
        cairo_stroke(cr);
      }
    }
  }
  cairo_restore(cr);
}

// Dark damp streaks running down a wall.
void Streaks(cairo_t* cr, double x0, double x1, double y0, double y1, int count, double alpha, std::uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // Streaks start in the upper half of the band, but their length is not tied to y1 and nothing
    // clips them. In the boiler room's band of 0..400 one may start at 200 and run 260 px, ending
    // at 460 on the bricks below.
    const double x = rng.Range(x0, x1), top = rng.Range(y0, y0 + (y1 - y0) * 0.5);
    const double len = rng.Range(60, 260), wd = rng.Range(5, 16);
    // Transparent at both ends and darkest at 30% of the length, so a streak has no hard start and
    // thins out slowly downwards.
    const Pattern p(cairo_pattern_create_linear(0, top, 0, top + len));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.01, 0.03, 0.05, 0);
    cairo_pattern_add_color_stop_rgba(p.get(), 0.3, 0.01, 0.03, 0.05, alpha);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.01, 0.03, 0.05, 0);
    cairo_new_path(cr);
    RoundedRect(cr, x, top, wd, len, wd / 2);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
  }
}

// Three layers make the stud: a shadow pushed down and right, the disc, and a small shine up and
// left. It begins a new path, so a caller must have filled or stroked its own path before calling.
void Rivet(cairo_t* cr, double x, double y, double r, Color c) {
  cairo_new_path(cr);
  cairo_arc(cr, x + r * 0.35, y + r * 0.4, r, 0, 2 * std::numbers::pi);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
  SetColor(cr, c);
  cairo_fill(cr);
  Highlight(cr, x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.3, -0.6, 0.55);
}

// A round drain mouth in the wall with a grate and a trickle falling into the water.
void Drain(cairo_t* cr, double cx, double cy, double r, Color ring) {
  // The ring is filled as a whole disc of radius r + 9 and the hole is then painted over its
  // middle, so the order cannot be swapped. The rivets sit at r + 4.5, halfway across the ring.
  // The falling water is a separate Trickle call, made after this one so that it lies over the
  // grate.
  auto rim = [&](cairo_t* c) { cairo_arc(c, cx, cy, r + 9, 0, 2 * std::numbers::pi); };
  ToonShape(cr, rim, ring, Darker(ring, 0.4), 3, 4, 2.5);
  DrainHole(cr, cx, cy, r, {0.0, 0.01, 0.02, 1}, {0.04, 0.08, 0.11, 1},
            {0.3, 5, 2.5, Darker(ring, 0.1), Darker(ring, 0.45), 1.2, 1.8});
  for (int i = 0; i < 8; ++i) {
    const double a = i * 2 * std::numbers::pi / 8 + 0.2;
    Rivet(cr, cx + std::cos(a) * (r + 4.5), cy + std::sin(a) * (r + 4.5), 1.8, Lighter(ring, 0.25));
  }
}

void Trickle(cairo_t* cr, double x, double top, double bottom, double width) {
  auto fall = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, x - width, top);
    cairo_curve_to(c, x - width, top + 20, x - width * 0.5, top + 30, x - width * 0.45, bottom);
    cairo_line_to(c, x + width * 0.45, bottom);
    cairo_curve_to(c, x + width * 0.5, top + 30, x + width, top + 20, x + width, top);
    cairo_close_path(c);
  };
  cairo_new_path(cr);
  fall(cr);
  FillFallingWater(cr, x - width, x + width);
  Outline(cr, fall, 1.8);
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    const double sx = x - width * 0.3 + i * width * 0.3;
    cairo_move_to(cr, sx, top + 10 + i * 14);
    cairo_line_to(cr, sx, top + 30 + i * 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_stroke(cr);
  }
}

// Scatters white dots around the foot of a fall, up to `spread` px to either side and from 3 px
// above to 4 px below y. It has to come after the water strip, which would otherwise cover the
// dots.
void FoamSplash(cairo_t* cr, double x, double y, double spread, int count, std::uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, x + rng.Range(-spread, spread), y + rng.Range(-3, 4), rng.Range(2, 5), 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
  }
}

double CausticsLow(double, double y) { return 0.1 + 0.9 * Smooth(260, kWaterY, y); }
// The cellar's weaker version: 0.06 down to y 300, then up to 0.76 at the water.
double CausticsCellar(double, double y) { return 0.06 + 0.7 * Smooth(300, kWaterY, y); }

// ---------------------------------------------------------------- 1: brick sewer
void SewerArch(cairo_t* cr, double cx, double top, double halfW, double bottom) {
  // A tunnel mouth: deep darkness inside, a channel of water coming out, a ring of stones.
  auto opening = [&](cairo_t* c) {
    // Up the left side, over the half circle and down the right side. With y pointing down, the
    // arc from pi to 2 pi passes over the top. The sewer's call (400, 190, 150, 560) puts the
    // crown at y 190, the start of the curve at y 340 and the sides at x 250 and 550.
    cairo_new_sub_path(c);
    cairo_move_to(c, cx - halfW, bottom);
    cairo_line_to(c, cx - halfW, top + halfW);
    cairo_arc(c, cx, top + halfW, halfW, std::numbers::pi, 2 * std::numbers::pi);
    cairo_line_to(c, cx + halfW, bottom);
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_new_path(cr);
  opening(cr);
  const Pattern p(cairo_pattern_create_radial(cx, top + halfW * 1.6, 10, cx, top + halfW, halfW * 1.5));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.07, 0.17, 0.22);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.5, 0.02, 0.05, 0.08);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, 0.0, 0.01, 0.02);
  cairo_set_source(cr, p.get());
  // The path is kept after filling so that it can serve as the clip. Everything up to the matching
  // restore stays inside the tunnel mouth; the stone ring comes after the restore because it lies
  // outside the opening.
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // The tunnel going back: smaller arches fading into the dark.
  for (int i = 1; i <= 3; ++i) {
    // Each arch is 20% of halfW narrower than the last and its crown a little lower. For halfW 150
    // and top 190 the half widths are 120, 90 and 60 with crowns at y 223, 256 and 289, while the
    // line alpha falls from 0.125 to 0.055.
    const double k = 1 - i * 0.2, hw = halfW * k, t = top + halfW * (1 - k) * 1.1;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - hw, bottom);
    cairo_line_to(cr, cx - hw, t + hw);
    cairo_arc(cr, cx, t + hw, hw, std::numbers::pi, 2 * std::numbers::pi);
    cairo_line_to(cr, cx + hw, bottom);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.3, 0.55, 0.65, 0.16 - i * 0.035);
    cairo_stroke(cr);
  }
  // Far light at the end of the tunnel.
  SoftBlob(cr, cx, top + halfW * 1.7, halfW * 0.35, halfW * 0.25, {0.5, 0.85, 1.0, 0.22});
  cairo_restore(cr);
  // Stone ring (voussoirs).
  const int stones = 15;
  for (int i = 0; i < stones; ++i) {
    // Fifteen stones share the half circle at 12 degrees each. Taking 0.01 radians off both ends
    // leaves a dark joint between neighbours.
    const double a0 = std::numbers::pi + i * std::numbers::pi / stones + 0.01,
                 a1 = std::numbers::pi + (i + 1) * std::numbers::pi / stones - 0.01;
    auto stone = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, cx, top + halfW, halfW + 22, a0, a1);
      // The inner edge is drawn backwards, from a1 to a0, so that the outline runs round the stone
      // without crossing itself.
      cairo_arc_negative(c, cx, top + halfW, halfW + 1, a1, a0);
      cairo_close_path(c);
    };
    const Color f = Mix(Hex(0x4A6472), Hex(0x3A5060), (i % 3) / 3.0);
    ToonShape(cr, stone, f, Darker(f, 0.35), 0, 3, 1.8, Hex(0x0A1620));
  }
  // Side pillars.
  for (int side = -1; side <= 1; side += 2) {
    // The blocks carry the ring down at the same width, from halfW to halfW + 22. They are 32 px
    // tall and 34 px apart, and the last one may hang below `bottom`: in the sewer it ends at y
    // 577, where the water strip is painted later.
    for (double y = top + halfW; y < bottom; y += 34) {
      auto block = [&](cairo_t* c) { RoundedRect(c, cx + side * (halfW + 11) - 11, y + 1, 22, 32, 3); };
      // Varies the tone by height without a random draw, so the left and right pillars match. At y
      // 340 the product is 125.8, which gives a mix of 0.8.
      const Color f = Mix(Hex(0x4A6472), Hex(0x3A5060), std::fmod(y * 0.37, 1.0));
      ToonShape(cr, block, f, Darker(f, 0.35), side * -2, 3, 1.8, Hex(0x0A1620));
    }
  }
  // Keystone.
  auto key = [&](cairo_t* c) { RoundedRect(c, cx - 14, top - 24, 28, 30, 4); };
  ToonShape(cr, key, Hex(0x5A7888), Hex(0x3A5060), 0, 3, 2, Hex(0x0A1620));
}

Surface SewerBackground() {
  Surface s = NewSurface(kW, kH);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  BrickStyle bricks{54, 27, 3, 3.5, Hex(0x22394A), Hex(0x2B3550), Hex(0x0B1720), 0.13, 101};
  BrickWall(cr, 0, 0, kW, kWaterY + 20, bricks);
  Streaks(cr, 0, kW, 0, kWaterY, 22, 0.4, 5);
  // The light net goes onto the surface after the bricks and damp streaks but before the tunnel
  // and pipes, so it falls on the wall alone. It covers the rows down to y 556, a little past the
  // waterline.
  AddCaustics(s.get(), 0, 0, kW, static_cast<int>(kWaterY) + 6, 46, 17, CausticsLow);
  // The big tunnel in the middle, with its water running out into the pool.
  SewerArch(cr, 400, 190, 150, kWaterY + 10);
  // A channel of water out of the tunnel mouth.
  cairo_new_path(cr);
  // The mound starts and ends at y 554. A curve with both control points 26 px higher rises by
  // three quarters of that, so its top is at about y 534, and its ends at x 262 and 538 lie inside
  // the tunnel's 250..550.
  cairo_move_to(cr, 262, kWaterY + 4);
  cairo_curve_to(cr, 300, kWaterY - 22, 500, kWaterY - 22, 538, kWaterY + 4);
  cairo_close_path(cr);
  FillVertical(cr, kWaterY - 22, kWaterY + 4, Hex(0x2A8EC0), Hex(0x13609A));
  cairo_new_path(cr);
  cairo_move_to(cr, 292, kWaterY - 8);
  cairo_curve_to(cr, 340, kWaterY - 18, 460, kWaterY - 18, 508, kWaterY - 8);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.5);
  cairo_stroke(cr);
  // Old pipes on the wall: a long run high up and one down the left side.
  const Metal m = SewerMetal();
  PipeHorizontal(cr, -2, 230, 118, 14, m);
  // An elbow's centre lies one bend radius from both pipes it joins. Here (230, 148) with radius
  // 30 turns from the end of the high run at (230, 118) to the top of the drop at (260, 148).
  // Moving one pipe means moving the elbow, the mouth and the trickle with it.
  PipeElbow(cr, 230, 148, 30, 14, -std::numbers::pi / 2, 0, m);
  PipeVertical(cr, 260, 148, 230, 14, m);
  PipeMouthDown(cr, 260, 240, 14, m);
  PipeFlange(cr, 90, 118, 14, true, m);
  PipeHorizontal(cr, 570, kW + 2, 150, 11, m);
  PipeFlange(cr, 690, 150, 11, true, m);
  PipeVertical(cr, 60, 160, kWaterY + 10, 10, m);
  PipeFlange(cr, 60, 300, 10, false, m);
  // Turns the left pipe from its top at (60, 160) up and over to (90, 130), just under the centre
  // line of the high run, where the flange at x 90 sits.
  PipeElbow(cr, 90, 160, 30, 10, std::numbers::pi, 3 * std::numbers::pi / 2, m);
  Trickle(cr, 260, 242, kWaterY + 2, 5);
  // Two drains with trickles.
  Drain(cr, 700, 330, 24, Hex(0x34505A));
  Trickle(cr, 700, 348, kWaterY + 2, 6);
  Drain(cr, 150, 420, 18, Hex(0x34505A));
  Trickle(cr, 150, 433, kWaterY + 2, 4.5);
  // A street grate up in the ceiling throwing daylight down.
  Beam(cr, 600, 0, 70, 160, -180, kWaterY, {0.65, 0.9, 1.0, 0.09});
  // A narrower beam inside the first one makes its core brighter: 615..641 at the top within
  // 600..670, and 428..488 at the bottom within 375..535.
  Beam(cr, 615, 0, 26, 60, -170, kWaterY, {0.75, 0.95, 1.0, 0.08});
  // Moss along the bottom and hanging strands.
  Rng rng(77);
  for (double x = -20; x < kW + 20; x += rng.Range(26, 60)) {
    // The clumps sit from 0 to 10 px above the waterline and are drawn before FinishRoom, so the
    // water strip goes over their feet.
    const double rw = rng.Range(22, 50), rh = rng.Range(7, 18), y = kWaterY - rng.Range(0, 10);
    SlimeClump(cr, rng, x, y, rw, rh, 0.2, 8, 30, 5);
  }
  FinishRoom(cr, Hex(0x05101A), 0.28, 0.72, 200, {0.0, 0.02, 0.04, 0.5}, 23);
  // The foam positions repeat the x of the three trickles above and need to move along with them.
  FoamSplash(cr, 700, kWaterY, 14, 10, 3);
  FoamSplash(cr, 150, kWaterY, 10, 7, 4);
  FoamSplash(cr, 260, kWaterY, 10, 7, 5);
  return s;
}

// ---------------------------------------------------------------- 2: boiler room
void SteelPanels(cairo_t* cr, double x0, double y0, double x1, double y1, double pw, double ph, Color face,
                 std::uint64_t seed) {
  // Works like BrickWall: a dark ground for the seams, plates on top, odd rows shifted by half a
  // plate, and a clip for the overhang. pw and ph are the spacing; each plate is 3 px smaller both
  // ways.
  Rng rng(seed);
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  SetColor(cr, Darker(face, 0.6));
  cairo_paint(cr);
  int row = 0;
  for (double y = y0; y < y1; y += ph, ++row) {
    const double off = (row % 2) ? -pw / 2 : 0;
    for (double x = x0 + off; x < x1; x += pw) {
      const Color f = Mix(face, Darker(face, 0.2), rng.Uniform());
      auto plate = [&](cairo_t* c) { RoundedRect(c, x + 1.5, y + 1.5, pw - 3, ph - 3, 3); };
      cairo_save(cr);
      cairo_new_path(cr);
      plate(cr);
      FillVertical(cr, y, y + ph, Lighter(f, 0.06), Darker(f, 0.18));
      cairo_restore(cr);
      Outline(cr, plate, 1.4, Darker(face, 0.75));
      // Rivet rows along the plate edges.
      for (double rx = x + 8; rx < x + pw - 4; rx += 16) {
        Rivet(cr, rx, y + 7, 1.6, Lighter(f, 0.18));
        Rivet(cr, rx, y + ph - 7, 1.6, Lighter(f, 0.12));
      }
      // About a third of the plates get a rust streak. It picks a rivet by number so that it
      // starts right under one: with pw 112 the highest number is 6, giving x + 8 + 96 = x + 104,
      // the last rivet in the row above.
      if (rng.Uniform() < 0.35) {
        // Rust bleeding from a rivet.
        const double rx = x + 8 + 16 * rng.Int(0, static_cast<int>(pw / 16) - 1);
        const Pattern p(cairo_pattern_create_linear(0, y + 8, 0, y + 8 + ph * 0.7));
        cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.55, 0.25, 0.1, 0.45);
        cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.55, 0.25, 0.1, 0);
        cairo_new_path(cr);
        RoundedRect(cr, rx - 2.5, y + 8, 5, ph * 0.7, 2.5);
        cairo_set_source(cr, p.get());
        cairo_fill(cr);
      }
    }
  }
  cairo_restore(cr);
}

// `needle` runs from 0 to 1 over three quarters of a turn, from lower left over the top to lower
// right. The nine ticks divide that sweep into eighths and the last two are red, so red begins at
// 0.875; the boiler's 0.82 stands just short of it.
void Gauge(cairo_t* cr, double cx, double cy, double r, double needle) {
  auto rim = [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); };
  ToonShape(cr, rim, Hex(0xE0A858), Hex(0x9A6424), r * 0.1, r * 0.12, 2.2);
  auto face = [&](cairo_t* c) { EllipsePath(c, cx, cy, r * 0.76, r * 0.76); };
  ToonShape(cr, face, Hex(0xF4EEDC), Hex(0xCFC4A8), -r * 0.06, -r * 0.08, 1.6);
  for (int i = 0; i <= 8; ++i) {
    const double a = std::numbers::pi * (0.75 + i * 0.1875);
    StrokeLine(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, cx + std::cos(a) * r * 0.66,
               cy + std::sin(a) * r * 0.66, 1.4, i >= 7 ? Hex(0xE23B3B) : pal::kInk);
  }
  const double na = std::numbers::pi * (0.75 + needle * 1.5);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::cos(na) * r * 0.6, cy + std::sin(na) * r * 0.6);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Hex(0xE23B3B));
  cairo_stroke(cr);
  Highlight(cr, cx - r * 0.35, cy - r * 0.4, r * 0.2, r * 0.09, -0.7, 0.8);
}

// (x, y) is where the steam escapes, and the puffs climb from there. The separate layer matters
// because the blur works on a whole surface and would otherwise soften the room as well.
void Steam(cairo_t* cr, double x, double y, double size, double alpha, std::uint64_t seed) {
  // Soft puffs drawn into a layer and blurred.
  Surface layer = NewSurface(kW, kH);
  const Context cContext(cairo_create(layer.get()));
  cairo_t* c = cContext.get();
  Rng rng(seed);
  for (int i = 0; i < 7; ++i) {
    const double t = i / 6.0;
    cairo_new_path(c);
    // From the first puff to the last the steam rises 2.2 * size, widens from 0.35 to 0.95 of
    // size, strays further sideways and fades to a quarter of alpha. For size 22 that is a climb
    // of 48 px and radii from 7.7 to 20.9.
    cairo_arc(c, x + rng.Range(-6, 6) * (1 + t * 3), y - t * size * 2.2, size * (0.35 + t * 0.6), 0,
              2 * std::numbers::pi);
    cairo_set_source_rgba(c, 0.95, 0.97, 1, alpha * (1 - t * 0.75));
    cairo_fill(c);
  }
  BlurSurface(layer.get(), static_cast<int>(size * 0.5));
  cairo_set_source_surface(cr, layer.get(), 0, 0);
  cairo_paint(cr);
}

void Boiler(cairo_t* cr, double x0, double x1, double top, double bottom) {
  const double w = x1 - x0;
  // Riveted copper drum standing on the floor.
  auto drum = [&](cairo_t* c) { RoundedRect(c, x0, top, w, bottom - top, 26); };
  cairo_save(cr);
  cairo_new_path(cr);
  drum(cr);
  const Pattern p(cairo_pattern_create_linear(x0, 0, x1, 0));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.32, 0.15, 0.07);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.25, 0.62, 0.33, 0.15);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.4, 0.75, 0.45, 0.22);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.7, 0.48, 0.24, 0.1);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, 0.22, 0.1, 0.05);
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // Bands start 50 px below the top, repeat every 70 px and stop short of the bottom edge. The
  // drum in the picture, 170..560, gets them at y 220, 290, 360, 430 and 500. The clip set just
  // before trims them to the rounded drum.
  for (double y = top + 50; y < bottom - 20; y += 70) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y - 5, w, 10);
    FillVertical(cr, y - 5, y + 5, Hex(0x8A5A30), Hex(0x4A2A14));
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y - 5);
    cairo_line_to(cr, x1, y - 5);
    cairo_move_to(cr, x0, y + 5);
    cairo_line_to(cr, x1, y + 5);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Hex(0x1A0E06));
    cairo_stroke(cr);
    for (double rx = x0 + 10; rx < x1; rx += 14) Rivet(cr, rx, y, 1.6, Hex(0xC08A50));
  }
  cairo_restore(cr);
  // Drawn after the restore, since the clip would cut away the outer half of the line.
  Outline(cr, drum, 2.5, Hex(0x140A04));
  // Furnace door with the fire glowing behind its grille.
  const double dx = x0 + w / 2, dy = bottom - 150;
  SoftBlob(cr, dx, dy, 90, 60, {1.0, 0.5, 0.1, 0.35});
  auto door = [&](cairo_t* c) { RoundedRect(c, dx - 34, dy - 26, 68, 50, 8); };
  ToonShape(cr, door, Hex(0x3A3230), Hex(0x221C1A), 2, 3, 2.5);
  auto mouth = [&](cairo_t* c) { RoundedRect(c, dx - 26, dy - 18, 52, 34, 5); };
  cairo_save(cr);
  cairo_new_path(cr);
  mouth(cr);
  // The inner circle sits 8 px lower than the outer one, so the hottest colour lies near the
  // bottom of the opening, where a fire would burn.
  const Pattern fire(cairo_pattern_create_radial(dx, dy + 14, 2, dx, dy + 6, 34));
  cairo_pattern_add_color_stop_rgb(fire.get(), 0, 1.0, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(fire.get(), 0.45, 1.0, 0.55, 0.1);
  cairo_pattern_add_color_stop_rgb(fire.get(), 1, 0.5, 0.1, 0.02);
  cairo_set_source(cr, fire.get());
  cairo_fill(cr);
  cairo_restore(cr);
  for (int i = -2; i <= 2; ++i) {
    StrokeLine(cr, dx + i * 10, dy - 18, dx + i * 10, dy + 16, 3.5, Hex(0x2A2220));
  }
  Outline(cr, mouth, 2, Hex(0x140A04));
  Gauge(cr, dx, top + 40, 17, 0.82);
  // Its flue rises and bends into the main along the wall.
  const Metal dull = {Hex(0x8A6A50), Hex(0x4E3A2A), Hex(0xC8A888)};
  // The flue must meet the main that BoilerBackground lays at y 120 from x 144. With top 170 and
  // dx 115 the elbow turns from (115, 150) to (145, 120), so the pipes overlap by a pixel and show
  // no gap.
  PipeVertical(cr, dx, top - 21, top + 2, 12, dull);
  PipeElbow(cr, dx + 30, top - 20, 30, 12, std::numbers::pi, 3 * std::numbers::pi / 2, dull);
  PipeFlange(cr, dx, top - 8, 12, true, dull);
}

Surface BoilerBackground() {
  Surface s = NewSurface(kW, kH);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  SteelPanels(cr, 0, 0, kW, 400, 112, 80, Hex(0x4A4440), 202);
  // Brick wainscot below, warm from the furnace.
  BrickStyle bricks{50, 25, 3, 3, Hex(0x4A2A28), Hex(0x3A2430), Hex(0x140C0C), 0.0, 203};
  BrickWall(cr, 0, 400, kW, kWaterY + 20, bricks);
  // The sill spans y 392..406 and hides the seam at y 400 between the steel plates and the bricks.
  auto sill = [&](cairo_t* c) { RoundedRect(c, -4, 392, kW + 8, 14, 3); };
  ToonShapeGradient(cr, sill, 392, 406, Hex(0x6A5E58), Hex(0x4A403C), Hex(0x2E2624), 0, 3, 2);
  Streaks(cr, 0, kW, 0, 400, 14, 0.35, 9);
  // The fan's housing in the top right: a round duct with a bolted ring.
  SoftBlob(cr, kFanX, kFanY, kFanR + 40, kFanR + 40, {0, 0, 0, 0.5});
  // The inner circle runs the other way round, which leaves it unfilled under cairo's default
  // winding rule. The ring covers radii 80 to 94, so the blades of FanPicture, drawn within 78,
  // turn clear of it.
  auto ring = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, kFanX, kFanY, kFanR + 16, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(c);
    cairo_arc_negative(c, kFanX, kFanY, kFanR + 2, 2 * std::numbers::pi, 0);
  };
  ToonShape(cr, ring, Hex(0x7A8690), Hex(0x46505A), 3, 4, 2.5);
  cairo_new_path(cr);
  cairo_arc(cr, kFanX, kFanY, kFanR + 2, 0, 2 * std::numbers::pi);
  const Pattern duct(cairo_pattern_create_radial(kFanX, kFanY, 4, kFanX, kFanY, kFanR));
  cairo_pattern_add_color_stop_rgb(duct.get(), 0, 0.16, 0.2, 0.22);
  cairo_pattern_add_color_stop_rgb(duct.get(), 0.6, 0.05, 0.06, 0.07);
  cairo_pattern_add_color_stop_rgb(duct.get(), 1, 0.02, 0.02, 0.03);
  cairo_set_source(cr, duct.get());
  cairo_fill(cr);
  // Grille bars deep in the duct.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, kFanX, kFanY, kFanR, 0, 2 * std::numbers::pi);
  cairo_clip(cr);
  // Bars stand 15 px apart out to 75 px on either side. They are drawn at full height and the
  // round clip cuts them to the duct.
  for (int i = -5; i <= 5; ++i) {
    StrokeLine(cr, kFanX + i * 15, kFanY - kFanR, kFanX + i * 15, kFanY + kFanR, 2.5, {0.3, 0.34, 0.38, 0.5});
  }
  cairo_restore(cr);
  Outline(
      cr, [&](cairo_t* c) { cairo_arc(c, kFanX, kFanY, kFanR + 2, 0, 2 * std::numbers::pi); }, 2.5);
  for (int i = 0; i < 12; ++i) {
    const double a = i * 2 * std::numbers::pi / 12;
    Rivet(cr, kFanX + std::cos(a) * (kFanR + 9), kFanY + std::sin(a) * (kFanR + 9), 2.2, Hex(0xB8C4CC));
  }
  // Hazard stripes on a beam under the duct.
  {
    auto beam = [&](cairo_t* c) { RoundedRect(c, 470, 196, 250, 16, 3); };
    cairo_save(cr);
    cairo_new_path(cr);
    beam(cr);
    SetColor(cr, Hex(0x2A2620));
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // Each stripe is 11 px wide with an 11 px gap and leans 16 px over the beam's height of 16, a
    // slope of 45 degrees. The first starts at 460, left of the beam, so the pattern is already
    // running at its edge.
    for (double x = 460; x < 740; x += 22) {
      cairo_new_path(cr);
      cairo_move_to(cr, x, 212);
      cairo_line_to(cr, x + 11, 212);
      cairo_line_to(cr, x + 27, 196);
      cairo_line_to(cr, x + 16, 196);
      cairo_close_path(cr);
      SetColor(cr, Hex(0xD8A22A));
      cairo_fill(cr);
    }
    cairo_restore(cr);
    Outline(cr, beam, 2);
  }
  // The boiler on the left, pipes running off it across the wall.
  const Metal dull = {Hex(0x8A6A50), Hex(0x4E3A2A), Hex(0xC8A888)};
  PipeHorizontal(cr, 144, 420, 120, 12, dull);
  PipeElbow(cr, 420, 150, 30, 12, -std::numbers::pi / 2, 0, dull);
  PipeVertical(cr, 450, 150, 392, 12, dull);
  PipeFlange(cr, 450, 300, 12, false, dull);
  PipeFlange(cr, 300, 120, 12, true, dull);
  ValveWheel(cr, 360, 100, 12, 108);
  PipeHorizontal(cr, 470, kW + 2, 300, 9, dull);
  PipeFlange(cr, 700, 300, 9, true, dull);
  Gauge(cr, 640, 266, 15, 0.35);
  // A short stub from the dial's lower rim, 266 + 15 = 281, down to the pipe run at y 300.
  PipeVertical(cr, 640, 281, 292, 3, dull);
  Boiler(cr, 30, 200, 170, kWaterY + 10);
  // Warm light from the furnace over everything low on the left.
  cairo_save(cr);
  // Adding brightens the colours underneath instead of covering them, as light does. The
  // surrounding save and restore bring back normal painting for the steam and the closing passes.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  SoftBlob(cr, 115, kWaterY - 60, 320, 180, {0.35, 0.14, 0.02, 0.55});
  SoftBlob(cr, 660, 470, 200, 120, {0.12, 0.05, 0.0, 0.4});
  cairo_restore(cr);
  Steam(cr, 452, 380, 22, 0.35, 41);
  Steam(cr, 760, 290, 16, 0.3, 42);
  Steam(cr, 115, 110, 20, 0.28, 43);
  FinishRoom(cr, Hex(0x100806), 0.3, 0.7, 180, {0.02, 0.01, 0.0, 0.45}, 29);
  return s;
}

// The boiler room's big fan, 176 x 176, turned by the game about its centre:
// five broad blades round a hub, shaded the same all round so the turning
// does not swing the light.
Surface FanPicture() {
  // The 10 px margin leaves room for the ink round blades that reach almost kFanR. The hub has to
  // stay at the exact middle, size / 2, or the fan would wobble when it is turned.
  const int size = 2 * static_cast<int>(kFanR + 10);
  Surface s = NewSurface(size, size);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  const double c = size / 2.0;
  for (int i = 0; i < 5; ++i) {
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, i * 2 * std::numbers::pi / 5);
    // The blade is drawn pointing up from the origin, and the loop turns the axes by 72 degrees
    // for each one. Its root lies about 14 px from the centre, under the hub of radius 20 that is
    // painted later.
    auto blade = [&](cairo_t* k) {
      cairo_new_sub_path(k);
      cairo_move_to(k, -8, -12);
      cairo_curve_to(k, -30, -40, -34, -kFanR + 8, -8, -kFanR + 2);
      cairo_curve_to(k, 16, -kFanR, 30, -kFanR + 20, 22, -52);
      cairo_curve_to(k, 16, -36, 12, -20, 9, -10);
      cairo_close_path(k);
    };
    cairo_new_path(cr);
    blade(cr);
    const Pattern p(cairo_pattern_create_radial(0, 0, 10, 0, 0, kFanR));
    cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.24, 0.28, 0.32);
    cairo_pattern_add_color_stop_rgb(p.get(), 0.7, 0.4, 0.45, 0.5);
    cairo_pattern_add_color_stop_rgb(p.get(), 1, 0.3, 0.34, 0.39);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
    // A raised rib and a worn leading edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -16);
    cairo_curve_to(cr, -8, -40, -8, -60, 4, -kFanR + 8);
    cairo_set_line_width(cr, 2.2);
    cairo_set_source_rgba(cr, 0.7, 0.78, 0.85, 0.4);
    cairo_stroke(cr);
    Outline(cr, blade, 2.5);
    cairo_restore(cr);
  }
  auto hub = [&](cairo_t* k) { cairo_arc(k, c, c, 20, 0, 2 * std::numbers::pi); };
  cairo_new_path(cr);
  hub(cr);
  const Pattern hp(cairo_pattern_create_radial(c, c, 2, c, c, 20));
  cairo_pattern_add_color_stop_rgb(hp.get(), 0, 0.7, 0.45, 0.2);
  cairo_pattern_add_color_stop_rgb(hp.get(), 0.7, 0.55, 0.3, 0.12);
  cairo_pattern_add_color_stop_rgb(hp.get(), 1, 0.35, 0.17, 0.06);
  cairo_set_source(cr, hp.get());
  cairo_fill(cr);
  Outline(cr, hub, 2.5);
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * std::numbers::pi / 5 + std::numbers::pi / 5;
    Rivet(cr, c + std::cos(a) * 13, c + std::sin(a) * 13, 2.0, Hex(0xE0C090));
  }
  auto cap = [&](cairo_t* k) { cairo_arc(k, c, c, 6, 0, 2 * std::numbers::pi); };
  ToonShape(cr, cap, Hex(0xC9D6DE), Hex(0x7D8F9C), 0, 0, 2);
  return s;
}

// ---------------------------------------------------------------- 3: flooded cellar
void StoneWall(cairo_t* cr, double x0, double y0, double x1, double y1, Color a, Color b, std::uint64_t seed) {
  // Irregular rubble stones laid in rough courses.
  Rng rng(seed);
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  SetColor(cr, Darker(a, 0.65));
  cairo_paint(cr);
  double y = y0 - 10;
  while (y < y1) {
    // The height is drawn once per row and the width per stone, which gives uneven courses. Rows
    // start up to 30 px left of the wall so that their joints do not line up.
    const double rowH = rng.Range(30, 44);
    double x = x0 - rng.Range(0, 30);
    while (x < x1) {
      const double sw = rng.Range(40, 78);
      const Color f = Mix(a, b, rng.Uniform());
      const double cx = x + sw / 2, cy = y + rowH / 2;
      auto stone = [&](cairo_t* c) {
        WobblyEllipsePath(c, cx, cy, sw / 2 - 2, rowH / 2 - 2, 0.07, 3, rng.Range(0, 6));
      };
      ToonShape(cr, stone, f, Darker(f, 0.35), 2.5, 3.5, 0);
      Highlight(cr, cx - sw * 0.15, cy - rowH * 0.28, sw * 0.18, 1.2, 0, 0.08);
      x += sw;
    }
    y += rowH;
  }
  cairo_restore(cr);
}

// Draws with the middle of the base as the origin and the barrel going up into negative y, so
// `tilt` rocks it on its foot; a positive value leans it to the right. The sides bulge to about
// 1.05 * w at half height against 0.84 * w at the ends.
void Barrel(cairo_t* cr, double cx, double bottom, double w, double h, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, cx, bottom);
  cairo_rotate(cr, tilt);
  auto body = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -w * 0.42, 0);
    cairo_curve_to(c, -w * 0.56, -h * 0.35, -w * 0.56, -h * 0.65, -w * 0.42, -h);
    cairo_line_to(c, w * 0.42, -h);
    cairo_curve_to(c, w * 0.56, -h * 0.65, w * 0.56, -h * 0.35, w * 0.42, 0);
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_new_path(cr);
  body(cr);
  const Pattern p(cairo_pattern_create_linear(-w / 2, 0, w / 2, 0));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.22, 0.13, 0.07);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.35, 0.45, 0.29, 0.15);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, 0.2, 0.12, 0.06);
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  for (int i = -2; i <= 2; ++i) {
    StrokeLine(cr, i * w * 0.18, 0, i * w * 0.18, -h, 1.2, {0.1, 0.05, 0.02, 0.6});
  }
  for (double hy : {0.18, 0.82}) {
    cairo_new_path(cr);
    // The hoops are drawn far too wide on purpose and the clip trims them to the bulging sides.
    // The inner restore then lifts the clip but keeps the tilt, so the outline is whole and still
    // leans with the barrel.
    cairo_rectangle(cr, -w, -h * hy - 4, 2 * w, 8);
    FillVertical(cr, -h * hy - 4, -h * hy + 4, Hex(0x6A6E70), Hex(0x34383A));
  }
  cairo_restore(cr);
  Outline(cr, body, 2.2);
  cairo_restore(cr);
}

// (x, y) is the corner the web hangs from. A `dir` of 1 spreads it right and down, using angles
// from 0 to a quarter turn; -1 uses the next quarter, where the cosine is already negative, so the
// two sign factors cancel and the web goes left and down.
void Cobweb(cairo_t* cr, double x, double y, double r, double dir) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.85, 0.9, 0.95, 0.22);
  for (int i = 0; i <= 4; ++i) {
    const double a = (dir > 0 ? 0 : std::numbers::pi / 2) + i * (std::numbers::pi / 2) / 4;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * r * dir * (dir > 0 ? 1 : -1), y + std::sin(a) * r);
    cairo_stroke(cr);
  }
  for (int k = 1; k <= 4; ++k) {
    // Dividing by 4.5 instead of 4 puts the last ring at 0.89 of r, so the threads stick out a
    // little past it.
    const double rr = r * k / 4.5;
    cairo_new_path(cr);
    for (int i = 0; i <= 4; ++i) {
      const double a = (dir > 0 ? 0 : std::numbers::pi / 2) + i * (std::numbers::pi / 2) / 4;
      const double px = x + std::cos(a) * rr * dir * (dir > 0 ? 1 : -1), py = y + std::sin(a) * rr;
      if (i == 0) cairo_move_to(cr, px, py);
      else cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

Surface CellarBackground() {
  Surface s = NewSurface(kW, kH);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  StoneWall(cr, 0, 0, kW, kWaterY + 20, Hex(0x3E5450), Hex(0x344650), 303);
  // The old flood line: the wall is darker and green below it.
  const Pattern wet(cairo_pattern_create_linear(0, 400, 0, kWaterY));
  // The stain reaches most of its strength within 8% of 150 px, that is by y 412, which reads as a
  // tide mark with a soft edge. From there it deepens slowly towards the water.
  cairo_pattern_add_color_stop_rgba(wet.get(), 0, 0.05, 0.18, 0.14, 0);
  cairo_pattern_add_color_stop_rgba(wet.get(), 0.08, 0.05, 0.18, 0.14, 0.45);
  cairo_pattern_add_color_stop_rgba(wet.get(), 1, 0.02, 0.1, 0.1, 0.6);
  cairo_rectangle(cr, 0, 400, kW, kWaterY - 400 + 20);
  cairo_set_source(cr, wet.get());
  cairo_fill(cr);
  cairo_new_path(cr);
  WaterBodyPath(cr, -4, kW + 4, 404, 408, 2, 140, 0.7);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 0.55, 0.8, 0.6, 0.25);
  cairo_stroke(cr);
  Streaks(cr, 0, kW, 0, 400, 16, 0.35, 13);
  // A low vaulted ceiling beam and wooden props.
  for (double x : {150.0, 520.0}) {
    // The posts run from y 60 to 570: the tops end behind the ceiling beam, drawn next at 50..76,
    // and the feet go 20 px below the waterline.
    auto post = [&](cairo_t* c) { RoundedRect(c, x - 11, 60, 22, kWaterY - 40, 3); };
    ToonShapeGradient(cr, post, 0, 1, Hex(0x5E4028), Hex(0x4A3020), Hex(0x2E1C10), 3, 0, 2.2);
    StrokeLine(cr, x - 4, 70, x - 4, kWaterY - 10, 1.2, {0.9, 0.7, 0.45, 0.2});
  }
  auto beam = [&](cairo_t* c) { RoundedRect(c, -10, 50, kW + 20, 26, 4); };
  ToonShapeGradient(cr, beam, 50, 76, Hex(0x6A4A2E), Hex(0x4A3220), Hex(0x2E1C10), 0, 4, 2.5);
  for (double x = 40; x < kW; x += 120) Rivet(cr, x, 63, 2.4, Hex(0x6A6E70));
  // A small barred window up on the left with moonlight falling through it.
  auto frame = [&](cairo_t* c) { RoundedRect(c, 250, 100, 110, 64, 6); };
  ToonShape(cr, frame, Hex(0x4A5A60), Hex(0x2E3A40), 2, 3, 2.5);
  cairo_new_path(cr);
  cairo_rectangle(cr, 260, 108, 90, 48);
  FillVertical(cr, 108, 156, Hex(0x5A78A8), Hex(0x9AB8E0));
  SoftBlob(cr, 330, 120, 12, 12, {1, 1, 0.9, 0.9});
  // The bars come after the night sky and the small moon, so they stand in front of both. They are
  // 18 px apart, from x 275 to 347, inside the pane's 260..350.
  for (double bx = 275; bx < 350; bx += 18) {
    StrokeLine(cr, bx, 108, bx, 156, 4, pal::kInk);
  }
  cairo_new_path(cr);
  cairo_rectangle(cr, 260, 108, 90, 48);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  // Both beams leave from the pane's lower edge at y 156 and drift right. The second is narrower
  // and lies inside the first, which makes the middle brighter.
  Beam(cr, 262, 156, 86, 220, 130, kWaterY - 160, {0.7, 0.85, 1.0, 0.2});
  Beam(cr, 280, 156, 40, 90, 120, kWaterY - 160, {0.8, 0.9, 1.0, 0.12});
  // Shelf with jars on the left wall, barrels at the waterline.
  auto shelf = [&](cairo_t* c) { RoundedRect(c, 20, 250, 110, 9, 2); };
  ToonShape(cr, shelf, Hex(0x6A4A2E), Hex(0x3E2A18), 0, 3, 2);
  Rng rng(5);
  for (int i = 0; i < 4; ++i) {
    const double jx = 34 + i * 26, jh = rng.Range(18, 28);
    // Jars differ in height but share the shelf's top edge: each hangs its shape up from y 250,
    // and its lid starts 4 px above the jar.
    auto jar = [&](cairo_t* c) { RoundedRect(c, jx - 8, 250 - jh, 16, jh, 4); };
    const Color g = i % 2 ? Hex(0x5E8A6A) : Hex(0x8A7A4E);
    ToonShape(cr, jar, g, Darker(g, 0.35), 2, 0, 1.8);
    auto lid = [&](cairo_t* c) { RoundedRect(c, jx - 9, 250 - jh - 4, 18, 5, 2); };
    ToonShape(cr, lid, Hex(0x7A6A5A), Hex(0x4A3E32), 0, 1, 1.5);
    Highlight(cr, jx - 3.5, 250 - jh + 6, 1.2, 4, 0, 0.35);
  }
  // The barrels' feet are 14 to 18 px below the waterline, and FinishRoom paints the water over
  // them, so they seem to stand in it.
  Barrel(cr, 240, kWaterY + 14, 58, 74, -0.05);
  Barrel(cr, 300, kWaterY + 18, 50, 64, 0.12);
  Barrel(cr, 585, kWaterY + 16, 56, 70, 0.04);
  // The big pipe on the right and the valve body the wheel sits on.
  const Metal iron = {Hex(0x5A6E78), Hex(0x2E3C44), Hex(0x9AB0BA)};
  PipeVertical(cr, kWheelX + 70, -2, kWaterY + 10, 16, iron);
  PipeFlange(cr, kWheelX + 70, 220, 16, false, iron);
  PipeHorizontal(cr, kWheelX - 6, kWheelX + 60, kWheelY + 46, 13, iron);
  // Joins the branch to the foot pipe: centre (687, 504) with radius 30 turns from (687, 474) down
  // to (657, 504). All these parts are placed from kWheelX and kWheelY, so they move together with
  // the wheel's centre.
  PipeElbow(cr, kWheelX - 6, kWheelY + 76, 30, 13, std::numbers::pi, 3 * std::numbers::pi / 2, iron);
  PipeVertical(cr, kWheelX - 36, kWheelY + 76, kWaterY + 10, 13, iron);
  auto bonnet = [&](cairo_t* c) { RoundedRect(c, kWheelX - 18, kWheelY + 10, 36, 50, 8); };
  ToonShape(cr, bonnet, Hex(0x6A7E88), Hex(0x3A4A52), 3, 3, 2.5);
  auto stem = [&](cairo_t* c) { RoundedRect(c, kWheelX - 4, kWheelY - 4, 8, 20, 2); };
  ToonShape(cr, stem, Hex(0xB8C7D0), Hex(0x6A7C88), 1.5, 0, 2);
  // A soft shadow on the wall for the wheel. The wheel itself is not painted here, because it
  // turns and comes from WheelPicture.
  SoftBlob(cr, kWheelX, kWheelY, kWheelR + 30, kWheelR + 30, {0, 0, 0, 0.35});
  // Both webs hang at y 76, the lower edge of the ceiling beam, in the corners it makes with the
  // sides of the picture.
  Cobweb(cr, 0, 76, 70, 1);
  Cobweb(cr, kW, 76, 60, -1);
  // Unlike in the sewer, the light net goes on after the props, so it plays over barrels, pipes
  // and wall alike. It still comes before FinishRoom and is dimmed with the rest of the room.
  AddCaustics(s.get(), 0, 0, kW, static_cast<int>(kWaterY) + 6, 40, 31, CausticsCellar);
  FinishRoom(cr, Hex(0x04100E), 0.25, 0.75, 200, {0.0, 0.02, 0.02, 0.5}, 37);
  return s;
}

// The cellar's valve wheel, 112 x 112, turned slowly by the game: a red rim
// with grip knobs and six spokes round a brass hub.
Surface WheelPicture() {
  // The grip knobs reach furthest out, 50 + 4.2 = 54.2 px from the centre. The 6 px margin holds
  // them and their ink.
  const int size = 2 * static_cast<int>(kWheelR + 6);
  Surface s = NewSurface(size, size);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  const double c = size / 2.0, r = kWheelR;
  const Color red = Hex(0xB03830), redDark = Hex(0x6A1820);
  // Three bars through the centre, 60 degrees apart, make the six spokes. Each reaches 0.82 * r,
  // past the rim's inner edge at 0.76 * r, so the rim hides the ends.
  auto spokes = [&](cairo_t* k) {
    for (int i = 0; i < 3; ++i) {
      cairo_save(k);
      cairo_translate(k, c, c);
      cairo_rotate(k, i * std::numbers::pi / 3);
      RoundedRect(k, -r * 0.82, -r * 0.09, r * 1.64, r * 0.18, r * 0.08);
      cairo_restore(k);
    }
  };
  // The ink comes first here and the fill covers its inner half. In the usual order the outline of
  // each bar would run across the others where they cross.
  Outline(cr, spokes, 5);
  ToonShape(cr, spokes, red, redDark, 0, r * 0.06, 0);
  auto rim = [&](cairo_t* k) {
    cairo_new_sub_path(k);
    cairo_arc(k, c, c, r, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(k);
    cairo_arc_negative(k, c, c, r * 0.76, 2 * std::numbers::pi, 0);
  };
  // Radial shading so the light does not turn with the wheel.
  cairo_save(cr);
  cairo_new_path(cr);
  rim(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // Dark at both edges of the rim and brightest at 0.6 of the way out, about 45 px from the
  // centre, which makes the flat ring look round.
  const Pattern p(cairo_pattern_create_radial(c, c, r * 0.76, c, c, r));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, redDark.r, redDark.g, redDark.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.45, red.r, red.g, red.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.6, 0.88, 0.45, 0.4);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, redDark.r, redDark.g, redDark.b);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, rim, 2.5);
  for (int i = 0; i < 12; ++i) {
    // The extra 15 degrees set the knobs at 15, 45, 75 and so on, so none of them lines up with a
    // spoke at a multiple of 60.
    const double a = i * 2 * std::numbers::pi / 12 + std::numbers::pi / 12;
    auto knob = [&](cairo_t* k) {
      cairo_arc(k, c + std::cos(a) * r, c + std::sin(a) * r, 4.2, 0, 2 * std::numbers::pi);
    };
    ToonShape(cr, knob, red, redDark, 0, 0, 2);
  }
  auto hub = [&](cairo_t* k) { cairo_arc(k, c, c, r * 0.26, 0, 2 * std::numbers::pi); };
  cairo_new_path(cr);
  hub(cr);
  const Pattern hp(cairo_pattern_create_radial(c, c, 1, c, c, r * 0.26));
  cairo_pattern_add_color_stop_rgb(hp.get(), 0, 0.85, 0.75, 0.5);
  cairo_pattern_add_color_stop_rgb(hp.get(), 1, 0.6, 0.4, 0.12);
  cairo_set_source(cr, hp.get());
  cairo_fill(cr);
  Outline(cr, hub, 2.5);
  auto nut = [&](cairo_t* k) { HexPath(k, c, c, 7, 0); };
  ToonShape(cr, nut, Hex(0xC9D6DE), Hex(0x7D8F9C), 0, 0, 1.8);
  return s;
}

// ---------------------------------------------------------------- 4: rooftop tanks at night
void Stars(cairo_t* cr, double y1, int count, std::uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, y1), r = rng.Range(0.4, 1.3);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0.9, 0.95, 1, rng.Range(0.3, 0.9));
    cairo_fill(cr);
    // Radii run from 0.4 to 1.3, so about one star in six passes this limit and gets a
    // four-pointed sparkle four times its radius.
    if (r > 1.15) {
      cairo_new_path(cr);
      StarPath(cr, x, y, 4, r * 4, r * 0.5, 0);
      cairo_set_source_rgba(cr, 0.9, 0.95, 1, 0.5);
      cairo_fill(cr);
    }
  }
}

void Skyline(cairo_t* cr, double base, double minH, double maxH, Color body, Color window, double windowChance,
             std::uint64_t seed) {
  Rng rng(seed);
  double x = -20;
  while (x < kW + 20) {
    const double w = rng.Range(40, 96), h = rng.Range(minH, maxH), top = base - h;
    cairo_new_path(cr);
    // The block goes 200 px below `base` so that no sky shows under the city; the parapet and
    // water painted later cover the excess.
    cairo_rectangle(cr, x, top, w, h + 200);
    SetColor(cr, body);
    cairo_fill(cr);
    if (rng.Uniform() < 0.35) {
      // A roof detail: a spire, a small tank or an antenna.
      const int kind = rng.Int(0, 2);
      cairo_new_path(cr);
      if (kind == 0) {
        cairo_move_to(cr, x + w * 0.3, top);
        cairo_line_to(cr, x + w * 0.5, top - 22);
        cairo_line_to(cr, x + w * 0.7, top);
      } else if (kind == 1) {
        cairo_rectangle(cr, x + w * 0.3, top - 14, w * 0.3, 14);
      } else {
        cairo_rectangle(cr, x + w * 0.5, top - 28, 2, 28);
      }
      SetColor(cr, body);
      cairo_fill(cr);
    }
    // Windows sit on a grid of 10 x 12 px and each cell is lit by its own draw. The limits keep
    // them off the walls: a 40 px house has columns at 6, 16 and 26, the last ending at 30.5.
    for (double wy = top + 8; wy < base - 6; wy += 12)
      for (double wx = x + 6; wx < x + w - 8; wx += 10)
        if (rng.Uniform() < windowChance) {
          cairo_new_path(cr);
          cairo_rectangle(cr, wx, wy, 4.5, 6);
          SetColor(cr, WithAlpha(window, rng.Range(0.5, 1.0)));
          cairo_fill(cr);
        }
    // The next house may overlap this one by up to 6 px or leave a gap of up to 10.
    x += w + rng.Range(-6, 10);
  }
}

void WaterTower(cairo_t* cr, double cx, double top, double w, double h, double legBottom) {
  // Wooden staves with steel hoops on a steel stand, under a conical roof.
  const double x0 = cx - w / 2, x1 = cx + w / 2, bottom = top + h;
  const Metal steel = {Hex(0x4A5468), Hex(0x262C3A), Hex(0x8A98B8)};
  for (double lx : {x0 + w * 0.12, x1 - w * 0.12, cx}) {
    // Legs start 4 px above the tank's bottom and are painted before it, so the tank hides their
    // tops. In the rooftop picture they end at y 466, just inside the coping that starts at 462.
    auto leg = [&](cairo_t* c) { RoundedRect(c, lx - 4, bottom - 4, 8, legBottom - bottom + 4, 2); };
    ToonShape(cr, leg, steel.light, steel.dark, 2, 0, 2);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x0 + w * 0.12, bottom + 10);
  cairo_line_to(cr, x1 - w * 0.12, legBottom - 10);
  cairo_move_to(cr, x1 - w * 0.12, bottom + 10);
  cairo_line_to(cr, x0 + w * 0.12, legBottom - 10);
  cairo_set_line_width(cr, 3);
  SetColor(cr, steel.dark);
  cairo_stroke(cr);
  auto body = [&](cairo_t* c) { RoundedRect(c, x0, top, w, h, 6); };
  cairo_save(cr);
  cairo_new_path(cr);
  body(cr);
  const Pattern p(cairo_pattern_create_linear(x0, 0, x1, 0));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.3, 0.22, 0.22);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.3, 0.5, 0.38, 0.34);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.45, 0.62, 0.5, 0.46);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, 0.22, 0.16, 0.2);
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  for (double sx = x0 + 9; sx < x1; sx += 9) {
    StrokeLine(cr, sx, top, sx, bottom, 1.1, {0.08, 0.05, 0.08, 0.55});
  }
  for (int i = 1; i <= 4; ++i) {
    // Four hoops at the fifths of the height, leaving top and bottom free: a tank from 170 to 320
    // has them at 200, 230, 260 and 290.
    const double hy = top + h * i / 5.0;
    StrokeLine(cr, x0, hy, x1, hy, 3.5, Hex(0x2A2E3E));
    StrokeLine(cr, x0, hy - 1, x1, hy - 1, 1, {0.7, 0.8, 1, 0.35});
  }
  // Moonlight on the left flank.
  cairo_new_path(cr);
  cairo_rectangle(cr, x0, top, w * 0.14, h);
  cairo_set_source_rgba(cr, 0.7, 0.8, 1, 0.14);
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, body, 2.5);
  // The eaves stick out 8 px on both sides and the roof rises 0.38 of the tank's width, 57 px for
  // the large tower. The finial is centred on the same peak, so the two formulas belong together.
  auto roof = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, x0 - 8, top + 4);
    cairo_line_to(c, cx, top - w * 0.38);
    cairo_line_to(c, x1 + 8, top + 4);
    cairo_close_path(c);
  };
  ToonShapeGradient(cr, roof, top - w * 0.38, top + 4, Hex(0x5A6078), Hex(0x3A4058), Hex(0x22263A), w * 0.1, 0, 2.5);
  auto finial = [&](cairo_t* c) { cairo_arc(c, cx, top - w * 0.38, 4, 0, 2 * std::numbers::pi); };
  ToonShape(cr, finial, Hex(0x8A98B8), Hex(0x4A5468), 0, 0, 1.8);
  // A little drip from the outlet pipe.
  PipeVertical(cr, cx + w * 0.25, bottom, bottom + 26, 5, steel);
  WaterDrop(cr, cx + w * 0.25, bottom + 38, 3, 0, 1.6);
}

Surface RooftopBackground() {
  Surface s = NewSurface(kW, kH);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  const Pattern sky(cairo_pattern_create_linear(0, 0, 0, kH));
  cairo_pattern_add_color_stop_rgb(sky.get(), 0, 0.02, 0.03, 0.1);
  cairo_pattern_add_color_stop_rgb(sky.get(), 0.55, 0.07, 0.08, 0.24);
  cairo_pattern_add_color_stop_rgb(sky.get(), 0.75, 0.2, 0.14, 0.34);
  cairo_pattern_add_color_stop_rgb(sky.get(), 1, 0.1, 0.08, 0.2);
  cairo_set_source(cr, sky.get());
  cairo_paint(cr);
  Stars(cr, 380, 160, 404);
  // The moon with its glow and a wisp of cloud.
  SoftBlob(cr, 150, 140, 150, 150, {0.55, 0.65, 1.0, 0.22});
  auto moon = [&](cairo_t* c) { cairo_arc(c, 150, 140, 42, 0, 2 * std::numbers::pi); };
  ToonShape(cr, moon, Hex(0xFFF6D8), Hex(0xE6D8B0), -6, -5, 0);
  // Three faint craters as x, y and radius, all inside the moon's 42 px. The first entry spells
  // out std::tuple so that the bare braces after it take the same type.
  for (auto [mx, my, mr] : {std::tuple{138.0, 128.0, 8.0}, {164.0, 152.0, 6.0}, {160.0, 122.0, 4.0}}) {
    cairo_new_path(cr);
    cairo_arc(cr, mx, my, mr, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0.8, 0.72, 0.55, 0.35);
    cairo_fill(cr);
  }
  for (int i = 0; i < 2; ++i) {
    const double cy = 176 + i * 90, cx = 260 + i * 330;
    // All five puffs go into one path that is filled once, so the half-transparent colour does not
    // build up where they overlap.
    cairo_new_path(cr);
    for (int k = 0; k < 5; ++k)
      cairo_arc(cr, cx + k * 22 - 44, cy - (k % 2) * 8, 16 + (k % 3) * 4, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0.25, 0.28, 0.5, 0.35);
    cairo_fill(cr);
  }
  // City in two layers, far and near.
  Skyline(cr, 430, 60, 170, Hex(0x141a36), Hex(0xFFD87A), 0.12, 405);
  // The near layer is lower and darker but has more lit windows. Its base at y 470 lies below the
  // top of the coping at 462, so the houses seem to stand behind the roof's edge.
  Skyline(cr, 470, 30, 110, Hex(0x0C1026), Hex(0xFFC860), 0.2, 406);
  // Our roof: a parapet wall across the bottom with its coping.
  BrickStyle bricks{46, 22, 3, 2.5, Hex(0x3A2E44), Hex(0x2E2A44), Hex(0x0E0C18), 0.0, 407};
  BrickWall(cr, 0, 470, kW, kWaterY + 20, bricks);
  auto coping = [&](cairo_t* c) { RoundedRect(c, -6, 462, kW + 12, 14, 3); };
  ToonShapeGradient(cr, coping, 462, 476, Hex(0x8A90B0), Hex(0x5A6080), Hex(0x343A58), 0, 3, 2);
  // Water towers on stilts, a chimney and antennas.
  WaterTower(cr, 430, 170, 150, 150, 466);
  WaterTower(cr, 690, 250, 100, 100, 466);
  auto chimney = [&](cairo_t* c) { RoundedRect(c, 70, 330, 60, 136, 3); };
  cairo_save(cr);
  // This clip gives the bricks the chimney's rounded corners. BrickWall adds its own rectangle to
  // it and takes that away again when it returns, so the two work together.
  cairo_new_path(cr);
  chimney(cr);
  cairo_clip(cr);
  BrickStyle cb{20, 12, 2, 1.5, Hex(0x5A3440), Hex(0x4A2E44), Hex(0x1A1020), 0.0, 408};
  BrickWall(cr, 70, 330, 130, 466, cb);
  cairo_restore(cr);
  Outline(cr, chimney, 2.5);
  auto chimCap = [&](cairo_t* c) { RoundedRect(c, 62, 322, 76, 12, 3); };
  ToonShape(cr, chimCap, Hex(0x6A7090), Hex(0x3A4060), 0, 3, 2.2);
  Steam(cr, 100, 310, 18, 0.18, 44);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (auto [ax, ay] : {std::pair{250.0, 330.0}, {560.0, 360.0}}) {
    cairo_new_path(cr);
    cairo_move_to(cr, ax, 462);
    cairo_line_to(cr, ax, ay);
    cairo_move_to(cr, ax - 18, ay + 14);
    cairo_line_to(cr, ax + 18, ay + 14);
    cairo_move_to(cr, ax - 12, ay + 30);
    cairo_line_to(cr, ax + 12, ay + 30);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Hex(0x3A4058));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, ax, ay - 2, 2.5, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 0.3, 0.3, 0.9);
    cairo_fill(cr);
    SoftBlob(cr, ax, ay - 2, 10, 10, {1, 0.3, 0.3, 0.4});
  }
  // A string of little lights from the tower to the chimney.
  cairo_new_path(cr);
  // The cord runs from the chimney's right edge, x 130, to the large tower's left side, 430 - 75 =
  // 355.
  cairo_move_to(cr, 130, 340);
  cairo_curve_to(cr, 200, 390, 300, 390, 355, 330);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.9);
  cairo_stroke(cr);
  for (int i = 1; i < 10; ++i) {
    const double t = i / 10.0;
    // Works out a point on the cord's curve, so the four x values here and the four y values below
    // must stay the same as in the curve call. At t = 0.5 the bulb hangs from about (248, 376),
    // and it is drawn 3 px lower.
    const double bx = (1 - t) * (1 - t) * (1 - t) * 130 + 3 * (1 - t) * (1 - t) * t * 200 + 3 * (1 - t) * t * t * 300 +
                      t * t * t * 355;
    const double by = (1 - t) * (1 - t) * (1 - t) * 340 + 3 * (1 - t) * (1 - t) * t * 390 + 3 * (1 - t) * t * t * 390 +
                      t * t * t * 330;
    const Color bulb = i % 3 == 0 ? Hex(0xFF7A8A) : (i % 3 == 1 ? Hex(0xFFE07A) : Hex(0x7AE0FF));
    SoftBlob(cr, bx, by + 3, 7, 7, WithAlpha(bulb, 0.5));
    cairo_new_path(cr);
    cairo_arc(cr, bx, by + 3, 2.2, 0, 2 * std::numbers::pi);
    SetColor(cr, bulb);
    cairo_fill(cr);
  }
  // The roof has its own ending instead of FinishRoom: a lighter tint, a vignette centred on the
  // picture and no shade from above, since there is no ceiling.
  Tint(cr, Hex(0x04061A), 0.12);
  Vignette(cr, 0.6, 0.5);
  DrawWaterStrip(cr, -4, kW + 4, kWaterY, kH, 41);
  // The moon's reflection on the water.
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    // The streaks lie straight below the moon at x 150. From y 560 to 595 they shrink from 26 to
    // 11 px on either side and fade from 0.55 to 0.2. They follow the water strip, which would
    // otherwise hide them.
    const double y = kWaterY + 10 + i * 7, hw = 26 - i * 3;
    cairo_move_to(cr, 150 - hw, y);
    cairo_line_to(cr, 150 + hw, y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 1, 0.97, 0.85, 0.55 - i * 0.07);
    cairo_stroke(cr);
  }
  return s;
}

}  // namespace

// Paints the six pictures and hands each surface over to the book. They keep the default pattern
// size of 0 and count of 1, as whole pictures and not sheets. The leading digit is the theme, so
// 2_img turns in the housing painted on 2_bg and 3_img on the valve in 3_bg; each such pair has to
// be changed together.
void DrawLevelBackdropArt(ArtBook& book) {
  AddLevelPicture(book, "1_bg", "gdata", SewerBackground());
  AddLevelPicture(book, "2_bg", "gdata", BoilerBackground());
  AddLevelPicture(book, "3_bg", "gdata", CellarBackground());
  AddLevelPicture(book, "4_bg", "gdata", RooftopBackground());
  AddLevelPicture(book, "2_img", "gdata", FanPicture());
  AddLevelPicture(book, "3_img", "gdata", WheelPicture());
}

}  // namespace art
