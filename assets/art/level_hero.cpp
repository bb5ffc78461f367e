// The hero at play size: a posable side view (walking, repairing, tumbling), a
// front view (the victory hop) and the little ghost. Same colours and parts as
// the big hero of the title, with fewer details so it reads at 66 px tall.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "art/hero_palette.h"
#include "art/level_art.h"

namespace art {

namespace {

using namespace hero;

// A fainting hero loses colour: every tone is pulled towards a pale blue-grey.
struct Paint {
  // 0 leaves colours alone and 1 fades hardest. Even then the weight handed to Mix is 0.75, so
  // some of the part's own hue remains. The fainting patterns use 1/3, 2/3 and 1, which give
  // weights of 0.25, 0.5 and 0.75.
  double pale = 0;
  Color operator()(Color c) const {
    // Returns the exact palette colour for an unfaded hero, with no trip through the mixing maths.
    // DrawFrontHero relies on this by passing Paint{0} to the shared eye, mouth, glove and nozzle
    // helpers.
    if (pale <= 0) return c;
    return Mix(c, Lighter(Mix(Greyed(c, 1.0), Hex(0xB8CCE0), 0.4), 0.25), pale * 0.75);
  }
  Tone operator()(const Tone& t) const { return {(*this)(t.light), (*this)(t.dark)}; }
};

Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
// Screen y grows downwards, so a positive angle turns clockwise as seen, the same sense as
// cairo_rotate: {1, 0} turned by pi/2 becomes {0, 1}, pointing down. Points worked out here
// therefore line up with parts drawn under a cairo_rotate by the same angle.
Pt Rot(Pt p, double a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

// Two-bone reach: the joint between `from` and `to`, bent to the side `bend` (+1/-1).
Pt Joint(Pt from, Pt to, double a, double b, double bend) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  double d = std::hypot(dx, dy);
  // Keeps the triangle solvable and stops a division by zero when both ends coincide. With bones
  // of 7.6 and 7.8 the distance is held between 0.21 and 15.39. The target itself is not moved, so
  // a hand out of reach gets a nearly straight arm whose second half is drawn stretched to it.
  d = std::clamp(d, std::fabs(a - b) + 0.01, a + b - 0.01);
  const double base = std::atan2(dy, dx);
  // Law of cosines for the angle at `from`; the clamp keeps rounding from pushing acos out of its
  // domain. For a target 12 to the right with bones 7.6 and 7.8 this gives 140.92 / 182.4 = 0.773,
  // about 0.69 rad, so with bend +1 the joint lies near (5.9, 4.8).
  const double c = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0, 1.0);
  // For a limb hanging down, bend +1 puts the joint on the left of the screen and -1 on the right.
  // The side view faces right, so it uses +1 for elbows, which point back, and -1 for knees, which
  // point forward.
  const double ang = base + bend * std::acos(c);
  return {from.x + std::cos(ang) * a, from.y + std::sin(ang) * a};
}

void Toon(cairo_t* cr, const PathFn& path, const Tone& t, double sx, double sy, double ow) {
  ToonShape(cr, path, t.light, t.dark, sx, sy, ow);
}

// a is the shoulder or hip, b the elbow or knee found by Joint, and c the hand or ankle. The path
// starts with its own move_to because LimbAlong replays it for several strokes.
void Limb3(cairo_t* cr, Pt a, Pt b, Pt c, double width, const Tone& t, double ow, bool shine = true) {
  LimbAlong(
      cr,
      [&](cairo_t* k) {
        cairo_move_to(k, a.x, a.y);
        // The last control point here and the first one of the next curve both lie on the line
        // from b to c, on opposite sides of b. The two curves thus share a tangent there and the
        // elbow or knee comes out rounded instead of kinked.
        cairo_curve_to(k, a.x + (b.x - a.x) * 0.7, a.y + (b.y - a.y) * 0.7, b.x - (c.x - b.x) * 0.2,
                       b.y - (c.y - b.y) * 0.2, b.x, b.y);
        cairo_curve_to(k, b.x + (c.x - b.x) * 0.3, b.y + (c.y - b.y) * 0.3, c.x - (c.x - b.x) * 0.3,
                       c.y - (c.y - b.y) * 0.3, c.x, c.y);
      },
      width, t.light, t.dark, ow, shine);
}

void Glove(cairo_t* cr, Pt p, double r, double ow, const Paint& paint) {
  auto palm = [&](cairo_t* c) { EllipsePath(c, p.x, p.y, r * 1.05, r * 0.95); };
  // The palm and its shading scale with r, while the outline width is passed on unchanged, so
  // gloves of different sizes keep the same line weight as the rest of the body.
  Toon(cr, palm, paint(kGlove), r * 0.25, r * 0.3, ow);
  // Highlights take no paint, so the glint stays just as bright on a fading hero.
  Highlight(cr, p.x - r * 0.35, p.y - r * 0.35, r * 0.3, r * 0.2, -0.7, 0.9);
}

// The origin is the ankle and the toe points along +x. The upper reaches 3.6 below the origin,
// which is why DrawSideHero puts the ankle 3.6 above the foot point. A positive tilt turns about
// the ankle and lowers the toe.
void Boot(cairo_t* cr, Pt ankle, double tilt, double ow, const Paint& paint) {
  cairo_save(cr);
  cairo_translate(cr, ankle.x, ankle.y);
  cairo_rotate(cr, tilt);
  auto boot = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -4.6, 3.6);
    cairo_line_to(c, -4.6, -0.5);
    cairo_curve_to(c, -4.6, -3.2, -2, -4, 0.5, -3.8);
    cairo_curve_to(c, 4, -3.6, 9, -2, 9, 1.2);
    cairo_line_to(c, 9, 3.6);
    cairo_close_path(c);
  };
  Toon(cr, boot, paint(kBoot), 1.2, 1.2, ow);
  auto sole = [&](cairo_t* c) { RoundedRect(c, -5, 2.0, 14.4, 2.2, 1); };
  ToonShape(cr, sole, paint(Hex(0x4A2F1D)), paint(Hex(0x2E1C11)), 0, 0.8, ow * 0.8);
  Highlight(cr, 3.5, -1.8, 2.2, 0.9, 0.2, 0.55);
  cairo_restore(cr);
}

// (ex, ey) is the middle of the eye and s scales it. look slides the pupil sideways in units of s:
// 0 stares straight out, positive looks to the right. An expression without a case in the switch
// leaves the eye undrawn.
void Eye(cairo_t* cr, double ex, double ey, double s, HeroEyes eyes, double ow, double look, const Paint& paint) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const Color ink = paint(Hex(0x1C2A3A));
  switch (eyes) {
    case HeroEyes::Open:
    case HeroEyes::Shock: {
      // Shock widens the white by 1.2 and shrinks the pupil to 0.75, so at s = 1 a 2.3 by 3.3
      // white becomes 2.76 by 3.96 around a pupil about 1.1 wide. These are radii. The blue iris
      // is left out as well.
      const double grow = eyes == HeroEyes::Shock ? 1.2 : 1.0;
      auto white = [&](cairo_t* c) { EllipsePath(c, ex, ey, 2.3 * s * grow, 3.3 * s * grow); };
      ToonShape(cr, white, pal::kWhite, Hex(0xD6E4F0), 0.5, 0.7, ow * 0.75);
      const double pr = eyes == HeroEyes::Shock ? 0.75 : 1.0;
      cairo_new_path(cr);
      EllipsePath(cr, ex + look * s, ey + 0.2 * s, 1.45 * s * pr, 2.1 * s * pr);
      SetColor(cr, ink);
      cairo_fill(cr);
      if (eyes == HeroEyes::Open) {
        cairo_new_path(cr);
        // Lies over the lower part of the pupil and is smaller than it, so a dark rim stays
        // visible around the blue.
        EllipsePath(cr, ex + look * s, ey + 0.8 * s, 0.95 * s, 0.95 * s);
        SetColor(cr, paint(Hex(0x2F6FB0)));
        cairo_fill(cr);
      }
      Highlight(cr, ex + (look - 0.5) * s, ey - 0.8 * s, 0.6 * s, 0.75 * s, 0, 1);
      break;
    }
    case HeroEyes::Happy:
    case HeroEyes::Closed: {
      cairo_new_path(cr);
      if (eyes == HeroEyes::Happy) {
        cairo_move_to(cr, ex - 2.2 * s, ey + 0.8 * s);
        // Both control points sit above the ends, which arches the line upwards: its middle is
        // about 1.45 s above ey. The closed eye puts them below instead and sags to about 1.3 s
        // under ey.
        cairo_curve_to(cr, ex - 1.2 * s, ey - 2.2 * s, ex + 1.2 * s, ey - 2.2 * s, ex + 2.2 * s, ey + 0.8 * s);
      } else {
        cairo_move_to(cr, ex - 2.2 * s, ey - 0.2 * s);
        cairo_curve_to(cr, ex - 1.2 * s, ey + 1.8 * s, ex + 1.2 * s, ey + 1.8 * s, ex + 2.2 * s, ey - 0.2 * s);
      }
      cairo_set_line_width(cr, 1.5 * s);
      SetColor(cr, ink);
      cairo_stroke(cr);
      break;
    }
    case HeroEyes::Dizzy: {
      auto white = [&](cairo_t* c) { EllipsePath(c, ex, ey, 2.4 * s, 3.2 * s); };
      ToonShape(cr, white, pal::kWhite, Hex(0xD6E4F0), 0.5, 0.7, ow * 0.75);
      cairo_new_path(cr);
      const double d = 1.3 * s;
      cairo_move_to(cr, ex - d, ey - d * 1.2);
      cairo_line_to(cr, ex + d, ey + d * 1.2);
      cairo_move_to(cr, ex + d, ey - d * 1.2);
      cairo_line_to(cr, ex - d, ey + d * 1.2);
      cairo_set_line_width(cr, 1.1 * s);
      SetColor(cr, ink);
      cairo_stroke(cr);
      break;
    }
    case HeroEyes::Squint: {
      cairo_new_path(cr);
      // An arrowhead with its tip to the right and no white behind it. It is not mirrored, so both
      // eyes of the side view get the same shape.
      cairo_move_to(cr, ex - 2.2 * s, ey - 1.4 * s);
      cairo_line_to(cr, ex + 1.6 * s, ey + 0.1 * s);
      cairo_line_to(cr, ex - 2.0 * s, ey + 1.4 * s);
      cairo_set_line_width(cr, 1.4 * s);
      SetColor(cr, ink);
      cairo_stroke(cr);
      break;
    }
  }
  cairo_restore(cr);
}

