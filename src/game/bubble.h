#pragma once
// An ambient bubble: appears in the water at the bottom of the screen, plays
// its picture once and rises from its third frame on.
#include "game/level_context.h"
#include "sprites/sprite.h"

class Bubble : public AnimatedSprite {
 public:
  // Places itself at random along the water and picks its picture from the
  // level's background name.
  Bubble(SpriteEngine& engine, LevelContext& level);

  void DoMove(float dt) override;

  // Drawing order for a bubble at y: behind every level object.
  static int ZForY(float y);

 private:
  LevelContext& level_;
};
