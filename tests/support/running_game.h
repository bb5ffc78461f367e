#pragma once
// The real game program running in the background, for tests that act on it
// while it runs (signals, kill -9, a display that goes away). Its output is
// collected as it comes.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class RunningGame {
 public:
  // Starts the built game with these arguments; env entries ("NAME=value")
  // are added to its environment, "-NAME" removes a variable.
  explicit RunningGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  ~RunningGame();  // a game still running is killed
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  // Reads output until each text has shown up, one after the other (true),
  // or the program ends or a generous time runs out (false).
  bool WaitFor(const std::vector<std::string>& texts, std::chrono::seconds limit = std::chrono::seconds(120));
  bool Signal(int signal);
  // Waits for the program to end: its exit status, 128 + the signal that
  // ended it, or -1 when it did not end within the (generous) time.
  int Finish(std::chrono::seconds limit = std::chrono::seconds(60));
  pid_t Pid() const { return pid_; }
  const std::string& Output() const { return output_; }

 private:
  bool ReadSome(int ms);  // false at the end of the output

  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace testing_support
