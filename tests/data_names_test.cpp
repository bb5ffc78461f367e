// The game folder must also work where file names ignore case and some
// names are not allowed (Windows, a FAT or exFAT stick): "Data" and "data"
// become one folder there, so no two files of the built data may differ in
// case only, and no name may be one that Windows refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "support/run_game.h"

namespace fs = std::filesystem;

namespace {

// What is wrong with the files below dir on such a file system, one line each.
std::vector<std::string> NameProblems(const fs::path& dir) {
  std::vector<std::string> problems;
  std::map<std::string, std::string> seen;  // lower-case path -> the path as written
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string path = fs::relative(entry.path(), dir).generic_string();
    // Folders merge (that is the point of "Data" and "data"); files would not.
    if (!entry.is_directory()) {
      const auto [it, fresh] = seen.emplace(plat::LowerAscii(path), path);
      if (!fresh) problems.push_back(path + " and " + it->second + " are one file when case is ignored");
    }

    const std::string name = entry.path().filename().string();
    if (name.find_first_of("<>:\"\\|?*") != std::string::npos)
      problems.push_back(path + ": a character Windows refuses");
    if (name.back() == '.' || name.back() == ' ') problems.push_back(path + ": ends in a dot or a space");
    const std::string stem = plat::LowerAscii(name.substr(0, name.find('.')));
    for (const char* reserved : {"con", "prn", "aux", "nul", "com1", "com2", "com3", "com4", "lpt1", "lpt2", "lpt3"})
      if (stem == reserved) problems.push_back(path + ": a device name on Windows");
  }
  return problems;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

}  // namespace

TEST(DataNames, TheBuiltDataFitsEveryFileSystem) {
  const fs::path game = testing_support::BuiltGameDir();
  ASSERT_TRUE(fs::is_directory(game / "Data")) << game;
  ASSERT_TRUE(fs::is_directory(game / "data")) << game;
  const auto problems = NameProblems(game);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(DataNames, ClashesAreFound) {
  struct Case {
    std::vector<const char*> files;
    std::size_t problems;
  } cases[] = {
      {{"Data/data.fgg", "data/level1.map", "Sounds/1.xm"}, 0},
      {{"Data/gfx.fgg", "data/GFX.fgg"}, 1},
      {{"Data/x.wav", "data/x.wav"}, 1},
      {{"Sounds/aux.wav"}, 1},
      {{"Sounds/a?.wav"}, 1},
  };
  for (const auto& c : cases) {
    testing_support::TempDir temp;
    std::string what;
    for (const char* file : c.files) {
      what += std::string(file) + " ";
      fs::create_directories((temp.Path() / file).parent_path());
      std::ofstream(temp.Path() / file) << "x";
    }
    SCOPED_TRACE(what);
    EXPECT_EQ(NameProblems(temp.Path()).size(), c.problems) << Lines(NameProblems(temp.Path()));
  }
}
