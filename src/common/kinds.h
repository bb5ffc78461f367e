#pragma once
// The numbers the maps, the game logic and the art agree on: block kinds (the
// monster kinds are in common/monster_kinds.h, the bonus kinds in
// common/bonus_kinds.h). The game branches on them, the art draws one picture
// per kind, the tests build fixtures from them; they all read this one header.
#include <cstdint>

namespace kinds {

// Block records of a map: a decoration, a pipe, or a tile of its own kind.
inline constexpr std::int32_t kDecorationBlock = 0;
inline constexpr std::int32_t kFloorBlock = 1;   // the only kind things are dropped on
inline constexpr std::int32_t kSpringBlock = 2;  // throws a falling walker up
inline constexpr std::int32_t kPipeBlock = 5;

}  // namespace kinds
