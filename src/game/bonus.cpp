/*
 * Takes a bonus from its random draw to its effect. A carrier holds it until Burst, or a
 * washed-off monster drops it at once; Drop then plans the arc, DoMove flies and lands it and
 * counts its time down, and CollectBy turns it into a collected one. Kill ends both an expired
 * bonus and a collected one, and Collected decides whether the effect applies. Timed effects just
 * add seconds to the level's timers, which CancelTimedEffects cuts short. Particle effects belong
 * to the global manager, so a kept pointer is checked against it before use.
 */
#include "game/bonus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/bonus_kinds.h"
#include "common/rounding.h"
#include "game/level_controller.h"
#include "particles/particle_manager.h"
#include "particles/particle_system.h"
#include "platform/render/canvas.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"

using common::RoundInt;

using namespace kinds;

namespace {

constexpr float kScreenWidth = 800, kScreenHeight = 600;
constexpr int kBonusZ = 41;
constexpr int kFlyingZ = 120;  // in front of the HUD
constexpr float kArcGravity = 460;
constexpr float kDropGravity = 1150;
constexpr float kDropMaxFall = 280;
constexpr float kHopSpeed = 10;
constexpr float kLandingDistance = 40;  // not onto the character's own tile
constexpr float kArcAboveTile = 4;      // the arc ends just above the tile; the bonus drops the rest
// Just above zero, so a cancelled timer still counts as running until the level's next update ends
// it.
constexpr float kCancelledTime = 1e-10f;

// Clamped because the result indexes the per-difficulty seconds of a kind and picks its draw
// table.
int ClampedDifficulty(const LevelController& level) { return std::clamp(level.Host().Difficulty(), 0, 2); }

// Effects may end on their own and be freed by the manager: only follow a
// pointer it still holds.
bool Running(const particles::ParticleManager* manager, const particles::ParticleSystem* system) {
  // Compares addresses only and never reads through the pointer, which may already be dangling.
  if (!manager || !system) return false;
  for (int i = 0; i < manager->Count(); ++i)
    if (manager->Items(i) == system) return true;
  return false;
}

bool FacesLeft(const Plumber& plumber) { return plumber.Stance == asStandLeft || plumber.Stance == asWalkLeft; }

// The character's stream, stopped with its drops left to fall, replaced by
// the weapon's own stream (or by nothing when the weapon has none).
void SwapStream(Plumber& plumber, particles::ParticleManager* manager, WeaponKind weapon) {
  // No live stream means the character is not spraying: nothing is started, only the stale pointer
  // is cleared.
  if (!Running(manager, plumber.Stream)) {
    plumber.Stream = nullptr;
    return;
  }
  plumber.Stream->Stop(false);
  plumber.Stream = nullptr;
  const std::string effect = Plumber::StreamEffect(weapon, !FacesLeft(plumber));
  if (effect.empty()) return;
  const PointF nozzle = plumber.Nozzle();
  plumber.Stream = manager->Spawn(effect, {nozzle.X, nozzle.Y});
}

// A heart is offered only to a hurt character; an unhurt one gets points.
std::int32_t OfferedKind(const LevelController& level, std::int32_t kind) {
  // A kind missing from the table, an entry without a replacement, or a level without a character
  // leaves the kind as it is.
  const BonusKind* entry = FindBonusKind(kind);
  const Plumber* plumber = level.PlumberRef;
  return entry && entry->unhurtGets != 0 && plumber && plumber->Health > 1 ? entry->unhurtGets : kind;
}

// The HUD point a collected bonus flies to; none: it acts where it lies.
std::optional<PointF> FlightTarget(BonusFlight flight) {
  switch (flight) {
    case BonusFlight::Score:
      return hud::kScorePoint;
    case BonusFlight::Hearts:
      return PointF{hud::kHeartsPoint.X + 16, hud::kHeartsPoint.Y + 16};
    case BonusFlight::Lives:
      return hud::kLivesPoint;
    case BonusFlight::Panel:
      return hud::kBonusPoint;
    case BonusFlight::None:
      break;
  }
  return std::nullopt;
}

// ApplyEffect calls this for the three weapon effects only, so the default stands for WaterBalls.
WeaponKind WeaponOf(BonusEffect effect) {
  switch (effect) {
    case BonusEffect::BigFlow:
      return wpBigFlow;
    case BonusEffect::LongFlow:
      return wpLongFlow;
    default:
      return wpBalls;
  }
}

// A w x h rectangle at the sprite's rounded position.
IntRect BoxAt(const Sprite& sprite, int w, int h) {
  // Each edge is rounded on its own, so the box may differ from w by a pixel: x 10.5 with w 31
  // gives the edges 10 and 42.
  return {RoundInt(sprite.X()), RoundInt(sprite.Y()), RoundInt(sprite.X() + float(w)), RoundInt(sprite.Y() + float(h))};
}

// The point that puts a sprite of this size centred on p.
PointF CentredOn(PointF p, const Sprite& sprite) {
  return {p.X - float(sprite.Width()) * 0.5f, p.Y - float(sprite.Height()) * 0.5f};
}

}  // namespace

