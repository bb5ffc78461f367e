// Start-up time: from launching the program to its first frame with every
// archive loaded (headless, so no window manager or audio device counts).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string game = std::string(DRAINFALL_GAME_DIR) + "/drainfall";
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      execl(game.c_str(), game.c_str(), "--headless", "--frames", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the game did not start cleanly (status %d)\n", status);
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("start-up to the first frame (headless, %d runs): median %.1f ms, best %.1f ms, worst %.1f ms\n",
              runs, ms[ms.size() / 2], ms.front(), ms.back());
  return 0;
}
