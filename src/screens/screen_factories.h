#pragma once
// One maker per screen class; screen_set.cpp registers each under its state.
#include <memory>

#include "screens/screen.h"

namespace screens {

std::unique_ptr<TScreen> MakeLogoScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeEnterNameScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeMainMenuScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeHelpScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeOptionsScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeSoundScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeGraphicsScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeControlsScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeHighScoresScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeClearScoresScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeChangePlayerScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeCreatePlayerScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeDeletePlayerScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeExitGameScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeShareExitScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeDifficultyScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeStoryScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeLevelMapScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakePlayingScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeStartLevelScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakePauseScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeExitToMenuScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeHowToPlayScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeLostLifeScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeGameOverScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeStageCompleteScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeEndGameScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeYourScoreScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeYourCountryScreen(TScreenHost& host);
std::unique_ptr<TScreen> MakeSendScoreScreen(TScreenHost& host);

}  // namespace screens
