// Walking on tiles: surface heights, slopes, walking off an edge, landing
// (which tile wins, from below, continuing the ground), walls and springs, on
// small tile layouts built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sprites/sprite.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"
#include "sprites/walking.h"
#include "support/sprite_kit.h"

namespace {

// A 20 x 40 body with its feet from 4 to 16.
class Walker : public WalkingSprite {
 public:
  explicit Walker(SpriteEngine& engine) : WalkingSprite(engine) {
    BoxRight = 20;
    BoxBottom = 40;
    FootLeft = 4;
    FootRight = 16;
    CanCollide = true;
    CollideMode = cmRect;
    Gravity = 1150;
    JumpSpeed = 450;
    MaxFallSpeed = 2000;
  }
  void DoMove(float dt) override {
    SavePrevBox();
    WalkingSprite::DoMove(dt);
  }
  void DoCollision(Sprite& other) override { met.push_back(&other); }

  std::vector<Sprite*> met;
};

class WalkingTest : public ::testing::Test {
 protected:
  Tile* AddTile(int kind, float x, float y, int w, int h, int z = 0) {
    return testing_support::MakeTile(engine, kind, x, y, w, h, z);
  }
  // A walker standing on the tile with its left edge at x.
  Walker* StandOn(Tile* tile, float x) {
    auto* w = engine.Create<Walker>();
    w->SetX(x);
    w->SetY(TileSurfaceY(*tile, w->BoxBottom, x + 10));
    w->GroundTile = tile;
    w->DoMove(0);  // settles the collision box
    return w;
  }
  Walker* FallingAt(float x, float feetY, float velocityY = 0) {
    auto* w = engine.Create<Walker>();
    w->SetX(x);
    w->SetY(feetY - 40);
    w->JumpState = jsFalling;
    w->VelocityY = velocityY;
    return w;
  }
  // Moves until the walker stands (or gives up); true when it stands.
  static bool MoveUntilStanding(Walker* w, float dt, int limit = 400) {
    for (int i = 0; i < limit && w->JumpState != jsNone; ++i) w->DoMove(dt);
    return w->JumpState == jsNone;
  }

  SpriteEngine engine;
};

TEST_F(WalkingTest, TileCollisionRectangles) {
  struct Case {
    int kind;
    float x, y;
    int w, h;
    IntRect want;
  };
  const Case cases[] = {
      {2, 100, 200, 40, 30, {100, 225, 130, 230}},  // a spring: as wide as high, from 25 below its top
      {1, 100, 200, 40, 30, {100, 200, 140, 230}},
      {1, 100.5f, 201.5f, 40, 30, {100, 202, 140, 232}},  // halves round to even
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.x << ", " << c.y);
    EXPECT_EQ(AddTile(c.kind, c.x, c.y, c.w, c.h)->CollideRect, c.want);
  }
}

TEST_F(WalkingTest, SurfaceHeightOverTheTile) {
  // A 40 x 20 tile at (100, 200), a body whose feet are 40 below its Y: the
  // flat surface puts Y at 200 - 40 + 2 = 162.
  struct Case {
    int kind;
    float x;
    float want;
  };
  const Case cases[] = {
      {1, 100, 162}, {1, 140, 162}, {6, 100, 172}, {6, 110, 167}, {6, 120, 162}, {6, 130, 162},
      {7, 110, 162}, {7, 120, 162}, {7, 130, 167}, {7, 140, 172}, {8, 100, 182}, {8, 110, 177},
      {8, 130, 167}, {8, 140, 162}, {9, 100, 162}, {9, 110, 167}, {9, 140, 182}, {8, 50, 182},  // left of the tile
      {8, 300, 162},                                                                            // right of it
      {2, 110, 187},                                                                            // a spring's pad
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at x " << c.x);
    EXPECT_FLOAT_EQ(TileSurfaceY(*AddTile(c.kind, 100, 200, 40, 20), 40, c.x), c.want);
  }
  auto* plain = engine.Create<Sprite>();
  plain->CollideRect = {100, 200, 140, 220};
  EXPECT_FLOAT_EQ(TileSurfaceY(*plain, 40, 100), 162);
}

TEST_F(WalkingTest, AStandingWalkerFollowsTheSlopeUnderItsFootPoint) {
  // 40 x 60 tile with its top at 300; the foot point a quarter of the way in.
  struct Case {
    int kind;
    float below;  // how much lower than on the top edge
  };
  const Case cases[] = {{8, 45}, {9, 15}, {6, 15}, {7, 0}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    Tile* tile = AddTile(c.kind, 100, 300, 40, 60);
    auto* w = engine.Create<Walker>();
    w->SetX(100);  // foot point at 110
    w->SetY(0);
    w->GroundTile = tile;
    w->DoMove(0.01f);
    EXPECT_FLOAT_EQ(w->Y(), 300 + 2 - 40 + c.below);
    EXPECT_EQ(w->JumpState, jsNone);
    w->Kill();
    tile->Kill();
    engine.FreeDead();
  }
}

