// The real program meeting damaged, missing and unreadable files: it tells the
// player which file and why, keeps what can be kept, and never crashes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "support/run_game.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunCommand;
using testing_support::RunGame;
using testing_support::ScreenStates;

namespace {

namespace vk = plat::vk;

constexpr int kAfterLogo = 340;  // 16 ms frames: the logo is over

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Headless(const GameCopy& game, const std::string& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  WriteFile(file, script);
  return {"--headless", "--log-states",         "--dir",    game.Dir().string(),
          "--frames",   std::to_string(frames), "--script", file.string()};
}

bool Has(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

persist::SavedSettings ThreeProfiles() {
  persist::SavedSettings s = testing_support::QuickProfile();
  s.PlayerCount = 3;
  s.CurrentPlayer = 1;
  s.Players = {{"Ann", 7, 0}, {"Bob", 3, 0}, {"Cid", 12, 0}};
  return s;
}

}  // namespace

// A Config.cfg the player cannot read (left by a run under sudo) is named on
// screen and in the log, and the game plays on without ever saving over it.
TEST(Damage, AnUnreadableSettingsFileIsToldAndNeverSavedOver) {
  std::vector<std::string> asUser;
  if (::geteuid() == 0) {
    // Root reads everything: the game runs as nobody, the file stays root's.
    asUser = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    std::vector<std::string> probe = asUser;
    probe.insert(probe.end(), {DRAINFALL_BIN, "--version"});
    if (RunCommand(probe).exitCode != 0)
      GTEST_SKIP() << "cannot run the game as the user nobody (setpriv --reuid=nobody failed)";
  }
  GameCopy game;
  const fs::path config = game.Dir() / "Config.cfg";
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(config, ThreeProfiles(), &error)) << error;
  const std::string before = ReadAll(config);
  if (!asUser.empty()) {
    // The player owns the game folder (so a save could replace the file) but not the file.
    ASSERT_EQ(RunCommand({"chown", "-R", "nobody:nogroup", game.Dir().string()}).exitCode, 0);
    ASSERT_EQ(RunCommand({"chown", "root:root", config.string()}).exitCode, 0);
  }
  fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write);
  if (asUser.empty()) fs::permissions(config, fs::perms::none);

  // A new name (there is no profile to be had), then leave through the exit
  // question and the share screen: three saves that must not happen.
  const std::string script = std::to_string(kAfterLogo) + " text Sam\n" + std::to_string(kAfterLogo + 5) + " " +
                             Key(vk::Return) + "\n" + std::to_string(kAfterLogo + 60) + " close\n" +
                             std::to_string(kAfterLogo + 100) + " " + Key(vk::Return) + "\n" +
                             std::to_string(kAfterLogo + 140) + " close\n";
  std::vector<std::string> argv = asUser;
  argv.push_back(DRAINFALL_BIN);
  for (const auto& a : Headless(game, script, kAfterLogo + 200)) argv.push_back(a);
  const auto run = RunCommand(argv);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(InOrder(ScreenStates(run.output), {1, 4, 9, 29})) << run.output;
  EXPECT_TRUE(Has(run.output, "closed")) << run.output;
  // Told once, with the file and the reason.
  const std::string notice =
      "Your settings file cannot be read:\n" + fs::canonical(game.Dir()).string() + "/Config.cfg";
  ASSERT_TRUE(Has(run.output, notice)) << run.output;
  EXPECT_TRUE(Has(run.output, "Permission denied")) << run.output;
  EXPECT_EQ(run.output.find("Your settings file cannot be read"),
            run.output.rfind("Your settings file cannot be read"));
  EXPECT_TRUE(Has(run.output, "not saved:")) << run.output;

  fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadAll(config), before);
  EXPECT_FALSE(fs::exists(game.Dir() / "Config.cfg.new"));
  persist::SavedSettings kept;
  EXPECT_TRUE(persist::LoadConfig(config, kept).complete);
  EXPECT_EQ(kept.PlayerCount, 3);
}

// A damaged player count once lost all three profiles: now they load, and the
// copy of the damaged file is never written over by the next damage.
TEST(Damage, ADamagedPlayerCountKeepsEveryProfile) {
  GameCopy game;
  const fs::path config = game.Dir() / "Config.cfg";
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(config, ThreeProfiles(), &error)) << error;
  WriteFile(game.Dir() / "Config.cfg.bad", "an older damage");
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(config));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  lines[69] = "#?!";  // the player count
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  WriteFile(config, text);

  // The main menu (not the new-name screen), then out through the exit question (a save).
  const auto run = RunGame(Headless(
      game, std::to_string(kAfterLogo) + " close\n" + std::to_string(kAfterLogo + 40) + " " + Key(vk::Return) + "\n",
      kAfterLogo + 60));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(InOrder(ScreenStates(run.output), {3, 4, 9})) << run.output;
  EXPECT_FALSE(InOrder(ScreenStates(run.output), {1})) << run.output;
  EXPECT_TRUE(Has(run.output, "Your settings file was damaged")) << run.output;
  EXPECT_TRUE(Has(run.output, fs::canonical(game.Dir()).string() + "/Config.cfg.bad2")) << run.output;
  EXPECT_EQ(ReadAll(game.Dir() / "Config.cfg.bad"), "an older damage");
  EXPECT_EQ(ReadAll(game.Dir() / "Config.cfg.bad2"), text);

  persist::SavedSettings saved;
  EXPECT_TRUE(persist::LoadConfig(config, saved).complete);
  ASSERT_EQ(saved.PlayerCount, 3);
  EXPECT_EQ(saved.Players[2].Name, "Cid");
  EXPECT_EQ(saved.Players[2].Level, 12);
  EXPECT_EQ(saved.CurrentPlayer, 1);
}

