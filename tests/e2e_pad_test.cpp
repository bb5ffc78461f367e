// The gamepad in the real program, through the input script's virtual pads:
// the name screen's offered name, the pause on unplugging, and the key
// shuffle confusing a pad player exactly as it confuses a keyboard player.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "game/map_file.h"
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"
#include "support/test_levels.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::RunGame;
using testing_support::ScreenStates;
namespace vk = plat::vk;

namespace {

// Frames of 16 ms: the logo has gone by kAfterLogo, the level-start banner by kInLevel.
constexpr int kAfterLogo = 340;
constexpr int kInLevel = 620;
// A seed whose washed-off monsters drop the key shuffle within reach (1, 3,
// 6, 9, 11 and 13 do with this script); with the pad pressing the shuffled
// keys instead, the runs part for every one of them.
constexpr int kShuffleSeed = 1;
constexpr int kEnterName = int(ScreenState::EnterName), kMainMenu = int(ScreenState::MainMenu),
              kOptions = int(ScreenState::Options), kExitGame = int(ScreenState::ExitGame),
              kPlaying = int(ScreenState::Playing), kChooseDifficulty = int(ScreenState::ChooseDifficulty),
              kPaused = int(ScreenState::Pause), kShare = int(ScreenState::Share),
              kLevelMap = int(ScreenState::LevelMap);

class Script {
 public:
  Script& At(int frame, const std::string& command) {
    text_ << frame << ' ' << command << '\n';
    return *this;
  }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
};

std::string Key(int vkCode) { return "key " + std::to_string(vkCode); }

testing_support::RunResult Play(const GameCopy& game, const Script& script, int frames,
                                const std::vector<std::string>& extra = {}) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script.Text();
  std::vector<std::string> args{"--headless", "--log-states",         "--dir",    game.Dir().string(),
                                "--frames",   std::to_string(frames), "--script", file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(args);
}

void SaveSettings(const GameCopy& game, const persist::SavedSettings& s) {
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

// New game on easy, straight through the level map into level 1.
Script StartLevelOne() {
  Script s;
  s.At(0, "padadd")
      .At(kAfterLogo, "clickon b_mainmenu_startgame")
      .At(kAfterLogo + 40, "clickon b_choosedif_easy")
      .At(kAfterLogo + 80, Key(vk::Return));
  return s;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// From the main menu into level 1 with nothing but a pad: the stick moves the
// focus, A presses, B goes back.
TEST(Pad, FromTheMainMenuToLevelOneByPadAlone) {
  GameCopy game;
  SaveSettings(game, testing_support::QuickProfile());
  Script s;
  s.At(0, "padadd")
      .At(kAfterLogo, "axis lefty 0.9")  // the focus goes from "Start game" down to "Options"
      .At(kAfterLogo + 4, "axis lefty 0")
      .At(kAfterLogo + 10, "pad a")
      .At(kAfterLogo + 60, "pad b")  // back to the main menu, "Start game" focused
      .At(kAfterLogo + 110, "pad a")
      .At(kAfterLogo + 160, "pad a")       // "Easy"
      .At(kAfterLogo + 210, "pad start");  // the level map: level 1
  const auto run = Play(game, s, kAfterLogo + 260);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(s.Text().find("key"), std::string::npos);
  EXPECT_EQ(s.Text().find("click"), std::string::npos);
  EXPECT_TRUE(
      InOrder(ScreenStates(run.output), {kMainMenu, kOptions, kMainMenu, kChooseDifficulty, kLevelMap, kPlaying}))
      << run.output;
}

TEST(Pad, TheNameScreenOffersPlayerToThePadAlone) {
  GameCopy game;  // no settings: the first start asks for a name
  Script s;
  s.At(0, "padadd")
      .At(kAfterLogo + 40, Key(vk::Return))  // the keyboard's Enter still wants a typed name
      .At(kAfterLogo + 60, "pad a")          // the pad's A brings up the on-screen keyboard ...
      .At(kAfterLogo + 66, "pad dpdown")
      .At(kAfterLogo + 68, "pad dpdown")
      .At(kAfterLogo + 70, "pad dpdown")
      .At(kAfterLogo + 72, "pad dpright")
      .At(kAfterLogo + 74, "pad dpright")
      .At(kAfterLogo + 78, "pad a")  // ... whose Done on the empty name takes the offered one
      .At(kAfterLogo + 200, "close")
      .At(kAfterLogo + 260, "pad a");  // yes: saved, on to the share screen
  const auto run = Play(game, s, kAfterLogo + 300);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(InOrder(ScreenStates(run.output), {kEnterName, kMainMenu, kExitGame, kShare})) << run.output;
  persist::SavedSettings saved;
  ASSERT_TRUE(persist::LoadConfig(game.Dir() / "Config.cfg", saved).found);
  ASSERT_EQ(saved.PlayerCount, 1);
  EXPECT_EQ(saved.Players[0].Name, "Player");

  // Without a pad the keyboard's Enter on the empty edit does nothing, as before.
  GameCopy fresh;
  const auto keyboard = Play(fresh, Script().At(kAfterLogo + 40, Key(vk::Return)), kAfterLogo + 80);
  ASSERT_EQ(keyboard.exitCode, 0) << keyboard.output;
  EXPECT_EQ(ScreenStates(keyboard.output).back(), kEnterName) << keyboard.output;
}

TEST(Pad, UnpluggingPausesTheLevelAndStartResumesIt) {
  GameCopy game;
  testing_support::RemoveMonsters(game.Dir() / "data" / "level1.map");
  SaveSettings(game, testing_support::QuickProfile());
  Script s = StartLevelOne();
  s.At(kInLevel + 20, "padremove")
      .At(kInLevel + 60, "padadd")
      .At(kInLevel + 80, "pad start")   // Start resumes, as P does
      .At(kInLevel + 120, "pad start")  // and pauses again
      .At(kInLevel + 160, "pad start");
  const auto run = Play(game, s, kInLevel + 200);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kPlaying, kPaused, kPlaying, kPaused, kPlaying})) << run.output;
  EXPECT_EQ(states.back(), kPlaying) << run.output;
}

