// Monsters: paths, climbing, aiming, fright, washing off and coming back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "game/bonus.h"
#include "game/level_controller.h"
#include "game/monster.h"
#include "game/pipe.h"
#include "game/projectile.h"
#include "platform/render/image_set.h"
#include "sprites/tile.h"
#include "support/fake_level_host.h"
#include "support/sprite_kit.h"

namespace {

using FakeHost = testing_support::FakeLevelHost;

class TestLevel : public LevelController {
 public:
  using LevelController::CreateMonster;
  using LevelController::LevelController;
};

constexpr float kDt = 1.0f / 60;
constexpr int kFloorY = 500;
constexpr float kStandY = kFloorY + 2 - 54;  // a 56 px monster standing on the floor

class MonsterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images = std::make_unique<plat::ImageSet>();
    AddPicture("floor", 40, 20, 1);
    AddPicture("pipe", 56, 100, 1);
    AddPicture("washoff", 120, 160, 4);
    AddPicture("fire2", 32, 24, 1);
    AddPicture("actor_walk", 64, 80, 10);
    for (const kinds::MonsterKind& kind : kinds::kMonsterKinds) {
      const std::string name = kinds::PictureName(kind);
      AddPicture(name + "_go", 56, 56, 8);
      AddPicture(name + "_jump", 56, 56, kind.jumpLastFall + 1);
      AddPicture(name + "_alarm", 56, 56, 4);
      AddPicture(name + "_fire", 56, 56, 8);
      AddPicture(name + "_shot", 24, 16, 1);
    }
    engine = std::make_unique<SpriteEngine>(nullptr, images.get());
    dir = std::filesystem::temp_directory_path() / ("drainfall_enemy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    level = std::make_unique<TestLevel>(*engine, host, nullptr, dir);
  }
  void TearDown() override {
    level.reset();
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  void AddPicture(const std::string& name, int w, int h, int count) {
    testing_support::AddBlankPicture(*images, name, w, h, count);
  }
  // A floor across the screen (plus extra blocks), the character far right,
  // and the monsters given, in file order.
  void Build(const std::string& maxActive, std::vector<game::BlockInfo> extra = {},
             std::vector<game::MonsterInfo> monsters = {}) {
    game::MapData map;
    map.Info.Background = "1_bg";
    map.Info.Params = {maxActive};
    std::vector<game::BlockInfo> blocks;
    for (int x = 0; x < 800; x += 40) blocks.push_back({.X = x, .Y = kFloorY, .Z = 0, .Kind = 1, .ImageName = "floor"});
    blocks.insert(blocks.end(), extra.begin(), extra.end());
    map.Blocks.assign(blocks.rbegin(), blocks.rend());
    monsters.push_back({.X = 700, .Y = 400, .Z = 0, .Kind = game::kStartKind, .Step = 1, .Path = {}});
    map.Monsters.assign(monsters.rbegin(), monsters.rend());
    const std::vector<std::uint8_t> bytes = game::SaveMap(map);
    std::ofstream(dir / "data" / "level1.map", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    level->Build(1);
    ASSERT_TRUE(level->Loaded) << level->LastError();
    Run(1.0f);  // the character lands
  }
  // A monster of the map kind standing at x on the floor, fully in play.
  Monster* AddMonster(int mapKind, float x, int step = 1, std::vector<game::MapPoint> path = {}) {
    auto* monster = dynamic_cast<Monster*>(
        level->CreateMonster({.X = int(x), .Y = int(kStandY), .Z = 20, .Kind = mapKind, .Step = step, .Path = path}));
    monster->JumpState = jsNone;
    monster->SetState(monster->State);
    monster->EntryTime = 0;
    monster->SetAlpha(255);
    monster->WalkSpeed = kinds::FindMonsterKind(mapKind & 15)->walkSpeed;
    ++level->ActiveCount;
    return monster;
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) {
      engine->Move(kDt);
      engine->FreeDead();
    }
  }
  template <class Pred>
  bool RunUntil(float seconds, Pred done) {
    for (int i = 0; i < int(seconds / kDt); ++i) {
      if (done()) return true;
      engine->Move(kDt);
      engine->FreeDead();
    }
    return done();
  }
  std::vector<Monster*> Monsters() const {
    std::vector<Monster*> found;
    for (Sprite* sprite : engine->Sprites())
      if (auto* m = dynamic_cast<Monster*>(sprite)) found.push_back(m);
    return found;
  }

  std::unique_ptr<plat::ImageSet> images;
  std::unique_ptr<SpriteEngine> engine;
  std::filesystem::path dir;
  FakeHost host;
  std::unique_ptr<TestLevel> level;
};

TEST_F(MonsterTest, BuildSetsKindValuesFlagsAndShotOrigin) {
  host.difficulty = 1;
  Build("5");
  struct Case {
    int mapKind;
    std::int32_t flags;
    int shotX, shotY;
  };
  // 56 x 56: box 11..44 across, 5..54 down.
  const Case cases[] = {
      {1, efRanged, 0, 0},
      {3, efAimed | efRanged, 27, 33},
      {4 + 32, efAimed | efTurner | efRanged | efHunter, 27, 14},
      {7 + 64 + 128, efAimed | efRanged | efClimber | efEager, 27, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapKind);
    auto* m = dynamic_cast<Monster*>(
        level->CreateMonster({.X = 100, .Y = 100, .Z = 1, .Kind = c.mapKind, .Step = -1, .Path = {}}));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Kind, c.mapKind & 15);
    EXPECT_EQ(m->Name(), "e" + std::to_string(c.mapKind & 15));
    EXPECT_EQ(m->Flags, c.flags);
    EXPECT_EQ(m->ShotX, c.shotX);
    EXPECT_EQ(m->ShotY, c.shotY);
    EXPECT_EQ(m->State, msWalkLeft);
    const float base = kinds::FindMonsterKind(c.mapKind & 15)->walkSpeed;
    EXPECT_GE(m->WalkSpeed, base);  // medium adds 0..9
    EXPECT_LT(m->WalkSpeed, base + 10);
    EXPECT_EQ(m->BoxBottom, 54);
  }
  // Kinds without pictures or values are left out, not made invisible.
  int unknown = 1;
  while (kinds::FindMonsterKind(unknown)) ++unknown;
  EXPECT_EQ(level->CreateMonster({.X = 100, .Y = 100, .Z = 1, .Kind = unknown, .Step = 1, .Path = {}}), nullptr);
}

