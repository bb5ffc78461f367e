// The game as a packager installs it and a player runs it: `cmake --install`
// into a temporary prefix, a read-only installed tree, and the player's files
// under XDG_DATA_HOME (or ~/.local/share).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunCommand;
using testing_support::ScreenStates;
using testing_support::TempDir;

namespace {

namespace vk = plat::vk;

const std::string kAppId = DRAINFALL_APP_ID;
// 340 x 16 ms is 5.44 s, a little more than the logo needs, so a script's first input meets the
// screen after it.
constexpr int kAfterLogo = 340;  // 16 ms frames: the logo takes about five seconds

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Adds or removes the write bits for owner, group and others on the whole tree. The root is
// changed on its own because the iterator does not visit it.
void SetWritable(const fs::path& root, bool on) {
  const auto change = on ? fs::perm_options::add : fs::perm_options::remove;
  const auto bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  std::error_code ec;
  fs::permissions(root, bits, change, ec);
  // A failed permission change is passed over, since increment overwrites ec; an error in the walk
  // itself ends the loop. Symlinks are left alone because fs::permissions follows them and would
  // change the target, which may lie outside the tree.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (!it->is_symlink()) fs::permissions(it->path(), bits, change, ec);
}

// command -v is built into the shell, hence sh -c. The name joins the command line unquoted, so
// pass plain tool names.
bool OnPath(const std::string& tool) { return RunCommand({"sh", "-c", "command -v " + tool}).exitCode == 0; }

// One installation for the whole suite; read-only once installed.
class Installed : public testing::Test {
 protected:
  // gtest calls this once, before the suite's first test. root_ must exist before Prefix() is
  // used, and the write bits may go only after the install has written its files. The result is
  // kept rather than asserted here, so that SetUp can fail each test with the install's output.
  static void SetUpTestSuite() {
    root_ = new TempDir;
    install_ = RunCommand({DRAINFALL_CMAKE, "--install", DRAINFALL_BUILD_DIR, "--prefix", Prefix().string()});
    SetWritable(Prefix(), false);
  }
  static void TearDownTestSuite() {
    // Deleting entries needs write permission on their directory, so the bits come back before the
    // TempDir goes.
    SetWritable(Prefix(), true);
    delete root_;
    root_ = nullptr;
  }
  static fs::path Prefix() { return root_->Path() / "prefix"; }
  void SetUp() override { ASSERT_EQ(install_.exitCode, 0) << install_.output; }

  // Runs the installed program with a home of its own.
  testing_support::RunResult Play(const std::vector<std::string>& env, const std::string& script, int frames) {
    const fs::path file = scratch_.Path() / "script.txt";
    std::ofstream(file, std::ios::binary) << script;
    // env first drops an inherited XDG_DATA_HOME and then applies the assignments, so a test can
    // still set its own value through the env argument. The assignments must stand before the
    // program's path, because env takes the first word without "=" as the command. No --dir is
    // passed: the program has to find its data and save folders by itself.
    std::vector<std::string> argv{"env", "-u", "XDG_DATA_HOME", "HOME=" + (scratch_.Path() / "home").string()};
    argv.insert(argv.end(), env.begin(), env.end());
    for (std::string a : {(Prefix() / "bin/drainfall").string(), std::string("--headless"), std::string("--log-states"),
                          std::string("--frames"), std::to_string(frames), std::string("--script"), file.string()})
      argv.push_back(a);
    return RunCommand(argv);
  }

  static TempDir* root_;
  static testing_support::RunResult install_;
  // gtest builds a new fixture object for each test, so every test has its own scratch folder,
  // while the static members are shared by the suite.
  TempDir scratch_;
};

TempDir* Installed::root_ = nullptr;
testing_support::RunResult Installed::install_;

}  // namespace

TEST_F(Installed, EveryFileLandsWhereAPackagerLooks) {
  const fs::path p = Prefix();
  std::vector<fs::path> files = {"bin/drainfall",
                                 "share/drainfall/Data/data.fgg",
                                 "share/drainfall/Data/gdata.fgg",
                                 "share/drainfall/Data/gfx.fgg",
                                 "share/drainfall/data/data1.fgg",
                                 "share/drainfall/data/level1.map",
                                 "share/drainfall/data/level16.map",
                                 "share/drainfall/Sounds/1.xm",
                                 "share/drainfall/licenses/all-licenses.txt",  // the share screen opens it
                                 "share/applications/" + kAppId + ".desktop",
                                 "share/metainfo/" + kAppId + ".metainfo.xml",
                                 "share/man/man6/drainfall.6",
                                 "share/doc/drainfall/LICENSE"};
  for (const char* size : {"48x48", "64x64", "128x128", "256x256"})
    files.push_back(fs::path("share/icons/hicolor") / size / "apps" / (kAppId + ".png"));
  for (const auto& f : files) EXPECT_TRUE(fs::is_regular_file(p / f)) << f;
  // Nothing a run from the build tree may have left there.
  EXPECT_FALSE(fs::exists(p / "share/drainfall/Config.cfg"));
  EXPECT_FALSE(fs::exists(p / "share/drainfall/drainfall"));
  // No made-up address ships, in the program or in any file beside it.
  for (const auto& entry : fs::recursive_directory_iterator(p)) {
    if (!entry.is_regular_file()) continue;
    // std::string::find does not stop at zero bytes, so the search covers the whole executable and
    // other binary files too.
    const std::string bytes = ReadAll(entry.path());
    for (const char* bad : {"example.org", "example.com", "example.net"})
      EXPECT_EQ(bytes.find(bad), std::string::npos) << entry.path() << " holds " << bad;
  }
}

