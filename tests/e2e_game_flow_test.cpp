// A game from the menu to the high-score table, as the player hears and sees
// it: one click sound per click, and the new entry standing out in its table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::Screenshot;
using testing_support::ScreenStates;

namespace {

constexpr int kMainMenu = int(ScreenState::MainMenu), kHighScores = int(ScreenState::HighScores),
              kChooseDifficulty = int(ScreenState::ChooseDifficulty), kLevelMap = int(ScreenState::LevelMap);

void Prepare(const GameCopy& game, const persist::SavedSettings& s) {
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

testing_support::RunResult Play(const GameCopy& game, const std::string& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script;
  return RunGame({"--headless", "--log-states", "--log-sounds", "--dir", game.Dir().string(), "--frames",
                  std::to_string(frames), "--script", file.string()});
}

// The sounds played between entering one state and entering the next.
std::vector<std::string> SoundsIn(const std::string& output, int state) {
  std::vector<std::string> sounds;
  std::istringstream lines(output);
  bool in = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("state ", 0) == 0) in = std::atoi(line.c_str() + 6) == state;
    else if (in && line.rfind("sound ", 0) == 0) sounds.push_back(line.substr(6));
  }
  return sounds;
}

// Pixels of the rectangle whose red stands well above their blue: gold.
int Gold(const Screenshot& shot, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const Uint32 p = shot.At(x, y);
      n += int((p >> 16) & 0xFF) > int(p & 0xFF) + 60;
    }
  return n;
}

}  // namespace

TEST(GameFlow, ADifficultyButtonClicksOnce) {
  GameCopy game;
  Prepare(game, testing_support::QuickProfile());
  const auto run = Play(game, "340 clickon b_mainmenu_startgame\n380 clickon b_choosedif_medium\n", 420);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(InOrder(ScreenStates(run.output), {kMainMenu, kChooseDifficulty, kLevelMap})) << run.output;
  EXPECT_EQ(SoundsIn(run.output, kChooseDifficulty), std::vector<std::string>{"check"}) << run.output;
}

// A left game's score of 0 goes in as fourth of the easy table (three rows
// above it hold 5). Straight after the game that row is drawn in gold; on the
// next visit to the table nothing is.
TEST(GameFlow, TheNewEntryStandsOutOnceInItsTable) {
  if (std::string(DRAINFALL_BUILD_SCORE_SERVER) != "")
    GTEST_SKIP() << "this build has a score server built in: the game asks to send first";
  GameCopy game;
  persist::SavedSettings s = testing_support::QuickProfile();
  for (int r = 0; r < 10; ++r) s.HighScores[0][r].Score = r < 3 ? "5" : "0";
  Prepare(game, s);
  const fs::path after = game.Dir() / "after.png", later = game.Dir() / "later.png";
  std::ostringstream script;
  auto at = [&](int frame, const std::string& command) { script << frame << ' ' << command << '\n'; };
  const std::string enter = Key(plat::vk::Return);
  at(340, "clickon b_mainmenu_startgame");
  at(380, "clickon b_choosedif_easy");
  at(420, enter);                  // level map: into level 1
  at(660, Key(plat::vk::Escape));  // leave the game: yes
  at(700, enter);
  at(800, enter);  // the score counted, next
  at(840, enter);
  at(880, "text Narnia");
  at(900, enter);            // the country: on to the table
  at(1000, "move 790 590");  // the cursor out of the table
  at(1010, "shot " + after.string());
  at(1020, "clickon b_highscore_back");
  at(1080, "clickon b_mainmenu_highscore");
  at(1130, "move 790 590");
  at(1140, "shot " + later.string());
  const auto run = Play(game, script.str(), 1150);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(InOrder(ScreenStates(run.output), {kHighScores, kMainMenu, kHighScores})) << run.output;

  const Screenshot first(after), second(later);
  ASSERT_TRUE(first.ok() && second.ok());
  // The rows of the table: 30 px high from y 198, across x 400..772.
  auto row = [](const Screenshot& shot, int r) { return Gold(shot, 402, 198 + 30 * r + 2, 368, 26); };
  const int area = 368 * 26;
  EXPECT_GT(row(first, 3), area / 2);
  for (int r : {2, 4}) EXPECT_LT(row(first, r), area / 4) << "row " << r + 1;
  EXPECT_LT(row(second, 3), area / 4);
}
