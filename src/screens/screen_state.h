#pragma once
// The screen states. 2 serves as "none" in the queue; 2, 10, 15 and 33 are
// never entered, but every per-state table has 34 rows.
#include <cstdint>

using ScreenState = std::uint8_t;

enum : ScreenState {
  ScreenState::ExitToMenu = 0,
  ScreenState::EnterName = 1,
  ScreenState::None = 2,
  ScreenState::Logo = 3,
  ScreenState::MainMenu = 4,
  ScreenState::Help = 5,
  ScreenState::Options = 6,
  ScreenState::HighScores = 7,
  ScreenState::ClearScores = 8,
  ScreenState::ExitGame = 9,
  ScreenState::Playing = 11,
  ScreenState::GameOver = 12,
  ScreenState::ChooseDifficulty = 13,
  ScreenState::StageComplete = 14,
  ScreenState::Pause = 16,
  ScreenState::CreatePlayer = 17,
  ScreenState::ChangePlayer = 18,
  ScreenState::DeletePlayer = 19,
  ScreenState::YourScore = 20,
  ScreenState::SendScore = 21,
  ScreenState::LostLife = 22,
  ScreenState::SoundOptions = 23,
  ScreenState::GraphicsOptions = 24,
  ScreenState::ControlsOptions = 25,
  ScreenState::StartLevel = 26,
  ScreenState::EndGame = 27,
  ScreenState::YourCountry = 28,
  ScreenState::Share = 29,
  ScreenState::Story = 30,
  ScreenState::HowToPlay = 31,
  ScreenState::LevelMap = 32,
};
constexpr int kStateCount = 34;

// The screen on view; set by the first EnterState.
extern ScreenState CurrentState;

// The character and the level take input only here.
bool IsInGame();
