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

#include "game/level_context.h"
#include "game/pipe.h"
#include "game/plumber.h"
#include "game/projectile.h"
#include "particles/particle_manager.h"
#include "platform/render/image_set.h"
#include "sprites/tile.h"
#include "support/sprite_kit.h"

namespace {

class FakeHost : public PlumberHost {
 public:
  bool KeyHeld(PlumberAction action) const override { return keys[std::size_t(action)]; }
  bool InGame() const override { return inGame; }
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  particles::ParticleManager* Particles() override { return &manager; }
  int GetScore() const override { return score; }
  void SetScore(int value) override { score = value; }
  void LoseLife() override { lifeLost = true; }

  std::array<bool, 5> keys{};
  bool inGame = true;
  std::vector<std::string> sounds;
  particles::ParticleManager manager;
  int score = 0;
  bool lifeLost = false;
};

// A pipe needs a level around it; the character only reads its Progress.
class NoLevel : public LevelContext {
 public:
  void RemovePipe(Pipe*) override {}
  int PipeCount() const override { return 0; }
  std::string Background() const override { return "1_bg"; }
  particles::ParticleManager* OwnParticles() override { return nullptr; }
  particles::ParticleManager* GlobalParticles() override { return nullptr; }
  void PlaySound(const std::string&) override {}
  bool BoardCleared() const override { return false; }
  void AllPipesRepaired() override {}
  void ShowHowToPlay() override {}
  const JumpingSprite* Character() const override { return nullptr; }
  bool CharacterRepairing() const override { return false; }
  Pipe* CharacterPipe() const override { return nullptr; }
  void SetCharacterPipe(Pipe*) override {}
};

// A monster that stands where it is put and bites whatever touches it.
class FakeFoe : public AnimatedSprite, public Foe {
 public:
  FakeFoe(SpriteEngine& engine, IntRect body) : AnimatedSprite(engine) {
    CanCollide = true;
    CollideMode = cmRect;
    CollideRect = body;
  }
  bool FoeEntering() const override { return false; }
  bool FoeWashedOff() const override { return false; }
  float FoeHealth() const override { return health; }
  void SetFoeHealth(float value) override { health = value; }
  void SetFoeFright(float) override {}
  void WashOffFoe() override { health = -0.1f; }
  float health = 1;
};

constexpr float kFloorY = 500;

class PlumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images = std::make_unique<plat::ImageSet>();
    engine = std::make_unique<SpriteEngine>(nullptr, images.get());
    host = std::make_unique<FakeHost>();
    Picture("actor_walk", 64, 80, 10);
    Picture("actor_front", 64, 80, 8);
    Picture("actor_repair", 56, 80, 6);
    Picture("actor_dead1", 64, 80, 12);
    Picture("actor_dead2", 56, 56, 8);
    Picture("fire2", 32, 24, 1);
    // Each stream effect tagged by its emit rate, so a test can tell them apart.
    const char* effects[] = {"flow_l.pss",    "flow_r.pss",     "bigflow_l.pss",
                             "bigflow_r.pss", "longflow_l.pss", "longflow_r.pss"};
    for (int i = 0; i < 6; ++i) {
      particles::ParticleScript script;
      script.EmitRate = i + 1;
      host->manager.AddScript(script, effects[i]);
    }
    plumber = engine->Create<Plumber>(*host);
  }
  void TearDown() override {
    engine.reset();
    host.reset();
    images.reset();
  }

  void Picture(const std::string& name, int w, int h, int count) {
    testing_support::AddBlankPicture(*images, name, w, h, count);
  }

  Tile* AddTile(int kind, float x, float y, int w, int h) {
    return testing_support::MakeTile(*engine, kind, x, y, w, h);
  }

  // The character standing on a long floor, facing right, armed.
  void StandOnFloor(WeaponKind weapon, float x = 300, float floorWidth = 800, float floorX = 0) {
    AddTile(kFloorKind, floorX, kFloorY, int(floorWidth), 20);
    plumber->StartX = x;
    plumber->StartY = kFloorY - 100;
    plumber->Respawn();
    plumber->Weapon = weapon;
    ASSERT_TRUE(Settle());
  }
  bool Settle() {
    for (int i = 0; i < 200 && plumber->JumpState != jsNone; ++i) plumber->DoMove(0.01f);
    return plumber->JumpState == jsNone;
  }
  void Run(float seconds, float dt = 0.01f) {
    for (float t = 0; t < seconds - dt / 2; t += dt) plumber->DoMove(dt);
  }
  bool Played(const std::string& name) const {
    return std::find(host->sounds.begin(), host->sounds.end(), name) != host->sounds.end();
  }
  int Balls() const {
    int n = 0;
    for (Sprite* s : engine->Sprites()) n += dynamic_cast<Projectile*>(s) && !s->Dead();
    return n;
  }

  std::unique_ptr<plat::ImageSet> images;
  std::unique_ptr<SpriteEngine> engine;
  std::unique_ptr<FakeHost> host;
  Plumber* plumber = nullptr;
};