// ---- Bonus

Bonus::Bonus(SpriteEngine& engine, LevelController& level) : JumpingSprite(engine), level_(level) {
  Carried = true;
  DoJump = false;
  SetVisible(true);
  Collected = false;
  SetZ(kBonusZ);
}

// Also forgets a pointer the manager no longer holds, so callers need only a null test.
particles::ParticleSystem* Bonus::LiveStandEffect() {
  if (!Running(level_.Host().GlobalParticles(), StandEffect)) StandEffect = nullptr;
  return StandEffect;
}

void Bonus::SetKind(std::int32_t kind) {
  Kind = kind;
  const BonusKind* entry = FindBonusKind(kind);
  std::string image = "bonus" + std::to_string(kind);
  if (entry && entry->pictureVariants > 0)
    image = PictureName(*entry) + "." + std::to_string(Random(entry->pictureVariants) + 1);
  SetAnim(image, 0, 0, 6, true, false, true, pmForward);
  AnimCount = PatternCount();
  // Read after SetAnim, since the size comes from the picture just chosen; the bubble centres the
  // bonus by it.
  BonusWidth = Width();
  BonusHeight = Height();
}

// The position and kind must be set beforehand: the arc starts at the current X and Y and is aimed
// using the picture's size.
void Bonus::Drop() {
  Carried = false;
  SetZ(kBonusZ);
  BonusWidth = Width();
  BonusHeight = Height();
  Gravity = kDropGravity;
  JumpSpeed = kHopSpeed;
  MaxFallSpeed = kDropMaxFall;
  CollideMode = cmRect;

  const Plumber* plumber = level_.PlumberRef;
  const Sprite* avoid = plumber ? static_cast<const Sprite*>(plumber->GroundTile.get()) : nullptr;
  if (const Tile* tile = RandomSpawnTile(Engine(), kLandingDistance, avoid)) {
    ArcStartX = X();
    ArcStartY = Y();
    // Centred on the tile: a 32 wide bonus on a 40 wide tile starts 4 pixels in.
    ArcEndX = tile->X() + float(tile->TileWidth() - BonusWidth) / 2;
    ArcEndY = tile->Y() - float(BonusHeight) - kArcAboveTile;
    const float dx = ArcEndX - ArcStartX, dy = ArcEndY - ArcStartY;
    // A squared distance, so this means under about 4.5 pixels. The progress set here is already
    // past the end, and the next DoMove puts the bonus straight at the arc's end.
    if (dx * dx + dy * dy < 20) {
      ArcProgress = 1.0001f;  // close enough: straight down onto the tile
    } else {
      // A parabola through a random apex above the higher end, timed so that
      // the jumper's own gravity carries the bonus along it.
      ArcProgress = 0;
      // At least 50 pixels above both ends, which keeps both square roots positive and the total
      // time above zero.
      const float apex = std::min(ArcStartY, ArcEndY) - 50 - float(Random(50));
      // The usual limit would flatten the parabola: a fall of 150 pixels at this gravity ends at
      // about 371, over the 280 allowed.
      MaxFallSpeed = 1000000;
      Gravity = kArcGravity;
      const float rise = std::sqrt(2 * (ArcStartY - apex) / kArcGravity);
      VelocityY = -kArcGravity * rise;
      JumpState = jsJumping;
      // Time up plus time down. From y 300 to y 400 with the apex at 250 this is 0.47 + 0.81 =
      // 1.27 seconds; an end 100 pixels to the right then needs a VelocityX of about 78.5.
      const float total = rise + std::sqrt(2 * (ArcEndY - apex) / kArcGravity);
      VelocityX = (ArcEndX - ArcStartX) / total;
      ArcSpeed = 1 / total;
    }
    // While this is set, DoMove neither counts the lying time down nor looks for tiles, so the
    // bonus passes through floors on its way.
    Flying = true;
  } else {
    // Nowhere to land: a small hop, then it falls until a tile stops it.
    JumpState = jsNone;
    DoJump = true;
  }
  CanCollide = true;
  // The full time is set now but starts to run only after the arc.
  ShowTime = kLieTime;

  if (particles::ParticleManager* manager = level_.Host().GlobalParticles()) {
    StandEffect = manager->Spawn("bonus_stand.pss", {X() + float(BonusWidth) / 2, Y() + float(BonusHeight) / 2});
    if (StandEffect) StandEffect->Name = "dontpaint";  // drawn with the bonus, behind it
  }
}

