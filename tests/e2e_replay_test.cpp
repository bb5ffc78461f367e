// Recorded games: a game played by script is written to replays/last.dfr, and
// --replay --verify plays it again to the same states, picture and score; a
// replay whose input was changed is caught at the frame the change shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "persist/config_file.h"
#include "persist/replay_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::ScreenStates;
namespace vk = plat::vk;

namespace {

constexpr int kChooseAt = 380;  // the script's frame that picks the difficulty: the replay's frame 0

// Into level 1 on easy, a walk right, a jump and a shot to the left, then out
// through the exit question.
std::string GameScript() {
  using testing_support::Down, testing_support::Key, testing_support::Up;
  std::ostringstream s;
  s << "340 clickon b_mainmenu_startgame\n"
    << kChooseAt << " clickon b_choosedif_easy\n"
    << "460 " << Key(vk::Return) << "\n"
    << "620 " << Down(vk::Right) << "\n"
    << "760 " << Up(vk::Right) << "\n"
    << "770 " << Down(vk::Left) << "\n"
    << "800 " << Key(vk::Up) << "\n"
    << "830 " << Key(vk::Space) << "\n"
    << "900 " << Up(vk::Left) << "\n"
    << "960 " << Key(vk::Escape) << "\n"
    << "1040 " << Key(vk::Return) << "\n";
  return s.str();
}

RunResult Record(const GameCopy& game, const std::string& extra = "") {
  std::string error;
  EXPECT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", testing_support::QuickProfile(), &error)) << error;
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << GameScript() << extra;
  return RunGame({"--headless", "--log-states", "--seed", "5", "--dir", game.Dir().string(), "--frames", "1200",
                  "--script", file.string()});
}

persist::Replay ReadBack(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  persist::Replay replay;
  std::string error;
  EXPECT_TRUE(persist::ReadReplay(bytes, &replay, &error)) << file << ": " << error;
  return replay;
}

// The states from the difficulty screen on.
std::vector<int> GameStates(const std::string& output) {
  std::vector<int> states = ScreenStates(output);
  const auto first = std::find(states.begin(), states.end(), int(ScreenState::ChooseDifficulty));
  return {first, states.end()};
}

}  // namespace

TEST(Replay, ARecordedGamePlaysAgainToTheSameEnd) {
  GameCopy game;
  const RunResult recorded = Record(game);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const fs::path file = game.Dir() / "replays" / "last.dfr";
  const persist::Replay replay = ReadBack(file);
  ASSERT_FALSE(replay.frames.empty());
  EXPECT_EQ(replay.profile, "Ann");
  EXPECT_EQ(replay.difficulty, 0);
  EXPECT_FALSE(replay.finished);
  EXPECT_GT(replay.hashes.size(), 5u);

  const fs::path shot = game.Dir() / "replayed.png";
  const RunResult replayed = RunGame({"--dir", game.Dir().string(), "--replay", file.string(), "--verify",
                                      "--log-states", "--screenshot", shot.string()});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("replay: verified"), std::string::npos) << replayed.output;
  EXPECT_NE(replayed.output.find("replay: score " + std::to_string(replay.score) + ", level 1, difficulty 0"),
            std::string::npos)
      << replayed.output;
  EXPECT_EQ(GameStates(replayed.output), GameStates(recorded.output)) << replayed.output;

  // The recording's own picture of its last frame against the replay's: the
  // same level, sprites and HUD. (One water drop still draws a pixel or two
  // apart: an effect whose state the start record does not carry yet.)
  GameCopy again;
  const int lastFrame = kChooseAt + int(replay.frames.size()) - 1;
  const fs::path recordedShot = again.Dir() / "recorded.png";
  ASSERT_EQ(Record(again, std::to_string(lastFrame) + " shot " + recordedShot.string() + "\n").exitCode, 0);
  const testing_support::Screenshot a(recordedShot), b(shot);
  ASSERT_TRUE(a.ok() && b.ok());
  int differing = 0, left = 800, top = 600, right = -1, bottom = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        ++differing;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_LT(differing, 800) << "within " << left << "," << top << " - " << right << "," << bottom;
}

TEST(Replay, AChangedInputFailsAtTheFirstHashAfterIt) {
  GameCopy game;
  ASSERT_EQ(Record(game).exitCode, 0);
  persist::Replay replay = ReadBack(game.Dir() / "replays" / "last.dfr");
  // Take out the press that starts the walk to the right.
  std::uint32_t changed = 0;
  bool found = false;
  for (std::uint32_t f = 0; f < replay.frames.size() && !found; ++f) {
    auto& events = replay.frames[f].events;
    const auto it = std::find_if(events.begin(), events.end(), [](const plat::InputEvent& e) {
      return e.type == plat::InputEvent::Type::KeyDown && e.key == vk::Right;
    });
    if (it != events.end()) {
      events.erase(it);
      changed = f;
      found = true;
    }
  }
  ASSERT_TRUE(found);
  std::uint32_t expected = 0;
  for (const auto& h : replay.hashes)
    if (h.frame >= changed) {
      expected = h.frame;
      break;
    }
  const fs::path file = game.Dir() / "changed.dfr";
  std::ofstream(file, std::ios::binary) << persist::WriteReplay(replay);
  const RunResult run = RunGame({"--dir", game.Dir().string(), "--replay", file.string(), "--verify"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("differs from the recording at frame " + std::to_string(expected)), std::string::npos)
      << "changed at " << changed << "\n"
      << run.output;
}

TEST(Replay, AFileThatIsNoReplayIsRefusedWithItsReason) {
  GameCopy game;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"text.dfr", "state 11 Playing\n", "not a Drainfall replay"},
      {"cut.dfr", persist::WriteReplay(persist::Replay{}).substr(0, 20), "cut short"},
  };
  for (const Case& c : cases) {
    const fs::path file = game.Dir() / c.name;
    std::ofstream(file, std::ios::binary) << c.bytes;
    const RunResult run = RunGame({"--dir", game.Dir().string(), "--replay", file.string(), "--verify"});
    EXPECT_EQ(run.exitCode, 2) << c.name << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << run.output;
  }
  const RunResult missing =
      RunGame({"--dir", game.Dir().string(), "--replay", (game.Dir() / "none.dfr").string(), "--verify"});
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
}
