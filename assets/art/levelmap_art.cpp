/*
 * Paints the level map straight onto a Cairo context in fixed 800 x 600 coordinates. DrawLevelMap
 * works from back to front: dimmed sewer backdrop, four framed district boxes, heading plate,
 * stone shelf, then the copper pipe and its station collars, which must come last because they lie
 * over the frames. ZoneBox clips to a rounded box and hands it to one of four painters, so those
 * may draw past their edges freely. The pipe and the collars both read their positions from
 * common::kLevels, which keeps them aligned when a station moves.
 */
#include "art/levelmap_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "art/backdrop_art.h"
#include "art/brand_art.h"
#include "art/draw_kit.h"
#include "art/help_props.h"
#include "common/levels.h"

namespace art {

namespace {

// A district's box in canvas pixels. The painters add their offsets to x and y instead of
// translating the context, so the same numbers serve for clipping, gradients and frame.
struct Zone {
  double x, y, w, h;
  const char* name;
};
// The order matters: DrawLevelMap passes the array index to ZoneBox, which picks the painter by
// it. The boxes stand 6 px apart while each frame reaches 6.5 px outward, so neighbouring frames
// overlap slightly and the later one lies on top.
constexpr Zone kZones[] = {
    {16, 78, 184, 398, "Brick sewer"},
    {206, 78, 184, 398, "Boiler room"},
    {396, 78, 184, 398, "Flooded cellar"},
    {586, 78, 198, 398, "Rooftops"},
};
// The boxes end at 78 + 398 = 476 and their frames reach about 8 px further, to roughly 484, so
// the shelf begins just below them.
constexpr double kShelfTop = 486;

void Rivet(cairo_t* cr, double x, double y, double r) {
  auto rivet = [&](cairo_t* c) { EllipsePath(c, x, y, r, r); };
  ToonShape(cr, rivet, Hex(0xB9C8D2), Hex(0x5E707E), r * 0.3, r * 0.3, 1.4);
  Highlight(cr, x - r * 0.3, y - r * 0.35, r * 0.3, r * 0.2, 0, 0.9);
}

// ---- the four districts, each painted inside its own box

void Sewer(cairo_t* cr, const Zone& z) {
  props::BrickWall(cr, z.x, z.y, z.w, z.h, 31);
  const double cx = z.x + z.w / 2, base = z.y + z.h - 30;
  // A tunnel mouth in the back wall.
  cairo_new_path(cr);
  // With y pointing down, the arc from pi to 2 pi runs over the top from the left wall to the
  // right one, and it starts where the line before it ends. The path is kept through the fill and
  // the wide stroke so that the thin ink line can use it too.
  cairo_move_to(cr, cx - 62, base);
  cairo_line_to(cr, cx - 62, base - 70);
  cairo_arc(cr, cx, base - 70, 62, std::numbers::pi, 2 * std::numbers::pi);
  cairo_line_to(cr, cx + 62, base);
  cairo_close_path(cr);
  const Pattern dark(cairo_pattern_create_radial(cx, base - 40, 10, cx, base - 60, 110));
  cairo_pattern_add_color_stop_rgb(dark.get(), 0, 0.01, 0.03, 0.05);
  cairo_pattern_add_color_stop_rgb(dark.get(), 1, 0.05, 0.1, 0.14);
  cairo_set_source(cr, dark.get());
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 9);
  SetColor(cr, Hex(0x2F4B5B));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.4);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  // Arch stones.
  for (int i = 0; i <= 8; ++i) {
    // Nine joints, pi / 8 apart. They run from radius 57.5 to 66.5, exactly across the 9 px rim
    // stroked at radius 62; a change to that radius or width has to be repeated here.
    const double a = std::numbers::pi + i * std::numbers::pi / 8;
    StrokeLine(cr, cx + std::cos(a) * 57.5, base - 70 + std::sin(a) * 57.5, cx + std::cos(a) * 66.5,
               base - 70 + std::sin(a) * 66.5, 1.6, pal::kInk);
  }
  // Old pipes along the wall, dripping.
  const Metal m = SewerMetal();
  // The ends lie 4 px outside the box, where ZoneBox's clip cuts them off, so the pipe seems to
  // run on through the wall.
  PipeHorizontal(cr, z.x - 4, z.x + z.w + 4, z.y + 150, 9, m);
  PipeFlange(cr, z.x + 60, z.y + 150, 9, true, m);
  PipeVertical(cr, z.x + 24, z.y + 150, base + 10, 8, m);
  WaterDrop(cr, z.x + 120, z.y + 170, 3.5, 0, 1.5);
  WaterDrop(cr, z.x + 120, z.y + 196, 2.5, 0, 1.3);
  // Moss where the wall stays wet.
  Rng rng(7);
  // The patches are centred 158 to 162 px below the top of the box, along the underside of the
  // pipe, whose centre is at 150 and whose radius is 9.
  for (int i = 0; i < 9; ++i) {
    cairo_new_path(cr);
    EllipsePath(cr, z.x + rng.Range(0, z.w), z.y + 158 + rng.Range(0, 4), rng.Range(5, 12), rng.Range(2, 4));
    cairo_set_source_rgba(cr, 0.3, 0.6, 0.25, 0.7);
    cairo_fill(cr);
  }
  // Drawn last, so the water covers the foot of the tunnel and the lower end of the upright pipe.
  DrawWaterStrip(cr, z.x - 4, z.x + z.w + 4, base + 4, z.y + z.h + 6, 41);
}