TEST_F(PlumberTest, JumpAndSpringHeightsAtAnyFrameRate) {
  struct Case {
    bool spring;
    float dt;
    float rise;
  };
  const Case cases[] = {
      {false, 1 / 60.f, 88.0f}, {false, 0.05f, 88.0f}, {true, 1 / 60.f, 264.5f}, {true, 0.05f, 264.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.spring ? "spring" : "jump") << " dt " << c.dt);
    TearDown();
    SetUp();
    float startY = 0;
    if (c.spring) {
      AddTile(kSpringKind, 280, kFloorY, 40, 20);
      plumber->SetX(268);
      plumber->SetY(kFloorY - 150);
      // Falling onto the spring sets the character on it and throws it next move.
      for (int i = 0; i < 400 && !plumber->DoJump; ++i) plumber->DoMove(c.dt);
      ASSERT_TRUE(plumber->DoJump);
      startY = plumber->Y();
    } else {
      StandOnFloor(wpNone);
      // Pressing jump while falling does nothing.
      host->keys[akJump] = true;
      plumber->SetY(plumber->Y() - 50);
      plumber->SetJumpState(jsFalling);
      plumber->GroundTile = nullptr;
      plumber->DoMove(c.dt);
      EXPECT_GE(plumber->VelocityY, 0);
      host->keys[akJump] = false;
      ASSERT_TRUE(Settle());
      startY = plumber->Y();
      host->keys[akJump] = true;
      plumber->DoMove(c.dt);
      host->keys[akJump] = false;
      EXPECT_TRUE(Played("jump"));
    }
    float top = startY;
    do {
      plumber->DoMove(c.dt);
      top = std::min(top, plumber->Y());
    } while (plumber->VelocityY < 0);
    EXPECT_NEAR(startY - top, c.rise, 2.0f);
  }
}

TEST_F(PlumberTest, StreamGaugeTimings) {
  struct Case {
    float startLoad;
    float runs;
  };
  for (const Case& c : {Case{0, 5.0f}, Case{3.4f, 1.6f}}) {
    SCOPED_TRACE(c.startLoad);
    TearDown();
    SetUp();
    StandOnFloor(wpFlow);
    plumber->FireLoad = c.startLoad;
    host->keys[akFire] = true;
    const float dt = 0.01f;
    float t = 0;
    plumber->DoMove(dt);
    ASSERT_TRUE(plumber->Firing);
    ASSERT_NE(plumber->Stream, nullptr);
    while (plumber->Firing && t < 10) {
      plumber->DoMove(dt);
      t += dt;
    }
    EXPECT_NEAR(t, c.runs, 0.03f);
    EXPECT_EQ(plumber->Stream, nullptr);
    // Held on, the key only clicks until the gauge has fallen to 3.5 again
    // (3 seconds at 0.5 a second), then the stream starts by itself.
    float idle = 0;
    while (!plumber->Firing && idle < 10) {
      host->sounds.clear();
      plumber->DoMove(dt);
      idle += dt;
      if (!plumber->Firing) {
        ASSERT_TRUE(Played("fireoff")) << idle;
      }
    }
    EXPECT_NEAR(idle, 3.0f, 0.03f);
  }
}

