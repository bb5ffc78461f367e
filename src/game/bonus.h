#pragma once
// Bonuses: the pick-ups that a bonus bubble carries up the screen or a
// washed-off monster drops. A released bonus jumps in an arc onto a random
// floor tile and lies there for 10 seconds, blinking in the last 4. Touching
// it collects it: some kinds act at once, the others fly to their place on
// the HUD and take effect when they arrive.
//
// Also here: the wash-off shower that one kind releases (monsters that touch
// it are washed off), and the ending of the timed effects.
#include <cstdint>

#include "game/plumber.h"
#include "sprites/sprite.h"

namespace particles {
class ParticleSystem;
}

class LevelController;

class Bonus : public JumpingSprite, public Pickup {
 public:
  static constexpr float kLieTime = 10;   // seconds a dropped bonus lies in the level
  static constexpr float kBlinkTime = 4;  // it blinks for the last of them
  static constexpr float kFlyTime = 60;   // ShowTime of a bonus flying to the HUD

  // Carried (does nothing by itself until dropped), visible, Z 41, kind 0.
  Bonus(SpriteEngine& engine, LevelController& level);

  void Kill() override;
  void DoMove(float dt) override;
  void Draw() override;
  // CollectBonus: the immediate effect and the flight to the HUD.
  void CollectBy(Plumber& plumber) override;

  // The kind and its picture (one of the kind's variants at random, else
  // "bonus" + kind; common/bonus_kinds.h), animated at 6 frames per second.
  void SetKind(std::int32_t kind);
  // Releases the bonus into the level: an arc onto a random floor tile, or a
  // hop and a fall when there is none.
  void Drop();
  // The effect of its kind, applied when a collected bonus arrives.
  void ApplyEffect();

  std::int32_t Kind = 0;
  // Twinkles over a lying bonus, drawn with it until it is picked up or
  // gone; the global manager owns them.
  particles::ParticleSystem* StandEffect = nullptr;
  float TargetX = 0, TargetY = 0;
  std::int32_t BonusWidth = 0, BonusHeight = 0;
  bool Collected = false;
  bool Carried = true;
  float ShowTime = 0;
  bool Flying = false;
  float ArcProgress = 0;
  float ArcSpeed = 0;
  float ArcStartX = 0, ArcStartY = 0, ArcEndX = 0, ArcEndY = 0;

 private:
  // StandEffect when its manager still runs it; null otherwise.
  particles::ParticleSystem* LiveStandEffect();
  // Stops the twinkles, leaving the last ones to fade where they are.
  void ReleaseStandEffect();

  LevelController& level_;
};

// A sprite that carries a bonus; water bursts it and releases the bonus.
class BonusCarrier : public MovingSprite, public Burstable {
 public:
  // Z 38, with a carried bonus of the kind (a heart is made a score bonus
  // when the character is unhurt).
  BonusCarrier(SpriteEngine& engine, LevelController& level, std::int32_t kind);

  void Kill() override;  // takes the carried bonus along
  void DoMove(float dt) override;
  void Burst() override;

  SpriteRef<Bonus> CarriedBonus;
  float OffsetX = 0, OffsetY = 0;  // where the bonus sits inside the carrier
  std::int32_t CarrierWidth = 0, CarrierHeight = 0;

 protected:
  LevelController& level_;
};

// The bonus bubble: rises from the bottom of the screen at 50 pixels a second.
class BonusBubble : public BonusCarrier {
 public:
  BonusBubble(SpriteEngine& engine, LevelController& level, std::int32_t kind);

  void Burst() override;  // the bubble pops as well
};

// The shower of the shower bonus: falls from the top through everything for 5 seconds.
// It does nothing itself; monsters that touch it are washed off.
class Shower : public MovingSprite {
 public:
  static constexpr float kFallSpeed = 234;
  static constexpr float kLifeTime = 5;

  explicit Shower(SpriteEngine& engine);

  void DoMove(float dt) override;

  float LifeTime = kLifeTime;
};

// A bonus kind drawn at random for a difficulty (0..2), by the kinds' draws.
std::int32_t DrawBonusKind(int difficulty);
// A bonus kind drawn for the level's difficulty; a heart becomes a score
// bonus when the character is unhurt (health above 1).
std::int32_t RandomBonusKind(LevelController& level);
// A washed-off monster's bonus: made where the monster was and dropped.
Bonus* DropMonsterBonus(LevelController& level, const Sprite& monster);
// Ends every running timed bonus at the level's next update (each then
// restores its default there) and gives the character its plain stream back.
void CancelTimedEffects(LevelController& level);
