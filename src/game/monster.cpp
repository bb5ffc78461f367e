/*
 * Drives a level's monsters: walking, hunting, climbing, shooting, being washed off and coming
 * back. Each frame DoMove picks climbing or hunting, then MoveAlongPath handles entry, attack,
 * path and walking, and ends with SetState, which matches picture and boxes to the state. Washing
 * a monster off puts it into level_.Waiting and lowers level_.ActiveCount; ReactivateOne takes a
 * random one out again, and its EntryTime counts down until Respawn gives it a new place. The
 * LevelController methods at the end build monsters from map records, start their first entry and
 * wash off all active ones.
 */
#include "game/monster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/rounding.h"
#include "game/bonus.h"
#include "game/level_controller.h"
#include "game/pipe.h"
#include "game/projectile.h"
#include "particles/particle_manager.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"

using common::RoundInt;

namespace {

constexpr float kGravity = 1150;
constexpr float kJumpSpeed = 450;
constexpr float kMaxFallSpeed = 280;
constexpr float kEntryFade = 2;      // seconds of fading in at the end of an entry
constexpr float kFirstEntry = 1.9f;  // the fade of a level's first monsters
constexpr float kPathReach = 20;     // a path point counts as reached this close
constexpr float kTurnSlack = 10;
constexpr float kClimbReach = 44;  // the character's floor is this much higher: climb
constexpr float kHuntFloor = 30;   // the character's floor is this close: same floor
constexpr float kAimHeight = 40;
constexpr float kPulseWrap = 314.15926535f;
constexpr float kWeakHealth = 0.5f;

particles::PointF At(float x, float y) { return {x, y}; }

}  // namespace

// ---- Monster

Monster::Monster(SpriteEngine& engine, LevelController& level) : WalkingSprite(engine), level_(level) {
  Health = 0;
  FrightTime = 0;
  AttackKind = 0;
  ReloadTime = 0;
  Shot = false;
  EntryTime = 0;
  GroundTile = nullptr;
  Climbing = Hunting = false;
  WalkSpeed = 0;
  ExitPipe = nullptr;
  SpinSpeed = 0;
  SetDrawMode(dmPlain);
  PulsePhase = 0;
}

// Falls back to the first table entry for an unknown number, so callers can use the reference
// without a check. CreateMonster stores only numbers found in the table.
const kinds::MonsterKind& Monster::KindInfo() const {
  const kinds::MonsterKind* kind = kinds::FindMonsterKind(Kind);
  return kind ? *kind : kinds::kMonsterKinds[0];
}

void Monster::Kill() {
  SetVisible(false);
  WalkingSprite::Kill();
}

void Monster::Draw() { WalkingSprite::Draw(); }

// True when the monster cannot walk, whether by its own speed, the session's factor or a fright
// that stops its kind altogether. SetState then shows the alarm picture, and attacking and chasing
// are off.
bool Monster::IsFrozen() const {
  return std::fabs(WalkSpeed) < 0.0001f || level_.Session().MonsterSpeedFactor < 0.0001f ||
         (FrightTime > 0 && KindInfo().frightFactor < 0.0001f);
}

void Monster::SetHealth(float value) {
  // Made opaque first because SetState shows the splash only above an alpha of 150, and a weak
  // monster's pulse may be below that. A health of exactly zero does not wash it off.
  if (Health > 0 && value < 0) SetAlpha(255);
  Health = value;
  if (value < 0) SetState(msWashedOff);
}

