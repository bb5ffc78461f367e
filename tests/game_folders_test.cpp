// Where the game reads its data and writes the player's files: a build tree
// or portable copy keeps everything together; an installed or read-only game
// saves under XDG_DATA_HOME.
#include "platform/core/game_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/run_game.h"

namespace fs = std::filesystem;

namespace {

// These two replace the real write check, so a read-only disk can be tried without changing any
// permissions.
bool AlwaysWritable(const fs::path&) { return true; }
bool NeverWritable(const fs::path&) { return false; }

class GameFoldersTest : public ::testing::Test {
 protected:
  // The bin folders hold no data themselves. From usr/bin and opt/bin it is reached through the
  // share folder beside them, while elsewhere/bin has no such neighbour. The opt tree spells its
  // names in another case to test the search on a case-sensitive disk.
  void SetUp() override {
    // A portable copy (program beside its data) and an installed tree.
    for (const char* file :
         {"portable/Data/data.fgg", "usr/share/drainfall/Data/data.fgg", "opt/share/drainfall/data/DATA.FGG"}) {
      fs::create_directories((root() / file).parent_path());
      // The temporary stream closes at the end of the statement, so the file is on disk before any
      // test looks for it.
      std::ofstream(root() / file) << "x";
    }
    fs::create_directories(root() / "usr/bin");
    fs::create_directories(root() / "opt/bin");
    fs::create_directories(root() / "elsewhere/bin");
  }
  const fs::path& root() const { return temp_.Path(); }
  testing_support::TempDir temp_;
};

}  // namespace