void Bonus::DoMove(float dt) {
  float dx = 0, dy = 0;
  // The way to the target is measured before the base class moves anything, and the velocity is
  // zeroed so that only the homing step below moves a collected bonus.
  if (Collected) {
    dx = TargetX - X();
    dy = TargetY - Y();
    Accelerate(dt);
    VelocityX = 0;
    VelocityY = 0;
  }
  JumpingSprite::DoMove(dt);
  // A carried bonus is placed by its carrier and has no time limit.
  if (Carried) return;

  // This also delivers a collected bonus that has no flight: its ShowTime is 0, so the next move
  // takes it below zero and Kill applies the effect.
  if (!Flying) {
    ShowTime -= dt;
    if (ShowTime < 0) {
      Kill();
      return;
    }
  }
  if (particles::ParticleSystem* effect = LiveStandEffect())
    effect->MoveTo({X() + float(BonusWidth) / 2, Y() + float(BonusHeight) / 2}, false);

  if (Collected) {
    const float d = std::sqrt(dx * dx + dy * dy);
    // Ending within one step prevents overshooting and dividing by a zero distance: at speed 1000
    // and dt 0.02, anything within 20 pixels has arrived. A bonus without a flight that was caught
    // in mid-arc ends here too, its target being its own position.
    if (d <= 5 || d <= dt * Speed) {
      Kill();  // arrived: the effect applies
    } else {
      SetX(X() + dt * Speed * dx / d);
      SetY(Y() + dt * Speed * dy / d);
    }
  } else if (Flying) {
    // Progress is only a clock; velocity and gravity do the moving. At the end the position is set
    // exactly, which removes the drift of the frame steps.
    ArcProgress += dt * ArcSpeed;
    if (ArcProgress >= 0.99999f) {
      Flying = false;
      SetX(ArcEndX);
      SetY(ArcEndY);
      VelocityX = 0;
      VelocityY = 0;
      // The remaining few pixels are an ordinary fall, so the tile search below makes the landing.
      JumpState = jsFalling;
      CanCollide = true;
    }
  } else if (CanCollide) {
    // Switches every 0.2 seconds: 3.0 seconds left gives 15, hidden; 2.8 gives 14, shown.
    if (ShowTime < kBlinkTime) SetVisible(RoundInt(ShowTime * 5) % 2 == 0);
    if (JumpState == jsFalling) {
      // Tested against where the bonus is now, so a fast fall cannot skip a thin tile.
      CollideRect = BoxAt(*this, BonusWidth, BonusHeight);
      const std::vector<Sprite*>& sprites = Engine().Sprites();
      for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        const auto* tile = dynamic_cast<const Tile*>(*it);
        if (!tile || !LandingKinds.Contains(tile->Kind) || !Collides(*tile)) continue;
        SetJumpState(jsNone);
        // The loop goes on after a hit and this only ever moves the bonus up, so of several
        // touched tiles the highest one carries it.
        if (tile->Y() - float(BonusHeight) < Y()) SetY(tile->Y() - float(BonusHeight));
      }
    }
  }

  // Refreshed last, after every change of position above, so that others test against where the
  // bonus ended up.
  if (CanCollide) CollideRect = BoxAt(*this, BonusWidth, BonusHeight);
}

