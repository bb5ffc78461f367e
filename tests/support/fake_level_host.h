#pragma once
// What a running level asks of the main window, answered from plain fields
// and recorded, so level objects can be tested without a window.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "game/level_controller.h"
#include "game/plumber.h"
#include "persist/config_file.h"

namespace testing_support {

class FakeLevelHost : public LevelHost, public PlumberHost {
 public:
  // LevelHost
  GameSession& Session() override { return session; }
  int GetScore() const override { return score; }
  int GetLives() const override { return lives; }
  int LevelNumber() const override { return level; }
  void SetLevelNumber(int n) override { level = n; }
  int Difficulty() const override { return difficulty; }
  bool ShowTips() const override { return false; }
  bool BoardCleared() const override { return boardCleared; }
  void SetLevelFinished() override { finished = true; }
  bool LevelFinished() const override { return finished; }
  void ShowHowToPlay() override {}
  std::span<int> BoundKeys() override { return keys; }
  particles::ParticleManager* GlobalParticles() override { return particles; }
  PlumberHost& HostForPlumber() override { return *this; }
  void SetLives(int n) override { lives = n; }
  void StartNewGame() override { ++newGames; }

  // SoundSink, for both
  void PlaySound(const std::string& name) override { sounds.push_back(name); }

  // PlumberHost
  bool KeyHeld(PlumberAction action) const override { return (held >> action) & 1u; }
  bool InGame() const override { return true; }
  particles::ParticleManager* Particles() override { return particles; }
  void SetScore(int value) override { score = value; }
  void LoseLife() override { ++livesLost; }

  // How often a sound was played.
  int Played(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }

  int score = 0, lives = 3, level = 1, difficulty = 0, livesLost = 0, newGames = 0;
  bool finished = false, boardCleared = false;
  unsigned held = 0;  // keys held, one bit per PlumberAction
  std::vector<int> keys{persist::kDefaultKeys.begin(), persist::kDefaultKeys.end()};
  std::vector<std::string> sounds;
  particles::ParticleManager* particles = nullptr;  // the window's effects, if a test has them
  GameSession session;                              // what the running bonuses change
};

}  // namespace testing_support