// Saves stay with the data only when that folder is writable and is the portable copy or the one
// given explicitly. The installed rows pass writable as true and still save elsewhere. In the
// relocated row both installed trees exist, and the one beside the program wins over the
// build-time folder.
TEST_F(GameFoldersTest, ChoosesDataAndSaveFolders) {
  struct Case {
    const char* what;
    const char* explicitDir;  // relative to root, "" for none
    const char* programDir;
    bool writable;
    const char* xdg;    // "" unset; "REL" a relative value
    const char* data;   // expected, relative to root
    const char* saves;  // expected; "~" stands for root/home/.local/share/drainfall
  } cases[] = {
      {"portable copy", "", "portable", true, "", "portable", "portable"},
      {"portable copy on a read-only disk", "", "portable", false, "/x", "portable", "/x/drainfall"},
      {"installed", "", "usr/bin", true, "/x", "usr/share/drainfall", "/x/drainfall"},
      {"installed, no XDG_DATA_HOME", "", "usr/bin", true, "", "usr/share/drainfall", "~"},
      {"installed, a relative XDG_DATA_HOME is ignored", "", "usr/bin", true, "REL", "usr/share/drainfall", "~"},
      {"relocated install, any case", "", "opt/bin", true, "/x", "opt/share/drainfall", "/x/drainfall"},
      {"program without data: the folder fixed at build time", "", "elsewhere/bin", true, "/x", "usr/share/drainfall",
       "/x/drainfall"},
      {"--dir wins and keeps its saves when writable", "portable", "usr/bin", true, "/x", "portable", "portable"},
      {"--dir on a read-only folder", "usr/share/drainfall", "portable", false, "/x", "usr/share/drainfall",
       "/x/drainfall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::FolderCandidates in;
    // Left unset for "", because root() / "" would name the root itself as an explicit choice.
    if (*c.explicitDir) in.explicitDir = root() / c.explicitDir;
    in.programDir = root() / c.programDir;
    in.installedDir = root() / "usr/share/drainfall";
    in.xdgDataHome = std::string(c.xdg) == "REL" ? "relative/share" : c.xdg;
    in.home = (root() / "home").string();
    // The folder /x is not created here: choosing only works out paths, and making the save folder
    // is a separate step.
    const plat::GameFolders out = plat::ChooseGameFolders(in, c.writable ? AlwaysWritable : NeverWritable);
    EXPECT_EQ(out.data, root() / c.data);
    const std::string saves = c.saves;
    const fs::path expected = saves == "~"      ? root() / "home/.local/share/drainfall"
                              : saves[0] == '/' ? fs::path(saves)
                                                : root() / saves;
    EXPECT_EQ(out.saves, expected);
  }
}

TEST_F(GameFoldersTest, TheSystemsOwnUserFolderTakesThePlaceOfXdg) {
  // Windows names the folder itself (%APPDATA%\\Drainfall); the portable rule stays.
  struct Case {
    const char* what;
    const char* programDir;
    bool writable;
    const char* saves;  // relative to root
  } cases[] = {
      {"installed", "usr/bin", true, "appdata/Drainfall"},
      {"portable copy", "portable", true, "portable"},
      {"portable copy on a read-only disk", "portable", false, "appdata/Drainfall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::FolderCandidates in;
    in.programDir = root() / c.programDir;
    in.installedDir = root() / "usr/share/drainfall";
    // Set on purpose, to show that userSaves comes before it. Unlike this one, userSaves is taken
    // as it stands, with no game folder added.
    in.xdgDataHome = "/x";
    in.home = (root() / "home").string();
    in.userSaves = root() / "appdata/Drainfall";
    const plat::GameFolders out = plat::ChooseGameFolders(in, c.writable ? AlwaysWritable : NeverWritable);
    EXPECT_EQ(out.saves, root() / c.saves);
  }
}

// With xdgDataHome, home and userSaves all empty there is nowhere else to go, so even an installed
// game falls back to its data folder.
TEST_F(GameFoldersTest, NoHomeAtAllLeavesTheSavesWithTheData) {
  plat::FolderCandidates in;
  in.programDir = root() / "usr/bin";
  in.installedDir = root() / "usr/share/drainfall";
  const plat::GameFolders out = plat::ChooseGameFolders(in, AlwaysWritable);
  EXPECT_EQ(out.saves, out.data);
}

TEST_F(GameFoldersTest, SaveFolderIsMadeOnFirstUseAndItsSettingsComeFirst) {
  const fs::path data = root() / "portable";
  const fs::path saves = root() / "xdg/a/b/drainfall";
  // The working folder and the save folder belong to the whole process, so both are put back at
  // the end for later tests.
  const fs::path oldDir = fs::current_path();
  // FindSettingsFile is given a bare name, so the data folder has to be the current one for its
  // file to be found.
  fs::current_path(data);
  plat::SetSaveFolder(saves);
  // Only the data folder's file: that one.
  std::ofstream(data / "score_server.ini") << "data";
  // The result may be relative to the working folder; making both sides canonical compares the
  // files, not the spelling.
  EXPECT_EQ(fs::weakly_canonical(plat::FindSettingsFile("score_server.ini")),
            fs::weakly_canonical(data / "score_server.ini"));
  std::string error;
  // None of xdg/a/b exists yet, so the missing parents must be made as well.
  ASSERT_TRUE(plat::EnsureSaveFolder(&error)) << error;
  EXPECT_TRUE(fs::is_directory(saves));
  // The player's own file wins.
  std::ofstream(saves / "score_server.ini") << "own";
  EXPECT_EQ(plat::FindSettingsFile("score_server.ini"), saves / "score_server.ini");
  EXPECT_EQ(plat::SavePath("Config.cfg"), saves / "Config.cfg");

  // A save folder that cannot be made is reported, not thrown.
  std::ofstream(root() / "blocker") << "a file where a folder should be";
  // A regular file stands where the parent folder should be, so creation fails even for a user
  // with full rights.
  plat::SetSaveFolder(root() / "blocker/drainfall");
  EXPECT_FALSE(plat::EnsureSaveFolder(&error));
  EXPECT_NE(error.find("blocker"), std::string::npos);
  plat::SetSaveFolder({});
  fs::current_path(oldDir);
}
