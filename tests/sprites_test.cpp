// The sprite engine and its classes: list order, lifetime, animation, motion
// and jumping, contact shapes, the shadow, the shared helpers, and drawing on
// the software renderer read back pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/game_random.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_image_set.h"
#include "platform/render/sdl_render.h"
#include "sprites/shading_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"

namespace {

// A sprite that writes what happens to it into a shared log.
class Probe : public Sprite {
 public:
  // The log is borrowed, not owned, and the destructor still writes to it. Tests therefore declare
  // the log before the engine, so that it outlives the sprites the engine destroys.
  Probe(SpriteEngine& engine, const std::string& name, std::vector<std::string>* log) : Sprite(engine), log_(log) {
    SetName(name);
  }
  // Runs before the Sprite part is torn down, so Name() can still be read here. The "free" entries
  // give the exact order and number of destructions.
  ~Probe() override { log_->push_back("free " + Name()); }
  // Replaces the base move without calling it, so a probe stays where it is and only leaves an
  // entry. The entry is written before the hook runs, so whatever the hook causes is logged after
  // it.
  void DoMove(float) override {
    log_->push_back("move " + Name());
    if (onMove) onMove();
  }
  void DoCollision(Sprite& other) override { log_->push_back(Name() + " meets " + other.Name()); }

  // Optional hook run inside DoMove, empty by default. It lets a test change the engine's list in
  // the middle of a move pass.
  std::function<void()> onMove;

 private:
  std::vector<std::string>* log_;
};

// Joins the names in list order, which is also drawing order, with single spaces. An empty list
// gives an empty string.
std::string Names(const SpriteEngine& engine) {
  std::string out;
  for (Sprite* sprite : engine.Sprites()) out += (out.empty() ? "" : " ") + sprite->Name();
  return out;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : ", ") + line;
  return out;
}

// Returns the first match in list order, or nullptr. Callers here use the result without a check,
// so the name they pass must belong to a sprite still in the list.
Sprite* Named(const SpriteEngine& engine, const std::string& name) {
  for (Sprite* sprite : engine.Sprites())
    if (sprite->Name() == name) return sprite;
  return nullptr;
}

// ---- the list and the sprites' lifetime

