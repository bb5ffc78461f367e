#include "support/sprite_kit.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace testing_support {

void AddBlankPicture(plat::ImageSet& images, const std::string& name, int w, int h, int count) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w * count, h, 32, SDL_PIXELFORMAT_ARGB8888);
  std::string error;
  EXPECT_TRUE(images.AddSurface(name, s, w, h, count, &error)) << error;
  SDL_FreeSurface(s);
}

TTile* MakeTile(TSpriteEngine& engine, int kind, float x, float y, int w, int h, int z) {
  auto* tile = engine.Create<TTile>();
  tile->Kind = kind;
  tile->SetZ(z);
  tile->SetX(x);
  tile->SetY(y);
  tile->SetTileWidth(w);
  tile->SetTileHeight(h);
  tile->CanCollide = true;
  tile->CollideMode = cmRect;
  return tile;
}

}  // namespace testing_support
