#pragma once
// Every monster kind, defined once. The game's monsters, their pictures (the
// data builder draws "e<number>_go", "_jump", "_alarm", "_attack", "_shot"),
// the tests and the tools read this table; a map record names a kind by its
// number, which never changes. A new kind is one entry here plus its drawing
// in assets/art/monster_art.cpp.
#include <array>
#include <string>
#include <string_view>

namespace kinds {

struct MonsterKind {
  int number;             // the kind in map records (1..15 fit the record's field)
  std::string_view name;  // what the art calls it
  float walkSpeed;        // pixels a second, before the difficulty's spread
  float walkFps;          // walking animation
  float frightFactor;     // speed while frightened by water (0: stands still)
  int boxBottomInset;     // the body box ends this far above the picture's bottom
  int jumpSplit;          // "_jump": take-off patterns 0..jumpSplit,
  int jumpLastFall;       //   falling jumpSplit..jumpLastFall
  bool shoots = false;    // spits a shot at the plumber
  bool aimed = false;     // shoots only when the plumber is in range and faced
  bool turns = false;     // turns round to shoot
  float range = 10000;    // horizontal aiming range, centre to centre
  int shotYDivisor = 2;   // the muzzle: x at the box's centre,
  int shotYPlus = 0;      //   y = (top + bottom) / shotYDivisor + shotYPlus
};

inline constexpr std::array<MonsterKind, 8> kMonsterKinds{{
    {.number = 1,
     .name = "rat",
     .walkSpeed = 70,
     .walkFps = 10,
     .frightFactor = 0,
     .boxBottomInset = 2,
     .jumpSplit = 2,
     .jumpLastFall = 3},
    {.number = 2,
     .name = "slime",
     .walkSpeed = 50,
     .walkFps = 9,
     .frightFactor = 0.5f,
     .boxBottomInset = 16,
     .jumpSplit = 2,
     .jumpLastFall = 3},
    {.number = 3,
     .name = "toad",
     .walkSpeed = 90,
     .walkFps = 8,
     .frightFactor = 1.0f,
     .boxBottomInset = 2,
     .jumpSplit = 2,
     .jumpLastFall = 5,
     .shoots = true,
     .aimed = true,
     .range = 300,
     .shotYPlus = 4},
    {.number = 4,
     .name = "crab",
     .walkSpeed = 90,
     .walkFps = 9,
     .frightFactor = 0,
     .boxBottomInset = 2,
     .jumpSplit = 2,
     .jumpLastFall = 3,
     .shoots = true,
     .aimed = true,
     .turns = true,
     .shotYDivisor = 4},
    {.number = 5,
     .name = "beetle",
     .walkSpeed = 90,
     .walkFps = 6,
     .frightFactor = 0.3f,
     .boxBottomInset = 2,
     .jumpSplit = 2,
     .jumpLastFall = 3},
    {.number = 6,
     .name = "snail",
     .walkSpeed = 100,
     .walkFps = 9,
     .frightFactor = 0.1f,
     .boxBottomInset = 5,
     .jumpSplit = 2,
     .jumpLastFall = 5},
    {.number = 7,
     .name = "squid",
     .walkSpeed = 64,
     .walkFps = 10,
     .frightFactor = 0.01f,
     .boxBottomInset = 2,
     .jumpSplit = 2,
     .jumpLastFall = 3,
     .shoots = true,
     .aimed = true,
     .range = 500,
     .shotYPlus = 2},
    {.number = 8,
     .name = "critter",
     .walkSpeed = 70,
     .walkFps = 14,
     .frightFactor = 0.7f,
     .boxBottomInset = 2,
     .jumpSplit = 3,
     .jumpLastFall = 4},
}};

// The kind a map record's number names, or null for a number no kind has.
constexpr const MonsterKind* FindMonsterKind(int number) {
  for (const MonsterKind& kind : kMonsterKinds)
    if (kind.number == number) return &kind;
  return nullptr;
}

// The prefix of the kind's pictures and of the monster's sprite name.
inline std::string PictureName(const MonsterKind& kind) { return "e" + std::to_string(kind.number); }

// The pictures every kind has: its prefix and one of these (walk, jump, alarm, attack, shot).
inline constexpr std::array<std::string_view, 5> kMonsterPictureSuffixes{"_go", "_jump", "_alarm", "_fire", "_shot"};

}  // namespace kinds