// Start-up failures: the described message box, what failed under it, a log
// line, and an exit status of 1 (never an abort).
TEST(Damage, APortableCopyWithoutItsDataNamesTheFileAndTheFolders) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"missing", "missing"},
                                                                  {"a folder", "a folder, not a file"}};
  for (const auto& [what, says] : cases) {
    SCOPED_TRACE(what);
    GameCopy game;
    const fs::path data = game.Dir() / "Data" / "data.fgg";
    fs::remove(data);
    if (what == "a folder") fs::create_directory(data);
    // The copy's own program, started without --dir, as from a desktop.
    const auto run = RunCommand({(game.Dir() / "drainfall").string(), "--headless", "--frames", "3"});
    if (run.exitCode == 0) GTEST_SKIP() << "an installed game was found and started instead";
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Has(run.output, "Failed to initialize device!")) << run.output;
    const std::string file = (fs::canonical(game.Dir()) / "Data" / "data.fgg").string();
    EXPECT_TRUE(Has(run.output, file + ": " + says)) << run.output;
    EXPECT_TRUE(Has(run.output, "share/drainfall/Data/data.fgg: missing")) << run.output;  // the installed folder too
    EXPECT_TRUE(Has(run.output, "start-up failed:")) << run.output;
  }
}

TEST(Damage, RunningOutOfMemoryAtStartUpShowsTheMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
#endif
#endif
  // The lowest limit the game starts under is searched for; every limit tried
  // on the way ends with the message or starts, none aborts (std::bad_alloc
  // out of the picture loading once did). Just under it the pictures no longer
  // fit: an allocation fails inside the start-up sequence.
  int low = 30000, high = 400000;  // KiB: the first fails (or the loader does), the last starts
  bool outOfMemory = false;
  std::string tried;
  while (high - low > 1000) {
    const int kb = (low + high) / 2;
    SCOPED_TRACE(kb);
    const std::string command = "ulimit -v " + std::to_string(kb) + " && exec '" + std::string(DRAINFALL_BIN) +
                                "' --headless --frames 3 --dir '" + testing_support::BuiltGameDir().string() + "'";
    const auto run = RunCommand({"sh", "-c", command});
    ASSERT_NE(run.exitCode, -1) << "killed by a signal\n" << run.output;
    tried += std::to_string(kb) + " KiB: exit " + std::to_string(run.exitCode) + "\n";
    if (run.exitCode == 0) {
      high = kb;
      continue;
    }
    low = kb;
    if (Has(run.output, "error while loading shared libraries")) continue;  // too low to run at all
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Has(run.output, "Failed to initialize device!")) << run.output;
    // Whether the archive reader or a picture's allocation met the limit first.
    outOfMemory |= Has(run.output, "start-up failed: ") && Has(run.output, "out of memory");
  }
  EXPECT_TRUE(outOfMemory) << "no limit failed inside the start-up sequence:\n" << tried;
}

