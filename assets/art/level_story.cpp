// Two full-screen pictures: the story page before the first level (a rainy
// town under water sends up the hero's sign, and he answers) and the
// celebration after the last level (the same town dry and sunny).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "art/backdrop_art.h"
#include "art/brand_art.h"
#include "art/hero_art.h"
#include "art/level_art.h"

namespace art {

namespace {
// Paints two 800 x 600 pictures with cairo and hands each finished surface to the art book. Both
// are built back to front in one context, sky first, then clouds, hills and Town, then the water
// or paving that hides the feet of the houses, then the figures. Order therefore decides what
// covers what, and moving a call changes the picture. The helpers draw on the caller's context and
// may leave its line width, cap and source changed. Variation comes from Rng objects built from
// seeds written in the code, so an added or removed draw shifts the values that follow it.
constexpr int kW = 800, kH = 600;

// A puffy cloud: a flat-bottomed base with round puffs of different sizes on top.
void CloudPath(cairo_t* cr, double x, double y, double w, double h, std::uint64_t seed) {
  // Only appends to the current path. The caller clears the path first and does the stroking and
  // filling, which lets Cloud use the same outline twice.
  Rng rng(seed);
  const double base = y + h;
  cairo_new_sub_path(cr);
  RoundedRect(cr, x, base - h * 0.45, w, h * 0.45, h * 0.22);
  // Wider clouds get more puffs: a width of 170 gives 4 + 1 = 5, and 230 gives 4 + 2 = 6.
  const int puffs = 4 + static_cast<int>(w / 90);
  for (int i = 0; i < puffs; ++i) {
    // t is the middle of each puff's equal share of the width, and the sine makes middle puffs
    // larger than those at the ends. With six puffs and h = 66, the first has t = 0.083 and a
    // radius near 26, the third t = 0.417 and a radius near 45, before the random factor.
    const double t = (i + 0.5) / puffs;
    const double bulge = std::sin(t * std::numbers::pi);
    const double r = h * (0.28 + 0.42 * bulge) * rng.Range(0.8, 1.15);
    const double cx = x + w * t + rng.Range(-w * 0.04, w * 0.04);
    // cairo_arc draws a line from the current point to its start, so without a new subpath a
    // straight edge would join each puff to the last.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, base - h * 0.3 - r * 0.55, r, 0, 2 * std::numbers::pi);
  }
}

// Clouds filled as one shape (no seams between puffs), lit from above.
void Cloud(cairo_t* cr, double x, double y, double w, double h, std::uint64_t seed, Color top, Color bottom,
           Color ink) {
  cairo_push_group(cr);
  cairo_new_path(cr);
  // Winding keeps overlapping puffs solid, where even-odd would punch holes in the overlaps. The
  // setting ends when the group is popped, because push and pop also save and restore the graphics
  // state.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  CloudPath(cr, x, y, w, h, seed);
  // The stroke is centred on the path and the fill then covers its inner half, so about 2.5 px of
  // ink stays visible round the cloud.
  cairo_set_line_width(cr, 5);
  SetColor(cr, ink);
  cairo_stroke_preserve(cr);
  // The gradient starts above y because the puffs rise past it: a middle puff of radius 0.7h tops
  // out about 0.385h above y.
  FillVertical(cr, y - h * 0.4, y + h, top, bottom);
  // The path is not part of the state that popping a group restores, so it is cleared here or it
  // would leak into the next drawing.
  cairo_new_path(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // The inner seams disappear when the fill is painted again over the outline.
  cairo_push_group(cr);
  cairo_new_path(cr);
  // The same seed and box rebuild exactly the same outline. Any difference from the first call
  // would lay this fill out of step with the ink.
  CloudPath(cr, x, y, w, h, seed);
  FillVertical(cr, y - h * 0.4, y + h, top, bottom);
  cairo_new_path(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

// One row of Town's table. The roof number picks the drawing branch and also how far down the
// windows start.
struct House {
  double x, w, h;  // left, width, wall height above the ground line
  Color wall;
  int roof;  // 0 pitched, 1 flat with a tank, 2 tower
};

// A little town along the ground line; `night` lights the windows.
void Town(cairo_t* cr, double ground, bool night, std::uint64_t seed) {
  Rng rng(seed);
  // Listed left to right, each house reaching 4 or 6 px past the left edge of the next (250 + 78 =
  // 328 against 322), so the later one overlaps and no gap shows. The last ends at 828, cut off by
  // the picture's edge.
  const std::vector<House> houses = {
      {250, 78, 120, Hex(0xE2A86A), 0}, {322, 66, 96, Hex(0x8AB8D8), 0},  {384, 96, 190, Hex(0xD8C8A8), 2},
      {474, 70, 110, Hex(0xE88C80), 0}, {540, 84, 140, Hex(0x9AC888), 1}, {618, 70, 100, Hex(0xF0D070), 0},
      {684, 90, 130, Hex(0xB49AD8), 0}, {768, 60, 92, Hex(0x88C8C0), 0},
  };
  for (const House& hs : houses) {
    const Color wall = night ? Mix(Darker(hs.wall, 0.55), Hex(0x1A2450), 0.45) : hs.wall;
    const Color wallDark = Darker(wall, 0.25);
    const Color roof = night ? Hex(0x2A2038) : Hex(0xC0504A);
    const double top = ground - hs.h;
    // The wall runs 40 px below the ground line, so the caller must paint water or paving over its
    // foot afterwards.
    auto body = [&](cairo_t* c) { RoundedRect(c, hs.x, top, hs.w, hs.h + 40, 3); };
    if (hs.roof == 0) {
      auto r = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, hs.x - 8, top + 4);
        cairo_line_to(c, hs.x + hs.w / 2, top - hs.w * 0.45);
        cairo_line_to(c, hs.x + hs.w + 8, top + 4);
        cairo_close_path(c);
      };
      auto chim = [&](cairo_t* c) { RoundedRect(c, hs.x + hs.w * 0.68, top - hs.w * 0.38, 12, 26, 2); };
      // Chimney, wall, roof: the roof goes last to hide the foot of the chimney and the top of the
      // wall.
      ToonShape(cr, chim, Darker(roof, 0.1), Darker(roof, 0.35), 2, 0, 2);
      ToonShape(cr, body, wall, wallDark, hs.w * 0.12, 0, 2.2);
      ToonShape(cr, r, roof, Darker(roof, 0.3), hs.w * 0.12, 0, 2.2);
    } else if (hs.roof == 1) {
      ToonShape(cr, body, wall, wallDark, hs.w * 0.12, 0, 2.2);
      // The tank and its cap use fixed pixel offsets centred on x + 40, which suits the 84 px wide
      // house; a flat roof of another width would need new ones. The ledge comes last and covers
      // the tank's lower edge.
      auto tank = [&](cairo_t* c) { RoundedRect(c, hs.x + 20, top - 34, 40, 30, 4); };
      ToonShape(cr, tank, night ? Hex(0x4A3A44) : Hex(0xA87A58), night ? Hex(0x2A2030) : Hex(0x70503A), 8, 0, 2);
      auto cap = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, hs.x + 16, top - 32);
        cairo_line_to(c, hs.x + 40, top - 48);
        cairo_line_to(c, hs.x + 64, top - 32);
        cairo_close_path(c);
      };
      ToonShape(cr, cap, roof, Darker(roof, 0.3), 6, 0, 2);
      auto ledge = [&](cairo_t* c) { RoundedRect(c, hs.x - 4, top - 4, hs.w + 8, 8, 2); };
      ToonShape(cr, ledge, Lighter(wall, 0.15), wallDark, 0, 2, 2);
    } else {
      // The town hall: a tall tower with a clock, its top a lamp room.
      ToonShape(cr, body, wall, wallDark, hs.w * 0.12, 0, 2.2);
      const double cx = hs.x + hs.w / 2;
      auto lamp = [&](cairo_t* c) { RoundedRect(c, cx - 22, top - 34, 44, 36, 4); };
      ToonShape(cr, lamp, Darker(wall, 0.1), Darker(wall, 0.35), 6, 0, 2.2);
      auto dome = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        // With y growing downwards, the sweep from pi to 2 pi is the upper half of the circle, and
        // closing the path gives the dome its flat base.
        cairo_arc(c, cx, top - 34, 26, std::numbers::pi, 2 * std::numbers::pi);
        cairo_close_path(c);
      };
      ToonShape(cr, dome, night ? Hex(0x3A6070) : Hex(0x5AB0A0), night ? Hex(0x20384A) : Hex(0x3A7A70), 6, 0, 2.2);
      auto clock = [&](cairo_t* c) { cairo_arc(c, cx, top + 34, 20, 0, 2 * std::numbers::pi); };
      ToonShape(cr, clock, night ? Hex(0xF0E0A0) : Hex(0xFFFBEA), night ? Hex(0xC8B070) : Hex(0xD8D0B8), -2, -2, 2.2);
      cairo_new_path(cr);
      cairo_move_to(cr, cx, top + 34);
      cairo_line_to(cr, cx, top + 20);
      cairo_move_to(cr, cx, top + 34);
      cairo_line_to(cr, cx + 10, top + 38);
      cairo_set_line_width(cr, 2.2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      SetColor(cr, pal::kInk);
      cairo_stroke(cr);
    }
    // Windows: lit at night, blue glass by day.
    for (double wy = top + (hs.roof == 2 ? 70 : 18); wy < ground - 24; wy += 34) {
      // Columns stop while a 16 px pane still leaves over 6 px of wall: a 78 px house fits two,
      // the 96 px tower three. Rows are 34 px apart, and the tower's begin 70 px down to clear the
      // clock, whose lower edge is at top + 54.
      for (double wx = hs.x + 12; wx + 16 < hs.x + hs.w - 6; wx += 26) {
        auto win = [&](cairo_t* c) { RoundedRect(c, wx, wy, 16, 20, 3); };
        // The short circuit means no random number is drawn by day, so the seed matters only at
        // night, when about seven windows in ten are lit.
        const bool lit = night && rng.Uniform() < 0.7;
        // The glow is painted before the pane so that it spills onto the wall without washing out
        // the window itself.
        if (lit) SoftBlob(cr, wx + 8, wy + 10, 22, 22, {1, 0.8, 0.4, 0.25});
        ToonShape(cr, win, lit ? Hex(0xFFE08A) : (night ? Hex(0x1A2240) : Hex(0x9AD8F8)),
                  lit ? Hex(0xE8A850) : (night ? Hex(0x101830) : Hex(0x5AA8D8)), -2, -2, 1.8);
        cairo_new_path(cr);
        cairo_move_to(cr, wx + 8, wy + 1);
        cairo_line_to(cr, wx + 8, wy + 19);
        cairo_move_to(cr, wx + 1, wy + 10);
        cairo_line_to(cr, wx + 15, wy + 10);
        cairo_set_line_width(cr, 1.4);
        SetColor(cr, pal::kInk);
        cairo_stroke(cr);
      }
    }
  }
}

void Rain(cairo_t* cr, int count, double alpha, std::uint64_t seed) {
  Rng rng(seed);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    // Starts reach 40 px left of the picture because the streaks lean right, by 0.3 of their
    // length; otherwise the left edge would look thin.
    const double x = rng.Range(-40, kW), y = rng.Range(-20, kH - 150), len = rng.Range(10, 22);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len * 0.3, y + len);
    cairo_set_line_width(cr, rng.Range(0.8, 1.6));
    cairo_set_source_rgba(cr, 0.7, 0.85, 1, alpha * rng.Range(0.4, 1));
    cairo_stroke(cr);
  }
}

