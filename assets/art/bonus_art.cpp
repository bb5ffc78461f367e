// The bonuses, their HUD icons and the shower. Every name the game looks up:
//
// name                 archive  pattern    count  why this size
// -------------------  -------  ---------  -----  ---------------------------------------------
// bonus1.1 .. 1.4      gdata    32 x 32    8      gold coin, silver coin, ruby, emerald (score);
//                                                  every bonus loops at 6 a second (spin, glint,
//                                                  pulse) and sits in the clear middle of the
//                                                  64 x 64 "<t>_booble", so it keeps 3 px clear.
// bonus2.1, 2.2        gdata    32 x 32    8      a beating heart and a winged heart (health).
// bonus3               gdata    32 x 32    8      the hero's cap with "1UP" (a life).
// bonus4, 5, 6         gdata    32 x 32    8      weapon tanks: water balls, big stream, long
//                                                  stream; the label tells them apart.
// bonus7               gdata    32 x 32    8      water bomb with a fizzing fuse.
// bonus9               gdata    32 x 32    8      jester's hat (shuffled keys).
// bonus10              gdata    32 x 32    8      lightning (monsters rush).
// bonus12              gdata    32 x 32    8      snowflake (monsters freeze); it is six-fold, so
//                                                  a sixth of a turn per loop joins seamlessly.
// bonus15              gdata    32 x 32    8      rain cloud (shower).
// bonus4b .. 12b       gdata    36 x 36    6      HUD icons for the running bonus (4, 5, 6, 9, 10,
//                                                  12) in the panel's 36 px slot at (17, 11); the
//                                                  game shows pattern trunc(phase) mod 6 with the
//                                                  phase growing 6 a second: one loop a second.
// washoff              gdata    120 x 160  4      the shower: a cloud burst of water columns
//                                                  and foam, ping-pong at 4 a second, falling;
//                                                  the game may mirror it.
#include "art/bonus_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/draw_kit.h"
#include "art/hero_palette.h"
#include "art/level_art.h"
#include "common/bonus_kinds.h"

namespace art {

namespace {
// The bonus drawings below use a space of 32 x 32 units centred on the origin, y downwards.
// DrawBonusPicture scales it to the size asked for, so the numbers in them are units and not
// pixels.
constexpr int kBonus = 32, kIcon = 36;
constexpr int kShowerW = 120, kShowerH = 160;

void Fill(cairo_t* cr, Color c) {
  SetColor(cr, c);
  cairo_fill(cr);
}

// A glint that is not there at all while its size is about nothing.
void Sparkle(cairo_t* cr, double x, double y, double r, double alpha = 1) {
  // Lets callers pass a radius of 0 for the patterns in which the glint is off.
  if (r > 0.05) Glint(cr, x, y, r, alpha);
}

// A bright band sweeping across a shape (clipped to it), `at` from -1 to 1.
void SweepShine(cairo_t* cr, const PathFn& shape, double at, double halfSize) {
  // The band is 5 units wide and leans 8 units to the left on its way down. With halfSize = 12 and
  // at = -1 its right edge is at -17.2 on top, outside the shapes it is used on, so a sweep starts
  // unseen.
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  const double x = at * halfSize * 1.6;
  cairo_move_to(cr, x - 3, -halfSize * 1.5);
  cairo_line_to(cr, x + 2, -halfSize * 1.5);
  cairo_line_to(cr, x - 6, halfSize * 1.5);
  cairo_line_to(cr, x - 11, halfSize * 1.5);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- score

void Coin(cairo_t* cr, double t, double o, bool gold) {
  // Turns the coin by squashing it sideways by the cosine of the angle: full face at t = 0 and
  // 0.5, edge-on at 0.25 and 0.75. The back shows the same stamp as the front, since only the
  // absolute value scales the face.
  const Color hi = gold ? Hex(0xFFF1A0) : Hex(0xFFFFFF), mid = gold ? Hex(0xFFC93C) : Hex(0xC8D4E0),
              lo = gold ? Hex(0xC07A14) : Hex(0x7A8C9E);
  const double turn = std::cos(2 * std::numbers::pi * t);
  // The floor of 0.14 keeps the coin visible edge-on. A scale of 0 would also put the cairo
  // context into an error state and make o / sx below a division by zero.
  const double sx = std::max(0.14, std::abs(turn));
  const double r = 12;
  // The rim shows on the side that turns away.
  const double edge = 2.6 * std::sqrt(std::max(0.0, 1 - sx * sx)) * (turn >= 0 ? 1 : -1);
  // The rim ellipse goes first and sticks out from under the face. At sx = 0.707 it is shifted by
  // 2.6 * 0.707 = 1.84 units, at full face by nothing, and it changes sides when the turn passes
  // edge-on.
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, edge, 0, r * sx, r); }, lo, Darker(lo, 0.2), 0, 0, o);
  cairo_save(cr);
  cairo_scale(cr, sx, 1);
  auto face = [&](cairo_t* c) { EllipsePath(c, 0, 0, r, r); };
  // The face is drawn in squashed coordinates, so dividing by sx restores the outline's thickness
  // at the sides. The cap of 6 matters edge-on: o = 2 would give 2 / 0.14 = 14.3, more than the
  // coin's own radius.
  ToonShapeGradient(cr, face, -r, r, hi, mid, lo, 1.4, 1.6, o / sx > 6 ? 6 : o / sx);
  // With eight patterns this drops the stamp only at t = 0.25 and 0.75, where sx is 0.14 and the
  // drawing would be a smear.
  if (sx > 0.35) {
    // The stamp: a drop on gold, a star on silver, pressed in.
    auto stamp = [&](cairo_t* c) {
      if (gold) DropPath(c, 0, 2, 4.6, 0, 1.9);
      else StarPath(c, 0, 0.6, 5, 6.5, 2.9);
    };
    ToonShape(cr, stamp, Lighter(mid, 0.3), lo, -0.8, -0.8, 1.1, Darker(lo, 0.2));
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r - 2.6, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr, 0.9);
    SetColor(cr, WithAlpha(lo, 0.8));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  Highlight(cr, -r * 0.45 * sx, -r * 0.5, 2.4 * sx, 1.3, -0.8, 0.9);
  // Largest when the coin faces front, and clamped to 0 for the half of the turn in which the
  // cosine is negative.
  Sparkle(cr, 7, -8, std::max(0.0, std::cos(2 * std::numbers::pi * t)) * 4.5);
}

