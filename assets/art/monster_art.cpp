// The monsters. Every kind has the same five pictures; the game builds the
// names from "e" and the kind:
//
// name        archive  pattern   count  why this size
// ----------  -------  --------  -----  ------------------------------------------------
// eN_go       gdata    56 x 56   8      looped walk; kinds walk at 10, 9, 8, 9, 6, 9, 10
//                                        and 14 patterns a second. Every picture of a kind
//                                        has the same size, so swapping keeps the feet put.
// eN_jump     gdata    56 x 56   4/6/5  take-off 0..split (crouch, stretch, leave), fall
//                                        split..last; split/last 2/3 for kinds 1, 2, 4, 5, 7,
//                                        2/5 for kinds 3 and 6, 3/4 for kind 8.
// eN_alarm    gdata    56 x 56   4      frightened by water, once at 8 a second, resting on
//                                        the last pattern: wide eyes, drops, squashed.
// eN_fire     gdata    56 x 56   8      attack, once at 11 a second; the shot leaves after
//                                        pattern 4, so mouths and claws open at 4-5.
// eN_shot     gdata    24 x 16   1      the projectile flying right (spit, froth, ink).
//
// Feet: the game stands row BoxBottom on the floor: Height-2 (row 54) for kinds 1, 3,
// 4, 5, 7 and 8; Height-16 (row 40) for the slime, whose lowest rows ooze over the
// floor's edge; Height-5 (row 51) for the snail, which leaves a slime trail. Feet are
// centred on column 28. The hit box runs from column 11 to 44 and from row 5 down, so
// bodies stay inside it. Shots start at (27, 33) for the toad, (27, 14) for the crab
// and (27, 31) for the squid: mouths and claws sit just left of those spots.
#include "art/monster_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "art/art.h"
#include "art/draw_kit.h"
#include "art/level_art.h"
#include "common/monster_kinds.h"

namespace art {

namespace {
constexpr int kCell = 56;
constexpr int kShotW = 24, kShotH = 16;

// What one pattern asks of a body; each kind reads the parts it has.
struct Pose {
  double t = 0;           // walk phase, 0..1 over the cycle
  double stride = 1;      // how far legs swing (0 standing still)
  double bob = 0;         // body lift over the feet, px
  double lift = 0;        // the whole monster off the floor, px
  double sx = 1, sy = 1;  // squash and stretch about the feet
  double lean = 0;        // radians, positive tips the head down and forward
  double lunge = 0;       // body pushed forward, px
  double mouth = 0;       // 0 shut .. 1 wide open
  double puff = 0;        // cheeks / throat filling before a shot
  double fright = 0;      // 0 calm .. 1 eyes popping
  double tuck = 0;        // legs: -1 bent under a crouch, 0 standing, 1 dangling in the air
  double claw = 0;        // crab: the big claw raised 0..1
  bool blink = false;
  bool angry = false;
  int drops = -1;    // frightened: which spray of water drops to draw
  double shake = 0;  // shiver offset, px
};

void Fill(cairo_t* cr, Color c) {
  SetColor(cr, c);
  cairo_fill(cr);
}

// Strokes the current path as a round-capped ink line: mouths, brows, shut eyes.
void InkStroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
}

void Stick(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color c, double ow) {
  OutlinedStroke(
      cr,
      [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
      },
      width, c, ow);
}

void Bent(cairo_t* cr, double x0, double y0, double xm, double ym, double x1, double y1, double width, Color c,
          double ow) {
  OutlinedStroke(
      cr,
      [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, xm, ym);
        cairo_line_to(k, x1, y1);
      },
      width, c, ow);
}

// A cartoon eye looking ahead; frightened eyes grow and their pupils shrink.
void Eye(cairo_t* cr, double x, double y, double r, const Pose& p, double ow, double look = 1) {
  const double f = p.fright;
  if (p.blink && f < 0.1) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y - r * 0.2, r * 0.8, 0.3, std::numbers::pi - 0.3);
    InkStroke(cr, ow * 0.9);
    return;
  }
  const double rx = r * (1 + 0.25 * f), ry = r * (1.1 + 0.35 * f);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, x, y, rx, ry); }, Hex(0xFFFFFF), Hex(0xD3E2EC), -r * 0.15, -r * 0.2,
      ow * 0.8);
  const double pr = r * (0.55 - 0.25 * f);
  const double px = x + look * r * 0.35 * (1 - f), py = y + r * 0.1 * (1 - f);
  cairo_new_path(cr);
  cairo_arc(cr, px, py, pr, 0, 2 * std::numbers::pi);
  Fill(cr, pal::kInk);
  Highlight(cr, px - pr * 0.35, py - pr * 0.4, pr * 0.34, pr * 0.34, 0, 0.95);
  if (p.angry) {
    // A cross brow pulled down towards the front.
    cairo_new_path(cr);
    cairo_move_to(cr, x - rx * 1.0, y - ry * 1.15);
    cairo_line_to(cr, x + rx * 1.1, y - ry * 0.55);
    InkStroke(cr, ow * 1.1);
  }
}

// Water drops flung off a frightened monster, and a bead of sweat.
void FrightDrops(cairo_t* cr, int which, double cx, double top) {
  if (which < 0) return;
  Rng rng(900 + which);
  const double spread = 6 + which * 4;
  for (int k = 0; k < 4; ++k) {
    const double a = -std::numbers::pi / 2 + (k - 1.5) * 0.75 + rng.Range(-0.15, 0.15);
    const double d = spread + rng.Range(0, 4);
    WaterDrop(cr, cx + std::cos(a) * d * 0.95, top + 2 + std::sin(a) * d * 0.6, 1.6 + rng.Range(0, 0.8),
              a + std::numbers::pi / 2, 1.1);
  }
  WaterDrop(cr, cx - 11, top + 8 + which, 2.2, -0.4, 1.2);
}

// Sets the body's frame: off the floor, squashed about the feet, leaning about `pivotY`.
void BodyFrame(cairo_t* cr, const Pose& p, double pivotY) {
  cairo_translate(cr, p.lunge + p.shake, -p.bob);
  cairo_scale(cr, p.sx, p.sy);
  cairo_translate(cr, 0, pivotY);
  cairo_rotate(cr, p.lean);
  cairo_translate(cr, 0, -pivotY);
}

