#pragma once
// The bonus pictures, drawn at any size. The game's sheets, the HUD icons and
// the help pages share them so a bonus looks the same everywhere.
#include <cairo.h>

namespace art {

enum class BonusPic {
  GoldCoin,
  SilverCoin,
  Ruby,
  Emerald,  // score
  Heart,
  WingedHeart,  // health
  OneUp,        // a life
  Balls,
  BigStream,
  LongStream,  // weapon tanks
  Bomb,
  Jester,
  Rush,
  Freeze,
  Shower  // special bonuses
};

// One bonus centred on (cx, cy); `size` 32 is the in-game picture. `phase` runs
// 0..1 through one loop of its animation; `outline` is in screen pixels.
void DrawBonusPicture(cairo_t* cr, BonusPic kind, double phase, double cx, double cy, double size,
                      double outline = 2.0);

}  // namespace art