void Boiler(cairo_t* cr, const Zone& z) {
  // Riveted iron plates, warm in the glow of the fire.
  cairo_new_path(cr);
  cairo_rectangle(cr, z.x, z.y, z.w, z.h);
  FillVertical(cr, z.y, z.y + z.h, Hex(0x3B2A22), Hex(0x1C120E));
  for (double py = z.y; py < z.y + z.h; py += 64)
    for (double px = z.x - 10 + (int((py - z.y) / 64) % 2) * 30; px < z.x + z.w; px += 60) {
      cairo_new_path(cr);
      RoundedRect(cr, px + 2, py + 2, 56, 60, 4);
      cairo_set_source_rgba(cr, 1, 0.75, 0.5, 0.05);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.5);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
      cairo_stroke(cr);
      // Only the first pair names its type; the braced ones after it are converted to that type.
      // The rivets sit 8 px in from the edges of the 60 x 64 cell.
      for (auto [rx, ry] : {std::pair{px + 8, py + 8}, {px + 52, py + 8}, {px + 8, py + 56}, {px + 52, py + 56}}) {
        cairo_new_path(cr);
        cairo_arc(cr, rx, ry, 2, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(cr, 0.85, 0.65, 0.5, 0.35);
        cairo_fill(cr);
      }
    }
  // The big fan, its blades a blur of motion.
  const double fx = z.x + z.w / 2, fy = z.y + 118, fr = 56;
  // The new sub-path keeps Cairo from joining the arc to whatever point was current before.
  auto ring = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, fx, fy, fr, 0, 2 * std::numbers::pi);
  };
  cairo_new_path(cr);
  ring(cr);
  FillVertical(cr, fy - fr, fy + fr, Hex(0x120C0A), Hex(0x24160F));
  // The clip takes the ring path left over from the fill, so this relies on FillVertical keeping
  // the path. With an empty path the clip would hide the blades and the motion arcs altogether.
  cairo_save(cr);
  cairo_clip(cr);
  for (int b = 0; b < 5; ++b) {
    const double a = b * 2 * std::numbers::pi / 5 + 0.3;
    auto blade = [&](cairo_t* c) {
      // Save and restore cover the rotation but not the path, which Cairo keeps apart from the
      // saved state. The blade therefore stays turned, while the caller goes on in unrotated
      // coordinates.
      cairo_save(c);
      cairo_translate(c, fx, fy);
      cairo_rotate(c, a);
      cairo_new_sub_path(c);
      cairo_move_to(c, 0, -6);
      cairo_curve_to(c, fr * 0.4, -22, fr * 0.9, -18, fr * 0.95, 0);
      cairo_curve_to(c, fr * 0.7, 8, fr * 0.3, 8, 0, 6);
      cairo_close_path(c);
      cairo_restore(c);
    };
    ToonShape(cr, blade, Hex(0x9FB0BC), Hex(0x5C6E7C), 2, 3, 2);
  }
  for (int k = 0; k < 3; ++k) {
    cairo_new_path(cr);
    // Each arc spans 1.1 radians and starts one radian after the last, at radii of 28, about 38
    // and about 48 px, which gives a loose spiral of streaks.
    cairo_arc(cr, fx, fy, fr * (0.5 + k * 0.18), -0.5 + k, 0.6 + k);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // The rim is drawn after the restore because the fan's clip would cut away its outer half. Being
  // 9 px wide, it spans 4.5 px to either side of the radius, which is where the two outlines below
  // run.
  cairo_new_path(cr);
  ring(cr);
  cairo_set_line_width(cr, 9);
  SetColor(cr, Hex(0x7D8F9C));
  cairo_stroke(cr);
  Outline(
      cr, [&](cairo_t* c) { cairo_arc(c, fx, fy, fr + 4.5, 0, 2 * std::numbers::pi); }, 2.4);
  Outline(
      cr, [&](cairo_t* c) { cairo_arc(c, fx, fy, fr - 4.5, 0, 2 * std::numbers::pi); }, 2);
  auto hub = [&](cairo_t* c) { EllipsePath(c, fx, fy, 11, 11); };
  ToonShape(cr, hub, Hex(0xF0A04B), Hex(0xB5612A), 2, 2, 2.2);
  // The boiler: a fat copper tank with a fire window and a pressure dial.
  const double bx = z.x + 24, by = z.y + z.h - 170, bw = z.w - 48, bh = 140;
  auto tank = [&](cairo_t* c) { RoundedRect(c, bx, by, bw, bh, 30); };
  const Metal cu = CopperMetal();
  ToonShapeGradient(cr, tank, by, by + bh, cu.shine, cu.light, cu.dark, 14, 0, 2.5);
  for (double band : {by + 26, by + bh - 26}) {
    auto b = [&](cairo_t* c) { RoundedRect(c, bx - 2, band - 5, bw + 4, 10, 4); };
    ToonShape(cr, b, Hex(0x9FB0BC), Hex(0x5C6E7C), 0, 2, 2);
  }
  const double wx = bx + bw / 2, wy = by + bh / 2 + 4;
  FillRadialGlow(cr, wx, wy, 46, {1, 0.6, 0.15, 0.5}, {1, 0.5, 0.1, 0});
  auto window = [&](cairo_t* c) { EllipsePath(c, wx, wy, 22, 22); };
  cairo_new_path(cr);
  window(cr);
  // The inner circle sits 6 px below the window's centre, so the hottest colour lies low in the
  // fire.
  const Pattern fire(cairo_pattern_create_radial(wx, wy + 6, 2, wx, wy, 22));
  cairo_pattern_add_color_stop_rgb(fire.get(), 0, 1, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(fire.get(), 0.5, 1, 0.55, 0.15);
  cairo_pattern_add_color_stop_rgb(fire.get(), 1, 0.6, 0.15, 0.05);
  cairo_set_source(cr, fire.get());
  cairo_fill(cr);
  cairo_new_path(cr);
  window(cr);
  // The 6 px rim reaches from radius 19 to 25, and the outline below follows its outer edge.
  cairo_set_line_width(cr, 6);
  SetColor(cr, Hex(0x7D8F9C));
  cairo_stroke(cr);
  Outline(
      cr, [&](cairo_t* c) { EllipsePath(c, wx, wy, 25, 25); }, 2.2);
  Highlight(cr, bx + 18, by + 50, 4, 18, 0, 0.5);
  // Steam from a valve on top.
  PipeVertical(cr, bx + bw - 30, by - 22, by + 2, 6, cu);
  ValveWheel(cr, bx + bw - 30, by - 28, 10, by - 18);
  for (int k = 0; k < 4; ++k) {
    cairo_new_path(cr);
    // Each puff lies 14 px further left and 12 px higher than the one before, grows by 3 px and
    // loses 0.04 of its opacity, ending at 0.13.
    cairo_arc(cr, bx + bw - 46 - k * 14, by - 40 - k * 12, 7 + k * 3, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25 - k * 0.04);
    cairo_fill(cr);
  }
  DrawWaterStrip(cr, z.x - 4, z.x + z.w + 4, z.y + z.h - 26, z.y + z.h + 6, 43);
}

void Cellar(cairo_t* cr, const Zone& z) {
  // Big old stones, the lower half drowned.
  cairo_new_path(cr);
  cairo_rectangle(cr, z.x, z.y, z.w, z.h);
  SetColor(cr, Hex(0x0D1A1F));
  cairo_fill(cr);
  Rng rng(53);
  for (int row = 0; row * 34 < z.h; ++row)
    for (double sx = z.x - (row % 2) * 30; sx < z.x + z.w; sx += 60) {
      const double sy = z.y + row * 34;
      const Color base = Mix(Hex(0x2A3E44), Hex(0x35504F), rng.Uniform());
      cairo_new_path(cr);
      RoundedRect(cr, sx + 2, sy + 2, 56, 30, 6);
      const Pattern p(VerticalGradient(sy, sy + 34, Lighter(base, 0.05), Darker(base, 0.2)));
      cairo_set_source(cr, p.get());
      cairo_fill(cr);
    }
  cairo_new_path(cr);
  cairo_rectangle(cr, z.x, z.y, z.w, z.h);
  // The same near-black at both ends, with opacity rising from 0.1 to 0.5, so the room darkens
  // towards the floor.
  const Pattern shade(VerticalGradient(z.y, z.y + z.h, {0, 0.02, 0.04, 0.1}, {0, 0.02, 0.05, 0.5}));
  cairo_set_source(cr, shade.get());
  cairo_fill(cr);
  // A pipe down the wall with the slow valve wheel.
  const Metal m = SewerMetal();
  // The pipe reaches z.y + 250, about 27 px below the waterline at 0.56 of the height. The flood
  // is painted after it and so comes in front of its lower end.
  PipeVertical(cr, z.x + z.w - 34, z.y - 4, z.y + 250, 10, m);
  PipeFlange(cr, z.x + z.w - 34, z.y + 120, 10, false, m);
  ValveWheel(cr, z.x + z.w - 34, z.y + 72, 24, z.y + 80);
  // The flood: water up to the middle of the room.
  const double surface = z.y + z.h * 0.56;
  cairo_save(cr);
  cairo_new_path(cr);
  // This clip narrows the one set by ZoneBox, so the extra height below the box does no harm. It
  // leaves 20 px above the waterline for the strip to use.
  cairo_rectangle(cr, z.x, surface - 20, z.w, z.h);
  cairo_clip(cr);
  DrawWaterStrip(cr, z.x - 4, z.x + z.w + 4, surface, z.y + z.h + 6, 47);
  cairo_restore(cr);
  // A crate bobbing on the water.
  cairo_save(cr);
  // The crate is drawn around its own origin so that it tilts about a point near its middle.
  // Before the tilt its bottom lies at -6 + 14 = 8 px below the waterline, which makes it look
  // afloat.
  cairo_translate(cr, z.x + 52, surface - 6);
  cairo_rotate(cr, -0.12);
  auto crate = [&](cairo_t* c) { RoundedRect(c, -22, -22, 44, 36, 3); };
  ToonShape(cr, crate, Hex(0xC08A52), Hex(0x8A5A32), 3, 3, 2.4);
  cairo_new_path(cr);
  cairo_move_to(cr, -20, -20);
  cairo_line_to(cr, 20, 12);
  cairo_move_to(cr, 20, -20);
  cairo_line_to(cr, -20, 12);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x8A5A32));
  cairo_stroke(cr);
  cairo_restore(cr);
  for (int k = 0; k < 5; ++k) Bubble(cr, z.x + 100 + k * 12, surface + 30 + (k % 3) * 24, 3 + k % 2, 0.9);
}