double Swing(const Pose& p, double offset) { return std::sin(2 * std::numbers::pi * (p.t + offset)) * p.stride; }
double Lift(const Pose& p, double offset) {
  return std::max(0.0, std::sin(2 * std::numbers::pi * (p.t + offset))) * p.stride;
}

// ---------------------------------------------------------------- kind 1: sewer rat

void Rat(cairo_t* cr, const Pose& p, double ow) {
  const Color fur = Hex(0x9E8E86), furDark = Hex(0x645552), pink = Hex(0xF5A3B5), belly = Hex(0xD8CCC4);
  // Tail first, behind everything, whipping with the walk.
  const double wag = std::sin(2 * std::numbers::pi * p.t) * 4 * p.stride + p.fright * 6;
  OutlinedStroke(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, -12, -10 - p.bob);
        cairo_curve_to(c, -20, -8 - p.bob, -23, -18 + wag, -21, -28 + wag);
      },
      2.6, pink, ow);
  // Four small feet: far pair darker, behind the body.
  for (int far = 1; far >= 0; --far) {
    const Color c = far ? Darker(pink, 0.25) : pink;
    for (int k = 0; k < 2; ++k) {
      const double phase = k * 0.5 + far * 0.25;
      const double x = (k == 0 ? -7 : 8) + Swing(p, phase) * 4 + p.tuck * (k == 0 ? -2 : 2);
      const double y = -Lift(p, phase) * 2.5 + p.tuck * 2.5;
      ToonShape(
          cr, [&](cairo_t* q) { EllipsePath(q, x + 1.5, y - 1.6, 4.2, 2.2); }, c, Darker(c, 0.2), 0, 1, ow * 0.8);
    }
  }
  cairo_save(cr);
  BodyFrame(cr, p, -12);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -3, -13, 14, 10.5); }, fur, furDark, 3, 3.5, ow);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 1, -7.5, 9, 4.5); }, belly, Darker(belly, 0.1), 0, 1, 0);
  // Head: a pointed snout, an ear and buck teeth.
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 5, -27, 5, 6, 0.35); }, fur, furDark, 1, 1, ow);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 5.4, -26.6, 2.6, 3.6, 0.35); }, pink, Darker(pink, 0.15), 0, 0, 0);
  auto head = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 2, -25);
    cairo_curve_to(c, 9, -28, 17, -23, 22, -17);
    cairo_curve_to(c, 23.5, -15, 22, -12, 19, -12 + p.mouth * 2);
    cairo_curve_to(c, 12, -10, 4, -11, 1, -16);
    cairo_curve_to(c, 0, -20, 0, -23, 2, -25);
    cairo_close_path(c);
  };
  ToonShape(cr, head, fur, furDark, 1.5, 2.5, ow);
  if (p.mouth > 0.2) {
    cairo_new_path(cr);
    EllipsePath(cr, 16.5, -11.5 + p.mouth, 4, 1.5 + p.mouth * 2.2);
    Fill(cr, Hex(0x4A1826));
  }
  ToonShape(
      cr, [&](cairo_t* c) { RoundedRect(c, 16.5, -12.5 + p.mouth * 0.5, 2.6, 3.6, 0.8); }, Hex(0xFFFFFF), Hex(0xE0E0E0),
      0, 0, 0.9);
  cairo_new_path(cr);
  cairo_arc(cr, 22, -16, 2.2, 0, 2 * std::numbers::pi);
  Fill(cr, pink);
  cairo_save(cr);
  cairo_set_line_width(cr, 0.8);
  SetColor(cr, WithAlpha(pal::kInk, 0.75));
  for (int i = -1; i <= 1; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, 19, -15);
    cairo_line_to(cr, 24.5, -15 + i * 3 - p.fright * 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  Eye(cr, 12, -21, 3.2, p, ow);
  Highlight(cr, -9, -19, 4.5, 2.2, -0.3, 0.55);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- kind 2: slime blob

void Slime(cairo_t* cr, const Pose& p, double ow) {
  const Color light = Hex(0x8EE04E), dark = Hex(0x4AA83A), goo = Hex(0x6CCB40);
  // Below the floor line the blob oozes over the edge: a glossy film and drips.
  if (p.lift < 1) {
    cairo_save(cr);
    const double wob = std::sin(2 * std::numbers::pi * p.t);
    auto ooze = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, -19, -1);
      cairo_line_to(c, 19, -1);
      cairo_curve_to(c, 18, 3, 14, 2, 12, 4);
      cairo_curve_to(c, 11, 9 + wob, 7, 12 + wob, 6, 4);
      cairo_curve_to(c, 2, 3, -3, 3, -5, 4);
      cairo_curve_to(c, -6, 7 - wob, -10, 8 - wob, -11, 4);
      cairo_curve_to(c, -14, 3, -18, 3, -19, -1);
      cairo_close_path(c);
    };
    ToonShape(cr, ooze, WithAlpha(goo, 0.92), WithAlpha(dark, 0.92), 0, 1.5, ow * 0.8);
    WaterDrop(cr, 8.5, 12 + wob * 1.5, 1.7, std::numbers::pi, 0.9);  // a slime bead about to fall
    cairo_new_path(cr);
    DropPath(cr, 8.5, 12 + wob * 1.5, 1.7, std::numbers::pi, 1.9);
    Fill(cr, WithAlpha(goo, 0.9));
    cairo_restore(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 0, -p.lift);
  BodyFrame(cr, p, -8);
  const double w = std::sin(2 * std::numbers::pi * p.t) * p.stride;
  auto body = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -18, 0);
    cairo_curve_to(c, -20, -9, -16, -22 - w, -6, -27 - w);
    cairo_curve_to(c, 2, -31, 10, -30, 15, -24 + w);
    cairo_curve_to(c, 20, -16, 21, -8, 18, 0);
    cairo_close_path(c);
  };
  ToonShape(cr, body, light, dark, 4, 4, ow);
  // Bits floating in the jelly.
  Bubble(cr, -8, -10, 2.4, 0.9);
  Bubble(cr, 11, -6, 1.6, 0.8);
  Highlight(cr, -9, -21, 4, 2.2, -0.7, 0.85);
  Highlight(cr, -3, -26, 1.5, 1.5, 0, 0.8);
  // A single wobbly stalk-less pair of eyes and a grin.
  Eye(cr, 3, -18, 4.2, p, ow * 0.8);
  Eye(cr, 12, -18, 3.6, p, ow * 0.8);
  cairo_new_path(cr);
  if (p.mouth > 0.2 || p.fright > 0.5) {
    const double m = std::max(p.mouth, p.fright * 0.6);
    EllipsePath(cr, 10, -9, 3.5 + m * 2, 1.5 + m * 3);
    Fill(cr, Hex(0x1F4A14));
    if (p.mouth > 0.5) {  // a blob of tongue
      cairo_new_path(cr);
      EllipsePath(cr, 11, -7 + m, 2.5, 1.5);
      Fill(cr, Hex(0xF07A8A));
    }
  } else {
    cairo_arc(cr, 9, -12, 4, 0.35, std::numbers::pi - 0.35);
    InkStroke(cr, ow * 0.8);
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------- kind 3: spitting toad

void Toad(cairo_t* cr, const Pose& p, double ow) {
  const Color light = Hex(0xFFA545), dark = Hex(0xC95A26), cream = Hex(0xFFE2A6);
  // Hind leg folded at the back, front leg stepping.
  const double hop = Lift(p, 0) * 2.0;
  cairo_save(cr);
  BodyFrame(cr, p, -10);
  if (p.tuck > 0.5) {
    Bent(cr, -10, -8, -16, 0, -20, 4, 5, dark, ow);  // legs trail in the air
  } else {
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, -11, -5 + hop * 0.3, 8, 5.5, -0.2); }, light, dark, 1, 2, ow);
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, -13, -1, 6, 2.2); }, dark, Darker(dark, 0.2), 0, 0, ow * 0.8);
  }
  auto body = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -17, -4);
    cairo_curve_to(c, -20, -17, -10, -26, 2, -26);
    cairo_curve_to(c, 14, -26, 20, -18, 19, -8);
    cairo_curve_to(c, 12, -1, -10, 0, -17, -4);
    cairo_close_path(c);
  };
  ToonShape(cr, body, light, dark, 3, 3.5, ow);
  // Throat sac swells before a shot.
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 7, -6 - p.puff, 10 + p.puff * 2, 4.5 + p.puff * 3.5); }, cream,
      Darker(cream, 0.08), 0, 1, p.puff > 0.3 ? ow * 0.7 : 0);
  for (auto s : {std::pair{-9.0, -17.0}, std::pair{-3.0, -21.0}, std::pair{-13.0, -10.0}}) {
    cairo_new_path(cr);
    cairo_arc(cr, s.first, s.second, 2.2, 0, 2 * std::numbers::pi);
    Fill(cr, Darker(light, 0.2));
  }
  // Eye bumps on top.
  for (double ex : {1.0, 11.0})
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, ex, -25, 5.5, 5); }, light, dark, 1, 1.5, ow);
  Eye(cr, 1, -26, 3.6, p, ow * 0.8);
  Eye(cr, 11, -26, 3.6, p, ow * 0.8);
  // The mouth: a wide line, or a round gape with a pink inside when spitting.
  if (p.mouth > 0.15) {
    auto gape = [&](cairo_t* c) { EllipsePath(c, 15, -14, 4 + p.mouth * 1.5, 1 + p.mouth * 4); };
    ToonShape(cr, gape, Hex(0x5A1A28), Hex(0x3A0E18), 0, 0, ow * 0.8);
    cairo_new_path(cr);
    EllipsePath(cr, 15, -12 + p.mouth * 2, 2.6, 1.4 * p.mouth);
    Fill(cr, Hex(0xFF7A8A));
  } else {
    cairo_new_path(cr);
    cairo_move_to(cr, 2, -14);
    cairo_curve_to(cr, 8, -11, 14, -12, 18.5, -15);
    InkStroke(cr, ow * 0.8);
  }
  Highlight(cr, -8, -21, 4, 2, -0.3, 0.7);
  cairo_restore(cr);
  // The near front leg stands in front of the belly.
  if (p.tuck <= 0.5) {
    const double fx = 11 + Swing(p, 0) * 2;
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, fx, -4.5 - hop - p.bob * 0.5, 2.8, 4.5, -0.25); }, light, dark, 0.5, 1,
        ow * 0.9);
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, fx + 2.5, -1.4 - hop, 4, 1.8); }, light, dark, 0, 0.8, ow * 0.8);
  } else {
    Bent(cr, 8, -8 - p.bob, 12, -4 - p.bob, 10, 2, 3.2, light, ow);
  }
}

