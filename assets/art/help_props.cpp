/*
 * Draws the help pages' scenery, pipes, gauges, creatures, pick-ups and key caps on a cairo
 * context, keeping no state between calls. A shape is usually a small path lambda handed to a
 * drawing helper that fills and outlines it, and later shapes cover earlier ones, so the order of
 * calls is the depth order. PipeRun and PipeRise put a pipe, its joint and its water together,
 * BonusBubble wraps DrawBonus, and KeyCap builds on KeyCapWidth and BlankKeyCap. Monsters and
 * bonuses are only mapped to picture numbers here and passed on to the game's own art. Text
 * functions call SelectBodyFont between save and restore, because it changes the font of the
 * context it is given.
 */
#include "art/help_props.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/bonus_art.h"
#include "art/brand_art.h"
#include "art/monster_art.h"

namespace art::props {

void SelectBodyFont(cairo_t* cr, double size, bool bold) {
  // The lighter choice is the Semibold family at normal weight, so text that is not bold still
  // comes out fairly heavy.
  cairo_select_font_face(cr, bold ? "Open Sans" : "Open Sans Semibold", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* fo = cairo_font_options_create();
  // With metric hinting off, advances are not rounded to whole pixels, so measured widths grow
  // evenly with the text size.
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, fo);
  // Cairo has copied the options into the context by now, so this object is ours to free.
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
  // Runs one row past the box so that a partly filled last row is never missing: h = 90 gives rows
  // at 0 to 100, and the clip cuts off whatever sticks out.
  for (int row = 0; row * bh < h + bh; ++row) {
    // Odd rows start half a brick (22) to the left, which staggers the joints; the clip trims the
    // half brick.
    const double off = (row % 2) ? bw / 2 : 0;
    for (double bx = x - off; bx < x + w; bx += bw) {
      const double by = y + row * bh;
      // Takes one random number per brick in row order, so a wall of another width gives different
      // shades to the bricks of later rows even with the same seed.
      const Color base = Mix(Hex(0x1D3444), Hex(0x264456), rng.Uniform());
      cairo_new_path(cr);
      RoundedRect(cr, bx + 1.5, by + 1.5, bw - 3, bh - 3, 3);
      const Pattern p(VerticalGradient(by, by + bh, Lighter(base, 0.06), Darker(base, 0.15)));
      cairo_set_source(cr, p.get());
      cairo_fill(cr);
      StrokeLine(cr, bx + 4, by + 3, bx + bw - 6, by + 3, 1, {0.6, 0.85, 1, 0.08});
    }
  }
  // Light from above, darkness below.
  cairo_rectangle(cr, x, y, w, h);
  const Pattern shade(VerticalGradient(y, y + h, {0.3, 0.7, 0.9, 0.08}, {0, 0.02, 0.05, 0.45}));
  cairo_set_source(cr, shade.get());
  cairo_fill(cr);
  cairo_restore(cr);
}

void Ledge(cairo_t* cr, double x0, double x1, double top) {
  // The face is painted first and reaches from top + 4 to top + 18; the cap then covers its upper
  // 5 units and overhangs it by 3 at each end.
  auto face = [&](cairo_t* c) { RoundedRect(c, x0, top + 4, x1 - x0, 14, 4); };
  ToonShape(cr, face, Hex(0x3D5D6B), Hex(0x2A4350), 0, -5, 2.2);
  auto cap = [&](cairo_t* c) { RoundedRect(c, x0 - 3, top, x1 - x0 + 6, 9, 4); };
  ToonShapeGradient(cr, cap, top, top + 9, Hex(0x86A8B4), Hex(0x5C7E88), Hex(0x3C5862), 0, 3, 2.2);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Each glint is 12 long, and starting none within 20 of the right end keeps them at least 8
  // short of it. From 0 to 100 they start at 10 and 47; a ledge of 30 or less gets none.
  for (double gx = x0 + 10; gx < x1 - 20; gx += 37) {
    StrokeLine(cr, gx, top + 2.5, gx + 12, top + 2.5, 1.6, {1, 1, 1, 0.45});
  }
  cairo_restore(cr);
}

void Spring(cairo_t* cr, double cx, double bottom, double squash, double scale) {
  cairo_save(cr);
  cairo_translate(cr, cx, bottom);
  cairo_scale(cr, scale, scale);
  // The origin now lies at the foot of the spring, so both are zeroed before the lambdas below use
  // them by reference. Left as they were, the position would be applied twice.
  cx = 0;
  bottom = 0;
  // Height falls from 26 relaxed to 12 at squash 1. The value is not clamped, so callers keep it
  // between 0 and 1.
  const double h = 26 - 14 * squash, w = 30;
  auto base = [&](cairo_t* c) { RoundedRect(c, cx - w / 2 - 2, bottom - 6, w + 4, 6, 2); };
  // Line widths are divided by scale because the context is already scaled; the outline stays 2
  // page units thick at any size.
  ToonShape(cr, base, Hex(0x7D8F9C), Hex(0x4E5E6A), 0, 1, 2 / scale);
  // The coil: a zigzag of thick steel.
  const int turns = 4;
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto coil = [&](cairo_t* c) {
    cairo_new_path(c);
    for (int i = 0; i <= turns * 2; ++i) {
      // Nine points climb from 6 above the ground to h - 4, while the plate's lower edge is at h -
      // 6. The coil therefore ends 2 units behind the plate at any squash and never shows a gap.
      const double yy = bottom - 6 - (h - 10) * i / (turns * 2.0);
      const double xx = cx + ((i % 2) ? w * 0.38 : -w * 0.38);
      if (i == 0) cairo_move_to(c, cx - w * 0.38, yy);
      else cairo_line_to(c, xx, yy);
    }
  };
  coil(cr);
  // The steel stroke drawn over this one is 3.6 wide, which leaves an ink rim of 1.7 page units on
  // each side whatever the scale.
  cairo_set_line_width(cr, 3.6 + 3.4 / scale);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  coil(cr);
  cairo_set_line_width(cr, 3.6);
  SetColor(cr, Hex(0xC9D6DE));
  cairo_stroke(cr);
  cairo_restore(cr);
  auto plate = [&](cairo_t* c) { RoundedRect(c, cx - w / 2 - 4, bottom - h - 2, w + 8, 8, 3); };
  ToonShapeGradient(cr, plate, bottom - h - 2, bottom - h + 6, Hex(0xFF6A5E), Hex(0xE23B3B), Hex(0xA8262E), 0, 2,
                    2.2 / scale);
  Highlight(cr, cx - 8, bottom - h, 6, 1.3, 0, 0.8);
  cairo_restore(cr);
}

// ---- pipes and water

void WaterJet(cairo_t* cr, double x0, double y0, double angle, double length, double width, double droop) {
  // A curve bending down, drawn as a fat stroke with a bright core and drops at its end.
  const double dx = std::cos(angle), dy = std::sin(angle);
  const double x3 = x0 + dx * length, y3 = y0 + dy * length + droop;
  // The first control point has no droop, so the jet leaves exactly along its angle; the second
  // takes 40 percent of it and the end all of it. From (0, 0) with angle 0, length 100 and droop
  // 20 the points are (40, 0), (75, 8) and (100, 20).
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
  // Lifts the two lighter strokes so that more of the deep colour shows along the underside. The
  // shift lasts until the restore, so the drops below are placed without it.
  cairo_translate(cr, 0, -width * 0.12);
  line(cr);
  cairo_set_line_width(cr, width * 0.62);
  SetColor(cr, pal::kWaterLight);
  cairo_stroke(cr);
  line(cr);
  // The floor keeps the white core visible on thin jets: below a width of 6 it stays 1.2.
  cairo_set_line_width(cr, std::max(1.2, width * 0.2));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A Bezier curve ends in the direction from its last control point to its end point, so the
  // drops fly on where the stream was heading.
  const double ea = std::atan2(y3 - y2, x3 - x2);
  WaterDrop(cr, x3 + std::cos(ea) * width * 1.1, y3 + std::sin(ea) * width * 1.1, width * 0.45,
            ea + std::numbers::pi / 2, 1.6);
  WaterDrop(cr, x3 + std::cos(ea - 0.5) * width * 2, y3 + std::sin(ea - 0.5) * width * 2, width * 0.3,
            ea + std::numbers::pi / 2, 1.4);
  WaterDrop(cr, x3 + std::cos(ea + 0.6) * width * 1.8, y3 + std::sin(ea + 0.6) * width * 1.8, width * 0.28,
            ea + std::numbers::pi / 2, 1.4);
}

void Splash(cairo_t* cr, double cx, double cy, double size, std::uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < 7; ++i) {
    // Seven directions fan out around straight up (y grows downward), 0.42 radians apart. The
    // jitter of 0.1 is under half a step, so neighbours never swap places.
    const double a = -std::numbers::pi / 2 + (i - 3) * 0.42 + rng.Range(-0.1, 0.1);
    const double d = size * rng.Range(0.5, 1.0);
    WaterDrop(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.8, size * rng.Range(0.12, 0.2),
              a + std::numbers::pi / 2, 1.4);
  }
}