// Also called every frame with the state unchanged, to follow changes in JumpState or freezing.
// The old picture, box and position are therefore saved before anything is touched, to tell
// whether the picture changed and by how much to shift.
void Monster::SetState(MonsterState state) {
  const MonsterState previous = State;
  const std::string oldImage = ImageName();
  const int oldBoxBottom = BoxBottom;
  const float oldY = Y();
  const float oldFootLeft = FootLeft;
  State = state;
  const kinds::MonsterKind& kind = KindInfo();
  const std::string& name = Name();
  // At least one pattern, so an attack ends even without its picture.
  const auto frames = [this](const std::string& image) { return std::max(1, PatternCountOf(Engine(), image)); };

  if (state == msWalkLeft || state == msWalkRight) {
    const bool left = state == msWalkLeft;
    if (DoJump || JumpState == jsJumping) {
      // Rise and fall share the pattern jumpSplit. With a split of 3 and a last pattern of 7,
      // rising uses patterns 0 to 3 at a rate of 18 / 4 = 4.5, and falling uses 3 to 7 at 16 / 5 =
      // 3.2.
      const int count = kind.jumpSplit + 1;
      SetAnim(name + "_jump", 0, count, 18.0f / float(count), false, left, true, pmForward);
    } else if (JumpState == jsFalling) {
      const int count = kind.jumpLastFall - kind.jumpSplit + 1;
      SetAnim(name + "_jump", kind.jumpSplit, count, 16.0f / float(count), false, left, true, pmForward);
    } else if (IsFrozen()) {
      const std::string image = name + "_alarm";
      SetAnim(image, 0, frames(image), 8, false, MirrorX, true, pmForward);
    } else {
      const std::string image = name + "_go";
      SetAnim(image, 0, frames(image), kind.walkFps, true, left, EntryTime <= 0, pmForward);
    }
    Shot = false;
  } else if (state == msWashedOff) {
    // The bookkeeping below must run once per wash-off: a second pass would lower ActiveCount
    // again and list the monster twice in Waiting.
    if (previous != msWashedOff) {
      // A monster that has already dropped to 600 or below, or is mostly faded, goes without
      // splash or sound.
      if (Alpha() > 150 && Y() < 600) {
        if (auto* manager = level_.GlobalParticles())
          manager->Spawn("monster_die.pss",
                         At(X() + float(BoxLeft + BoxRight) / 2, Y() + float(BoxTop + BoxBottom) / 2));
        level_.PlaySound("clap");
      }
      // Written directly, since SetHealth with a negative value would call SetState again.
      Health = -0.1f;
      CanCollide = false;
      VelocityX = VelocityY = 0;
      Speed = 0;
      DoJump = false;
      SetVisible(false);
      GroundTile = nullptr;
      --level_.ActiveCount;
      // The monster joins the list before the draw, so ReactivateOne may pick this very monster.
      // Its nested SetState has then already put State back to walking when this call goes on
      // below.
      level_.Waiting.emplace_back(this);
      if (!level_.Host().LevelFinished() && level_.ActiveCount < level_.MaxActive && !level_.Waiting.empty())
        ReactivateOne();
    }
  } else if (state == msAttack) {
    const std::string image = name + "_fire";
    SetAnim(image, 0, frames(image), 11, false, MirrorX, true, pmForward);
  }

  // Playback restarts only for a different picture. Without this test the call made every frame
  // would hold each animation at its first pattern, and a jump would start over when it turns into
  // a fall.
  if (ImageName() != oldImage) {
    AnimPos = float(AnimStart);
    SetPatternIndex(AnimStart);
  }
  const int width = Width();
  // For a width of 64 the feet span 30 to 34 and the box runs from 64 / 5 = 12 to 256 / 5 = 51.
  FootLeft = float(RoundInt(float(width) / 2 - 2));
  FootRight = float(RoundInt(float(width) / 2 + 2));
  BoxTop = 5;
  BoxBottom = Height() - kind.boxBottomInset;
  BoxLeft = width / 5;
  BoxRight = width * 4 / 5;
  // A new monster has no earlier picture, hence no old box to line up with, and keeps the position
  // it was given.
  if (!oldImage.empty()) {
    // The feet stay where they were when the picture changes size.
    SetX(X() + oldFootLeft - FootLeft);
    // If the box bottom goes from 60 to 80, Y drops by 20, so Y + BoxBottom stays the same.
    SetY(oldY + float(oldBoxBottom - BoxBottom));
  }
}

// Needs at least one entry in Waiting. The monster is only made ready here; its health and its new
// place come later from Respawn, when the entry delay has run down to the fade.
void Monster::ReactivateOne() {
  auto& waiting = level_.Waiting;
  const std::size_t index = waiting.size() >= 2 ? std::size_t(Random(int(waiting.size()))) : 0;
  Sprite* sprite = waiting[index];
  waiting.erase(waiting.begin() + std::ptrdiff_t(index));
  auto* monster = dynamic_cast<Monster*>(sprite);
  if (!monster) return;  // freed with the level
  monster->SetVisible(true);
  monster->FlipY = false;
  monster->FrightTime = 0;
  monster->SpinSpeed = 0;
  monster->SetDrawMode(dmPlain);
  monster->DoJump = false;
  monster->JumpState = jsFalling;
  monster->CanCollide = true;
  monster->EntryTime = RandomMonsterDelay(level_.Host().Difficulty());
  monster->SetAlpha(0);
  // Leaving msWashedOff matters as much as being visible: MoveAlongPath returns at once for a
  // washed-off or hidden monster, and EntryTime would never count down. Alpha 0 keeps it unseen
  // meanwhile.
  monster->SetState(RandomChance() >= 0.5f ? msWalkRight : msWalkLeft);
  monster->VelocityX = monster->VelocityY = 0;
  monster->Angle = 0;
  // Counted from now on, so the place among the active monsters is taken during the delay too.
  ++level_.ActiveCount;
}