// x0 and x1 are the mouth corners and y is their height. s scales heights and nearly every pen
// width, while widths follow from x1 - x0, except for the round Oh, which ignores the corners
// apart from their midpoint.
void Mouth(cairo_t* cr, double x0, double x1, double y, double s, HeroMouth mouth, double ow, const Paint& paint) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double mx = (x0 + x1) / 2, w = x1 - x0;
  switch (mouth) {
    case HeroMouth::Grin:
    case HeroMouth::Open: {
      // This is how far the control points hang, not the real opening; the curve gets to roughly
      // three quarters of it. At s = 1 the open mouth is about 3.8 deep in the middle and the grin
      // about 2.6.
      const double depth = mouth == HeroMouth::Open ? 5.2 * s : 3.6 * s;
      auto m = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, x0, y);
        cairo_curve_to(c, x0 + w * 0.3, y + 0.6 * s, x1 - w * 0.3, y + 0.4 * s, x1, y - 0.8 * s);
        cairo_curve_to(c, x1 - w * 0.1, y + depth, x0 + w * 0.15, y + depth, x0, y);
        cairo_close_path(c);
      };
      cairo_new_path(cr);
      m(cr);
      SetColor(cr, paint(Hex(0x7A1E2A)));
      // Keeps the path alive so the same shape can become the clip just below, which then holds
      // the tongue and teeth inside the lips.
      cairo_fill_preserve(cr);
      cairo_save(cr);
      cairo_clip(cr);
      cairo_new_path(cr);
      EllipsePath(cr, mx + w * 0.05, y + depth * 0.95, w * 0.3, depth * 0.45);
      SetColor(cr, paint(Hex(0xFF7A8A)));
      cairo_fill(cr);
      cairo_new_path(cr);
      // Deliberately larger than the mouth: it starts 2 s above the lip line and is 1 wider on
      // both sides. The clip trims it, leaving a strip of upper teeth that follows the curve of
      // the lip.
      cairo_rectangle(cr, x0 - 1, y - 2 * s, w + 2, 2.6 * s);
      SetColor(cr, pal::kWhite);
      cairo_fill(cr);
      cairo_restore(cr);
      // Must come after the restore, because the clip would cut off the outer half of the line.
      Outline(cr, m, ow * 0.8);
      break;
    }
    case HeroMouth::Oh: {
      auto m = [&](cairo_t* c) { EllipsePath(c, mx, y + 1.6 * s, 1.8 * s, 2.3 * s); };
      ToonShape(cr, m, paint(Hex(0x7A1E2A)), paint(Hex(0x5A1420)), 0, 0, ow * 0.8);
      break;
    }
    case HeroMouth::Wavy: {
      cairo_new_path(cr);
      cairo_move_to(cr, x0, y + 1.5 * s);
      // Odd points go up and even ones down around y + 1.5 s. On the side face (x0 = 3, x1 = 10.8,
      // y = 5) the line runs from 6.5 to 5.3, 7.7, 5.3 and 7.7 in steps of 1.95 across.
      for (int i = 1; i <= 4; ++i) cairo_line_to(cr, x0 + w * i / 4.0, y + 1.5 * s + ((i % 2) ? -1.2 : 1.2) * s);
      cairo_set_line_width(cr, 1.2 * s);
      SetColor(cr, paint(Hex(0x5A1420)));
      cairo_stroke(cr);
      break;
    }
    case HeroMouth::Clench: {
      auto m = [&](cairo_t* c) { RoundedRect(c, x0 + 0.5, y - 0.4 * s, w - 1, 3.4 * s, 1.2 * s); };
      ToonShape(cr, m, pal::kWhite, Hex(0xD6E4F0), 0, 0.6, ow * 0.8);
      cairo_new_path(cr);
      // One bite line and three gaps at the quarters, collected in a single path and stroked once.
      // The pen is a fixed 0.6, so it does not follow s.
      cairo_move_to(cr, x0 + 1, y + 1.3 * s);
      cairo_line_to(cr, x1 - 1, y + 1.3 * s);
      for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, x0 + w * i / 4.0, y - 0.3 * s);
        cairo_line_to(cr, x0 + w * i / 4.0, y + 2.9 * s);
      }
      cairo_set_line_width(cr, 0.6);
      SetColor(cr, Hex(0x8FA2B5));
      cairo_stroke(cr);
      break;
    }
  }
  cairo_restore(cr);
}

// The cap seen from the side, its visor pointing right; (0, 0) is the head centre.
void SideCap(cairo_t* cr, double ow, const Paint& paint) {
  // The dome is 24.8 wide at its base against 23.2 for the head, so it overhangs the skull
  // slightly. The visor follows it so that it overlaps the front edge.
  auto dome = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -12.2, -2.8);
    cairo_curve_to(c, -14, -15.5, 10.5, -19.5, 12.6, -4.4);
    cairo_curve_to(c, 6, -6.4, -5, -6.2, -12.2, -2.8);
    cairo_close_path(c);
  };
  Toon(cr, dome, paint(kRed), 2.2, 1.8, ow);
  auto visor = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 3.5, -6.4);
    cairo_curve_to(c, 11, -8.8, 18.5, -7, 20, -4.0);
    cairo_curve_to(c, 17.6, -2.0, 10.5, -2.4, 3.5, -4.0);
    cairo_close_path(c);
  };
  Toon(cr, visor, paint({Hex(0xD63A36), Hex(0x8E1F28)}), 0, 1.2, ow);
  auto badge = [&](cairo_t* c) { EllipsePath(c, 2.4, -10.8, 3.5, 3.2); };
  ToonShape(cr, badge, pal::kWhite, Hex(0xD8E6F2), 0.5, 0.5, ow * 0.75);
  cairo_new_path(cr);
  DropPath(cr, 2.4, -10.0, 1.6, 0, 1.9);
  SetColor(cr, paint(pal::kWaterLight));
  cairo_fill(cr);
  auto button = [&](cairo_t* c) { EllipsePath(c, -1.5, -16.6, 1.7, 1.0); };
  Toon(cr, button, paint(kRed), 0.3, 0.3, ow * 0.7);
  Highlight(cr, -6.5, -12.5, 3.0, 1.3, -0.5, 0.55);
}

