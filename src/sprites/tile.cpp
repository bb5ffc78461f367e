#include "sprites/tile.h"

#include "common/rounding.h"

using common::RoundInt;

void TTile::SetX(float x) {
  TAnimatedSprite::SetX(x);
  UpdateCollideRect();
}

void TTile::SetY(float y) {
  TAnimatedSprite::SetY(y);
  UpdateCollideRect();
}

void TTile::SetTileWidth(int width) {
  tileWidth_ = width;
  UpdateCollideRect();
}

void TTile::SetTileHeight(int height) {
  tileHeight_ = height;
  UpdateCollideRect();
}

void TTile::UpdateCollideRect() {
  const float x = X(), y = Y();
  if (Kind == kSpringKind) {
    // A spring's box is as wide as the tile is high and starts 25 pixels
    // below its top: only its pad bounces.
    CollideRect = {RoundInt(x), RoundInt(y + 25.0f), RoundInt(x + float(tileHeight_)),
                   RoundInt(y + float(tileHeight_))};
  } else {
    CollideRect = {RoundInt(x), RoundInt(y), RoundInt(x + float(tileWidth_)), RoundInt(y + float(tileHeight_))};
  }
}