// The share screen's count-down is held at ten seconds; the window's close
// box ends the game at any time (after saving).
TEST(Damage, TheShareScreenHoldsThePlayerTenSecondsAtMost) {
  struct Case {
    const char* what;
    std::string after;  // script lines once the share screen is up
    bool closes;
  };
  const int share = kAfterLogo + 140;  // the share screen is up
  const Case cases[] = {
      {"keys during the count-down", std::to_string(share + 20) + " " + Key(vk::Return) + "\n", false},
      {"keys after ten seconds", std::to_string(share + 680) + " " + Key(vk::Return) + "\n", true},
      {"the close box during the count-down", std::to_string(share + 20) + " close\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameCopy game;
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(game.Dir() / "wdata" / "config.ini"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const std::size_t seconds = 5 * std::size_t(std::stoi(lines[0])) + 4;  // after the buttons and the centre
    lines.at(seconds) = "300000000";
    std::string ini;
    for (const auto& l : lines) ini += l + "\n";
    WriteFile(game.Dir() / "wdata" / "config.ini", ini);

    const std::string script = std::to_string(kAfterLogo) + " text Sam\n" + std::to_string(kAfterLogo + 5) + " " +
                               Key(vk::Return) + "\n" + std::to_string(kAfterLogo + 60) + " close\n" +
                               std::to_string(kAfterLogo + 100) + " " + Key(vk::Return) + "\n" + c.after;
    const auto run = RunGame(Headless(game, script, share + 720));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(InOrder(ScreenStates(run.output), {1, 4, 9, 29})) << run.output;
    EXPECT_EQ(Has(run.output, "closed"), c.closes) << run.output;
    persist::SavedSettings saved;
    EXPECT_TRUE(persist::LoadConfig(game.Dir() / "Config.cfg", saved).complete);
    EXPECT_EQ(saved.Players[0].Name, "Sam");
  }
}

// A level file the game refuses is no win: the player is told which file, and
// the game ends as a quit one does (its score to the score screens, then the menu).
TEST(Damage, ADamagedLevelIsToldAndTheGameEndsAsIfQuit) {
  if (std::string(DRAINFALL_BUILD_SCORE_SERVER) != "")
    GTEST_SKIP() << "this build has a score server built in: the game asks to send first";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"truncated", "cut"},
      {"position out of range", ""},
  };
  for (const auto& [what, how] : cases) {
    SCOPED_TRACE(what);
    GameCopy game;
    persist::SavedSettings s = testing_support::QuickProfile();
    for (int r = 0; r < 10; ++r) s.HighScores[0][r].Score = r < 3 ? "5" : "0";
    std::string error;
    ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error));
    const fs::path map = game.Dir() / "data" / "level1.map";
    std::string bytes = ReadAll(map);
    if (how == "cut") {
      bytes.resize(bytes.size() / 2);
    } else {
      // The first block's X (after the header) far outside the screen.
      const std::size_t title = 1 + std::size_t(static_cast<unsigned char>(bytes[0]));
      std::size_t at = title + 8;
      const int params = static_cast<unsigned char>(bytes[at]);
      at += 4;
      for (int p = 0; p < params; ++p) at += 1 + std::size_t(static_cast<unsigned char>(bytes[at]));
      at += 1 + std::size_t(static_cast<unsigned char>(bytes[at])) + 4;  // background, block count
      bytes.replace(at, 4, std::string("\x00\x00\x00\x40", 4));
    }
    WriteFile(map, bytes);

    const fs::path shot = game.Dir() / "score.png";
    std::ostringstream script;
    script << kAfterLogo << " clickon b_mainmenu_startgame\n"
           << kAfterLogo + 40 << " clickon b_choosedif_easy\n"
           << kAfterLogo + 80 << " " << Key(vk::Return) << "\n"      // the level map: level 1
           << kAfterLogo + 200 << " shot " << shot.string() << "\n"  // the score screen
           << kAfterLogo + 220 << " " << Key(vk::Return) << "\n"     // the score counted, next
           << kAfterLogo + 260 << " " << Key(vk::Return) << "\n";    // no score server: no country, on to the table
    const auto run = RunGame(Headless(game, script.str(), kAfterLogo + 400));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto states = ScreenStates(run.output);
    EXPECT_TRUE(InOrder(states, {32, 20, 7})) << run.output;
    EXPECT_FALSE(InOrder(states, {32, 26})) << "the level started";
    EXPECT_FALSE(InOrder(states, {32, 27})) << "shown as won";
    EXPECT_TRUE(Has(run.output, "The file of level 1 is damaged and cannot be played:\n" +
                                    (fs::canonical(game.Dir()) / "data" / "level1.map").string()))
        << run.output;
    // Under the score, on screen, in the notice's orange: which file.
    const testing_support::Screenshot picture(shot);
    ASSERT_TRUE(picture.ok());
    int orange = 0;
    for (int y = 455; y < 525; ++y)
      for (int x = 100; x < 700; ++x) {
        const Uint32 p = picture.At(x, y);
        orange += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 120 && (p & 255) < 140;
      }
    EXPECT_GT(orange, 300);
  }
}

// With a sound device open, a folder where a tune belongs is left out (and
// logged), as a damaged effect is; it once crashed inside SDL_mixer.
TEST(Damage, AFolderForMusicIsSkippedWithTheSoundDeviceOpen) {
  GameCopy game;
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", testing_support::QuickProfile(), &error));
  for (const char* file : {"1.xm", "3.xm", "jump.wav"}) {
    fs::remove(game.Dir() / "Sounds" / file);
    fs::create_directory(game.Dir() / "Sounds" / file);
  }
  // Not headless: the window and the sound device come up on SDL's dummy drivers.
  const auto run = RunCommand({"env", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", DRAINFALL_BIN, "--software",
                               "--log-states", "--dir", game.Dir().string(), "--frames", "20"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(InOrder(ScreenStates(run.output), {3})) << run.output;
  // (A folder for an effect is skipped as a missing file is, silently.)
  for (const char* name : {"Sounds/1.xm", "Sounds/3.xm"})
    EXPECT_TRUE(Has(run.output, std::string(name) + ": not loaded")) << name << "\n" << run.output;
}