// ---------------------------------------------------------------- kind 4: spiky crab

void Crab(cairo_t* cr, const Pose& p, double ow) {
  const Color light = Hex(0xF0524A), dark = Hex(0xA82832), leg = Hex(0xD23C3C), spike = Hex(0xFFD6C8);
  // Six scuttling legs, three a side, tips on the floor.
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 3; ++k) {
      const double ph = k * 0.33 + (side > 0 ? 0.5 : 0);
      const double up = Lift(p, ph) * 3 + std::max(0.0, p.tuck) * 3;
      const double hx = side * (4 + k * 3.5), tx = side * (11 + k * 3.5) + Swing(p, ph) * 2;
      const Color c = k == 1 ? Darker(leg, 0.15) : leg;
      Bent(cr, hx, -10 - p.bob, tx - side * 1, -8 - p.bob * 0.5 - up, tx + side * 1.5, -1.2 - up + p.tuck * 2, 2.4, c,
           ow * 0.9);
    }
  cairo_save(cr);
  BodyFrame(cr, p, -12);
  // The small claw at the back.
  Bent(cr, -12, -14, -17, -16, -18, -20, 3, leg, ow);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -18, -23, 3.5, 4.5, -0.3); }, light, dark, 0.5, 1, ow);
  // Eyes on stalks.
  for (double sx : {2.0, 9.0}) Stick(cr, sx, -18, sx + 1, -27 - p.fright * 3, 1.8, leg, ow * 0.8);
  // The shell with spikes along the top.
  auto spikes = [&](cairo_t* c) {
    for (int i = -2; i <= 2; ++i) {
      const double a = -std::numbers::pi / 2 + i * 0.5;
      const double bx = std::cos(a) * 13, by = -13 + std::sin(a) * 9;
      const double nx = -std::sin(a), ny = std::cos(a);
      cairo_new_sub_path(c);
      cairo_move_to(c, bx - 3 * nx, by - 3 * ny);
      cairo_line_to(c, std::cos(a) * 19, -13 + std::sin(a) * 15);
      cairo_line_to(c, bx + 3 * nx, by + 3 * ny);
      cairo_close_path(c);
    }
  };
  ToonShape(cr, spikes, spike, Darker(spike, 0.25), 0.5, 0.5, ow * 0.8);
  auto shell = [&](cairo_t* c) { EllipsePath(c, 0, -12, 15, 9.5); };
  ToonShape(cr, shell, light, dark, 2.5, 3.5, ow);
  Highlight(cr, -6, -17, 4.5, 2, -0.25, 0.7);
  Eye(cr, 3, -29 - p.fright * 3, 3.1, p, ow * 0.75);
  Eye(cr, 10, -28 - p.fright * 3, 3.1, p, ow * 0.75);
  // A little mouth under the eyes.
  cairo_new_path(cr);
  if (p.fright > 0.5) {
    EllipsePath(cr, 10, -10, 2.2, 2.6);
    Fill(cr, Hex(0x4A1020));
  } else {
    cairo_move_to(cr, 7, -11);
    cairo_curve_to(cr, 9, -9, 11, -9, 13, -11);
    InkStroke(cr, ow * 0.7);
  }
  // The big claw: resting in front, or raised like a nozzle to spit.
  const double cl = p.claw;
  const double ex = 13 + cl * 1, ey = -13 - cl * 12;     // elbow
  const double hx = 15 + cl * 0.5, hy = -9 - cl * 21.5;  // pincer centre
  Bent(cr, 8, -12, ex, ey, hx - 2, hy + 2, 3.6, leg, ow);
  const double open = 0.25 + p.mouth * 0.6;
  const double ang = -cl * 0.9;  // the pincer points right when resting, up-right when raised
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  cairo_rotate(cr, ang);
  auto upper = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -4, 0);
    cairo_curve_to(c, -3, -7, 6, -8, 9, -1 - open * 3);
    cairo_curve_to(c, 5, -2, 1, -1, -4, 0);
    cairo_close_path(c);
  };
  auto lower = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -4, 0);
    cairo_curve_to(c, -2, 5, 5, 5, 8, 1 + open * 3);
    cairo_curve_to(c, 4, 1, 0, 1, -4, 0);
    cairo_close_path(c);
  };
  ToonShape(cr, lower, light, dark, 0.5, 1, ow);
  ToonShape(cr, upper, light, dark, 0.5, 1.5, ow);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -3, 0, 4.5, 4); }, light, dark, 0.5, 1, ow);
  Highlight(cr, 0, -3.5, 2, 1, -0.2, 0.7);
  cairo_restore(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- kind 5: horned beetle

void Beetle(cairo_t* cr, const Pose& p, double ow) {
  const Color shell = Hex(0x4C6EF2), shellDark = Hex(0x24309A), legC = Hex(0x2A2F4A), horn = Hex(0xFFC94A);
  // Three legs a side in a tripod gait: the far side behind the body and darker,
  // the near side in front of the shell's rim.
  auto legs = [&](int far) {
    for (int k = 0; k < 3; ++k) {
      const double ph = (k % 2) * 0.5 + far * 0.5;
      const double hx = -5 + k * 5, tx = -13 + k * 11 + Swing(p, ph) * 3 + far * 2;
      const double up = Lift(p, ph) * 2.5 + std::max(0.0, p.tuck) * 3;
      // Jointed legs: up and out to a knee, then down to the floor.
      const double kx = hx + (tx - hx) * 0.7, ky = -9 - p.bob - up * 0.5;
      Bent(cr, hx, -6 - p.bob, kx, ky, tx, -1.2 - up, 1.7, far ? Darker(legC, 0.3) : Lighter(legC, 0.25), ow * 0.8);
    }
  };
  legs(1);
  cairo_save(cr);
  BodyFrame(cr, p, -10);
  // Head with a big curved horn.
  auto hornPath = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 11, -12);
    cairo_curve_to(c, 16, -14, 19, -19 - p.mouth * 2, 18, -27 - p.mouth * 3);
    cairo_curve_to(c, 21, -22, 20, -13, 16, -8);
    cairo_close_path(c);
  };
  ToonShape(cr, hornPath, horn, Darker(horn, 0.3), 0.5, 0.5, ow * 0.9);
  // Domed shell: two wing cases with a seam, and gold spots.
  auto dome = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -16, -6);
    cairo_curve_to(c, -17, -20, -6, -27, 2, -26);
    cairo_curve_to(c, 10, -25, 14, -17, 12, -6);
    cairo_curve_to(c, 4, -3, -8, -3, -16, -6);
    cairo_close_path(c);
  };
  ToonShapeGradient(cr, dome, -27, -3, Hex(0x7C9CFF), shell, shellDark, 2.5, 3.5, ow);
  cairo_new_path(cr);
  cairo_move_to(cr, 3, -25.5);
  cairo_curve_to(cr, 0, -18, -4, -10, -6, -4.5);
  cairo_set_line_width(cr, ow * 0.7);
  SetColor(cr, WithAlpha(pal::kInk, 0.8));
  cairo_stroke(cr);
  for (auto s : {std::pair{-9.0, -15.0}, std::pair{-3.0, -20.0}, std::pair{5.0, -16.0}, std::pair{-10.0, -8.5}}) {
    cairo_new_path(cr);
    cairo_arc(cr, s.first, s.second, 1.8, 0, 2 * std::numbers::pi);
    Fill(cr, Hex(0xFFD65A));
  }
  // A bright sheen across the shell.
  Highlight(cr, -4, -22, 6, 1.8, -0.45, 0.75);
  Highlight(cr, -11, -16, 1.5, 1.5, 0, 0.6);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 13, -9, 5.5, 5); }, Hex(0x3A3F62), Hex(0x22263E), 1, 1, ow);
  // Mandibles that snap when it charges.
  const double m = p.mouth;
  Stick(cr, 16, -7, 19.5 + m, -7.5 - m * 2.5, 1.5, horn, ow * 0.7);
  Stick(cr, 16, -5, 19.5 + m, -4 + m * 2.5, 1.5, horn, ow * 0.7);
  Eye(cr, 14, -11, 2.6, p, ow * 0.7);
  cairo_restore(cr);
  legs(0);
}

