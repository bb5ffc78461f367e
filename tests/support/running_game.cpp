/*
 * Starts the game as a child process whose stdout and stderr share one pipe, and reads that pipe
 * from the test. WaitFor and Finish both pull output through ReadSome, which appends to output_,
 * so text read by one stays available to the other. status_ stays negative until Finish has reaped
 * the child; Signal and the destructor rely on that to leave a finished process alone.
 */
#include "support/running_game.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

RunningGame::RunningGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    for (const auto& e : env) {
      if (!e.empty() && e[0] == '-') ::unsetenv(e.c_str() + 1);
      else ::putenv(const_cast<char*>(e.c_str()));  // lives on in the child's copy of env
    }
    std::vector<char*> argv{const_cast<char*>(DRAINFALL_BIN)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(DRAINFALL_BIN, argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's copy of the write end is closed by now; left open, it would keep read from ever
  // reporting the end of the output.
  out_ = fds[0];
}

RunningGame::~RunningGame() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
}

bool RunningGame::WaitFor(const std::vector<std::string>& texts, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Each search starts behind the previous match, but every call begins again at the start of all
  // output collected so far.
  std::size_t from = 0;
  for (const auto& text : texts) {
    std::size_t at;
    while ((at = output_.find(text, from)) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end || !ReadSome(500)) return false;
    }
    from = at + text.size();
  }
  return true;
}

bool RunningGame::Signal(int signal) { return pid_ > 0 && status_ < 0 && ::kill(pid_, signal) == 0; }

int RunningGame::Finish(std::chrono::seconds limit) {
  if (status_ >= 0) return status_;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (ReadSome(200)) {
    if (std::chrono::steady_clock::now() > end) return -1;
  }
  int status = 0;
  if (::waitpid(pid_, &status, 0) != pid_) return -1;
  // 1000 marks a status that is neither an exit nor a signal. A child killed by signal 9 gives 128
  // + 9 = 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1000;
  return status_ == 1000 ? -1 : status_;
}

bool RunningGame::ReadSome(int ms) {
  pollfd p{out_, POLLIN, 0};
  // A quiet spell counts as success, so the callers' loops go on and check their own time limit.
  if (::poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  const ssize_t n = ::read(out_, buf, sizeof buf);
  if (n <= 0) return false;
  output_.append(buf, std::size_t(n));
  return true;
}

}  // namespace testing_support
