#pragma once
// Small stand-ins for the things of a level, drawn for the help pages: floors,
// springs, leaking pipes, gauges, monsters, bonuses and key caps. They follow
// the house look (outlined cartoon shapes) so the pages read at a glance.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "art/draw_kit.h"

namespace art::props {

// ---- scenery
// A dark brick wall filling the box, lit from the top.
void BrickWall(cairo_t* cr, double x, double y, double w, double h, std::uint64_t seed);
// A stone floor whose walking surface is at `top`, from x0 to x1.
void Ledge(cairo_t* cr, double x0, double x1, double top);
// A spring standing on `bottom`, centred on cx; squash 0 relaxed, 1 pressed flat.
void Spring(cairo_t* cr, double cx, double bottom, double squash, double scale = 1);

// ---- pipes and water
enum class PipeState { Leaking, Clamped, Fixed };
// A horizontal sewer pipe from x0 to x1 at y (half thickness r) with a joint at
// jointX in the given repair state: spraying water, clamped and dripping, or shining.
void PipeRun(cairo_t* cr, double x0, double x1, double y, double r, double jointX, PipeState state);
// The same running up and down, joint at jointY; the leak sprays to the right.
void PipeRise(cairo_t* cr, double x, double y0, double y1, double r, double jointY, PipeState state);
// A water jet from (x0, y0) leaving at `angle` (radians, 0 = right, cairo sense),
// falling under its own weight; `length` along the way; width of the stream.
void WaterJet(cairo_t* cr, double x0, double y0, double angle, double length, double width, double droop);
// A round splash of drops around (cx, cy).
void Splash(cairo_t* cr, double cx, double cy, double size, std::uint64_t seed);

// ---- gauges
// A glass pipe gauge (x, y, w, h) filled to `fraction` with `fill` (water or repair orange).
void PipeGauge(cairo_t* cr, double x, double y, double w, double h, double fraction, Color fill);
// A small sign: a round-ended label plate with text (scene captions).
void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Color fill = Hex(0xFFFFFF));

// ---- creatures
enum class Monster { Slime, Rat, Toad, Crab, Beetle, Snail, Squid, Critter };
// The game's own monster picture standing on (cx, bottom), about 46 * scale wide;
// `alarm` shows its fright pose (a monster caught in the water).
void DrawMonster(cairo_t* cr, Monster kind, double cx, double bottom, double scale, bool faceLeft, bool alarm = false);
// The toad's spit shot flying left or right, its blob (radius about r) centred on (cx, cy).
void SpitShot(cairo_t* cr, double cx, double cy, double r, bool flyingLeft);

// ---- pick-ups
enum class Bonus {
  Coin,
  Gem,
  Heart,
  ExtraLife,  // points, health, a life
  BigStream,
  LongStream,
  WaterBalls,  // weapon tanks
  WaterBomb,
  Freeze,
  Rush,
  Shower,
  Jester  // special bonuses
};
// The game's bonus picture centred on (cx, cy), about `size` across.
void DrawBonus(cairo_t* cr, Bonus kind, double cx, double cy, double size);
// A see-through bubble with a bonus inside.
void BonusBubble(cairo_t* cr, Bonus kind, double cx, double cy, double r);
// A red heart (HUD and bonus), about `size` across.
void Heart(cairo_t* cr, double cx, double cy, double size, bool empty = false);
// A plumber's wrench, its head at (cx, cy), `size` long, turned by angle.
void Wrench(cairo_t* cr, double cx, double cy, double size, double angle);

// ---- keys
// Width of a key cap holding `label` at the given text size.
double KeyCapWidth(cairo_t* cr, const std::string& label, double size);
// A keyboard key with its label; (x, baseline) is where running text would sit.
void KeyCap(cairo_t* cr, const std::string& label, double x, double baseline, double size);
// The cap without its label, in a given box (x, y: its top left corner).
void BlankKeyCap(cairo_t* cr, double x, double y, double w, double h, double size);

// The clear body face used for text on the pages.
void SelectBodyFont(cairo_t* cr, double size, bool bold = false);

}  // namespace art::props
