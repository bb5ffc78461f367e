// The Windows pieces of the platform layer, under Wine: names outside the
// ANSI code page (a user folder called "Zoë"), the atomic save, the per-user
// save folder, and the end of the session by console or by logoff.
#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/archive.h"
#include "platform/core/display_loss.h"
#include "platform/core/game_folders.h"
#include "platform/core/gamepads.h"
#include "platform/core/paths.h"
#include "platform/core/quit_signals.h"
#include "platform/files/atomic_file.h"
#include "platform/render/image_set.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built game folder (the test script names it).
fs::path GameDir() {
  const wchar_t* dir = _wgetenv(L"DRAINFALL_TEST_GAME_DIR");
  return dir ? fs::path(dir) : fs::path();
}

// A scratch folder whose name no ANSI code page holds whole: Latin, Greek
// and Cyrillic together.
class UnicodeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / (L"drainfall-Zo\u00eb-\u03c3\u0436-" + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

}  // namespace

TEST(WindowsPaths, Utf8NamesGoBothWays) {
  const fs::path path = L"C:\\Users\\Zo\u00eb\\\u03c3\u0436.cfg";
  EXPECT_EQ(plat::Utf8Path(path), "C:\\Users\\Zo\xc3\xab\\\xcf\x83\xd0\xb6.cfg");
  EXPECT_EQ(plat::PathFromUtf8(plat::Utf8Path(path)), path);
}

TEST_F(UnicodeFolder, SaveWritesAndReplacesWholeFiles) {
  const fs::path file = dir_ / L"Config.cfg";
  std::string error;
  for (const char* text : {"first\r\n", "second, longer than the first\r\n", ""}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(plat::WriteFileAtomically(file, text, &error)) << error;
    EXPECT_EQ(ReadAll(file), text);
    EXPECT_FALSE(fs::exists(dir_ / L"Config.cfg.new"));
  }
}

TEST_F(UnicodeFolder, FailedSaveKeepsTheOldFileAndSaysWhy) {
  const fs::path file = dir_ / L"Config.cfg";
  std::string error;
  ASSERT_TRUE(plat::WriteFileAtomically(file, "old", &error)) << error;
  // A folder in the way of the new file: it cannot be written.
  fs::create_directory(dir_ / L"Config.cfg.new");
  EXPECT_FALSE(plat::WriteFileAtomically(file, "new", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_NE(error.find("Zo\xc3\xab"), std::string::npos) << "the name in UTF-8: " << error;
  EXPECT_EQ(ReadAll(file), "old");
}

TEST_F(UnicodeFolder, LibrariesOpenFilesThere) {
  ASSERT_FALSE(GameDir().empty()) << "DRAINFALL_TEST_GAME_DIR is not set";
  fs::copy(GameDir() / L"Data", dir_ / L"Data", fs::copy_options::recursive);
  fs::copy(GameDir() / L"icons", dir_ / L"icons", fs::copy_options::recursive);
  {
    std::ofstream(dir_ / L"gamecontrollerdb.txt")
        << "03000000000000000000000000000000,Test Pad,a:b0,b:b1,platform:Windows,\n";
  }
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();

  // libzip, by a relative name below a working directory with such a name...
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  plat::Archive archive;
  EXPECT_TRUE(archive.Open("Data\\data.fgg")) << archive.Error();
  EXPECT_GT(archive.RecordCount(), 0);
  fs::current_path(before);
  // ...and SDL (SDL_image, pad mappings) by the full name.
  plat::ImageSet images;
  std::string error;
  EXPECT_TRUE(images.AddFromFile("icon", dir_ / L"icons" / L"drainfall-48.png", 0, 0, 1, &error)) << error;
  ASSERT_TRUE(plat::StartGamepads(&error)) << error;
  EXPECT_EQ(plat::LoadPadMappings(dir_ / L"gamecontrollerdb.txt", &error), 1) << error;
  plat::StopGamepads();
  SDL_Quit();
}

TEST(WindowsFolders, ThePlayersSavesGoToAppData) {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  ASSERT_NE(appData, nullptr);
  plat::FolderCandidates c;
  plat::FindUserFolders(c);
  EXPECT_EQ(fs::path(c.userSaves).lexically_normal(), (fs::path(appData) / L"Drainfall" / L"").lexically_normal());
  EXPECT_TRUE(fs::is_directory(c.userSaves));
  EXPECT_TRUE(plat::FolderWritable(c.userSaves));
  EXPECT_FALSE(plat::FolderWritable(fs::path(appData) / L"no such folder"));
}

TEST(WindowsSession, ConsoleEventsAskTheGameToEnd) {
  plat::NoteQuitRequest(0);
  plat::WatchQuitSignals();
  // A console of its own, whatever this was started from (under Wine, a
  // Unix shell with its output in a file gives none that takes events).
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
  // The event arrives on a thread of its own.
  for (int i = 0; i < 200 && plat::QuitSignal() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(plat::QuitSignal(), SIGINT);
}

TEST(WindowsSession, LogoffSavesBeforeTheWindowAnswers) {
  plat::NoteQuitRequest(0);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  int saved = 0;
  plat::WatchDisplay([&] { ++saved; });
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();

  // Another program's refusal to end the session ends nothing.
  SendMessageW(info.info.win.window, WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(plat::QuitSignal(), 0);
  // The session ends: the save has run by the time the message returns.
  SendMessageW(info.info.win.window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(plat::QuitSignal(), SIGTERM);
  EXPECT_FALSE(plat::DisplayLost());
  SDL_DestroyWindow(window);
  SDL_Quit();
}