TEST_F(PlumberTest, WaterBallsOnePerPressFiveFromEmpty) {
  StandOnFloor(wpBalls);
  plumber->MuzzleY = 50;
  const float dt = 0.001f;
  // Held for a while: one ball, then clicks.
  host->keys[akFire] = true;
  for (int i = 0; i < 20; ++i) plumber->DoMove(dt);
  EXPECT_EQ(Balls(), 1);
  EXPECT_TRUE(Played("fireoff"));
  host->keys[akFire] = false;
  plumber->DoMove(dt);
  // Four more presses make five; the sixth is refused.
  for (int press = 0; press < 5; ++press) {
    host->sounds.clear();
    host->keys[akFire] = true;
    plumber->DoMove(dt);
    host->keys[akFire] = false;
    plumber->DoMove(dt);
    EXPECT_EQ(Balls(), std::min(press + 2, 5)) << press;
    EXPECT_EQ(Played("fireoff"), press == 4) << press;
  }
  // Once the gauge (4.995) has fallen below 4.001 a ball flies again.
  Run(1.9f);
  host->keys[akFire] = true;
  plumber->DoMove(dt);
  EXPECT_EQ(Balls(), 5);
  host->keys[akFire] = false;
  Run(0.1f);
  host->keys[akFire] = true;
  plumber->DoMove(dt);
  EXPECT_EQ(Balls(), 6);
  // The ball leaves the nozzle, centred on it, flying right.
  auto* ball = dynamic_cast<Projectile*>(engine->Sprites().back());
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->VelocityX, 400);
  EXPECT_EQ(ball->Z(), plumber->Z() + 1);
  EXPECT_NEAR(ball->Y() + 12, plumber->Y() + 50, 0.01f);
}

TEST_F(PlumberTest, StreamReach) {
  struct Case {
    WeaponKind weapon;
    bool walking;
    float reach;
  };
  const Case cases[] = {{wpFlow, false, 120},
                        {wpBigFlow, false, 120},
                        {wpLongFlow, false, 240},
                        {wpLongFlow, true, 86.4f},
                        {wpFlow, true, 43.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weapon << (c.walking ? " walking" : " standing"));
    TearDown();
    SetUp();
    StandOnFloor(c.weapon, 100);
    plumber->MuzzleY = 50;
    host->keys[akFire] = true;
    host->keys[akRight] = c.walking;
    Run(0.1f);
    // Still growing: a tenth of the reach at first, all of it after half a second.
    EXPECT_LT(plumber->StreamRect.Right - plumber->StreamRect.Left, c.reach * 0.5f);
    Run(0.5f);
    EXPECT_NEAR(plumber->StreamRect.Right - plumber->StreamRect.Left, c.reach, 1.0f);
    EXPECT_EQ(plumber->StreamRect.Left, std::lround(plumber->X() + 64));
    EXPECT_EQ(plumber->StreamRect.Bottom - plumber->StreamRect.Top, 60);
  }
}

TEST_F(PlumberTest, StreamWashesAndTurnsWithTheCharacter) {
  StandOnFloor(wpFlow, 300);
  plumber->MuzzleY = 50;
  auto* foe = engine->Create<FakeFoe>(IntRect{380, 400, 420, 480});
  host->keys[akFire] = true;
  Run(1.0f);
  EXPECT_EQ(plumber->Stream->Script.EmitRate, 2);  // flow_r
  EXPECT_LT(foe->health, 1 - 0.3f);
  EXPECT_GT(foe->health, 1 - 0.8f);
  Run(1.0f);
  EXPECT_GT(host->score, 0);  // washed off: rewarded
  // Turning round replaces the effect by the left one at the new nozzle.
  host->keys[akLeft] = true;
  plumber->DoMove(0.01f);
  ASSERT_NE(plumber->Stream, nullptr);
  EXPECT_EQ(plumber->Stream->Script.EmitRate, 1);  // flow_l
  EXPECT_EQ(plumber->MuzzleX, 0);
  EXPECT_FLOAT_EQ(plumber->Stream->X, plumber->X());
  EXPECT_FLOAT_EQ(plumber->Stream->Y, plumber->Y() + 50);
}