// ---------------------------------------------------------------- kind 6: racing snail

void Snail(cairo_t* cr, const Pose& p, double ow) {
  const Color skin = Hex(0xF2DC7A), skinDark = Hex(0xC2A048), shell = Hex(0xEC6AAE), shellDark = Hex(0xA23A7A);
  // The slime trail it leaves, glossy on the floor behind.
  if (p.lift < 1) {
    cairo_save(cr);
    cairo_new_path(cr);
    RoundedRect(cr, -25, -1.2, 27, 4, 2);
    const Pattern g(cairo_pattern_create_linear(-25, 0, 2, 0));
    cairo_pattern_add_color_stop_rgba(g.get(), 0, 0.75, 0.95, 0.7, 0);
    cairo_pattern_add_color_stop_rgba(g.get(), 1, 0.8, 1, 0.75, 0.75);
    cairo_set_source(cr, g.get());
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_rectangle(cr, -14, -0.6, 12, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 0, -p.lift);
  // The foot stretches forward and gathers up: a snail's stride.
  const double st = std::sin(2 * std::numbers::pi * p.t) * p.stride;
  const double front = 14 + st * 2, back = -17 + std::max(0.0, -st) * 2;
  cairo_save(cr);
  BodyFrame(cr, p, -8);
  auto foot = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, back, 0);
    cairo_curve_to(c, back - 2, -4, back + 2, -7, back + 6, -7);
    cairo_line_to(c, front - 9, -8);
    // The neck rises to the head at the front.
    cairo_curve_to(c, front - 8, -16, front - 7, -22, front - 3, -24);
    cairo_curve_to(c, front + 1, -25, front + 4, -21, front + 3, -16);
    cairo_curve_to(c, front + 3, -10, front + 3, -4, front, 0);
    cairo_close_path(c);
  };
  ToonShape(cr, foot, skin, skinDark, 1.5, 2.5, ow);
  // Eye stalks with racing goggles.
  const double ey = -31 - p.fright * 2;
  Stick(cr, front - 4, -22, front - 5 + p.lean * 4, ey + 3, 1.8, skin, ow * 0.8);
  Stick(cr, front - 1, -22, front + 2 + p.lean * 4, ey + 2, 1.8, skin, ow * 0.8);
  Eye(cr, front - 5 + p.lean * 4, ey, 2.6, p, ow * 0.7);
  Eye(cr, front + 2 + p.lean * 4, ey - 1, 2.6, p, ow * 0.7);
  StrokeLine(cr, front - 9, ey + 1, front + 6, ey - 1, 1.3, Hex(0xE8322E));
  // Mouth: a grin, or a gasp.
  cairo_new_path(cr);
  if (p.mouth > 0.2 || p.fright > 0.5) {
    EllipsePath(cr, front + 0.5, -14, 1.6, 1.5 + std::max(p.mouth, p.fright * 0.6) * 1.5);
    Fill(cr, Hex(0x4A2010));
  } else {
    cairo_arc(cr, front, -16, 2.4, 0.3, std::numbers::pi * 0.8);
    cairo_set_line_width(cr, ow * 0.6);
    SetColor(cr, pal::kInk);
    cairo_stroke(cr);
  }
  // The shell: a spiral with a racing stripe and number.
  const double scx = -6, scy = -15 + st * 0.6;
  ToonShapeGradient(
      cr, [&](cairo_t* c) { EllipsePath(c, scx, scy, 11.5, 11); }, scy - 11, scy + 11, Lighter(shell, 0.2), shell,
      shellDark, 2.5, 3, ow);
  cairo_save(cr);
  cairo_new_path(cr);
  for (int i = 0; i <= 60; ++i) {
    const double a = i * 0.2 + 0.6;
    const double r = 1 + i * 0.15;
    const double x = scx + std::cos(a) * r, y = scy + std::sin(a) * r;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, WithAlpha(shellDark, 0.9));
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  EllipsePath(cr, scx, scy, 10.5, 10);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, scx - 14, scy - 2.5, 28, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
  cairo_restore(cr);
  Highlight(cr, scx - 5, scy - 7, 3.5, 1.8, -0.6, 0.8);
  cairo_restore(cr);
  cairo_restore(cr);
  // Speed puffs behind while it races.
  if (p.stride > 0.5) {
    for (int k = 0; k < 2; ++k) {
      const double a = std::fmod(p.t + k * 0.5, 1.0);
      cairo_new_path(cr);
      cairo_arc(cr, -17 - a * 5, -5 - k * 4, 1.5 + a * 1.5, 0, 2 * std::numbers::pi);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.5 * (1 - a));
      cairo_fill(cr);
    }
  }
}

