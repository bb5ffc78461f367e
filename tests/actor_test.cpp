// The player's character on small tile layouts built in code: jump and spring
// heights, the water gauge, water balls, stream reach and turning, bites and
// blinking, repairing at a pipe, falling out and coming back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/actor.h"
#include "game/cartridge.h"
#include "game/level_context.h"
#include "game/tube.h"
#include "particles/particle_manager.h"
#include "platform/render/image_set.h"
#include "sprites/tile.h"
#include "support/sprite_kit.h"

namespace {

// Stands in for the game around the character: tests press keys by setting entries of keys,
// indexed by the action, and read back the sounds, the score and the lost life. The sounds pile up
// until a test clears them.
class FakeHost : public TActorHost {
 public:
  bool KeyHeld(TActorKey action) const override { return keys[std::size_t(action)]; }
  bool InGame() const override { return inGame; }
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  particles::TXParticleManager* Particles() override { return &manager; }
  int GetScore() const override { return score; }
  void SetScore(int value) override { score = value; }
  void LoseLife() override { lifeLost = true; }

  std::array<bool, 5> keys{};
  bool inGame = true;
  std::vector<std::string> sounds;
  particles::TXParticleManager manager;
  int score = 0;
  bool lifeLost = false;
};

// A pipe needs a level around it; the character only reads its Progress.
class NoLevel : public TLevelContext {
 public:
  void RemovePipe(TTube*) override {}
  int PipeCount() const override { return 0; }
  std::string Background() const override { return "1_bg"; }
  particles::TXParticleManager* OwnParticles() override { return nullptr; }
  particles::TXParticleManager* GlobalParticles() override { return nullptr; }
  void PlaySound(const std::string&) override {}
  bool BoardCleared() const override { return false; }
  void AllPipesRepaired() override {}
  void ShowHowToPlay() override {}
  const TJumperSprite* Character() const override { return nullptr; }
  bool CharacterRepairing() const override { return false; }
  TTube* CharacterTube() const override { return nullptr; }
  void SetCharacterTube(TTube*) override {}
};

// A monster that stands where it is put and bites whatever touches it.
class Foe : public TAnimatedSprite, public TActorFoe {
 public:
  // The box is taken as given, in world coordinates, and X and Y are left alone, so a test sets
  // the place that is touched and the position separately.
  Foe(TSpriteEngine& engine, TIntRect body) : TAnimatedSprite(engine) {
    CanCollide = true;
    CollideMode = cmRect;
    CollideRect = body;
  }
  bool FoeEntering() const override { return false; }
  bool FoeWashedOff() const override { return false; }
  float FoeHealth() const override { return health; }
  void SetFoeHealth(float value) override { health = value; }
  void SetFoeFright(float) override {}
  // Goes just below 0, so a washed off monster can be told from one whose health a hit brought
  // down to exactly 0.
  void WashOffFoe() override { health = -0.1f; }
  float health = 1;
};

constexpr float kFloorY = 500;

// Builds a small world of blank pictures, an engine, a host and one character. Tests with a table
// of cases call TearDown and SetUp themselves before each case, so no key, sound, tile or gauge
// value carries over; actor then points to the new character, and pointers taken before that must
// not be used.
class ActorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images = std::make_unique<plat::ImageSet>();
    // The engine gets a bare pointer to the image set, so the set is made first here and released
    // last in TearDown.
    engine = std::make_unique<TSpriteEngine>(nullptr, images.get());
    host = std::make_unique<FakeHost>();
    Picture("actor_walk", 64, 80, 10);
    Picture("actor_front", 64, 80, 8);
    Picture("actor_repair", 56, 80, 6);
    Picture("actor_dead1", 64, 80, 12);
    Picture("actor_dead2", 56, 56, 8);
    Picture("fire2", 32, 24, 1);
    // Each stream effect tagged by its emit rate, so a test can tell them apart.
    const char* effects[] = {"flow_l.pss", "flow_r.pss", "bigflow_l.pss", "bigflow_r.pss", "longflow_l.pss",
                             "longflow_r.pss"};
    // The rates follow the order of the list: flow_l gets 1, flow_r 2, and so on to 6 for
    // longflow_r.
    for (int i = 0; i < 6; ++i) {
      particles::TParticleScript script;
      script.EmitRate = i + 1;
      host->manager.AddScript(script, effects[i]);
    }
    actor = engine->Create<TActor>(*host);
  }
  void TearDown() override {
    // The engine goes first because its character was built on a reference to the host.
    engine.reset();
    host.reset();
    images.reset();
  }

  void Picture(const std::string& name, int w, int h, int count) {
    testing_support::AddBlankPicture(*images, name, w, h, count);
  }

  TTile* Tile(int kind, float x, float y, int w, int h) {
    return testing_support::MakeTile(*engine, kind, x, y, w, h);
  }

  // The character standing on a long floor, facing right, armed.
  void StandOnFloor(TWeapon weapon, float x = 300, float floorWidth = 800, float floorX = 0) {
    // The floor must exist before Settle, or there is nothing to land on. The start lies 100
    // pixels above the floor line, so the character arrives by a real fall and landing, which sets
    // its ground tile.
    Tile(kFloorKind, floorX, kFloorY, int(floorWidth), 20);
    actor->StartX = x;
    actor->StartY = kFloorY - 100;
    actor->Respawn();
    actor->Weapon = weapon;
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(Settle());
  }
  // Allows up to 2 seconds of falling in steps of 0.01 and makes no move at all when the character
  // already stands.
  bool Settle() {
    for (int i = 0; i < 200 && actor->JumpState != jsNone; ++i) actor->DoMove(0.01f);
    return actor->JumpState == jsNone;
  }
  void Run(float seconds, float dt = 0.01f) {
    // Stopping half a step early absorbs the rounding in the summed t: 0.5 seconds at 0.01 takes
    // 50 moves, not sometimes 51.
    for (float t = 0; t < seconds - dt / 2; t += dt) actor->DoMove(dt);
  }
  bool Played(const std::string& name) const {
    return std::find(host->sounds.begin(), host->sounds.end(), name) != host->sounds.end();
  }
  int Balls() const {
    int n = 0;
    // Dead balls may still be in the engine's list, so they are left out; each live one adds 1.
    for (TSprite* s : engine->Sprites()) n += dynamic_cast<TCartridge*>(s) && !s->Dead();
    return n;
  }

  std::unique_ptr<plat::ImageSet> images;
  std::unique_ptr<TSpriteEngine> engine;
  std::unique_ptr<FakeHost> host;
  TActor* actor = nullptr;
};

