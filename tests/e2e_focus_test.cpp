// Where the keyboard is, and a few keys, in the real program: the high-score
// screen starts on the tab it shows, Left and Right turn the help pages, and
// a level without its map is named in the log as the level asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "support/run_game.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;
namespace vk = plat::vk;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::Screenshot;
using testing_support::ScreenStates;

namespace {

testing_support::RunResult Play(const GameCopy& game, const std::string& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script;
  return RunGame({"--headless", "--log-states", "--seed", "1", "--dir", game.Dir().string(), "--frames",
                  std::to_string(frames), "--script", file.string()});
}

void Prepare(const GameCopy& game, const persist::SavedSettings& s) {
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

// Gold pixels (the focus ring) in a band just above a control's top edge.
int GoldAbove(const Screenshot& shot, int x, int y, int w) {
  int n = 0;
  for (int yy = y - 9; yy < y; ++yy)
    for (int xx = x + 12; xx < x + w - 12; ++xx) {
      const auto p = shot.At(xx, yy);
      const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
      n += r > 200 && g > 150 && b < 130;
    }
  return n;
}

}  // namespace

// After a game on medium the table shown is medium's, and the keyboard's ring
// is on its tab, not on "Easy".
TEST(Focus, TheHighScoreScreenStartsOnTheTabItShows) {
  if (std::string(DRAINFALL_BUILD_SCORE_SERVER) != "")
    GTEST_SKIP() << "this build has a score server built in: the game asks for a country and to send first";
  GameCopy game;
  persist::SavedSettings s = testing_support::QuickProfile();
  for (auto& row : s.HighScores[1]) row.Score = "0";
  Prepare(game, s);
  const fs::path shot = game.Dir() / "table.png";
  std::ostringstream script;
  script << "340 clickon b_mainmenu_startgame\n380 clickon b_choosedif_medium\n420 " << Key(vk::Return) << "\n"
         << "660 " << Key(vk::Escape) << "\n700 " << Key(vk::Return) << "\n"  // quit the game: yes
         << "800 " << Key(vk::Return) << "\n840 " << Key(vk::Return) << "\n"  // the score, next
         << "940 move 790 590\n950 shot " << shot.string() << "\n";
  const auto run = Play(game, script.str(), 960);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(ScreenStates(run.output).back(), 7) << run.output;
  const Screenshot table(shot);
  ASSERT_TRUE(table.ok());
  // The tabs: 124 x 42 at y 156, from x 400 (the form at 380, 100).
  const int easy = GoldAbove(table, 400, 156, 124), medium = GoldAbove(table, 524, 156, 124);
  EXPECT_GT(medium, 100);
  EXPECT_LT(easy, medium / 10);
}

// Right turns the page as the arrow button does, Left turns it back.
TEST(Focus, LeftAndRightTurnTheHelpPages) {
  GameCopy game;
  Prepare(game, testing_support::QuickProfile());
  const fs::path first = game.Dir() / "first.png", second = game.Dir() / "second.png", back = game.Dir() / "back.png";
  std::ostringstream script;
  script << "340 clickon b_mainmenu_help\n400 move 790 590\n410 shot " << first.string() << "\n"
         << "420 " << Key(vk::Right) << "\n440 shot " << second.string() << "\n"
         << "450 " << Key(vk::Left) << "\n470 shot " << back.string() << "\n";
  const auto run = Play(game, script.str(), 480);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(ScreenStates(run.output).back(), 5) << run.output;  // still the help
  const Screenshot a(first), b(second), c(back);
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  // The page picture: 380 x 420 at (395, 85); it bobs up and down with its
  // form by a few pixels, so a pixel counts as the same a little higher or lower.
  auto differ = [](const Screenshot& p, const Screenshot& q) {
    int n = 0;
    for (int y = 100; y < 380; y += 2)
      for (int x = 410; x < 760; x += 2) {
        bool same = false;
        for (int d = -3; d <= 3 && !same; ++d) same = p.At(x, y) == q.At(x, y + d);
        n += !same;
      }
    return n;
  };
  EXPECT_GT(differ(a, b), 2000);
  EXPECT_LT(differ(a, c), 500);  // the same page (a sparkle may differ)
}

// The log names the level that was asked for when its map is missing.
TEST(Focus, AMissingMapIsLoggedUnderTheLevelAskedFor) {
  GameCopy game;
  Prepare(game, testing_support::QuickProfile());
  fs::remove(game.Dir() / "data" / "level1.map");
  const auto run =
      Play(game, "340 clickon b_mainmenu_startgame\n380 clickon b_choosedif_easy\n420 " + Key(vk::Return) + "\n", 520);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("level 1: no map file"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("level 16:"), std::string::npos) << run.output;
}
