#pragma once
// What the running level and its character need from the main window.
#include "game/actor.h"
#include "game/game_level.h"

class TForm1;

class TLevelHost : public TGameLevelHost, public TActorHost {
 public:
  explicit TLevelHost(TForm1& form) : form_(form) {}

  // TGameLevelHost
  int GetScore() const override;
  int GetLives() const override;
  int LevelNumber() const override;
  void SetLevelNumber(int level) override;
  int Difficulty() const override;
  bool ShowTips() const override;
  void PlaySound(const std::string& name) override;
  bool BoardCleared() const override;
  void SetLevelFinished() override;
  void ShowHowToPlay() override;
  std::span<int> BoundKeys() override;
  particles::TXParticleManager* GlobalParticles() override;
  TActorHost& ActorHost() override { return *this; }
  void SetLives(int lives) override;
  bool LevelFinished() const override;
  void StartNewGame() override;

  // TActorHost
  bool KeyHeld(TActorKey action) const override;
  bool InGame() const override;
  particles::TXParticleManager* Particles() override { return GlobalParticles(); }
  void SetScore(int score) override;
  void LoseLife() override;
  float BallLife() const override;
  void DropBonus(TSprite& monster) override;

 private:
  TForm1& form_;
};
