#pragma once
// Every block kind a map record can name, defined once. The level build, the
// walkers' and monsters' rules, the art (assets/art/level_tiles.cpp draws the
// themed pictures) and the tests read this table; a map record names a kind
// by its number, which never changes. A number the table lacks (10, 13..15)
// builds a tile that nothing stands on.
#include <array>
#include <cstdint>
#include <string_view>

namespace kinds {

// What a block record builds.
enum class BlockRole { Decoration, Pipe, Tile };

// The walking line across a tile (the walkers' TileSurfaceY, the art's slab).
enum class BlockSurface {
  Flat,
  HalfSlopeLeft,   // the left half descends toward the left edge by up to half the height
  HalfSlopeRight,  // the right half descends toward the right edge by up to half the height
  SlopeUp,         // lowest (one height down) at the left edge, rising to the top at the right
  SlopeDown,       // top at the left edge, falling to one height down at the right
};

// Which way a monster walking onto it is sent.
enum class BlockTurn { None, Right, Left };

// What the art draws for the kind: per theme "<theme>_<picture>" (a 40 x 20
// slab or a 40 x 40 block), or the one spring picture.
enum class BlockArt { None, Slab, Block, Spring };

struct BlockKind {
  int number;             // the kind in map records
  std::string_view name;  //
  BlockRole role = BlockRole::Tile;
  bool landing = false;  // a falling walker or bonus lands on it
  bool solid = false;    // a wall and a ceiling
  bool climb = false;    // a climbing monster may climb onto it
  BlockTurn turn = BlockTurn::None;
  BlockSurface surface = BlockSurface::Flat;
  bool spring = false;      // throws a falling walker up; its box is its pad only
  bool dropTarget = false;  // monsters and bonuses are dropped onto it (the only kind)
  BlockArt art = BlockArt::None;
  std::string_view picture;  // what the art draws for it (maps may name any picture)
};

inline constexpr std::array<BlockKind, 12> kBlockKinds{{
    {.number = 0, .name = "decoration", .role = BlockRole::Decoration},
    {.number = 1,
     .name = "floor",
     .landing = true,
     .climb = true,
     .dropTarget = true,
     .art = BlockArt::Slab,
     .picture = "floor"},
    {.number = 2, .name = "spring", .spring = true, .art = BlockArt::Spring, .picture = "Spring1"},
    {.number = 3, .name = "block", .landing = true, .solid = true, .art = BlockArt::Block, .picture = "block"},
    {.number = 4,
     .name = "climbable_block",
     .landing = true,
     .solid = true,
     .climb = true,
     .art = BlockArt::Block,
     .picture = "block"},
    // A pipe, never a tile, but in the sets as the maps have always had it.
    {.number = 5, .name = "pipe", .role = BlockRole::Pipe, .landing = true, .solid = true},
    {.number = 6,
     .name = "floor_left_end",
     .landing = true,
     .climb = true,
     .turn = BlockTurn::Right,
     .surface = BlockSurface::HalfSlopeLeft,
     .art = BlockArt::Slab,
     .picture = "floor_l"},
    {.number = 7,
     .name = "floor_right_end",
     .landing = true,
     .climb = true,
     .turn = BlockTurn::Left,
     .surface = BlockSurface::HalfSlopeRight,
     .art = BlockArt::Slab,
     .picture = "floor_r"},
    {.number = 8,
     .name = "slope_up",
     .landing = true,
     .climb = true,
     .turn = BlockTurn::Right,
     .surface = BlockSurface::SlopeUp,
     .art = BlockArt::Slab,
     .picture = "slope_up"},
    {.number = 9,
     .name = "slope_down",
     .landing = true,
     .climb = true,
     .turn = BlockTurn::Left,
     .surface = BlockSurface::SlopeDown,
     .art = BlockArt::Slab,
     .picture = "slope_down"},
    {.number = 11,
     .name = "turn_right",
     .landing = true,
     .climb = true,
     .turn = BlockTurn::Right,
     .art = BlockArt::Slab,
     .picture = "turn_r"},
    {.number = 12,
     .name = "turn_left",
     .landing = true,
     .climb = true,
     .turn = BlockTurn::Left,
     .art = BlockArt::Slab,
     .picture = "turn_l"},
}};

// The kind of this number, or null for a number no kind has.
constexpr const BlockKind* FindBlockKind(int number) {
  for (const BlockKind& kind : kBlockKinds)
    if (kind.number == number) return &kind;
  return nullptr;
}

// The kind of this name; the name must be in the table.
constexpr const BlockKind& BlockKindNamed(std::string_view name) {
  for (const BlockKind& kind : kBlockKinds)
    if (kind.name == name) return kind;
  throw "no block kind of that name";  // a compile-time error where it is constant-evaluated
}

// What a record of this number builds: a number the table lacks is a tile.
constexpr BlockRole RoleOf(int number) {
  const BlockKind* kind = FindBlockKind(number);
  return kind ? kind->role : BlockRole::Tile;
}

constexpr BlockSurface SurfaceOf(int number) {
  const BlockKind* kind = FindBlockKind(number);
  return kind ? kind->surface : BlockSurface::Flat;
}

}  // namespace kinds