// The gem is drawn inside a translation by bob. The two glints come after the restore and add bob
// themselves, so they ride along without being moved twice.
void Ruby(cairo_t* cr, double t, double o) {
  const double bob = std::sin(2 * std::numbers::pi * t) * 1.2;
  cairo_save(cr);
  cairo_translate(cr, 0, bob);
  auto gem = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -12, -3);
    cairo_line_to(c, -7, -10);
    cairo_line_to(c, 7, -10);
    cairo_line_to(c, 12, -3);
    cairo_line_to(c, 0, 12);
    cairo_close_path(c);
  };
  ToonShapeGradient(cr, gem, -10, 12, Hex(0xFF9AA8), Hex(0xF0304A), Hex(0x961428), 1.5, 1, o);
  // Facets.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -12, -3);
  cairo_line_to(cr, 12, -3);
  cairo_move_to(cr, -4, -10);
  cairo_line_to(cr, -5, -3);
  cairo_line_to(cr, 0, 12);
  cairo_line_to(cr, 5, -3);
  cairo_line_to(cr, 4, -10);
  cairo_set_line_width(cr, 0.9);
  cairo_set_source_rgba(cr, 0.35, 0.02, 0.08, 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
  ToonShape(
      cr,
      [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -4, -10);
        cairo_line_to(c, 4, -10);
        cairo_line_to(c, 5, -3);
        cairo_line_to(c, -5, -3);
        cairo_close_path(c);
      },
      WithAlpha(Hex(0xFFC8D0), 0.8), WithAlpha(Hex(0xFF8898), 0.8), 0, 0, 0);
  SweepShine(cr, gem, 2 * t - 1, 12);
  cairo_restore(cr);
  // The windows pick whole patterns: with eight of them this glint shows at t = 0.25 and 0.375,
  // the next one at 0.75 and 0.875.
  Sparkle(cr, -7, -9 + bob, (t > 0.2 && t < 0.45) ? 4 : 0);
  Sparkle(cr, 8, 2 + bob, (t > 0.65 && t < 0.9) ? 3.5 : 0);
}

