/*
 * Closes a finished game: it switches the music, leaves both the given screen and the level under
 * it, enters the score and picks the next screen by the rank.
 */
#include "screens/game_end.h"

#include <algorithm>

#include "persist/config_file.h"
#include "screens/profiles.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"

namespace screens {

void FinishGame(ScreenHost& host, ScreenState from) {
  ScreenFlow& menu = host.Menu();
  // A second click during the fade would enter the score twice.
  if (menu.Fading) return;
  host.Bank().StopMusic(host.Bank().Music3);
  host.Bank().PlayMusic(host.Bank().Music1);
  host.PlaySound("check");
  menu.LeaveState(from);
  menu.LeaveState(ScreenState::Playing);
  persist::SavedSettings& settings = host.Settings();
  const int difficulty = host.Session().Difficulty;
  // Difficulties above 2 share the last table.
  const int rank = InsertScore(settings.HighScores[std::min(difficulty, 2)], settings.PlayerName, host.GetScore());
  if (rank > 0) {
    host.SaveConfig();  // a place in the table is kept at once, not at the next screen
    host.MenuMemory().ShownTable = std::uint8_t(difficulty);
    // Rank counts from 1 and rows from 0, so rank 1 marks row 0.
    host.MenuMemory().NewScoreRow = rank - 1;
    menu.EnterState(ScreenState::HighScores);
  } else {
    menu.EnterState(ScreenState::MainMenu);
  }
}

}  // namespace screens