// Everything here is relative to the head centre, so the caller has to place and tilt the head
// first. Painting order does the layering: the face goes down before the cap, which ends up over
// the hair and forehead.
void SideHead(cairo_t* cr, const SideHeroPose& p, double ow, const Paint& paint) {
  // Ear on the back of the head.
  auto ear = [&](cairo_t* c) { EllipsePath(c, -8.2, 1.8, 2.7, 3.4); };
  Toon(cr, ear, paint(kSkin), 0.6, 0.6, ow);
  auto head = [&](cairo_t* c) { EllipsePath(c, 0, 0, 11.6, 11.0); };
  Toon(cr, head, paint(kSkin), 2.2, 2.0, ow);
  cairo_new_path(cr);
  EllipsePath(cr, -8.2, 2.0, 1.2, 1.8);
  SetColor(cr, paint(kSkin.dark));
  cairo_fill(cr);
  // Hair peeking out at the back under the cap.
  auto hair = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -11.8, -3.5);
    cairo_curve_to(c, -13.4, 0, -12, 3, -10.8, 4.2);
    cairo_curve_to(c, -10, 1.5, -9, 0.5, -8.6, 0);
    cairo_curve_to(c, -7.6, 1.2, -6.4, 0.8, -5.8, -0.6);
    cairo_line_to(c, -4.6, -4.2);
    cairo_close_path(c);
  };
  Toon(cr, hair, paint(kHair), 0.6, 0.6, ow * 0.9);
  // Cheek.
  cairo_new_path(cr);
  EllipsePath(cr, 1.5, 5.2, 2.6, 1.6);
  // The blush fades through its alpha instead of through paint: at pale 1 it has gone completely,
  // where a mixed colour would still leave a patch.
  cairo_set_source_rgba(cr, 1, 0.42, 0.42, 0.4 * (1 - p.pale));
  cairo_fill(cr);
  // The normal gaze is 0.7 towards the side he is facing; a shocked hero stares almost straight
  // out at 0.2.
  const double look = p.eyes == HeroEyes::Shock ? 0.2 : 0.7;
  Eye(cr, 3.6, -1.4, 1.0, p.eyes, ow, look, paint);
  // The eye nearer the nose is drawn at 0.92 of the size of the other, which turns the face
  // slightly away from the viewer.
  Eye(cr, 9.4, -1.6, 0.92, p.eyes, ow, look, paint);
  // Brows, raised when shocked.
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Negative lifts the brows, since y grows downwards. Shock raises them by 1.6, while a squint
  // lowers them by 0.8 and swaps the arch for a straight line sloping down towards the nose.
  const double lift = p.eyes == HeroEyes::Shock ? -1.6 : (p.eyes == HeroEyes::Squint ? 0.8 : 0);
  for (double bx : {3.4, 9.4}) {
    cairo_new_path(cr);
    if (p.eyes == HeroEyes::Squint) {
      cairo_move_to(cr, bx - 2.2, -6.4 + lift);
      cairo_line_to(cr, bx + 2.0, -5.2 + lift);
    } else {
      cairo_move_to(cr, bx - 2.0, -5.6 + lift);
      cairo_curve_to(cr, bx - 1.0, -7.0 + lift, bx + 1.0, -7.0 + lift, bx + 2.2, -5.8 + lift);
    }
    cairo_set_line_width(cr, 1.2);
    SetColor(cr, paint(kHair.dark));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  Mouth(cr, 3.0, 10.8, 5.0, 1.0, p.mouth, ow, paint);
  auto nose = [&](cairo_t* c) { EllipsePath(c, 11.6, 1.8, 2.4, 2.0); };
  Toon(cr, nose, paint({Hex(0xFFC29A), kSkin.dark}), 0.5, 0.5, ow * 0.85);
  Highlight(cr, 11.0, 1.1, 0.8, 0.6, 0, 0.8);
  if (p.sweat) {
    WaterDrop(cr, -4.5, -6, 1.5, 0.3, ow * 0.7);
  }
  cairo_save(cr);
  // The shift comes before the turn, so the cap rises along the head's own up direction and then
  // spins about the lifted head centre. With both values at 0 it sits on the head.
  cairo_translate(cr, 0, -p.capLift);
  cairo_rotate(cr, p.capSpin);
  SideCap(cr, ow, paint);
  cairo_restore(cr);
}

void Tank(cairo_t* cr, double ow, const Paint& paint) {
  // Brass tank on the back, in torso coordinates.
  auto body = [&](cairo_t* c) { RoundedRect(c, -19.5, -26, 11.5, 24, 4.5); };
  Toon(cr, body, paint(kTank), 1.8, 1.5, ow);
  cairo_save(cr);
  auto window = [&](cairo_t* c) { RoundedRect(c, -17, -21.5, 4, 15, 2); };
  cairo_new_path(cr);
  // The same window shape serves three times: as the dark filling, as the clip for the water and,
  // once the clip is gone, as the outline.
  window(cr);
  SetColor(cr, paint(Hex(0x0D2A40)));
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  // Wider than the window, whose edges are at -17 and -13, so the clip shapes its sides. It begins
  // at -17 while the window begins at -21.5, leaving 4.5 of dark empty space above the water line.
  cairo_rectangle(cr, -18, -17, 6, 11);
  FillVertical(cr, -17, -6, paint(pal::kWaterLight), paint(pal::kWaterDeep));
  cairo_restore(cr);
  Outline(cr, window, ow * 0.6);
  for (double by : {-23.0, -5.5}) {
    auto band = [&](cairo_t* c) { RoundedRect(c, -20.3, by - 1.2, 13, 2.4, 1); };
    Toon(cr, band, paint(kSteel), 0.5, 0.5, ow * 0.7);
  }
  auto cap = [&](cairo_t* c) { RoundedRect(c, -16.3, -29.2, 5, 3.8, 1.2); };
  Toon(cr, cap, paint(kSteel), 0.8, 0.6, ow * 0.8);
  auto knob = [&](cairo_t* c) { EllipsePath(c, -13.8, -29.8, 2.8, 1.2); };
  Toon(cr, knob, paint(kRed), 0.5, 0.4, ow * 0.7);
  Highlight(cr, -18.2, -19, 0.8, 4, 0, 0.5);
}

void Torso(cairo_t* cr, double ow, const Paint& paint) {
  // Torso coordinates: hips at (0, 0), shoulders about 17 up.
  auto shirt = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -8.6, -14);
    cairo_curve_to(c, -8.6, -19.2, 8.8, -19.2, 9.4, -14);
    cairo_line_to(c, 10.4, -3);
    cairo_line_to(c, -10, -3);
    cairo_close_path(c);
  };
  Toon(cr, shirt, paint(kRed), 1.8, 1.2, ow);
  auto pants = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -10, -6);
    cairo_line_to(c, -6, -6);
    cairo_line_to(c, -6, -13.2);
    cairo_curve_to(c, -6, -14, 6.6, -14, 7, -13.2);
    cairo_line_to(c, 7, -6);
    cairo_line_to(c, 10.4, -6);
    cairo_line_to(c, 10.8, 1.4);
    cairo_curve_to(c, 10.8, 3.2, -10.4, 3.2, -10.4, 1.4);
    cairo_close_path(c);
  };
  Toon(cr, pants, paint(kBlue), 1.8, 1.2, ow);
  // Straps over the shoulders and their buttons.
  for (int side = -1; side <= 1; side += 2) {
    auto strap = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, side * 6.2 - 0.8, -13);
      cairo_line_to(c, side * 7.4 - 1.2, -17.4);
      cairo_line_to(c, side * 7.4 + 1.4, -17.6);
      cairo_line_to(c, side * 6.2 + 2.0, -13);
      cairo_close_path(c);
    };
    Toon(cr, strap, paint(kBlue), 0.3, 0.3, ow * 0.7);
    // The extra 0.6 is not mirrored, so the pair is shifted towards the front of the body: the
    // buttons land at 5.0 and -3.8. The straps are offset by the same amount.
    auto button = [&](cairo_t* c) { EllipsePath(c, side * 4.4 + 0.6, -11.6, 1.35, 1.35); };
    Toon(cr, button, paint(kTank), 0.4, 0.4, ow * 0.6);
  }
  // Pocket with a wrench peeking out.
  auto wrench = [&](cairo_t* c) {
    // Cairo keeps path points in device space and outside the saved state. The restore at the end
    // thus undoes the tilt for later drawing but leaves the wrench outline tilted as built.
    cairo_save(c);
    cairo_translate(c, -0.5, -9.6);
    cairo_rotate(c, -0.35);
    RoundedRect(c, -0.9, -2.6, 1.8, 4.6, 0.8);
    cairo_new_sub_path(c);
    cairo_move_to(c, -2.1, -2.4);
    cairo_line_to(c, -2.1, -4.6);
    cairo_line_to(c, -0.7, -4.6);
    cairo_line_to(c, -0.7, -3.6);
    cairo_line_to(c, 0.7, -3.6);
    cairo_line_to(c, 0.7, -4.6);
    cairo_line_to(c, 2.1, -4.6);
    cairo_line_to(c, 2.1, -2.4);
    cairo_close_path(c);
    cairo_restore(c);
  };
  Toon(cr, wrench, paint(kSteel), 0.5, 0.4, ow * 0.6);
  auto pocket = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -3.8, -9.2);
    cairo_line_to(c, 3.2, -9.2);
    cairo_line_to(c, 2.9, -5.4);
    cairo_curve_to(c, 1.8, -4.3, -2.6, -4.3, -3.6, -5.4);
    cairo_close_path(c);
  };
  // Painted after the wrench so that it hides the lower end of the shaft and the jaw appears to
  // stick out of the pocket.
  Toon(cr, pocket, paint({Lighter(kBlue.light, 0.12), kBlue.dark}), 0.5, 0.5, ow * 0.6);
}

