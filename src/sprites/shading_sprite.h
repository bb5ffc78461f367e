#pragma once
// A jumper with a shadow: a black, mostly transparent copy of its current
// picture 14 pixels left of and 6 above it, drawn at Z -4. The shadow is an
// ordinary sprite of the engine; the owner never destroys it (clearing a level
// kills every sprite, shadows included).
#include "sprites/sprite.h"

class ShadowedSprite : public JumpingSprite {
 public:
  static constexpr float kShadowDX = -14, kShadowDY = -6;
  static constexpr int kShadowZ = -4;
  static constexpr int kShadowAlpha = 50;  // for a fully opaque owner

  explicit ShadowedSprite(SpriteEngine& engine);

  void SetX(float x) override;
  void SetY(float y) override;
  void SetVisible(bool visible) override;
  void DoMove(float dt) override;  // the jumper's move, then the shadow follows the picture

  SpriteRef<Sprite> Shadow;
};