// The same play twice, once on the keyboard and once on the pad: monsters
// walk into the stream, a washed-off one drops the key shuffle, and the
// plumber goes on walking and spraying while the keys are exchanged. With the
// pad pressing the player's own bindings both runs go exactly alike.
TEST(Pad, TheKeyShuffleConfusesThePadAsItConfusesTheKeyboard) {
  struct Input {
    std::string down, up;
  };
  struct Device {
    const char* name;
    Input fire, right, left;
  } devices[] = {
      {"keyboard", {"down 32", "up 32"}, {"down 39", "up 39"}, {"down 37", "up 37"}},
      {"pad", {"paddown x", "padup x"}, {"axis leftx 0.9", "axis leftx 0"}, {"paddown dpleft", "padup dpleft"}},
  };
  std::string outputs[2], shots[2];
  for (int i = 0; i < 2; ++i) {
    const Device& d = devices[i];
    GameCopy game;
    testing_support::WriteMonsterRoom(game.Dir(), 20);
    SaveSettings(game, testing_support::QuickProfile());
    Script s = StartLevelOne();
    // Spray the crowd, walk right over the dropped bonuses, then keep walking
    // and spraying both ways through the shuffle's four seconds.
    s.At(kInLevel + 150, d.fire.down).At(kInLevel + 450, d.fire.up);
    s.At(kInLevel + 460, d.right.down).At(kInLevel + 700, d.right.up);
    for (int f = kInLevel + 700; f < kInLevel + 1100; f += 100) {
      s.At(f, d.left.down).At(f + 40, d.left.up).At(f + 40, d.fire.down).At(f + 60, d.fire.up);
      s.At(f + 60, d.right.down).At(f + 100, d.right.up);
    }
    const fs::path shot = game.Dir() / "end.png";
    const auto run = Play(game, s, kInLevel + 1150,
                          {"--log-sounds", "--seed", std::to_string(kShuffleSeed), "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << d.name << "\n" << run.output;
    outputs[i] = run.output;
    shots[i] = ReadBytes(shot);
    ASSERT_FALSE(shots[i].empty()) << d.name;
  }
  EXPECT_NE(outputs[0].find("sound bonus9"), std::string::npos) << "no key shuffle was collected:\n" << outputs[0];
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_TRUE(shots[1] == shots[0]) << "the pad run ended elsewhere than the keyboard run";
}