void Nozzle(cairo_t* cr, Pt grip, double angle, double ow, const Paint& paint) {
  // Grip at the origin, barrel along +x; the steel tip ends 21 px ahead.
  cairo_save(cr);
  cairo_translate(cr, grip.x, grip.y);
  // The angle is measured on the hero's own axes, not the torso's. Callers that need the lean or
  // arm swing included must add it themselves.
  cairo_rotate(cr, angle);
  auto handle = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -2.2, -0.8);
    cairo_line_to(c, 1.4, -0.8);
    cairo_line_to(c, 0.2, 4.6);
    cairo_line_to(c, -3.2, 4.6);
    cairo_close_path(c);
  };
  Toon(cr, handle, paint({Hex(0x3A4A5A), Hex(0x24303C)}), 0.4, 0.4, ow * 0.8);
  auto body = [&](cairo_t* c) { RoundedRect(c, -5, -4.4, 11.5, 5.6, 2.2); };
  Toon(cr, body, paint(kBrass), 0.6, 1.1, ow);
  // Neighbouring parts overlap so that no gap opens between them: the barrel starts at 5.5 inside
  // a body ending at 6.5, and the steel tip starts at 15.8 inside a barrel ending at 17.
  auto barrel = [&](cairo_t* c) { RoundedRect(c, 5.5, -3.4, 11.5, 3.8, 1.4); };
  Toon(cr, barrel, paint(kBrass), 0.5, 0.8, ow);
  auto tip = [&](cairo_t* c) { RoundedRect(c, 15.8, -4.5, 5.0, 6.0, 1.4); };
  Toon(cr, tip, paint(kSteel), 0.5, 0.8, ow);
  Highlight(cr, 0.8, -3.2, 3.4, 0.65, 0, 0.85);
  Highlight(cr, 11, -2.5, 4.2, 0.5, 0, 0.7);
  cairo_restore(cr);
}

void BigWrench(cairo_t* cr, Pt pivot, double angle, double ow, const Paint& paint) {
  // A pipe wrench: the jaw at the pivot, the handle running back towards the hands.
  cairo_save(cr);
  cairo_translate(cr, pivot.x, pivot.y);
  cairo_rotate(cr, angle);
  auto handle = [&](cairo_t* c) { RoundedRect(c, -13, -1.9, 12, 3.8, 1.6); };
  Toon(cr, handle, paint(kSteel), 0.4, 0.8, ow);
  // The red grip covers -18.5 to -11.5 along the handle. DrawSideHero places the near hand at -15,
  // in the middle of it, and the far hand at -9, on bare steel, so moving either end means
  // changing those offsets too.
  auto grip = [&](cairo_t* c) { RoundedRect(c, -18.5, -2.3, 7, 4.6, 2.0); };
  Toon(cr, grip, paint({Hex(0xE8483C), Hex(0xA82A2A)}), 0.4, 0.8, ow);
  auto jaw = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -3.5, -2.6);
    cairo_line_to(c, 2.2, -2.6);
    cairo_line_to(c, 3.6, -6.2);
    cairo_line_to(c, 6.4, -6.2);
    cairo_line_to(c, 5.2, -1.4);
    cairo_line_to(c, 6.8, 1.6);
    cairo_line_to(c, 4.2, 1.6);
    cairo_line_to(c, 2.2, 2.6);
    cairo_line_to(c, -3.5, 2.6);
    cairo_close_path(c);
  };
  Toon(cr, jaw, paint(kSteel), 0.6, 0.8, ow);
  auto nut = [&](cairo_t* c) { RoundedRect(c, -1.6, -3.8, 2.6, 7.6, 1.0); };
  Toon(cr, nut, paint(kBrass), 0.4, 0.4, ow * 0.7);
  Highlight(cr, -11, -0.9, 5, 0.5, 0, 0.7);
  cairo_restore(cr);
}

}  // namespace

