#include "app/level_host.h"

#include <algorithm>

#include "app/form1.h"
#include "game/bonus.h"

int TLevelHost::GetScore() const { return form_.GetScore(); }
int TLevelHost::GetLives() const { return form_.GetLives(); }
int TLevelHost::LevelNumber() const { return ::LevelNumber; }
void TLevelHost::SetLevelNumber(int level) { ::LevelNumber = level; }
int TLevelHost::Difficulty() const { return ::Difficulty; }
bool TLevelHost::ShowTips() const { return Settings.ShowTips; }
void TLevelHost::PlaySound(const std::string& name) { form_.PlaySound(name); }
bool TLevelHost::BoardCleared() const { return form_.Round().BoardCleared; }
void TLevelHost::SetLevelFinished() { form_.Round().LevelFinished = true; }
void TLevelHost::SetLives(int lives) { form_.SetLives(lives); }
bool TLevelHost::LevelFinished() const { return form_.Round().LevelFinished; }
void TLevelHost::ShowHowToPlay() { form_.Menu().EnterState(gsHowToPlay); }
void TLevelHost::StartNewGame() {
  form_.SetScore(0);
  screens::TRoundState& round = form_.Round();
  round.BoardCleared = round.LifeLost = round.LevelFinished = false;
}
std::span<int> TLevelHost::BoundKeys() {
  return std::span<int>(Settings.BoundKeys.data(),
                        std::size_t(std::clamp(Settings.BoundKeyCount, 0, persist::kMaxBoundKeys)));
}
particles::TXParticleManager* TLevelHost::GlobalParticles() { return form_.Particles(); }

bool TLevelHost::KeyHeld(TActorKey action) const {
  const int i = int(action);
  if (i < 0 || i >= Settings.BoundKeyCount) return false;
  return form_.Keys().Held(Settings.BoundKeys[i]);
}
bool TLevelHost::InGame() const { return IsInGame(); }
void TLevelHost::SetScore(int score) { form_.SetScore(score); }
void TLevelHost::LoseLife() { form_.Round().LifeLost = true; }
float TLevelHost::BallLife() const { return ::BallLife; }
void TLevelHost::DropBonus(TSprite& monster) {
  if (TGameLevel* level = form_.LevelOrNull()) DropMonsterBonus(*level, monster);
}
