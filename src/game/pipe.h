#pragma once
// A leaking pipe, the arrow that points at it on the first level, and the
// overlay arithmetic the pipe draws with.
#include <array>
#include <vector>

#include "game/level_context.h"
#include "sprites/sprite.h"

namespace particles {
class ParticleSystem;
}

class RepairPrompt;

// Repair speed and decay per second: a pipe takes 4 s of steady work, and an
// abandoned repair runs back to 0.
constexpr float kRepairRate = 0.25f;
constexpr float kDecayRate = 0.16f;
constexpr float kMaxProgress = 1.000001f;

// Alphas of the three repair overlays for a progress; -1 means not drawn.
std::array<int, 3> PipeOverlayAlphas(float progress);

class Pipe : public AnimatedSprite {
 public:
  Pipe(SpriteEngine& engine, LevelContext& level) : AnimatedSprite(engine), level_(level) {}

  void Kill() override;
  void DoMove(float dt) override;
  void Draw() override;

  // Stores the repair progress (clamped to [0, 1.000001]); completing it
  // seals the pipe, and a leaking pipe without leak effects starts them.
  void SetProgress(float value);

  float Progress = 1.0f;
  std::vector<particles::ParticleSystem*> Leaks;  // in the level's own manager
  SpriteRef<RepairPrompt> Prompt;
  bool Occupied = false;  // a monster is coming out of it

 private:
  void StopLeaks(bool killParticles, bool untag);
  bool CharacterAtPipe() const;

  LevelContext& level_;
};

// The hint arrow: swings about its stored position without moving it.
class RepairPrompt : public AnimatedSprite {
 public:
  explicit RepairPrompt(SpriteEngine& engine) : AnimatedSprite(engine) {}

  void DoMove(float dt) override;
  void Draw() override;

  // Where the arrow is drawn now.
  PointF DrawnAt() const;

  float SwingAngle = 0;          // radians
  float SwingX = 0, SwingY = 0;  // pixels
  float SwingSpeed = 0;          // radians per second
};