void Bonus::Draw() {
  if (Visible()) {
    // Rendered before the sprite to lie behind it, and skipped while the bonus is blinked out.
    if (particles::ParticleSystem* effect = LiveStandEffect())
      if (plat::Canvas* canvas = Engine().Canvas()) effect->Render(*canvas, 0, 0);
  }
  JumpingSprite::Draw();
}

void Bonus::Kill() {
  // Without this a second call would apply the effect twice.
  if (Dead()) return;
  if (Collected) {
    // Any Kill of a collected bonus delivers its effect, even one that comes before it reaches the
    // HUD.
    ApplyEffect();
    if (particles::ParticleManager* manager = level_.Host().GlobalParticles())
      manager->Spawn("bonus_dead.pss", {TargetX + float(BonusWidth) / 2, TargetY + float(BonusHeight) / 2});
  }
  ReleaseStandEffect();
  JumpingSprite::Kill();
}

void Bonus::ReleaseStandEffect() {
  if (particles::ParticleSystem* effect = LiveStandEffect()) {
    effect->Stop(false);
    effect->Name.clear();  // the general pass draws the last twinkles
  }
  StandEffect = nullptr;
}

void Bonus::CollectBy(Plumber& plumber) {
  if (Collected || Dead()) return;
  // The target starts as its own place; flyTo replaces it for kinds that have a place on the HUD.
  TargetX = X();
  TargetY = Y();
  Speed = 0;
  VelocityX = 0;
  VelocityY = 0;
  Acceleration = 500;
  MaxSpeed = 1000;
  SetZ(kFlyingZ);

  auto flyTo = [this](PointF point) {
    const PointF target = CentredOn(point, *this);
    TargetX = target.X;
    TargetY = target.Y;
    ShowTime = kFlyTime;
  };
  const BonusKind* entry = FindBonusKind(Kind);
  const BonusEffect effect = entry ? entry->effect : BonusEffect::None;
  if (effect == BonusEffect::Heart) {
    // Healing happens at pick-up, not on arrival, and does not revive a character without health.
    // Health is raised by a whole FullHealth and then capped there.
    if (plumber.Health > 0) {
      plumber.SetHealth(plumber.Health + Plumber::FullHealth + 0.00001f);
      if (plumber.Health > Plumber::FullHealth) plumber.SetHealth(Plumber::FullHealth);
    }
    level_.HeartsShown = false;  // the hearts come back when the heart arrives
  } else if (effect == BonusEffect::WashAll) {
    // Every monster in play is washed off at once; no score for these.
    const std::vector<Sprite*> sprites = Engine().Sprites();  // washing off may add effects
    for (Sprite* sprite : sprites) {
      auto* foe = dynamic_cast<Foe*>(sprite);
      // Hidden monsters and those still entering are spared.
      if (foe && sprite->Visible() && !foe->FoeEntering()) foe->WashOffFoe();
    }
  }
  const BonusFlight flight = entry ? entry->flight : BonusFlight::None;
  // Earlier timed effects end at pick-up, before the new one has reached the panel and begun.
  if (flight == BonusFlight::Panel) CancelTimedEffects(level_);
  if (const std::optional<PointF> target = FlightTarget(flight)) flyTo(*target);
  else ShowTime = 0;  // applied where the bonus lies, on its next move

  ReleaseStandEffect();  // no twinkles trail a bonus on its way to the HUD
  Collected = true;
  CanCollide = false;
  VelocityX = 0;
  VelocityY = 0;
  SetJumpState(jsNone);
  DoJump = false;
  // A bonus with no flight vanishes at once instead of showing until its next move.
  SetVisible(Visible() && ShowTime > 0);
}

