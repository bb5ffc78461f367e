// Names typed with letters beyond ASCII: what the save file can hold is kept
// (and saved as such), the rest is refused on screen, never dropped unseen.
#include <gtest/gtest.h>

#include <fstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "support/run_game.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::Screenshot;

TEST(Names, LettersBeyondAsciiAreKeptOrVisiblyRefused) {
  GameCopy game;  // the first start asks for a name
  const fs::path refused = game.Dir() / "refused.png", plain = game.Dir() / "plain.png";
  std::ofstream(game.Dir() / "script.txt", std::ios::binary)
      << "100 " << Key(plat::vk::Space) << "\n"  // the logo skipped
      << "200 text Zo\xC3\xAB \xC3\x91o\xC3\xB1o\n"
      << "202 shot " << plain.string() << "\n"
      << "210 text \xC5\x81\n"  // Ł: the file has no such character
      << "212 shot " << refused.string() << "\n"
      << "220 " << Key(plat::vk::Return) << "\n"
      << "300 close\n"
      << "360 " << Key(plat::vk::Return) << "\n";
  const auto run = RunGame({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", "400", "--script",
                            (game.Dir() / "script.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  persist::SavedSettings saved;
  ASSERT_TRUE(persist::LoadConfig(game.Dir() / "Config.cfg", saved).found);
  ASSERT_EQ(saved.PlayerCount, 1);
  EXPECT_EQ(saved.Players[0].Name, "Zo\xC3\xAB \xC3\x91o\xC3\xB1o");
  // The refusal is written under the edit (the form stands at 388, 170; the edit at 50, 100 in it).
  const Screenshot a(plain), b(refused);
  ASSERT_TRUE(a.ok() && b.ok());
  int differ = 0;
  for (int y = 170 + 147; y < 170 + 164; ++y)
    for (int x = 388 + 50; x < 388 + 350; ++x) differ += a.At(x, y) != b.At(x, y);
  EXPECT_GT(differ, 100);
}
