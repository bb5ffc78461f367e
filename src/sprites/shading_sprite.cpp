/*
 * Keeps a second engine sprite in step with a jumper: position and visibility are passed on as
 * soon as they are set, while picture, mirroring, angle and opacity are copied once per move.
 */
#include "sprites/shading_sprite.h"

ShadowedSprite::ShadowedSprite(SpriteEngine& engine) : JumpingSprite(engine) {
  Sprite* shadow = engine.Create<Sprite>();
  shadow->SetZ(kShadowZ);
  shadow->SetAlpha(0);
  shadow->SetRed(0);
  shadow->SetGreen(0);
  shadow->SetBlue(0);
  Shadow = shadow;
}

void ShadowedSprite::SetX(float x) {
  JumpingSprite::SetX(x);
  if (Sprite* shadow = Shadow) shadow->SetX(X() + kShadowDX);
}

void ShadowedSprite::SetY(float y) {
  JumpingSprite::SetY(y);
  if (Sprite* shadow = Shadow) shadow->SetY(Y() + kShadowDY);
}

void ShadowedSprite::SetVisible(bool visible) {
  JumpingSprite::SetVisible(visible);
  if (Sprite* shadow = Shadow) shadow->SetVisible(visible);
}

void ShadowedSprite::DoMove(float dt) {
  JumpingSprite::DoMove(dt);
  Sprite* shadow = Shadow;
  if (!shadow) return;
  shadow->SetImageName(ImageName());
  shadow->SetPatternIndex(PatternIndex());
  shadow->MirrorX = MirrorX;
  shadow->FlipY = FlipY;
  shadow->SetDrawMode(DrawMode());
  shadow->Angle = Angle;
  // Scaled by the owner's alpha so both fade together: 255 gives 50, 128 gives 25.
  shadow->SetAlpha(Alpha() * kShadowAlpha / 255);
}