// A jet of water bursting up from (x, y) and falling in drops.
void Geyser(cairo_t* cr, double x, double y, double height, double width) {
  auto column = [&](cairo_t* c) {
    // width is half the jet's thickness at the foot, and the top flares to 1.2 times that. For
    // height 92 and width 9 the foot is 18 px across, the top 21.6 px, and the curved crest rises
    // to about 100 px.
    cairo_new_sub_path(c);
    cairo_move_to(c, x - width, y);
    cairo_curve_to(c, x - width * 0.5, y - height * 0.5, x - width * 0.9, y - height * 0.8, x - width * 1.2,
                   y - height);
    cairo_curve_to(c, x - width * 0.4, y - height * 1.12, x + width * 0.4, y - height * 1.12, x + width * 1.2,
                   y - height);
    cairo_curve_to(c, x + width * 0.9, y - height * 0.8, x + width * 0.5, y - height * 0.5, x + width, y);
    cairo_close_path(c);
  };
  ToonShapeGradient(cr, column, y - height, y, Lighter(pal::kWaterLight, 0.4), pal::kWaterLight, pal::kWaterDeep,
                    width * 0.3, 0, 2.2);
  cairo_new_path(cr);
  cairo_move_to(cr, x - width * 0.3, y - 4);
  cairo_curve_to(cr, x - width * 0.2, y - height * 0.5, x - width * 0.5, y - height * 0.8, x - width * 0.6,
                 y - height * 0.98);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
  for (int i = 0; i < 7; ++i) {
    // Seven drops fan out round straight up (i = 3), 0.42 radians apart. The term with fabs below
    // lowers the outer ones, by up to 27 px, so the fan droops like falling water.
    const double a = -std::numbers::pi / 2 + (i - 3) * 0.42;
    const double d = width * 1.6 + (i % 3) * 6;
    WaterDrop(cr, x + std::cos(a) * d * 1.4, y - height - 4 + std::sin(a) * d * 0.5 + std::fabs(i - 3) * 9,
              3 + (i % 2) * 1.5, (i - 3) * 0.5 + std::numbers::pi, 1.6);
  }
  for (int i = 0; i < 10; ++i) {
    cairo_new_path(cr);
    // Ten foam dots span 1.8 widths to either side of x, drawn last to hide the hard edge where
    // the jet meets the water.
    cairo_arc(cr, x + (i - 4.5) * width * 0.4, y - 2 + (i % 2) * 3, 3 + (i % 3), 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_fill(cr);
  }
}

// The flood: water filling the street, houses standing in it, ripples.
void Flood(cairo_t* cr, double surface, double bottom) {
  cairo_new_path(cr);
  // The body runs 4 px past both sides so its ends stay out of view. The values 3, 110 and 0.4 are
  // repeated in the WaveY call below and must match, or the foam leaves the water line.
  WaterBodyPath(cr, -4, kW + 4, surface, bottom, 3, 110, 0.4);
  const Pattern p(cairo_pattern_create_linear(0, surface, 0, bottom));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.16, 0.6, 0.85, 0.95);
  cairo_pattern_add_color_stop_rgba(p.get(), 0.4, 0.06, 0.32, 0.6, 0.98);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.02, 0.1, 0.22, 1);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  Rng rng(8);
  for (int i = 0; i < 40; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(surface + 6, surface + 70), len = rng.Range(12, 44);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Ripples fade with depth, from an alpha of about 0.32 at 6 px down to 0.04 at 70 px. Dividing
    // by 80 keeps it above zero over the whole random range.
    StrokeLine(cr, x, y, x + len, y, 1.4, {0.75, 0.92, 1, 0.35 * (1 - (y - surface) / 80)});
  }
  for (double x = 0; x < kW; x += 4) {
    const double y = WaveY(x, surface, 3, 110, 0.4);
    // Two sines of different length break the foam into uneven patches: x = 0 gives 0.84 and is
    // drawn, x = 160 gives about -1.92 and is skipped.
    if (std::sin(x * 0.07) + std::sin(x * 0.021 + 1) < -0.6) continue;
    cairo_new_path(cr);
    cairo_arc(cr, x, y + 1, rng.Range(1.5, 3.2), 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
  }
}

