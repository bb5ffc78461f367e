// The soak: plays the headless game for many frames with seeded random input
// through the menus and several levels, and samples its resident memory.
//   soak [--frames N] [--seed N] [--game DIR] [--bin FILE] [--csv FILE] [--wrapper "CMD ARGS"]
// --wrapper runs the game under another program, e.g. "valgrind --error-exitcode=99".
// The game runs in a copy of the game folder, with one profile that has every
// level open. The report gives the resident memory early, half-way and at the
// end, and how often each screen was entered.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/levels.h"
#include "persist/config_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLeft = 37, kRight = 39, kUp = 38, kFire = 88 /* X */, kControl = 17, kEscape = 27;

struct Options {
  int frames = 100000;
  unsigned seed = 1;
  fs::path game = DRAINFALL_GAME_DIR, bin = DRAINFALL_BIN, csv;
  std::vector<std::string> wrapper;
};

// The seeded script: rounds of a menu detour, then a level on a random
// difficulty and map, played with random action keys, left and scored. It
// never presses Enter or Space (fire is bound to X): those confirm the exit
// question, so a round that loses step with the screens cannot end the run.
std::string MakeScript(int frames, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::ostringstream s;
  int f = 340;  // after the logo
  auto at = [&](int gap, const std::string& command) {
    f += gap;
    s << f << ' ' << command << '\n';
  };
  auto escape = [&](int gap) { at(gap, "key " + std::to_string(kEscape)); };
  struct Detour {
    std::vector<std::string> clicks;
    int escapes;
  };
  const Detour detours[] = {{{"b_mainmenu_options", "b_options_sound", "b_sound_musicmin"}, 2},
                            {{"b_mainmenu_options", "b_options_graphics"}, 2},
                            {{"b_mainmenu_highscore", "b_highscore_back"}, 0},
                            {{"b_mainmenu_help", "b_help_next", "b_help_next"}, 1}};
  // Easy and medium only: the hard button lies under the exit question's yes.
  const char* difficulties[] = {"b_choosedif_easy", "b_choosedif_medium"};
  const int actions[] = {kLeft, kRight, kUp, kFire, kControl};
  do {  // at least one round: a short run still goes through the menus into a level
    const Detour& d = detours[pick(0, 3)];
    for (const auto& button : d.clicks) at(pick(60, 80), "clickon " + button);
    at(pick(30, 50), "move " + std::to_string(pick(0, 799)) + " " + std::to_string(pick(0, 599)));
    for (int i = 0; i < d.escapes; ++i) escape(pick(60, 80));

    at(pick(60, 80), "clickon b_mainmenu_startgame");
    at(pick(60, 80), std::string("clickon ") + difficulties[pick(0, 1)]);
    at(pick(60, 80), "clickon map" + std::to_string(pick(1, common::kLevelCount)));
    at(pick(20, 30), "clickon b_levelmap_start");
    // Play: action keys pressed and let go at random.
    const int end = f + pick(1200, 3000);
    while (f < end) {
      const int key = actions[pick(0, 4)];
      at(pick(3, 30), "down " + std::to_string(key));
      at(pick(2, 40), "up " + std::to_string(key));
    }
    // Leave the level, let the score count up, name a country, don't send.
    escape(20);
    at(60, "clickon b_exitmm_yes");
    // Each step tried again later: a count-up or a fade may still be running.
    for (int i = 0; i < 3; ++i) at(i ? 100 : 200, "clickon b_yourscore_next");
    for (int i = 0; i < 2; ++i) {
      at(i ? 100 : 150, "clickon e_ycountry");  // a stray click may have taken the focus
      at(5, "text Soak");
      at(20, "clickon b_ycountry_next");  // the second may say yes to sending: silent when unreachable
    }
    escape(100);
    at(80, "clickon b_highscore_back");  // a table, when the score entered one
    at(60, "move " + std::to_string(pick(0, 799)) + " " + std::to_string(pick(0, 599)));
  } while (f < frames - 3000);
  return s.str();
}

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    if (a == "--frames") o.frames = std::atoi(v.c_str());
    else if (a == "--seed") o.seed = unsigned(std::strtoul(v.c_str(), nullptr, 10));
    else if (a == "--game") o.game = v;
    else if (a == "--bin") o.bin = v;
    else if (a == "--csv") o.csv = v;
    else if (a == "--wrapper") {
      std::istringstream words(v);
      for (std::string w; words >> w;) o.wrapper.push_back(w);
    } else return false;
  }
  return o.frames > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: soak [--frames N] [--seed N] [--game DIR] [--bin FILE] [--csv FILE] [--wrapper CMD]\n");
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("drainfall_soak_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(o.game, dir, fs::copy_options::recursive);
  fs::remove(dir / "Config.cfg");

  persist::SavedSettings s;
  s.ShowTips = false;
  s.ShowStory = false;
  s.PlayerCount = 1;
  s.Players = {{"Soak", common::kLevelCount, 0}};
  s.BoundKeys = {kLeft, kRight, kUp, kFire, kControl};
  std::string error;
  if (!persist::SaveConfig(dir / "Config.cfg", s, &error)) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 1;
  }
  std::ofstream(dir / "soak.txt") << MakeScript(o.frames, o.seed);

  const std::string frames = std::to_string(o.frames), seed = std::to_string(o.seed);
  const fs::path log = dir / "soak.log";
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen(log.c_str(), "w", stdout);
    std::freopen(log.c_str(), "a", stderr);
    std::vector<std::string> args = o.wrapper;
    for (std::string a : {o.bin.string(), std::string("--headless"), std::string("--log-states"), std::string("--dir"),
                          dir.string(), std::string("--frames"), frames, std::string("--seed"), seed,
                          std::string("--script"), (dir / "soak.txt").string()})
      args.push_back(std::move(a));
    std::vector<char*> argvOut;
    for (auto& a : args) argvOut.push_back(a.data());
    argvOut.push_back(nullptr);
    ::execvp(argvOut[0], argvOut.data());
    std::_Exit(127);
  }

  // Resident memory four times a second until the game ends.
  std::vector<std::pair<double, long>> samples;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    const long kb = ResidentKb(pid);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (kb > 0) samples.emplace_back(t, kb);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The last half second may catch the process tearing down.
  if (samples.size() > 4) samples.resize(samples.size() - 2);

  if (!o.csv.empty()) {
    std::ofstream csv(o.csv);
    csv << "seconds,rss_kb\n";
    for (const auto& [t, kb] : samples) csv << t << ',' << kb << '\n';
  }
  // How often each screen state was entered.
  std::map<int, int> states;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("state ", 0) == 0) ++states[std::atoi(line.c_str() + 6)];

  std::printf("soak: %d frames, seed %u, exit code %d, %.0f s\n", o.frames, o.seed, exitCode,
              samples.empty() ? 0.0 : samples.back().first);
  if (samples.size() >= 3) {
    auto at = [&](double share) { return samples[std::size_t(double(samples.size() - 1) * share)]; };
    long low = samples.front().second, high = low;
    for (std::size_t i = samples.size() / 10; i < samples.size(); ++i) {
      low = std::min(low, samples[i].second);
      high = std::max(high, samples[i].second);
    }
    for (const auto& [name, share] : {std::pair{"start (5%)", 0.05}, {"middle", 0.5}, {"end", 1.0}})
      std::printf("  rss %-11s %7ld kB at %.0f s\n", name, at(share).second, at(share).first);
    std::printf("  rss after the first 10%%: %ld .. %ld kB\n", low, high);
  }
  std::printf("  screens entered (state: times):");
  for (const auto& [state, n] : states) std::printf(" %d:%d", state, n);
  std::printf("\n  log: %s\n", log.c_str());
  if (exitCode != 0) return 1;
  fs::remove_all(dir);
  return 0;
}
