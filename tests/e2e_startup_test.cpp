// The real program, headless: it starts, loads every archive, shows the logo
// with the cursor, writes a screenshot, and fails cleanly on broken data.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "persist/config_file.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {

struct Picture {
  SDL_Surface* surface = nullptr;
  explicit Picture(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded) {
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
  // Pixels in a rectangle that are not black.
  int Lit(int x0, int y0, int w, int h) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += (At(x, y) & 0x00FFFFFF) != 0;
    return n;
  }
};

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(Startup, LogoFadesInWithTheCursorFollowingTheMouse) {
  TempDir tmp;
  const fs::path script = tmp.Path() / "input.txt";
  WriteFile(script, "0 move 300 300\n30 move 120 520\n30 shot early.png\n");
  const fs::path shot = tmp.Path() / "logo.png";
  const auto run = RunGame({"--headless", "--dir", testing_support::BuiltGameDir().string(), "--frames", "200",
                            "--script", script.string(), "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  Picture late(shot);
  ASSERT_NE(late.surface, nullptr) << IMG_GetError();
  EXPECT_EQ(late.surface->w, 800);
  EXPECT_EQ(late.surface->h, 600);
  // The logo sits at (250, 250), 300 x 100; the rest of the screen is black.
  EXPECT_GT(late.Lit(250, 250, 300, 100), 300 * 100 / 4);
  EXPECT_EQ(late.Lit(0, 0, 200, 200), 0);
  // The cursor is drawn at the mouse, less its hot spot.
  EXPECT_GT(late.Lit(115, 513, 24, 24), 20);
  EXPECT_EQ(late.Lit(0, 400, 100, 100), 0);

  // Half a second in, the logo is still faint.
  Picture early(fs::current_path() / "early.png");
  ASSERT_NE(early.surface, nullptr);
  auto brightness = [](const Picture& p) {
    long sum = 0;
    for (int y = 250; y < 350; ++y)
      for (int x = 250; x < 550; ++x) {
        const Uint32 c = p.At(x, y);
        sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
      }
    return sum;
  };
  EXPECT_LT(brightness(early), brightness(late) / 2);
  fs::remove(fs::current_path() / "early.png");
}

TEST(Startup, BrokenOrMissingArchivesFailWithTheDeviceMessage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Data/data.fgg", ""},                         // missing
      {"Data/gdata.fgg", "this is not a zip file"},  // not an archive
      {"data/data1.fgg", "PK\x03\x04 truncated"},    // a zip that ends early
      // Without the screen layouts the menu had no buttons, not even to leave.
      {"Data/gfx.fgg", ""},
      {"Data/gfx.fgg", "PK\x03\x04 truncated"},
  };
  for (const auto& [file, content] : cases) {
    SCOPED_TRACE(file);
    GameCopy game;
    if (content.empty()) fs::remove(game.Dir() / file);
    else WriteFile(game.Dir() / file, content);
    const auto run = RunGame({"--headless", "--dir", game.Dir().string(), "--frames", "3"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Failed to initialize device!"), std::string::npos) << run.output;
    // The message names the file to blame.
    EXPECT_NE(run.output.find(file, run.output.find("Failed to initialize device!")), std::string::npos) << run.output;
  }
}

TEST(Startup, DamagedSettingsAreKeptAsACopyAndThePlayerToldOnce) {
  GameCopy game;
  const fs::path config = game.Dir() / "Config.cfg";
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(config, testing_support::QuickProfile(), &error)) << error;
  // Cut inside the player lines, as a crash of another program might leave it.
  std::ifstream in(config, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::size_t cut = 0;
  for (int line = 0; line < 72; ++line) cut = text.find('\n', cut) + 1;
  text.resize(cut);
  WriteFile(config, text);

  const auto run = RunGame({"--headless", "--dir", game.Dir().string(), "--frames", "5"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string notice = "Your settings file was damaged";
  const std::size_t at = run.output.find(notice);
  ASSERT_NE(at, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(notice, at + 1), std::string::npos) << "told more than once";
  const fs::path copy = fs::canonical(game.Dir()) / "Config.cfg.bad";
  EXPECT_NE(run.output.find(copy.string()), std::string::npos) << run.output;
  std::ifstream bad(copy, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(bad)), {}), text);
}

TEST(Startup, BadOptionsAreRefusedWithUsage) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--frames"}, {"--frames", "x"}, {"--bogus"}}) {
    const auto run = RunGame(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos);
  }
}

TEST(Startup, VersionAndHelpAnswerAndQuit) {
  const auto version = RunGame({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("drainfall ") + DRAINFALL_VERSION + "\n");

  const auto help = RunGame({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // The player's options come first, the testing ones under their own heading,
  // then where the files live.
  const auto dir = help.output.find("--dir");
  const auto testing = help.output.find("Testing options:");
  const auto headless = help.output.find("--headless");
  const auto files = help.output.find("XDG_DATA_HOME");
  ASSERT_NE(dir, std::string::npos) << help.output;
  ASSERT_NE(testing, std::string::npos) << help.output;
  EXPECT_LT(dir, testing);
  EXPECT_LT(testing, headless);
  EXPECT_NE(files, std::string::npos) << help.output;
}