TEST(SpriteEngine, KeepsTheListSortedWithTheNewestOfEqualZInFront) {
  // One action of a scenario. With create set, a sprite is made, named and given its Z; otherwise
  // z is applied to the sprite that already has that name.
  struct Step {
    const char* name;
    int z;
    bool create;  // false: SetZ on the named sprite
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* order;  // drawing order, first drawn first
  };
  // Third case traced: b and c leave a's group for Z 1, giving "a c b". Moving a to Z 1 then puts
  // it before c, at the start of that group, so the order is still "a c b", not "c b a" or "c a
  // b".
  const Case cases[] = {
      {"equal Z: the later one is drawn behind", {{"a", 0, true}, {"b", 0, true}, {"c", 0, true}}, "c b a"},
      {"lower Z first", {{"a", 1, true}, {"b", 0, true}, {"c", 1, true}, {"d", -1, true}}, "d b c a"},
      {"SetZ goes in front of its new group",
       {{"a", 0, true}, {"b", 1, true}, {"c", 1, true}, {"a", 1, false}},
       "a c b"},
      {"SetZ with the same value keeps the place",
       {{"a", 0, true}, {"b", 0, true}, {"c", 0, true}, {"b", 0, false}},
       "c b a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteEngine engine;
    for (const auto& step : c.steps) {
      if (step.create) {
        Sprite* sprite = engine.Create<Sprite>();
        sprite->SetName(step.name);
        // Create has already placed the sprite at its default Z, so for a nonzero z this is a
        // second insertion, while for 0 it has to leave the order alone.
        sprite->SetZ(step.z);
      } else {
        Named(engine, step.name)->SetZ(step.z);
      }
    }
    EXPECT_EQ(Names(engine), c.order);
  }
}

// Kill only marks a sprite. It stays in the list and keeps moving, but takes no part in contacts,
// until FreeDead destroys it and empties the references to it.
TEST(SpriteEngine, AKilledSpriteIsMovedAndSkippedByContactsUntilFreeDead) {
  std::vector<std::string> log;
  SpriteEngine engine;
  auto* a = engine.Create<Probe>("a", &log);
  auto* b = engine.Create<Probe>("b", &log);
  a->CanCollide = b->CanCollide = true;
  a->CollideMode = cmRect;
  // Both sprites can collide and have the same rectangle, so only b's death can make the checks
  // below fail.
  a->CollideRect = b->CollideRect = {0, 0, 10, 10};
  // Taken while both sprites are alive, to show later that freeing b empties refB and leaves refA
  // as it was.
  SpriteRef<Sprite> refA = a, refB = b;

  b->Kill();
  b->Kill();  // ignored
  EXPECT_TRUE(b->Dead());
  EXPECT_EQ(engine.DeadCount(), 1);
  EXPECT_FALSE(a->Collides(*b));
  EXPECT_FALSE(a->Collision(*b));

  engine.Move(0.01f);
  // b comes first because the later of two equal Z stands earlier in the list. The log also shows
  // that the refused collision called no handler, since it has no "meets" entry.
  EXPECT_EQ(Join(log), "move b, move a");
  EXPECT_EQ(engine.Count(), 2);

  engine.FreeDead();
  EXPECT_EQ(Join(log), "move b, move a, free b");
  EXPECT_EQ(Names(engine), "a");
  EXPECT_EQ(refB.get(), nullptr);
  EXPECT_EQ(refA.get(), a);
  engine.FreeDead();  // nothing left to free
  EXPECT_EQ(engine.Count(), 1);
}

TEST(SpriteEngine, DestroysItsSpritesFromTheLastToTheFirst) {
  std::vector<std::string> log;
  {
    SpriteEngine engine;
    engine.Create<Probe>("a", &log);
    engine.Create<Probe>("b", &log)->SetZ(1);
    engine.Create<Probe>("c", &log)->SetZ(-1);
    engine.Create<Probe>("d", &log)->Kill();  // dead but not yet freed
  }
  // The list is "c d a b" at this point: c at -1, then d before a as the newer of the two at 0,
  // then b at 1. Destruction walks it backwards, and d is freed once although it was already
  // marked dead.
  EXPECT_EQ(Join(log), "free b, free a, free d, free c");
}

// Sprites killed here and there, freed in batches: each is destroyed exactly
// once, the others stay in place and reachable.
TEST(SpriteEngine, FreesEachKilledSpriteOnceWhateverOrderTheyDie) {
  const struct {
    const char* kill;  // letters of the sprites to kill before one FreeDead
    const char* left;  // the list afterwards
  } cases[] = {{"", "a b c d e f"}, {"a", "b c d e f"}, {"f", "a b c d e"},
               {"bdf", "a c e"},    {"fca", "b d e"},   {"abcdef", ""}};
  for (const auto& c : cases) {
    std::vector<std::string> log;
    {
      SpriteEngine engine;
      // Made in reverse, because each new sprite of equal Z goes before the older ones. The list
      // then reads "a b c d e f".
      for (const char* n : {"f", "e", "d", "c", "b", "a"}) engine.Create<Probe>(n, &log);
      // The kill string also gives the order of dying: "fca" kills the last sprite first, so the
      // order of deaths differs from the order in the list.
      for (const char* k = c.kill; *k; ++k) Named(engine, std::string(1, *k))->Kill();
      engine.FreeDead();
      EXPECT_EQ(Names(engine), c.left) << c.kill;
      // Nothing has moved yet, so each entry is a destruction and the count must equal the number
      // of letters killed.
      EXPECT_EQ(log.size(), std::strlen(c.kill)) << c.kill;
      // What is left is still whole: it moves once each.
      log.clear();
      engine.Move(0.01f);
      EXPECT_EQ(log.size(), 6 - std::strlen(c.kill)) << c.kill;
      // Emptied again so that the check after the closing brace counts only what the engine's own
      // destructor frees.
      log.clear();
    }
    EXPECT_EQ(log.size(), 6 - std::strlen(c.kill)) << c.kill;  // the engine frees the rest once
  }
}

// A sprite whose construction fails never joins the engine.
TEST(SpriteEngine, ASpriteThatFailsToBuildLeavesNothingBehind) {
  // The Sprite base is fully built before the throw, so it is unwound during Create. Neither the
  // list nor the count of the dead may keep a trace of it.
  struct Faulty : Sprite {
    explicit Faulty(SpriteEngine& engine) : Sprite(engine) { throw std::runtime_error("no picture"); }
  };
  std::vector<std::string> log;
  SpriteEngine engine;
  engine.Create<Probe>("a", &log);
  EXPECT_THROW(engine.Create<Faulty>(), std::runtime_error);
  EXPECT_EQ(Names(engine), "a");
  // A normal create, kill and free after the failure shows that the engine's bookkeeping still
  // works, and that a is not freed by mistake.
  engine.Create<Probe>("b", &log)->Kill();
  engine.FreeDead();
  EXPECT_EQ(Join(log), "free b");
}

TEST(SpriteEngine, AMovePassMovesEverySpriteOnceAndNewSpritesWaitForTheNext) {
  std::vector<std::string> log;
  SpriteEngine engine;
  auto* a = engine.Create<Probe>("a", &log);
  auto* b = engine.Create<Probe>("b", &log);
  // Gives the list "a b", so a moves first and can reorder the list while b is still waiting for
  // its turn.
  b->SetZ(1);
  // a climbs above b and makes a sprite in front of everything during its move.
  a->onMove = [&] {
    // a goes behind b in the list, to a place the pass has not reached yet. A plain walk over the
    // live list could meet a twice or miss b.
    a->SetZ(2);
    engine.Create<Probe>("new", &log)->SetZ(-5);
    a->onMove = nullptr;
  };
  engine.Move(0.01f);
  EXPECT_EQ(Join(log), "move a, move b");
  // The list shows the changes at once, although the new sprite did not move in the pass that
  // created it.
  EXPECT_EQ(Names(engine), "new b a");
  log.clear();
  engine.Move(0.01f);
  EXPECT_EQ(Join(log), "move new, move b, move a");
}

// ---- animation

TEST(AnimatedSprite, PlayModesAtTheEndsOfTheirRange) {
  // Patterns 2..5: AnimStart 2, AnimCount 4.
  struct Case {
    const char* what;
    int mode;
    bool looped;
    float pos, speed, dt;
    int steps;
    float wantPos;
    int wantPattern;
    bool wantAnimating, wantEnded;
    float wantSpeed;
  };
  // Each step adds speed * dt to the position, and patterns 2 to 5 cover positions from 2 up to 6.
  // Looped forward: 5.5 + 10 * 0.1 = 6.5 wraps to 2 and sets AnimEnded. With dt 0.175 the position
  // reaches 7.25, which also wraps to 2 but leaves AnimEnded false. Backward wraps to exactly 5,
  // the start of the last pattern, without setting AnimEnded.
  const Case cases[] = {
      {"forward inside", pmForward, true, 2, 10, 0.25f, 1, 4.5f, 4, true, false, 10},
      {"forward looped wraps to the first", pmForward, true, 5.5f, 10, 0.1f, 1, 2, 2, true, true, 10},
      {"forward overshooting a whole pattern wraps but has not 'ended'", pmForward, true, 5.5f, 10, 0.175f, 1, 2, 2,
       true, false, 10},
      {"forward once stops on its last pattern", pmForward, false, 5.5f, 10, 0.1f, 1, 5, 5, false, true, 10},
      {"backward inside", pmBackward, true, 5, 10, 0.25f, 1, 2.5f, 2, true, false, 10},
      {"backward looped wraps to the last", pmBackward, true, 2.5f, 10, 0.1f, 1, 5, 5, true, false, 10},
      {"backward once stops on the first", pmBackward, false, 2.5f, 10, 0.1f, 1, 2, 2, false, false, 10},
      {"ping-pong looped turns past the last pattern", pmPingPong, true, 4.5f, 10, 0.075f, 1, 5.25f, 5, true, false,
       -10},
      {"ping-pong once runs one further before turning", pmPingPong, false, 4.5f, 10, 0.075f, 1, 5.25f, 5, true, false,
       10},
      // Up 2 -> 6.5 (turn), down to 1.5 (turn, both ends touched): stops at the first.
      {"ping-pong once stops after touching both ends", pmPingPong, false, 2, 10, 0.05f, 20, 2, 2, false, false, 10},
      // Up 2 -> 5.5 (turn, step 7), down to 1.5 (turn, step 15), up 5 steps.
      {"ping-pong looped keeps going", pmPingPong, true, 2, 10, 0.05f, 20, 4, 4, true, false, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteEngine engine;
    auto* s = engine.Create<AnimatedSprite>();
    s->SetAnim("walk", 2, 4, c.speed, c.looped, false, true, c.mode);
    // SetAnim leaves AnimPos alone, so the starting position has to be given separately.
    s->AnimPos = c.pos;
    for (int i = 0; i < c.steps; ++i) s->DoMove(c.dt);
    // Twenty float steps of 0.5 or so may gather rounding error, hence the tolerance. The speed is
    // compared exactly because ping-pong only flips its sign.
    EXPECT_NEAR(s->AnimPos, c.wantPos, 1e-4);
    EXPECT_EQ(s->PatternIndex(), c.wantPattern);
    EXPECT_EQ(s->DoAnimate, c.wantAnimating);
    EXPECT_EQ(s->AnimEnded, c.wantEnded);
    EXPECT_EQ(s->AnimSpeed, c.wantSpeed);
  }
}

TEST(AnimatedSprite, SetAnimKeepsThePositionAndAStoppedAnimationStandsStill) {
  SpriteEngine engine;
  auto* s = engine.Create<AnimatedSprite>();
  s->AnimPos = 3.5f;
  s->SetAnim("jump", 0, 8, 12, false, true, false, pmBackward);
  EXPECT_EQ(s->ImageName(), "jump");
  EXPECT_EQ(s->AnimPos, 3.5f);
  EXPECT_TRUE(s->MirrorX);
  // The pattern index can be set apart from AnimPos. If the stopped sprite still worked its
  // pattern out from the position 3.5, it would fall back to 3 instead of keeping 7.
  s->SetPatternIndex(7);
  s->DoMove(0.1f);  // DoAnimate is false
  EXPECT_EQ(s->AnimPos, 3.5f);
  EXPECT_EQ(s->PatternIndex(), 7);

  // Unlike SetAnim, this takes neither a mirror nor an animate flag, so the values set by the
  // earlier call must survive.
  s->SetAnimPlain("run", 1, 4, 6, true, pmForward);  // mirror and DoAnimate stay
  EXPECT_TRUE(s->MirrorX);
  EXPECT_FALSE(s->DoAnimate);
  EXPECT_EQ(s->AnimStart, 1);
  EXPECT_EQ(s->AnimPlayMode, pmForward);
}

// ---- motion and jumping

TEST(PlayerSprite, SpeedIsClampedAndPointsAlongDirection) {
  struct Case {
    const char* what;
    float minSpeed, maxSpeed, value;
    int direction;
    float speed, vx, vy;
  };
  // Directions divide a full turn into 256 steps: 0 is right, 64 down, 128 left and 192 up, with Y
  // growing downwards. -64 wraps to 192, so it also points up.
  const Case cases[] = {
      {"above the maximum", 0, 100, 150, 0, 100, 100, 0},
      {"below the minimum, heading down", 20, 100, 5, 64, 20, 0, 20},
      {"left", 0, 100, 50, 128, 50, -50, 0},
      {"up", 0, 100, 50, 192, 50, 0, -50},
      {"a negative direction wraps", 0, 100, 50, -64, 50, 0, -50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteEngine engine;
    auto* s = engine.Create<MovingSprite>();
    s->MinSpeed = c.minSpeed;
    s->MaxSpeed = c.maxSpeed;
    s->Direction = c.direction;
    // The limits and the direction are set first because SetSpeed clamps against the former and
    // splits the result into velocities along the latter.
    s->SetSpeed(c.value);
    EXPECT_EQ(s->Speed, c.speed);
    EXPECT_NEAR(s->VelocityX, c.vx, 1e-4);
    EXPECT_NEAR(s->VelocityY, c.vy, 1e-4);
  }
}

TEST(PlayerSprite, AccelerationStopsAtTheMaximumAndMovesByVelocity) {
  SpriteEngine engine;
  auto* s = engine.Create<MovingSprite>();
  s->MaxSpeed = 100;
  s->Acceleration = 400;
  s->Direction = 128;
  // 400 * 0.1 gives 40. The next call would reach 40 + 400 * 0.5 = 240 and is held at 100.
  s->Accelerate(0.1f);
  EXPECT_FLOAT_EQ(s->Speed, 40);
  EXPECT_FLOAT_EQ(s->VelocityX, -40);
  s->Accelerate(0.5f);
  EXPECT_FLOAT_EQ(s->Speed, 100);
  s->DoMove(0.5f);
  // Sprites start at 200, 200, so half a second at -100 ends at X 150. Y gets a tolerance because
  // the sine of a half turn is not exactly zero in floating point.
  EXPECT_FLOAT_EQ(s->X(), 150);
  EXPECT_NEAR(s->Y(), 200, 1e-4);
}

TEST(JumperSprite, AJumpRisesToTheSameHeightAtAnyFrameRate) {
  struct Case {
    float jumpSpeed, gravity, dt;
  };
  // The same jump runs at three frame lengths, from coarse to fine, and a stronger one at the
  // usual 60 frames a second.
  const Case cases[] = {{450, 1150, 0.1f}, {450, 1150, 1 / 60.0f}, {450, 1150, 0.005f}, {780, 1150, 1 / 60.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "jump " << c.jumpSpeed << " at dt " << c.dt);
    SpriteEngine engine;
    auto* s = engine.Create<JumpingSprite>();
    s->SetY(500);
    s->Gravity = c.gravity;
    s->JumpSpeed = c.jumpSpeed;
    // Far above any speed reached here, so the cap cannot bend the path.
    s->MaxFallSpeed = 2000;
    s->DoJump = true;
    float top = 500;
    // The sprite must switch to jsFalling by itself at the top. The limit of 1000 steps turns a
    // jump that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 1000 && s->JumpState != jsFalling; ++i) {
      s->DoMove(c.dt);
      // The request is used up by the first move; if it stayed set, the jump could start again.
      EXPECT_FALSE(s->DoJump);
      // Y grows downwards, so the highest point is the smallest Y.
      top = std::min(top, s->Y());
    }
    ASSERT_EQ(s->JumpState, jsFalling);
    // The path is an exact parabola; the highest frame misses the peak by at most half a frame.
    const float peak = c.jumpSpeed * c.jumpSpeed / (2 * c.gravity);
    // The frame nearest the peak is at most dt / 2 away, which costs gravity * (dt / 2)² / 2, the
    // gravity * dt² / 8 used here. For a jump of 450 the peak is 202500 / 2300, about 88; at dt
    // 0.1 the shortfall may be about 1.44. The extra 0.01 covers rounding.
    EXPECT_NEAR(500 - top, peak, c.gravity * c.dt * c.dt / 8 + 0.01f);
    EXPECT_LE(500 - top, peak + 0.01f);
  }
}

TEST(JumperSprite, FallSpeedIsCappedAndAStandingJumperStaysPut) {
  SpriteEngine engine;
  auto* s = engine.Create<JumpingSprite>();
  s->Gravity = 1000;
  s->MaxFallSpeed = 150;
  s->SetJumpState(jsFalling);
  for (int i = 0; i < 10; ++i) s->DoMove(0.1f);
  EXPECT_FLOAT_EQ(s->VelocityY, 150 + 100);  // capped before the move, then one step of gravity
  // Landing clears the 250 left over from the fall, and in jsNone gravity no longer acts, so the
  // next move leaves Y unchanged.
  s->SetJumpState(jsNone);
  EXPECT_EQ(s->VelocityY, 0);
  const float y = s->Y();
  s->DoMove(0.1f);
  EXPECT_EQ(s->Y(), y);
}

TEST(JumperSprite, SetJumpStateStopsVerticalMotionOnlyOnAChangeToNoneOrFalling) {
  struct Case {
    JumpPhase from, to;
    float wantVelocity;
  };
  // 33 is just a nonzero marker: it must survive a repeated jsFalling and the start of a jump, and
  // be cleared by a real change to jsFalling or jsNone.
  const Case cases[] = {
      {jsJumping, jsFalling, 0},
      {jsFalling, jsNone, 0},
      {jsFalling, jsFalling, 33},
      {jsNone, jsJumping, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.from) << " -> " << int(c.to));
    SpriteEngine engine;
    auto* s = engine.Create<JumpingSprite>();
    // Written directly, not through SetJumpState, so that only the call under test can touch the
    // velocity.
    s->JumpState = c.from;
    s->VelocityY = 33;
    s->SetJumpState(c.to);
    EXPECT_EQ(s->JumpState, c.to);
    EXPECT_EQ(s->VelocityY, c.wantVelocity);
  }
}

TEST(RotateSprite, TurnsWhileItFlies) {
  SpriteEngine engine;
  auto* s = engine.Create<SpinningSprite>();
  s->RotateSpeed = -10;
  s->VelocityX = 20;
  s->DoMove(0.25f);
  // -10 * 0.25 turns it by -2.5, and 20 * 0.25 carries it from the starting X of 200 to 205.
  EXPECT_FLOAT_EQ(s->Angle, -2.5f);
  EXPECT_FLOAT_EQ(s->X(), 205);
}

// ---- contacts

TEST(SpriteContact, ShapesOverlapOnlyWhenTheyReallyOverlap) {
  using Quad = std::array<PointF, 4>;
  // The edge facing the squares is the line x + y = 10. The square from 8, 8 has its nearest
  // corner at sum 16, outside the diamond although the bounding boxes overlap; the corner 4, 4 has
  // sum 8 and lies inside.
  const Quad diamond{{{10, 0}, {0, 10}, {-10, 0}, {0, -10}}};
  // Lists the corners in the same turning direction as the diamond: right along the top, then down
  // and back.
  const auto square = [](float l, float t, float r, float b) { return Quad{{{l, t}, {r, t}, {r, b}, {l, b}}}; };
  struct Case {
    const char* what;
    int mode;
    IntRect ra, rb;
    float distance;
    int radiusA, radiusB;
    Quad qa, qb;
    bool otherCollides, otherDead;
    bool want;
  };
  const IntRect box{0, 0, 10, 10};
  // Right and bottom edges are exclusive, so a box from 0 to 10 shares pixel 9 with one starting
  // at 9 and nothing with one starting at 10. Circles need a distance strictly below the sum of
  // the radii: 10 against 5 + 5 is no contact, against 5 + 6 it is. Two zero radii at one point
  // give 0 < 0, also no contact.
  const Case cases[] = {
      {"rects overlapping by a pixel", cmRect, box, {9, 9, 20, 20}, 0, 0, 0, {}, {}, true, false, true},
      {"rects that only touch", cmRect, box, {10, 0, 20, 10}, 0, 0, 0, {}, {}, true, false, false},
      {"rects touching below", cmRect, box, {0, 10, 10, 20}, 0, 0, 0, {}, {}, true, false, false},
      {"the other does not collide", cmRect, box, box, 0, 0, 0, {}, {}, false, false, false},
      {"the other is dead", cmRect, box, box, 0, 0, 0, {}, {}, true, true, false},
      {"circles that touch", cmCircle, {}, {}, 10, 5, 5, {}, {}, true, false, false},
      {"circles that overlap", cmCircle, {}, {}, 10, 5, 6, {}, {}, true, false, true},
      {"circles of no size at one point", cmCircle, {}, {}, 0, 0, 0, {}, {}, true, false, false},
      {"quads whose boxes overlap but not they",
       cmQuad,
       {},
       {},
       0,
       0,
       0,
       diamond,
       square(8, 8, 12, 12),
       true,
       false,
       false},
      {"quads that overlap", cmQuad, {}, {}, 0, 0, 0, diamond, square(4, 4, 8, 8), true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteEngine engine;
    auto* a = engine.Create<Sprite>();
    auto* b = engine.Create<Sprite>();
    a->CanCollide = true;
    b->CanCollide = c.otherCollides;
    // Only a gets a mode: the sprite whose Collides is called decides which shapes are compared.
    a->CollideMode = c.mode;
    a->CollideRect = c.ra;
    b->CollideRect = c.rb;
    // a keeps its default position, so this offset along X is the distance between the circle
    // centres.
    b->CollidePos = {c.distance, 0};
    a->CollideRadius = c.radiusA;
    b->CollideRadius = c.radiusB;
    a->CollideQuad = c.qa;
    b->CollideQuad = c.qb;
    if (c.otherDead) b->Kill();
    EXPECT_EQ(a->Collides(*b), c.want);
  }
}

TEST(SpriteContact, CollisionCallsBothHandlersAndNeverMeetsItself) {
  std::vector<std::string> log;
  SpriteEngine engine;
  auto* a = engine.Create<Probe>("a", &log);
  auto* b = engine.Create<Probe>("b", &log);
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (Sprite* s : {static_cast<Sprite*>(a), static_cast<Sprite*>(b)}) {
    s->CanCollide = true;
    s->CollideMode = cmRect;
    s->CollideRect = {0, 0, 10, 10};
  }
  // A sprite's rectangle overlaps itself, so only a check for identity can give false here.
  EXPECT_FALSE(a->Collides(*a));
  a->CollisionAll();
  // One call from a alone is enough for both handlers, the caller's first. Neither sprite gets a
  // second entry or meets itself.
  EXPECT_EQ(Join(log), "a meets b, b meets a");
}

// ---- the shadow

TEST(ShadingSprite, TheShadowFollowsItsOwner) {
  SpriteEngine engine;
  auto* s = engine.Create<ShadowedSprite>();
  Sprite* shadow = s->Shadow;
  ASSERT_NE(shadow, nullptr);
  // The shadow is an ordinary sprite in the engine's list, so creating the owner adds two.
  EXPECT_EQ(engine.Count(), 2);
  EXPECT_EQ(shadow->Z(), -4);
  EXPECT_EQ(shadow->Alpha(), 0);
  EXPECT_EQ(shadow->Red() + shadow->Green() + shadow->Blue(), 0);
  EXPECT_FALSE(shadow->CanCollide);

  s->SetX(100);
  s->SetY(50);
  s->SetVisible(false);
  // The shadow stands 14 to the left and 6 above its owner. The position and visibility setters
  // pass their change on at once, with no move in between.
  EXPECT_EQ(shadow->X(), 86);
  EXPECT_EQ(shadow->Y(), 44);
  EXPECT_FALSE(shadow->Visible());

  s->SetAnim("walker", 3, 4, 10, true, true, true, pmForward);
  s->AnimPos = 3;
  s->SetDrawMode(dmRotated);
  s->Angle = 1.5f;
  s->FlipY = true;
  s->VelocityX = 10;
  struct AlphaCase {
    int owner, shadow;
  };
  // The pairs agree with owner * 50 / 255 cut to a whole number: 128 gives 25.1, so 25, and 5
  // gives 0.98, so 0.
  for (const auto& c : {AlphaCase{255, 50}, AlphaCase{128, 25}, AlphaCase{5, 0}}) {
    s->SetAlpha(c.owner);
    // The shadow's look is checked only after a move, which brings it up to date. Three moves of
    // 10 * 0.1 also take the owner's animation from 3 to 6, so the pattern compared below is no
    // longer the first.
    s->DoMove(0.1f);
    EXPECT_EQ(shadow->Alpha(), c.shadow) << "owner alpha " << c.owner;
  }
  EXPECT_EQ(shadow->ImageName(), "walker");
  EXPECT_EQ(shadow->PatternIndex(), s->PatternIndex());
  EXPECT_TRUE(shadow->MirrorX);
  EXPECT_TRUE(shadow->FlipY);
  EXPECT_EQ(shadow->DrawMode(), dmRotated);
  EXPECT_EQ(shadow->Angle, 1.5f);
  EXPECT_FLOAT_EQ(shadow->X(), s->X() - 14);
}

TEST(ShadingSprite, AnOwnerOutlivingItsShadowCarriesOn) {
  SpriteEngine engine;
  auto* s = engine.Create<ShadowedSprite>();
  static_cast<Sprite*>(s->Shadow)->Kill();
  engine.FreeDead();
  // Shadow is a reference that empties itself when the sprite is freed. The setters and DoMove
  // below must all cope with it being empty.
  EXPECT_EQ(s->Shadow.get(), nullptr);
  s->SetX(10);
  s->SetVisible(true);
  s->DoMove(0.1f);
  // The owner does not make itself a new shadow.
  EXPECT_EQ(engine.Count(), 1);
}

// ---- helpers

TEST(SpriteHelpers, RandomNeverLeavesItsRange) {
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
  // A fixed seed makes the run repeatable, so the check that every score turns up cannot fail by
  // chance from one run to the next.
  common::SharedRandom().Seed(7);
  bool seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    const int score = RandomKillScore();
    ASSERT_TRUE(score == 200 || score == 300 || score == 400 || score == 500) << score;
    // Maps the scores 200 to 500 to the slots 0 to 3; the assertion above keeps the index in
    // range.
    seen[(score - 200) / 100] = true;
    const float delay = RandomMonsterDelay(2);
    ASSERT_TRUE(delay >= 7 && delay <= 14) << delay;
    const float chance = RandomChance();
    ASSERT_TRUE(chance >= 0 && chance < 1) << chance;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(SpriteHelpers, RandomSpawnTileTakesOnlyVisibleFloorsInsideTheScreenAndAwayFromTheCharacter) {
  struct TilePlace {
    int kind;
    float x, y;
    bool visible;
  };
  struct Case {
    const char* what;
    std::vector<TilePlace> tiles;
    int avoid;  // index of the character's ground tile, -1 for none
    float distance;
    int want;  // index of the only possible answer, -1 for none
  };
  // Only kind 1 counts as floor. In the first case each other tile breaks one rule: wrong kind,
  // too far left, too high, too low or hidden, while 759, 599 is just inside. In the distance
  // cases the offset 60, 80 is exactly 100 and is refused, whereas 60, 81 is about 100.8 and is
  // taken. The ground tile itself is at distance 0, so it is out as well.
  const Case cases[] = {
      {"only the visible floor inside the screen",
       {{3, 300, 300, true},
        {1, 20, 300, true},
        {1, 300, 60, true},
        {1, 300, 600, true},
        {1, 300, 300, false},
        {1, 759, 599, true},
        {2, 300, 300, true}},
       -1,
       0,
       5},
      {"every floor within the distance of the ground tile", {{1, 300, 300, true}, {1, 360, 380, true}}, 0, 100, -1},
      {"farther than the distance", {{1, 300, 300, true}, {1, 360, 381, true}}, 0, 100, 1},
      {"no tiles at all", {}, -1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteEngine engine;
    std::vector<Tile*> tiles;
    for (const auto& place : c.tiles) {
      auto* tile = engine.Create<Tile>();
      tile->Kind = place.kind;
      tile->SetX(place.x);
      tile->SetY(place.y);
      tile->SetVisible(place.visible);
      tiles.push_back(tile);
    }
    const Sprite* avoid = c.avoid >= 0 ? tiles[std::size_t(c.avoid)] : nullptr;
    // With at most one tile allowed, the answer must be the same whatever the random numbers are.
    for (int seed = 1; seed <= 5; ++seed) {
      common::SharedRandom().Seed(unsigned(seed));
      EXPECT_EQ(RandomSpawnTile(engine, c.distance, avoid), c.want >= 0 ? tiles[std::size_t(c.want)] : nullptr);
    }
  }
}

// ---- drawing

class SpriteDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test draws with a device
    // that did not start.
    ASSERT_TRUE(device.Initialize(plat::DeviceOptions{.headless = true}, &error)) << error;
    canvas = std::make_unique<plat::Canvas>(device.Renderer());
    images = std::make_unique<plat::ImageSet>(device.Renderer());
    // Keeps neighbouring colours from blending when a picture is scaled or rotated, so single
    // pixels can be compared exactly.
    canvas->SetAntialias(false);
    engine = std::make_unique<SpriteEngine>(canvas.get(), images.get());
    // "pair": two 10x10 patterns, the first red on its left half and green on
    // its right, the second blue. "white": one 10x10 picture without a grid.
    std::vector<plat::Argb> pair(20 * 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x)
        pair[std::size_t(y * 20 + x)] = x >= 10 ? 0xFF0000FF : x < 5 ? 0xFFFF0000 : 0xFF00FF00;
    Add("pair", 20, 10, pair, 10, 10);
    Add("white", 10, 10, std::vector<plat::Argb>(100, 0xFFFFFFFF), 0, 0);
  }
  void TearDown() override {
    // The engine was given plain pointers to the canvas and the images, so it goes first. The
    // device, whose renderer both were built on, is a member and is destroyed after this.
    engine.reset();
    images.reset();
    canvas.reset();
  }

  void Add(const std::string& name, int w, int h, const std::vector<plat::Argb>& pixels, int pw, int ph) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Copied row by row because the surface's pitch is in bytes and may be larger than the width
    // of a row.
    for (int y = 0; y < h; ++y)
      std::copy_n(&pixels[std::size_t(y * w)], w,
                  reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch));
    std::string error;
    EXPECT_TRUE(plat::AddSurface(*images, name, s, pw, ph, 0, &error)) << error;
    // The surface still belongs to this function after the picture has been added, so it is freed
    // here.
    SDL_FreeSurface(s);
  }

  plat::Argb Pixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    EXPECT_EQ(SDL_RenderReadPixels(plat::SdlOf(device.Renderer()), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
    // Drops the alpha byte, so expected values are written as plain RRGGBB.
    return p & 0xFFFFFF;
  }

  plat::Device device;
  std::unique_ptr<plat::Canvas> canvas;
  std::unique_ptr<plat::ImageSet> images;
  std::unique_ptr<SpriteEngine> engine;
};

TEST_F(SpriteDrawTest, PicturesLandWhereTheirModesSay) {
  struct Case {
    const char* what;
    std::function<void(Sprite&)> setup;
    int px, py;
    plat::Argb want;
  };
  // The returned function holds copies of its arguments, so it stays usable after this call and
  // can serve as a setup by itself or as the first step of a longer one.
  const auto at = [](const char* image, float x, float y) {
    return [=](Sprite& s) {
      s.SetImageName(image);
      s.SetX(x);
      s.SetY(y);
    };
  };
  // The unscaled picture at 100, 100 covers pixels 100 to 109, red up to 104 and green from 105.
  // The chosen pixels lie inside those halves or just outside the picture.
  const Case cases[] = {
      {"plain: top-left at X, Y", at("pair", 100, 100), 101, 101, 0xFF0000},
      {"plain: nothing above and left", at("pair", 100, 100), 99, 99, 0x000000},
      {"plain: right half", at("pair", 100, 100), 108, 108, 0x00FF00},
      {"second pattern",
       [&](Sprite& s) {
         at("pair", 100, 100)(s);
         s.SetPatternIndex(1);
       },
       101, 101, 0x0000FF},
      {"mirrored",
       [&](Sprite& s) {
         at("pair", 100, 100)(s);
         s.MirrorX = true;
       },
       101, 101, 0x00FF00},
      {"rotated mode centres on X, Y",
       [&](Sprite& s) {
         at("pair", 100, 100)(s);
         // Centring moves the picture to 95 through 104, so 96 is now red and 106, which plain
         // mode would paint, stays black.
         s.SetDrawMode(dmRotated);
       },
       96, 96, 0xFF0000},
      {"rotated mode leaves the old place",
       [&](Sprite& s) {
         at("pair", 100, 100)(s);
         s.SetDrawMode(dmRotated);
       },
       106, 106, 0x000000},
      {"draw mode 7 draws plain",
       [&](Sprite& s) {
         at("pair", 100, 100)(s);
         s.SetDrawMode(7);
       },
       101, 101, 0xFF0000},
      {"scaled about the centre",
       [&](Sprite& s) {
         at("pair", 100, 100)(s);
         // The width grows from 10 to 20 about the centre at 105, so the picture spans 95 to 115
         // and pixel 96 is in its red half. Scaled from the left edge, it would start at 100 and
         // leave that pixel black.
         s.ScaleX = 2;
       },
       96, 105, 0xFF0000},
      {"scaled and mirrored",
       [&](Sprite& s) {
         at("pair", 100, 100)(s);
         s.ScaleX = 2;
         s.MirrorX = true;
       },
       96, 105, 0x00FF00},
      {"colour multiplies the picture",
       [&](Sprite& s) {
         at("white", 100, 100)(s);
         s.SetRed(0);
       },
       105, 105, 0x00FFFF},
      {"alpha 0 shows nothing",
       [&](Sprite& s) {
         at("white", 100, 100)(s);
         s.SetAlpha(0);
       },
       105, 105, 0x000000},
      {"invisible",
       [&](Sprite& s) {
         at("white", 100, 100)(s);
         s.SetVisible(false);
       },
       105, 105, 0x000000},
      {"a pattern index past the last wraps",
       [&](Sprite& s) {
         at("white", 100, 100)(s);
         // "white" has a single pattern, so any index has to come back to it.
         s.SetPatternIndex(7);
       },
       105, 105, 0xFFFFFF},
      {"a missing picture draws nothing", at("nothing", 100, 100), 105, 105, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = engine->Create<Sprite>();
    c.setup(*s);
    device.Clear(plat::kBlack);
    engine->Draw();
    EXPECT_EQ(Pixel(c.px, c.py), c.want);
    // Removes the sprite so that the next case draws alone; the pictures are kept for the whole
    // test.
    s->Kill();
    engine->FreeDead();
  }
}

TEST_F(SpriteDrawTest, OfTwoEqualZTheLaterIsDrawnBehind) {
  auto* first = engine->Create<Sprite>();
  first->SetImageName("pair");
  // Pattern 1 fills the same area as the white picture, so the pixel read below shows which sprite
  // was drawn last.
  first->SetPatternIndex(1);  // blue
  auto* second = engine->Create<Sprite>();
  second->SetImageName("white");
  for (Sprite* s : {first, second}) {
    s->SetX(50);
    s->SetY(50);
  }
  device.Clear(plat::kBlack);
  engine->Draw();
  EXPECT_EQ(Pixel(55, 55), 0x0000FFu);
  // Width is that of one pattern, not of the 20-pixel sheet.
  EXPECT_EQ(first->Width(), 10);
  EXPECT_EQ(first->PatternCount(), 2);
  EXPECT_EQ(second->PatternCount(), 1);
  // Changing to a name with no picture must make the size and the pattern count zero, not leave
  // the old picture's values.
  second->SetImageName("nothing");
  EXPECT_EQ(second->Width(), 0);
  EXPECT_EQ(second->PatternCount(), 0);
}

}  // namespace
