/*
 * Runs programs through the shell and collects what they print, and makes temporary folders that
 * last as long as the object owning them. RunGame puts the game's path in front of the arguments
 * and hands over to RunCommand, which quotes, runs and waits. ScreenStates and InOrder then turn
 * the collected output into checks on the order of events. Two environment variables can replace
 * the game's path and folder; unset or empty, they leave the compiled-in values in force.
 */
#include "support/run_game.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

namespace {
// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

fs::path UniqueTemp(const std::string& prefix) {
  std::random_device rd;
  for (;;) {
    fs::path p = fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // True only when this call made the folder, so a name already taken leads to a new draw.
    if (fs::create_directory(p, ec)) return p;
  }
}
}  // namespace

// The Windows port's tests run these same end-to-end tests on its own game
// folder, through a program that starts it under Wine.
fs::path BuiltGameDir() {
  const char* other = std::getenv("DRAINFALL_TEST_GAME_DIR");
  return other && *other ? fs::path(other) : fs::path(DRAINFALL_GAME_DIR);
}

RunResult RunGame(const std::vector<std::string>& args) {
  const char* other = std::getenv("DRAINFALL_TEST_GAME");
  std::vector<std::string> argv{other && *other ? other : DRAINFALL_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv);
}

RunResult RunCommand(const std::vector<std::string>& argv) {
  std::string cmd;
  for (const auto& a : argv) cmd += (cmd.empty() ? "" : " ") + Quote(a);
  // Added after the quoting, because the shell has to act on this part.
  cmd += " 2>&1";
  RunResult result;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) result.output.append(buf.data(), n);
  const int status = ::pclose(pipe);
  // -1 stands for a shell that a signal ended, the same value a failed popen leaves.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

GameCopy::GameCopy() : dir_(UniqueTemp("drainfall-game-")) {
  fs::copy(BuiltGameDir(), dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

GameCopy::~GameCopy() {
  std::error_code ec;
  // With an error_code, a removal that fails is reported there instead of thrown out of the
  // destructor.
  fs::remove_all(dir_, ec);
}

TempDir::TempDir() : dir_(UniqueTemp("drainfall-test-")) {}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::vector<int> ScreenStates(const std::string& output) {
  std::vector<int> states;
  std::istringstream in(output);
  std::string word;
  int n;
  while (in >> word)
    if (word == "state" && in >> n && (states.empty() || states.back() != n)) states.push_back(n);
  return states;
}

std::string Key(int code) { return "key " + std::to_string(code); }
std::string Down(int code) { return "down " + std::to_string(code); }
std::string Up(int code) { return "up " + std::to_string(code); }

bool InOrder(const std::vector<int>& seq, const std::vector<int>& sub) {
  std::size_t i = 0;
  // Takes the earliest match for each element: with seq 1 2 3 and sub 1 3, i ends at 2. An empty
  // sub is always in order.
  for (int s : seq)
    if (i < sub.size() && s == sub[i]) ++i;
  return i == sub.size();
}

persist::SavedSettings QuickProfile() {
  persist::SavedSettings s;
  s.PlayerCount = 1;
  s.Players = {{"Ann", 1, 0}};
  s.ShowStory = false;
  s.ShowTips = false;
  return s;
}

}  // namespace testing_support