void Bonus::ApplyEffect() {
  Plumber* plumber = level_.PlumberRef;
  LevelHost& host = level_.Host();
  const int difficulty = ClampedDifficulty(level_);
  const BonusKind* entry = FindBonusKind(Kind);
  const BonusEffect effect = entry ? entry->effect : BonusEffect::None;
  // An unknown kind gets no seconds and no effect, yet still asks for its sound below.
  const float seconds = entry ? entry->seconds[std::size_t(difficulty)] : 0;
  switch (effect) {
    case BonusEffect::Score: {
      PlumberHost& scores = host.HostForPlumber();
      // 1000, 2000, 3000 or 4000 points.
      scores.SetScore(scores.GetScore() + 1000 + Random(4) * 1000);
      break;
    }
    case BonusEffect::Heart:
      level_.HeartsShown = true;
      break;
    case BonusEffect::Life:
      host.SetLives(host.GetLives() + 1);
      break;
    case BonusEffect::WaterBalls:
    case BonusEffect::BigFlow:
    case BonusEffect::LongFlow: {
      const WeaponKind weapon = WeaponOf(effect);
      // Time left over from another weapon is dropped; the same weapon again extends its time.
      if (!plumber || plumber->Weapon != weapon) level_.WeaponTime = 0;
      level_.WeaponTime += seconds;
      if (plumber) {
        plumber->Weapon = weapon;
        SwapStream(*plumber, host.GlobalParticles(), weapon);
      }
      break;
    }
    case BonusEffect::ShuffleKeys: {
      // Not once the level is gone: its clearing has already put the keys back.
      if (!level_.Loaded) break;
      level_.KeyShuffleTime += seconds;
      // Ten swaps made directly in the host's keys. Swapping only reorders them, so no key is lost
      // or doubled; a pair may be the same key twice, and an empty list is left alone.
      const std::span<int> keys = host.BoundKeys();
      const int count = int(keys.size());
      for (int n = 0; n < 10; ++n) {
        const int i = Random(count), j = Random(count);
        if (count > 0) std::swap(keys[std::size_t(i)], keys[std::size_t(j)]);
      }
      break;
    }
    case BonusEffect::Rush:
      level_.RushTime += seconds;
      break;
    case BonusEffect::Freeze:
      level_.FreezeTime += seconds;
      break;
    case BonusEffect::Shower:
      // A shower made while the level is being cleared would outlive it.
      if (level_.Loaded) Engine().Create<Shower>();
      break;
    case BonusEffect::WashAll:  // done at pick-up
    case BonusEffect::None:
      break;
  }
  host.PlaySound(BonusSoundName(Kind));
}

// ---- BonusCarrier

std::int32_t DrawBonusKind(int difficulty) { return DrawnBonus(difficulty, Random(BonusDrawTotal(difficulty))).number; }

std::int32_t RandomBonusKind(LevelController& level) {
  return OfferedKind(level, DrawBonusKind(ClampedDifficulty(level)));
}

BonusCarrier::BonusCarrier(SpriteEngine& engine, LevelController& level, std::int32_t kind)
    : MovingSprite(engine), level_(level) {
  SetZ(38);
  // Made here so that a derived constructor can already read the bonus's size.
  auto* bonus = engine.Create<Bonus>(level);
  bonus->SetKind(OfferedKind(level, kind));
  bonus->SetZ(37);  // inside the carrier
  CarriedBonus = bonus;
}

void BonusCarrier::Kill() {
  // The bonus is not collected, so it goes without effect. After a Burst the reference is null and
  // the released bonus survives its carrier.
  if (Bonus* bonus = CarriedBonus) bonus->Kill();
  CarriedBonus = nullptr;
  MovingSprite::Kill();
}

void BonusCarrier::DoMove(float dt) {
  MovingSprite::DoMove(dt);
  if (Bonus* bonus = CarriedBonus) {
    bonus->SetX(X() + OffsetX);
    bonus->SetY(Y() + OffsetY);
  }
  CollideRect = BoxAt(*this, CarrierWidth, CarrierHeight);
  // Gone once it has left the screen the way it travels.
  if ((VelocityX > 0 && X() > kScreenWidth) || (VelocityX < 0 && X() < -float(CarrierWidth)) ||
      (VelocityY > 0 && Y() > kScreenHeight) || (VelocityY < 0 && Y() < -float(CarrierHeight)))
    Kill();
}

void BonusCarrier::Burst() {
  Bonus* bonus = CarriedBonus;
  if (!bonus) return;
  // Cleared before the drop, so that a second Burst does nothing and DoMove stops dragging the
  // bonus along.
  CarriedBonus = nullptr;
  bonus->Drop();
  level_.PlaySound("booble");
}

