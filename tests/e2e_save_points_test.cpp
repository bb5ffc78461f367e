// What the player makes is written as it is made, not only when the game
// quits: a profile created or deleted, a score that enters a table, a setting
// screen left. A game killed outright (kill -9, a crash, a power cut) right
// after finds all of it at the next start.
#include <signal.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"
#include "support/running_game.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::RunningGame;
using testing_support::ScreenStates;

namespace {

namespace vk = plat::vk;

constexpr int kAfterLogo = 340;  // frames of 16 ms
constexpr int kEnterName = 1, kMainMenu = 4;

std::string State(int state) {
  return "state " + std::to_string(state) + " " + std::string(ScreenStateName(ScreenState(state))) + "\n";
}

}  // namespace

TEST(SavePoints, KilledRightAfterwardsLosesNothing) {
  struct Case {
    const char* what;
    bool firstStart;  // no saved file; else QuickProfile, changed by `before` when given
    std::function<void(persist::SavedSettings&)> before;
    std::vector<std::pair<int, std::string>> script;
    std::vector<int> states;  // killed once these were entered, in order
    std::function<void(const persist::SavedSettings&)> check;
  };
  const std::string enter = Key(vk::Return), escape = Key(vk::Escape);
  const std::vector<Case> cases = {
      {"a profile created on the first start",
       true,
       nullptr,
       {{kAfterLogo, "text Kim"}, {kAfterLogo + 5, enter}},
       {kEnterName, kMainMenu},
       [](const persist::SavedSettings& s) {
         ASSERT_EQ(s.PlayerCount, 1);
         EXPECT_EQ(s.Players[0].Name, "Kim");
       }},
      {"a profile deleted",
       false,
       [](persist::SavedSettings& s) {
         s.PlayerCount = 2;
         s.Players = {{"Ann", 1, 0}, {"Bob", 4, 0}};
         s.CurrentPlayer = 1;
       },
       {{kAfterLogo, "clickon b_mainmenu_presshere"},
        {kAfterLogo + 40, "clickon b_change_delete"},
        {kAfterLogo + 80, "clickon b_delete_yes"}},
       {18, 19, 18},
       [](const persist::SavedSettings& s) {
         ASSERT_EQ(s.PlayerCount, 1);
         EXPECT_EQ(s.Players[0].Name, "Ann");
       }},
      {"a score that enters the table",
       false,
       [](persist::SavedSettings& s) {
         for (auto& row : s.HighScores[0]) row.Score = "0";  // any score enters
       },
       {{kAfterLogo, "clickon b_mainmenu_startgame"},
        {kAfterLogo + 40, "clickon b_choosedif_easy"},
        {kAfterLogo + 80, enter},    // the level map: level 1
        {kAfterLogo + 320, escape},  // leave the game ...
        {kAfterLogo + 360, enter},   // ... yes: the score counts up
        {kAfterLogo + 460, enter},   // the whole score at once
        {kAfterLogo + 500, enter},   // next
        {kAfterLogo + 540, "text Narnia"},
        {kAfterLogo + 560, enter},    // the country, where it is asked
        {kAfterLogo + 620, escape}},  // "no" where sending is offered
       {11, 20, 7},
       [](const persist::SavedSettings& s) { EXPECT_EQ(s.HighScores[0][0].Name, "Ann"); }},
      {"settings changed on the sound and graphics screens",
       false,
       nullptr,
       {{kAfterLogo, "clickon b_mainmenu_options"},
        {kAfterLogo + 40, "clickon b_options_sound"},
        {kAfterLogo + 80, "clickon b_sound_musicmin"},
        {kAfterLogo + 90, escape},  // back to the options: the sound screen is left
        {kAfterLogo + 130, "clickon b_options_graphics"},
        {kAfterLogo + 170, "clickon b_vsync"},
        {kAfterLogo + 180, escape}},
       {23, 6, 24, 6},
       [](const persist::SavedSettings& s) {
         EXPECT_EQ(s.MusicVolume, 225);
         EXPECT_NE(s.VSync, persist::SavedSettings{}.VSync);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameCopy game;
    std::error_code ec;
    fs::remove(game.Dir() / "Config.cfg", ec);
    if (!c.firstStart) {
      persist::SavedSettings s = testing_support::QuickProfile();
      if (c.before) c.before(s);
      std::string error;
      ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
    }
    std::ostringstream script;
    for (const auto& [frame, command] : c.script) script << frame << ' ' << command << '\n';
    const fs::path scriptFile = game.Dir() / "script.txt";
    std::ofstream(scriptFile, std::ios::binary) << script.str();

    RunningGame run({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", "100000", "--script",
                     scriptFile.string()});
    ASSERT_GT(run.Pid(), 0);
    std::vector<std::string> waitFor;
    for (int state : c.states) waitFor.push_back(State(state));
    ASSERT_TRUE(run.WaitFor(waitFor)) << run.Output();
    ASSERT_TRUE(run.Signal(SIGKILL));
    ASSERT_EQ(run.Finish(), 128 + SIGKILL) << run.Output();

    persist::SavedSettings saved;
    const auto report = persist::LoadConfig(game.Dir() / "Config.cfg", saved);
    if (!report.found) {
      ADD_FAILURE() << "nothing saved\n" << run.Output();
      continue;
    }
    EXPECT_TRUE(report.complete) << report.problem;
    c.check(saved);

    if (c.firstStart) {
      // The next start goes from the logo to the main menu: no name is asked for.
      const auto again = RunGame(
          {"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", std::to_string(kAfterLogo + 40)});
      ASSERT_EQ(again.exitCode, 0) << again.output;
      const auto states = ScreenStates(again.output);
      EXPECT_TRUE(InOrder(states, {3, kMainMenu})) << again.output;
      EXPECT_FALSE(InOrder(states, {kEnterName})) << again.output;
    }
  }
}
