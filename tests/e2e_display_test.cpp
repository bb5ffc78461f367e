// The display the game runs on: none at all (from SSH or a text console) is
// said at once and ends with a failure; one that goes away under a running
// game (its window destroyed on a display without a window manager) leaves
// the player's settings saved. The second needs Xvfb and xdotool.
#include <gtest/gtest.h>

#include <fstream>

#include "persist/config_file.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::RunCommand;

namespace {

bool OnPath(const std::string& tool) { return RunCommand({"sh", "-c", "command -v " + tool}).exitCode == 0; }

}  // namespace

TEST(Display, NoneAtAllIsSaidAndEndsWithAFailure) {
  GameCopy game;
  const auto run = RunCommand({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                               "SDL_AUDIODRIVER=dummy", DRAINFALL_BIN, "--dir", game.Dir().string(), "--frames", "5"});
  if (run.exitCode == 0) GTEST_SKIP() << "this machine has a display without X11 or Wayland (KMS)";
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("No display could be opened"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(game.Dir() / "Config.cfg"));  // nothing was played, nothing written
}

TEST(Display, AWindowDestroyedBehindTheGamesBackKeepsTheSettings) {
  for (const char* tool : {"xvfb-run", "xdotool"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/test installs it)";
  struct Case {
    const char* renderer;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{"software", {"--software"}}, Case{"the system's", {}}}) {
    SCOPED_TRACE(c.renderer);
    GameCopy game;
    persist::SavedSettings s = testing_support::QuickProfile();
    std::string error;
    ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
    // The music turned down and the sound screen still open: a change no
    // screen change has written yet.
    std::ofstream(game.Dir() / "script.txt", std::ios::binary)
        << "340 clickon b_mainmenu_options\n400 clickon b_options_sound\n460 clickon b_sound_musicmin\n";
    std::string args;
    for (const auto& a : c.args) args += " " + a;
    // On the sound screen: note which graphics libraries the program loaded,
    // then destroy its window as a client of the display may.
    const std::string shell =
        "cd \"$1\" && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy \"$2\" --dir . --log-states --frames 5000"
        " --script script.txt" +
        args +
        " > game.log 2>&1 & pid=$!\n"
        "for i in $(seq 1 240); do grep -q 'state 23' \"$1/game.log\" && break; sleep 0.5; done\n"
        "sleep 5\n"  // the music down button is pressed 60 frames after the screen comes
        "echo \"gl-libraries $(grep -cE 'libGL|libEGL|_dri\\.so|libLLVM' /proc/$pid/maps)\"\n"
        "xdotool search --name Drainfall windowclose\n"
        "wait $pid; echo \"exit $?\"; cat \"$1/game.log\"\n";
    const auto run = RunCommand(
        {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", shell, "sh", game.Dir().string(), DRAINFALL_BIN});
    ASSERT_NE(run.output.find("state 23"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit 1\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("saving and ending the game"), std::string::npos) << run.output;
    if (c.args == std::vector<std::string>{"--software"}) {
      EXPECT_NE(run.output.find("gl-libraries 0\n"), std::string::npos) << "software, yet OpenGL was loaded\n"
                                                                        << run.output;
    }
    persist::SavedSettings saved;
    ASSERT_TRUE(persist::LoadConfig(game.Dir() / "Config.cfg", saved).complete);
    EXPECT_EQ(saved.MusicVolume, 225) << run.output;
    EXPECT_TRUE(fs::exists(game.Dir() / "Window.cfg"));
  }
}