Surface StoryPicture() {
  Surface s = NewSurface(kW, kH);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  // Stormy evening sky.
  const Pattern sky(cairo_pattern_create_linear(0, 0, 0, 420));
  cairo_pattern_add_color_stop_rgb(sky.get(), 0, 0.06, 0.08, 0.2);
  cairo_pattern_add_color_stop_rgb(sky.get(), 0.6, 0.16, 0.18, 0.38);
  cairo_pattern_add_color_stop_rgb(sky.get(), 1, 0.3, 0.26, 0.45);
  cairo_set_source(cr, sky.get());
  cairo_paint(cr);
  // Clouds, and the town's searchlight throwing the hero's sign onto them.
  for (int i = 0; i < 5; ++i)
    Cloud(cr, -80 + i * 190, 30 + (i % 2) * 36, 230, 66, 50 + i, Hex(0x343C70), Hex(0x20264C), Hex(0x161A38));
  // A second, nearer row, smaller and lighter, overlaps the first. Its seeds start at 60, clear of
  // the 50 to 54 used above, so no shape repeats.
  for (int i = 0; i < 4; ++i)
    Cloud(cr, -20 + i * 230, 120 + (i % 2) * 22, 170, 48, 60 + i, Hex(0x444A80), Hex(0x2A3060), Hex(0x161A38));
  // The beam, glow, disc and drop are all placed from this point. The beam's narrow end is fixed
  // at the lamp instead, so moving the sign swings the beam.
  const double signX = 520, signY = 96;
  cairo_new_path(cr);
  cairo_move_to(cr, 428, 224);
  cairo_line_to(cr, 436, 224);
  cairo_line_to(cr, signX + 58, signY + 20);
  cairo_line_to(cr, signX - 40, signY - 30);
  cairo_close_path(cr);
  const Pattern beam(cairo_pattern_create_linear(432, 224, signX, signY));
  cairo_pattern_add_color_stop_rgba(beam.get(), 0, 1, 0.95, 0.7, 0.55);
  cairo_pattern_add_color_stop_rgba(beam.get(), 1, 1, 0.95, 0.7, 0.12);
  cairo_set_source(cr, beam.get());
  cairo_fill(cr);
  SoftBlob(cr, signX, signY, 80, 60, {1, 0.95, 0.7, 0.5});
  cairo_new_path(cr);
  EllipsePath(cr, signX, signY, 56, 42, -0.15);
  cairo_set_source_rgba(cr, 1, 0.97, 0.78, 0.85);
  cairo_fill(cr);
  // The sign itself: the drop from the hero's cap, in silhouette.
  cairo_new_path(cr);
  DropPath(cr, signX, signY + 8, 20, -0.1, 1.9);
  cairo_set_source_rgba(cr, 0.14, 0.16, 0.32, 0.9);
  cairo_fill(cr);
  cairo_new_path(cr);
  // Drawn in the disc's own colour, so the curve looks cut out of the dark drop.
  cairo_move_to(cr, signX - 8, signY + 8);
  cairo_curve_to(cr, signX - 8, signY + 16, signX + 2, signY + 20, signX + 8, signY + 16);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 0.97, 0.78, 0.85);
  cairo_stroke(cr);
  // Rain goes down before the hills and the town, which cover it, so the streaks remain only
  // against the sky.
  Rain(cr, 220, 0.35, 9);
  // Far hills, then the town standing in the flood.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 330);
  cairo_curve_to(cr, 200, 280, 420, 320, 560, 296);
  cairo_curve_to(cr, 680, 276, 760, 300, 800, 290);
  cairo_line_to(cr, 800, 420);
  cairo_line_to(cr, 0, 420);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x1C2244));
  cairo_fill(cr);
  // The ground line is 400 and the flood's surface 392, so the water stands 8 px up the walls and
  // also covers the straight lower edge of the hills at 420.
  Town(cr, 400, true, 3);
  // Searchlight on the town hall roof.
  auto lamp = [&](cairo_t* c) { RoundedRect(c, 424, 216, 20, 14, 3); };
  // Placed by hand against Town's tower, whose centre is x = 432 and whose top is 400 - 190 = 210.
  // Changing that house or the ground line means moving the lamp and the beam's start too.
  ToonShape(cr, lamp, Hex(0x8A98B8), Hex(0x4A5468), 2, 0, 1.8);
  SoftBlob(cr, 436, 222, 16, 12, {1, 0.97, 0.8, 0.9});
  // The flood and what bursts out of it.
  Flood(cr, 392, kH);
  Geyser(cr, 600, 396, 92, 9);
  Geyser(cr, 330, 398, 60, 6);
  // A broken pipe on a wall, spraying.
  PipeHorizontal(cr, 684, 722, 320, 6, CopperMetal());
  WaterDrop(cr, 734, 322, 4, 1.9, 1.6);
  WaterDrop(cr, 746, 330, 3.4, 2.1, 1.5);
  WaterDrop(cr, 754, 344, 3, 2.4, 1.4);
  // A townsperson at a window waving for help.
  {
    const double wx = 706, wy = 300;
    cairo_new_path(cr);
    cairo_arc(cr, wx, wy - 14, 6, 0, 2 * std::numbers::pi);
    SetColor(cr, Hex(0x2A2440));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, wx + 4, wy - 10);
    cairo_line_to(cr, wx + 12, wy - 26);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // "Help!" in a speech bubble.
    auto bubble = [&](cairo_t* c) {
      RoundedRect(c, wx - 34, wy - 74, 60, 30, 10);
      cairo_new_sub_path(c);
      cairo_move_to(c, wx - 4, wy - 46);
      cairo_line_to(c, wx + 4, wy - 32);
      cairo_line_to(c, wx + 8, wy - 46);
      cairo_close_path(c);
    };
    ToonShape(cr, bubble, pal::kWhite, Hex(0xD8E6F2), 0, 2, 2);
    cairo_new_path(cr);
    // Box and tail are separate subpaths, so their outlines cross where they meet. This fill, 1 px
    // inside the box, covers the tail's upper edge at wy - 46 and opens the tail into the bubble.
    RoundedRect(cr, wx - 33, wy - 73, 58, 28, 9);
    SetColor(cr, pal::kWhite);
    cairo_fill(cr);
    OutlinedText(cr, "Help!", wx - 4, wy - 52, 20, Hex(0xF04A3E), 1.2, pal::kInk, 0);
  }
  // Foreground: the hill the hero stands on, leaving the bottom calm.
  cairo_new_path(cr);
  // The path starts and closes at x = -10, which keeps the ink of its left side outside the
  // picture.
  cairo_move_to(cr, -10, 430);
  cairo_curve_to(cr, 60, 420, 210, 418, 282, 440);
  cairo_curve_to(cr, 320, 452, 330, 480, 300, 520);
  cairo_line_to(cr, -10, 560);
  cairo_close_path(cr);
  // The stroke that follows reuses this path for the outline, so no new path may be started in
  // between.
  FillVertical(cr, 420, 560, Hex(0x24304A), Hex(0x0E1424));
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 20, 428);
  cairo_curve_to(cr, 80, 422, 200, 420, 270, 438);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 0.6, 0.7, 1, 0.35);
  cairo_stroke(cr);
  // The hero answers the call.
  DrawHero(cr, 150, 440, 1.12, HeroPose::Waving);
  // The bottom 140 px stay calm for the caption lines and the buttons.
  const Pattern calm(VerticalGradient(440, 500, {0.01, 0.03, 0.08, 0}, {0.01, 0.03, 0.08, 0.88}));
  // Painted over everything else. The shade is fully clear at 440, so the rectangle's top shows no
  // edge, reaches 0.44 at 470, and holds 0.88 from 500 down.
  cairo_rectangle(cr, 0, 440, kW, kH - 440);
  cairo_set_source(cr, calm.get());
  cairo_fill(cr);
  return s;
}

