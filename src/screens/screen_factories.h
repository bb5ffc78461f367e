/*
 * Declares the functions through which the screen set creates screens without seeing their
 * classes; the send-score screen's class, for one, sits in an unnamed namespace behind its maker.
 * Each returns a unique_ptr, so the caller owns the screen. Buttons and moving items are hooked up
 * later by Wire, once ScreenFlow holds the screen and the layouts are loaded.
 */
#pragma once
// One maker per screen class; screen_set.cpp registers each under its state.
#include <memory>

#include "screens/screen.h"

namespace screens {

// The makers share one signature because RegisterScreens keeps them in a table of plain function
// pointers; a maker with another parameter list would not fit there.
std::unique_ptr<Screen> MakeLogoScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeEnterNameScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeMainMenuScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeHelpScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeOptionsScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeSoundScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeGraphicsScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeControlsScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeHighScoresScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeClearScoresScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeChangePlayerScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeCreatePlayerScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeDeletePlayerScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeExitGameScreen(ScreenHost& host);
// Registered under ScreenState::Share, not under either exit state.
std::unique_ptr<Screen> MakeShareExitScreen(ScreenHost& host);
// Registered under ScreenState::ChooseDifficulty.
std::unique_ptr<Screen> MakeDifficultyScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeStoryScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeLevelMapScreen(ScreenHost& host);
std::unique_ptr<Screen> MakePlayingScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeStartLevelScreen(ScreenHost& host);
std::unique_ptr<Screen> MakePauseScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeExitToMenuScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeHowToPlayScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeLostLifeScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeGameOverScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeStageCompleteScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeEndGameScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeYourScoreScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeYourCountryScreen(ScreenHost& host);
std::unique_ptr<Screen> MakeSendScoreScreen(ScreenHost& host);

}  // namespace screens