TEST_F(PlumberTest, BiteThenSecondBiteAfterBlinking) {
  StandOnFloor(wpNone, 300);
  engine->Create<FakeFoe>(IntRect{320, 420, 360, 480});
  plumber->DoMove(0.01f);
  EXPECT_NEAR(plumber->Health, 0.989f, 1e-5f);
  EXPECT_FLOAT_EQ(plumber->BlinkTime, 2);
  EXPECT_TRUE(Played("bite"));
  float t = 0;
  while (plumber->Stance != asDying && t < 5) {
    plumber->DoMove(0.01f);
    t += 0.01f;
    if (t < 1.98f) {
      ASSERT_NEAR(plumber->Health, 0.989f, 1e-5f) << t;
    }
  }
  EXPECT_EQ(plumber->Stance, asDying);
  EXPECT_NEAR(t, 2.0f, 0.03f);
  EXPECT_TRUE(plumber->Visible());
  EXPECT_FALSE(plumber->CanCollide);
  EXPECT_TRUE(Played("dead"));
  // It falls through everything, loses its soul, and leaves at the bottom.
  while (!host->lifeLost && t < 10) {
    plumber->DoMove(0.01f);
    t += 0.01f;
  }
  EXPECT_TRUE(host->lifeLost);
  EXPECT_NE(static_cast<SpinningSprite*>(plumber->Soul), nullptr);
}

TEST_F(PlumberTest, HealthChangesOnlyInGame) {
  // For example while the pause overlay is up.
  host->inGame = false;
  plumber->SetHealth(-1);
  EXPECT_NE(plumber->Stance, asDying);
  EXPECT_FLOAT_EQ(plumber->Health, 1.999f);
  host->inGame = true;
  plumber->SetHealth(-1);
  EXPECT_EQ(plumber->Stance, asDying);
}

TEST_F(PlumberTest, WalkingIntoAPitLosesALifeWithoutDying) {
  StandOnFloor(wpNone, 100, 200);
  host->keys[akRight] = true;
  float t = 0;
  while (!host->lifeLost && t < 10) {
    plumber->DoMove(0.01f);
    t += 0.01f;
  }
  EXPECT_TRUE(host->lifeLost);
  EXPECT_GT(plumber->Y(), 880);
  EXPECT_EQ(plumber->Stance, asWalkRight);
  EXPECT_FALSE(Played("dead"));
}

// The same fall is seen: the life's ghost rises from the foot of the screen
// as soon as the plumber drops out of sight, before the life goes.
TEST_F(PlumberTest, FallingOutOfSightShowsTheLostLifesGhost) {
  StandOnFloor(wpNone, 100, 200);
  host->keys[akRight] = true;
  float t = 0;
  while (plumber->Y() <= 600 && t < 10) {
    EXPECT_EQ(static_cast<SpinningSprite*>(plumber->Soul), nullptr);
    plumber->DoMove(0.01f);
    t += 0.01f;
  }
  SpinningSprite* soul = plumber->Soul;
  ASSERT_NE(soul, nullptr);
  EXPECT_FALSE(host->lifeLost);
  EXPECT_FLOAT_EQ(soul->Y() + float(soul->Height()), 600);
  const float y = soul->Y();
  soul->DoMove(0.5f);
  EXPECT_LT(soul->Y(), y);  // rising into view
}