// The expected rises follow from speed squared over twice the gravity of 1150: 450 gives 202500 /
// 2300 = 88.0 pixels for a jump, 780 gives 608400 / 2300 = 264.5 for a spring. Each is tried at a
// short and a long frame, and both must come within 2 pixels, so the height may not depend on the
// step.
TEST_F(ActorTest, JumpAndSpringHeightsAtAnyFrameRate) {
  struct Case {
    bool spring;
    float dt;
    float rise;
  };
  const Case cases[] = {{false, 1 / 60.f, 88.0f}, {false, 0.05f, 88.0f}, {true, 1 / 60.f, 264.5f},
                        {true, 0.05f, 264.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.spring ? "spring" : "jump") << " dt " << c.dt);
    TearDown();
    SetUp();
    float startY = 0;
    if (c.spring) {
      Tile(kSpringKind, 280, kFloorY, 40, 20);
      actor->SetX(268);
      actor->SetY(kFloorY - 150);
      // Falling onto the spring sets the character on it and throws it next move.
      for (int i = 0; i < 400 && !actor->DoJump; ++i) actor->DoMove(c.dt);
      ASSERT_TRUE(actor->DoJump);
      // Taken while the throw is only armed: Y is the resting height on the spring and the rise
      // has not begun.
      startY = actor->Y();
    } else {
      StandOnFloor(wpNone);
      // Pressing jump while falling does nothing.
      host->keys[akJump] = true;
      // Lifting it, setting the falling state and clearing the ground puts the character in
      // mid-air with the key already down. Y grows downward, so a jump would show as a negative
      // VelocityY.
      actor->SetY(actor->Y() - 50);
      actor->SetJumpState(jsFalling);
      actor->GroundTile = nullptr;
      actor->DoMove(c.dt);
      EXPECT_GE(actor->VelocityY, 0);
      host->keys[akJump] = false;
      ASSERT_TRUE(Settle());
      startY = actor->Y();
      host->keys[akJump] = true;
      actor->DoMove(c.dt);
      host->keys[akJump] = false;
      EXPECT_TRUE(Played("jump"));
    }
    float top = startY;
    // The body has to run once before the test: on the spring VelocityY turns negative only with
    // the next move. The loop ends at the highest point, where the speed is no longer upward.
    do {
      actor->DoMove(c.dt);
      top = std::min(top, actor->Y());
    } while (actor->VelocityY < 0);
    EXPECT_NEAR(startY - top, c.rise, 2.0f);
  }
}

