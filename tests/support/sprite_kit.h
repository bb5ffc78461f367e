#pragma once
// Small builders the sprite and game tests share: blank pictures of a given
// grid, and collidable tiles.
#include <string>

#include "platform/render/image_set.h"
#include "sprites/tile.h"

namespace testing_support {

// A picture of count patterns of w x h, side by side, with no pixels: the
// game reads its size and grid, and drawing it shows nothing.
void AddBlankPicture(plat::ImageSet& images, const std::string& name, int w, int h, int count = 1);

// A collidable tile of the kind, size and place, drawn at z.
Tile* MakeTile(SpriteEngine& engine, int kind, float x, float y, int w, int h, int z = 0);

}  // namespace testing_support
