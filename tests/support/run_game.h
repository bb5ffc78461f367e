#pragma once
// Runs the real game program for end-to-end tests.
#include <filesystem>
#include <string>
#include <vector>

#include "persist/config_file.h"

namespace testing_support {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the built game with the given arguments (headless runs pass --headless).
RunResult RunGame(const std::vector<std::string>& args);
// Runs any program (argv[0], found on PATH) with its arguments, each quoted
// so the shell passes it through untouched.
RunResult RunCommand(const std::vector<std::string>& argv);

// A fresh copy of the built game folder in a temporary place, removed on destruction.
class GameCopy {
 public:
  GameCopy();
  ~GameCopy();
  GameCopy(const GameCopy&) = delete;
  GameCopy& operator=(const GameCopy&) = delete;
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// A scratch folder for one test, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

std::filesystem::path BuiltGameDir();

// The screen states a --log-states run entered, in order; a state logged
// again at once counts once.
std::vector<int> ScreenStates(const std::string& output);
// Script commands for one key, by its plat::vk code: pressed and released, held, let go.
std::string Key(int code);
std::string Down(int code);
std::string Up(int code);

// sub appears in seq in order, not necessarily next to each other.
bool InOrder(const std::vector<int>& seq, const std::vector<int>& sub);

// Saved settings with one player, "Ann", and neither story nor tips, so a new
// game goes from the main menu straight to the level map.
persist::SavedSettings QuickProfile();

}  // namespace testing_support