void Confetti(cairo_t* cr, int count, std::uint64_t seed) {
  Rng rng(seed);
  const Color colors[] = {Hex(0xF04A3E), Hex(0xFFC445), Hex(0x35C8F0), Hex(0x7AE07A), Hex(0xF07AC8), Hex(0xFFFFFF)};
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, 520);
    // Each piece is drawn about the origin and then moved and turned, so it spins round its own
    // centre. Without the save and restore, the moves would add up from piece to piece. Half a
    // turn is enough, as a rectangle looks the same upside down.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.Range(0, std::numbers::pi));
    // The index range must follow the colour table, which has six entries.
    const Color c = colors[rng.Int(0, 5)];
    auto piece = [&](cairo_t* k) { RoundedRect(k, -4, -2, 8, 4, 1); };
    ToonShape(cr, piece, c, Darker(c, 0.3), 0, 1, 1.2);
    cairo_restore(cr);
  }
}

// A firework made of water: a ring of drops round a bright burst.
void WaterBurst(cairo_t* cr, double x, double y, double r, int drops) {
  SoftBlob(cr, x, y, r * 1.2, r * 1.2, {0.6, 0.95, 1, 0.35});
  for (int i = 0; i < drops; ++i) {
    // Even spacing round the circle: 12 drops stand 30 degrees apart. A count of zero skips the
    // loop, so nothing is divided by it.
    const double a = i * 2 * std::numbers::pi / drops;
    cairo_new_path(cr);
    cairo_move_to(cr, x + std::cos(a) * r * 0.3, y + std::sin(a) * r * 0.3);
    // Each spoke runs from 0.3r to 0.8r, leaving room for the star inside and the drop at r. For r
    // = 46 that is 13.8 to 36.8 px.
    cairo_line_to(cr, x + std::cos(a) * r * 0.8, y + std::sin(a) * r * 0.8);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.8, 0.97, 1, 0.8);
    cairo_stroke(cr);
    WaterDrop(cr, x + std::cos(a) * r, y + std::sin(a) * r, 3.6, a + std::numbers::pi / 2 + std::numbers::pi, 1.5);
  }
  cairo_new_path(cr);
  StarPath(cr, x, y, 4, r * 0.35, r * 0.08, 0.3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
}