// The gauge rises by 1 a second while the stream runs and stops it at 5, so a start at 0 lasts 5
// seconds and a start at 3.4 lasts 1.6. The value 3.4 lies just below the 3.5 under which a stream
// may start.
TEST_F(ActorTest, StreamGaugeTimings) {
  struct Case {
    float startLoad;
    float runs;
  };
  for (const Case& c : {Case{0, 5.0f}, Case{3.4f, 1.6f}}) {
    SCOPED_TRACE(c.startLoad);
    TearDown();
    SetUp();
    StandOnFloor(wpFlow);
    actor->FireLoad = c.startLoad;
    host->keys[akFire] = true;
    const float dt = 0.01f;
    float t = 0;
    // This first move starts the stream and is not counted in t, which the tolerance of 0.03
    // covers.
    actor->DoMove(dt);
    ASSERT_TRUE(actor->Firing);
    ASSERT_NE(actor->Stream, nullptr);
    while (actor->Firing && t < 10) {
      actor->DoMove(dt);
      t += dt;
    }
    EXPECT_NEAR(t, c.runs, 0.03f);
    EXPECT_EQ(actor->Stream, nullptr);
    // Held on, the key only clicks until the gauge has fallen to 3.5 again
    // (3 seconds at 0.5 a second), then the stream starts by itself.
    float idle = 0;
    while (!actor->Firing && idle < 10) {
      // Cleared before every move, so that a click found below belongs to this move and not to an
      // earlier one.
      host->sounds.clear();
      actor->DoMove(dt);
      idle += dt;
      // The move that restarts the stream is exempt, as it need not click.
      if (!actor->Firing) {
        ASSERT_TRUE(Played("fireoff")) << idle;
      }
    }
    EXPECT_NEAR(idle, 3.0f, 0.03f);
  }
}

// Each ball adds 0.999 to the gauge, and one may fly only below 4.001. From empty the fifth starts
// at 3.996 and fits; the sixth would start at 4.995 and is refused.
TEST_F(ActorTest, WaterBallsOnePerPressFiveFromEmpty) {
  StandOnFloor(wpBalls);
  actor->MuzzleY = 50;
  // A step of a millisecond keeps the gauge from draining noticeably between presses, which would
  // let a sixth ball through.
  const float dt = 0.001f;
  // Held for a while: one ball, then clicks.
  host->keys[akFire] = true;
  for (int i = 0; i < 20; ++i) actor->DoMove(dt);
  EXPECT_EQ(Balls(), 1);
  EXPECT_TRUE(Played("fireoff"));
  host->keys[akFire] = false;
  actor->DoMove(dt);
  // Four more presses make five; the sixth is refused.
  for (int press = 0; press < 5; ++press) {
    host->sounds.clear();
    host->keys[akFire] = true;
    actor->DoMove(dt);
    host->keys[akFire] = false;
    actor->DoMove(dt);
    // The ball from the long press counts too, so press 0 makes two and press 3 makes five; press
    // 4 adds none and must click instead.
    EXPECT_EQ(Balls(), std::min(press + 2, 5)) << press;
    EXPECT_EQ(Played("fireoff"), press == 4) << press;
  }
  // Once the gauge (4.995) has fallen below 4.001 a ball flies again.
  Run(1.9f);
  // At 0.5 a second the gauge needs about 1.99 seconds to fall from 4.995 to 4.001. After 1.9 it
  // is near 4.045 and the press is refused; the further 0.1 below brings it under the limit.
  host->keys[akFire] = true;
  actor->DoMove(dt);
  EXPECT_EQ(Balls(), 5);
  host->keys[akFire] = false;
  Run(0.1f);
  host->keys[akFire] = true;
  actor->DoMove(dt);
  EXPECT_EQ(Balls(), 6);
  // The ball leaves the nozzle, centred on it, flying right.
  auto* ball = dynamic_cast<TCartridge*>(engine->Sprites().back());
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->VelocityX, 400);
  EXPECT_EQ(ball->Z(), actor->Z() + 1);
  // The picture fire2 is 24 high, so 12 below the ball's top is its middle, which must lie at the
  // MuzzleY of 50 set above.
  EXPECT_NEAR(ball->Y() + 12, actor->Y() + 50, 0.01f);
}

