/*
 * Runs a leaking pipe and the arrow that points at it. Each frame DoMove compares the pipe with
 * the character's body and feeds repair or decay into SetProgress, where the pipe is sealed, its
 * leak effects are started and the level is told. Draw shows the state through three overlays and
 * renders the leaks itself. The effects belong to the level's particle manager, so stored pointers
 * are checked against it before use.
 */
#include "game/pipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "common/rounding.h"
#include "particles/particle_manager.h"
#include "platform/render/canvas.h"
#include "platform/render/image_set.h"

using common::RoundInt;

namespace {

// A leak effect may end on its own and be freed by its manager; only follow
// pointers the manager still holds.
bool StillRunning(const particles::ParticleManager* manager, const particles::ParticleSystem* system) {
  if (!manager || !system) return false;
  for (int i = 0; i < manager->Count(); ++i)
    if (manager->Items(i) == system) return true;
  return false;
}

}  // namespace

std::array<int, 3> PipeOverlayAlphas(float progress) {
  const double p = progress;
  if (p <= 0) return {-1, -1, -1};
  if (p < 0.3) return {int(p * 255 * 3.3333333), -1, -1};
  if (p < 0.7) return {255, int((p - 0.3) * 255 * 2.5), -1};
  return {255, 255, p >= 1 ? 255 : int((p - 0.7) * 255 * 3.3333333)};
}

void Pipe::StopLeaks(bool killParticles, bool untag) {
  for (particles::ParticleSystem* leak : Leaks) {
    if (!StillRunning(level_.OwnParticles(), leak)) continue;
    leak->Stop(killParticles);
    // Untagged, the general particle pass draws the last drops.
    if (untag) leak->Name.clear();
  }
  Leaks.clear();
}

void Pipe::Kill() {
  level_.RemovePipe(this);
  StopLeaks(true, false);
  AnimatedSprite::Kill();
}

void Pipe::SetProgress(float value) {
  if (Progress < 1 && value >= 1) {
    // Reached only on the step from below 1 to 1 or more, so sealing happens once per repair. The
    // pipe is removed before PipeCount is asked, or the last one would still count itself.
    level_.RemovePipe(this);
    if (auto* global = level_.GlobalParticles())
      global->Spawn("tube.pss", {X() + float(Width()) / 2, Y() + float(Height()) / 2});
    level_.PlaySound("tube");
    StopLeaks(false, true);
    if (level_.PipeCount() < 1) level_.AllPipesRepaired();
  }
  if (value < 0) {
    SetProgress(0);
    return;
  }
  Progress = std::min(value, kMaxProgress);

  // Drop leak pointers whose effect has ended, so a leaking pipe restarts them.
  std::erase_if(Leaks, [this](auto* leak) { return !StillRunning(level_.OwnParticles(), leak); });
  // Both effects start together, once neither is left. A background name beginning with b gives
  // b_tw1.pss and b_tw2.pss.
  if (Progress < 1 && Leaks.empty()) {
    particles::ParticleManager* own = level_.OwnParticles();
    if (!own) return;
    const std::string background = level_.Background();
    const std::string prefix = background.empty() ? std::string() : background.substr(0, 1);
    for (int n = 1; n <= 2; ++n) {
      auto* leak = own->Spawn(prefix + "_tw" + std::to_string(n) + ".pss",
                              {X() + float(Width()) / 2, Y() + float(Height()) - 10});
      if (!leak) continue;
      leak->Name = "dontpaint";  // drawn by the pipe, not by the level's pass
      Leaks.push_back(leak);
    }
  }
}

// Tests the middle of the character's body: it must lie at least 5 pixels inside the pipe's sides
// and more than 15 inside its top and bottom.
bool Pipe::CharacterAtPipe() const {
  const JumpingSprite* character = level_.Character();
  if (!character) return false;
  const IntRect& body = character->CollideRect;
  // In double: the int sum of two edges can overflow.
  const double cx = (double(body.Left) + body.Right) / 2, cy = (double(body.Top) + body.Bottom) / 2;
  return double(CollideRect.Left) <= cx - 5 && double(CollideRect.Right) >= cx + 5 &&
         double(CollideRect.Bottom) > cy + 15 && double(CollideRect.Top) < cy - 15;
}

void Pipe::DoMove(float dt) {
  AnimatedSprite::DoMove(dt);
  CollideRect = {RoundInt(X()), RoundInt(Y()), RoundInt(X() + float(Width())), RoundInt(Y() + float(Height()))};

  if (CharacterAtPipe()) {
    level_.SetCharacterPipe(this);
    if (Prompt && level_.Character()->JumpState == jsNone) level_.ShowHowToPlay();
    if (level_.CharacterRepairing()) {
      SetProgress(Progress + kRepairRate * dt);
      return;
    }
  } else if (level_.CharacterPipe() == this) {
    // Only the registered pipe clears the entry; otherwise a pipe the character is not at would
    // wipe out another one's.
    level_.SetCharacterPipe(nullptr);
  }
  if (Progress > 0 && Progress < 1) SetProgress(Progress - kDecayRate * dt);
}

void Pipe::Draw() {
  AnimatedSprite::Draw();
  if (!Visible()) return;
  plat::Canvas* canvas = Engine().Canvas();
  plat::ImageSet* images = Engine().Images();
  if (!canvas) return;
  if (images && Progress > 0) {
    const std::array<int, 3> alphas = PipeOverlayAlphas(Progress);
    for (int i = 0; i < 3; ++i) {
      if (alphas[std::size_t(i)] < 0) continue;
      const plat::Image* overlay = images->Find(ImageName() + std::to_string(i + 1));
      canvas->DrawColor(overlay, 0, X(), Y(), plat::Argb(alphas[std::size_t(i)]) << 24 | 0xFFFFFF, plat::kBlendAlpha);
    }
  }
  for (particles::ParticleSystem* leak : Leaks)
    if (StillRunning(level_.OwnParticles(), leak)) leak->Render(*canvas, 0, 0);
}

PointF RepairPrompt::DrawnAt() const {
  return {X() + std::cos(SwingAngle) * SwingX, Y() + std::sin(SwingAngle) * SwingY};
}

void RepairPrompt::DoMove(float dt) {
  AnimatedSprite::DoMove(dt);
  SwingAngle += dt * SwingSpeed;
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  while (SwingAngle > kTurn) SwingAngle -= kTurn;
}

// The sprite is moved to the swing position for drawing and then put back, because DrawnAt swings
// about the stored position and the arrow would otherwise drift.
void RepairPrompt::Draw() {
  const float x = X(), y = Y();
  const PointF at = DrawnAt();
  SetX(at.X);
  SetY(at.Y);
  AnimatedSprite::Draw();
  SetX(x);
  SetY(y);
}
