// The session ends the game (logout, shutdown, Ctrl+C, a closed terminal):
// SIGTERM, SIGINT and SIGHUP save and end the program with status 0 from any
// screen, without the share screen and without opening a link.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "persist/config_file.h"
#include "persist/encoded_text.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"
#include "support/running_game.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::Key;
using testing_support::ScreenStates;

namespace {

using testing_support::RunningGame;

namespace vk = plat::vk;

constexpr int kShare = int(ScreenState::Share);

}  // namespace

TEST(Signals, SaveAndEndAtOnceFromAnyScreen) {
  struct Case {
    int signal;
    const char* screen;  // the state line to wait for
    std::string script;
  };
  const std::vector<Case> cases = {
      {SIGHUP, "state 3 Logo\n", ""},      // the logo
      {SIGINT, "state 4 MainMenu\n", ""},  // the main menu
      {SIGTERM, "state 11 Playing\n",      // a level being played
       "340 clickon b_mainmenu_startgame\n380 clickon b_choosedif_easy\n420 " + Key(vk::Return) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    GameCopy game;
    // Line 9 (the name) is rewritten from the profile on every save, so a
    // saved file says "Ann" where this one says "Zed".
    persist::SavedSettings s = testing_support::QuickProfile();
    s.PlayerName = "Zed";
    std::string error;
    ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
    // A link that a normal close would open.
    std::ofstream(game.Dir() / "play.url", std::ios::binary) << "[InternetShortcut]\r\nURL=https://localhost/\r\n";
    const fs::path script = game.Dir() / "script.txt";
    std::ofstream(script, std::ios::binary) << c.script;

    RunningGame run({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", "100000", "--script",
                     script.string()});
    ASSERT_GT(run.Pid(), 0);
    ASSERT_TRUE(run.WaitFor({c.screen})) << run.Output();
    ASSERT_EQ(::kill(run.Pid(), c.signal), 0);
    EXPECT_EQ(run.Finish(), 0) << run.Output();

    EXPECT_EQ(run.Output().find("would open"), std::string::npos) << run.Output();
    for (int state : ScreenStates(run.Output())) EXPECT_NE(state, kShare) << run.Output();
    // Loading replaces the name by the profile's too, so line 9 is read as it stands.
    std::ifstream in(game.Dir() / "Config.cfg", std::ios::binary);
    std::string line;
    for (int i = 0; i < 9 && std::getline(in, line);) ++i;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(persist::DecodeLine(line), "Ann");
  }
}
