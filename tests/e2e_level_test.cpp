// Level 1 played by the real program with scripted keys: the plumber walks and
// jumps to each leaking pipe and holds the repair key until the stage is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"
#include "support/test_levels.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::ScreenStates;

namespace {

namespace vk = plat::vk;
// The default bindings of the actions the walk uses, and the pause key.
constexpr int kJump = vk::Up, kRepair = vk::Control, kPause = 'P';

// Screen states the run reports.
constexpr int kPlaying = int(ScreenState::Playing), kGameOver = int(ScreenState::GameOver),
              kStageComplete = int(ScreenState::StageComplete), kPaused = int(ScreenState::Pause),
              kLostLife = int(ScreenState::LostLife);

// Frames of 16 ms. The logo takes about five seconds; the level-start banner
// has gone by frame 600.
constexpr int kAfterLogo = 340;
constexpr int kInLevel = 620;
// A pipe takes 4 s (250 frames) of steady work; a little more for margin.
constexpr int kRepairFrames = 290;

class Script {
 public:
  Script& At(int frame, const std::string& command) {
    text_ << frame << ' ' << command << '\n';
    return *this;
  }
  Script& Hold(int key, int from, int frames) {
    return At(from, "down " + std::to_string(key)).At(from + frames, "up " + std::to_string(key));
  }
  // A jump starts on the key going down; holding it longer changes nothing.
  Script& Jump(int frame) { return Hold(kJump, frame, 2); }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
};

// One profile, no story and no tips, so nothing stands between the menu and the level.
void PrepareGame(const GameCopy& game) {
  testing_support::RemoveMonsters(game.Dir() / "data" / "level1.map");
  const persist::SavedSettings s = testing_support::QuickProfile();
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

// New game on easy, straight through the level map into level 1.
Script StartLevelOne() {
  Script s;
  s.At(kAfterLogo, "clickon b_mainmenu_startgame")
      .At(kAfterLogo + 40, "clickon b_choosedif_easy")
      .At(kAfterLogo + 80, Key(vk::Return));
  return s;
}

bool Has(const std::vector<int>& seq, int state) { return std::find(seq.begin(), seq.end(), state) != seq.end(); }

testing_support::RunResult Play(const GameCopy& game, const Script& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script.Text();
  return RunGame({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", std::to_string(frames),
                  "--script", file.string()});
}

}  // namespace

// The route, from the start on the right of the ground floor (walking 2.9 px a frame):
// left over the bump to the lower pipe; up to the left ledge, across to the middle
// shelf and up to the top-left pipe; then right, a jump over the gap onto the top
// shelf and off its end to the horizontal pipe on the right.
TEST(LevelOne, EveryPipeRepairedCompletesTheStage) {
  GameCopy game;
  PrepareGame(game);
  Script s = StartLevelOne();
  s.Hold(vk::Left, kInLevel, 110).Hold(kRepair, 740, kRepairFrames);  // lower pipe
  s.Hold(vk::Left, 1040, 40).Jump(1040);                              // onto the left ledge
  s.Hold(vk::Right, 1090, 40).Jump(1090);                             // onto the middle shelf
  s.Hold(vk::Left, 1140, 66).Jump(1140);                              // up to the top-left pipe
  s.Hold(kRepair, 1210, kRepairFrames);
  s.Hold(vk::Right, 1510, 201).Jump(1565);  // over to the right pipe
  s.Hold(kRepair, 1715, kRepairFrames);
  const auto run = Play(game, s, 2150);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {4, 13, 32, kPlaying, kStageComplete})) << run.output;
  EXPECT_FALSE(Has(states, kLostLife)) << run.output;
  EXPECT_FALSE(Has(states, kGameOver)) << run.output;
}

TEST(LevelOne, PauseStopsAndResumesTheGame) {
  GameCopy game;
  PrepareGame(game);
  Script s = StartLevelOne();
  s.At(kInLevel + 20, Key(kPause))
      .Hold(vk::Left, kInLevel + 60, 40)  // walking keys are ignored while paused
      .At(kInLevel + 140, Key(kPause));
  const auto run = Play(game, s, kInLevel + 180);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kPlaying, kPaused, kPlaying})) << run.output;
  EXPECT_EQ(states.back(), kPlaying);
}

// A pit is a 40 px column with no floor tile on the ground rows (y 480 and below,
// above the water). Walking into one from the start should cost a life.
TEST(LevelOne, FallingOutOfTheLevelCostsALife) {
  // The ground floor ends at the right edge of the screen: walking on falls out.
  GameCopy game;
  PrepareGame(game);
  Script s = StartLevelOne();
  s.Hold(vk::Right, kInLevel, 160);
  const auto run = Play(game, s, kInLevel + 400);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kPlaying, kLostLife, kPlaying})) << run.output;  // back in, one life less
  EXPECT_FALSE(Has(states, 12)) << run.output;                                  // not game over with 10 lives
}

// After level 1 the map opens up to level 2. A click chooses an open station
// as the arrow keys do, with the click sound; a locked station, or the one
// already chosen, takes no click. The sounds on the map tell the choices.
TEST(LevelOne, MapClicksChooseOnlyOpenStations) {
  GameCopy game;
  PrepareGame(game);
  Script s = StartLevelOne();
  s.Hold(vk::Left, kInLevel, 110).Hold(kRepair, 740, kRepairFrames);  // as above, every pipe repaired
  s.Hold(vk::Left, 1040, 40).Jump(1040);
  s.Hold(vk::Right, 1090, 40).Jump(1090);
  s.Hold(vk::Left, 1140, 66).Jump(1140);
  s.Hold(kRepair, 1210, kRepairFrames);
  s.Hold(vk::Right, 1510, 201).Jump(1565);
  s.Hold(kRepair, 1715, kRepairFrames);
  s.At(2190, Key(vk::Return));   // the score has counted up: on to the map, level 2 chosen
  s.At(2240, "clickon map3")     // locked: nothing
      .At(2250, "clickon map1")  // chosen, "check"
      .At(2260, "clickon map1")  // already chosen: nothing
      .At(2270, Key(vk::Right))  // to 2, "check"
      .At(2280, Key(vk::Right))  // 2 is the furthest: nothing
      .At(2290, Key(vk::Left))   // back to 1, "check"
      .At(2300, Key(vk::Left));  // 1 is the first: nothing
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << s.Text();
  const auto run = RunGame({"--headless", "--log-states", "--log-sounds", "--dir", game.Dir().string(), "--frames",
                            "2320", "--script", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(InOrder(ScreenStates(run.output), {kPlaying, kStageComplete, 32})) << run.output;
  const std::size_t map = run.output.rfind("state 32 LevelMap\n");
  std::vector<std::string> sounds;
  std::istringstream lines(run.output.substr(map));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("sound ", 0) == 0) sounds.push_back(line.substr(6));
  EXPECT_EQ(sounds, (std::vector<std::string>{"check", "check", "check"})) << run.output.substr(map);
}
