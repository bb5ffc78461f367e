#pragma once
// A level tile: a platform piece that walkers stand on and bump into. The
// level build sets its image, Kind, TileWidth and TileHeight (the picture's
// pattern size), CollideMode cmRect and CanCollide.
#include <cstdint>
#include <initializer_list>

#include "common/block_kinds.h"
#include "sprites/sprite.h"

// A set of tile kinds (0..31).
struct TileKindSet {
  std::uint32_t Mask = 0;
  constexpr TileKindSet(std::initializer_list<int> kinds) {
    for (int kind : kinds) Mask |= std::uint32_t(1) << kind;
  }
  // The kinds of the block table with this property.
  template <typename Property>
  static constexpr TileKindSet Where(Property has) {
    TileKindSet set{};
    for (const kinds::BlockKind& kind : kinds::kBlockKinds)
      if (has(kind)) set.Mask |= std::uint32_t(1) << kind.number;
    return set;
  }
  constexpr bool Contains(int kind) const { return kind >= 0 && kind < 32 && ((Mask >> kind) & 1u) != 0; }
};

// The sets the walking and monster rules test, from common/block_kinds.h.
inline constexpr TileKindSet LandingKinds = TileKindSet::Where([](const kinds::BlockKind& k) { return k.landing; });
inline constexpr TileKindSet SolidKinds = TileKindSet::Where([](const kinds::BlockKind& k) { return k.solid; });
inline constexpr TileKindSet ClimbKinds = TileKindSet::Where([](const kinds::BlockKind& k) { return k.climb; });
inline constexpr TileKindSet RightTurnKinds =
    TileKindSet::Where([](const kinds::BlockKind& k) { return k.turn == kinds::BlockTurn::Right; });
inline constexpr TileKindSet LeftTurnKinds =
    TileKindSet::Where([](const kinds::BlockKind& k) { return k.turn == kinds::BlockTurn::Left; });
inline constexpr TileKindSet SpringKinds = TileKindSet::Where([](const kinds::BlockKind& k) { return k.spring; });
inline constexpr TileKindSet DropTargetKinds =
    TileKindSet::Where([](const kinds::BlockKind& k) { return k.dropTarget; });

// The kinds tests and tools build by hand.
constexpr int kFloorKind = kinds::BlockKindNamed("floor").number;
constexpr int kSpringKind = kinds::BlockKindNamed("spring").number;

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