namespace {
// Draws the joint only; `vertical` is the direction of the pipe, not of the clamp. The water comes
// from PipeRun and PipeRise, which call this after the pipe so that the joint lies on top.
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
  // The clamp is 0.9 r along the pipe and 2.7 r across it. For r = 10 that is 9 by 27 on a pipe 20
  // thick, so it stands out 3.5 on each side.
  auto clamp = [&](cairo_t* c) {
    if (vertical) RoundedRect(c, cx - h / 2, cy - w / 2, h, w, 3);
    else RoundedRect(c, cx - w / 2, cy - h / 2, w, h, 3);
  };
  ToonShapeGradient(cr, clamp, cy - h / 2, cy + h / 2, Hex(0xE8F0F5), Hex(0xAFC0CB), Hex(0x7A8D9A), 1, 1, 2.2);
  for (int k = -1; k <= 1; k += 2) {
    // Bolts sit 0.97 r from the centre line, close to the pipe's edges. Their radius is fixed and
    // does not follow r.
    const double bx = vertical ? cx + k * h * 0.36 : cx, by = vertical ? cy : cy + k * h * 0.36;
    auto bolt = [&](cairo_t* c) { EllipsePath(c, bx, by, 2.6, 2.6); };
    ToonShape(cr, bolt, Hex(0xFFD36A), Hex(0xC98B28), 0.5, 0.5, 1.4);
  }
  // Clamped and Fixed share the same clamp; the glints here, and the drip the callers add for
  // Clamped, tell them apart.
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
    // The jet points almost straight down, leaning a little to the right, so it needs no droop.
    WaterJet(cr, jointX + 2, y + r * 0.6, std::numbers::pi / 2 - 0.25, r * 3.2, r * 0.7, 0);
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
    // Leaves slightly upward and then falls: for r = 10 it rises 5.4 over its length of 36 and
    // droops 16, ending 10.6 below its start.
    WaterJet(cr, x + r * 0.7, jointY + 1, -0.15, r * 3.6, r * 0.72, r * 1.6);
  } else if (state == PipeState::Clamped) {
    WaterDrop(cr, x + r * 1.3, jointY + r * 0.9, r * 0.26, 0.3, 1.5);
  }
}

