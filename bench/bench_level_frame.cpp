// One full level frame (update + draw): the real program plays a level,
// reached through the menus as a player would. The cost of a long run less a
// short one, over the extra frames, is the cost of a frame; the two runs take
// turns and the figure is their median.
//   bench_level_frame [level] [extra frames] [--renderer software|opengl]
//                     [--runs N] [--json FILE]
//     defaults: level 16, 600 extra frames, software (headless), 3 runs.
//     opengl plays in a window (needs a display: xvfb-run); the game paces
//     its window at 5 ms a frame at least, so there the figure is the
//     processor time the program used (every thread), not the wall time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_args.h"
#include "persist/config_file.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double wallMs = -1, cpuMs = -1;
};

Run RunGame(const fs::path& dir, int frames, bool headless) {
  const std::string game = (dir / "drainfall").string();
  const std::string script = (dir / "bench.txt").string();
  const std::string count = std::to_string(frames);
  const auto start = bench::Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (headless)
      execl(game.c_str(), game.c_str(), "--headless", "--dir", dir.c_str(), "--frames", count.c_str(), "--script",
            script.c_str(), "--seed", "1", static_cast<char*>(nullptr));
    else
      execl(game.c_str(), game.c_str(), "--dir", dir.c_str(), "--frames", count.c_str(), "--script", script.c_str(),
            "--seed", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.wallMs = bench::MsSince(start);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args args(argc, argv);
  const int level = std::clamp(args.Int(0, 16), 1, 16);
  const int extra = args.Int(1, 600, 50);
  const int runs = std::max(1, std::atoi(args.Option("runs", "3").c_str()));
  const std::string renderer = args.Option("renderer", "software");
  if (renderer != "software" && renderer != "opengl") {
    std::fprintf(stderr, "bench_level_frame: --renderer takes software or opengl\n");
    return 2;
  }
  const bool headless = renderer == "software";
  if (!headless) setenv("SDL_RENDER_DRIVER", "opengl", 1);

  const fs::path dir = fs::temp_directory_path() / ("drainfall-bench-" + std::to_string(getpid()));
  fs::copy(DRAINFALL_GAME_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  persist::SavedSettings s;
  s.PlayerCount = 1;
  s.Players = {{"Bench", level, 0}};  // every level up to this one is open
  s.ShowPrehistory = false;
  s.ShowTips = false;
  std::string error;
  persist::SaveConfig(dir / "Config.cfg", s, &error);
  // Logo, main menu, difficulty, the level map (the arrow walks to the level),
  // then the level: the plumber walks right and sprays.
  {
    std::ofstream script(dir / "bench.txt");
    script << "340 clickon b_mainmenu_startgame\n380 clickon b_choosedif_easy\n";
    for (int i = 1; i < level; ++i) script << 400 + 2 * i << " key 39\n";
    script << "440 key 13\n700 down 39\n760 up 39\n770 down 32\n";
  }
  const int base = 700;
  std::vector<double> wall, cpu;
  bool ok = true;
  for (int r = 0; r < runs && ok; ++r) {
    const Run shortRun = RunGame(dir, base, headless);
    const Run longRun = RunGame(dir, base + extra, headless);
    ok = shortRun.wallMs >= 0 && longRun.wallMs >= 0;
    wall.push_back((longRun.wallMs - shortRun.wallMs) / extra);
    cpu.push_back((longRun.cpuMs - shortRun.cpuMs) / extra);
  }
  fs::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "the game did not run cleanly\n");
    return 1;
  }
  const double wallMs = bench::Median(wall), cpuMs = bench::Median(cpu);
  std::printf("level %d frame, %s: %.3f ms wall, %.3f ms processor (median of %d runs, %d extra frames each)\n",
              level, headless ? "headless software renderer" : "opengl renderer in a window", wallMs, cpuMs, runs,
              extra);
  bench::Figures out;
  out.Add("benchmark", "bench_level_frame");
  out.Add("level", double(level));
  out.Add("renderer", renderer);
  out.Add("runs", double(runs));
  out.Add("extra_frames", double(extra));
  out.Add("frame_wall_ms", wallMs);
  out.Add("frame_cpu_ms", cpuMs);
  return out.Write(args.Option("json")) ? 0 : 1;
}