// Walking cuts the reach to 0.36 of the standing one: 240 becomes 86.4 and 120 becomes 43.2.
TEST_F(ActorTest, StreamReach) {
  struct Case {
    TWeapon weapon;
    bool walking;
    float reach;
  };
  const Case cases[] = {{wpFlow, false, 120}, {wpBigFlow, false, 120}, {wpLongFlow, false, 240},
                        {wpLongFlow, true, 86.4f}, {wpFlow, true, 43.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weapon << (c.walking ? " walking" : " standing"));
    TearDown();
    SetUp();
    // Starts near the left end to leave floor for the cases that walk right while the stream
    // grows.
    StandOnFloor(c.weapon, 100);
    actor->MuzzleY = 50;
    host->keys[akFire] = true;
    host->keys[akRight] = c.walking;
    Run(0.1f);
    // Still growing: a tenth of the reach at first, all of it after half a second.
    EXPECT_LT(actor->StreamRect.Right - actor->StreamRect.Left, c.reach * 0.5f);
    Run(0.5f);
    EXPECT_NEAR(actor->StreamRect.Right - actor->StreamRect.Left, c.reach, 1.0f);
    // Facing right, the stream begins at the right edge of the 64 pixel wide picture, and must
    // keep to it while the character walks.
    EXPECT_EQ(actor->StreamRect.Left, std::lround(actor->X() + 64));
    EXPECT_EQ(actor->StreamRect.Bottom - actor->StreamRect.Top, 60);
  }
}

TEST_F(ActorTest, StreamWashesAndTurnsWithTheCharacter) {
  StandOnFloor(wpFlow, 300);
  actor->MuzzleY = 50;
  // With the character at X 300 the stream runs from 364 to 484, so this box from 380 to 420 lies
  // wholly within its length.
  auto* foe = engine->Create<Foe>(TIntRect{380, 400, 420, 480});
  host->keys[akFire] = true;
  Run(1.0f);
  EXPECT_EQ(actor->Stream->Script.EmitRate, 2);  // flow_r
  // The bounds are loose on purpose: a second of water takes between 0.3 and 0.8 of the health, so
  // one more second is enough to finish the monster.
  EXPECT_LT(foe->health, 1 - 0.3f);
  EXPECT_GT(foe->health, 1 - 0.8f);
  Run(1.0f);
  EXPECT_GT(host->score, 0);  // washed off: rewarded
  // Turning round replaces the effect by the left one at the new nozzle.
  host->keys[akLeft] = true;
  actor->DoMove(0.01f);
  ASSERT_NE(actor->Stream, nullptr);
  EXPECT_EQ(actor->Stream->Script.EmitRate, 1);  // flow_l
  // The nozzle is at the left edge of the picture when facing left, which is why the stream's X
  // equals the character's.
  EXPECT_EQ(actor->MuzzleX, 0);
  EXPECT_FLOAT_EQ(actor->Stream->X, actor->X());
  EXPECT_FLOAT_EQ(actor->Stream->Y, actor->Y() + 50);
}

