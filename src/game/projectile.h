#pragma once
// Projectiles: the character's water balls and the monsters' shots. A
// projectile flies horizontally, hits the monster nearest to where it started
// the move (or the character), bursts bonus carriers, dies on tiles and when
// it leaves the 800 x 600 screen.
#include <cstdint>

#include "sprites/sprite.h"

class PlumberHost;

using ProjectileTargets = std::uint32_t;
enum : ProjectileTargets { tgMonsters = 1, tgPlumber = 2 };

// Where the score effect of a washed-off monster plays (the HUD's score).
inline constexpr PointF ScorePoint{430, 22};

class Projectile : public MovingSprite {
 public:
  // host gives the in-game test, score and effects; may be null (then the
  // projectile flies and dies on tiles but hits nothing alive).
  Projectile(SpriteEngine& engine, PlumberHost* host) : MovingSprite(engine), Host(host) {}

  void DoMove(float dt) override;

  // A still picture, a cmRect body of the picture's size, collidable.
  void Setup(const std::string& image, bool mirrored);

  ProjectileTargets Targets = 0;
  float Damage = 1;
  float LifeTime = 0;
  std::int32_t ShotWidth = 0, ShotHeight = 0;
  PlumberHost* Host = nullptr;
};

// The reward for washing a monster off with water: score, the score effect,
// and with probability 0.2 a bonus drop (through the host).
void AwardWashOff(PlumberHost& host, Sprite& monster);
