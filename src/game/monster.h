#pragma once
// Monsters. They walk the platforms along the paths the map gives them, spit
// at the character (three kinds), climb and hunt toward it, and are washed
// off by water. A washed-off monster is not gone: it waits in the level's
// Waiting list and comes back later out of a free pipe or onto a floor tile,
// so only repairing the pipes ends a level.
#include <array>
#include <optional>
#include <cstdint>
#include <vector>

#include "common/kinds.h"
#include "game/plumber.h"
#include "sprites/walking.h"

class LevelController;
class Pipe;

using MonsterState = std::uint8_t;
enum : MonsterState { msWalkLeft = 2, msWalkRight = 3, msWashedOff = 4, msAttack = 5 };

// Behaviour bits of a ActionMonster.
enum : std::int32_t {
  efEager = 1,     // attacks whenever it may, without aiming
  efAimed = 2,     // attacks when the character is in range and faced
  efTurner = 4,    // turns round to attack
  efRanged = 16,   // aiming respects the kind's range
  efClimber = 32,  // jumps up toward the character's floor, drops off ledges toward it
  efHunter = 64,   // turns toward the character on the same floor
};

// The one attack a monster kind has: it shoots (MonsterKindStats::attack, AttackKind).
inline constexpr std::int32_t kAttackShoots = 5;

struct MonsterKindStats {
  float walkSpeed;
  std::int32_t attack;  // 0 none, 5 shoots
  float range;          // horizontal aiming range, centre to centre
  float walkFps;
  float frightFactor;   // speed while frightened by water
  int boxBottomInset;   // BoxBottom = Height - inset
};

// Kinds 1 to 8 (index 0 unused); their jump patterns are in common/kinds.h.
inline constexpr std::array<MonsterKindStats, 9> MonsterKinds{{
    {0, 0, 0, 1, 0, 2},
    {70, 0, 10000, 10, 0, 2},
    {50, 0, 10000, 9, 0.5f, 16},
    {90, 5, 300, 8, 1.0f, 2},
    {90, 5, 10000, 9, 0, 2},
    {90, 0, 10000, 6, 0.3f, 2},
    {100, 0, 10000, 9, 0.1f, 5},
    {64, 5, 500, 10, 0.01f, 2},
    {70, 0, 10000, 14, 0.7f, 2},
}};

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
  virtual void SetState(MonsterState state);
  // Whether the monster would attack now; asks only, changes nothing.
  virtual bool CanAttack() const;
  // Starts the attack (an aimed monster first faces the character).
  virtual void Attack() { SetState(msAttack); }

  // Below 0 the monster is washed off.
  void SetHealth(float value);
  bool IsFrozen() const;
  void Shoot();
  // The engine index of a tile the monster can jump up onto, or -1.
  int FindClimbTile() const;
  // Back in play at full health, fading in; with place, out of a free pipe
  // or onto a random floor tile.
  void Respawn(bool place);

  const MonsterKindStats& KindInfo() const;
  const kinds::MonsterJump& JumpInfo() const;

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

 protected:
  LevelController& Level() const { return level_; }
  // Puts a waiting monster back in play after a delay.
  void ReactivateOne();

 private:
  std::size_t KindIndex() const;  // Kind, or 1 for a kind out of range

  LevelController& level_;
};

class ActionMonster : public Monster {
 public:
  ActionMonster(SpriteEngine& engine, LevelController& level) : Monster(engine, level) {}

  void DoCollision(Sprite& other) override;
  void DoMove(float dt) override;
  void SetState(MonsterState state) override { Monster::SetState(state); }
  bool CanAttack() const override { return AttackFacing().has_value(); }
  void Attack() override;

  bool WasClimbing = false;
  bool WasHunting = false;
  std::int32_t Flags = 0;

 private:
  // The facing (MirrorX) an attack now would take, or nothing when the
  // monster would not attack.
  std::optional<bool> AttackFacing() const;
};