TEST_F(MonsterTest, PathPointsAreVisitedInTurnAndWrapAround) {
  Build("5");
  Monster* m = AddMonster(1, 100, 1, {{100, int(kStandY)}, {300, int(kStandY)}, {500, int(kStandY)}});
  Run(kDt);
  EXPECT_EQ(m->PathIndex, 1);
  EXPECT_EQ(m->State, msWalkRight);
  ASSERT_TRUE(RunUntil(5, [&] { return m->PathIndex == 2; }));
  EXPECT_NEAR(m->X(), 300, 21);
  ASSERT_TRUE(RunUntil(5, [&] { return m->PathIndex == 0; }));
  EXPECT_NEAR(m->X(), 500, 21);
  Run(kDt);
  EXPECT_EQ(m->State, msWalkLeft);  // back toward the first point
}

TEST_F(MonsterTest, TargetAboveIsJumpedToOnlyWithATileToClimb) {
  for (const bool withTile : {false, true}) {
    SCOPED_TRACE(withTile ? "platform above" : "nothing above");
    TearDown();
    SetUp();
    std::vector<game::BlockInfo> extra;
    if (withTile) extra.push_back({.X = 200, .Y = 440, .Z = 0, .Kind = 1, .ImageName = "floor"});
    Build("5", extra);
    Monster* m = AddMonster(1, 200, 1, {{200, int(kStandY)}, {200, int(kStandY) - 60}});
    Run(kDt);
    EXPECT_EQ(m->DoJump || m->JumpState == jsJumping, withTile);
    EXPECT_EQ(m->PathIndex, withTile ? 0 : 1);
  }
}