// ---- gauges

void PipeGauge(cairo_t* cr, double x, double y, double w, double h, double fraction, Color fill) {
  auto track = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, h / 2); };
  cairo_save(cr);
  DropShadow(cr, track, 2.5, 0.5);
  cairo_new_path(cr);
  track(cr);
  FillVertical(cr, y, y + h, Hex(0x081521), Hex(0x17324A));
  // Clips to the track path, which must still be current after FillVertical. The clip gives the
  // plain fill rectangle below its rounded ends.
  cairo_clip(cr);
  const double fw = w * std::clamp(fraction, 0.0, 1.0);
  // An empty gauge skips the fill and also the bright level line, which would otherwise show at
  // the left end.
  if (fw > 0) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, fw, h);
    const Pattern p(VerticalGradient(y, y + h, Lighter(fill, 0.45), Darker(fill, 0.25)));
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
    StrokeLine(cr, x + fw, y, x + fw, y + h, 1.6, {1, 1, 1, 0.7});
  }
  cairo_new_path(cr);
  RoundedRect(cr, x + h * 0.4, y + 2, w - h * 0.8, h * 0.28, h * 0.14);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  // Outlined after the restore, since the clip would cut away the outer half of the line.
  Outline(cr, track, 2.2);
}

void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Color fill) {
  cairo_save(cr);
  SelectBodyFont(cr, size, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The plate follows the text: size 20 with an advance of 80 gives 102 by 31.
  const double w = e.x_advance + size * 1.1, h = size * 1.55;
  cairo_new_path(cr);
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
  cairo_set_source_rgba(cr, 0.02, 0.07, 0.12, 0.82);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.3);
  cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.6);
  cairo_stroke(cr);
  // Text is placed by its baseline, so it goes 0.36 of the size below the centre to look centred
  // in height.
  cairo_move_to(cr, cx - e.x_advance / 2, cy + size * 0.36);
  SetColor(cr, fill);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

