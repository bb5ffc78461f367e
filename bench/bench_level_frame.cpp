// One full level frame (update + draw) in the software renderer: the real
// program plays level 1 headless; the time of a long run less a short one,
// divided by the extra frames, is the cost of a frame.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "persist/config_file.h"

namespace fs = std::filesystem;

namespace {

double RunMs(const fs::path& dir, int frames) {
  const std::string game = (dir / "drainfall").string();
  const std::string script = (dir / "bench.txt").string();
  const std::string count = std::to_string(frames);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(game.c_str(), game.c_str(), "--headless", "--dir", dir.c_str(), "--frames", count.c_str(), "--script",
          script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int extra = argc > 1 ? std::max(50, std::atoi(argv[1])) : 600;
  const fs::path dir = fs::temp_directory_path() / ("drainfall-bench-" + std::to_string(getpid()));
  fs::copy(DRAINFALL_GAME_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  persist::SavedSettings s;
  s.PlayerCount = 1;
  s.Players = {{"Bench", 1, 0}};
  s.ShowPrehistory = false;
  s.ShowTips = false;
  std::string error;
  persist::SaveConfig(dir / "Config.cfg", s, &error);
  // Logo, main menu, difficulty, level map, then the level (the plumber walks and sprays).
  std::ofstream(dir / "bench.txt") << "340 clickon b_mainmenu_startgame\n380 clickon b_choosedif_easy\n"
                                      "420 key 13\n700 down 39\n760 up 39\n770 down 32\n";
  const int base = 700;
  const double shortRun = RunMs(dir, base);
  const double longRun = RunMs(dir, base + extra);
  fs::remove_all(dir);
  if (shortRun < 0 || longRun < 0) {
    std::fprintf(stderr, "the game did not run cleanly\n");
    return 1;
  }
  std::printf("level 1 frame, headless software renderer: %.2f ms (%d frames: %.0f ms vs %.0f ms)\n",
              (longRun - shortRun) / extra, extra, longRun, shortRun);
  return 0;
}
