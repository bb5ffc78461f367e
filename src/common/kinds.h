#pragma once
// The numbers the maps, the game logic and the art agree on: block kinds,
// bonus kinds and the monster kinds' jump patterns. The game branches on
// them, the art draws one picture per kind, the tests build fixtures from
// them; they all read this one header.
#include <array>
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
  bkScore = 1,         // 1000 to 4000 points
  bkHeart = 2,         // full health
  bkLife = 3,          // one life more
  bkBalls = 4,         // the weapon bonuses: water balls,
  bkBigFlow = 5,       // a broad stream,
  bkLongFlow = 6,      // a long stream
  bkWashAll = 7,       // every monster in play washed off
  bkShuffleKeys = 9,   // the key bindings exchanged for a while
  bkRush = 10,         // monsters hurry
  bkFreeze = 12,       // monsters stand still
  bkShower = 15,       // a wash-off shower falls
};

// Monster kinds 1..8: the patterns of "eN_jump" (take-off 0..split, then
// falling split..lastFall).
struct MonsterJump {
  int split;
  int lastFall;
};
inline constexpr int kMonsterKindCount = 8;
inline constexpr std::array<MonsterJump, kMonsterKindCount + 1> kMonsterJumps{{
    {0, 0},  // kind 0 unused
    {2, 3}, {2, 3}, {2, 5}, {2, 3}, {2, 3}, {2, 5}, {2, 3}, {3, 4},
}};

}  // namespace kinds