void Rooftops(cairo_t* cr, const Zone& z) {
  cairo_new_path(cr);
  cairo_rectangle(cr, z.x, z.y, z.w, z.h);
  FillVertical(cr, z.y, z.y + z.h, Hex(0x080C26), Hex(0x2B2552));
  Rng rng(61);
  for (int i = 0; i < 46; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, z.x + rng.Range(0, z.w), z.y + rng.Range(0, z.h * 0.6), rng.Range(0.6, 1.6), 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Range(0.4, 0.95));
    cairo_fill(cr);
  }
  Glint(cr, z.x + 40, z.y + 70, 6, 0.9);
  Glint(cr, z.x + 150, z.y + 190, 5, 0.8);
  // The moon.
  const double mx = z.x + z.w - 46, my = z.y + 64;
  FillRadialGlow(cr, mx, my, 60, {1, 0.95, 0.7, 0.25}, {1, 0.95, 0.7, 0});
  auto moon = [&](cairo_t* c) { EllipsePath(c, mx, my, 24, 24); };
  ToonShape(cr, moon, Hex(0xFFF6CC), Hex(0xE8D9A0), -4, -4, 2.2);
  // The radii are written as doubles because the first tuple fixes the element types: a plain 4
  // would make them int and cut 2.2 down to 2.
  for (auto [cx, cy, r] : {std::tuple{mx - 6, my - 4, 4.0}, {mx + 8, my + 6, 3.0}, {mx - 2, my + 11, 2.2}}) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0.8, 0.7, 0.45, 0.5);
    cairo_fill(cr);
  }
  // Far houses with lit windows.
  for (int i = 0; i < 6; ++i) {
    // The remainder varies the heights without random numbers: for i = 0 to 5 they are 80, 117,
    // 94, 131, 108 and 85 px. The walls run 80 px further down, behind the roof painted later.
    const double hx = z.x - 10 + i * 38, hw = 36, hh = 80 + (i * 37 % 60);
    const double hy = z.y + z.h - 70 - hh;
    cairo_new_path(cr);
    cairo_rectangle(cr, hx, hy, hw, hh + 80);
    SetColor(cr, Hex(0x151836));
    cairo_fill(cr);
    for (double wy = hy + 10; wy < z.y + z.h - 80; wy += 18)
      for (double wx = hx + 6; wx < hx + hw - 8; wx += 12)
        if (rng.Uniform() < 0.35) {
          cairo_new_path(cr);
          cairo_rectangle(cr, wx, wy, 6, 8);
          cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.85);
          cairo_fill(cr);
        }
  }
  // Two water tanks on stilts, the roofs of the district.
  for (auto [tx, tw, th] : {std::tuple{z.x + 46.0, 54.0, 60.0}, {z.x + 148.0, 44.0, 48.0}}) {
    // Must match ry below, the top edge of the roof, or the stilts would float above it or sink
    // into it.
    const double ground = z.y + z.h - 60;
    const double top = ground - 40 - th;
    // The legs come before the barrel, which covers their upper ends. They start 35% of the tank's
    // width from its centre and spread 5 px outward over the 40 px drop.
    for (double lx : {tx - tw * 0.35, tx + tw * 0.35}) {
      cairo_new_path(cr);
      cairo_move_to(cr, lx, top + th);
      cairo_line_to(cr, lx + (lx < tx ? -5 : 5), ground);
      cairo_set_line_width(cr, 6.5);
      SetColor(cr, pal::kInk);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 3.5);
      SetColor(cr, Hex(0x6E4A30));
      cairo_stroke(cr);
    }
    // Copies in the captures: clang 14 cannot capture structured bindings.
    auto barrel = [&, tx = tx, tw = tw, th = th](cairo_t* c) { RoundedRect(c, tx - tw / 2, top, tw, th, 6); };
    ToonShape(cr, barrel, Hex(0xB07A48), Hex(0x7A4E2C), 5, 0, 2.4);
    for (double band : {top + th * 0.25, top + th * 0.72}) {
      StrokeLine(cr, tx - tw / 2, band, tx + tw / 2, band, 3, Hex(0x3C4A56));
    }
    auto cone = [&, tx = tx, tw = tw](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, tx - tw / 2 - 4, top + 2);
      cairo_line_to(c, tx, top - tw * 0.45);
      cairo_line_to(c, tx + tw / 2 + 4, top + 2);
      cairo_close_path(c);
    };
    ToonShape(cr, cone, Hex(0x5A6B7A), Hex(0x3A4756), 4, 0, 2.4);
  }
  // The roof the tanks stand on, wet and shining in the moonlight.
  const double ry = z.y + z.h - 60;
  auto roof = [&](cairo_t* c) { cairo_rectangle(c, z.x - 4, ry, z.w + 8, 80); };
  // Painted after the tanks, so the roof hides the cut ends of the stilts and the lower walls of
  // the houses.
  ToonShape(cr, roof, Hex(0x3A3F66), Hex(0x262A4A), 0, -6, 2.4);
  for (double x = z.x; x < z.x + z.w; x += 22) {
    StrokeLine(cr, x, ry + 2, x, ry + 60, 1.2, {0, 0, 0, 0.3});
  }
  DrawWaterStrip(cr, z.x - 4, z.x + z.w + 4, z.y + z.h - 24, z.y + z.h + 6, 49);
}