void Emerald(cairo_t* cr, double t, double o) {
  const double bob = std::sin(2 * std::numbers::pi * t + 1) * 1.2;
  cairo_save(cr);
  cairo_translate(cr, 0, bob);
  // A step-cut stone standing on end: an octagon with a table inside.
  auto oct = [&](cairo_t* c, double w, double h, double k) {
    // w and h are half extents and k is the corner cut: for the stone, 9, 12 and 4, the top edge
    // runs from x = -5 to 5.
    cairo_new_sub_path(c);
    cairo_move_to(c, -w + k, -h);
    cairo_line_to(c, w - k, -h);
    cairo_line_to(c, w, -h + k);
    cairo_line_to(c, w, h - k);
    cairo_line_to(c, w - k, h);
    cairo_line_to(c, -w + k, h);
    cairo_line_to(c, -w, h - k);
    cairo_line_to(c, -w, -h + k);
    cairo_close_path(c);
  };
  auto stone = [&](cairo_t* c) { oct(c, 9, 12, 4); };
  ToonShapeGradient(cr, stone, -12, 12, Hex(0x9AF8C0), Hex(0x22C070), Hex(0x0C6A3A), 1.5, 1.5, o);
  ToonShape(
      cr, [&](cairo_t* c) { oct(c, 5, 8, 2.4); }, Hex(0x5CE6A0), Hex(0x18A060), -0.8, -0.8, 1.0, Hex(0x0A5A30));
  cairo_save(cr);
  cairo_set_line_width(cr, 0.8);
  cairo_set_source_rgba(cr, 0.02, 0.3, 0.15, 0.6);
  // Each corner gives a short line from near the stone's bevel to near the table's corner: (9, 12)
  // becomes (7.02, 10.32) to (4.32, 6.96). The signs mirror it into the other three.
  for (auto seg : {std::pair{-9.0, -12.0}, std::pair{9.0, -12.0}, std::pair{-9.0, 12.0}, std::pair{9.0, 12.0}}) {
    cairo_new_path(cr);
    cairo_move_to(cr, seg.first * 0.78, seg.second * 0.86);
    cairo_line_to(cr, seg.first * 0.48, seg.second * 0.58);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Half a loop out of step with the ruby's sweep: the band is in the middle at t = 0 and restarts
  // from the left at t = 0.5.
  SweepShine(cr, stone, 2 * std::fmod(t + 0.5, 1.0) - 1, 12);
  cairo_restore(cr);
  Sparkle(cr, 6, -10 + bob, (t > 0.05 && t < 0.3) ? 4 : 0);
  Sparkle(cr, -7, 7 + bob, (t > 0.55 && t < 0.8) ? 3.2 : 0);
}

// ---- health and life

void HeartPath(cairo_t* c, double s) {
  // s is the half width. The tip lies at 0.85 s and the notch at -0.45 s, so s = 12.5 gives 10.6
  // below and 5.6 above the origin.
  cairo_new_sub_path(c);
  cairo_move_to(c, 0, s * 0.85);
  cairo_curve_to(c, -s * 0.2, s * 0.6, -s, s * 0.2, -s, -s * 0.3);
  cairo_curve_to(c, -s, -s * 0.85, -s * 0.2, -s * 0.95, 0, -s * 0.45);
  cairo_curve_to(c, s * 0.2, -s * 0.95, s, -s * 0.85, s, -s * 0.3);
  cairo_curve_to(c, s, s * 0.2, s * 0.2, s * 0.6, 0, s * 0.85);
  cairo_close_path(c);
}

// Two separate drawings: the winged one returns early, and the plain one beats by scaling. Both
// draw about the origin and leave the context's state as they found it.
void Heart(cairo_t* cr, double t, double o, bool winged) {
  if (winged) {
    // Wings flap behind a smaller heart, which rises as they beat down.
    const double flap = std::sin(2 * std::numbers::pi * t);
    const double y = -flap * 1.2;
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, side * 5, y - 1);
      // side mirrors the wing: it flips the angle here and the x values of the path below. The
      // angle runs from -0.8 to 0.1 radians, and at 0.1, wings lowest, flap is 1 and the heart at
      // its highest.
      cairo_rotate(cr, side * (-0.35 + flap * 0.45));
      cairo_scale(cr, 0.78, 0.78);
      auto wing = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, 0);
        cairo_curve_to(c, side * 4, -8, side * 10, -8, side * 10.5, -5);
        cairo_curve_to(c, side * 9, -3, side * 9, -2, side * 8, -1);
        cairo_curve_to(c, side * 7, 1, side * 5, 2, 0, 2);
        cairo_close_path(c);
      };
      ToonShape(cr, wing, Hex(0xFFFFFF), Hex(0xC3D6EA), 0, 1, o * 0.9);
      cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, y + 2);
    ToonShapeGradient(
        cr, [&](cairo_t* c) { HeartPath(c, 9); }, -9, 9, Hex(0xFFA0C8), Hex(0xF0508A), Hex(0xB02A60), 1.3, 1.3, o);
    Highlight(cr, -4.5, -3.5, 1.8, 1.1, -0.7, 0.95);
    cairo_restore(cr);
    return;
  }
  // A heartbeat: two quick thumps, then rest.
  const double beats[8] = {0, 0.12, 0.02, 0.09, 0, 0, 0, 0};
  // Turns the phase into a step from 0 to 7. The 0.001 catches products that rounding leaves just
  // under a whole number. With six patterns the steps are 0, 1, 2, 4, 5 and 6, so step 3 is not
  // reached.
  const int f = static_cast<int>(std::floor(t * 8 + 0.001)) % 8;
  const double k = 1 + beats[f];
  cairo_save(cr);
  cairo_scale(cr, k, k);
  // The outline is divided by the beat's scale, so it keeps its thickness while the heart swells
  // by up to 12 percent.
  ToonShapeGradient(
      cr, [&](cairo_t* c) { HeartPath(c, 12.5); }, -12, 12, Hex(0xFF7B7B), Hex(0xE8353F), Hex(0xA81E2E), 1.8, 1.8,
      o / k);
  Highlight(cr, -6.5, -5, 2.6, 1.5, -0.7, 0.95);
  cairo_restore(cr);
  Sparkle(cr, 9, -9, f == 1 ? 4 : f == 2 ? 2.5 : 0);
}

void OneUp(cairo_t* cr, double t, double o) {
  const double tilt = std::sin(2 * std::numbers::pi * t) * 0.12;
  const double bob = std::sin(2 * std::numbers::pi * t + 0.8) * 1.0;
  cairo_save(cr);
  // The shift of -3 lifts the cap to leave room for the lettering at y = 14. The letters are drawn
  // after the restore, so they do not tilt and follow only half the bob.
  cairo_translate(cr, 0, -3 + bob);
  cairo_rotate(cr, tilt);
  auto cap = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -12, 2);
    cairo_curve_to(c, -13, -11, 9, -12, 9, 0);
    cairo_line_to(c, 14, 2);
    cairo_curve_to(c, 15, 5, 9, 5.5, 6, 5);
    cairo_line_to(c, -12, 5);
    cairo_close_path(c);
  };
  ToonShape(cr, cap, hero::kRed.light, hero::kRed.dark, 1.4, 1.4, o);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -2, -4, 4, 4); }, Hex(0xFFFFFF), Hex(0xD6E4EE), 0, 0, o * 0.6);
  WaterDrop(cr, -2, -3.4, 1.8, 0, 0.8);
  Highlight(cr, -8, -6, 2.4, 1.2, -0.7, 0.85);
  cairo_restore(cr);
  OutlinedText(cr, "1UP", 0, 14 + bob * 0.5, 11.5, Hex(0x8CF08A), 1.6 * o / 2, pal::kInk, 0);
  Sparkle(cr, 11, -10, (t > 0.3 && t < 0.6) ? 3.5 : 0);
}