// Builds a rounded tube from strokes of one line: an outlined dark stroke, a narrower light one
// and, if wanted, a thin shine. `line` is replayed for these, so it has to add the same path on
// repeated calls.
void LimbAlong(cairo_t* cr, const PathFn& line, double width, Color light, Color dark, double outline, bool shine) {
  OutlinedStroke(cr, line, width, dark, outline);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Shifting the light stroke up and left leaves the dark one showing as shade along the lower
  // right. It cannot spill over the edge: half its width is 0.3 of the limb and the shift about
  // 0.18, together just under the half width of 0.5.
  cairo_translate(cr, -width * 0.12, -width * 0.14);
  cairo_new_path(cr);
  line(cr);
  cairo_set_line_width(cr, width * 0.6);
  SetColor(cr, light);
  cairo_stroke(cr);
  if (shine) {
    // Adds to the shift already in force, so the shine sits about 0.2 and 0.24 of the width from
    // the centre line. It needs to stay ahead of the path call, because points take the transform
    // current when they are added.
    cairo_translate(cr, -width * 0.08, -width * 0.1);
    cairo_new_path(cr);
    line(cr);
    // The floor of 0.7 keeps the shine visible on thin tubes: the 2.8 wide hose would otherwise
    // get a line of only 0.42.
    cairo_set_line_width(cr, std::max(0.7, width * 0.15));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// (x, y) is the ground point between the feet; the hero stands above it at negative y and faces
// right. Parts are painted from back to front, and the joints are computed up front so that
// separately drawn pieces meet.
void DrawSideHero(cairo_t* cr, double x, double y, double scale, const SideHeroPose& p) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // The line is scaled along with the drawing, so dividing by the square root makes outlines grow
  // more slowly than the figure: at scale 4 the width is 0.85 units, or 3.4 pixels instead of 6.8.
  // Below scale 1 it stays at 1.7 units.
  const double ow = 1.7 / std::max(1.0, std::sqrt(scale));
  const Paint paint{p.pale};

  // A positive bob lowers the body. The feet are given separately and do not move with it, so the
  // knees take up the difference.
  const Pt hip = {0, -20 + p.bob};
  // Turns torso coordinates into hero coordinates. It must match the translate and rotate used
  // around Tank and Torso below, or the arms, legs, hose and head would come loose from the body
  // when he leans.
  auto T = [&](Pt q) { return Add(hip, Rot(q, p.lean)); };
  const Pt shoulderNear = T({4, -15}), shoulderFar = T({-1, -15.5});
  const Pt hipNear = T({2.8, -1}), hipFar = T({-2.8, -1});

  // Where the hands go.
  Pt grip = T({11, -4});
  double nozzleAngle = p.nozzleAngle;
  Pt handNear = p.handNear, handFar = p.handFar;
  // A tool decides where the hands go, and the nozzle wins over the wrench. The pose's own
  // handNear and handFar count only when both flags are false, so a pose should switch on one tool
  // at most.
  if (p.nozzle) {
    handNear = grip;
    handFar = Add(grip, Rot({11, 0.6}, nozzleAngle));
  } else if (p.wrench) {
    handNear = Add(p.wrenchPivot, Rot({-15, 0}, p.wrenchAngle));
    handFar = Add(p.wrenchPivot, Rot({-9, 0}, p.wrenchAngle));
  }
  const Tone sleeveFar = paint({Darker(kRed.light, 0.14), Darker(kRed.dark, 0.18)});

  // Far arm first: it is behind the body.
  {
    const Pt elbow = Joint(shoulderFar, handFar, 7.6, 7.8, 1);
    Limb3(cr, shoulderFar, elbow, handFar, 4.6, sleeveFar, ow, false);
    // With a tool, this glove is left for later: it goes on just before the nozzle, so the brass
    // covers it, or just after the wrench, so the fingers cover the handle.
    if (!p.nozzle && !p.wrench) Glove(cr, handFar, 2.9, ow, paint);
  }
  // Tank, riding on the torso.
  cairo_save(cr);
  cairo_translate(cr, hip.x, hip.y);
  cairo_rotate(cr, p.lean);
  Tank(cr, ow, paint);
  cairo_restore(cr);
  // Hose from the bottom of the tank, looping behind the legs up to the nozzle
  // (or to the hip clip when the hands are busy).
  if (p.hose) {
    const Pt from = T({-13.5, -2});
    const Pt to = p.nozzle ? Add(grip, Rot({-3.5, 1.5}, nozzleAngle)) : T({8, -2});
    // The hose sags to a point midway between its ends and 11 below the lower one. Standing
    // upright with a level nozzle it runs from (-13.5, -22) to (7.5, -22.5), so the loop bottoms
    // out at (-3, -11).
    const Pt low = {(from.x + to.x) / 2, std::max(from.y, to.y) + 11};
    const Tone hose = paint(kHose);
    LimbAlong(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, from.x, from.y);
          // The control points on the two sides of `low` are exact opposites, 8 across and 1 up or
          // down, so the loop passes its lowest point without a corner.
          cairo_curve_to(c, from.x - 2, low.y, low.x - 8, low.y + 1, low.x, low.y);
          cairo_curve_to(c, low.x + 8, low.y - 1, to.x + 1, to.y + 6, to.x, to.y);
        },
        2.8, hose.light, hose.dark, ow * 0.85);
  }
  // Legs: far one darker, then the near one.
  for (int leg = 0; leg < 2; ++leg) {
    const bool near = leg == 1;
    const Pt h = near ? hipNear : hipFar;
    const Pt f = near ? p.footNear : p.footFar;
    const double tilt = near ? p.tiltNear : p.tiltFar;
    const Pt ankle = {f.x, f.y - 3.6};
    // The thigh and shin total 18.6, while a hip straight above its foot is about 17.4 from the
    // ankle. The knee therefore keeps a slight bend when standing and has a little room for
    // strides and bob.
    const Pt knee = Joint(h, ankle, 9.6, 9.0, -1);
    const Tone trouser = near ? paint(kBlue) : paint({Darker(kBlue.light, 0.14), Darker(kBlue.dark, 0.18)});
    // The boot goes under the trouser leg, which covers its open top.
    Boot(cr, ankle, tilt, ow, paint);
    Limb3(cr, h, knee, {ankle.x - 0.4, ankle.y - 1.2}, 6.2, trouser, ow, false);
    // Turn-up at the ankle.
    const double ca = std::atan2(ankle.y - knee.y, ankle.x - knee.x);
    cairo_save(cr);
    // Steps back 1.8 from the end of the trouser leg along the shin, so the turn-up stays on the
    // cloth at whatever slant the leg has.
    cairo_translate(cr, ankle.x - 0.4 - std::cos(ca) * 1.8, ankle.y - 1.2 - std::sin(ca) * 1.8);
    // The cuff is drawn for a shin pointing straight down, which is an angle of pi/2, so that much
    // is taken off to give no rotation in that case.
    cairo_rotate(cr, ca - std::numbers::pi / 2);
    auto cuff = [&](cairo_t* c) { RoundedRect(c, -4.2, -1.4, 8.4, 2.8, 1.2); };
    Toon(cr, cuff, paint({Lighter(kBlue.light, 0.18), kBlue.light}), 0.4, 0.4, ow * 0.7);
    cairo_restore(cr);
  }
  // Torso.
  cairo_save(cr);
  cairo_translate(cr, hip.x, hip.y);
  cairo_rotate(cr, p.lean);
  Torso(cr, ow, paint);
  cairo_restore(cr);
  // Head.
  {
    const Pt neck = T({1, -16});
    cairo_save(cr);
    cairo_translate(cr, neck.x, neck.y);
    // Turning at the neck before moving up to the head centre makes the head swing on the neck.
    // The other way round it would spin in place and part from the collar.
    cairo_rotate(cr, p.lean + p.headTilt);
    cairo_translate(cr, 1.2, -11);
    SideHead(cr, p, ow, paint);
    cairo_restore(cr);
  }
  // Tools and the near arm.
  // The far hand holds the barrel from behind, so the brass shows.
  if (p.nozzle) {
    Glove(cr, handFar, 2.9, ow, paint);
    Nozzle(cr, grip, nozzleAngle, ow, paint);
  }
  if (p.wrench) {
    BigWrench(cr, p.wrenchPivot, p.wrenchAngle, ow, paint);
    Glove(cr, handFar, 2.9, ow, paint);
  }
  {
    const Pt elbow = Joint(shoulderNear, handNear, 7.6, 7.8, 1);
    // The near arm and its glove come last, over the torso and whatever tool he holds.
    Limb3(cr, shoulderNear, elbow, handNear, 5.2, paint(kRed), ow);
    Glove(cr, handNear, 3.1, ow, paint);
  }
  cairo_restore(cr);
}