// ---------------------------------------------------------------- kind 7: ink squid

void Squid(cairo_t* cr, const Pose& p, double ow) {
  const Color light = Hex(0xA86AF0), dark = Hex(0x5E2EA8), sucker = Hex(0xFFB8E0);
  cairo_save(cr);
  cairo_translate(cr, 0, -p.lift);
  // Tentacles: the squid walks on them, two pairs stepping in turn.
  for (int k = 0; k < 4; ++k) {
    const double ph = k * 0.25;
    const double root = -8 + k * 5.5;
    const double tip = root + (k - 1.5) * 3 + Swing(p, ph) * 3;
    const double up = Lift(p, ph) * 3 + std::max(0.0, p.tuck) * 2;
    const Color c = (k % 2) ? Darker(light, 0.12) : light;
    OutlinedStroke(
        cr,
        [&](cairo_t* q) {
          cairo_move_to(q, root, -14 - p.bob);
          cairo_curve_to(q, root + 1, -8 - p.bob, tip - 3, -3 - up, tip + 2, -1.5 - up + std::max(0.0, p.tuck) * 2);
        },
        3.2, c, ow * 0.85);
    cairo_new_path(cr);
    cairo_arc(cr, root + (tip - root) * 0.5, -6 - up * 0.5 - p.bob * 0.5, 0.8, 0, 2 * std::numbers::pi);
    Fill(cr, sucker);
  }
  cairo_save(cr);
  BodyFrame(cr, p, -14);
  // The funnel it squirts ink through, pointing ahead.
  const double fo = p.mouth;
  auto funnel = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 8, -19);
    cairo_line_to(c, 15 + fo * 2, -17.5 - fo * 2);
    cairo_line_to(c, 15 + fo * 2, -11.5 + fo * 2);
    cairo_line_to(c, 8, -12);
    cairo_close_path(c);
  };
  ToonShape(cr, funnel, Lighter(light, 0.1), dark, 0.5, 1, ow * 0.9);
  cairo_new_path(cr);
  EllipsePath(cr, 15 + fo * 2, -14.5, 1 + fo * 0.4, 2 + fo * 1.6);
  Fill(cr, Hex(0x2A0E40));
  // Head and mantle, a tall rounded cone leaning back.
  auto mantle = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -11, -12);
    cairo_curve_to(c, -14, -24, -12, -37, -5, -43);
    cairo_curve_to(c, -2, -46, 2, -46, 4, -42);
    cairo_curve_to(c, 10, -35, 13, -22, 10, -12);
    cairo_curve_to(c, 4, -9, -5, -9, -11, -12);
    cairo_close_path(c);
  };
  ToonShapeGradient(cr, mantle, -46, -9, Lighter(light, 0.15), light, dark, 2.5, 3, ow);
  // Fins at the top.
  auto fin = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -6, -40);
    cairo_curve_to(c, -12, -42, -15, -36, -12, -33);
    cairo_close_path(c);
    cairo_new_sub_path(c);
    cairo_move_to(c, 4, -40);
    cairo_curve_to(c, 9, -41, 11, -36, 8, -33);
    cairo_close_path(c);
  };
  ToonShape(cr, fin, light, dark, 0.5, 0.5, ow * 0.8);
  for (auto s : {std::pair{-6.0, -33.0}, std::pair{0.0, -37.0}, std::pair{-2.0, -29.0}}) {
    cairo_new_path(cr);
    cairo_arc(cr, s.first, s.second, 1.6, 0, 2 * std::numbers::pi);
    Fill(cr, WithAlpha(sucker, 0.7));
  }
  Eye(cr, 2, -21, 4.6, p, ow * 0.8);
  Eye(cr, -6, -21, 3.4, p, ow * 0.7, 1.2);
  Highlight(cr, -6, -37, 2, 4, 0.3, 0.7);
  cairo_restore(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- kind 8: hopping critter

void Critter(cairo_t* cr, const Pose& p, double ow) {
  const Color fur = Hex(0xFFD23F), furDark = Hex(0xD08A14), belly = Hex(0xFFF4C8), foot = Hex(0xF08A3A);
  cairo_save(cr);
  cairo_translate(cr, 0, -p.lift);
  // Big springy hind feet; tucked up in the air, flat and wide in a crouch.
  const double legUp = std::max(0.0, p.tuck);
  const double crouch = std::max(0.0, -p.tuck);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, -6 - crouch * 2, -8 - p.bob * 0.5 - legUp * 3, 6.5, 5.5, -0.5); },
      Darker(fur, 0.08), furDark, 1, 1.5, ow);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 2, -1.8 - legUp * 4, 7 + crouch * 1.5, 2.4, legUp * 0.4); }, foot,
      Darker(foot, 0.25), 0, 1, ow);
  cairo_save(cr);
  BodyFrame(cr, p, -16);
  // Antennae with bobbles that trail behind the hops.
  const double sw = -p.bob * 0.25 + p.fright * 2;
  for (int k = 0; k < 2; ++k) {
    const double bx = 2 + k * 5, tx = -2 + k * 6 + sw, ty = -36 - k * 1 + p.bob * 0.3 - p.fright * 1.5;
    auto antenna = [&](cairo_t* c) {
      cairo_move_to(c, bx, -28);
      cairo_curve_to(c, bx, -34, tx + 1, -36, tx, ty);
    };
    OutlinedStroke(cr, antenna, 1.4, furDark, ow * 0.7);
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, tx, ty, 2.6, 2.6); }, Hex(0xFF6A8A), Hex(0xC23A5A), 0.3, 0.5, ow * 0.7);
  }
  // The round fluffy body with a tuft.
  ToonShape(
      cr, [&](cairo_t* c) { WobblyEllipsePath(c, 0, -17, 13, 12, 0.05, 7, 0.4); }, fur, furDark, 2.5, 3, ow);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 4, -11, 7, 5.5); }, belly, Darker(belly, 0.08), 0, 1, 0);
  Highlight(cr, -6, -23, 3.5, 2, -0.6, 0.8);
  Eye(cr, 5, -20, 3.8, p, ow * 0.8);
  Eye(cr, 11.5, -19, 3.0, p, ow * 0.7);
  // Buck-toothed grin, or a snap when it bites.
  cairo_new_path(cr);
  if (p.mouth > 0.2 || p.fright > 0.5) {
    const double m = std::max(p.mouth, p.fright * 0.5);
    EllipsePath(cr, 10, -11, 2.6 + m, 1 + m * 2.5);
    Fill(cr, Hex(0x5A1A20));
  } else {
    cairo_move_to(cr, 6, -13);
    cairo_curve_to(cr, 8, -11, 11, -11, 13, -13.5);
    InkStroke(cr, ow * 0.7);
  }
  ToonShape(
      cr, [&](cairo_t* c) { RoundedRect(c, 8.6, -12.8 + p.mouth, 2.6, 3, 0.6); }, Hex(0xFFFFFF), Hex(0xE0E0E0), 0, 0,
      0.8);
  // Little front paws.
  const double pw = Swing(p, 0.25);
  ToonShape(
      cr, [&](cairo_t* c) { EllipsePath(c, 7 + pw + p.mouth * 3, -5.5 - p.mouth * 2 + p.tuck, 2.6, 2); }, fur, furDark,
      0, 0.6, ow * 0.8);
  cairo_restore(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- poses

// Split and last fall pattern of a kind's jump, as the game animates them.
void JumpSplit(int kind, int* split, int* last) {
  const kinds::MonsterKind* entry = kinds::FindMonsterKind(kind);
  if (!entry) entry = &kinds::kMonsterKinds[0];
  *split = entry->jumpSplit;
  *last = entry->jumpLastFall;
}

Pose MakePose(int kind, MonsterAnim anim, int f) {
  Pose p;
  switch (anim) {
    case MonsterAnim::Go: {
      p.t = f / 8.0;
      const double s = std::sin(2 * std::numbers::pi * p.t), s2 = std::abs(s);
      p.bob = 1.0 * s2;
      p.sx = 1 + 0.025 * std::cos(4 * std::numbers::pi * p.t);
      p.sy = 1 / p.sx;
      p.blink = (f == 5);
      if (kind == 2) {  // the slime heaves itself along
        p.sx = 1 + 0.08 * s;
        p.sy = 1 / p.sx;
        p.lean = 0.05 * s;
        p.bob = 0;
      } else if (kind == 6) {
        p.bob = 0;
        p.sx = p.sy = 1;
      } else if (kind == 8) {  // one hop per cycle
        const double lifts[8] = {0, 2, 6, 8.5, 8.5, 6, 2, 0};
        const double squash[8] = {0.82, 1.12, 1.08, 1.0, 1.0, 1.02, 1.08, 0.9};
        const double tucks[8] = {-1, 0.2, 1, 1, 1, 0.6, 0.1, -0.6};
        p.lift = lifts[f];
        p.sy = squash[f];
        p.sx = 1 / std::sqrt(p.sy);
        p.tuck = tucks[f];
        p.bob = 0;
        p.stride = 0.6;
      } else if (kind == 5) {
        p.bob = 0.5 * s2;
      }
      break;
    }
    case MonsterAnim::Jump: {
      int split = 2, last = 3;
      JumpSplit(kind, &split, &last);
      p.stride = 0;
      if (f < split) {
        // Take-off: crouch (and crouch deeper for the critter), then stretch.
        const bool stretch = (f == split - 1);
        if (stretch) {
          p.sy = 1.2;
          p.sx = 0.86;
          p.tuck = 0.1;
        } else {
          p.sy = 0.74 - (kind == 8 ? f * 0.06 : 0);
          p.sx = 1.2 + (kind == 8 ? f * 0.04 : 0);
          p.tuck = -1;
          p.lean = 0.08;
        }
      } else if (f == split) {  // leaving the floor
        p.lift = 3;
        p.sy = 1.12;
        p.sx = 0.92;
        p.tuck = 1;
        p.lean = -0.06;
      } else {  // falling: flailing, then bracing for the landing
        const int k = f - split;
        p.lift = 2;
        p.sy = 1.04;
        p.sx = 0.97;
        p.tuck = (f == last) ? 0.4 : 1;
        p.fright = 0.35;
        p.lean = (k % 2) ? 0.05 : -0.05;
        p.t = k * 0.25;
        p.stride = 0.6;
      }
      break;
    }
    case MonsterAnim::Alarm: {
      const double lifts[4] = {3, 1.5, 0, 0};
      const double sys[4] = {1.14, 1.04, 0.86, 0.8};
      p.lift = lifts[f];
      p.sy = sys[f];
      p.sx = 1 / std::sqrt(p.sy) * (f >= 2 ? 1.04 : 1);
      p.fright = f == 0 ? 0.7 : 1;
      p.drops = f;
      p.stride = 0;
      p.tuck = f == 0 ? 0.6 : -0.4;
      p.shake = f == 3 ? -1 : 0;
      p.lean = f >= 2 ? -0.08 : 0;
      break;
    }
    case MonsterAnim::Fire: {
      const double leans[8] = {0, -0.06, -0.12, -0.16, 0.1, 0.12, 0.05, 0};
      const double lunges[8] = {0, -1, -2, -2.5, 2.5, 3, 1.5, 0};
      const double mouths[8] = {0, 0, 0.05, 0.05, 0.9, 1, 0.45, 0.1};
      const double puffs[8] = {0, 0.3, 0.6, 1, 0.2, 0, 0, 0};
      const double claws[8] = {0.2, 0.5, 0.8, 1, 1, 1, 0.7, 0.3};
      p.lean = leans[f];
      p.lunge = lunges[f];
      p.mouth = mouths[f];
      p.puff = puffs[f];
      p.claw = claws[f];
      p.angry = f >= 1 && f <= 6;
      p.sy = 1 + p.puff * 0.05 - (f == 4 ? 0.04 : 0);
      p.sx = 1 / p.sy;
      p.stride = 0;
      if (kind == 4) {  // the crab stays low and squares up instead of leaning
        p.lean *= 0.3;
        p.lunge *= 0.4;
      }
      if (kind == 7) p.lunge *= 0.4;  // the squid squirts, it does not lunge
      if (kind == 1) p.lunge *= 0.3;  // the rat's snout is already at the cell's edge
      break;
    }
  }
  return p;
}

void DrawKind(cairo_t* cr, int kind, const Pose& p, double ow) {
  switch (kind) {
    case 1:
      Rat(cr, p, ow);
      break;
    case 2:
      Slime(cr, p, ow);
      break;
    case 3:
      Toad(cr, p, ow);
      break;
    case 4:
      Crab(cr, p, ow);
      break;
    case 5:
      Beetle(cr, p, ow);
      break;
    case 6:
      Snail(cr, p, ow);
      break;
    case 7:
      Squid(cr, p, ow);
      break;
    default:
      Critter(cr, p, ow);
      break;
  }
}

double BodyTop(int kind) {
  switch (kind) {
    case 2:
      return -20;  // only 40 rows above its floor row: drops round the eyes
    case 7:
      return -36;  // drops round the eyes: the mantle already reaches the top
    case 8:
      return -32;
    default:
      return -30;
  }
}

// ---------------------------------------------------------------- shots

void Shot(cairo_t* cr, int kind, double ow) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color light, dark;
  switch (kind) {
    case 3:
      light = Hex(0xB6F05A);
      dark = Hex(0x5EA82A);
      break;  // toad spit
    case 4:
      light = Hex(0xFFB060);
      dark = Hex(0xD8602A);
      break;  // crab froth
    case 7:
      light = Hex(0x9C5CE0);
      dark = Hex(0x3A1470);
      break;  // squid ink
    case 2:
      light = Hex(0x8EE04E);
      dark = Hex(0x4AA83A);
      break;
    default:
      light = Hex(0xE0E8F0);
      dark = Hex(0x8A9AB0);
      break;
  }
  // Streaks behind, then the blob.
  for (int i = 0; i < 3; ++i) {
    StrokeLine(cr, 2 + i * 2, 4 + i * 4, 9 + i, 4 + i * 4, 1.5, WithAlpha(Lighter(light, 0.3), 0.65));
  }
  if (kind == 4) {
    Rng rng(44);
    for (int k = 0; k < 5; ++k) {
      const double x = 10 + rng.Range(0, 9), y = 4 + rng.Range(0, 8), r = 2 + rng.Range(0, 1.8);
      ToonShape(
          cr, [&](cairo_t* c) { EllipsePath(c, x, y, r, r); }, light, dark, 0.5, 0.6, ow * 0.7);
      Highlight(cr, x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.25, -0.5, 0.9);
    }
    ToonShape(
        cr, [&](cairo_t* c) { EllipsePath(c, 17, 8, 4.2, 4.2); }, Lighter(light, 0.2), dark, 0.6, 0.8, ow * 0.8);
    Highlight(cr, 15.5, 6.5, 1.4, 1, -0.5, 0.95);
  } else {
    auto glob = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, 7, 8);
      cairo_curve_to(c, 10, 4, 13, 2.5, 17, 2.5);
      cairo_curve_to(c, 21, 2.5, 22.5, 5, 22.5, 8);
      cairo_curve_to(c, 22.5, 11, 21, 13.5, 17, 13.5);
      cairo_curve_to(c, 13, 13.5, 10, 12, 7, 8);
      cairo_close_path(c);
    };
    ToonShape(cr, glob, light, dark, 1, 1.2, ow);
    Highlight(cr, 15.5, 5.5, 2.4, 1.2, -0.2, 0.9);
    if (kind == 7) {  // ink spatters
      for (auto d : {std::pair{5.0, 3.0}, std::pair{4.0, 12.5}}) {
        cairo_new_path(cr);
        cairo_arc(cr, d.first, d.second, 1.3, 0, 2 * std::numbers::pi);
        Fill(cr, dark);
      }
    }
  }
  cairo_restore(cr);
}