// Health starts at 1.999 and a bite takes 1.01, leaving 0.989; a second bite brings it below 0 and
// kills. The 2 seconds of blinking in between protect the character although it never leaves the
// monster's box.
TEST_F(ActorTest, BiteThenSecondBiteAfterBlinking) {
  StandOnFloor(wpNone, 300);
  engine->Create<Foe>(TIntRect{320, 420, 360, 480});
  actor->DoMove(0.01f);
  EXPECT_NEAR(actor->Health, 0.989f, 1e-5f);
  EXPECT_FLOAT_EQ(actor->BlinkTime, 2);
  EXPECT_TRUE(Played("bite"));
  float t = 0;
  while (actor->ActorState != asDying && t < 5) {
    actor->DoMove(0.01f);
    t += 0.01f;
    // Stops checking a little before 2 seconds, since the second bite may fall a move earlier or
    // later.
    if (t < 1.98f) {
      ASSERT_NEAR(actor->Health, 0.989f, 1e-5f) << t;
    }
  }
  EXPECT_EQ(actor->ActorState, asDying);
  EXPECT_NEAR(t, 2.0f, 0.03f);
  EXPECT_TRUE(actor->Visible());
  EXPECT_FALSE(actor->CanCollide);
  EXPECT_TRUE(Played("dead"));
  // It falls through everything, loses its soul, and leaves at the bottom.
  while (!host->lifeLost && t < 10) {
    actor->DoMove(0.01f);
    t += 0.01f;
  }
  EXPECT_TRUE(host->lifeLost);
  EXPECT_NE(static_cast<TRotateSprite*>(actor->Soul), nullptr);
}

// The same call is made twice: outside the game SetHealth must leave the health at its starting
// 1.999, inside it must kill.
TEST_F(ActorTest, HealthChangesOnlyInGame) {
  // For example while the pause overlay is up.
  host->inGame = false;
  actor->SetHealth(-1);
  EXPECT_NE(actor->ActorState, asDying);
  EXPECT_FLOAT_EQ(actor->Health, 1.999f);
  host->inGame = true;
  actor->SetHealth(-1);
  EXPECT_EQ(actor->ActorState, asDying);
}

TEST_F(ActorTest, WalkingIntoAPitLosesALifeWithoutDying) {
  // The floor ends at x 200, so walking right from 100 leads over the edge.
  StandOnFloor(wpNone, 100, 200);
  host->keys[akRight] = true;
  float t = 0;
  while (!host->lifeLost && t < 10) {
    actor->DoMove(0.01f);
    t += 0.01f;
  }
  EXPECT_TRUE(host->lifeLost);
  // The life is lost only once the character is far below the floor; its state is still the
  // walking one, as no death took place.
  EXPECT_GT(actor->Y(), 880);
  EXPECT_EQ(actor->ActorState, asWalkRight);
  EXPECT_FALSE(Played("dead"));
}

TEST_F(ActorTest, RespawnFacesTheStartAndIsProtected) {
  for (int facing : {1, 0, -1}) {
    SCOPED_TRACE(facing);
    TearDown();
    SetUp();
    Tile(kFloorKind, 0, kFloorY, 800, 20);
    engine->Create<Foe>(TIntRect{220, 420, 260, 480});
    actor->StartX = 200;
    actor->StartY = 300;
    actor->StartFacing = facing;
    // Dying switches collisions off, so this proves that Respawn restores them along with the
    // state and the position.
    actor->SetHealth(-1);  // dying first
    actor->Respawn();
    actor->BlinkTime = 2;
    // A StartFacing of 0 counts as right.
    EXPECT_EQ(actor->ActorState, facing >= 0 ? asStandRight : asStandLeft);
    EXPECT_EQ(actor->JumpState, jsFalling);
    EXPECT_TRUE(actor->CanCollide);
    EXPECT_FLOAT_EQ(actor->Y(), 300);
    // Ends before the 2 seconds of blinking do, yet leaves time to fall from 300 to the floor
    // beside the monster's box.
    Run(1.9f);
    EXPECT_FLOAT_EQ(actor->Health, 1.999f);  // landed on the monster, not bitten
    EXPECT_EQ(actor->JumpState, jsNone);
  }
}

