/*
 * Moves the player's character through a frame: gauge, blinking, repair, walking keys, firing, the
 * walker's own move, then the stream's hits. DoMove keeps this order and passes stance changes
 * through SetState, which picks the animation, recomputes the body box and turns or stops the
 * stream. Health below 0 leads through SetState into the dying tumble, while falling past FallOutY
 * is what reports a lost life to the host. Fire and DoMove share the gauge FireLoad and the flag
 * Firing. The stream belongs to the host's particle manager and is only borrowed here.
 */
#include "game/plumber.h"

#include <algorithm>
#include <vector>

#include "common/rounding.h"
#include "game/pipe.h"
#include "game/projectile.h"
#include "particles/particle_manager.h"
#include "particles/particle_system.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"

using common::RoundInt;

namespace {

constexpr float kMaxFallSpeed = 280;
constexpr float kDyingJumpSpeed = 540;
constexpr float kHopJumpSpeed = 225;  // the celebration's low, slow hops
constexpr float kHopGravity = 575;
constexpr float kGaugeFall = 0.5f;  // gauge units per second while not streaming
constexpr float kStreamGrowTime = 0.5f;
constexpr float kWalkingReach = 0.36f;
constexpr float kFrightTime = 0.5f;
constexpr int kStartX = 400, kStartY = 300;
constexpr float kScreenFoot = 600, kScreenRight = 800;
constexpr float kGhostRise = 110;  // pixels a second, the ghost of a life lost in a fall

bool Overlap(const IntRect& a, const IntRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Dying, celebrating and repairing answer no to both this test and FacesRight, so one is not the
// negation of the other.
bool FacesLeft(PlumberStance state) { return state == asStandLeft || state == asWalkLeft; }
bool FacesRight(PlumberStance state) { return state == asStandRight || state == asWalkRight; }
particles::PointF At(PointF p) { return {p.X, p.Y}; }

}  // namespace

float PlumberHost::PipeProgress(const Pipe& pipe) const { return pipe.Progress; }

Plumber::Plumber(SpriteEngine& engine, PlumberHost& host) : WalkingSprite(engine), host_(host) {
  SetX(kStartX);
  SetY(kStartY);
  SetZ(DefaultZ);
  GroundTile = nullptr;
  SetFiring(false);
  Stream = nullptr;
  CollideMode = cmRect;
  DoAnimate = true;
  CanCollide = true;
  WalkSpeed = 180;
  Gravity = kGravity;
  JumpSpeed = kJumpSpeed;
  MaxFallSpeed = kMaxFallSpeed;
  SetJumpState(jsFalling);
  SetState(asStandRight);
  SetHealth(FullHealth);
  Weapon = wpNone;
  FireLoad = 0;
  SetPipe(nullptr);
  MuzzleY = 26;
  MuzzleX = FacesLeft(Stance) ? 0 : Width();
}

// The particle manager owns the stream and may already be gone; Kill is
// where the stream is let go.
Plumber::~Plumber() = default;

void Plumber::SetZ(int z) { WalkingSprite::SetZ(z); }

void Plumber::Draw() { WalkingSprite::Draw(); }

std::string Plumber::StreamEffect(WeaponKind weapon, bool right) {
  const char* base = weapon == wpFlow       ? "flow"
                     : weapon == wpBigFlow  ? "bigflow"
                     : weapon == wpLongFlow ? "longflow"
                                            : "";
  if (!*base) return {};
  return std::string(base) + (right ? "_r.pss" : "_l.pss");
}

void Plumber::SetPipe(Pipe* pipe) { NearPipe = pipe; }

// FiringTime restarts only when firing begins, not on repeated calls, because StreamHits grows the
// stream's reach from it.
void Plumber::SetFiring(bool firing) {
  if (firing && !Firing) FiringTime = 0;
  Firing = firing;
}

void Plumber::StopStream() {
  SetFiring(false);
  if (Stream) {
    Stream->Stop(false);
    Stream = nullptr;
  }
}

void Plumber::Kill() {
  if (Stream) {
    Stream->Stop(true);
    Stream = nullptr;
  }
  if (SpinningSprite* soul = Soul) soul->Kill();
  Soul = nullptr;
  WalkingSprite::Kill();
}

// Ignored while no game is running. Health of exactly 0 still lives; only a value below 0 starts
// the dying stance.
void Plumber::SetHealth(float value) {
  if (!host_.InGame()) return;
  Health = value;
  if (value < 0) SetState(asDying);
}

// Undoes what dying and celebrating leave behind: the ghost, the changed gravity, the disabled
// collisions. Going through SetState also clears the tumble's angle and rotated drawing. The
// character starts out falling, so it lands on whatever is under the start position.
void Plumber::Respawn() {
  SetX(StartX);
  SetY(StartY);
  SetZ(StartZ);
  if (SpinningSprite* soul = Soul) soul->Kill();
  Soul = nullptr;
  Gravity = kGravity;
  MaxFallSpeed = kMaxFallSpeed;
  VelocityX = 0;
  VelocityY = 0;
  GroundTile = nullptr;
  DoJump = false;
  CanCollide = true;
  SetState(StartFacing >= 0 ? asStandRight : asStandLeft);
  SetJumpState(jsFalling);
  SetHealth(FullHealth);
}

// DoMove calls this every frame with the current stance, so repeating a state must not restart it:
// dying, repairing and the celebration's animation are set up on entry only. The box below is
// recomputed on each call, and the shift of X is zero as long as the picture keeps its width.
void Plumber::SetState(PlumberStance state) {
  const PlumberStance prev = Stance;
  const float oldFoot = FootLeft;
  const bool hadImage = !ImageName().empty();
  Stance = state;

  switch (state) {
    case asStandLeft:
    case asStandRight:
    case asWalkLeft:
    case asWalkRight: {
      CanCollide = true;
      Angle = 0;
      SetDrawMode(dmPlain);
      const bool walking = state == asWalkLeft || state == asWalkRight;
      // AnimPos stays: a character that stops walking plays the cycle on to
      // its last frame, the standing pose.
      SetAnim("actor_walk", 0, PatternCountOf(Engine(), "actor_walk"), 10, walking, FacesLeft(state), true, pmForward);
      MuzzleX = FacesLeft(state) ? 0 : Width();
      break;
    }
    case asDying:
      if (prev == asDying) break;
      SetJumpState(jsNone);
      JumpSpeed = kDyingJumpSpeed;
      Gravity = kGravity;
      VelocityY = -kDyingJumpSpeed;
      // Thrown towards the middle of the screen.
      VelocityX = float(Random(50) + 80);
      if (X() > kStartX) VelocityX = -VelocityX;
      DoJump = true;
      // Collisions go off and the ground is let go, so the body drops past the platforms until
      // DoMove sees it below FallOutY.
      CanCollide = false;
      GroundTile = nullptr;
      SetAnim("actor_dead1", 0, PatternCountOf(Engine(), "actor_dead1"), 14, false, FacesLeft(prev), true, pmForward);
      if (SpinningSprite* soul = Soul) soul->Kill();
      Soul = nullptr;
      AnimPos = 0;
      SetDrawMode(dmRotated);
      StopStream();
      host_.PlaySound("dead");
      break;
    case asCelebrating:
      Angle = 0;
      SetDrawMode(dmPlain);
      if (prev != asCelebrating) {
        SetAnim("actor_front", 0, PatternCountOf(Engine(), "actor_front"), 7.7f, true, false, true, pmForward);
        AnimPos = 0;
        StopStream();
      }
      // Every refresh: the character keeps hopping, low and slow.
      DoJump = true;
      JumpSpeed = kHopJumpSpeed;
      Gravity = kHopGravity;
      break;
    case asRepairing:
      if (prev == asRepairing) break;
      SetAnim("actor_repair", 0, PatternCountOf(Engine(), "actor_repair"), 5, true, FacesLeft(prev), true, pmForward);
      StopStream();
      break;
    default:
      break;
  }

  const int w = Width(), h = Height();
  // The body box is the middle third of the picture and the feet a 4-pixel strip at its centre. A
  // picture 60 wide and 80 high gives a box from 20 to 40, feet from 28 to 32 and a bottom at 76.
  BoxLeft = w / 3;
  BoxRight = (w / 3) * 2;
  BoxTop = 16;
  FootLeft = float(RoundInt(w * 0.5 - 2));
  FootRight = float(RoundInt(w * 0.5 + 2));
  BoxBottom = h - 4;
  // A picture of another width keeps the feet where they were.
  if (hadImage) SetX(X() + oldFoot - FootLeft);

  // The stream turns with the character.
  if (FacesRight(prev) != FacesRight(state) && Stream) {
    // Each direction has its own effect, so a turn replaces the running one. Firing and FiringTime
    // are untouched, so the new stream keeps the reach already grown.
    Stream->Stop(false);
    Stream = nullptr;
    if (particles::ParticleManager* manager = host_.Particles())
      Stream = manager->Spawn(StreamEffect(Weapon, !FacesLeft(state)), At(Nozzle()));
  }
}

void Plumber::Fire() {
  switch (Weapon) {
    case wpFlow:
    case wpBigFlow:
    case wpLongFlow: {
      if (Firing) return;
      SetState(Stance);  // refreshes the nozzle
      particles::ParticleManager* manager = host_.Particles();
      Stream = manager ? manager->Spawn(StreamEffect(Weapon, !FacesLeft(Stance)), At(Nozzle())) : nullptr;
      SetFiring(true);
      return;
    }
    case wpBalls: {
      // Firing stays set after a shot until DoMove clears it, as it does on releasing the key, so
      // holding the key does not pour out balls. Each ball also adds BallLoad to the gauge, and
      // from BallRefuseLoad on shots are refused.
      if (Firing || FireLoad >= BallRefuseLoad) {
        host_.PlaySound("fireoff");
        return;
      }
      auto* ball = Engine().Create<Projectile>(&host_);
      const bool right = FacesRight(Stance);
      ball->Setup("fire2", !right);
      ball->SetX(X() + float(MuzzleX) - float(ball->Width() / 2));
      ball->SetY(Y() + float(MuzzleY) - float(ball->Height() / 2));
      ball->SetZ(Z() + 1);
      ball->VelocityX = right ? BallSpeed : -BallSpeed;
      ball->LifeTime = host_.BallLife();
      ball->Damage = 1.0f;
      ball->Targets = tgMonsters;
      SetFiring(true);
      FireLoad += BallLoad;
      host_.PlaySound("fire2");
      return;
    }
    default:
      return;
  }
}

void Plumber::DoMove(float dt) {
  // Must come before anything moves: DoCollision compares tiles with the previous top edge to
  // recognise a ceiling.
  SavePrevBox();

  // Gauge: streams fill it, resting empties it.
  if (Firing) {
    FiringTime += dt;
    if (IsStreamWeapon()) {
      if (FireLoad < StreamStopLimit) FireLoad += dt;
    } else {
      FireLoad -= dt * kGaugeFall;
    }
  } else if (FireLoad > 0) {
    FireLoad -= dt * kGaugeFall;
  }

  // Blinking in quarter-second steps.
  if (BlinkTime > 0) {
    BlinkTime -= dt;
    if (BlinkTime < 0 || Stance == asDying) {
      BlinkTime = 0;
      SetVisible(true);
    } else {
      // Even quarter seconds show the character and odd ones hide it: with 0.75 s left the product
      // is 3, hidden; with 0.5 s it is 2, shown.
      SetVisible(RoundInt(BlinkTime * 4) % 2 == 0);
    }
  }

  const bool inGame = host_.InGame();

  // Pipe.
  if (Pipe* pipe = NearPipe) {
    const float progress = host_.PipeProgress(*pipe);
    if (host_.KeyHeld(akRepair) && progress < 1 && Stance != asDying && Stance != asCelebrating) SetState(asRepairing);
    if (progress >= 1) SetPipe(nullptr);
  }
  // Runs after the block above, which has already let go of a finished pipe, so the repair stance
  // ends in the same frame. Because free is worked out afterwards, the character can walk at once.
  if (Stance == asRepairing) {
    Pipe* pipe = NearPipe;
    if (!host_.KeyHeld(akRepair) || !pipe || host_.PipeProgress(*pipe) >= 1) StandKeepingFacing();
  }

  const bool free = Stance != asDying && Stance != asCelebrating && Stance != asRepairing;

  // Walking keys; holding both walks left.
  if (free && inGame) {
    if (host_.KeyHeld(akRight)) SetState(asWalkRight);
    else if (Stance == asWalkRight) SetState(asStandRight);
    if (host_.KeyHeld(akLeft)) SetState(asWalkLeft);
    else if (Stance == asWalkLeft) SetState(asStandLeft);
  }
  if (Stance == asWalkRight) SetX(X() + WalkSpeed * dt);
  if (Stance == asWalkLeft) SetX(X() - WalkSpeed * dt);

  // Fire key.
  const bool fireHeld = host_.KeyHeld(akFire);
  if (fireHeld && inGame && free) {
    if (IsStreamWeapon()) {
      // Two limits apply: a running stream may go on until the gauge reaches StreamStopLimit, but
      // a new one starts only below StreamStartLimit.
      if ((FireLoad < StreamStopLimit && Firing) || (FireLoad < StreamStartLimit && !Firing)) Fire();
      else host_.PlaySound("fireoff");
    } else {
      Fire();
    }
  }

  // For balls there is no stream to stop, but this also clears Firing when the key is released,
  // which allows the next shot.
  if (Stance == asDying || Stance == asCelebrating ||
      ((Firing || Stream) && (!fireHeld || !inGame || FireLoad >= StreamStopLimit)))
    StopStream();

  if (Firing && IsStreamWeapon() && Stream) {
    const PointF nozzle = Nozzle();
    Stream->X = nozzle.X;
    Stream->Y = nozzle.Y;
  }

  // Holding jump jumps again as soon as the character lands.
  if (host_.KeyHeld(akJump) && inGame && free && JumpState == jsNone) {
    DoJump = true;
    host_.PlaySound("jump");
  }

  if (Stance == asDying) {
    Angle += 10 * dt;
    // The ghost appears once the death animation has passed frame 9, and the Soul check keeps it
    // to one. It takes over the body's fall but drifts and spins the opposite way.
    if (AnimPos > 9 && !Soul) {
      auto* soul = Engine().Create<SpinningSprite>();
      soul->SetAnim("actor_dead2", 0, PatternCountOf(Engine(), "actor_dead2"), 6, false, MirrorX, true, pmForward);
      soul->SetX(X());
      soul->SetY(Y());
      soul->SetZ(Z());
      soul->SetDrawMode(dmRotated);
      soul->RotateSpeed = -10;
      soul->VelocityX = -VelocityX;
      soul->VelocityY = VelocityY;
      soul->Angle = Angle;
      soul->Gravity = Gravity;
      soul->MaxFallSpeed = MaxFallSpeed;
      soul->JumpState = JumpState;
      Soul = soul;
    }
  }

  WalkingSprite::DoMove(dt);
  // Refreshes the box and muzzle after the move, before StreamHits uses the nozzle, and gives a
  // celebrating character its next hop.
  SetState(Stance);

  // Dropped out of sight at the foot of the screen: the lost life's ghost
  // rises there at once, as one does from a tumble, so the loss is seen
  // while the plumber falls on to FallOutY, where the life goes.
  if (Stance != asDying && !Soul && Y() > kScreenFoot) {
    auto* soul = Engine().Create<SpinningSprite>();
    soul->SetAnim("actor_dead2", 0, PatternCountOf(Engine(), "actor_dead2"), 6, false, MirrorX, true, pmForward);
    // Kept wholly on the screen sideways even if the fall was at an edge: a ghost 60 wide is
    // placed between 0 and 740.
    soul->SetX(std::clamp(X(), 0.0f, kScreenRight - float(soul->Width())));
    soul->SetY(kScreenFoot - float(soul->Height()));
    soul->SetZ(Z());
    soul->SetDrawMode(dmRotated);
    soul->RotateSpeed = -2;
    soul->VelocityY = -kGhostRise;
    Soul = soul;
  }

  // Out of the level at the bottom: a lost life, dying or not.
  if (Y() > FallOutY) {
    SetHealth(FullHealth);
    host_.LoseLife();
  }

  if (Firing && IsStreamWeapon() && inGame) StreamHits(dt);
}

void Plumber::StreamHits(float dt) {
  host_.PlaySound(Weapon == wpFlow ? "fire1" : Weapon == wpBigFlow ? "fire_big" : "fire_long");

  // The factors multiply. If StreamLength were 100, a long stream fired for 0.25 s while walking
  // would reach 200 * 0.36 * (0.25 * 1.8 + 0.1) = 39.6 pixels.
  float reach = Weapon == wpLongFlow ? StreamLength * 2 : StreamLength;
  if (Stance == asWalkLeft || Stance == asWalkRight) reach *= kWalkingReach;
  // The stream grows from a tenth of its reach to all of it in half a second.
  if (FiringTime < kStreamGrowTime) reach *= FiringTime * 1.8f + 0.1f;

  const PointF n = Nozzle();
  const float half = StreamHeight / 2.0f;
  if (FacesRight(Stance))
    StreamRect = {RoundInt(n.X), RoundInt(n.Y - half), RoundInt(n.X + reach), RoundInt(n.Y + half)};
  else StreamRect = {RoundInt(n.X - reach), RoundInt(n.Y - half), RoundInt(n.X), RoundInt(n.Y + half)};

  // Scaled by dt, so the harm per second does not depend on the frame rate. The loop has no early
  // exit: the full damage goes to each foe the stream overlaps.
  const float damage = dt * StreamDamageRate * (Weapon == wpBigFlow ? 2 : 1);
  // A copy: bursting and awards may add sprites to the engine.
  const std::vector<Sprite*> sprites = Engine().Sprites();
  for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
    Sprite& sprite = **it;
    if (auto* foe = dynamic_cast<Foe*>(&sprite)) {
      if (sprite.Visible() && !foe->FoeEntering() && sprite.CanCollide && Overlap(sprite.CollideRect, StreamRect)) {
        foe->SetFoeHealth(foe->FoeHealth() - damage);
        foe->SetFoeFright(kFrightTime);
        // Health is read back from the foe after the hit, and the award needs it below 0, the same
        // bound at which a monster is washed off.
        if (foe->FoeHealth() < 0) AwardWashOff(host_, sprite);
      }
    } else if (auto* carrier = dynamic_cast<Burstable*>(&sprite)) {
      if (Overlap(sprite.CollideRect, StreamRect)) carrier->Burst();
    }
  }
}