const char* AnimSuffix(MonsterAnim a) {
  switch (a) {
    case MonsterAnim::Go:
      return "_go";
    case MonsterAnim::Jump:
      return "_jump";
    case MonsterAnim::Alarm:
      return "_alarm";
    default:
      return "_fire";
  }
}

}  // namespace

int MonsterPatternCount(int kind, MonsterAnim anim) {
  switch (anim) {
    case MonsterAnim::Go:
      return 8;
    case MonsterAnim::Jump: {
      int split = 2, last = 3;
      JumpSplit(kind, &split, &last);
      return last + 1;
    }
    case MonsterAnim::Alarm:
      return 4;
    default:
      return 8;
  }
}

int MonsterFeetRow(int kind) { return kind == 2 ? kCell - 16 : kind == 6 ? kCell - 5 : kCell - 2; }

void DrawMonsterPose(cairo_t* cr, int kind, MonsterAnim anim, int pattern, double x, double feetY, double scale,
                     bool faceLeft) {
  Pose p = MakePose(kind, anim, pattern);
  // Long and wide bodies take only part of the squash, or they would leave their cell.
  if (kind != 2 && kind != 8) p.sx = std::min(p.sx, 1.07);
  if (kind == 4 || kind == 5) p.sx = std::min(p.sx, 1.03);
  if (kind == 7) p.sy = 1 + (p.sy - 1) * 0.3;
  cairo_save(cr);
  cairo_translate(cr, x, feetY);
  cairo_scale(cr, faceLeft ? -scale : scale, scale);
  // A 2 px outline at game size and above; smaller drawings get a finer one.
  const double ow = scale >= 1 ? 2.0 / scale : 2.0;
  DrawKind(cr, kind, p, ow);
  if (p.drops >= 0) FrightDrops(cr, p.drops, 2, BodyTop(kind) - p.lift);
  cairo_restore(cr);
}