void ZoneBox(cairo_t* cr, const Zone& z, int index) {
  auto inner = [&](cairo_t* c) { RoundedRect(c, z.x, z.y, z.w, z.h, 12); };
  // The clip lasts until the restore after the shadow. The frame needs a fresh state, as it lies
  // mostly outside the box.
  cairo_save(cr);
  cairo_new_path(cr);
  inner(cr);
  cairo_clip(cr);
  switch (index) {
    case 0:
      Sewer(cr, z);
      break;
    case 1:
      Boiler(cr, z);
      break;
    case 2:
      Cellar(cr, z);
      break;
    // Index 3 lands here, as would any other value without a case of its own.
    default:
      Rooftops(cr, z);
      break;
  }
  // Sunk-in shadow along the top.
  cairo_translate(cr, 0, 4);
  cairo_new_path(cr);
  inner(cr);
  cairo_set_line_width(cr, 8);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A steel frame with rivets.
  cairo_save(cr);
  cairo_new_path(cr);
  // Set 3 px outside the box and 7 px wide, the frame covers from 6.5 px outside to 0.5 px inside,
  // which hides the edge of the clipped picture. The outer outline follows at 6.5 px.
  RoundedRect(cr, z.x - 3, z.y - 3, z.w + 6, z.h + 6, 14);
  cairo_set_line_width(cr, 7);
  const Pattern steel(VerticalGradient(z.y, z.y + z.h, Hex(0x9FB4C2), Hex(0x4E6272)));
  cairo_set_source(cr, steel.get());
  cairo_stroke(cr);
  cairo_restore(cr);
  Outline(
      cr, [&](cairo_t* c) { RoundedRect(c, z.x - 6.5, z.y - 6.5, z.w + 13, z.h + 13, 17); }, 2.5);
  Outline(cr, inner, 2.2);
  for (auto [rx, ry] : {std::pair{z.x + 4, z.y + 4},
                        {z.x + z.w - 4, z.y + 4},
                        {z.x + 4, z.y + z.h - 4},
                        {z.x + z.w - 4, z.y + z.h - 4}})
    Rivet(cr, rx, ry, 3.4);
  props::Caption(cr, z.name, z.x + z.w / 2, z.y + 22, 13, Hex(0xCFF4FF));
}