// Releasing the key ends the repair but keeps the pipe, so it can be taken up again; a Progress of
// 1 ends it and lets go of the pipe even with the key held.
TEST_F(ActorTest, RepairHoldsWhileTheKeyAndThePipeLast) {
  struct Case {
    bool keyHeld;
    float progress;
    TActorState state;
    bool keepsPipe;
  };
  const Case cases[] = {
      {true, 0.5f, asRepairing, true},
      {false, 0.5f, asStandRight, true},
      {true, 1.0f, asStandRight, false},
  };
  NoLevel level;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyHeld << " " << c.progress);
    TearDown();
    SetUp();
    StandOnFloor(wpFlow, 300);
    auto* tube = engine->Create<TTube>(level);
    tube->Progress = c.progress;
    actor->SetTube(tube);
    host->keys[akRepair] = c.keyHeld;
    host->keys[akFire] = true;  // a repairing character does not fire
    Run(0.5f);
    EXPECT_EQ(actor->ActorState, c.state);
    EXPECT_EQ(static_cast<TTube*>(actor->Tube) != nullptr, c.keepsPipe);
    // The fire key is down throughout, so firing must be off during the repair and on again once
    // it has ended.
    EXPECT_EQ(actor->Firing, c.state != asRepairing);
  }
}

// The how-to-play tip stands the character still: a repairing character
// faces the way its picture does, whatever way it walked before.
TEST_F(ActorTest, StandingKeepsTheFacingOfThePicture) {
  struct Case {
    TActorState before;  // walked this way, then repairs
    TActorState stands;
  };
  const Case cases[] = {{asWalkRight, asStandRight}, {asWalkLeft, asStandLeft}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.before));
    TearDown();
    SetUp();
    StandOnFloor(wpNone, 300);
    actor->SetState(c.before);
    actor->SetState(asRepairing);
    // No move is made between the calls, so the keys cannot change the state and only the facing
    // left by SetState decides.
    actor->StandKeepingFacing();
    EXPECT_EQ(actor->ActorState, c.stands);
    EXPECT_EQ(actor->MirrorX, c.stands == asStandLeft);
  }
}

// The repair picture is 56 wide and the others here 64. X and FootLeft may both change with the
// picture, but their sum must not, or the character would slide on its tile. Switching back must
// return to the same place, so repeated repairs cause no drift.
TEST_F(ActorTest, NarrowPictureKeepsTheFeet) {
  StandOnFloor(wpNone, 300);
  const float feet = actor->X() + actor->FootLeft;
  actor->SetState(asRepairing);
  EXPECT_EQ(actor->Width(), 56);
  EXPECT_FLOAT_EQ(actor->X() + actor->FootLeft, feet);
  EXPECT_EQ(actor->BoxLeft, 18);
  EXPECT_EQ(actor->BoxRight, 36);
  EXPECT_EQ(actor->BoxBottom, 76);
  actor->SetState(asStandRight);
  EXPECT_FLOAT_EQ(actor->X() + actor->FootLeft, feet);
}

// Both monsters share one box and differ only in X, 150 and 130, so the distance alone decides
// between them. The nearer is created second, which rules out a result that just takes the first
// in the list.
TEST_F(ActorTest, WaterBallHitsTheNearestMonsterOnly) {
  struct Case {
    const char* what;
    float lifeTime;
    int hit;  // index of the monster hit, -1 for none
  };
  const Case cases[] = {{"nearer of two", 1, 1}, {"life ran out", 0.05f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Foe* foes[] = {engine->Create<Foe>(TIntRect{120, 390, 170, 440}), engine->Create<Foe>(TIntRect{120, 390, 170, 440})};
    foes[0]->SetX(150);
    foes[1]->SetX(130);
    auto* ball = engine->Create<TCartridge>(host.get());
    ball->Setup("fire2", false);
    ball->SetX(100);
    ball->SetY(400);
    ball->VelocityX = 400;
    ball->Targets = tgMonsters;
    ball->LifeTime = c.lifeTime;
    // One move carries the ball 40 pixels, from 100 to 140. A life of 0.05 seconds is over within
    // that move, and then nothing may be hit.
    ball->DoMove(0.1f);
    EXPECT_TRUE(ball->Dead());
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(foes[i]->health, i == c.hit ? 0.0f : 1.0f) << i;
    EXPECT_EQ(host->score, 0);  // at 0 a monster is not washed off yet
  }
}

}  // namespace
