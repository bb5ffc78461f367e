/*
 * Builds a small tree of files with mixed-case names in a temporary folder and checks how names
 * with backslashes and other letter cases are matched to it. The fixture makes the tree anew for
 * each test; the tests pass its root as the base, put it in front of the name or make it the
 * working directory. Expected paths carry the spelling on disk, so a wrong case fails even where
 * the file system would open it.
 */
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/run_game.h"

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mix.txt and mix.txt differ only in case, so they exist side by side only on a case-sensitive
    // file system.
    for (const char* file : {"data/GFX.fgg", "data/Levels/Level3.MAP", "Sounds/1.xm", "Mix.txt", "mix.txt"}) {
      fs::create_directories((base() / file).parent_path());
      std::ofstream(base() / file) << "x";
    }
  }
  const fs::path& base() const { return temp_.Path(); }

  testing_support::TempDir temp_;
};

TEST_F(PathsTest, ResolvesBelowBase) {
  struct Case {
    const char* name;
    const char* expected;  // relative to base
  } cases[] = {
      {"Data\\gfx.fgg", "data/GFX.fgg"},
      {".\\data\\levels\\level3.map", "data/Levels/Level3.MAP"},
      {"SOUNDS/1.XM", "Sounds/1.xm"},
      {"data/./GFX.fgg", "data/GFX.fgg"},
      {"data//gfx.FGG", "data/GFX.fgg"},
      {"data/Levels/../../sounds/1.xm", "data/Levels/../../Sounds/1.xm"},
      // Folders that exist are found even when the file itself does not, so a
      // new file lands beside its siblings.
      {"Data\\missing.fgg", "data/missing.fgg"},
      {"Nope\\Data\\gfx.fgg", "Nope/Data/gfx.fgg"},
      // An exact name beats a case-insensitive one; among those the order is fixed.
      {"mix.txt", "mix.txt"},
      {"MIX.TXT", "Mix.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ResolvePath(c.name, base()).generic_string(), (base() / c.expected).generic_string()) << c.name;
  }
}

TEST_F(PathsTest, AbsoluteNameKeepsItsRoot) {
  const std::string name = base().generic_string() + "/DATA\\Gfx.FGG";
  EXPECT_EQ(plat::ResolvePath(name, "/elsewhere"), base() / "data/GFX.fgg");
}

TEST_F(PathsTest, EmptyBaseMeansWorkingDirectory) {
  const fs::path saved = fs::current_path();
  fs::current_path(base());
  const fs::path resolved = plat::ResolvePath("DATA\\LEVELS\\level3.map");
  const bool exists = plat::FileExists(".\\Sounds\\1.XM");
  // The working directory belongs to the whole process, so both results are kept first and it is
  // restored before the checks.
  fs::current_path(saved);
  EXPECT_EQ(resolved, fs::path("data/Levels/Level3.MAP"));
  EXPECT_TRUE(exists);
}

TEST_F(PathsTest, FileExistsOnlyForFiles) {
  EXPECT_TRUE(plat::FileExists("DATA\\gfx.fgg", base()));
  EXPECT_FALSE(plat::FileExists("data", base()));  // a folder
  EXPECT_FALSE(plat::FileExists("data\\none.fgg", base()));
}

}  // namespace