// A smooth curve through the stations (Catmull-Rom turned into Bezier pieces).
void StationPath(cairo_t* cr) {
  // Only builds the path and leaves painting to the caller. The list must hold at least one level,
  // since the first is read unconditionally; with just one, no curve is added.
  const auto& s = common::kLevels;
  cairo_new_path(cr);
  cairo_move_to(cr, s[0].stationX, s[0].stationY);
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    // The first and last stations have a neighbour on one side only, so they stand in for the
    // missing one themselves.
    const common::Level& p0 = s[i == 0 ? 0 : i - 1];
    const common::Level& p1 = s[i];
    const common::Level& p2 = s[i + 1];
    const common::Level& p3 = s[std::min(i + 2, s.size() - 1)];
    const double t = 1.0 / 6;
    // The control points lie a sixth of the distance between a station's two neighbours away from
    // it. For x values 0, 60, 120 and 240 the piece from 60 to 120 gets 60 + 120 / 6 = 80 and 120
    // - 180 / 6 = 90. Adjoining pieces share that direction at a station, so the pipe has no kink
    // there.
    cairo_curve_to(cr, p1.stationX + (p2.stationX - p0.stationX) * t, p1.stationY + (p2.stationY - p0.stationY) * t,
                   p2.stationX - (p3.stationX - p1.stationX) * t, p2.stationY - (p3.stationY - p1.stationY) * t,
                   p2.stationX, p2.stationY);
  }
}