TEST_F(PlumberTest, RespawnFacesTheStartAndIsProtected) {
  for (int facing : {1, 0, -1}) {
    SCOPED_TRACE(facing);
    TearDown();
    SetUp();
    AddTile(kFloorKind, 0, kFloorY, 800, 20);
    engine->Create<FakeFoe>(IntRect{220, 420, 260, 480});
    plumber->StartX = 200;
    plumber->StartY = 300;
    plumber->StartFacing = facing;
    plumber->SetHealth(-1);  // dying first
    plumber->Respawn();
    plumber->BlinkTime = 2;
    EXPECT_EQ(plumber->Stance, facing >= 0 ? asStandRight : asStandLeft);
    EXPECT_EQ(plumber->JumpState, jsFalling);
    EXPECT_TRUE(plumber->CanCollide);
    EXPECT_FLOAT_EQ(plumber->Y(), 300);
    Run(1.9f);
    EXPECT_FLOAT_EQ(plumber->Health, 1.999f);  // landed on the monster, not bitten
    EXPECT_EQ(plumber->JumpState, jsNone);
  }
}

TEST_F(PlumberTest, RepairHoldsWhileTheKeyAndThePipeLast) {
  struct Case {
    bool keyHeld;
    float progress;
    PlumberStance state;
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
    auto* pipe = engine->Create<Pipe>(level);
    pipe->Progress = c.progress;
    plumber->SetPipe(pipe);
    host->keys[akRepair] = c.keyHeld;
    host->keys[akFire] = true;  // a repairing character does not fire
    Run(0.5f);
    EXPECT_EQ(plumber->Stance, c.state);
    EXPECT_EQ(static_cast<Pipe*>(plumber->NearPipe) != nullptr, c.keepsPipe);
    EXPECT_EQ(plumber->Firing, c.state != asRepairing);
  }
}

// The how-to-play tip stands the character still: a repairing character
// faces the way its picture does, whatever way it walked before.
TEST_F(PlumberTest, StandingKeepsTheFacingOfThePicture) {
  struct Case {
    PlumberStance before;  // walked this way, then repairs
    PlumberStance stands;
  };
  const Case cases[] = {{asWalkRight, asStandRight}, {asWalkLeft, asStandLeft}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.before));
    TearDown();
    SetUp();
    StandOnFloor(wpNone, 300);
    plumber->SetState(c.before);
    plumber->SetState(asRepairing);
    plumber->StandKeepingFacing();
    EXPECT_EQ(plumber->Stance, c.stands);
    EXPECT_EQ(plumber->MirrorX, c.stands == asStandLeft);
  }
}

TEST_F(PlumberTest, NarrowPictureKeepsTheFeet) {
  StandOnFloor(wpNone, 300);
  const float feet = plumber->X() + plumber->FootLeft;
  plumber->SetState(asRepairing);
  EXPECT_EQ(plumber->Width(), 56);
  EXPECT_FLOAT_EQ(plumber->X() + plumber->FootLeft, feet);
  EXPECT_EQ(plumber->BoxLeft, 18);
  EXPECT_EQ(plumber->BoxRight, 36);
  EXPECT_EQ(plumber->BoxBottom, 76);
  plumber->SetState(asStandRight);
  EXPECT_FLOAT_EQ(plumber->X() + plumber->FootLeft, feet);
}

TEST_F(PlumberTest, WaterBallHitsTheNearestMonsterOnly) {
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
    FakeFoe* foes[] = {engine->Create<FakeFoe>(IntRect{120, 390, 170, 440}),
                       engine->Create<FakeFoe>(IntRect{120, 390, 170, 440})};
    foes[0]->SetX(150);
    foes[1]->SetX(130);
    auto* ball = engine->Create<Projectile>(host.get());
    ball->Setup("fire2", false);
    ball->SetX(100);
    ball->SetY(400);
    ball->VelocityX = 400;
    ball->Targets = tgMonsters;
    ball->LifeTime = c.lifeTime;
    ball->DoMove(0.1f);
    EXPECT_TRUE(ball->Dead());
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(foes[i]->health, i == c.hit ? 0.0f : 1.0f) << i;
    EXPECT_EQ(host->score, 0);  // at 0 a monster is not washed off yet
  }
}

}  // namespace