void DrawMonsterShot(cairo_t* cr, int kind, double x, double y, double scale, bool flyingLeft) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (flyingLeft) {
    cairo_translate(cr, kShotW * scale, 0);
    cairo_scale(cr, -scale, scale);
  } else {
    cairo_scale(cr, scale, scale);
  }
  Shot(cr, kind, 1.8 / std::max(1.0, scale));
  cairo_restore(cr);
}

void DrawMonsterArt(ArtBook& book) {
  const MonsterAnim anims[] = {MonsterAnim::Go, MonsterAnim::Jump, MonsterAnim::Alarm, MonsterAnim::Fire};
  for (const kinds::MonsterKind& entry : kinds::kMonsterKinds) {
    const int kind = entry.number;
    const std::string base = kinds::PictureName(entry);
    for (MonsterAnim a : anims) {
      const int n = MonsterPatternCount(kind, a);
      Surface s = PaintSheet(kCell, kCell, n, [&](cairo_t* cr, int f) {
        DrawMonsterPose(cr, kind, a, f, kCell / 2.0, MonsterFeetRow(kind), 1.0);
      });
      AddLevelPicture(book, (base + AnimSuffix(a)).c_str(), "gdata", std::move(s), kCell, kCell, n);
    }
    Surface shot = PaintSheet(kShotW, kShotH, 1, [&](cairo_t* cr, int) { DrawMonsterShot(cr, kind, 0, 0, 1.0); });
    AddLevelPicture(book, (base + "_shot").c_str(), "gdata", std::move(shot), kShotW, kShotH, 1);
  }
}

}  // namespace art
