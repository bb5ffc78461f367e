#include "screens/screen_set.h"

#include "screens/screen_flow.h"
#include "screens/screen_factories.h"

namespace screens {

void RegisterScreens(ScreenFlow& menu, ScreenHost& host) {
  struct Entry {
    ScreenState state;
    std::unique_ptr<Screen> (*make)(ScreenHost&);
  };
  // States 2, 10, 15 and 33 are never entered and have no screen.
  const Entry entries[] = {
      {gsExitToMenu, MakeExitToMenuScreen},
      {gsEnterName, MakeEnterNameScreen},
      {gsLogo, MakeLogoScreen},
      {gsMainMenu, MakeMainMenuScreen},
      {gsHelp, MakeHelpScreen},
      {gsOptions, MakeOptionsScreen},
      {gsHighScores, MakeHighScoresScreen},
      {gsClearScores, MakeClearScoresScreen},
      {gsExitGame, MakeExitGameScreen},
      {gsPlaying, MakePlayingScreen},
      {gsGameOver, MakeGameOverScreen},
      {gsChooseDifficulty, MakeDifficultyScreen},
      {gsStageComplete, MakeStageCompleteScreen},
      {gsPause, MakePauseScreen},
      {gsCreatePlayer, MakeCreatePlayerScreen},
      {gsChangePlayer, MakeChangePlayerScreen},
      {gsDeletePlayer, MakeDeletePlayerScreen},
      {gsYourScore, MakeYourScoreScreen},
      {gsSendScore, MakeSendScoreScreen},
      {gsLostLife, MakeLostLifeScreen},
      {gsSoundOptions, MakeSoundScreen},
      {gsGraphicsOptions, MakeGraphicsScreen},
      {gsControlsOptions, MakeControlsScreen},
      {gsStartLevel, MakeStartLevelScreen},
      {gsEndGame, MakeEndGameScreen},
      {gsYourCountry, MakeYourCountryScreen},
      {gsShare, MakeShareExitScreen},
      {gsStory, MakeStoryScreen},
      {gsHowToPlay, MakeHowToPlayScreen},
      {gsLevelMap, MakeLevelMapScreen},
  };
  for (const Entry& e : entries) menu.Register(e.state, e.make(host));
  menu.WireScreens();
}

}  // namespace screens
