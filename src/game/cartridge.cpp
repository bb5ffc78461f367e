/*
 * Carries a projectile through one frame and settles what it hits. Setup gives it a picture and a
 * collision box; DoMove then stretches that box over the path just covered and walks the engine's
 * sprites once. The character, burstable carriers and tiles are handled during the walk, while
 * monsters only compete to be the nearest candidate, which takes its damage afterwards. If that
 * drives the monster's health below zero and there is a host, AwardWashOff adds the score and may
 * drop a bonus.
 */
#include "game/cartridge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/rounding.h"
#include "game/actor.h"
#include "particles/particle_manager.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"
#include "sprites/walking.h"

using common::RoundInt;

namespace {

constexpr float kDropChance = 0.2f;
constexpr float kScreenWidth = 800, kScreenHeight = 600;

}  // namespace

void AwardWashOff(TActorHost& host, TSprite& monster) {
  host.SetScore(host.GetScore() + RandomKillScore());
  if (particles::TXParticleManager* manager = host.Particles()) manager->Spawn("score_change.pss", {ScorePoint.X, ScorePoint.Y});
  if (RandomChance() < kDropChance) host.DropBonus(monster);
}

void TCartridge::Setup(const std::string& image, bool mirrored) {
  SetAnim(image, 0, 1, 0, false, mirrored, false, pmForward);
  ShotWidth = Width();
  ShotHeight = Height();
  CollideMode = cmRect;
  CanCollide = true;
  SetVisible(true);
  CollideRect = {RoundInt(X()), RoundInt(Y()), RoundInt(X() + float(ShotWidth)), RoundInt(Y() + float(ShotHeight))};
}

void TCartridge::DoMove(float dt) {
  const float x0 = X();
  TPlayerSprite::DoMove(dt);
  LifeTime -= dt;
  // The rest of the move still runs, but a dead projectile hits nothing.
  if (LifeTime < 0) Kill();

  // Swept over the whole path of this move.
  const float left = std::min(x0, X()), right = std::max(x0, X());
  // A shot 10 wide that moves from x 100 to 130 gets a box from 100 to 140, so a narrow target in
  // between is not skipped. Only x is swept; y is the final position.
  CollideRect = {RoundInt(left), RoundInt(Y()), RoundInt(right + float(ShotWidth)), RoundInt(Y() + float(ShotHeight))};

  const bool inGame = Host && Host->InGame();
  TSprite* candidate = nullptr;
  // Copied by value, so a change to the engine's list during the walk does not invalidate the
  // iterators.
  const std::vector<TSprite*> sprites = Engine().Sprites();
  for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
    TSprite& sprite = **it;
    if ((Targets & tgMonsters) && inGame) {
      if (auto* foe = dynamic_cast<TActorFoe*>(&sprite)) {
        // The monster nearest to where the projectile started this move.
        if (sprite.Visible() && !foe->FoeEntering() && sprite.CanCollide && Collides(sprite) &&
            (!candidate || std::fabs(sprite.X() - x0) < std::fabs(candidate->X() - x0)))
          candidate = &sprite;
        continue;
      }
    }
    if ((Targets & tgActor) && inGame) {
      if (auto* actor = dynamic_cast<TActor*>(&sprite)) {
        if (actor->Visible() && actor->BlinkTime <= 0 && Collides(*actor)) {
          actor->SetHealth(actor->Health - Damage);
          actor->BlinkTime = TActor::BlinkAfterBite;
          SetX(actor->X() + float(actor->BoxRight) * 0.5f);
          Kill();
          // Leaves at once, so a monster already picked as candidate takes no damage from this
          // shot.
          return;
        }
        continue;
      }
    }
    if (Targets & tgMonsters) {
      if (auto* carrier = dynamic_cast<TActorBurstable*>(&sprite)) {
        if (Collides(sprite)) carrier->Burst();
        continue;
      }
    }
    if (dynamic_cast<TTile*>(&sprite) && sprite.CanCollide && Collides(sprite)) Kill();
  }

  if (candidate) {
    auto* foe = dynamic_cast<TActorFoe*>(candidate);
    foe->SetFoeHealth(foe->FoeHealth() - Damage);
    // Zero still counts as alive: health 2 minus damage 2 awards nothing, the next hit does.
    if (foe->FoeHealth() < 0 && Host) AwardWashOff(*Host, *candidate);
    const auto* walker = dynamic_cast<TWalking*>(candidate);
    SetX(candidate->X() + float(walker ? walker->BoxRight : 0) * 0.5f);
    Kill();
  }

  if (Y() + float(Height()) < 0 || Y() > kScreenHeight || X() + float(Width()) < 0 || X() > kScreenWidth) Kill();
}
