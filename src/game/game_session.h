#pragma once
// One game as it is played: what the menus chose (difficulty, level), the
// score and lives, where the round stands, and what the running bonuses
// change for everyone. The application owns the one session; the screens
// reach it through ScreenHost, the level through LevelHost. Kept in one
// object so that a game's whole state can be reset, saved or compared at once.
#include <cstdint>
#include <vector>

#include "game/plumber.h"
#include "game/protected_value.h"

// The round being played, shared by the screens and the level's host.
struct RoundState {
  float StateTimer = 0;        // seconds into the current timed screen
  bool LevelFinished = false;  // every pipe repaired
  bool LifeLost = false;
  bool BoardCleared = false;  // the end-of-game picture has replaced the level
};

struct GameSession {
  std::int32_t LevelNumber = 1;  // 1..16
  std::uint8_t Difficulty = 0;   // 0 easy, 1 medium, 2 hard
  ProtectedValue Score, Lives;
  RoundState Round;

  // Set by the level while bonuses run, read by the monsters, the water balls
  // and the help pages.
  float MonsterSpeedFactor = 1.0f;  // 0.001 frozen, 1.9 rushing, else 1
  float BallLife = kBallLife;       // kWeaponBallLife while a weapon bonus runs
  std::vector<int> SavedKeys;       // key bindings as they were when the level was built
  int BubbleIntervalRange = 15;     // seconds range of the bonus-bubble clock
};
