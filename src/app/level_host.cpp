/*
 * Passes calls from the level and its character on to the App in form_, reaching its session,
 * round flags, settings, menu, keys and particles. No game state is kept here, so a getter gives
 * whatever App holds at that moment. The round outcome travels as flags in Round(), which the
 * setters below only raise or clear.
 */
#include "app/level_host.h"

#include <algorithm>

#include "app/app.h"
#include "game/bonus.h"

GameSession& AppLevelHost::Session() { return form_.Session(); }
int AppLevelHost::GetScore() const { return form_.GetScore(); }
int AppLevelHost::GetLives() const { return form_.GetLives(); }
int AppLevelHost::LevelNumber() const { return form_.Session().LevelNumber; }
void AppLevelHost::SetLevelNumber(int level) { form_.Session().LevelNumber = level; }
int AppLevelHost::Difficulty() const { return form_.Session().Difficulty; }
bool AppLevelHost::ShowTips() const { return form_.Settings().ShowTips; }
void AppLevelHost::PlaySound(const std::string& name) { form_.PlaySound(name); }
bool AppLevelHost::BoardCleared() const { return form_.Round().BoardCleared; }
void AppLevelHost::SetLevelFinished() { form_.Round().LevelFinished = true; }
void AppLevelHost::SetLives(int lives) { form_.SetLives(lives); }
bool AppLevelHost::LevelFinished() const { return form_.Round().LevelFinished; }
void AppLevelHost::ShowHowToPlay() { form_.Menu().EnterState(ScreenState::HowToPlay); }
// Resets the score and the three round flags only; lives, level number and difficulty stay as they
// are.
void AppLevelHost::StartNewGame() {
  form_.SetScore(0);
  RoundState& round = form_.Round();
  round.BoardCleared = round.LifeLost = round.LevelFinished = false;
}
// The span views the settings' own array, so writing through it changes the bindings. The clamp
// bounds its length: a count of -1 gives an empty span.
std::span<int> AppLevelHost::BoundKeys() {
  persist::SavedSettings& settings = form_.Settings();
  return std::span<int>(settings.BoundKeys.data(),
                        std::size_t(std::clamp(settings.BoundKeyCount, 0, persist::kMaxBoundKeys)));
}
particles::ParticleManager* AppLevelHost::GlobalParticles() { return form_.Particles(); }

// The action's number is its index in BoundKeys; with a count of 5, action 5 reads as not held.
bool AppLevelHost::KeyHeld(PlumberAction action) const {
  const int i = int(action);
  const persist::SavedSettings& settings = form_.Settings();
  if (i < 0 || i >= settings.BoundKeyCount) return false;
  return form_.Keys().Held(settings.BoundKeys[i]);
}
bool AppLevelHost::InGame() const { return form_.Menu().InGame(); }
void AppLevelHost::SetScore(int score) { form_.SetScore(score); }
// Only raises the flag; the lives count is not touched here.
void AppLevelHost::LoseLife() { form_.Round().LifeLost = true; }
float AppLevelHost::BallLife() const { return form_.Session().BallLife; }
// Without a current level nothing is dropped.
void AppLevelHost::DropBonus(Sprite& monster) {
  if (LevelController* level = form_.LevelOrNull()) DropMonsterBonus(*level, monster);
}