void Monster::Respawn(bool place) {
  SetHealth(1.0f);
  SetVisible(true);
  FlipY = false;
  SpinSpeed = 0;
  SetDrawMode(dmPlain);
  Angle = 0;
  DoJump = false;
  JumpState = jsFalling;
  CanCollide = true;
  GroundTile = nullptr;
  SetY(Y() - 2);
  SetAlpha(0);
  VelocityX = VelocityY = 0;

  if (place) {
    bool placed = false;
    const std::vector<Pipe*>& pipes = level_.Pipes;
    if (pipes.size() >= 2) {
      const std::size_t count = pipes.size();
      const std::size_t start = std::size_t(Random(int(count)));
      Pipe* free = nullptr;
      for (std::size_t i = 0; i < count && !free; ++i) {
        // Looks at each pipe once from a random start, wrapping round: with 4 pipes and a start of
        // 3 the order is 3, 0, 1, 2.
        Pipe* pipe = pipes[(start + i) % count];
        if (pipe->Progress <= 0 && !pipe->Occupied) free = pipe;
      }
      // Only the first free pipe is considered. If it is the character's, the monster is placed on
      // a tile instead.
      if (free && free != level_.CharacterPipe()) {
        ExitPipe = free;
        // Reserves the pipe until the fade ends, when MoveAlongPath clears the flag and forgets
        // ExitPipe.
        free->Occupied = true;
        SetX(free->X() + float(free->Width() - Width()) / 2);
        SetY(free->Y() + float(free->Height() - Height()) / 2);
        placed = true;
      }
    }
    if (!placed) {
      const Plumber* plumber = level_.PlumberRef;
      // The tile the character stands on is passed along to be avoided. If no tile comes back, the
      // monster keeps its present position.
      const Sprite* avoid = plumber ? static_cast<const Sprite*>(plumber->GroundTile.get()) : nullptr;
      if (Tile* tile = RandomSpawnTile(Engine(), 80, avoid)) {
        SetX(tile->X() + float(tile->TileWidth()) / 2);
        SetY(tile->Y() - float(Height()) - 8);
        if (auto* manager = level_.GlobalParticles())
          manager->Spawn("clouds.pss", At(X() + float(BoxLeft + BoxRight) / 2, Y() + float(BoxTop + BoxBottom) / 2));
      }
    }
  }
  SavePrevBox();
}

bool Monster::MayAttack() const {
  return level_.Host().HostForPlumber().InGame() && !IsFrozen() && EntryTime <= 0 &&
         (State == msWalkLeft || State == msWalkRight) && JumpState == jsNone && AttackKind != 0 && ReloadTime <= 0;
}

void Monster::Shoot() {
  // Shot is cleared when SetState goes back to walking, which limits an attack to one shot;
  // ReloadTime spaces the attacks themselves.
  if (Shot || ReloadTime > 0 || AttackKind != kAttackShoots) return;
  auto* shot = Engine().Create<Projectile>(&level_.Host().HostForPlumber());
  shot->SetX(X() + float(ShotX));
  shot->SetY(Y() + float(ShotY));
  shot->SetZ(Z() + 1);
  shot->Setup(Name() + "_shot", MirrorX);
  shot->VelocityX = MirrorX ? -kShotSpeed : kShotSpeed;
  shot->LifeTime = kShotLife;
  shot->Damage = 1.0f;
  shot->Targets = tgPlumber;
  if (auto* manager = level_.GlobalParticles())
    manager->Spawn(Name() + (MirrorX ? "_fire_l.pss" : "_fire_r.pss"), At(X() + float(ShotX), Y() + float(ShotY)));
  ReloadTime = kReloadTime;
  Shot = true;
}

