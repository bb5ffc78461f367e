#pragma once
// A level tile: a platform piece that walkers stand on and bump into. The
// level build sets its image, Kind, TileWidth and TileHeight (the picture's
// pattern size), CollideMode cmRect and CanCollide.
#include <cstdint>
#include <initializer_list>

#include "common/kinds.h"
#include "sprites/sprite.h"

// A set of tile kinds (0..31).
struct TileKindSet {
  std::uint32_t Mask = 0;
  constexpr TileKindSet(std::initializer_list<int> kinds) {
    for (int kind : kinds) Mask |= std::uint32_t(1) << kind;
  }
  constexpr bool Contains(int kind) const { return kind >= 0 && kind < 32 && ((Mask >> kind) & 1u) != 0; }
};

// Kind 5 (kinds::kPipeBlock) is a pipe, never a tile, but stays in the sets as the maps define them.
inline constexpr TileKindSet LandingKinds{1, 3, 4, 5, 6, 7, 8, 9, 11, 12};  // a falling walker lands on these
inline constexpr TileKindSet SolidKinds{3, 4, 5};                           // walls and ceilings
inline constexpr TileKindSet ClimbKinds{1, 4, 6, 7, 8, 9, 11, 12};
inline constexpr TileKindSet RightTurnKinds{6, 8, 11};
inline constexpr TileKindSet LeftTurnKinds{7, 9, 12};

constexpr int kFloorKind = kinds::kFloorBlock;
constexpr int kSpringKind = kinds::kSpringBlock;

class Tile : public AnimatedSprite {
 public:
  explicit Tile(SpriteEngine& engine) : AnimatedSprite(engine) {}

  void SetX(float x) override;
  void SetY(float y) override;
  virtual void SetTileWidth(int width);
  virtual void SetTileHeight(int height);

  int TileWidth() const { return tileWidth_; }
  int TileHeight() const { return tileHeight_; }

  // Recomputes CollideRect from the position, size and Kind; the setters
  // above call it, so set Kind before them.
  void UpdateCollideRect();

  std::int32_t Kind = 0;

 private:
  std::int32_t tileWidth_ = 0, tileHeight_ = 0;
};