void CopperRun(cairo_t* cr) {
  const Metal cu = CopperMetal();
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Shadow on the wall behind.
  cairo_save(cr);
  cairo_translate(cr, 4, 6);
  StationPath(cr);
  cairo_set_line_width(cr, 20);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.45);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Listed from widest to narrowest, since each layer covers the middle of the one before and
  // leaves its edge showing. The growing shift up and to the left puts the light on the same side
  // however the pipe bends.
  const struct {
    double width, dx, dy;
    Color c;
  } layers[] = {
      {18, 0, 0, pal::kInk},
      {13, 0, 0, Darker(cu.dark, 0.15)},
      {9, -0.8, -1.6, cu.light},
      {3.5, -1.6, -3.2, cu.shine},
  };
  for (const auto& l : layers) {
    cairo_save(cr);
    cairo_translate(cr, l.dx, l.dy);
    // The path is built again for each layer because cairo_stroke clears it, and so that it picks
    // up the layer's shift.
    StationPath(cr);
    cairo_set_line_width(cr, l.width);
    SetColor(cr, l.c);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void Stations(cairo_t* cr) {
  const Metal cu = CopperMetal();
  for (const common::Level& s : common::kLevels) {
    // A copper junction collar; the hatch button sits inside it.
    auto collar = [&](cairo_t* c) { EllipsePath(c, s.stationX, s.stationY, 25, 25); };
    cairo_save(cr);
    cairo_translate(cr, 3, 4);
    cairo_new_path(cr);
    collar(cr);
    cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
    ToonShapeGradient(cr, collar, s.stationY - 25, s.stationY + 25, cu.shine, cu.light, cu.dark, 3, 4, 2.5);
    cairo_new_path(cr);
    // The dark hole leaves a 6 px copper ring. The collar's radius of 25 also covers the 18 px
    // pipe passing beneath it.
    EllipsePath(cr, s.stationX, s.stationY, 19, 19);
    SetColor(cr, Hex(0x0A1420));
    cairo_fill(cr);
  }
}

void HeadingPlaque(cairo_t* cr) {
  // Centred on the 800 px canvas: 196 + 408 / 2 = 400. It ends at y 68, just above the district
  // frames.
  const double x = 196, y = 4, w = 408, h = 64;
  auto plate = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, 16); };
  SoftShape(cr, plate, {0.2, 0.7, 1.0, 0.4}, 6, 1);
  cairo_new_path(cr);
  plate(cr);
  FillVertical(cr, y, y + h, Hex(0x17384F), Hex(0x0B1C2B));
  Outline(cr, plate, 3);
  cairo_new_path(cr);
  // Inset and corner radius change by the same 2.5 px (16 - 2.5 = 13.5), so the light line keeps
  // an even distance from the edge round the corners.
  RoundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, 13.5);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.6, 0.9, 1, 0.6);
  cairo_stroke(cr);
  for (double rx : {x + 12, x + w - 12}) {
    Rivet(cr, rx, y + 14, 3.4);
    Rivet(cr, rx, y + h - 14, 3.4);
  }
}