// ---- weapon tanks

void Tank(cairo_t* cr, double t, double o, BonusPic kind) {
  // Called for the three weapon kinds only. The two selections fall through differently: here
  // anything else counts as Balls, while the default case of the switch below is LongStream. A
  // fourth kind would need an entry in both.
  const Color band = kind == BonusPic::BigStream    ? Hex(0x3F8FF0)
                     : kind == BonusPic::LongStream ? Hex(0x2FC0A0)
                                                    : Hex(0xB26CF0);
  auto body = [&](cairo_t* c) { RoundedRect(c, -10, -11, 20, 24, 6.5); };
  ToonShape(cr, body, hero::kTank.light, hero::kTank.dark, 2.2, 1.8, o);
  ToonShape(
      cr, [&](cairo_t* c) { RoundedRect(c, -4, -14.5, 8, 4.5, 1.2); }, hero::kSteel.light, hero::kSteel.dark, 0.6, 0.6,
      o * 0.85);
  auto label = [&](cairo_t* c) { RoundedRect(c, -8, -6, 16, 14, 3); };
  ToonShape(cr, label, band, Darker(band, 0.3), 0, 1.2, o * 0.8);
  // The label's shape becomes a clip, so balls, drop and jet cannot spill over its border.
  cairo_save(cr);
  cairo_new_path(cr);
  label(cr);
  cairo_clip(cr);
  switch (kind) {
    case BonusPic::Balls:
      // Three balls hopping in turn.
      for (int b = 0; b < 3; ++b) {
        // The balls are a third of a loop apart, peaking at t = 0.25, 0.58 and 0.92. Clamping the
        // sine at 0 keeps a ball on the ground for half the loop.
        const double hop = std::max(0.0, std::sin(2 * std::numbers::pi * (t - b / 3.0))) * 2.2;
        const double x = -4.6 + b * 4.6, y = 2.8 - hop;
        ToonShape(
            cr, [&](cairo_t* c) { EllipsePath(c, x, y, 2.2, 2.2); }, Hex(0xA8F0FF), pal::kWaterDeep, 0.4, 0.4, 0.9);
        Highlight(cr, x - 0.7, y - 0.8, 0.7, 0.5, -0.5, 0.95);
      }
      break;
    case BonusPic::BigStream: {
      const double k = 1 + 0.12 * std::sin(2 * std::numbers::pi * t);
      WaterDrop(cr, 0, 2.4, 3.4 * k, 0, 1.0);
      break;
    }
    default: {
      // A long jet with a dash of foam running along it.
      cairo_new_path(cr);
      cairo_move_to(cr, -7, 1);
      cairo_line_to(cr, 6, 1);
      cairo_set_line_width(cr, 3);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      SetColor(cr, pal::kWaterLight);
      cairo_stroke(cr);
      cairo_new_path(cr);
      // The dash starts at -7 and moves 13 units per loop, reaching 4.4 at t = 0.875 before it
      // starts over. The arrowhead is painted after it and covers its front end.
      const double d = -7 + 13 * t;
      cairo_move_to(cr, d, 1);
      cairo_line_to(cr, d + 3, 1);
      cairo_set_line_width(cr, 1.4);
      SetColor(cr, pal::kWhite);
      cairo_stroke(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, 7.5, 1);
      cairo_line_to(cr, 4, -2.2);
      cairo_line_to(cr, 4, 4.2);
      cairo_close_path(cr);
      Fill(cr, pal::kWhite);
      break;
    }
  }
  // The label clip has to end here, because the shine sweeps over the whole tank.
  cairo_restore(cr);
  SweepShine(cr, body, 2 * t - 1, 12);
  Highlight(cr, -7, -8, 1.2, 2.4, 0, 0.8);
}

// ---- special bonuses

void Bomb(cairo_t* cr, double t, double o) {
  const double wob = std::sin(2 * std::numbers::pi * t) * 0.06;
  cairo_save(cr);
  cairo_translate(cr, 0, 2);
  cairo_rotate(cr, wob);
  auto ball = [&](cairo_t* c) { EllipsePath(c, 0, 2, 11, 11); };
  ToonShapeGradient(cr, ball, -9, 13, Hex(0x6FD8FF), Hex(0x2A8FE0), Hex(0x14509A), 2, 2, o);
  ToonShape(
      cr, [&](cairo_t* c) { RoundedRect(c, -3.5, -11, 7, 4.5, 1.2); }, hero::kSteel.light, hero::kSteel.dark, 0.5, 0.5,
      o * 0.85);
  WaterDrop(cr, 0, 3.5, 3.6, 0, 1.1);
  Highlight(cr, -5.5, -3, 2.6, 1.5, -0.7, 0.9);
  // The fuse and its fizzing spark.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -11);
  cairo_curve_to(cr, 2, -13, 4.5, -12.5, 6.2, -14);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, hero::kBoot.light);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The spark is drawn outside the rotated block. The fuse ends at (6.2, -14) under a shift of 2,
  // which is y = -12 here, so the star at (7.2, -12) sits just past it. Moving the bomb means
  // moving the star by hand.
  const int f = static_cast<int>(std::floor(t * 8 + 0.001)) % 8;
  const double r = (f % 2) ? 3.8 : 2.8;
  cairo_save(cr);
  cairo_new_path(cr);
  StarPath(cr, 7.2, -12, 6, r, r * 0.4, f * 0.4);
  SetColor(cr, Hex(0xFFD24A));
  cairo_fill(cr);
  cairo_restore(cr);
  Sparkle(cr, 7.2, -12, r * 0.55);
}

