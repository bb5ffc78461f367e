#pragma once
// The screen states. Their numbers are fixed (the per-state tables have 34
// rows, and runs logged with --log-states print them); 2 serves as "none" in
// the queue, and 2, 10, 15 and 33 are never entered.
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class ScreenState : std::uint8_t {
  ExitToMenu = 0,
  EnterName = 1,
  None = 2,
  Logo = 3,
  MainMenu = 4,
  Help = 5,
  Options = 6,
  HighScores = 7,
  ClearScores = 8,
  ExitGame = 9,
  Playing = 11,
  GameOver = 12,
  ChooseDifficulty = 13,
  StageComplete = 14,
  Pause = 16,
  CreatePlayer = 17,
  ChangePlayer = 18,
  DeletePlayer = 19,
  YourScore = 20,
  SendScore = 21,
  LostLife = 22,
  SoundOptions = 23,
  GraphicsOptions = 24,
  ControlsOptions = 25,
  StartLevel = 26,
  EndGame = 27,
  YourCountry = 28,
  Share = 29,
  Story = 30,
  HowToPlay = 31,
  LevelMap = 32,
};
constexpr int kStateCount = 34;

// The row of a state in the per-state tables.
constexpr std::size_t StateIndex(ScreenState s) { return std::size_t(s); }

// The state's name as --log-states prints it beside the number; "" for the
// numbers no state has.
constexpr std::string_view ScreenStateName(ScreenState s) {
  switch (s) {
    case ScreenState::ExitToMenu:
      return "ExitToMenu";
    case ScreenState::EnterName:
      return "EnterName";
    case ScreenState::None:
      return "None";
    case ScreenState::Logo:
      return "Logo";
    case ScreenState::MainMenu:
      return "MainMenu";
    case ScreenState::Help:
      return "Help";
    case ScreenState::Options:
      return "Options";
    case ScreenState::HighScores:
      return "HighScores";
    case ScreenState::ClearScores:
      return "ClearScores";
    case ScreenState::ExitGame:
      return "ExitGame";
    case ScreenState::Playing:
      return "Playing";
    case ScreenState::GameOver:
      return "GameOver";
    case ScreenState::ChooseDifficulty:
      return "ChooseDifficulty";
    case ScreenState::StageComplete:
      return "StageComplete";
    case ScreenState::Pause:
      return "Pause";
    case ScreenState::CreatePlayer:
      return "CreatePlayer";
    case ScreenState::ChangePlayer:
      return "ChangePlayer";
    case ScreenState::DeletePlayer:
      return "DeletePlayer";
    case ScreenState::YourScore:
      return "YourScore";
    case ScreenState::SendScore:
      return "SendScore";
    case ScreenState::LostLife:
      return "LostLife";
    case ScreenState::SoundOptions:
      return "SoundOptions";
    case ScreenState::GraphicsOptions:
      return "GraphicsOptions";
    case ScreenState::ControlsOptions:
      return "ControlsOptions";
    case ScreenState::StartLevel:
      return "StartLevel";
    case ScreenState::EndGame:
      return "EndGame";
    case ScreenState::YourCountry:
      return "YourCountry";
    case ScreenState::Share:
      return "Share";
    case ScreenState::Story:
      return "Story";
    case ScreenState::HowToPlay:
      return "HowToPlay";
    case ScreenState::LevelMap:
      return "LevelMap";
  }
  return "";
}
