// Monsters and bonuses in the real program: a closed room where every
// monster comes in on the right and walks left into the plumber's stream.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "support/run_game.h"
#include "support/test_levels.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::RunGame;

namespace {

namespace vk = plat::vk;
constexpr int kFire = vk::Space;  // the default binding
constexpr int kAfterLogo = 340;
constexpr int kInLevel = 620;  // the level-start banner has gone

// The room of WriteMonsterRoom, played by a profile that goes straight to the level.
void WriteRoom(const GameCopy& game, int monsters) {
  testing_support::WriteMonsterRoom(game.Dir(), monsters);
  const persist::SavedSettings s = testing_support::QuickProfile();
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

std::string Play(const GameCopy& game, const std::string& script, int frames, const fs::path& shot = {}) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script;
  std::vector<std::string> args{
      "--headless",        "--log-states", "--log-sounds",         "--seed",   "7",          "--dir",
      game.Dir().string(), "--frames",     std::to_string(frames), "--script", file.string()};
  if (!shot.empty()) args.insert(args.end(), {"--screenshot", shot.string()});
  const auto run = RunGame(args);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return run.output;
}

std::string StartLevelOne() {
  std::ostringstream s;
  s << kAfterLogo << " clickon b_mainmenu_startgame\n"
    << kAfterLogo + 40 << " clickon b_choosedif_easy\n"
    << kAfterLogo + 80 << " key " << vk::Return << '\n';
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// A crowd of monsters walks into the stream and is washed off; at one in five
// each drops a bonus onto the plain tile, where the plumber walks to pick it
// up. Its effect sounds when it reaches the HUD.
TEST(Monsters, WashedOffByTheStreamAndTheirBonusCollected) {
  GameCopy game;
  WriteRoom(game, 20);
  std::ostringstream s;
  s << StartLevelOne();
  // The monsters fade in for 1.9 s and need a few seconds to walk over; the
  // stream lasts 5 s from a full gauge.
  s << kInLevel + 150 << " down " << kFire << '\n' << kInLevel + 450 << " up " << kFire << '\n';
  s << kInLevel + 460 << " down " << vk::Right << '\n' << kInLevel + 700 << " up " << vk::Right << '\n';
  const std::string out = Play(game, s.str(), kInLevel + 900);
  EXPECT_GE(Count(out, "sound clap"), 1) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("sound bonus[0-9]+"))) << out;
}