Surface EndPicture() {
  Surface s = NewSurface(kW, kH);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  // A bright morning after the storm.
  const Pattern sky(cairo_pattern_create_linear(0, 0, 0, 420));
  cairo_pattern_add_color_stop_rgb(sky.get(), 0, 0.25, 0.6, 0.95);
  cairo_pattern_add_color_stop_rgb(sky.get(), 1, 0.7, 0.9, 1.0);
  cairo_set_source(cr, sky.get());
  cairo_paint(cr);
  SoftBlob(cr, 680, 110, 160, 160, {1, 0.95, 0.6, 0.6});
  auto sun = [&](cairo_t* c) { cairo_arc(c, 680, 110, 44, 0, 2 * std::numbers::pi); };
  ToonShape(cr, sun, Hex(0xFFE870), Hex(0xFFC040), 5, 5, 0);
  // A rainbow over the town.
  const Color bands[] = {Hex(0xF04A3E), Hex(0xFF9A3A), Hex(0xFFE060), Hex(0x7AD860), Hex(0x45B8F0), Hex(0x7A6AE0)};
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    // Radii step by 12, the same as the line width, so the see-through bands touch without
    // overlapping into darker rings. The centre at y = 470 lies below the street's edge, which
    // hides the ends of the arcs.
    cairo_arc(cr, 400, 470, 330 - i * 12, std::numbers::pi, 2 * std::numbers::pi);
    cairo_set_line_width(cr, 12);
    SetColor(cr, WithAlpha(bands[i], 0.55));
    cairo_stroke(cr);
  }
  for (int i = 0; i < 4; ++i)
    Cloud(cr, -40 + i * 230, 140 + (i % 2) * 40, 190, 48, 70 + i, pal::kWhite, Hex(0xD6E8F6), Hex(0x6A98C0));
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 340);
  cairo_curve_to(cr, 200, 300, 420, 330, 560, 310);
  cairo_curve_to(cr, 680, 292, 760, 312, 800, 300);
  cairo_line_to(cr, 800, 440);
  cairo_line_to(cr, 0, 440);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x6AB870));
  cairo_fill(cr);
  Town(cr, 420, false, 4);
  // The street, dry again, with a fountain and a pool of clean water.
  cairo_new_path(cr);
  // Starts 2 px above Town's ground line of 420 and covers the wall feet and the hills' lower
  // edge. The gradient stays visible as mortar between the stones.
  cairo_rectangle(cr, 0, 418, kW, kH - 418);
  FillVertical(cr, 418, kH, Hex(0x8A9AAA), Hex(0x5A6878));
  StrokeLine(cr, 0, 420, kW, 420, 2.5, pal::kInk);
  Rng stones(21);
  for (double y = 424, row = 0; y < kH; y += 30, ++row) {
    // Each row starts up to 40 px off the left edge so the joints do not line up. The loop has no
    // step of its own because x advances by each stone's random width at the end of the body.
    for (double x = -stones.Range(0, 40); x < kW;) {
      const double sw = stones.Range(46, 74);
      // A 2 px inset on each side leaves 4 px joints across, and 26 px stones in 30 px rows leave
      // the same between rows.
      auto stone = [&](cairo_t* c) { RoundedRect(c, x + 2, y + 2, sw - 4, 26, 7); };
      const Color f = Mix(Hex(0xE4D4B0), Hex(0xCDB890), stones.Uniform());
      ToonShape(cr, stone, f, Darker(f, 0.12), 0, 3, 1.2, Hex(0x9A8662));
      x += sw;
    }
  }
  // Puddles left by the flood, showing the sky.
  for (auto [px, py, pr] : {std::tuple{230.0, 520.0, 46.0}, {590.0, 560.0, 58.0}, {720.0, 470.0, 30.0}}) {
    // Captured as plain copies: clang 14 cannot capture structured bindings.
    auto puddle = [x = px, y = py, r = pr](cairo_t* c) { WobblyEllipsePath(c, x, y, r, r * 0.22, 0.08, 4, x); };
    // The gradient spans exactly the puddle's height, which is 0.22 of its width so it looks flat
    // on the ground: a radius of 46 gives 10 px up and down.
    ToonShapeGradient(cr, puddle, py - pr * 0.22, py + pr * 0.22, Hex(0xB8E4FF), Hex(0x5AB8F0), Hex(0x3A98D8), 0, 2,
                      1.5, Hex(0x7A6A4E));
    Highlight(cr, px - pr * 0.35, py - pr * 0.05, pr * 0.25, 1.4, 0, 0.8);
  }
  WaterBurst(cr, 120, 150, 46, 12);
  WaterBurst(cr, 250, 34, 22, 10);
  WaterBurst(cr, 560, 30, 24, 10);
  // Banner lettering high across the sky: the score screens that follow
  // stand in the middle of the picture, below it.
  WordStyle style;
  style.size = 64;
  style.bounce = 1.0;
  style.firstScale = 1.1;
  style.seed = 12;
  // Laid out at the origin first because the width is known only afterwards; the loop below then
  // centres the word on x = 400. A width of 500 would move every letter by 150.
  auto word = LayoutWord(cr, "All leaks fixed!", 0, 0, style);
  const double ww = WordWidth(word);
  for (auto& g : word) {
    g.x += 400 - ww / 2;
    // Added rather than assigned, so any height differences between letters from the layout are
    // kept.
    g.baseline += 138;
  }
  DrawWaterWord(cr, word, {}, 5, 3.5);
  // Fountains either side and the hero cheering in the middle.
  Geyser(cr, 120, 500, 120, 10);
  Geyser(cr, 680, 500, 120, 10);
  FrontHeroPose pose;
  pose.squash = -0.05;
  pose.armFarUp = 1.0;
  pose.armNearUp = 0.7;
  pose.eyes = HeroEyes::Happy;
  pose.mouth = HeroMouth::Open;
  pose.spray = 1.0;
  pose.sprayPhase = 0.3;
  cairo_new_path(cr);
  // The shadow goes down before the hero and shares his y of 540, so he stands on it.
  EllipsePath(cr, 404, 540, 70, 10);
  cairo_set_source_rgba(cr, 0, 0.05, 0.1, 0.35);
  cairo_fill(cr);
  DrawFrontHero(cr, 400, 540, 3.2, pose);
  // Last of all, so the pieces fall in front of the lettering, the fountains and the hero.
  Confetti(cr, 90, 13);
  return s;
}

}  // namespace

// The one function here visible outside the unnamed namespace. Each call paints both pictures
// afresh and passes them to the book as temporaries, keeping nothing behind.
void DrawLevelStoryArt(ArtBook& book) {
  AddLevelPicture(book, "preh0", "data1", StoryPicture());
  AddLevelPicture(book, "endgame", "data1", EndPicture());
}

}  // namespace art
