#pragma once
// The numbers the maps, the game logic and the art agree on: block kinds and
// bonus kinds (the monster kinds are in common/monster_kinds.h). The game branches on
// them, the art draws one picture per kind, the tests build fixtures from
// them; they all read this one header.
#include <cstdint>

namespace kinds {

// Block records of a map: a decoration, a pipe, or a tile of its own kind.
inline constexpr std::int32_t kDecorationBlock = 0;
inline constexpr std::int32_t kFloorBlock = 1;   // the only kind things are dropped on
inline constexpr std::int32_t kSpringBlock = 2;  // throws a falling walker up
inline constexpr std::int32_t kPipeBlock = 5;

// Bonus kinds: the picture "bonusN", the sound "bonusN" and the effect.
enum BonusKind : std::int32_t {
  bkNone = 0,
  bkScore = 1,        // 1000 to 4000 points
  bkHeart = 2,        // full health
  bkLife = 3,         // one life more
  bkBalls = 4,        // the weapon bonuses: water balls,
  bkBigFlow = 5,      // a broad stream,
  bkLongFlow = 6,     // a long stream
  bkWashAll = 7,      // every monster in play washed off
  bkShuffleKeys = 9,  // the key bindings exchanged for a while
  bkRush = 10,        // monsters hurry
  bkFreeze = 12,      // monsters stand still
  bkShower = 15,      // a wash-off shower falls
};

}  // namespace kinds
