/*
 * Moves a shot for one frame and settles what it ran into. DoMove first moves the sprite and
 * stretches its collision box over the path, then walks the engine's sprites: the character,
 * carriers and tiles are dealt with on the spot, while monsters are only compared, so that a
 * single one takes the damage after the loop. AwardWashOff pays the reward when that damage washes
 * the monster off.
 */
#include "game/projectile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/rounding.h"
#include "game/plumber.h"
#include "particles/particle_manager.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"
#include "sprites/walking.h"

using common::RoundInt;

namespace {

constexpr float kDropChance = 0.2f;
constexpr float kScreenWidth = 800, kScreenHeight = 600;

}  // namespace

// The score counts even when the host has no effect manager; only the effect is left out then.
void AwardWashOff(PlumberHost& host, Sprite& monster) {
  host.SetScore(host.GetScore() + RandomKillScore());
  if (particles::ParticleManager* manager = host.Particles())
    manager->Spawn("score_change.pss", {ScorePoint.X, ScorePoint.Y});
  if (RandomChance() < kDropChance) host.DropBonus(monster);
}

void Projectile::Setup(const std::string& image, bool mirrored) {
  SetAnim(image, 0, 1, 0, false, mirrored, false, pmForward);
  ShotWidth = Width();
  ShotHeight = Height();
  CollideMode = cmRect;
  CanCollide = true;
  SetVisible(true);
  CollideRect = {RoundInt(X()), RoundInt(Y()), RoundInt(X() + float(ShotWidth)), RoundInt(Y() + float(ShotHeight))};
}

void Projectile::DoMove(float dt) {
  const float x0 = X();
  MovingSprite::DoMove(dt);
  LifeTime -= dt;
  // The rest of the move still runs, but a dead projectile hits nothing.
  if (LifeTime < 0) Kill();

  // Swept over the whole path of this move.
  const float left = std::min(x0, X()), right = std::max(x0, X());
  // A 16 pixel wide shot going from x 100 to 108 covers 100 to 124, so a thin target between the
  // two positions is not jumped over.
  CollideRect = {RoundInt(left), RoundInt(Y()), RoundInt(right + float(ShotWidth)), RoundInt(Y() + float(ShotHeight))};

  const bool inGame = Host && Host->InGame();
  Sprite* candidate = nullptr;
  // A copy of the list, so calls made in the loop may add or remove sprites without upsetting the
  // iterators.
  const std::vector<Sprite*> sprites = Engine().Sprites();
  for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
    Sprite& sprite = **it;
    if ((Targets & tgMonsters) && inGame) {
      if (auto* foe = dynamic_cast<Foe*>(&sprite)) {
        // The monster nearest to where the projectile started this move.
        if (sprite.Visible() && !foe->FoeEntering() && sprite.CanCollide && Collides(sprite) &&
            (!candidate || std::fabs(sprite.X() - x0) < std::fabs(candidate->X() - x0)))
          candidate = &sprite;
        continue;
      }
    }
    if ((Targets & tgPlumber) && inGame) {
      if (auto* plumber = dynamic_cast<Plumber*>(&sprite)) {
        if (plumber->Visible() && plumber->BlinkTime <= 0 && Collides(*plumber)) {
          plumber->SetHealth(plumber->Health - Damage);
          plumber->BlinkTime = Plumber::BlinkAfterBite;
          SetX(plumber->X() + float(plumber->BoxRight) * 0.5f);
          Kill();
          // Hitting the character ends the move at once: a monster already picked as candidate
          // takes no damage.
          return;
        }
        continue;
      }
    }
    if (Targets & tgMonsters) {
      if (auto* carrier = dynamic_cast<Burstable*>(&sprite)) {
        if (Collides(sprite)) carrier->Burst();
        continue;
      }
    }
    if (dynamic_cast<Tile*>(&sprite) && sprite.CanCollide && Collides(sprite)) Kill();
  }

  if (candidate) {
    auto* foe = dynamic_cast<Foe*>(candidate);
    foe->SetFoeHealth(foe->FoeHealth() - Damage);
    // Health is read again after the hit and must be below 0: 1 minus a Damage of 1 leaves 0,
    // which earns nothing yet.
    if (foe->FoeHealth() < 0 && Host) AwardWashOff(*Host, *candidate);
    const auto* walker = dynamic_cast<WalkingSprite*>(candidate);
    SetX(candidate->X() + float(walker ? walker->BoxRight : 0) * 0.5f);
    Kill();
  }

  if (Y() + float(Height()) < 0 || Y() > kScreenHeight || X() + float(Width()) < 0 || X() > kScreenWidth) Kill();
}