void DrawFrontHero(cairo_t* cr, double x, double y, double scale, const FrontHeroPose& p) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  const double ow = 1.7 / std::max(1.0, std::sqrt(scale));
  const Paint paint{0};
  // Squash trades height for half as much width: 0.12 gives 0.88 tall and 1.06 wide, and lowers
  // the hips from -20 to -17.6. Negative values stretch him instead.
  const double sx = 1 + p.squash * 0.5, sy = 1 - p.squash;
  const double hipY = (-20 + p.bob) * sy;

  // Legs, boots pointing a little outwards.
  for (int side = -1; side <= 1; side += 2) {
    // The boots are placed without sx or sy and rest on y = 0 in any pose, so squashing bends the
    // knees and keeps the feet planted. This function does not lift him off the ground.
    const double fx = side * (4.5 + p.legSpread);
    const Pt hipP = {side * 3.6 * sx, hipY};
    const Pt ankle = {fx, -3.4};
    // The bend sign flips with the side so that both knees point outwards.
    const Pt knee = Joint(hipP, ankle, 8.8, 8.4, side > 0 ? -1 : 1);
    auto boot = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, fx - 4.6, 0);
      cairo_curve_to(c, fx - 5.4, -5.4, fx + 5.4, -5.4, fx + 4.6, 0);
      cairo_close_path(c);
    };
    cairo_save(cr);
    Toon(cr, boot, kBoot, 1, 1, ow);
    auto sole = [&](cairo_t* c) { RoundedRect(c, fx - 5.4, -1.6, 10.8, 2.2, 1); };
    ToonShape(cr, sole, Hex(0x4A2F1D), Hex(0x2E1C11), 0, 0.8, ow * 0.8);
    Highlight(cr, fx - 1.2, -3.6, 1.6, 0.8, 0, 0.55);
    cairo_restore(cr);
    Limb3(cr, hipP, knee, {ankle.x, ankle.y - 1}, 6.2, kBlue, ow, false);
    auto cuff = [&](cairo_t* c) { RoundedRect(c, ankle.x - 4, ankle.y - 3.4, 8, 2.8, 1.2); };
    Toon(cr, cuff, {Lighter(kBlue.light, 0.18), kBlue.light}, 0.4, 0.4, ow * 0.7);
  }
  // The body, squashed and stretched about the hips.
  cairo_save(cr);
  cairo_translate(cr, 0, hipY);
  // This scale covers the trunk alone. Head, arms and legs are drawn outside it, so they keep
  // their proportions and line weight, and follow the squash through hipY, shY and sx.
  cairo_scale(cr, sx, sy);
  // Tank peeking out behind both shoulders, knob above the left one.
  auto tank = [&](cairo_t* c) { RoundedRect(c, -12.5, -24, 25, 20, 5); };
  Toon(cr, tank, kTank, 1.5, 1.5, ow);
  auto tcap = [&](cairo_t* c) { RoundedRect(c, -11, -27, 5, 4, 1.2); };
  Toon(cr, tcap, kSteel, 0.6, 0.6, ow * 0.8);
  auto knob = [&](cairo_t* c) { EllipsePath(c, -8.5, -27.6, 2.8, 1.2); };
  Toon(cr, knob, kRed, 0.5, 0.4, ow * 0.7);
  auto shirt = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -9.5, -14);
    cairo_curve_to(c, -9.5, -19.5, 9.5, -19.5, 9.5, -14);
    cairo_line_to(c, 10.4, -3);
    cairo_line_to(c, -10.4, -3);
    cairo_close_path(c);
  };
  Toon(cr, shirt, kRed, 1.5, 1.2, ow);
  auto pants = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -10.6, -6);
    cairo_line_to(c, -6.5, -6);
    cairo_line_to(c, -6.5, -13.4);
    cairo_curve_to(c, -6.5, -14.2, 6.5, -14.2, 6.5, -13.4);
    cairo_line_to(c, 6.5, -6);
    cairo_line_to(c, 10.6, -6);
    cairo_line_to(c, 11, 1.4);
    cairo_curve_to(c, 11, 3.2, -11, 3.2, -11, 1.4);
    cairo_close_path(c);
  };
  Toon(cr, pants, kBlue, 1.5, 1.2, ow);
  for (int side = -1; side <= 1; side += 2) {
    auto strap = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, side * 5.2 - 1.2, -13);
      cairo_line_to(c, side * 6.6 - 1.2, -17.8);
      cairo_line_to(c, side * 6.6 + 1.2, -17.8);
      cairo_line_to(c, side * 5.2 + 1.2, -13);
      cairo_close_path(c);
    };
    Toon(cr, strap, kBlue, 0.3, 0.3, ow * 0.7);
    auto button = [&](cairo_t* c) { EllipsePath(c, side * 5.2, -11.6, 1.35, 1.35); };
    Toon(cr, button, kTank, 0.4, 0.4, ow * 0.6);
  }
  auto pocket = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -3.5, -9.4);
    cairo_line_to(c, 3.5, -9.4);
    cairo_line_to(c, 3.2, -5.6);
    cairo_curve_to(c, 2, -4.4, -2, -4.4, -3.2, -5.6);
    cairo_close_path(c);
  };
  Toon(cr, pocket, {Lighter(kBlue.light, 0.12), kBlue.dark}, 0.5, 0.5, ow * 0.6);
  cairo_restore(cr);

  // Repeats the trunk's vertical scale by hand so that head and arms stay on the shoulders: a
  // squash of 0.12 gives -17.6 - 13.64 = -31.24, against -35.5 at rest.
  const double shY = hipY - 15.5 * sy;
  auto handAt = [&](int side, double up) {
    // From resting on the hip (up 0) over waving out (0.5) to straight up (1).
    const double a = (1 - up) * 1.25 + up * -0.12;  // angle from straight up, outwards
    // The reach shortens from 15.2 to 13.7 halfway through the swing, which makes the elbow bend
    // more there.
    const double reach = 15.2 - std::sin(up * std::numbers::pi) * 1.5;
    return Pt{side * (9.5 * sx + std::sin(a + 0.35) * reach), shY - std::cos(a + 0.35) * reach + (1 - up) * 2};
  };
  // Head.
  cairo_save(cr);
  cairo_translate(cr, 0, shY - 11.5);
  for (int side = -1; side <= 1; side += 2) {
    auto ear = [&](cairo_t* c) { EllipsePath(c, side * 11.2, 1.5, 2.6, 3.3); };
    Toon(cr, ear, kSkin, 0.5, 0.5, ow);
  }
  auto head = [&](cairo_t* c) { EllipsePath(c, 0, 0, 11.8, 11.0); };
  Toon(cr, head, kSkin, 1.8, 2.0, ow);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    EllipsePath(cr, side * 6.4, 4.6, 2.4, 1.5);
    cairo_set_source_rgba(cr, 1, 0.42, 0.42, 0.45);
    cairo_fill(cr);
    // A look of 0 keeps both pupils centred, so he gazes at the viewer.
    Eye(cr, side * 3.9, -1.3, 1.0, p.eyes, ow, 0, paint);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, side * 2.0, -6.8);
    cairo_curve_to(cr, side * 3.2, -8.2, side * 5.2, -8.0, side * 6.2, -6.6);
    cairo_set_line_width(cr, 1.2);
    SetColor(cr, kHair.dark);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  Mouth(cr, -4.2, 4.2, 4.6, 1.0, p.mouth, ow, paint);
  auto nose = [&](cairo_t* c) { EllipsePath(c, 0, 2.2, 2.2, 1.9); };
  Toon(cr, nose, {Hex(0xFFC29A), kSkin.dark}, 0.4, 0.5, ow * 0.85);
  Highlight(cr, -0.6, 1.5, 0.8, 0.6, 0, 0.8);
  // Cap from the front: dome, brim and the drop badge in the middle.
  cairo_translate(cr, 0, -2.4);
  auto dome = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -12.4, -4.6);
    cairo_curve_to(c, -13.2, -19, 13.2, -19, 12.4, -4.6);
    cairo_curve_to(c, 6, -6.2, -6, -6.2, -12.4, -4.6);
    cairo_close_path(c);
  };
  Toon(cr, dome, kRed, 1.8, 1.6, ow);
  auto brim = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -10.6, -5.6);
    cairo_curve_to(c, -5, -7.2, 5, -7.2, 10.6, -5.6);
    cairo_curve_to(c, 7.6, -3.0, -7.6, -3.0, -10.6, -5.6);
    cairo_close_path(c);
  };
  Toon(cr, brim, {Hex(0xD63A36), Hex(0x8E1F28)}, 0, 1.0, ow);
  auto badge = [&](cairo_t* c) { EllipsePath(c, 0, -11.4, 3.6, 3.3); };
  ToonShape(cr, badge, pal::kWhite, Hex(0xD8E6F2), 0.5, 0.5, ow * 0.75);
  cairo_new_path(cr);
  DropPath(cr, 0, -10.6, 1.6, 0, 1.9);
  SetColor(cr, pal::kWaterLight);
  cairo_fill(cr);
  Highlight(cr, -6.5, -13, 2.6, 1.2, -0.5, 0.55);
  cairo_restore(cr);

  // Arms: the far (left on screen) one waves, the near one holds the nozzle up.
  for (int side = -1; side <= 1; side += 2) {
    const double up = side < 0 ? p.armFarUp : p.armNearUp;
    const Pt sh = {side * 8.6 * sx, shY + 2};
    const Pt hand = handAt(side, up);
    // The sign is mirrored so that both elbows drop below a level arm and point outwards when it
    // is raised.
    const Pt elbow = Joint(sh, hand, 7.4, 7.6, side > 0 ? 1 : -1);
    Limb3(cr, sh, elbow, hand, 5.0, kRed, ow);
    if (side > 0) {
      // The nozzle in this hand points up and a little out.
      const double a = -std::numbers::pi / 2 + 0.3 - (1 - up) * 0.3;
      Nozzle(cr, {hand.x - 1, hand.y + 1}, a, ow, paint);
      if (p.spray > 0) {
        // The steel tip ends at 20.8, so this is the nozzle's mouth. It uses the same grip and
        // angle as the Nozzle call above and has to change with it, or the water would start
        // beside the tip.
        const Pt tip = Add({hand.x - 1, hand.y + 1}, Rot({21, -1}, a));
        Rng rng(7 + static_cast<int>(p.sprayPhase * 10));
        for (int i = 0; i < 6; ++i) {
          // Six drops share one flight path, a sixth of it apart. The wrap to 0..1 makes phase 1
          // equal to phase 0, so the fountain can loop.
          const double t = std::fmod(p.sprayPhase + i / 6.0, 1.0);
          // A little fountain: drops thrown out to both sides, falling back.
          const double side = (i % 2) ? 1 : -1;
          const double dx = side * (2 + 9 * t);
          // A drop starts 1 above the tip, peaks near t = 0.2 at about 1.9 above and has fallen to
          // 12 below at t = 1.
          const double dy = -9 * t + 22 * t * t - 1;
          // spray scales the size of the drops and not their number. Over the flight the size
          // shrinks from 2.4 to 1.6 times spray.
          WaterDrop(cr, tip.x + dx, tip.y + dy, (2.4 - t * 0.8) * p.spray, side * (0.6 + t * 1.6), ow * 0.7);
        }
      }
    }
    // Comes after the nozzle so that the fingers close over its handle.
    Glove(cr, hand, 3.1, ow, paint);
  }
  cairo_restore(cr);
}