TEST_F(WalkingTest, WalkingOffAnEdgeStartsAFallFromRest) {
  Tile* floor = AddTile(1, 100, 300, 100, 20);
  Walker* w = StandOn(floor, 194);
  w->VelocityX = 64;
  w->DoMove(0.0625f);  // to 198: the foot span (202..214) misses the floor's end by only 2 pixels
  EXPECT_EQ(w->JumpState, jsNone);
  w->DoMove(0.0625f);  // to 202: off
  EXPECT_EQ(w->JumpState, jsFalling);
  EXPECT_EQ(w->VelocityY, 0);
  EXPECT_FLOAT_EQ(w->Y(), 262);
  w->DoMove(0.0625f);
  EXPECT_FLOAT_EQ(w->VelocityY, 1150 * 0.0625f);
  EXPECT_FLOAT_EQ(w->Y(), 262 + 0.5f * 1150 * 0.0625f * 0.0625f);
}

TEST_F(WalkingTest, AFallingWalkerLandsOnTheSurfaceEvenFromFarAbove) {
  struct Case {
    const char* what;
    float feetAbove, velocityY, dt;
  };
  const Case cases[] = {
      {"slow fall", 30, 0, 1 / 60.0f},
      {"fast fall past a thin tile in one move", 50, 1500, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tile* floor = AddTile(1, 100, 300, 100, 8);
    Walker* w = FallingAt(120, 300 - c.feetAbove, c.velocityY);
    w->JumpSpeed = 780;
    ASSERT_TRUE(MoveUntilStanding(w, c.dt));
    EXPECT_EQ(w->GroundTile.get(), floor);
    EXPECT_FLOAT_EQ(w->Y(), 300 + 2 - 40);
    EXPECT_EQ(w->VelocityY, 0);
    EXPECT_EQ(w->Gravity, 1150);
    EXPECT_EQ(w->JumpSpeed, 450);
    EXPECT_EQ(w->CollideRect, (IntRect{120, 262, 140, 302}));
    w->Kill();
    floor->Kill();
    engine.FreeDead();
  }
}

TEST_F(WalkingTest, OfTwoOverlappingTilesTheFirstInDrawingOrderWins) {
  struct Case {
    int zA, zB;
    char want;
  };
  const Case cases[] = {{0, 0, 'B'}, {-1, 0, 'A'}, {0, -1, 'B'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Z " << c.zA << " and " << c.zB);
    Tile* a = AddTile(1, 100, 300, 100, 20, c.zA);
    Tile* b = AddTile(3, 100, 300, 100, 20, c.zB);
    Walker* w = FallingAt(120, 290);
    ASSERT_TRUE(MoveUntilStanding(w, 1 / 60.0f));
    EXPECT_EQ(w->GroundTile.get(), c.want == 'A' ? a : b);
    for (Sprite* s : {static_cast<Sprite*>(a), static_cast<Sprite*>(b), static_cast<Sprite*>(w)}) s->Kill();
    engine.FreeDead();
  }
}

TEST_F(WalkingTest, AJumpThatPeaksTooFarBelowAPlatformFallsBackThrough) {
  // Lower floor surface at 380, platform surface at 302 (top 300). A jump of
  // v rises v^2 / 2300 pixels.
  struct Case {
    float jumpSpeed;
    float apexFeet;
    bool onPlatform;
  };
  const Case cases[] = {
      {450, 292, true},      // peaks above the surface
      {410, 306.9f, true},   // peaks less than 10 below it
      {380, 317.2f, false},  // peaks 15 below it: falls back through
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "jump " << c.jumpSpeed);
    Tile* lower = AddTile(1, 0, 378, 400, 20);
    Tile* platform = AddTile(1, 100, 300, 200, 20);
    Walker* w = StandOn(lower, 150);
    w->JumpSpeed = c.jumpSpeed;
    w->DoJump = true;
    float apex = 1000;
    w->DoMove(1 / 60.0f);
    EXPECT_EQ(w->JumpState, jsJumping);
    for (int i = 0; i < 400 && w->JumpState != jsNone; ++i) {
      w->DoMove(1 / 60.0f);
      if (w->JumpState != jsNone) apex = std::min(apex, w->Y() + 40);  // not the landing's snap
    }
    EXPECT_NEAR(apex, c.apexFeet, 0.2f);
    EXPECT_EQ(w->GroundTile.get(), c.onPlatform ? platform : lower);
    for (Sprite* s : {static_cast<Sprite*>(lower), static_cast<Sprite*>(platform), static_cast<Sprite*>(w)}) s->Kill();
    engine.FreeDead();
  }
}

TEST_F(WalkingTest, AWalkerStepsOntoASteepSlopeThatContinuesItsGround) {
  // Ground: a floor from 200 to 300 (walking left) or 100 to 200 (walking
  // right), surface 302. Beside it a 40 x 120 slope whose low end meets the
  // floor's surface; under the foot point the slope is more than 10 pixels
  // higher, so only continuing the ground lets the walker onto it.
  struct Case {
    const char* what;
    bool right;
    float gap;  // between the floor's end and the slope
    bool lands;
    float y;
  };
  const Case cases[] = {
      {"right, touching", true, 0, true, 229},      {"right, 3 pixels apart", true, 3, true, 238},
      {"right, 5 pixels apart", true, 5, false, 0}, {"left, 3 pixels apart", false, 3, true, 244},
      {"left, 5 pixels apart", false, 5, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tile* floor = c.right ? AddTile(1, 100, 300, 100, 20) : AddTile(1, 200, 300, 100, 20);
    Tile* slope = c.right ? AddTile(8, 200 + c.gap, 180, 40, 120) : AddTile(9, 160 - c.gap, 180, 40, 120);
    Walker* w = StandOn(floor, c.right ? 197 : 185);
    w->VelocityX = c.right ? 64 : -64;
    w->DoMove(0.0625f);  // 4 pixels: the foot span leaves the floor
    if (c.lands) {
      EXPECT_EQ(w->JumpState, jsNone);
      EXPECT_EQ(w->GroundTile.get(), slope);
      EXPECT_NEAR(w->Y(), c.y, 1e-3);
    } else {
      EXPECT_EQ(w->JumpState, jsFalling);
      EXPECT_EQ(w->GroundTile.get(), floor);
      EXPECT_FLOAT_EQ(w->Y(), 262);
    }
    for (Sprite* s : {static_cast<Sprite*>(floor), static_cast<Sprite*>(slope), static_cast<Sprite*>(w)}) s->Kill();
    engine.FreeDead();
  }
}

TEST_F(WalkingTest, WallsStopAWalkerButLowStepsAndPlatformsDoNot) {
  // Floor surface 302 (feet), a block from x 300 to 340.
  struct Case {
    const char* what;
    int kind;
    float top;
    float startX, velocityX;
    float wantX;
  };
  const Case cases[] = {
      {"solid wall on the right", 3, 200, 278, 64, 278},
      {"solid wall on the left", 4, 200, 342, -64, 342},
      {"a pixel into a wall on the right is pushed out", 3, 200, 281, 64, 278},
      {"a pixel into a wall on the left is pushed out", 3, 200, 339, -64, 342},
      {"a step no more than 10 high", 3, 292, 278, 64, 282},
      {"a platform is no wall", 1, 200, 278, 64, 282},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tile* floor = AddTile(1, 0, 300, 800, 20);
    Tile* block = AddTile(c.kind, 300, c.top, 40, int(300 - c.top));
    Walker* w = StandOn(floor, c.startX);
    w->VelocityX = c.velocityX;
    w->met.clear();
    w->DoMove(0.0625f);
    EXPECT_FLOAT_EQ(w->X(), c.wantX);
    EXPECT_EQ(w->JumpState, jsNone);
    // Every contact reaches the walker's handler, tiles included.
    EXPECT_NE(std::find(w->met.begin(), w->met.end(), block), w->met.end());
    for (Sprite* s : {static_cast<Sprite*>(floor), static_cast<Sprite*>(block), static_cast<Sprite*>(w)}) s->Kill();
    engine.FreeDead();
  }
}

TEST_F(WalkingTest, ASpringThrowsAFallingWalkerUpUntilItsNextLanding) {
  Tile* spring = AddTile(2, 300, 250, 50, 50);  // pad from y 275
  Tile* floor = AddTile(1, 500, 300, 100, 20);
  Walker* w = FallingAt(310, 260, 100);
  ASSERT_TRUE(MoveUntilStanding(w, 1 / 60.0f));
  EXPECT_FLOAT_EQ(w->Y(), 250 - 40);
  EXPECT_TRUE(w->DoJump);
  EXPECT_EQ(w->JumpSpeed, 780);
  EXPECT_EQ(w->Gravity, 1150);
  EXPECT_EQ(w->VelocityY, 0);
  EXPECT_EQ(w->GroundTile.get(), nullptr);
  EXPECT_EQ(spring->ImageName(), "Spring1");
  EXPECT_EQ(spring->AnimCount, 6);
  EXPECT_EQ(spring->AnimSpeed, 9);
  EXPECT_FALSE(spring->AnimLooped);
  EXPECT_TRUE(spring->DoAnimate);
  EXPECT_EQ(spring->AnimPos, 0);

  // Thrown up at the next move, about 780^2 / 2300 = 264.5 pixels high.
  w->DoMove(1 / 60.0f);
  EXPECT_EQ(w->JumpState, jsJumping);
  float apex = w->Y();
  for (int i = 0; i < 200 && w->JumpState == jsJumping; ++i) {
    w->DoMove(1 / 60.0f);
    apex = std::min(apex, w->Y());
  }
  EXPECT_NEAR(210 - apex, 264.5f, 0.1f);

  // Brought over the floor, it lands with its ordinary jump again.
  w->SetX(520);
  ASSERT_TRUE(MoveUntilStanding(w, 1 / 60.0f));
  EXPECT_EQ(w->GroundTile.get(), floor);
  EXPECT_EQ(w->JumpSpeed, 450);
}

}  // namespace
