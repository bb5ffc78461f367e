#include "app/level_host.h"

#include <algorithm>

#include "app/app.h"
#include "game/bonus.h"

int AppLevelHost::GetScore() const { return form_.GetScore(); }
int AppLevelHost::GetLives() const { return form_.GetLives(); }
int AppLevelHost::LevelNumber() const { return ::LevelNumber; }
void AppLevelHost::SetLevelNumber(int level) { ::LevelNumber = level; }
int AppLevelHost::Difficulty() const { return ::Difficulty; }
bool AppLevelHost::ShowTips() const { return Settings.ShowTips; }
void AppLevelHost::PlaySound(const std::string& name) { form_.PlaySound(name); }
bool AppLevelHost::BoardCleared() const { return form_.Round().BoardCleared; }
void AppLevelHost::SetLevelFinished() { form_.Round().LevelFinished = true; }
void AppLevelHost::SetLives(int lives) { form_.SetLives(lives); }
bool AppLevelHost::LevelFinished() const { return form_.Round().LevelFinished; }
void AppLevelHost::ShowHowToPlay() { form_.Menu().EnterState(ScreenState::HowToPlay); }
void AppLevelHost::StartNewGame() {
  form_.SetScore(0);
  screens::RoundState& round = form_.Round();
  round.BoardCleared = round.LifeLost = round.LevelFinished = false;
}
std::span<int> AppLevelHost::BoundKeys() {
  return std::span<int>(Settings.BoundKeys.data(),
                        std::size_t(std::clamp(Settings.BoundKeyCount, 0, persist::kMaxBoundKeys)));
}
particles::ParticleManager* AppLevelHost::GlobalParticles() { return form_.Particles(); }

bool AppLevelHost::KeyHeld(PlumberAction action) const {
  const int i = int(action);
  if (i < 0 || i >= Settings.BoundKeyCount) return false;
  return form_.Keys().Held(Settings.BoundKeys[i]);
}
bool AppLevelHost::InGame() const { return IsInGame(); }
void AppLevelHost::SetScore(int score) { form_.SetScore(score); }
void AppLevelHost::LoseLife() { form_.Round().LifeLost = true; }
float AppLevelHost::BallLife() const { return ::BallLife; }
void AppLevelHost::DropBonus(Sprite& monster) {
  if (LevelController* level = form_.LevelOrNull()) DropMonsterBonus(*level, monster);
}
