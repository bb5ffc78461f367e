#pragma once
// The player's character: walks, jumps, fires water (a stream or single
// balls), repairs leaking pipes, loses health to bites and tumbles off the
// screen when it runs out. It is a WalkingSprite, so tiles, slopes, walls and
// springs work as for every walker.
//
// The character never reaches for the main window: keys, sound, effects,
// score and lives come through PlumberHost, given at creation. Monsters,
// bonuses and pipes are met through the small interfaces below, so this file
// does not depend on their classes.
#include <cstdint>
#include <string>

#include "game/sound_sink.h"
#include "sprites/sprite.h"
#include "sprites/walking.h"

namespace particles {
class ParticleManager;
class ParticleSystem;
}  // namespace particles

class Pipe;
class Plumber;

// Actions in the order of the key bindings (BoundKeys[0..4]).
enum PlumberAction : int { akLeft = 0, akRight = 1, akJump = 2, akFire = 3, akRepair = 4 };

// Lifetime of a new water ball; a weapon bonus shortens it a little, which
// changes how the ball's life runs out against its per-frame decay.
inline constexpr float kBallLife = 100.2f;
inline constexpr float kWeaponBallLife = 100.0f;

// What the character needs from the game around it.
class PlumberHost : public virtual SoundSink {
 public:
  virtual ~PlumberHost() = default;
  // The key bound to the action is held (KeyState at BoundKeys[action]).
  virtual bool KeyHeld(PlumberAction action) const = 0;
  // The screen flow is in a playing state (ScreenFlow::InGame).
  virtual bool InGame() const = 0;
  // The global effect manager; may be null (no effects then).
  virtual particles::ParticleManager* Particles() = 0;
  virtual int GetScore() const = 0;
  virtual void SetScore(int score) = 0;
  // The character fell out of the level: the screen flow takes over.
  virtual void LoseLife() = 0;
  // Lifetime of a new water ball (kBallLife, or kWeaponBallLife while a weapon bonus runs).
  virtual float BallLife() const { return kBallLife; }
  // Drops a bonus where a washed-off monster was (the 0.2 chance is already drawn).
  virtual void DropBonus(Sprite& monster) {}
  // Repair progress of a pipe, 1 or more when repaired (its Progress).
  virtual float PipeProgress(const Pipe& pipe) const;
};

// A monster as the character sees it (Monster implements it).
class Foe {
 public:
  virtual ~Foe() = default;
  virtual bool FoeEntering() const = 0;   // EntryTime above 0: not yet in play
  virtual bool FoeWashedOff() const = 0;  // State is msWashedOff
  virtual float FoeHealth() const = 0;
  virtual void SetFoeHealth(float health) = 0;   // washes the monster off below 0
  virtual void SetFoeFright(float seconds) = 0;  // FrightTime
  virtual void WashOffFoe() = 0;                 // straight to msWashedOff, no reward
};

// A bonus lying in the level that the character picks up by touching it (Bonus).
class Pickup {
 public:
  virtual ~Pickup() = default;
  virtual void CollectBy(Plumber& plumber) = 0;
};

// A floating bonus carrier that a stream bursts (BonusCarrier).
class Burstable {
 public:
  virtual ~Burstable() = default;
  virtual void Burst() = 0;
};

using WeaponKind = std::int32_t;
enum : WeaponKind { wpNone = 0, wpFlow = 1, wpBigFlow = 2, wpLongFlow = 3, wpBalls = 5 };

using PlumberStance = std::uint8_t;
enum : PlumberStance {
  asStandLeft = 0,
  asStandRight = 1,
  asWalkLeft = 2,
  asWalkRight = 3,
  asDying = 4,
  asCelebrating = 6,
  asRepairing = 7,
};

class Plumber : public WalkingSprite {
 public:
  static constexpr float FullHealth = 1.999f;  // one bite leaves 0.989, a second kills
  static constexpr float BiteDamage = 1.01f;
  static constexpr float StreamLength = 120;  // wpLongFlow reaches twice as far
  static constexpr int StreamHeight = 60;
  static constexpr float StreamDamageRate = 0.8f;  // per second; twice for wpBigFlow
  static constexpr float BallSpeed = 400;
  static constexpr float BallLoad = 0.999f;
  static constexpr float BallRefuseLoad = 4.001f;
  static constexpr float StreamStartLimit = 3.5f;
  static constexpr float StreamStopLimit = 5;
  static constexpr float FallOutY = 880;
  static constexpr float BlinkAfterBite = 2;
  static constexpr int DefaultZ = 45;

  // At (400, 300), Z 45, standing right, full health, no weapon, falling.
  Plumber(SpriteEngine& engine, PlumberHost& host);
  ~Plumber() override;

  void SetZ(int z) override;
  void Kill() override;
  void DoCollision(Sprite& other) override;
  void DoMove(float dt) override;
  void Draw() override;

  // Enters a state, or refreshes the current one (animation, body box, nozzle).
  void SetState(PlumberStance state);
  // Stands still facing the way the picture faces now: the mirroring tells,
  // since a repairing or jumping character has no facing in its state.
  void StandKeepingFacing() { SetState(MirrorX ? asStandLeft : asStandRight); }
  // Starts a stream or shoots a ball according to Weapon.
  void Fire();
  // Only while in game; below 0 the character starts dying.
  void SetHealth(float value);
  // Back at the start point, full health, falling onto the ground below.
  void Respawn();
  void SetPipe(Pipe* pipe);
  void SetFiring(bool firing);
  // Ends the stream, letting its particles fade.
  void StopStream();

  bool IsStreamWeapon() const { return Weapon == wpFlow || Weapon == wpBigFlow || Weapon == wpLongFlow; }
  bool FacingRight() const { return Stance == asStandRight || Stance == asWalkRight; }
  PointF Nozzle() const { return {X() + float(MuzzleX), Y() + float(MuzzleY)}; }
  // The effect script of the weapon facing the given way ("" for none).
  static std::string StreamEffect(WeaponKind weapon, bool right);
  PlumberHost& Host() const { return host_; }

  SpriteRef<Pipe> NearPipe;
  WeaponKind Weapon = wpNone;
  PlumberStance Stance = asStandRight;
  float WalkSpeed = 180;
  bool Firing = false;
  IntRect StreamRect;
  float Health = 0;
  float FireLoad = 0;
  float FiringTime = 0;
  float BlinkTime = 0;
  float StartX = 0, StartY = 0;
  std::int32_t StartFacing = 0;  // >= 0 comes back facing right
  std::int32_t StartZ = DefaultZ;
  std::int32_t MuzzleX = 0, MuzzleY = 26;
  // The running stream effect; the particle manager owns it.
  particles::ParticleSystem* Stream = nullptr;
  SpriteRef<SpinningSprite> Soul;

 private:
  void StreamHits(float dt);

  PlumberHost& host_;
};