void Jester(cairo_t* cr, double t, double o) {
  const Color colors[] = {Hex(0xB26CF0), Hex(0x3FD07A), Hex(0xFFC93C)};
  const double swing = std::sin(2 * std::numbers::pi * t);
  // Left, right and middle point. They are moved once here and then used for both the flaps and
  // the bells, which keeps a bell on the end of its flap.
  double tips[3][2] = {{-11.5, -4}, {11.5, -4}, {0, -12}};
  for (int k = 0; k < 3; ++k) {
    tips[k][0] += swing * (k == 2 ? 2 : 1.2);
    tips[k][1] += std::cos(2 * std::numbers::pi * t + k) * 1.2;
  }
  // A grinning face under the hat.
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 0, 9, 7, 6.5); }, hero::kSkin.light, hero::kSkin.dark, 1, 1, o);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_arc(cr, side * 2.6, 9, 1.1, 0, 2 * std::numbers::pi);
    Fill(cr, pal::kInk);
    cairo_new_path(cr);
    cairo_arc(cr, side * 4.4, 11.6, 1.3, 0, 2 * std::numbers::pi);
    Fill(cr, WithAlpha(Hex(0xFF7A8A), 0.7));
  }
  cairo_new_path(cr);
  // With y pointing down, the arc from 0.25 to pi - 0.25 passes through the lower half of the
  // circle, which makes it a smile.
  cairo_arc(cr, 0, 10.5, 3, 0.25, std::numbers::pi - 0.25);
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  // Three floppy points, the middle one in front.
  const double bases[3] = {-6, 6, 0};
  for (int k = 0; k < 3; ++k) {
    const double bx = bases[k], tx = tips[k][0], ty = tips[k][1];
    auto flap = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, bx - 5.5, 4);
      // The control points lean according to which side of its base the tip is on. The outer
      // points keep their side; the middle one changes over as it swings through x = 0.
      cairo_curve_to(c, bx - 6, -3, tx - (tx < bx ? 1 : 3), ty - 3, tx, ty);
      cairo_curve_to(c, tx + (tx < bx ? 3 : 1), ty + 4, bx + 6, -3, bx + 5.5, 4);
      cairo_close_path(c);
    };
    ToonShape(cr, flap, colors[k], Darker(colors[k], 0.28), 1, 1.5, o);
  }
  ToonShape(
      cr, [&](cairo_t* c) { RoundedRect(c, -10.5, 2, 21, 5, 2.2); }, hero::kRed.light, hero::kRed.dark, 0, 1, o);
  for (int k = 0; k < 3; ++k) {
    cairo_new_path(cr);
    StarPath(cr, -5.5 + k * 5.5, 4.5, 2, 2, 1.1, 0);
    Fill(cr, Hex(0xFFE27A));
  }
  for (int k = 0; k < 3; ++k)
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, tips[k][0], tips[k][1], 2.3, 2.3); }, Hex(0xFFE27A), Hex(0xE5A22A), 0.5,
        0.5, o * 0.7);
}

void Rush(cairo_t* cr, double t, double o) {
  const int f = static_cast<int>(std::floor(t * 8 + 0.001)) % 8;
  const double flicker = (f % 2) ? 1.0 : 0.65;
  auto bolt = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 3, -12);
    cairo_line_to(c, -7, 2);
    cairo_line_to(c, -1, 2);
    cairo_line_to(c, -4, 12);
    cairo_line_to(c, 8, -3);
    cairo_line_to(c, 2, -3);
    cairo_close_path(c);
  };
  SoftShape(cr, bolt, {1, 0.9, 0.3, 0.55 * flicker}, 3, 1.5);
  ToonShapeGradient(cr, bolt, -12, 12, Hex(0xFFF6A0), Hex(0xFFCC2A), Hex(0xE08A10), 1.5, 0, o);
  Highlight(cr, 0, -8, 0.9, 3, 0.6, 0.85);
  // Sparks jumping off in turn.
  const double sparks[4][2] = {{-9, -7}, {9, 6}, {-8, 9}, {9, -9}};
  // Positions 0 and 2 lie on the left, 1 and 3 on the right, so both sparks of a pattern share a
  // side and jump across on the next. The smaller one marks where the large one is two steps
  // later.
  Sparkle(cr, sparks[f % 4][0], sparks[f % 4][1], 3.5);
  Sparkle(cr, sparks[(f + 2) % 4][0], sparks[(f + 2) % 4][1], 2);
}

