/*
 * Draws the game's random numbers, works out where feet rest on a tile and picks a tile to drop
 * things on. The integer draws, the choice of tile included, go through Random to the one shared
 * generator, so an added or removed draw shifts what later callers get. The tile and picture
 * helpers only read the engine and its sprites.
 */
#include "sprites/sprite_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "common/game_random.h"
#include "platform/render/image_set.h"
#include "sprites/tile.h"

int Random(int n) { return n > 0 ? int(common::SharedRandom().Next() % std::uint32_t(n)) : 0; }

float RandomChance() { return float(double(common::SharedRandom().Next()) / (double(common::GameRandom::kMax) + 1.0)); }

float RandomBubbleDelay(int range) { return float(Random(range) + 15); }

// Difficulty 3 gives 7 to 13; from 10 up Random gets 0 or less and the delay is a fixed 7.
float RandomMonsterDelay(int difficulty) { return float(Random(10 - difficulty) + 7); }

int RandomKillScore() { return Random(4) * 100 + 200; }

float TileSurfaceY(const Sprite& sprite, int bottomOffset, float x) {
  float y = float(sprite.CollideRect.Top - bottomOffset + 2);  // the body stands 2 pixels into the tile
  const auto* tile = dynamic_cast<const Tile*>(&sprite);
  if (!tile) return y;
  const float width = float(tile->TileWidth()), height = float(tile->TileHeight());
  // Held within 0 to 1, so a foot point past an edge takes that edge's height. A quarter of the
  // way along a SlopeDown 40 high adds 10 pixels.
  const float t = width > 0 ? std::clamp((x - float(tile->CollideRect.Left)) / width, 0.0f, 1.0f) : 0.0f;
  switch (kinds::SurfaceOf(tile->Kind)) {
    case kinds::BlockSurface::HalfSlopeLeft:  // left half rises to the top, right half flat
      if (t < 0.5f) y += (0.5f - t) * height;
      break;
    case kinds::BlockSurface::HalfSlopeRight:  // left half flat, right half falls
      if (t > 0.5f) y += (t - 0.5f) * height;
      break;
    case kinds::BlockSurface::SlopeUp:  // rises from the lower left corner to the upper right
      y += (1.0f - t) * height;
      break;
    case kinds::BlockSurface::SlopeDown:  // falls from the upper left corner to the lower right
      y += t * height;
      break;
    case kinds::BlockSurface::Flat:
      break;
  }
  return y;
}

int PatternCountOf(const SpriteEngine& engine, const std::string& name) {
  const plat::ImageSet* images = engine.Images();
  const plat::Image* image = images ? images->Find(name) : nullptr;
  if (!image) return 0;
  return image->patternCount > 0 ? image->patternCount : 1;
}

Tile* RandomSpawnTile(const SpriteEngine& engine, float minDistance, const Sprite* avoid) {
  const auto candidate = [&](Sprite* sprite) -> Tile* {
    auto* tile = dynamic_cast<Tile*>(sprite);
    if (!tile || !tile->Visible() || !DropTargetKinds.Contains(tile->Kind)) return nullptr;
    if (!(tile->Y() > 60 && tile->Y() < 600 && tile->X() > 20 && tile->X() < 760)) return nullptr;
    if (avoid && minDistance >= 0) {
      const float dx = tile->X() - avoid->X(), dy = tile->Y() - avoid->Y();
      if (dx * dx + dy * dy <= minDistance * minDistance) return nullptr;
    }
    return tile;
  };
  int count = 0;
  for (Sprite* sprite : engine.Sprites())
    if (candidate(sprite)) ++count;
  if (count == 0) return nullptr;
  // Counts down over the same candidates in the same order as the first pass: of three, rank 1
  // returns the second.
  int rank = Random(count);
  for (Sprite* sprite : engine.Sprites())
    if (Tile* tile = candidate(sprite))
      if (rank-- == 0) return tile;
  return nullptr;
}
