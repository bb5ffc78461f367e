// The session ends the game (logout, shutdown, Ctrl+C, a closed terminal):
// SIGTERM, SIGINT and SIGHUP save and end the program with status 0 from any
// screen, without the share screen and without opening a link.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "persist/config_file.h"
#include "persist/encoded_text.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::Key;
using testing_support::ScreenStates;

namespace {

namespace vk = plat::vk;

constexpr int kShare = int(ScreenState::Share);

// The game running in the background, its output collected as it comes.
class Running {
 public:
  explicit Running(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      std::vector<char*> argv{const_cast<char*>(DRAINFALL_BIN)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(DRAINFALL_BIN, argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Running() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  // Reads output until `text` shows up (true) or the program ends or a
  // generous time runs out (false).
  bool WaitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end || !ReadSome(500)) return false;
    }
    return true;
  }
  // Waits for the program to end; its exit status, or -1 when it was killed
  // by a signal or did not end within the (generous) time.
  int Finish(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (ReadSome(200)) {
      if (std::chrono::steady_clock::now() > end) return -1;
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
    return status_ == 1000 ? -1 : status_;
  }
  pid_t Pid() const { return pid_; }
  const std::string& Output() const { return output_; }

 private:
  // False at the end of the output.
  bool ReadSome(int ms) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, std::size_t(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace

TEST(Signals, SaveAndEndAtOnceFromAnyScreen) {
  struct Case {
    int signal;
    const char* screen;  // the state line to wait for
    std::string script;
  };
  const std::vector<Case> cases = {
      {SIGHUP, "state 3 Logo\n", ""},      // the logo
      {SIGINT, "state 4 MainMenu\n", ""},  // the main menu
      {SIGTERM, "state 11 Playing\n",      // a level being played
       "340 clickon b_mainmenu_startgame\n380 clickon b_choosedif_easy\n420 " + Key(vk::Return) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    GameCopy game;
    // Line 9 (the name) is rewritten from the profile on every save, so a
    // saved file says "Ann" where this one says "Zed".
    persist::SavedSettings s = testing_support::QuickProfile();
    s.PlayerName = "Zed";
    std::string error;
    ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
    // A link that a normal close would open.
    std::ofstream(game.Dir() / "play.url", std::ios::binary) << "[InternetShortcut]\r\nURL=https://localhost/\r\n";
    const fs::path script = game.Dir() / "script.txt";
    std::ofstream(script, std::ios::binary) << c.script;

    Running run({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", "100000", "--script",
                 script.string()});
    ASSERT_GT(run.Pid(), 0);
    ASSERT_TRUE(run.WaitFor(c.screen)) << run.Output();
    ASSERT_EQ(::kill(run.Pid(), c.signal), 0);
    EXPECT_EQ(run.Finish(), 0) << run.Output();

    EXPECT_EQ(run.Output().find("would open"), std::string::npos) << run.Output();
    for (int state : ScreenStates(run.Output())) EXPECT_NE(state, kShare) << run.Output();
    // Loading replaces the name by the profile's too, so line 9 is read as it stands.
    std::ifstream in(game.Dir() / "Config.cfg", std::ios::binary);
    std::string line;
    for (int i = 0; i < 9 && std::getline(in, line);) ++i;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(persist::DecodeLine(line), "Ann");
  }
}