// ---- creatures

// The game's own monster pictures, at help-page size: kind numbers as the game's.
void DrawMonster(cairo_t* cr, Monster kind, double cx, double bottom, double scale, bool faceLeft, bool alarm) {
  // Indexed by the order of the Monster enum, so a new or moved entry there needs the same change
  // here. Slime gives 2, Rat 1 and Toad 3.
  const int kinds[] = {2, 1, 3, 4, 5, 6, 7, 8};
  const int k = kinds[static_cast<int>(kind)];
  // The game pictures are smaller than the page's creatures used to be.
  const double s = scale * 1.45;
  cairo_save(cr);
  cairo_new_path(cr);
  // The shadow is painted first so that the monster stands on it.
  EllipsePath(cr, cx, bottom, 17 * s, 2.8 * s);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.4);
  cairo_fill(cr);
  cairo_restore(cr);
  if (alarm) DrawMonsterPose(cr, k, MonsterAnim::Alarm, 1, cx, bottom, s, faceLeft);
  else DrawMonsterPose(cr, k, MonsterAnim::Go, 0, cx, bottom, s, faceLeft);
}

void SpitShot(cairo_t* cr, double cx, double cy, double r, bool flyingLeft) {
  // The toad's shot: its blob sits at (17, 8) of the 24 x 16 picture, about 5.5 across.
  const double s = r / 5.5;
  // Flying left mirrors the picture, which puts the blob at 24 - 17 = 7 from its left edge. With r
  // = 11 the scale is 2, and a shot flying right starts at cx - 34, cy - 16.
  DrawMonsterShot(cr, 3, cx - (flyingLeft ? 7 : 17) * s, cy - 8 * s, s, flyingLeft);
}

// ---- pick-ups

void Heart(cairo_t* cr, double cx, double cy, double size, bool empty) {
  const double s = size / 2;
  auto heart = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    // Goes from the bottom tip up the left side to the notch, then down the right side with
    // mirrored numbers; change both halves together.
    cairo_move_to(c, cx, cy + s * 0.85);
    cairo_curve_to(c, cx - s * 0.2, cy + s * 0.6, cx - s, cy + s * 0.2, cx - s, cy - s * 0.3);
    cairo_curve_to(c, cx - s, cy - s * 0.85, cx - s * 0.2, cy - s * 0.95, cx, cy - s * 0.45);
    cairo_curve_to(c, cx + s * 0.2, cy - s * 0.95, cx + s, cy - s * 0.85, cx + s, cy - s * 0.3);
    cairo_curve_to(c, cx + s, cy + s * 0.2, cx + s * 0.2, cy + s * 0.6, cx, cy + s * 0.85);
    cairo_close_path(c);
  };
  // An empty heart is flat and dark, without gradient or highlight, so it reads as a spent one.
  if (empty) {
    ToonShape(cr, heart, Hex(0x2A3A48), Hex(0x1C2834), 0, 0, 2.2);
    return;
  }
  ToonShapeGradient(cr, heart, cy - s, cy + s, Hex(0xFF7B7B), Hex(0xE8353F), Hex(0xA81E2E), s * 0.15, s * 0.15, 2.2);
  Highlight(cr, cx - s * 0.5, cy - s * 0.4, s * 0.2, s * 0.12, -0.7, 0.95);
}