void Snowflake(cairo_t* cr, double t, double o) {
  const double turn = t * std::numbers::pi / 3;  // a sixth of a turn per loop: seamless
  const double pulse = 1 + 0.05 * std::sin(2 * std::numbers::pi * t);
  cairo_save(cr);
  cairo_scale(cr, pulse, pulse);
  cairo_rotate(cr, turn);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // First the wide ink pass over all six arms, then the light pass. Drawing arm by arm would leave
  // the ink of one arm across its neighbours near the centre. With o = 2 the widths are 6.8 and
  // 2.8, a border of 2 units on either side.
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < 6; ++k) {
      const double a = k * std::numbers::pi / 3 - std::numbers::pi / 2;
      cairo_new_path(cr);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, std::cos(a) * 11.5, std::sin(a) * 11.5);
      // Two twigs per arm, 4 units long, leaving it at radius 7 with an angle of 0.75 radians.
      // They are part of the arm's path, so one stroke paints all three.
      for (int side = -1; side <= 1; side += 2) {
        const double bx = std::cos(a) * 7, by = std::sin(a) * 7;
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + std::cos(a + side * 0.75) * 4, by + std::sin(a + side * 0.75) * 4);
      }
      cairo_set_line_width(cr, pass == 0 ? 2.8 + 2 * o : 2.8);
      SetColor(cr, pass == 0 ? pal::kInk : Hex(0xE4FAFF));
      cairo_stroke(cr);
    }
  ToonShape(
      cr, [&](cairo_t* c) { StarPath(c, 0, 0, 6, 4, 2.4, 0); }, Hex(0x9CEBFF), Hex(0x5CC0E8), 0, 0, o * 0.8);
  cairo_restore(cr);
  Sparkle(cr, -8, -9, (t < 0.25) ? 3.5 : 0);
  Sparkle(cr, 9, 8, (t > 0.5 && t < 0.75) ? 3 : 0);
}

void CloudShape(cairo_t* c, double cx, double cy, double s) {
  cairo_new_sub_path(c);
  // The arcs run clockwise on screen from the left base over the top to the right base, and cairo
  // joins them with straight lines. The last one ends at 0.5 pi, below its start, so cairo goes on
  // past a full turn to reach it. Closing the path draws the nearly flat base.
  cairo_arc(c, cx - 0.24 * s, cy + 0.04 * s, 0.2 * s, std::numbers::pi * 0.5, std::numbers::pi * 1.5);
  cairo_arc(c, cx - 0.02 * s, cy - 0.1 * s, 0.25 * s, std::numbers::pi * 1.05, std::numbers::pi * 1.95);
  cairo_arc(c, cx + 0.25 * s, cy + 0.02 * s, 0.2 * s, std::numbers::pi * 1.3, std::numbers::pi * 0.5);
  cairo_close_path(c);
}

void RainCloud(cairo_t* cr, double t, double o) {
  // Drops fall from the cloud and start again at the top of their track.
  for (int k = 0; k < 3; ++k) {
    // The drops are a third of a loop apart on a track from y = 3 to 14. They are painted before
    // the cloud, whose base reaches about y = 4, so the jump back to the top is hidden behind it.
    const double u = std::fmod(t + k / 3.0, 1.0);
    const double x = -7 + k * 7, y = 3 + u * 11;
    cairo_save(cr);
    WaterDrop(cr, x, y, 1.9, 0, 0.9);
    cairo_restore(cr);
  }
  const double puff = 1 + 0.03 * std::sin(2 * std::numbers::pi * t);
  cairo_save(cr);
  // Stretching one axis by puff and the other by its inverse keeps the cloud's area the same while
  // it breathes.
  cairo_scale(cr, puff, 1 / puff);
  auto cloud = [&](cairo_t* c) { CloudShape(c, 0, -3, 30); };
  ToonShapeGradient(cr, cloud, -14, 4, Hex(0xFFFFFF), Hex(0xC7DCEB), Hex(0x8AA6BE), 0, 2, o);
  Highlight(cr, -6, -7, 3, 1.4, -0.3, 0.9);
  cairo_restore(cr);
}

// ---- the shower

