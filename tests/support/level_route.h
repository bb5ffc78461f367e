#pragma once
// Plays a shipped level along a written route: the plumber is walked, frame
// by frame, through the level as built from the game data, and must have
// repaired every pipe when the route ends. Monsters and bonus bubbles stay
// out, so a run depends on nothing random. Used by the level_routes tests.
#include <ostream>
#include <vector>

#include "game/plumber.h"

namespace testing_support {

// Keys held during a step, one bit per action.
using Keys = unsigned;
constexpr Keys kNone = 0, kL = 1u << akLeft, kR = 1u << akRight, kUp = 1u << akJump, kFix = 1u << akRepair;

// What ends a step. Positions are the character's feet: the middle of the
// foot span and the sole line.
enum class Until {
  XAtLeast,  // feet at value or to the right
  XAtMost,   // feet at value or to the left
  Airborne,  // off the ground (a jump has started)
  Above,     // soles above value (rising through a jump)
  Landed,    // standing again after being in the air, on the floor at value
  Repaired,  // one more pipe repaired
};

struct Step {
  const char* what;
  Keys keys;
  Until until;
  float value = 0;
  int budget = 300;  // frames the step may take
};

// Named steps keep the route tables readable.
inline Step Walk(const char* what, Keys dir, Until until, float x) { return {what, dir, until, x, 400}; }
// Jump is let go at take-off: held, it would jump again on landing.
inline Step Hop(const char* what, Keys dir) { return {what, Keys(dir | kUp), Until::Airborne, 0, 10}; }
inline Step LandOn(const char* what, Keys dir, float floorY) { return {what, dir, Until::Landed, floorY, 180}; }
// Rising past a height, no keys held (a spring's throw).
inline Step Rise(const char* what, float soleY) { return {what, kNone, Until::Above, soleY, 120}; }
// A repair takes 4 s of steady work (240 frames); a little more for margin.
inline Step Repair(const char* what) { return {what, kFix, Until::Repaired, 0, 270}; }

struct Route {
  int level;
  std::vector<Step> steps;
};

void PrintTo(const Route& route, std::ostream* out);

// Builds route.level from the built game folder and walks the route; fails
// the running test with the level, step, frame and where the plumber was.
void PlayRoute(const Route& route);

// Every level from first to last, and no other, has a route among these (a route file's
// share of the levels; the last file's share ends at the last level).
void ExpectRoutesFor(const std::vector<Route>& routes, int first, int last);

}  // namespace testing_support
