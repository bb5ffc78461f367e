#pragma once
// Monsters. They walk the platforms along the paths the map gives them, spit
// at the character (three kinds), climb and hunt toward it, and are washed
// off by water. A washed-off monster is not gone: it waits in the level's
// Waiting list and comes back later out of a free pipe or onto a floor tile,
// so only repairing the pipes ends a level.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/monster_kinds.h"
#include "game/plumber.h"
#include "sprites/walking.h"

class LevelController;
class Pipe;

using MonsterState = std::uint8_t;
enum : MonsterState { msWalkLeft = 2, msWalkRight = 3, msWashedOff = 4, msAttack = 5 };

// Behaviour bits of a monster (its kind's, from the map).
enum : std::int32_t {
  efEager = 1,     // attacks whenever it may, without aiming
  efAimed = 2,     // attacks when the character is in range and faced
  efTurner = 4,    // turns round to attack
  efRanged = 16,   // aiming respects the kind's range
  efClimber = 32,  // jumps up toward the character's floor, drops off ledges toward it
  efHunter = 64,   // turns toward the character on the same floor
};

// The one attack a monster kind has: it shoots (AttackKind).
inline constexpr std::int32_t kAttackShoots = 5;

struct PathPoint {
  std::int32_t x = 0, y = 0;
};

class Monster : public WalkingSprite, public Foe {
 public:
  static constexpr float kOffLeftMargin = 60, kOffRight = 860, kOffBottom = 660;
  static constexpr float kReloadTime = 4;
  static constexpr float kShotLife = 0.9f;
  static constexpr float kShotSpeed = 400;

  Monster(SpriteEngine& engine, LevelController& level);

  void Kill() override;
  void DoCollision(Sprite& other) override;
  void DoMove(float dt) override;
  void Draw() override;

  // Enters a state, or refreshes the current one: picks the animation for
  // walking, jumping, falling or fright and recomputes the body box.
  void SetState(MonsterState state);
  // Whether the monster would attack now; asks only, changes nothing.
  bool CanAttack() const { return AttackFacing().has_value(); }
  // Starts the attack (an aimed monster first faces the character).
  void Attack();

  // Below 0 the monster is washed off.
  void SetHealth(float value);
  bool IsFrozen() const;
  void Shoot();
  // The engine index of a tile the monster can jump up onto, or -1.
  int FindClimbTile() const;
  // Back in play at full health, fading in; with place, out of a free pipe
  // or onto a random floor tile.
  void Respawn(bool place);

  // The kind's entry (kind 1's for a number no kind has).
  const kinds::MonsterKind& KindInfo() const;

  // Foe: how water and the character see a monster.
  bool FoeEntering() const override { return EntryTime > 0; }
  bool FoeWashedOff() const override { return State == msWashedOff; }
  float FoeHealth() const override { return Health; }
  void SetFoeHealth(float health) override { SetHealth(health); }
  void SetFoeFright(float seconds) override { FrightTime = seconds; }
  void WashOffFoe() override { SetState(msWashedOff); }

  MonsterState State = msWalkRight;
  float Health = 0;
  std::int32_t Kind = 1;
  bool Shot = false;
  bool Climbing = false;
  bool Hunting = false;
  float ReloadTime = 0;
  float PulsePhase = 0;
  SpriteRef<Pipe> ExitPipe;
  std::int32_t AttackKind = 0;
  std::int32_t ShotX = 0, ShotY = 0;
  float FrightTime = 0;
  float EntryTime = 0;
  float WalkSpeed = 0;
  float SpinSpeed = 0;
  std::vector<PathPoint> Path;
  std::int32_t PathIndex = 0;
  std::int32_t Step = 1;
  bool WasClimbing = false;
  bool WasHunting = false;
  std::int32_t Flags = 0;  // behaviour bits (efEager ...)

 private:
  // Puts a waiting monster back in play after a delay.
  void ReactivateOne();
  // The monster's own walk: path, turns, attack and the walker's move.
  void MoveAlongPath(float dt);
  // Tiles turn it round; the shower washes it off.
  void CollideWithLevel(Sprite& other);
  // Whether the state, the bonuses and the reload let it attack at all.
  bool MayAttack() const;
  // The facing (MirrorX) an attack now would take, or nothing when the
  // monster would not attack.
  std::optional<bool> AttackFacing() const;

  LevelController& level_;
};