void Shower(cairo_t* cr, int f) {
  // Takes a whole pattern number instead of a phase. Generators with a fixed seed keep streaks and
  // columns in place from pattern to pattern, and f moves only what should flow.
  const double w = kShowerW, h = kShowerH;
  // A sheet of rain behind everything.
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRect(cr, 6, 30, w - 12, h - 40, 10);
  const Pattern sheet(
      VerticalGradient(30, h - 10, WithAlpha(pal::kWaterLight, 0.42), WithAlpha(pal::kWaterDeep, 0.12)));
  cairo_set_source(cr, sheet.get());
  cairo_fill(cr);
  Rng streaks(1400);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 26; ++k) {
    const double x = streaks.Range(8, w - 8), len = streaks.Range(8, 16);
    // A streak falls 19 px per pattern and wraps so that its lower end stays above y = 144, inside
    // the sheet. With len = 10 the wrap is at 100: a draw of 95 gives 114 for f = 1, wraps to 14
    // and starts at y = 48.
    const double y = 34 + std::fmod(streaks.Range(0, h) + f * 19, h - 50 - len);
    StrokeLine(cr, x, y, x - 1, y + len, 1.1, {0.9, 0.98, 1, 0.6});
  }
  cairo_restore(cr);
  // Heavy columns pouring from the cloud; each pattern moves the ripples on.
  Rng rng(1500);
  const int columns = 5;
  for (int k = 0; k < columns; ++k) {
    // Spreads the columns evenly from x = 18 to 102, 21 px apart for five, then shifts them by up
    // to 3. columns must stay above 1, as columns - 1 is the divisor.
    const double cx = 18 + k * (w - 36) / (columns - 1) + rng.Range(-3, 3);
    const double cw = rng.Range(13, 17);
    const double top = 34, bottom = h - rng.Range(8, 16);
    auto column = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, cx - cw / 2, top);
      // Down the left side and back up the right in 4 px steps. The sides ripple 1 radian apart,
      // so the width varies, and both drift outwards by 0.03 per px, about 3.5 px over a fall of
      // 116.
      for (double y = top; y <= bottom; y += 4)
        cairo_line_to(c, cx - cw / 2 + std::sin(y * 0.11 + f * 1.6 + k) * 1.4 - (y - top) * 0.03, y);
      for (double y = bottom; y >= top; y -= 4)
        cairo_line_to(c, cx + cw / 2 + std::sin(y * 0.11 + f * 1.6 + k + 1) * 1.4 + (y - top) * 0.03, y);
      cairo_close_path(c);
    };
    cairo_save(cr);
    cairo_new_path(cr);
    column(cr);
    const Pattern g(VerticalGradient(top, bottom, WithAlpha(Lighter(pal::kWaterLight, 0.2), 0.95),
                                     WithAlpha(pal::kWaterDeep, 0.8)));
    cairo_set_source(cr, g.get());
    cairo_fill(cr);
    Outline(cr, column, 1.6, WithAlpha(pal::kWaterDeep, 0.9));
    // The fill has used the path up, so it is built again, this time as a clip for the ribbons,
    // which can run up to 11 px past the bottom.
    cairo_new_path(cr);
    column(cr);
    cairo_clip(cr);
    // Bright ribbons running down the water.
    for (int s = 0; s < 4; ++s) {
      // Ribbons are 31 px apart, move 13 px per pattern and wrap 10 px before the bottom. For k =
      // 0, s = 2 and f = 1 the sum is 75, so the ribbon starts at 34 + 75 - 6 = 103.
      const double sy = top + std::fmod(s * 31 + f * 13 + k * 17, bottom - top - 10) - 6;
      StrokeLine(cr, cx - cw * 0.22, sy, cx - cw * 0.22, sy + 14, 2.2, {1, 1, 1, 0.8});
      StrokeLine(cr, cx + cw * 0.18, sy + 20, cx + cw * 0.18, sy + 27, 1.2, {1, 1, 1, 0.55});
    }
    cairo_restore(cr);
    // Foam where it crashes down.
    for (int b = 0; b < 4; ++b) {
      // Foam is painted after the clip is gone, because it spreads past the column on both sides,
      // 0.54 of its width from the middle. Adding f makes neighbouring blobs swap between two
      // heights.
      const double bx = cx + (b - 1.5) * cw * 0.36, by = bottom - 1 + ((b + f + k) % 2) * 2;
      const double r = 3.2 + ((b + k + f) % 3) * 0.9;
      ToonShape(
          cr, [&](cairo_t* c) { EllipsePath(c, bx, by, r, r * 0.85); }, pal::kFoam, Hex(0xBFE8F8), 0, 0.8, 1.2,
          WithAlpha(pal::kWaterDeep, 0.9));
    }
  }
  // Loose drops flying off the columns.
  Rng drops(1600 + f);
  // The seed of this generator includes f, so the loose drops appear in new places in each
  // pattern, unlike the columns.
  for (int k = 0; k < 12; ++k)
    WaterDrop(cr, drops.Range(6, w - 6), drops.Range(44, h - 6), drops.Range(1.4, 2.4), 0, 1.0);
  // The storm cloud on top, churning a little from pattern to pattern.
  auto cloud = [&](cairo_t* c) {
    const double xs[] = {16, 36, 58, 82, 104, 26, 50, 72, 94};
    const double ys[] = {26, 20, 17, 20, 26, 32, 32, 33, 32};
    const double rs[] = {14, 17, 19, 17, 14, 12, 13, 13, 12};
    // Nine circles, one for each entry of the three tables. The remainders with f lift a puff by 0
    // to 1.6 px and grow its radius by 0 to 1.5.
    for (int i = 0; i < 9; ++i) {
      cairo_new_sub_path(c);
      cairo_arc(c, xs[i], ys[i] - ((i + f) % 3) * 0.8, rs[i] + ((i * 3 + f) % 4) * 0.5, 0, 2 * std::numbers::pi);
    }
  };
  cairo_save(cr);
  cairo_new_path(cr);
  cloud(cr);
  cairo_set_line_width(cr, 5);
  SetColor(cr, pal::kInk);
  // Stroke first, then fill over it: the fill hides the inner half and the lines between
  // overlapping puffs, which leaves an ink edge of 2.5 px around the whole cloud. The preserve
  // variant keeps the path for that fill.
  cairo_stroke_preserve(cr);
  const Pattern g(VerticalGradient(0, 46, Hex(0xC8D6E4), Hex(0x5E7690)));
  cairo_set_source(cr, g.get());
  cairo_fill(cr);
  cairo_restore(cr);
  Highlight(cr, 34, 8, 9, 2.6, -0.15, 0.55);
  Highlight(cr, 60, 3.5, 7, 2, 0, 0.45);
  Highlight(cr, 86, 8, 6, 2, 0.15, 0.45);
}

}  // namespace