// Finds a tile overhead to jump onto and returns its index in the sprite list, or -1. The index is
// good only while that list is unchanged, so use it at once.
int Monster::FindClimbTile() const {
  const int left = RoundInt(X() + FootLeft), right = RoundInt(X() + FootRight);
  // Y grows downwards, so this band lies above the feet: with a box bottom of 500 it runs from 426
  // to 468.
  const int top = CollideRect.Bottom - 74, bottom = CollideRect.Bottom - 32;
  const float footX = X() + (FootLeft + FootRight) / 2;
  const std::vector<Sprite*>& sprites = Engine().Sprites();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const auto* tile = dynamic_cast<const Tile*>(sprites[i]);
    if (!tile || !tile->CanCollide || !ClimbKinds.Contains(tile->Kind)) continue;
    const IntRect& r = tile->CollideRect;
    // The tile must reach more than 4 pixels past both feet. Feet at 100 and 104 need a tile that
    // begins before 96 and ends after 108.
    if (!(r.Left < left - 4 && right + 4 < r.Right)) continue;
    if (!(r.Top < bottom && top < r.Bottom)) continue;
    if (TileSurfaceY(*tile, 0, footX) > float(top)) return int(i);
  }
  return -1;
}

void Monster::MoveAlongPath(float dt) {
  if (!Visible() || State == msWashedOff) return;

  if (Y() > kOffBottom || X() < -float(BoxRight) - kOffLeftMargin || X() > kOffRight) {
    // Must come before the parking below. With Y already at 100, SetState would take the monster
    // for one on screen and play the splash and the sound there.
    SetState(msWashedOff);
    // Parked out of the way until it re-enters (it may already have been
    // picked to re-enter: its entry places it anew).
    SetX(100);
    SetY(100);
    return;
  }

  SavePrevBox();
  // Runs on below zero, which is why readiness is tested with <= 0.
  ReloadTime -= dt;

  float factor = 1;
  if (FrightTime > 0) {
    FrightTime = std::max(0.0f, FrightTime - dt);
    factor = KindInfo().frightFactor;
  }

  if (EntryTime > 0) {
    const float before = EntryTime;
    EntryTime -= dt;
    if (EntryTime < 0) {
      EntryTime = 0;
      SetVisible(true);
      SetAlpha(255);
      if (Pipe* pipe = ExitPipe) pipe->Occupied = false;
      ExitPipe = nullptr;
    } else {
      // Invisible until the last 2 seconds, then fading in: at 1.5 seconds left, alpha is 0.25 *
      // 255 cut to 63.
      SetAlpha(EntryTime > kEntryFade ? 0 : int(std::trunc((1 - EntryTime / kEntryFade) * 255)));
      factor = 0;
      // Comparing the time before and after the step catches the one frame that crosses into the
      // fade, so the monster is placed once. First entries start at 1.9, already inside the fade,
      // and never cross it; EnterMonster calls Respawn for them.
      if (EntryTime <= kEntryFade && before > kEntryFade + 1e-9f) Respawn(true);
      // Not placed yet: an unseen monster stays where it waits instead of
      // falling off the screen, which would start its entry all over again.
      if (EntryTime > kEntryFade) return;
    }
  }
  if (EntryTime == 0) {
    PulsePhase += dt;
    // The wrap is 100 times pi, a whole number of periods of the cosine below, so the pulse does
    // not jump when the phase starts over.
    if (PulsePhase > kPulseWrap) PulsePhase -= kPulseWrap;
    SetAlpha(Health > kWeakHealth ? 255 : int(std::trunc(std::fabs(std::cos(10 * PulsePhase)) * 128)) + 128);
  }

  if (State == msAttack) {
    // AnimCount / 2 is a whole-number division: with 7 patterns the shot comes once AnimPos is
    // above 3, and the attack ends when it equals 6.
    if (AnimPos > float(AnimCount / 2) && ReloadTime <= 0) Shoot();
    if (AnimPos == float(AnimCount - 1)) SetState(MirrorX ? msWalkLeft : msWalkRight);
  } else if (CanAttack()) {
    Attack();
  }

  const int n = int(Path.size());
  if ((State == msWalkLeft || State == msWalkRight) && n > 0) {
    for (int i = 0; i < n; ++i) {
      const float dx = float(Path[std::size_t(i)].x) - X(), dy = float(Path[std::size_t(i)].y) - Y();
      if (dx * dx + dy * dy >= kPathReach * kPathReach) continue;
      // Adding n before the second remainder keeps a negative step in range: with 4 points, i = 0
      // and Step = -1, the first remainder is -1 and the result is 3.
      PathIndex = ((i + Step) % n + n) % n;
      // While climbing or hunting, the path index still advances, but the direction chosen by
      // DoMove is left alone.
      if (!Climbing && !Hunting) {
        const PathPoint& target = Path[std::size_t(PathIndex)];
        if (X() + kTurnSlack < float(target.x)) SetState(msWalkRight);
        else if (X() - kTurnSlack > float(target.x)) SetState(msWalkLeft);
      }
    }
    if (!Climbing && !Hunting && JumpState == jsNone && PathIndex >= 0 && PathIndex < n) {
      const PathPoint& target = Path[std::size_t(PathIndex)];
      // The next point is straight above, within 10 pixels sideways, and there is a tile to land
      // on: jump, and aim for the point after it already.
      if (std::fabs(X() - float(target.x)) < kTurnSlack && Y() - float(target.y) > kTurnSlack && FindClimbTile() >= 0) {
        PathIndex = ((PathIndex + Step) % n + n) % n;
        DoJump = true;
      }
    }
  }

  // No walking in the air or while crouching for a jump. During an entry factor is 0, which makes
  // the step zero as well.
  if (JumpState == jsNone && !DoJump) {
    const float step = WalkSpeed * factor * dt * level_.Session().MonsterSpeedFactor;
    if (State == msWalkLeft) SetX(X() - step);
    if (State == msWalkRight) SetX(X() + step);
  }

  Angle += SpinSpeed * dt;

  // The monster crouches through the first patterns of "_jump" before it
  // leaves the ground.
  const bool holdJump = DoJump && AnimPos < float(KindInfo().jumpSplit);
  // The base class must not see the jump request during the crouch. It is put back afterwards, or
  // SetState would leave the jump picture and the jump would be lost.
  if (holdJump) DoJump = false;
  WalkingSprite::DoMove(dt);
  if (holdJump) DoJump = true;

  SetState(State);
}