void DrawHeroGhost(cairo_t* cr, double cx, double cy, double scale, double alpha, double flap) {
  // Drawn into its own layer so the parts overlap cleanly and fade as one.
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  const double ow = 1.5;
  const Color body = Hex(0xE8F8FF), shade = Hex(0xA8D8EE);
  // Little wings.
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, side * 9, -1);
    // The wings swing between 0 and 0.7 rad, mirrored left and right. One unit of flap is a full
    // beat, so whole numbers give the same picture.
    cairo_rotate(cr, side * (0.35 + 0.35 * std::sin(flap * 2 * std::numbers::pi)));
    auto wing = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, 0, 0);
      cairo_curve_to(c, side * 6, -10, side * 14, -9, side * 15, -4);
      cairo_curve_to(c, side * 12, -3.5, side * 13, 0, side * 11, 1);
      cairo_curve_to(c, side * 8, 1, side * 8, 3.5, side * 5, 3.5);
      cairo_close_path(c);
    };
    ToonShape(cr, wing, pal::kWhite, Hex(0xC8E4F4), 0, 1.2, ow);
    cairo_restore(cr);
  }
  // Body: a round head running into a wavy tail.
  const double wave = std::sin(flap * 2 * std::numbers::pi);
  auto ghost = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    // Runs over the top from left to right, because angles grow clockwise on screen, and ends at
    // (10.5, -2), where the tail curves pick it up.
    cairo_arc(c, 0, -2, 10.5, std::numbers::pi, 2 * std::numbers::pi);
    cairo_curve_to(c, 10.5, 6, 9 + wave, 10, 7 + wave * 2, 14);
    cairo_curve_to(c, 5, 12, 3, 15, 1 - wave, 17);
    cairo_curve_to(c, -1, 14, -4, 15, -6 - wave, 16.5);
    cairo_curve_to(c, -6, 12, -10, 10, -10.5, 4);
    cairo_close_path(c);
  };
  ToonShape(cr, ghost, body, shade, -2.2, -1.5, ow, Hex(0x2A5A78));
  Highlight(cr, -5, -7, 2.6, 1.6, -0.6, 0.95);
  // Closed, peaceful eyes and a small smile.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 3.8 - 2, -1.5);
    cairo_curve_to(cr, side * 3.8 - 1, 0.2, side * 3.8 + 1, 0.2, side * 3.8 + 2, -1.5);
    cairo_set_line_width(cr, 1.3);
    SetColor(cr, Hex(0x2A5A78));
    cairo_stroke(cr);
    cairo_new_path(cr);
    EllipsePath(cr, side * 6.5, 2.5, 1.8, 1.1);
    cairo_set_source_rgba(cr, 1, 0.55, 0.65, 0.5);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, -2, 3);
  cairo_curve_to(cr, -1, 4.6, 1, 4.6, 2, 3);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Hex(0x2A5A78));
  cairo_stroke(cr);
  // The cap, a little small for a ghost, and a halo above it.
  cairo_save(cr);
  cairo_translate(cr, 0, -4.5);
  cairo_scale(cr, 0.8, 0.8);
  auto dome = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -11, -4.6);
    cairo_curve_to(c, -12, -17, 12, -17, 11, -4.6);
    cairo_curve_to(c, 6, -6.2, -6, -6.2, -11, -4.6);
    cairo_close_path(c);
  };
  // The cap is drawn at 0.8 size, so its outline is divided by 0.8 to match the body: 1.875 units
  // here come out as 1.5.
  ToonShape(cr, dome, Hex(0xFF8C82), Hex(0xD2585A), 1.2, 1.2, ow / 0.8, Hex(0x2A5A78));
  auto badge = [&](cairo_t* c) { EllipsePath(c, 0, -10, 3, 2.8); };
  ToonShape(cr, badge, pal::kWhite, Hex(0xD8E6F2), 0, 0, ow * 0.7 / 0.8, Hex(0x2A5A78));
  cairo_restore(cr);
  cairo_new_path(cr);
  EllipsePath(cr, 0, -22 + 0.8 * wave, 7, 2.2);
  cairo_set_line_width(cr, 2.4);
  cairo_set_source_rgba(cr, 1, 0.85, 0.3, 1);
  // Keeps the ellipse for a second, thinner stroke, which leaves a gold edge of 0.75 on both sides
  // of the pale core.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 0.9);
  cairo_set_source_rgba(cr, 1, 1, 0.8, 1);
  cairo_stroke(cr);
  // Needs to happen before the group is popped: cairo requires saves and restores made inside a
  // group to balance there.
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  // The one place where alpha is applied. Fading the parts separately would let hidden edges show
  // through where they overlap.
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace art