// ---- BonusBubble

BonusBubble::BonusBubble(SpriteEngine& engine, LevelController& level, std::int32_t kind)
    : BonusCarrier(engine, level, kind) {
  const std::string background = level.Background();
  // The background's first character selects the picture, so each such letter needs its own
  // "_booble" image.
  const std::string image = (background.empty() ? std::string() : background.substr(0, 1)) + "_booble";
  SetAnim(image, 0, 0, 3, true, false, true, pmPingPong);
  AnimCount = PatternCount();
  CollideMode = cmRect;
  CarrierWidth = Width();
  CarrierHeight = Height();
  CanCollide = true;
  VelocityX = 0;
  VelocityY = -50;
  Bonus* bonus = CarriedBonus;
  if (bonus) {
    OffsetX = float(CarrierWidth - bonus->BonusWidth) / 2;
    OffsetY = float(CarrierHeight - bonus->BonusHeight) / 2;
  }
  SetY(kScreenHeight);
  // Keeps the bubble on the screen: with a width of 60, x runs from 60 to 739 and the right edge
  // reaches 799 at most.
  SetX(float(Random(int(kScreenWidth) - 2 * CarrierWidth) + CarrierWidth));
  // Placed by hand because the carrier's DoMove, which does this later, has not run yet.
  if (bonus) {
    bonus->SetX(X() + OffsetX);
    bonus->SetY(Y() + OffsetY);
  }
  CollideRect = BoxAt(*this, CarrierWidth, CarrierHeight);
}

void BonusBubble::Burst() {
  // The release must come first: Kill would take a bonus still carried along with the bubble.
  BonusCarrier::Burst();
  Kill();
}

// ---- Shower

Shower::Shower(SpriteEngine& engine) : MovingSprite(engine) {
  SetAnim("washoff", 0, 0, 4, true, Random(2) > 0, true, pmPingPong);
  AnimCount = PatternCount();
  SetX(float(Random(int(kScreenWidth) - 2 * Width()) + Width()));
  SetY(100 - float(Height()));  // its bottom edge at y = 100
  SetZ(-2);
  // At 234 pixels a second for 5 seconds it falls 1170 pixels, taking its bottom edge from 100 to
  // about 1270, well below the screen.
  VelocityY = kFallSpeed;
  CanCollide = true;
  CollideMode = cmRect;
  LifeTime = kLifeTime;
  CollideRect = BoxAt(*this, Width(), Height());
}

void Shower::DoMove(float dt) {
  MovingSprite::DoMove(dt);
  CollideRect = BoxAt(*this, Width(), Height());
  LifeTime -= dt;
  if (LifeTime < 0) Kill();
}

// ---- level-wide

Bonus* DropMonsterBonus(LevelController& level, const Sprite& monster) {
  auto* bonus = level.Engine().Create<Bonus>(level);
  // Position and kind come before Drop, which reads both.
  bonus->SetX(monster.X());
  bonus->SetY(monster.Y());
  bonus->SetKind(RandomBonusKind(level));
  bonus->Drop();
  return bonus;
}

void CancelTimedEffects(LevelController& level) {
  float* timers[] = {&level.FreezeTime, &level.RushTime, &level.WeaponTime, &level.KeyShuffleTime};
  particles::ParticleManager* manager = level.Host().GlobalParticles();
  // Tested before the timers are cut, so the burst at the panel appears only if something was
  // running.
  if (std::any_of(std::begin(timers), std::end(timers), [](float* t) { return *t > 0; }) && manager)
    manager->Spawn("bonus_dead.pss", {hud::kBonusPoint.X, hud::kBonusPoint.Y});
  for (float* timer : timers)
    if (*timer > 0) *timer = kCancelledTime;
  if (Plumber* plumber = level.PlumberRef) {
    // Set whether or not a weapon timer ran; a stream being sprayed is then replaced to match.
    plumber->Weapon = wpFlow;
    SwapStream(*plumber, manager, wpFlow);
  }
}

void LevelController::CreateBonusBubble(int kind) { engine_.Create<BonusBubble>(*this, kind); }
