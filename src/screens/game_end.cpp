#include "screens/game_end.h"

#include <algorithm>

#include "screens/globals.h"
#include "screens/profiles.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"

namespace screens {

int NewScoreRow = -1;

void FinishGame(ScreenHost& host, ScreenState from) {
  ScreenFlow& menu = host.Menu();
  if (menu.Fading) return;
  host.Bank().StopMusic(host.Bank().Music3);
  host.Bank().PlayMusic(host.Bank().Music1);
  host.PlaySound("check");
  menu.LeaveState(from);
  menu.LeaveState(ScreenState::Playing);
  const int rank = InsertScore(Settings.HighScores[std::min<int>(Difficulty, 2)], Settings.PlayerName, host.GetScore());
  if (rank > 0) {
    host.SaveConfig();  // a place in the table is kept at once, not at the next screen
    ShownTable = Difficulty;
    NewScoreRow = rank - 1;
    menu.EnterState(ScreenState::HighScores);
  } else {
    menu.EnterState(ScreenState::MainMenu);
  }
}

}  // namespace screens
