// A build without a score server or a publisher page, and no score_server.ini:
// a finished game asks no country and skips the send question as if "no" had
// been chosen, "View online" is disabled, and neither the logo button nor the
// closing opens a link.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::ScreenStates;

namespace {
namespace vk = plat::vk;
constexpr int kExitToMenu = int(ScreenState::ExitToMenu), kMainMenu = int(ScreenState::MainMenu),
              kHighScores = int(ScreenState::HighScores), kPlaying = int(ScreenState::Playing),
              kYourScore = int(ScreenState::YourScore), kSendScore = int(ScreenState::SendScore),
              kYourCountry = int(ScreenState::YourCountry);
}  // namespace

TEST(OfflineScores, WithoutAServerTheGameEndsAsIfNotSending) {
  if (std::string(DRAINFALL_BUILD_SCORE_SERVER) != "" || std::string(DRAINFALL_BUILD_HOMEPAGE) != "")
    GTEST_SKIP() << "this build has a score server or a publisher page built in";
  GameCopy game;
  ASSERT_FALSE(fs::exists(game.Dir() / "play.url"));
  persist::SavedSettings s = testing_support::QuickProfile();
  for (auto& row : s.HighScores[0]) row.Score = "0";
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;

  std::ostringstream script;
  auto at = [&](int frame, const std::string& command) { script << frame << ' ' << command << '\n'; };
  const std::string enter = Key(vk::Return);
  at(340, "clickon b_mainmenu_startgame");
  at(380, "clickon b_choosedif_easy");
  at(420, enter);            // level map: into level 1
  at(660, Key(vk::Escape));  // leave the game ...
  at(700, enter);            // ... yes: the score counts up
  at(800, enter);
  at(840, enter);
  at(880, "text Narnia");  // the table: no country is asked, nothing takes it
  at(900, enter);
  at(1040, "clickon b_highscore_view");  // disabled: nothing opens
  at(1060, "clickon b_highscore_back");
  at(1120, "clickon b_mainmenu_logo");  // no publisher page: nothing opens
  at(1140, "close");
  at(1180, enter);  // yes, quit
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script.str();
  const auto run = RunGame(
      {"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", "1240", "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kPlaying, kExitToMenu, kYourScore, kHighScores, kMainMenu})) << run.output;
  for (int state : states) {
    EXPECT_NE(state, kSendScore) << run.output;
    EXPECT_NE(state, kYourCountry) << run.output;
  }
  EXPECT_EQ(run.output.find("would open"), std::string::npos) << run.output;
  persist::SavedSettings saved;
  ASSERT_TRUE(persist::LoadConfig(game.Dir() / "Config.cfg", saved).found);
  EXPECT_EQ(saved.HighScores[0][0].Name, "Ann");  // entered in the game's own table all the same
  EXPECT_EQ(saved.Country, s.Country);            // only asked for when a score can be sent
}
