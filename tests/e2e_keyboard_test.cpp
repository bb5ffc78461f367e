// The whole game from the keyboard alone: no click anywhere, and the window
// keys that switch full screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
namespace vk = plat::vk;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::RunGame;
using testing_support::ScreenStates;

namespace {

constexpr int kExitToMenu = int(ScreenState::ExitToMenu), kMainMenu = int(ScreenState::MainMenu),
              kHighScores = int(ScreenState::HighScores), kExitGame = int(ScreenState::ExitGame),
              kPlaying = int(ScreenState::Playing), kChooseDifficulty = int(ScreenState::ChooseDifficulty),
              kYourScore = int(ScreenState::YourScore), kYourCountry = int(ScreenState::YourCountry),
              kLevelMap = int(ScreenState::LevelMap);
constexpr int kAfterLogo = 340;  // frames of 16 ms: the logo takes about five seconds in and out

class Script {
 public:
  Script& At(int frame, const std::string& command) {
    text_ << frame << ' ' << command << '\n';
    return *this;
  }
  Script& Key(int frame, int key) { return At(frame, "key " + std::to_string(key)); }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
};

testing_support::RunResult Play(const GameCopy& game, const Script& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script.Text();
  return RunGame({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", std::to_string(frames),
                  "--script", file.string()});
}

void SaveProfile(const GameCopy& game, const persist::SavedSettings& s) {
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

persist::SavedSettings Saved(const GameCopy& game) {
  persist::SavedSettings saved;
  persist::LoadConfig(game.Dir() / "Config.cfg", saved);
  return saved;
}

}  // namespace

// Enter starts a game and Enter again picks easy (the first button); the
// level map starts level 1; Esc and Enter quit it, and the score is counted,
// the country typed and the table shown, all by keys.
TEST(Keyboard, AWholeGameWithoutTheMouse) {
  GameCopy game;
  persist::SavedSettings s = testing_support::QuickProfile();
  for (auto& row : s.HighScores[0]) row.Score = "0";
  SaveProfile(game, s);
  // A score server (nobody listens there): the country is asked only for sending.
  std::ofstream(game.Dir() / "score_server.ini") << "server=http://127.0.0.1:9\nkey=w\n";

  Script script;
  script
      .Key(kAfterLogo, vk::Return)          // main menu: "Start game" has the focus
      .Key(kAfterLogo + 50, vk::Return)     // difficulty: "Easy"
      .Key(kAfterLogo + 100, vk::Return)    // level map: level 1
      .Key(kAfterLogo + 340, vk::Escape)    // leave the game ...
      .Key(kAfterLogo + 380, vk::Return)    // ... yes: the score counts up
      .Key(kAfterLogo + 480, vk::Return)    // shown at once
      .Key(kAfterLogo + 520, vk::Return)    // next
      .At(kAfterLogo + 560, "text Narnia")  // the country
      .Key(kAfterLogo + 580, vk::Return)
      // The send question answers no; the table goes back to the main menu.
      .Key(kAfterLogo + 700, vk::Escape)
      .Key(kAfterLogo + 760, vk::Escape)
      .At(kAfterLogo + 820, "close")  // the exit question saves the table
      .Key(kAfterLogo + 860, vk::Return);
  const auto run = Play(game, script, kAfterLogo + 880);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(script.Text().find("click"), std::string::npos);
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kMainMenu, kChooseDifficulty, kLevelMap, kPlaying, kExitToMenu, kYourScore, kYourCountry,
                               kHighScores, kMainMenu, kExitGame}))
      << run.output;
  const persist::SavedSettings saved = Saved(game);
  EXPECT_EQ(saved.HighScores[0][0].Name, "Ann");
  EXPECT_EQ(saved.Country.substr(saved.Country.size() - 6), "Narnia");
}

// Tab walks to "Exit" (the last button) and Shift+Tab back to "Help";
// Space presses the focused button, like Enter.
TEST(Keyboard, TabAndShiftTabWalkTheMainMenu) {
  GameCopy game;
  SaveProfile(game, testing_support::QuickProfile());
  Script script;
  // Start game, Options, Change player, High scores, Help, the badge, Exit.
  for (int i = 0; i < 6; ++i) script.Key(kAfterLogo + 2 * i, vk::Tab);
  script.At(kAfterLogo + 20, "down " + std::to_string(vk::Shift))
      .Key(kAfterLogo + 21, vk::Tab)
      .Key(kAfterLogo + 23, vk::Tab)
      .At(kAfterLogo + 24, "up " + std::to_string(vk::Shift))
      .Key(kAfterLogo + 30, vk::Tab)  // the badge, then Exit again
      .Key(kAfterLogo + 32, vk::Tab)
      .Key(kAfterLogo + 40, vk::Space);
  const auto run = Play(game, script, kAfterLogo + 100);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kMainMenu, kExitGame})) << run.output;
  EXPECT_FALSE(InOrder(states, {kMainMenu, kChooseDifficulty})) << run.output;
}

// F11 and Alt+Enter switch full screen from any screen and the setting is
// saved like the graphics screen's switch; Alt+Enter is no Enter for the menu.
TEST(Keyboard, WindowKeysSwitchFullScreenAndItIsSaved) {
  GameCopy game;
  SaveProfile(game, testing_support::QuickProfile());
  struct Case {
    std::string keys;  // script lines at the main menu, {f} the frame
    bool fullScreen;
  };
  const Case cases[] = {
      {"key " + std::to_string(vk::F11), true},
      {"down " + std::to_string(vk::Menu) + "\n{f} key " + std::to_string(vk::Return) + "\n{f} up " +
           std::to_string(vk::Menu),
       false},
  };
  for (const Case& c : cases) {
    std::string keys = c.keys;
    for (std::size_t at; (at = keys.find("{f}")) != std::string::npos;)
      keys.replace(at, 3, std::to_string(kAfterLogo + 2));
    Script script;
    script.At(kAfterLogo, keys).At(kAfterLogo + 40, "close").Key(kAfterLogo + 80, vk::Return);
    const auto run = Play(game, script, kAfterLogo + 100);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto states = ScreenStates(run.output);
    EXPECT_TRUE(InOrder(states, {kMainMenu, kExitGame})) << run.output;
    EXPECT_FALSE(InOrder(states, {kMainMenu, kChooseDifficulty})) << c.keys << "\n" << run.output;
    EXPECT_EQ(Saved(game).FullScreen, c.fullScreen) << c.keys;
  }
}