void Monster::CollideWithLevel(Sprite& other) {
  if (auto* tile = dynamic_cast<Tile*>(&other)) {
    // Only a tile whose top is more than 10 pixels above the feet acts as a wall. With feet at 500
    // a top at 495 is floor, one at 480 turns the monster round.
    if (SolidKinds.Contains(tile->Kind) && float(tile->CollideRect.Top) < Y() + float(BoxBottom) - 10) {
      // The previous position tells which side the monster came from, give or take 2 pixels: from
      // the tile's right it turns right, from its left it turns left.
      if (PrevLeft + 2 >= tile->CollideRect.Right) SetState(msWalkRight);
      if (tile->CollideRect.Left >= PrevLeft + BoxRight - BoxLeft - 2) SetState(msWalkLeft);
    }
    return;
  }
  if (dynamic_cast<Shower*>(&other)) {
    if (State == msWashedOff || !Visible() || Alpha() <= 200 || FlipY) return;
    if (auto* manager = level_.GlobalParticles())
      manager->Spawn("washoff_splash.pss", At(X() + float(BoxLeft + BoxRight) / 2, Y()));
    // The state is not msWashedOff yet. The monster falls spinning through the level, and
    // MoveAlongPath washes it off once it has left the screen; the score is added right away.
    CanCollide = false;
    GroundTile = nullptr;
    VelocityX = 0;
    VelocityY = kGravity;
    MaxFallSpeed = kGravity;
    Speed = 0;
    DoJump = false;
    JumpState = jsNone;
    Gravity = kGravity;
    SpinSpeed = 10;
    SetDrawMode(dmRotated);
    PlumberHost& host = level_.Host().HostForPlumber();
    host.SetScore(host.GetScore() + RandomKillScore());
    if (auto* manager = host.Particles()) manager->Spawn("score_change.pss", At(ScorePoint.X, ScorePoint.Y));
  }
}

// ---- aiming, climbing, hunting and meeting other monsters

