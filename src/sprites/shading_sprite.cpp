#include "sprites/shading_sprite.h"

TShadingSprite::TShadingSprite(TSpriteEngine& engine) : TJumperSprite(engine) {
  TSprite* shadow = engine.Create<TSprite>();
  shadow->SetZ(kShadowZ);
  shadow->SetAlpha(0);
  shadow->SetRed(0);
  shadow->SetGreen(0);
  shadow->SetBlue(0);
  Shadow = shadow;
}

void TShadingSprite::SetX(float x) {
  TJumperSprite::SetX(x);
  if (TSprite* shadow = Shadow) shadow->SetX(X() + kShadowDX);
}

void TShadingSprite::SetY(float y) {
  TJumperSprite::SetY(y);
  if (TSprite* shadow = Shadow) shadow->SetY(Y() + kShadowDY);
}

void TShadingSprite::SetVisible(bool visible) {
  TJumperSprite::SetVisible(visible);
  if (TSprite* shadow = Shadow) shadow->SetVisible(visible);
}

void TShadingSprite::DoMove(float dt) {
  TJumperSprite::DoMove(dt);
  TSprite* shadow = Shadow;
  if (!shadow) return;
  shadow->SetImageName(ImageName());
  shadow->SetPatternIndex(PatternIndex());
  shadow->MirrorX = MirrorX;
  shadow->FlipY = FlipY;
  shadow->SetDrawMode(DrawMode());
  shadow->Angle = Angle;
  shadow->SetAlpha(Alpha() * kShadowAlpha / 255);
}