namespace art {

namespace {
constexpr double kTau = 6.28318530717958647692;

// The walk cycle: nine stepping frames, then the standing frame the game stops on.
SideHeroPose WalkPose(int frame) {
  // Fields not set here keep the pose's defaults.
  SideHeroPose p;
  p.lean = 0.05;
  // The standing frame returns before the cycle maths, with both feet flat and a smaller lean; bob
  // and nozzle angle stay at their defaults.
  if (frame >= 9) {
    p.footNear = {3.5, 0};
    p.footFar = {-3.5, 0};
    p.lean = 0.02;
    return p;
  }
  // Samples the middle of nine equal parts, so the frames are 40 degrees apart, from 20 in frame 0
  // through 180 in frame 4 to 340 in frame 8. The step from frame 8 back to 0 is the same 40
  // degrees.
  const double th = kTau * (frame + 0.5) / 9.0;
  // t is the foot's place in its stride. The tilt opposes the swing, raising the toe when the foot
  // is ahead and lowering it when the foot trails.
  auto foot = [](double t, Pt* f, double* tilt) {
    f->x = 8.5 * std::sin(t);
    // The cosine is positive just while the foot moves forward, so it is lifted then, up to 4.8 as
    // it passes under the body, and slides back along the ground for the other half.
    f->y = -4.8 * std::max(0.0, std::cos(t));
    *tilt = -0.3 * std::sin(t);
  };
  foot(th, &p.footNear, &p.tiltNear);
  // Half a cycle behind the other foot, so whenever one is in the air the other is on the ground.
  foot(th + kTau / 2, &p.footFar, &p.tiltFar);
  // Runs twice per cycle, once for each step. The body is lowest, at 0.9, with the feet furthest
  // apart and highest, at -0.5, as they pass each other.
  p.bob = 0.7 * (1 - std::cos(2 * th)) - 0.5;
  p.nozzleAngle = 0.025 * std::sin(2 * th);
  return p;
}
}  // namespace

void DrawLevelHeroArt(ArtBook& book) {
  // actor_walk: 10 patterns of 64 x 80; feet centre at x 32, soles on row 75
  // (the body box ends 4 px above the frame's bottom and stands 2 px into a
  // tile); the nozzle's tip ends at the right edge, 50 px down.
  AddLevelPicture(book, "actor_walk", "gdata",
                  PaintSheet(64, 80, 10,
                             [](cairo_t* cr, int f) {
                               SideHeroPose p = WalkPose(f);
                               DrawSideHero(cr, 32, 75, 1.0, p);
                             }),
                  64, 80, 10);

  // actor_front: 8 patterns of 64 x 80: facing the viewer, cheering through a hop.
  AddLevelPicture(book, "actor_front", "gdata",
                  PaintSheet(64, 80, 8,
                             [](cairo_t* cr, int f) {
                               // These tables hold one entry per pattern and are indexed by f
                               // directly, so changing the count of 8 means changing all three.
                               // The crouch is deepest in pattern 0 and pattern 7 leads into it,
                               // which closes the loop.
                               static const double squash[] = {0.12, -0.08, -0.05, 0, 0, -0.03, 0.03, 0.1};
                               static const double armFar[] = {0.25, 0.8, 1.0, 0.85, 1.0, 0.9, 0.7, 0.35};
                               static const double armNear[] = {0.25, 0.45, 0.5, 0.48, 0.45, 0.5, 0.45, 0.3};
                               FrontHeroPose p;
                               p.squash = squash[f];
                               p.armFarUp = armFar[f];
                               p.armNearUp = armNear[f];
                               p.eyes = (f == 0 || f == 7) ? HeroEyes::Happy : HeroEyes::Happy;
                               p.mouth = (f == 0 || f == 7) ? HeroMouth::Grin : HeroMouth::Open;
                               // Holds for patterns 0 and 7, with 0.12 and 0.1. The small 0.03 in
                               // pattern 6 stays under the limit.
                               p.legSpread = squash[f] > 0.05 ? 1.5 : 0;
                               p.spray = f == 0 ? 0.3 : (f == 7 ? 0.5 : 1.0);
                               p.sprayPhase = f / 8.0;
                               DrawFrontHero(cr, 32, 75, 1.0, p);
                             }),
                  64, 80, 8);

  // actor_repair: 6 patterns of 56 x 80, narrower than walking (the game keeps
  // the feet in place, centre x 28): cranking a big wrench, looped.
  AddLevelPicture(book, "actor_repair", "gdata",
                  PaintSheet(56, 80, 6,
                             [](cairo_t* cr, int f) {
                               const double t = kTau * f / 6.0;
                               SideHeroPose p;
                               // Needed along with the wrench flag, because DrawSideHero lets the
                               // nozzle place the hands first.
                               p.nozzle = false;
                               p.wrench = true;
                               p.wrenchPivot = {21, -30};
                               // The pivot stays put while the handle swings between -0.65 and
                               // 0.25 rad. Lean and bob share the same sine, so he bends down into
                               // the pull.
                               p.wrenchAngle = -0.2 + 0.45 * std::sin(t);
                               p.lean = 0.1 + 0.04 * std::sin(t);
                               p.bob = 0.8 + 0.6 * std::sin(t);
                               p.footNear = {5.5, 0};
                               p.footFar = {-4.5, 0};
                               p.tiltFar = 0.15;
                               // With six patterns the sine passes 0.3 in patterns 1 and 2, where
                               // it is 0.87, so the strained face shows there, as does the spark.
                               p.eyes = std::sin(t) > 0.3 ? HeroEyes::Squint : HeroEyes::Open;
                               p.mouth = std::sin(t) > 0.3 ? HeroMouth::Clench : HeroMouth::Grin;
                               p.sweat = f >= 2 && f <= 4;
                               DrawSideHero(cr, 28, 75, 1.0, p);
                               // A spark where the wrench bites, at the hardest pull.
                               if (f == 1 || f == 2) {
                                 // Repeats the hero's position (28, 75) and the wrench pivot (21,
                                 // -30) as plain numbers, plus a small offset to the jaw. Moving
                                 // either one means updating these too.
                                 const double sx = 28 + 21 + 3, sy = 75 - 30 - 7;
                                 cairo_new_path(cr);
                                 StarPath(cr, sx, sy, 4, f == 1 ? 5.5 : 4, 1.2, f * 0.4);
                                 cairo_set_source_rgba(cr, 1, 0.95, 0.55, 1);
                                 cairo_fill_preserve(cr);
                                 cairo_set_line_width(cr, 1);
                                 SetColor(cr, Hex(0xC98B28));
                                 cairo_stroke(cr);
                               }
                             }),
                  56, 80, 6);

  // actor_dead1: 12 patterns of 64 x 80, played once at 14 a second while the
  // game spins the picture; the ghost leaves after pattern 9, so more than ten.
  AddLevelPicture(book, "actor_dead1", "gdata",
                  PaintSheet(64, 80, 12,
                             [](cairo_t* cr, int f) {
                               SideHeroPose p;
                               // The cap rises 2.5 per pattern and stops at 7 from pattern 3 on;
                               // the spin stops at -0.45 from pattern 4 on.
                               p.capLift = std::min(7.0, f * 2.5);
                               p.capSpin = std::max(-0.45, -0.12 * f);
                               if (f < 3) {
                                 // He rises through -2, -3.5 and -5, and the tumble holds -5, so
                                 // the body does not jump between the two phases.
                                 p.bob = -2.0 - f * 1.5;
                                 p.eyes = HeroEyes::Shock;
                                 p.mouth = HeroMouth::Oh;
                                 p.nozzleAngle = -0.5 - f * 0.35;
                                 p.footNear = {4, -1.5 - f};
                                 p.footFar = {-4, -0.5 - f};
                                 p.tiltNear = 0.4;
                                 p.tiltFar = 0.3;
                               } else if (f < 9) {
                                 // One full turn over patterns 3 to 8, driving hands, feet and
                                 // head from a single angle but with sines and cosines mixed, so
                                 // the limbs flail out of step.
                                 const double t = kTau * (f - 3) / 6.0;
                                 p.nozzle = false;
                                 // Without a tool the hands come from the pose. They are measured
                                 // from the ground point and do not follow bob or lean, so they
                                 // have to be chosen to suit the raised body.
                                 p.handNear = {19 + 2 * std::cos(t), -44 + 4 * std::sin(t)};
                                 p.handFar = {-11 + 3 * std::sin(t), -50 - 3 * std::cos(t)};
                                 p.footNear = {7 + 3 * std::sin(t), -5 - 3 * std::cos(t)};
                                 p.footFar = {-6 - 3 * std::sin(t), -3 + 3 * std::cos(t)};
                                 p.tiltNear = 0.6;
                                 p.tiltFar = -0.4;
                                 p.bob = -5;
                                 p.eyes = HeroEyes::Dizzy;
                                 p.mouth = HeroMouth::Wavy;
                                 p.headTilt = 0.15 * std::sin(t);
                               } else {
                                 p.nozzle = false;
                                 p.handNear = {9, -21};
                                 p.handFar = {-6, -22};
                                 p.footNear = {5, -1};
                                 p.footFar = {-3, 0};
                                 p.tiltNear = 0.5;
                                 p.tiltFar = 0.3;
                                 p.bob = 1;
                                 p.lean = 0.08;
                                 p.headTilt = 0.2;
                                 p.eyes = f == 9 ? HeroEyes::Dizzy : HeroEyes::Closed;
                                 p.mouth = HeroMouth::Wavy;
                                 // Gives 1/3, 2/3 and 1 for patterns 9, 10 and 11.
                                 p.pale = (f - 8) / 3.0;
                               }
                               DrawSideHero(cr, 32, 75, 1.0, p);
                             }),
                  64, 80, 12);

  // actor_dead2: 8 patterns of 56 x 56, the ghost fading in and flapping; it
  // stays on its last pattern while it flies off the screen.
  AddLevelPicture(book, "actor_dead2", "gdata",
                  PaintSheet(56, 56, 8,
                             [](cairo_t* cr, int f) {
                               // One entry per pattern, as for size. Both settle by pattern 4,
                               // after which just the flapping changes, at four patterns to a
                               // beat.
                               static const double alpha[] = {0.2, 0.45, 0.7, 0.88, 0.95, 0.95, 0.95, 0.95};
                               static const double size[] = {0.6, 0.75, 0.88, 0.96, 1, 1, 1, 1};
                               DrawHeroGhost(cr, 28, 31, size[f], alpha[f], f / 4.0);
                             }),
                  56, 56, 8);

  // fire2: one 32 x 24 pattern, a water ball flying right (mirrored for left),
  // centred on the nozzle.
  {
    Surface s = NewSurface(32, 24);
    // The cairo_t holds its own reference to the surface, so moving `s` into the book further
    // down, while this context is still alive, does no harm.
    const Context context(cairo_create(s.get()));
    cairo_t* cr = context.get();
    for (int i = 0; i < 3; ++i) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // Three speed lines at heights 8, 12 and 16, the middle one thicker and stronger. They end
      // at x 14, inside the ball that begins near 11.4, so the ball painted next hides their ends.
      StrokeLine(cr, 3 + i * 2, 8 + i * 4, 14, 8 + i * 4, i == 1 ? 2.6 : 1.8, {0.6, 0.92, 1, i == 1 ? 0.8 : 0.55});
    }
    auto ball = [](cairo_t* c) { WobblyEllipsePath(c, 20, 12, 8.6, 7.8, 0.05, 3, 0.6); };
    ToonShapeGradient(cr, ball, 4, 20, Lighter(pal::kWaterLight, 0.35), pal::kWaterLight, pal::kWaterDeep, 1.8, 2.2,
                      1.8);
    Highlight(cr, 17, 8.5, 3, 1.8, -0.5, 0.95);
    Highlight(cr, 24.5, 15, 1, 1, 0, 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, 20, 12, 5.5, 0.3, 1.6);
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_stroke(cr);
    AddLevelPicture(book, "fire2", "gdata", std::move(s));
  }
}

}  // namespace art
