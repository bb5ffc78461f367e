#include "sprites/tile.h"

#include "common/rounding.h"

using common::RoundInt;

void Tile::SetX(float x) {
  AnimatedSprite::SetX(x);
  UpdateCollideRect();
}

void Tile::SetY(float y) {
  AnimatedSprite::SetY(y);
  UpdateCollideRect();
}

void Tile::SetTileWidth(int width) {
  tileWidth_ = width;
  UpdateCollideRect();
}

void Tile::SetTileHeight(int height) {
  tileHeight_ = height;
  UpdateCollideRect();
}

void Tile::UpdateCollideRect() {
  const float x = X(), y = Y();
  if (SpringKinds.Contains(Kind)) {
    // A spring's box is as wide as the tile is high and starts 25 pixels
    // below its top: only its pad bounces.
    CollideRect = {RoundInt(x), RoundInt(y + 25.0f), RoundInt(x + float(tileHeight_)),
                   RoundInt(y + float(tileHeight_))};
  } else {
    CollideRect = {RoundInt(x), RoundInt(y), RoundInt(x + float(tileWidth_)), RoundInt(y + float(tileHeight_))};
  }
}
