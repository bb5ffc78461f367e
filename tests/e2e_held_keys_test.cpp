// Keys held across a screen change, and the logo's skip, in the real program:
// a key held down when a dialog opens does nothing there until it has been
// let go; the logo gives way to a key, a click or a pad button after its
// first second and keeps its timing when nothing is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "support/run_game.h"
#include "support/test_levels.h"

namespace fs = std::filesystem;
namespace vk = plat::vk;
using testing_support::Down;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::ScreenStates;
using testing_support::Up;

namespace {

constexpr int kLogo = 3, kMainMenu = 4, kPlaying = 11, kYourScore = 20, kExitToMenu = 0, kHowToPlay = 31;

testing_support::RunResult Play(const GameCopy& game, const std::string& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script;
  return RunGame({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", std::to_string(frames),
                  "--script", file.string()});
}

void SaveSettings(const GameCopy& game, const persist::SavedSettings& s) {
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

std::string At(int frame, const std::string& command) { return std::to_string(frame) + " " + command + "\n"; }

// Into level 1 on easy from the main menu; the level runs from about frame 460.
std::string IntoLevelOne() {
  return At(340, "clickon b_mainmenu_startgame") + At(380, "clickon b_choosedif_easy") + At(420, Key(vk::Return));
}

}  // namespace

// Fire (Space) is held while Esc opens the quit question: letting it go
// answers nothing; Space pressed anew in the question still means yes.
TEST(HeldKeys, AKeyHeldIntoTheQuitQuestionDoesNotAnswerIt) {
  struct Case {
    const char* what;
    std::string keys;
    bool answered;
  };
  const Case cases[] = {
      {"held from the game, let go in the question",
       At(600, Down(vk::Space)) + At(640, Key(vk::Escape)) + At(720, Up(vk::Space)), false},
      {"pressed in the question", At(640, Key(vk::Escape)) + At(720, Down(vk::Space)) + At(722, Up(vk::Space)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameCopy game;
    testing_support::RemoveMonsters(game.Dir() / "data" / "level1.map");
    SaveSettings(game, testing_support::QuickProfile());
    const auto run = Play(game, IntoLevelOne() + c.keys, 800);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto states = ScreenStates(run.output);
    ASSERT_TRUE(InOrder(states, {kPlaying, kExitToMenu})) << run.output;
    EXPECT_EQ(InOrder(states, {kExitToMenu, kYourScore}), c.answered) << run.output;
    if (!c.answered) {
      EXPECT_EQ(states.back(), kExitToMenu) << run.output;
    }
  }
}

// The level-1 tip opens while the player walks and sprays: its first focus is
// "Got it!", so Space held into it does nothing and a new Space closes it
// (it never ticks "Don't show tips").
TEST(HeldKeys, TheTipOpensOnGotItAndIgnoresTheHeldFireKey) {
  struct Case {
    const char* what;
    std::string keys;
    int last;  // the state at the end
  };
  // Walking left from the start reaches the tipped pipe at about frame 770.
  const std::string walk = At(655, Down(vk::Left)) + At(765, Up(vk::Left));
  const Case cases[] = {
      {"Space held through the opening", At(640, Down(vk::Space)) + At(840, Up(vk::Space)), kHowToPlay},
      {"Space pressed in the tip", At(840, Down(vk::Space)) + At(842, Up(vk::Space)), kPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameCopy game;
    testing_support::RemoveMonsters(game.Dir() / "data" / "level1.map");
    persist::SavedSettings s = testing_support::QuickProfile();
    s.ShowTips = true;
    SaveSettings(game, s);
    const auto run = Play(game, IntoLevelOne() + walk + c.keys, 900);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto states = ScreenStates(run.output);
    ASSERT_TRUE(InOrder(states, {kPlaying, kHowToPlay})) << run.output;
    EXPECT_EQ(states.back(), c.last) << run.output;
  }
}

// Frames of 16 ms. The logo leaves for the main menu on frame kMenuFrame when
// nothing is pressed; a press after its first second brings the menu within
// a frame or two, a press before it is ignored.
TEST(LogoSkip, AKeyClickOrPadButtonAfterTheFirstSecondSkipsIt) {
  constexpr int kMenuFrame = 314;
  struct Case {
    const char* what;
    std::string script;
    int frames;
    int last;
  };
  const Case cases[] = {
      {"nothing pressed: still the logo", "", kMenuFrame - 1, kLogo},
      {"nothing pressed: the menu on time", "", kMenuFrame + 1, kMainMenu},
      {"a key", At(100, Key(vk::Space)), 103, kMainMenu},
      {"a click", At(100, "click 400 300"), 103, kMainMenu},
      {"a pad button", At(0, "padadd") + At(100, "pad x"), 103, kMainMenu},
      {"a key while it fades out", At(250, Key(vk::Return)), 253, kMainMenu},
      {"a key in the first second", At(40, Key(vk::Space)), 103, kLogo},
      {"a key in the first second, then waiting", At(40, Key(vk::Space)), kMenuFrame + 1, kMainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameCopy game;
    SaveSettings(game, testing_support::QuickProfile());
    const auto run = Play(game, c.script, c.frames);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto states = ScreenStates(run.output);
    ASSERT_FALSE(states.empty()) << run.output;
    EXPECT_EQ(states.back(), c.last) << run.output;
  }
}

// The key that skipped the logo does not also press the first button of the
// menu that follows.
TEST(LogoSkip, TheSkippingKeyDoesNotReachTheMenu) {
  GameCopy game;
  SaveSettings(game, testing_support::QuickProfile());
  const auto run = Play(game, At(100, Down(vk::Return)) + At(150, Up(vk::Return)), 200);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ScreenStates(run.output).back(), kMainMenu) << run.output;
}
