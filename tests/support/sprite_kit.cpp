/*
 * Registers pictures that have a size and pattern grid but no pixels, and creates tiles in an
 * engine with rectangle collision switched on.
 */
#include "support/sprite_kit.h"

#include <gtest/gtest.h>

namespace testing_support {

void AddBlankPicture(plat::ImageSet& images, const std::string& name, int w, int h, int count) {
  std::string error;
  // Three patterns of 20 x 10 make a picture 60 wide and 10 high.
  EXPECT_TRUE(images.AddSize(name, w * count, h, w, h, count, &error)) << error;
}

Tile* MakeTile(SpriteEngine& engine, int kind, float x, float y, int w, int h, int z) {
  auto* tile = engine.Create<Tile>();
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