std::optional<bool> Monster::AttackFacing() const {
  if (!MayAttack()) return std::nullopt;
  const Plumber* plumber = level_.PlumberRef;
  if ((Flags & efAimed) && FrightTime <= 0 && plumber) {
    const float feet = Y() + float(BoxBottom), plumberFeet = plumber->Y() + float(plumber->BoxBottom);
    bool inRange = std::fabs(feet - plumberFeet) < kAimHeight;
    if (inRange && (Flags & efRanged)) {
      // Left plus right is twice the box centre, so the difference is halved below. Boxes 100 to
      // 140 and 200 to 240 give 240 and 440, a distance of 100.
      const int own = CollideRect.Left + CollideRect.Right;
      const int theirs = plumber->CollideRect.Left + plumber->CollideRect.Right;
      inRange = float(std::abs(own - theirs)) / 2 < KindInfo().range;
    }
    if (inRange) {
      const bool toTheLeft = X() >= plumber->X();
      // A monster that is not a turner attacks only when it already faces the character.
      if (MirrorX == toTheLeft || (Flags & efTurner)) return toTheLeft;
    }
  }
  if ((Flags & efEager) && FrightTime <= 0) return MirrorX;
  return std::nullopt;
}

void Monster::Attack() {
  // Set before SetState, because the attack picture takes its direction from MirrorX.
  if (const std::optional<bool> facing = AttackFacing()) MirrorX = *facing;
  SetState(msAttack);
}

// Climbing and Hunting are worked out afresh here and must be set before MoveAlongPath, which
// stops steering along the path when either is true.
void Monster::DoMove(float dt) {
  const Plumber* plumber = level_.PlumberRef;
  if (IsFrozen() || !plumber) {
    MoveAlongPath(dt);
    return;
  }
  Climbing = Hunting = false;
  const Tile* plumberGround = plumber->GroundTile;
  const bool walking = State == msWalkLeft || State == msWalkRight;

  if ((Flags & efClimber) && JumpState == jsNone && !DoJump) {
    if (plumberGround && plumberGround->CollideRect.Top < CollideRect.Bottom - kClimbReach) {
      const int index = FindClimbTile();
      if (index >= 0) {
        DoJump = true;
        // FindClimbTile only returns the index of a tile, so the cast result is used without a
        // check.
        const auto* tile = dynamic_cast<const Tile*>(Engine().Items(index));
        if (RightTurnKinds.Contains(tile->Kind)) SetState(msWalkRight);
        else if (LeftTurnKinds.Contains(tile->Kind)) SetState(msWalkLeft);
        else if (Flags & efHunter) SetState(plumber->X() > X() ? msWalkRight : msWalkLeft);
        Climbing = true;
      }
    } else if (plumber->CollideRect.Bottom > CollideRect.Bottom + 10) {
      Climbing = true;  // keeps walking and drops off the ledge
    }
  }

  if ((Flags & efHunter) && State != msAttack && plumber->BlinkTime <= 0 && plumber->Stance != asDying &&
      plumberGround && std::abs(plumberGround->CollideRect.Top - CollideRect.Bottom) <= kHuntFloor) {
    Hunting = true;
    // The direction is chosen only in the first frame of a hunt. Choosing it every frame would
    // turn the monster back each time it had passed the character by 50 pixels.
    if (!WasHunting) {
      if (X() + 50 < plumber->X()) SetState(msWalkRight);
      else if (X() - 50 > plumber->X()) SetState(msWalkLeft);
    }
  }

  if (!(Flags & efClimber) && walking && JumpState == jsNone && !DoJump) {
    if (const Tile* ground = GroundTile) {
      if (RightTurnKinds.Contains(ground->Kind)) SetState(msWalkRight);
      else if (LeftTurnKinds.Contains(ground->Kind)) SetState(msWalkLeft);
    }
  }

  MoveAlongPath(dt);
  WasClimbing = Climbing;
  WasHunting = Hunting;
}

void Monster::DoCollision(Sprite& other) {
  CollideWithLevel(other);
  auto* monster = dynamic_cast<Monster*>(&other);
  if (!monster || monster == this) return;
  // Only two monsters walking the same way are parted. Afterwards their states differ, so the same
  // contact reported from the other side changes nothing.
  if (!(State == msWalkLeft || State == msWalkRight) || State != monster->State) return;
  if (!Visible() || !monster->Visible() || Alpha() <= 128 || monster->Alpha() <= 128) return;
  // The one further left is sent left and the other right. When they stand almost on the same spot
  // neither test holds, and both walk on.
  if (X() + float(BoxLeft) + 10 < monster->X()) {
    SetState(msWalkLeft);
    monster->SetState(msWalkRight);
  } else if (float(monster->CollideRect.Left) < X() - 10) {
    SetState(msWalkRight);
    monster->SetState(msWalkLeft);
  }
}

