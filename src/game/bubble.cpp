/*
 * A background bubble that plays its animation once, drifting up after the first patterns, and
 * removes itself when the animation stops or the board is cleared.
 */
#include "game/bubble.h"

#include "common/rounding.h"
#include "sprites/sprite_helpers.h"

// Lower bubbles get a higher Z: y 550 gives -50 / 4 = -12, so -102, and y 600 gives -90.
int Bubble::ZForY(float y) { return (common::RoundInt(y) - 600) / 4 - 90; }

Bubble::Bubble(SpriteEngine& engine, LevelContext& level) : AnimatedSprite(engine), level_(level) {
  SetX(float(Random(720) + 40));
  SetY(float(Random(55) + 550));
  SetZ(ZForY(Y()));
  ScaleX = ScaleY = RandomChance() * 1.1f + 0.3f;
  const std::string background = level_.Background();
  const std::string name = (background.empty() ? std::string() : background.substr(0, 1)) + "_img2";
  SetAnim(name, 0, 0, 10, false, false, true, pmForward);
  AnimCount = PatternCount();
}

void Bubble::DoMove(float dt) {
  AnimatedSprite::DoMove(dt);
  if (level_.BoardCleared() || !DoAnimate) Kill();
  if (AnimPos > 2) SetY(Y() - 10 * dt);
}