TEST_F(MonsterTest, ShootersAimWithinTheirRange) {
  Build("5");
  Plumber* plumber = level->PlumberRef;
  ASSERT_NE(plumber, nullptr);
  struct Case {
    int kind;
    float dx;     // centre of the character minus centre of the monster
    float dy;     // feet of the character below the monster's
    bool facing;  // the monster walks toward the character
    bool attacks;
  };
  const Case cases[] = {
      {3, 299, 0, true, true},   {3, 301, 0, true, false},   {3, 100, 39, true, true},
      {3, 100, 40, true, false}, {3, -100, 0, false, false}, {4, -100, 0, false, true},
      {7, 499, 0, true, true},   {7, 501, 0, true, false},   {1, 50, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " dx " << c.dx << " dy " << c.dy);
    Monster* m = AddMonster(c.kind, 150, c.facing == (c.dx > 0) ? 1 : -1);
    m->CollideRect = {161, 453, 194, 502};  // centre x 177.5, feet at Y + BoxBottom
    const float plumberCentre = 177.5f + c.dx;
    const int half = (plumber->BoxRight - plumber->BoxLeft) / 2;
    plumber->SetX(plumberCentre - float(plumber->BoxLeft + half));
    plumber->CollideRect = {int(plumberCentre) - half, 400, int(plumberCentre) + half, 480};
    plumber->SetY(m->Y() + float(m->BoxBottom) + c.dy - float(plumber->BoxBottom));
    const bool facing = m->MirrorX;
    EXPECT_EQ(m->CanAttack(), c.attacks);
    EXPECT_EQ(m->MirrorX, facing);  // asking turns nobody round
    if (c.attacks) {
      m->Attack();
      EXPECT_EQ(m->MirrorX, c.dx < 0);  // a turner turned round
      EXPECT_EQ(m->State, msAttack);
    }
    m->Kill();
  }
}

TEST_F(MonsterTest, AttackFiresOneShotTowardTheFacingSide) {
  Build("5");
  Monster* m = AddMonster(3, 150, -1);
  m->SetState(msAttack);
  ASSERT_TRUE(RunUntil(2, [&] { return m->State != msAttack; }));
  std::vector<Projectile*> shots;
  for (Sprite* s : engine->Sprites())
    if (auto* c = dynamic_cast<Projectile*>(s); c && !s->Dead()) shots.push_back(c);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->Targets, ProjectileTargets(tgPlumber));
  EXPECT_LT(shots[0]->VelocityX, 0);
  EXPECT_FLOAT_EQ(m->ReloadTime > 3 ? 1 : 0, 1);
  EXPECT_EQ(m->State, msWalkLeft);
}

TEST_F(MonsterTest, FrightStopsKindsWithoutFrightSpeed) {
  Build("5");
  for (const int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    Monster* m = AddMonster(kind, 200);
    const float x = m->X();
    m->FrightTime = 0.5f;
    Run(0.2f);
    if (kind == 1) {
      EXPECT_EQ(m->ImageName(), "e1_alarm");
      EXPECT_FLOAT_EQ(m->X(), x);
    } else {
      EXPECT_EQ(m->ImageName(), "e3_go");  // fright factor 1: walks on
      EXPECT_GT(m->X(), x);
    }
    m->Kill();
  }
  // Nearly stopped by the snowflake bonus is not frozen: it still walks its cycle.
  host.session.MonsterSpeedFactor = 0.001f;
  Monster* m = AddMonster(3, 400);
  EXPECT_FALSE(m->IsFrozen());
  Run(0.1f);
  EXPECT_EQ(m->ImageName(), "e3_go");
}