// ---- the level's monsters

Sprite* LevelController::CreateMonster(const game::MonsterInfo& record) {
  // The low four bits hold the kind and the higher ones behaviour: 99 is 64 + 32 + 3, so kind 3
  // with the climber and hunter bits.
  const kinds::MonsterKind* kind = kinds::FindMonsterKind(record.Kind & 15);
  if (!kind) {
    // Only the kinds of the table have pictures and values; a map naming
    // another is played without that monster.
    std::fprintf(stderr, "level: monster kind %d at (%d, %d) is unknown; left out\n", record.Kind & 15, record.X,
                 record.Y);
    return nullptr;
  }
  auto* monster = Engine().Create<Monster>(*this);
  monster->SetX(float(record.X));
  monster->SetY(float(record.Y));
  monster->SetZ(record.Z);
  monster->Kind = kind->number;
  monster->Health = 1.0f;
  monster->Step = record.Step;
  monster->Path.clear();
  for (const auto& point : record.Path) monster->Path.push_back({point.X, point.Y});
  // The first target matches the walking direction along the path. An empty path can give -1 here,
  // which is harmless because MoveAlongPath checks that there are points first.
  monster->PathIndex = record.Step >= 1 ? 0 : int(monster->Path.size()) - 1;
  monster->SetName(kinds::PictureName(*kind));
  monster->SetImageName("");
  monster->JumpState = jsFalling;
  monster->Gravity = kGravity;
  monster->JumpSpeed = kJumpSpeed;
  monster->MaxFallSpeed = kMaxFallSpeed;
  // Comes after name, kind and JumpState, which choose the picture, and before the collision box
  // and shot position, which are computed from the box fields it sets.
  monster->SetState(record.Step < 0 ? msWalkLeft : msWalkRight);
  monster->CanCollide = true;
  monster->CollideMode = cmRect;
  const float x = monster->X(), y = monster->Y();
  monster->CollideRect = {RoundInt(x + float(monster->BoxLeft)), RoundInt(y + float(monster->BoxTop)),
                          RoundInt(x + float(monster->BoxRight)), RoundInt(y + float(monster->BoxBottom))};

  const int difficulty = Host().Difficulty();
  std::int32_t flags = 0;
  // On difficulty 0 the hunter bit of the map is ignored.
  if (difficulty != 0 && (record.Kind & 32)) flags += efHunter;
  if (record.Kind & 64) flags += efClimber;
  if (record.Kind & 128) flags += efEager;
  flags += efRanged;
  if (kind->aimed) flags += efAimed;
  if (kind->turns) flags += efTurner;
  monster->Flags = flags;

  monster->AttackKind = kind->shoots ? kAttackShoots : 0;
  if (kind->shoots) {
    const int l = monster->BoxLeft, r = monster->BoxRight, t = monster->BoxTop, b = monster->BoxBottom;
    monster->ShotX = (l + r) / 2;
    // shotYDivisor must not be zero for a kind that shoots.
    monster->ShotY = (t + b) / kind->shotYDivisor + kind->shotYPlus;
  }
  // Drawn once per monster, so those of one kind walk at slightly different speeds: slower than
  // the table on difficulty 0, faster on higher ones.
  float speed = kind->walkSpeed;
  if (difficulty <= 0) speed -= float(Random(10));
  else if (difficulty == 1) speed += float(Random(10));
  else speed += float(Random(30));
  monster->WalkSpeed = speed;
  return monster;
}

void LevelController::EnterMonster(Sprite& sprite) {
  auto* monster = dynamic_cast<Monster*>(&sprite);
  if (!monster) return;
  monster->Respawn(true);
  // Set after Respawn, which does not touch EntryTime. Being below the 2-second fade, it makes the
  // monster start to appear at once in the place just chosen.
  monster->EntryTime = kFirstEntry;
}

// Only the active ones: a monster waiting to enter for the first time has
// never been washed off, but is already counted in Waiting.
void LevelController::WashOffMonsters() {
  // Goes through a copy, so changes to the engine's list during SetState cannot disturb the loop.
  // Washing one off can bring another back, which is washed off too if it comes later in the copy.
  const std::vector<Sprite*> sprites = Engine().Sprites();
  for (Sprite* sprite : sprites)
    if (auto* monster = dynamic_cast<Monster*>(sprite))
      if (monster->Visible() && monster->State != msWashedOff) monster->SetState(msWashedOff);
}
