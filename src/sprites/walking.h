#pragma once
// A walker on tiles: follows slopes, stops at walls, bounces on springs and
// lands on platforms. Its body box is (X + BoxLeft, Y + BoxTop) to
// (X + BoxRight, Y + BoxBottom); its feet are on the line Y + BoxBottom and its
// foot span runs from X + FootLeft to X + FootRight. Subclasses set the box and
// call SavePrevBox at the start of their own DoMove, before WalkingSprite::DoMove.
#include "sprites/shading_sprite.h"
#include "sprites/tile.h"

class WalkingSprite : public ShadowedSprite {
 public:
  static constexpr float kGravity = 1150;
  static constexpr float kJumpSpeed = 450;
  static constexpr float kSpringJumpSpeed = 780;

  explicit WalkingSprite(SpriteEngine& engine) : ShadowedSprite(engine) {}

  // The shading move, CheckGround, then CollideRect := the body box.
  void DoMove(float dt) override;
  // Works on the move that has just happened, from the box SavePrevBox kept:
  // ground, walls, springs, contacts (DoCollision) and landing.
  virtual void CheckGround();

  void SavePrevBox();

  int PrevBottom = 0, PrevLeft = 0, PrevTop = 0, PrevRight = 0;
  float FootLeft = 0, FootRight = 0;
  float PrevFootY = 0;
  SpriteRef<Tile> GroundTile;
  JumpPhase NextJumpState = jsNone;
  int BoxLeft = 0, BoxTop = 0, BoxRight = 0, BoxBottom = 0;
};