TEST_F(Installed, TheProgramSaysItsVersion) {
  const auto run = RunCommand({(Prefix() / "bin/drainfall").string(), "--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, std::string("drainfall ") + DRAINFALL_VERSION + "\n");
}

TEST_F(Installed, DesktopEntryAndMetainfoPassTheirValidators) {
  struct Check {
    std::string tool;
    std::vector<std::string> argv;
  };
  // The checked file stays last in each argv, because the failure message names it through
  // argv.back(). --no-net keeps the result independent of the network.
  const std::vector<Check> checks = {
      {"desktop-file-validate",
       {"desktop-file-validate", (Prefix() / "share/applications" / (kAppId + ".desktop")).string()}},
      {"appstreamcli",
       {"appstreamcli", "validate", "--no-net", (Prefix() / "share/metainfo" / (kAppId + ".metainfo.xml")).string()}},
      // The same metainfo as a build with screenshots configured writes it.
      {"appstreamcli",
       {"appstreamcli", "validate", "--no-net",
        (fs::path(DRAINFALL_BUILD_DIR) / "dist/with-screenshots" / (kAppId + ".metainfo.xml")).string()}},
  };
  int ran = 0;
  for (const auto& c : checks) {
    if (!OnPath(c.tool)) continue;
    ++ran;
    const auto run = RunCommand(c.argv);
    EXPECT_EQ(run.exitCode, 0) << c.argv.back() << "\n" << run.output;
  }
  // Read directly, so the two checks on its text run even where neither validator is installed.
  const std::string metainfo =
      ReadAll(fs::path(DRAINFALL_BUILD_DIR) / "dist/with-screenshots" / (kAppId + ".metainfo.xml"));
  EXPECT_NE(metainfo.find("<caption>"), std::string::npos);
  EXPECT_NE(metainfo.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
  // The skip comes last so that the checks above have already run; gtest still reports the test as
  // failed if one of them failed.
  if (ran == 0) GTEST_SKIP() << "desktop-file-validate and appstreamcli are not installed (scripts/test installs them)";
}

TEST_F(Installed, AReadOnlyInstallKeepsThePlayerInTheirDataHome) {
  struct Case {
    const char* what;
    std::vector<std::string> env;  // on top of HOME=<scratch>/home and no XDG_DATA_HOME
    fs::path saves;                // relative to the scratch folder
  };
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME set", {"XDG_DATA_HOME=" + (scratch_.Path() / "xdg").string()}, "xdg/drainfall"},
      {"XDG_DATA_HOME unset", {}, "home/.local/share/drainfall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases use the same scratch folder, and a profile left there could turn the first start
    // into a later one. Only home is made again: the program has to create xdg, or the folders
    // below home, by itself.
    fs::remove_all(scratch_.Path() / "xdg");
    fs::remove_all(scratch_.Path() / "home");
    fs::create_directories(scratch_.Path() / "home");
    // First start: a new profile, then quit through the exit question (which saves).
    const std::string script = std::to_string(kAfterLogo) + " text Sam\n" + std::to_string(kAfterLogo + 5) + " " +
                               Key(vk::Return) + "\n" + std::to_string(kAfterLogo + 60) + " close\n" +
                               std::to_string(kAfterLogo + 100) + " " + Key(vk::Return) + "\n";
    // The script types the name at frame 340, confirms at 345, asks to close at 400 and answers at
    // 440, so 500 frames leave 60 for saving and ending.
    const auto first = Play(c.env, script, kAfterLogo + 160);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // 1 is the screen that asks for a new profile, 4 the main menu and 9 the exit question.
    EXPECT_TRUE(InOrder(ScreenStates(first.output), {1, 4, 9})) << first.output;

    persist::SavedSettings saved;
    // Uses the game's own reader on the folder expected for this case, so a file saved anywhere
    // else shows up as not found.
    const auto report = persist::LoadConfig(scratch_.Path() / c.saves / "Config.cfg", saved);
    ASSERT_TRUE(report.found) << first.output;
    ASSERT_EQ(saved.PlayerCount, 1);
    EXPECT_EQ(saved.Players[0].Name, "Sam");
    EXPECT_FALSE(fs::exists(Prefix() / "share/drainfall/Config.cfg"));

    // Second start: the profile is read back, so the logo leads to the main menu.
    const auto again = Play(c.env, "", kAfterLogo + 60);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const auto states = ScreenStates(again.output);
    EXPECT_TRUE(InOrder(states, {3, 4})) << again.output;
    // Reaching state 1 again would mean that the saved profile was not picked up.
    EXPECT_FALSE(InOrder(states, {1})) << again.output;
  }
}