TEST_F(MonsterTest, WashOffEffectsOnlyForAMonsterAlreadySeen) {
  Build("5");
  host.finished = true;  // nobody re-enters in between
  struct Case {
    const char* what;
    bool byWater;  // through its health (water) or straight into the state (bonus, level won)
    int alpha;
    float y;
    int claps;
  };
  const Case cases[] = {
      {"seen", false, 255, kStandY, 1},
      {"just seen", false, 151, kStandY, 1},
      {"still fading in", false, 150, kStandY, 0},
      {"below the screen", false, 255, 601, 0},
      {"pulsing weak monster hit by water", true, 130, kStandY, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.sounds.clear();
    Monster* m = AddMonster(1, 200);
    m->SetY(c.y);
    m->SetAlpha(c.alpha);
    if (c.byWater) m->SetFoeHealth(-0.5f);
    else m->WashOffFoe();
    EXPECT_EQ(m->State, msWashedOff);
    EXPECT_EQ(host.Played("clap"), c.claps);
  }
}

TEST_F(MonsterTest, LeavingThroughTheBottomWashesOffSilentlyAndParks) {
  Build("5");
  Monster* m = AddMonster(1, 200);
  m->SetY(661);
  host.finished = true;  // so it is not sent straight back in
  Run(kDt);
  EXPECT_EQ(m->State, msWashedOff);
  EXPECT_FALSE(m->Visible());
  EXPECT_FLOAT_EQ(m->X(), 100);
  EXPECT_FLOAT_EQ(m->Y(), 100);
  EXPECT_EQ(host.Played("clap"), 0);
}

TEST_F(MonsterTest, WashedOffMonstersComeBackOutOfAFreePipeUntilTheLevelIsWon) {
  Build("2",
        {{.X = 100, .Y = 380, .Z = 5, .Kind = 5, .ImageName = "pipe"},
         {.X = 600, .Y = 380, .Z = 5, .Kind = 5, .ImageName = "pipe"}},
        {{.X = 200, .Y = int(kStandY), .Z = 20, .Kind = 1, .Step = 1, .Path = {}},
         {.X = 300, .Y = int(kStandY), .Z = 21, .Kind = 1, .Step = 1, .Path = {}},
         {.X = 400, .Y = int(kStandY), .Z = 22, .Kind = 1, .Step = 1, .Path = {}}});
  EXPECT_EQ(level->ActiveCount, 2);
  ASSERT_EQ(level->Waiting.size(), 1u);
  Run(2);  // the first entry is over
  Monster* washed = nullptr;
  for (Monster* m : Monsters())
    if (m->Visible() && !washed) washed = m;
  ASSERT_NE(washed, nullptr);
  washed->WashOffFoe();
  EXPECT_EQ(level->ActiveCount, 2);
  ASSERT_EQ(level->Waiting.size(), 1u);
  Monster* back = nullptr;
  for (Monster* m : Monsters())
    if (m->EntryTime > 0) back = m;
  ASSERT_NE(back, nullptr);
  EXPECT_GE(back->EntryTime, 7);
  EXPECT_LT(back->EntryTime, 17);
  EXPECT_EQ(back->Alpha(), 0);

  // Hidden until 2 s are left, then out of one of the leaking pipes, fading in.
  ASSERT_TRUE(RunUntil(17, [&] { return back->EntryTime <= 2; }));
  Pipe* pipe = back->ExitPipe;
  ASSERT_NE(pipe, nullptr);
  EXPECT_TRUE(pipe->Occupied);
  EXPECT_NEAR(back->X(), pipe->X(), 1);
  ASSERT_TRUE(RunUntil(3, [&] { return back->EntryTime <= 0; }));
  EXPECT_FALSE(pipe->Occupied);
  EXPECT_EQ(back->Alpha(), 255);

  // Once the level is won nobody comes back.
  level->AllPipesRepaired();
  EXPECT_TRUE(host.finished);
  EXPECT_EQ(level->ActiveCount, 0);
  EXPECT_EQ(level->Waiting.size(), 3u);
  for (Monster* m : Monsters()) EXPECT_FALSE(m->Visible());
}

TEST_F(MonsterTest, ABallLeavesAMonsterAtZeroAndTheSecondWashesItOff) {
  Build("5");
  host.finished = true;
  Monster* m = AddMonster(1, 400);
  m->WalkSpeed = 0.5f;  // barely moving: not frozen, but where the balls are aimed
  for (int ball = 1; ball <= 2; ++ball) {
    SCOPED_TRACE(ball);
    auto* shot = engine->Create<Projectile>(&host);
    shot->SetX(300);
    shot->SetY(kStandY + 20);
    shot->Setup("fire2", false);
    shot->VelocityX = Plumber::BallSpeed;
    shot->LifeTime = 100;
    shot->Targets = tgMonsters;
    const SpriteRef<Projectile> flying(shot);  // freed once it hits
    ASSERT_TRUE(RunUntil(1, [&] { return !flying.get() || flying->Dead(); }));
    EXPECT_EQ(m->State == msWashedOff, ball == 2);
    EXPECT_EQ(host.score > 0, ball == 2);  // the award comes with the wash-off only
  }
}

TEST_F(MonsterTest, TheShowerSpinsMonstersOffTheScreenForScore) {
  Build("5");
  host.finished = true;
  Monster* m = AddMonster(1, 400);
  auto* shower = engine->Create<Shower>();
  shower->SetX(m->X() - 30);  // right over the monster
  shower->SetY(m->Y() - 100);
  ASSERT_TRUE(RunUntil(1, [&] { return m->DrawMode() == dmRotated; }));
  EXPECT_FALSE(m->CanCollide);
  EXPECT_GE(host.score, 200);
  EXPECT_LE(host.score, 500);
  const int score = host.score;
  ASSERT_TRUE(RunUntil(3, [&] { return m->State == msWashedOff; }));  // fell off the bottom
  EXPECT_EQ(host.score, score);                                       // paid once
  EXPECT_EQ(host.Played("clap"), 0);
}

}  // namespace
