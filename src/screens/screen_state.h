#pragma once
// The screen states. 2 serves as "none" in the queue; 2, 10, 15 and 33 are
// never entered, but every per-state table has 34 rows.
#include <cstdint>

using ScreenState = std::uint8_t;

enum : ScreenState {
  gsExitToMenu = 0,
  gsEnterName = 1,
  gsNone = 2,
  gsLogo = 3,
  gsMainMenu = 4,
  gsHelp = 5,
  gsOptions = 6,
  gsHighScores = 7,
  gsClearScores = 8,
  gsExitGame = 9,
  gsPlaying = 11,
  gsGameOver = 12,
  gsChooseDifficulty = 13,
  gsStageComplete = 14,
  gsPause = 16,
  gsCreatePlayer = 17,
  gsChangePlayer = 18,
  gsDeletePlayer = 19,
  gsYourScore = 20,
  gsSendScore = 21,
  gsLostLife = 22,
  gsSoundOptions = 23,
  gsGraphicsOptions = 24,
  gsControlsOptions = 25,
  gsStartLevel = 26,
  gsEndGame = 27,
  gsYourCountry = 28,
  gsShare = 29,
  gsStory = 30,
  gsHowToPlay = 31,
  gsLevelMap = 32,
};
constexpr int kStateCount = 34;

// The screen on view; set by the first EnterState.
extern ScreenState CurrentState;

// The character and the level take input only here.
bool IsInGame();
