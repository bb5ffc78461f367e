/*
 * Joins the two interfaces in one object, so the level and the plumber talk to the same App.
 * HostForPlumber hands out this object itself, Particles gives the plumber the level's global
 * particles, and the single PlaySound override answers calls through either base.
 */
#pragma once
// What the running level and its character need from the main window.
#include "game/level_controller.h"
#include "game/plumber.h"

class App;

class AppLevelHost : public LevelHost, public PlumberHost {
 public:
  explicit AppLevelHost(App& form) : form_(form) {}

  // LevelHost
  GameSession& Session() override;
  int GetScore() const override;
  int GetLives() const override;
  int LevelNumber() const override;
  void SetLevelNumber(int level) override;
  int Difficulty() const override;
  bool ShowTips() const override;
  bool BoardCleared() const override;
  void SetLevelFinished() override;
  void ShowHowToPlay() override;
  std::span<int> BoundKeys() override;
  particles::ParticleManager* GlobalParticles() override;
  PlumberHost& HostForPlumber() override { return *this; }
  void SetLives(int lives) override;
  bool LevelFinished() const override;
  void StartNewGame() override;

  // SoundSink, for both
  void PlaySound(const std::string& name) override;

  // PlumberHost
  bool KeyHeld(PlumberAction action) const override;
  bool InGame() const override;
  particles::ParticleManager* Particles() override { return GlobalParticles(); }
  void SetScore(int score) override;
  void LoseLife() override;
  float BallLife() const override;
  void DropBonus(Sprite& monster) override;

 private:
  // Not owned: the App must outlive this object. Being a reference, it also lets the const methods
  // call App's non-const ones.
  App& form_;
};