void DrawBonus(cairo_t* cr, Bonus kind, double cx, double cy, double size) {
  // The switch has no default, so a compiler can warn when a new Bonus is left out; a value
  // outside the enum would show the coin.
  BonusPic pic = BonusPic::GoldCoin;
  switch (kind) {
    case Bonus::Coin:
      pic = BonusPic::GoldCoin;
      break;
    case Bonus::Gem:
      pic = BonusPic::Ruby;
      break;
    case Bonus::Heart:
      pic = BonusPic::Heart;
      break;
    case Bonus::ExtraLife:
      pic = BonusPic::OneUp;
      break;
    case Bonus::BigStream:
      pic = BonusPic::BigStream;
      break;
    case Bonus::LongStream:
      pic = BonusPic::LongStream;
      break;
    case Bonus::WaterBalls:
      pic = BonusPic::Balls;
      break;
    case Bonus::WaterBomb:
      pic = BonusPic::Bomb;
      break;
    case Bonus::Freeze:
      pic = BonusPic::Freeze;
      break;
    case Bonus::Rush:
      pic = BonusPic::Rush;
      break;
    case Bonus::Shower:
      pic = BonusPic::Shower;
      break;
    case Bonus::Jester:
      pic = BonusPic::Jester;
      break;
  }
  // The game's 32 px pictures fill about 26 px of their cell.
  DrawBonusPicture(cr, pic, 0, cx, cy, size * 1.1, 2.2);
}

void BonusBubble(cairo_t* cr, Bonus kind, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_set_source_rgba(cr, 0.2, 0.6, 0.9, 0.18);
  cairo_fill(cr);
  cairo_restore(cr);
  // The picture goes between the tint and the bubble, so the bubble is drawn over it. At r = 20 it
  // is about 22 across in a bubble of 40.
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
    // The handle starts at 0.1 s, inside the jaw, which reaches 0.16 s, so the two read as one
    // tool. At angle 0 it points straight down.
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
  // The minimum of 1.6 sizes keeps one-letter keys nearly square beside the height of 1.5 in
  // KeyCap. At size 20 an advance of 30 gives 50, and short labels give 32.
  return std::max(size * 1.6, e.x_advance + size * 1.0);
}

void BlankKeyCap(cairo_t* cr, double x, double y, double w, double h, double size) {
  cairo_save(cr);
  auto base = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, size * 0.32); };
  // The top face is inset 1.5 above and 4.5 below, which leaves a lip of the darker base as the
  // key's front. The box has to be wider than 5 and taller than 6 for this to work.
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
  cairo_restore(cr);
}

void KeyCap(cairo_t* cr, const std::string& label, double x, double baseline, double size) {
  const double w = KeyCapWidth(cr, label, size), h = size * 1.5;
  // At size 20 the cap starts 21.6 above the baseline and ends 8.4 below it, so it lines up with
  // running text.
  const double y = baseline - size * 1.08;
  BlankKeyCap(cr, x, y, w, h, size);
  cairo_save(cr);
  SelectBodyFont(cr, size * 0.86, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, label.c_str(), &e);
  // Centres the label on the top face, hence the 4.5 taken off for the lip. The font must be the
  // one KeyCapWidth measured with, or the label drifts from the middle.
  cairo_move_to(cr, x + (w - e.x_advance) / 2, y + (h - 4.5) / 2 + size * 0.3);
  SetColor(cr, pal::kWhite);
  cairo_show_text(cr, label.c_str());
  cairo_restore(cr);
}

}  // namespace art::props