void Shelf(cairo_t* cr) {
  // The stone kerb along the bottom where the start button stands.
  auto face = [&](cairo_t* c) { cairo_rectangle(c, -4, kShelfTop + 10, 808, 120); };
  ToonShape(cr, face, Hex(0x2C4654), Hex(0x1E323D), 0, -10, 2.5);
  Rng rng(5);
  for (double y = kShelfTop + 20; y < 600; y += 30) {
    // The rows start at y 506, 536, 566 and 596, giving quotients 0, 1, 2 and 3, so the second and
    // fourth shift by about half a stone.
    const double off = (int((y - kShelfTop) / 30) % 2) ? 30 : 0;
    for (double x = -20 - off; x < 810; x += 62) {
      auto stone = [&](cairo_t* c) { RoundedRect(c, x, y, 58, 26, 5); };
      const Color base = Mix(Hex(0x35525F), Hex(0x2E4858), rng.Uniform());
      ToonShape(cr, stone, base, Darker(base, 0.3), 2, 3, 1.4, Hex(0x132129));
    }
  }
  // Drawn after the stones so that it overlaps the top of the front face, which starts 10 px below
  // the shelf's edge.
  auto cap = [&](cairo_t* c) { RoundedRect(c, -10, kShelfTop, 820, 16, 7); };
  ToonShapeGradient(cr, cap, kShelfTop, kShelfTop + 16, Hex(0x7C9EAA), Hex(0x56777F), Hex(0x3C5862), 0, 4, 2.5);
  DrawWaterStrip(cr, -4, 804, 578, 604, 71);
}
}  // namespace

void DrawLevelMap(cairo_t* cr) {
  cairo_save(cr);
  BackdropOptions o;
  o.seed = 9;
  o.pipes = false;
  o.outlet = false;
  o.waterY = 580;
  DrawSewerBackdrop(cr, 800, 600, o);
  // A translucent dark coat over the whole backdrop makes the districts, painted afterwards at
  // full strength, stand out.
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.35);
  cairo_paint(cr);
  // The count has to match kZones, and a further district also needs its own case in ZoneBox.
  for (int i = 0; i < 4; ++i) ZoneBox(cr, kZones[i], i);
  HeadingPlaque(cr);
  Shelf(cr);
  // Comes after the boxes and the shelf so that the pipe runs unbroken across the frames; the
  // collars then cover it at the stations.
  CopperRun(cr);
  Stations(cr);
  cairo_restore(cr);
}

}  // namespace art