void Plumber::DoCollision(Sprite& other) {
  WalkingSprite::DoCollision(other);
  if (auto* pickup = dynamic_cast<Pickup*>(&other)) {
    if (Stance != asDying) pickup->CollectBy(*this);
    return;
  }
  // Only a tile whose bottom was above the character's previous top, give or take 2 pixels, counts
  // as a ceiling: with a bottom at 100, a previous top of 99 bumps and 98 does not. Upward speed
  // is negative, so flipping its sign sends the character down equally fast.
  if (auto* tile = dynamic_cast<Tile*>(&other)) {
    // Bumping the head on a ceiling: fall back.
    if (JumpState == jsJumping && SolidKinds.Contains(tile->Kind) && tile->CollideRect.Bottom < PrevTop + 2) {
      VelocityY = -VelocityY;
      NextJumpState = jsFalling;
    }
    return;
  }
  if (auto* foe = dynamic_cast<Foe*>(&other)) {
    if (host_.InGame() && other.Visible() && !foe->FoeWashedOff() && Stance != asDying && BlinkTime <= 0 &&
        !foe->FoeEntering()) {
      SetHealth(Health - BiteDamage);
      // Blinking doubles as the grace period: the BlinkTime test above refuses further bites until
      // it has run out, or contact with a monster would take health on every collision. If this
      // bite was deadly, DoMove ends the blinking at once.
      BlinkTime = BlinkAfterBite;
      host_.PlaySound("bite");
    }
  }
}
