/*
 * Builds the game's screens from a table of state and maker pairs and hands them to the
 * controller. It works in two passes: the loop creates and registers, then one call wires them, so
 * every screen in the table is in place before the first Wire runs. A new screen needs a state, a
 * maker and a row here.
 */
#include "screens/screen_set.h"

#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

void RegisterScreens(ScreenFlow& menu, ScreenHost& host) {
  struct Entry {
    ScreenState state;
    // A plain function pointer, so a row can name a maker without a screen being built until the
    // loop calls it.
    std::unique_ptr<Screen> (*make)(ScreenHost&);
  };
  // States 2, 10, 15 and 33 are never entered and have no screen.
  const Entry entries[] = {
      {ScreenState::ExitToMenu, MakeExitToMenuScreen},
      {ScreenState::EnterName, MakeEnterNameScreen},
      {ScreenState::Logo, MakeLogoScreen},
      {ScreenState::MainMenu, MakeMainMenuScreen},
      {ScreenState::Help, MakeHelpScreen},
      {ScreenState::Options, MakeOptionsScreen},
      {ScreenState::HighScores, MakeHighScoresScreen},
      {ScreenState::ClearScores, MakeClearScoresScreen},
      {ScreenState::ExitGame, MakeExitGameScreen},
      {ScreenState::Playing, MakePlayingScreen},
      {ScreenState::GameOver, MakeGameOverScreen},
      {ScreenState::ChooseDifficulty, MakeDifficultyScreen},
      {ScreenState::StageComplete, MakeStageCompleteScreen},
      {ScreenState::Pause, MakePauseScreen},
      {ScreenState::CreatePlayer, MakeCreatePlayerScreen},
      {ScreenState::ChangePlayer, MakeChangePlayerScreen},
      {ScreenState::DeletePlayer, MakeDeletePlayerScreen},
      {ScreenState::YourScore, MakeYourScoreScreen},
      {ScreenState::SendScore, MakeSendScoreScreen},
      {ScreenState::LostLife, MakeLostLifeScreen},
      {ScreenState::SoundOptions, MakeSoundScreen},
      {ScreenState::GraphicsOptions, MakeGraphicsScreen},
      {ScreenState::ControlsOptions, MakeControlsScreen},
      {ScreenState::StartLevel, MakeStartLevelScreen},
      {ScreenState::EndGame, MakeEndGameScreen},
      {ScreenState::YourCountry, MakeYourCountryScreen},
      {ScreenState::Share, MakeShareExitScreen},
      {ScreenState::Story, MakeStoryScreen},
      {ScreenState::HowToPlay, MakeHowToPlayScreen},
      {ScreenState::LevelMap, MakeLevelMapScreen},
  };
  // Row order does not matter for lookup, since Register files by state number; a state listed
  // twice would keep only the later screen.
  for (const Entry& e : entries) menu.Register(e.state, e.make(host));
  menu.WireScreens();
}

}  // namespace screens