// cx, cy, size and outline are in the caller's units. The outline is divided by the scale so that
// it comes out as asked: size 34 with outline 2.6 gives k = 1.0625 and o = 2.45. size must not be
// 0.
void DrawBonusPicture(cairo_t* cr, BonusPic kind, double phase, double cx, double cy, double size, double outline) {
  const double k = size / kBonus;
  const double o = outline / k;
  // Keeps the fraction only, so any phase works, negative ones too: -0.25 becomes 0.75.
  const double t = phase - std::floor(phase);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  // There is no default case: a new picture kind draws nothing until it gets a case here.
  switch (kind) {
    case BonusPic::GoldCoin:
      Coin(cr, t, o, true);
      break;
    case BonusPic::SilverCoin:
      Coin(cr, t, o, false);
      break;
    case BonusPic::Ruby:
      Ruby(cr, t, o);
      break;
    case BonusPic::Emerald:
      Emerald(cr, t, o);
      break;
    case BonusPic::Heart:
      Heart(cr, t, o, false);
      break;
    case BonusPic::WingedHeart:
      Heart(cr, t, o, true);
      break;
    case BonusPic::OneUp:
      OneUp(cr, t, o);
      break;
    case BonusPic::Balls:
    case BonusPic::BigStream:
    case BonusPic::LongStream:
      Tank(cr, t, o, kind);
      break;
    case BonusPic::Bomb:
      Bomb(cr, t, o);
      break;
    case BonusPic::Jester:
      Jester(cr, t, o);
      break;
    case BonusPic::Rush:
      Rush(cr, t, o);
      break;
    case BonusPic::Freeze:
      Snowflake(cr, t, o);
      break;
    case BonusPic::Shower:
      RainCloud(cr, t, o);
      break;
  }
  cairo_restore(cr);
}

namespace {

// The drawing of each picture of a bonus kind, by the kind's name
// (common/bonus_kinds.h), in the order of its picture variants.
struct BonusLook {
  std::string_view bonus;
  // Matched by index with the names from kinds::PictureNames, so the order here decides which
  // drawing gets which name.
  std::vector<BonusPic> pictures;
};
const std::vector<BonusLook>& BonusLooks() {
  // Built on the first call and kept until the program ends, so the pointers LookOf returns into
  // it stay valid.
  static const std::vector<BonusLook> looks = {
      {"score", {BonusPic::GoldCoin, BonusPic::SilverCoin, BonusPic::Ruby, BonusPic::Emerald}},
      {"heart", {BonusPic::Heart, BonusPic::WingedHeart}},
      {"life", {BonusPic::OneUp}},
      {"water_balls", {BonusPic::Balls}},
      {"big_flow", {BonusPic::BigStream}},
      {"long_flow", {BonusPic::LongStream}},
      {"wash_all", {BonusPic::Bomb}},
      {"shuffle_keys", {BonusPic::Jester}},
      {"rush", {BonusPic::Rush}},
      {"freeze", {BonusPic::Freeze}},
      {"shower", {BonusPic::Shower}},
  };
  return looks;
}

// Returns null for a kind that has no entry; both loops in DrawBonusArt test for that before use.
const std::vector<BonusPic>* LookOf(const kinds::BonusKind& kind) {
  for (const BonusLook& look : BonusLooks())
    if (look.bonus == kind.name) return &look.pictures;
  return nullptr;
}

}  // namespace

void DrawBonusArt(ArtBook& book) {
  // Every picture each kind names; a kind without a look here has none (the
  // kind-assets test names it).
  constexpr int kFrames = 8;
  for (const kinds::BonusKind& kind : kinds::kBonusKinds) {
    const std::vector<BonusPic>* look = LookOf(kind);
    if (!look) continue;
    const std::vector<std::string> names = kinds::PictureNames(kind);
    // Stops at the shorter of the two lists, so a name without a drawing is left out instead of
    // reading past the end.
    for (std::size_t i = 0; i < names.size() && i < look->size(); ++i) {
      const BonusPic pic = (*look)[i];
      Surface s = PaintSheet(kBonus, kBonus, kFrames, [&](cairo_t* cr, int f) {
        // The phases are 0, 1/8 up to 7/8. Phase 1 would repeat the first pattern and make the
        // loop stutter.
        DrawBonusPicture(cr, pic, f / double(kFrames), kBonus / 2.0, kBonus / 2.0, 29);
      });
      AddLevelPicture(book, names[i].c_str(), "gdata", std::move(s), kBonus, kBonus, kFrames);
    }
  }
  // The HUD icons of the timed kinds: the same pictures, larger and with a
  // heavier outline on a soft glow.
  constexpr int kIconFrames = 6;
  for (const kinds::BonusKind& kind : kinds::kBonusKinds) {
    const std::vector<BonusPic>* look = LookOf(kind);
    // Only the first look of a kind becomes its icon, whatever other variants it has.
    if (!kind.hudIcon || !look || look->empty()) continue;
    const BonusPic pic = look->front();
    Surface s = PaintSheet(kIcon, kIcon, kIconFrames, [&](cairo_t* cr, int f) {
      const double c = kIcon / 2.0;
      // The glow's alpha swings between about 0.12 and 0.32 once per loop, in step with the six
      // patterns, so it joins up as well.
      const double glow = 0.22 + 0.1 * std::sin(2 * std::numbers::pi * f / kIconFrames);
      FillRadialGlow(cr, c, c, 17, {0.45, 0.85, 1, glow}, {0.45, 0.85, 1, 0});
      DrawBonusPicture(cr, pic, f / double(kIconFrames), c, c + 0.5, 34, 2.6);
    });
    AddLevelPicture(book, kinds::HudIconName(kind).c_str(), "gdata", std::move(s), kIcon, kIcon, kIconFrames);
  }
  Surface shower = PaintSheet(kShowerW, kShowerH, 4, [&](cairo_t* cr, int f) { Shower(cr, f); });
  AddLevelPicture(book, "washoff", "gdata", std::move(shower), kShowerW, kShowerH, 4);
}

}  // namespace art
