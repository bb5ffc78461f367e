// Bonuses on small layouts built in code: the drop arc and the landing, the
// 10 seconds of lying and blinking, picking up each kind and its arrival at
// the HUD, the bubble that carries a bonus, the shower and the ending of the
// timed effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/bonus_kinds.h"
#include "common/game_random.h"
#include "game/bonus.h"
#include "game/level_controller.h"
#include "game/plumber.h"
#include "particles/particle_manager.h"
#include "platform/render/canvas.h"
#include "platform/render/image_set.h"
#include "sprites/tile.h"
#include "support/fake_level_host.h"
#include "support/sprite_kit.h"

namespace {

// The window's effects are real here: the bonuses spawn and stop them.
class FakeHost : public testing_support::FakeLevelHost {
 public:
  // Difficulty 1 is the medium setting, on which the expected durations rest: 6 seconds for kinds
  // 10 and 12, and 25 seconds for a weapon.
  FakeHost() {
    difficulty = 1;
    particles = &manager;
  }
  particles::ParticleManager manager;
};

// A monster that stays where it is put.
class FakeFoe : public AnimatedSprite, public Foe {
 public:
  // Whether the foe is entering is fixed here, while washed changes when WashOffFoe is called, so
  // a test can read afterwards which foes the water bomb reached. The health and fright setters
  // drop their value, so FoeHealth stays at 1.
  FakeFoe(SpriteEngine& engine, bool entering) : AnimatedSprite(engine), entering_(entering) {}
  bool FoeEntering() const override { return entering_; }
  bool FoeWashedOff() const override { return washed; }
  float FoeHealth() const override { return 1; }
  void SetFoeHealth(float) override {}
  void SetFoeFright(float) override {}
  void WashOffFoe() override { washed = true; }
  bool washed = false;

 private:
  bool entering_;
};

// Many expected positions follow from this size. On the floor tile at X 300, Y 400 and 100 wide, a
// centred bonus has X 300 + (100 - 24) / 2 = 338, and one resting on top has Y 400 - 24 = 376.
constexpr int kBonusSize = 24;
constexpr int kBubbleSize = 48;
constexpr float kFrame = 1.0f / 60;

// Effect scripts told apart by their emit rate, with long-lived particles.
const char* const kEffects[] = {"bonus_stand.pss", "bonus_dead.pss", "flow_l.pss",     "flow_r.pss",
                                "bigflow_l.pss",   "bigflow_r.pss",  "longflow_l.pss", "longflow_r.pss"};

// Puts a level in play without loading a map, then lets each test step the parts by hand. Which
// call a test uses matters: a bonus's DoMove moves that bonus alone, UpdateLevel runs the level's
// timers, and engine->Move moves the engine's sprites together.
class BonusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images = std::make_unique<plat::ImageSet>();
    for (const kinds::BonusKind& kind : kinds::kBonusKinds)
      for (const std::string& name : kinds::PictureNames(kind)) Picture(name, kBonusSize, kBonusSize, 4);
    Picture("_booble", kBubbleSize, kBubbleSize, 3);
    Picture("washoff", 120, 200, 2);
    Picture("actor_walk", 64, 80, 10);
    for (int i = 0; i < 8; ++i) {
      particles::ParticleScript script;
      // The rate doubles as an identity that EmitRateOf reads back: index 3, flow_r.pss, gets 4
      // and index 5, bigflow_r.pss, gets 6. Reordering kEffects changes the numbers the weapon
      // test expects.
      script.EmitRate = i + 1;
      script.EmitDuration = 1000;
      script.LifeMin = script.LifeMax = 10;
      script.ScaleStart = script.ScaleMiddle = script.ScaleEnd = 1;
      script.ColorStart = script.ColorMiddle = script.ColorEnd = 0xFFFFFFFF;
      script.LastFrame = -1;
      host.manager.AddScript(script, kEffects[i]);
    }
    engine = std::make_unique<SpriteEngine>(nullptr, images.get());
    level = std::make_unique<LevelController>(*engine, host);
    // A level in play without a map: the character floats above everything.
    plumber = engine->Create<Plumber>(host);
    plumber->Weapon = wpFlow;
    plumber->Gravity = 0;
    level->PlumberRef = plumber;
    level->Loaded = true;
    // Both timers start far beyond the length of any test here, so that UpdateLevel does not bring
    // in random bubbles while sprites and effects are being checked.
    level->BonusBubbleTime = 1000;
    level->BubbleTime = 1000;
    host.session.SavedKeys = host.keys;
  }
  // The level was built with a reference to the engine, so it goes first. The sprite pointers a
  // test holds come from the engine and must not be used after this.
  void TearDown() override {
    level.reset();
    engine.reset();
  }

  void Picture(const std::string& name, int w, int h, int count) {
    testing_support::AddBlankPicture(*images, name, w, h, count);
  }
  Tile* AddTile(int kind, float x, float y, int w, int h) {
    return testing_support::MakeTile(*engine, kind, x, y, w, h);
  }
  Bonus* AddBonus(int kind, float x, float y) {
    auto* bonus = engine->Create<Bonus>(*level);
    bonus->SetX(x);
    bonus->SetY(y);
    bonus->SetKind(kind);
    return bonus;
  }
  // A bonus lying still on a floor, ready to be picked up.
  Bonus* LyingBonus(int kind) {
    AddTile(kFloorKind, 300, 400, 100, 20);
    // This is already the resting place on the tile. It is 4 pixels below the arc's end at Y 372,
    // a squared distance of 16 and so under the limit of 20; Drop therefore skips the arc and only
    // the short settling remains.
    Bonus* bonus = AddBonus(kind, 338, 376);
    bonus->Drop();
    for (int i = 0; i < 60 && (bonus->Flying || bonus->JumpState != jsNone); ++i) bonus->DoMove(kFrame);
    EXPECT_EQ(bonus->JumpState, jsNone);
    return bonus;
  }
  // Frames of the bonus's move and the level's rules until the bonus is
  // gone; false when it is still there after the time. The character stays
  // still (it would stop a stream nobody fires).
  bool RunUntilDead(Bonus* bonus, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      bonus->DoMove(kFrame);
      // The check sits between the move and the level's update on purpose: when the bonus takes
      // effect and dies in its move, the caller sees the new timers before UpdateLevel has taken a
      // frame off them. That is why tests can compare with exactly 25 or 4.
      if (bonus->Dead()) return true;
      level->UpdateLevel(kFrame);
    }
    return false;
  }
  void ClearAllButTheCharacter() {
    // The character's shadow is spared along with the character, which still holds it. Sprites are
    // first marked and then freed after the loop, so the list is not changed while it is walked.
    for (Sprite* sprite : engine->Sprites())
      if (sprite != plumber && sprite != plumber->Shadow.get()) sprite->Kill();
    engine->FreeDead();
  }
  int EmitRateOf(const particles::ParticleSystem* system) const { return system ? system->Script.EmitRate : 0; }
  template <class T>
  std::vector<T*> Live() const {
    std::vector<T*> found;
    for (Sprite* sprite : engine->Sprites())
      if (auto* s = dynamic_cast<T*>(sprite); s && !sprite->Dead()) found.push_back(s);
    return found;
  }

  // Members are destroyed in reverse order, so the pictures and the host, which the engine and the
  // level point to, outlive both.
  std::unique_ptr<plat::ImageSet> images;
  FakeHost host;
  std::unique_ptr<SpriteEngine> engine;
  std::unique_ptr<LevelController> level;
  Plumber* plumber = nullptr;
};

TEST_F(BonusTest, DropArcsOntoAFloorTileOrSkipsTheArcWhenAlreadyThere) {
  // The arc ends centred on the tile, 4 pixels above it: (338, 372); the bonus then settles at Y 376.
  const struct {
    const char* name;
    float x, y;
    bool arc;
  } cases[] = {
      {"far away", 100, 150, true},
      {"below the tile", 600, 500, true},
      {"within sqrt 20", 340, 375, false},  // squared distance 13
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the floor tile of the previous case would still be there as a second place to
    // aim for.
    ClearAllButTheCharacter();
    AddTile(kFloorKind, 300, 400, 100, 20);
    Bonus* bonus = AddBonus(3, c.x, c.y);
    bonus->Drop();
    ASSERT_TRUE(bonus->Flying);
    EXPECT_FALSE(bonus->Carried);
    EXPECT_TRUE(bonus->CanCollide);
    EXPECT_EQ(bonus->ArcProgress < 1, c.arc);

    float top = c.y;
    // Keeps the position from before the last move. That move sets the exact end point, so being
    // within 20 pixels just before it shows that the flight itself led there and did not end in a
    // visible jump.
    PointF beforeSnap{};
    int frames = 0;
    while (bonus->Flying && frames < 600) {
      beforeSnap = {bonus->X(), bonus->Y()};
      bonus->DoMove(kFrame);
      top = std::min(top, bonus->Y());
      ++frames;
    }
    ASSERT_FALSE(bonus->Flying);
    EXPECT_EQ(bonus->X(), 338);
    EXPECT_EQ(bonus->Y(), 372);
    if (c.arc) {
      // Y grows downwards, so the higher end is the smaller Y. From (100, 150) the bonus has to
      // reach Y 100 or less; from (600, 500) the tile end is higher, and the limit is 372 - 50 =
      // 322.
      EXPECT_LE(top, std::min(c.y, 372.0f) - 50);  // over an apex at least 50 above the higher end
      // The jumper's own flight ends where the arc does.
      EXPECT_NEAR(beforeSnap.X, 338, 20);
      EXPECT_NEAR(beforeSnap.Y, 372, 20);
    } else {
      EXPECT_EQ(frames, 1);
    }
    for (int i = 0; i < 120 && bonus->JumpState != jsNone; ++i) bonus->DoMove(kFrame);
    EXPECT_EQ(bonus->JumpState, jsNone);
    EXPECT_EQ(bonus->Y(), 376);
    EXPECT_EQ(bonus->X(), 338);
  }
}

TEST_F(BonusTest, WithoutAFloorTileItHopsFallsBlinksAndVanishesAfterTenSeconds) {
  AddTile(3, 0, 500, 800, 40);  // landable, but not a place to aim for
  host.manager.Image = images->Find("bonus3");
  Bonus* bonus = AddBonus(3, 300, 300);
  bonus->Drop();
  EXPECT_FALSE(bonus->Flying);
  ASSERT_NE(bonus->StandEffect, nullptr);
  particles::ParticleSystem* stand = bonus->StandEffect;
  EXPECT_EQ(stand->Name, "dontpaint");  // the bonus draws its twinkles itself
  plat::Canvas canvas;                  // no renderer: the particles are handed over, nothing is drawn
  engine->SetCanvas(&canvas);
  // The standing effect has an emit rate of 1 and particles that live 10 seconds, so after 1.5
  // seconds there is one to hand over when the engine draws.
  host.manager.Update(1.5f);
  engine->Draw();
  EXPECT_FALSE(stand->SubmittedQuads().empty());
  // The canvas is local to this test while the engine lives on until TearDown, so the engine must
  // let go of it here.
  engine->SetCanvas(nullptr);

  float top = 300, t = 0;
  bool sawHidden = false;
  while (!bonus->Dead() && t < 11) {
    bonus->DoMove(kFrame);
    t += kFrame;
    top = std::min(top, bonus->Y());
    if (bonus->Dead()) break;
    if (bonus->ShowTime >= Bonus::kBlinkTime) {
      ASSERT_TRUE(bonus->Visible()) << t;
    } else {
      // ShowTime counts down, and the rounded value of five times it flips every 0.2 seconds: 0.4
      // gives 2, even and shown, while 0.2 gives 1, odd and hidden.
      EXPECT_EQ(bonus->Visible(), std::lround(bonus->ShowTime * 5) % 2 == 0) << t;
      sawHidden |= !bonus->Visible();
    }
  }
  EXPECT_LT(top, 300);  // the hop
  EXPECT_EQ(bonus->Y(), 500 - kBonusSize);
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(bonus->Dead());
  // The time is a sum of float frames and can only end on a whole frame, hence a tolerance of
  // three frames.
  EXPECT_NEAR(t, 10, 0.05f);
  // Timed out: no effect, and the twinkles are left to fade where anyone can draw them.
  EXPECT_EQ(host.lives, 3);
  EXPECT_FALSE(host.Played("bonus3"));
  EXPECT_LT(stand->EmitTime, 0);
  EXPECT_EQ(stand->Name, "");
  EXPECT_FLOAT_EQ(stand->X, 300 + kBonusSize / 2.0f);
}

TEST_F(BonusTest, HeartIsOfferedOnlyToAHurtCharacter) {
  for (const float health : {Plumber::FullHealth, 0.989f}) {
    SCOPED_TRACE(health);
    plumber->Health = health;
    const bool hurt = health <= 1;
    auto* bubble = engine->Create<BonusBubble>(*level, 2);
    EXPECT_EQ(bubble->CarriedBonus->Kind, hurt ? 2 : 1);
    bool sawHeart = false;
    // The kind is drawn at random, so one draw proves little. Over 400 draws a heart is all but
    // certain to turn up for a hurt character, and a single one fails the unhurt case.
    for (int i = 0; i < 400; ++i) sawHeart |= RandomBonusKind(*level) == 2;
    EXPECT_EQ(sawHeart, hurt);
  }
}

TEST_F(BonusTest, HeartPickUpRestoresHealthAndHidesTheHeartsUntilItArrives) {
  const struct {
    float before, after;
  } cases[] = {{Plumber::FullHealth, Plumber::FullHealth}, {0.989f, Plumber::FullHealth}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    plumber->Health = c.before;
    Bonus* bonus = AddBonus(2, 200, 300);
    bonus->Drop();
    // The two halves of the effect come at different times: health changes in this call, but the
    // hearts stay hidden until the bonus has reached them. A character at 0 health is not brought
    // back.
    bonus->CollectBy(*plumber);
    EXPECT_FLOAT_EQ(plumber->Health, c.after);
    EXPECT_FALSE(level->HeartsShown);
    EXPECT_EQ(bonus->TargetX, 118 - kBonusSize / 2);
    EXPECT_EQ(bonus->TargetY, 28 - kBonusSize / 2);
    ASSERT_TRUE(RunUntilDead(bonus, 3));
    EXPECT_TRUE(level->HeartsShown);
    EXPECT_TRUE(host.Played("bonus2"));
  }
}

TEST_F(BonusTest, CollectedBonusFliesToItsHudPointAndTakesEffectThere) {
  const struct {
    int kind;
    PointF target;
  } cases[] = {{1, hud::kScorePoint}, {3, hud::kLivesPoint}, {10, hud::kBonusPoint}, {12, hud::kBonusPoint}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    host.score = 500;
    host.lives = 3;
    level->RushTime = level->FreezeTime = 0;
    Bonus* bonus = LyingBonus(c.kind);
    bonus->CollectBy(*plumber);
    EXPECT_FALSE(bonus->CanCollide);
    EXPECT_TRUE(bonus->Visible());
    EXPECT_EQ(bonus->StandEffect, nullptr);
    EXPECT_EQ(bonus->Z(), 120);
    EXPECT_EQ(bonus->TargetX, c.target.X - kBonusSize / 2);
    EXPECT_EQ(bonus->TargetY, c.target.Y - kBonusSize / 2);

    int frames = 0;
    // Only the bonus is moved here. Calling UpdateLevel as well would run RushTime and FreezeTime
    // down and break the exact comparisons with 6.
    for (; frames < 600 && !bonus->Dead(); ++frames) bonus->DoMove(kFrame);
    ASSERT_TRUE(bonus->Dead());
    EXPECT_GT(frames, 10);  // it flies, starting from rest
    EXPECT_NEAR(bonus->X(), bonus->TargetX, 17);
    EXPECT_TRUE(host.Played("bonus" + std::to_string(c.kind)));
    switch (c.kind) {
      case 1:
        // The prize is random: 1000, 2000, 3000 or 4000 on top of the 500 set above.
        EXPECT_TRUE(host.score == 1500 || host.score == 2500 || host.score == 3500 || host.score == 4500) << host.score;
        break;
      case 3:
        EXPECT_EQ(host.lives, 4);
        break;
      case 10:
        EXPECT_EQ(level->RushTime, 6);  // medium
        break;
      case 12:
        EXPECT_EQ(level->FreezeTime, 6);
        break;
    }
  }
}

TEST_F(BonusTest, WeaponPickUpEndsRunningEffectsAndArrivalStartsAFullDuration) {
  const struct {
    const char* name;
    WeaponKind running;
    int kind;
    WeaponKind armed;
    int streamAfterPickUp, streamOnArrival;  // emit rates: 4 flow_r, 6 bigflow_r, 0 none
  } cases[] = {
      {"another weapon", wpBigFlow, 4, wpBalls, 4, 0},
      {"the same weapon", wpBalls, 4, wpBalls, 4, 0},
      {"a stream weapon", wpLongFlow, 5, wpBigFlow, 4, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    level->WeaponTime = 7;
    level->RushTime = 2;
    host.session.MonsterSpeedFactor = 1.9f;
    plumber->Weapon = c.running;
    plumber->SetState(asStandRight);
    // This stream has emit rate 8 whatever weapon is running, so reading 4 after the pick-up means
    // that it was replaced by a new plain one, flow_r.pss for a character facing right.
    plumber->Stream = host.manager.Spawn("longflow_r.pss", {0, 0});

    Bonus* bonus = LyingBonus(c.kind);
    const int effectsBefore = host.manager.Count();
    bonus->CollectBy(*plumber);
    EXPECT_EQ(plumber->Weapon, wpFlow);
    // The running effects are cut to a tiny time above 0 rather than to 0, so the level's next
    // update still sees them run out and does its own clean-up, such as putting MonsterSpeedFactor
    // back to 1.
    EXPECT_GT(level->WeaponTime, 0);
    EXPECT_LT(level->WeaponTime, 1e-6f);
    EXPECT_GT(level->RushTime, 0);
    EXPECT_LT(level->RushTime, 1e-6f);
    EXPECT_EQ(EmitRateOf(plumber->Stream), c.streamAfterPickUp);
    // The count was taken with the lying bonus's twinkles and the old stream in it. Both are given
    // up here yet still counted while their particles fade, so the two new effects come on top.
    EXPECT_EQ(host.manager.Count(), effectsBefore + 2);  // bonus_dead at the HUD and the plain stream

    ASSERT_TRUE(RunUntilDead(bonus, 3));
    EXPECT_EQ(plumber->Weapon, c.armed);
    EXPECT_EQ(level->WeaponTime, 25);  // medium, whatever ran before
    EXPECT_EQ(EmitRateOf(plumber->Stream), c.streamOnArrival);
    EXPECT_EQ(level->RushTime, 0);  // ended by the level's next update, with its default back
    EXPECT_EQ(host.session.MonsterSpeedFactor, 1);
    level->WeaponTime = 0;
  }
}

TEST_F(BonusTest, KeyShuffleSwapsTheBindingsAndTheLevelRestoresThem) {
  const std::vector<int> original = host.keys;
  common::SharedRandom().Seed(7);
  Bonus* bonus = LyingBonus(9);
  bonus->CollectBy(*plumber);
  EXPECT_FALSE(bonus->Visible());  // applied where it lies
  ASSERT_TRUE(RunUntilDead(bonus, 0.1f));
  EXPECT_EQ(level->KeyShuffleTime, 4);
  EXPECT_TRUE(host.Played("bonus9"));
  std::vector<int> sorted = host.keys, sortedOriginal = original;
  std::sort(sorted.begin(), sorted.end());
  std::sort(sortedOriginal.begin(), sortedOriginal.end());
  EXPECT_EQ(sorted, sortedOriginal);  // the same keys, swapped about

  // The two loops straddle the 4 seconds: the first stops just past 3.9, the second carries the
  // total past 4.1, with more than a frame to spare on either side.
  for (float t = 0; t < 3.9f; t += kFrame) level->UpdateLevel(kFrame);
  EXPECT_GT(level->KeyShuffleTime, 0);
  for (float t = 0; t < 0.2f; t += kFrame) level->UpdateLevel(kFrame);
  EXPECT_EQ(level->KeyShuffleTime, 0);
  EXPECT_EQ(host.keys, original);
}

TEST_F(BonusTest, KeyShuffleCollectedAsTheLevelIsClearedLeavesTheKeysAlone) {
  const std::vector<int> original = host.keys;
  Bonus* bonus = LyingBonus(9);
  bonus->CollectBy(*plumber);
  // The bonus is collected but has not moved yet, so its effect is still pending. ClearLevel
  // grants a pending extra life, but a pending shuffle must leave neither swapped keys nor a
  // running timer.
  level->ClearLevel();
  EXPECT_EQ(host.keys, original);
  EXPECT_EQ(level->KeyShuffleTime, 0);
}

TEST_F(BonusTest, WaterBombWashesEveryMonsterInPlayWithoutScore) {
  auto* active = engine->Create<FakeFoe>(false);
  auto* hidden = engine->Create<FakeFoe>(false);
  hidden->SetVisible(false);
  auto* entering = engine->Create<FakeFoe>(true);
  Bonus* bonus = LyingBonus(7);
  bonus->CollectBy(*plumber);
  // Checked before the bonus makes another move: the washing happens in CollectBy itself. A foe
  // that is hidden or still entering is not in play and is passed over.
  EXPECT_TRUE(active->washed);
  EXPECT_FALSE(hidden->washed);
  EXPECT_FALSE(entering->washed);
  ASSERT_TRUE(RunUntilDead(bonus, 0.1f));
  EXPECT_TRUE(host.Played("bonus7"));
  EXPECT_EQ(host.score, 0);
}

TEST_F(BonusTest, BubbleStartsInsideTheScreenRisesAndReleasesItsBonus) {
  // The start is random, so the range is sampled. A 48 pixel bubble has to start between 48 and
  // 800 - 48 - 1 = 751.
  for (int i = 0; i < 300; ++i) {
    auto* bubble = engine->Create<BonusBubble>(*level, 3);
    EXPECT_GE(bubble->X(), kBubbleSize);
    EXPECT_LE(bubble->X(), 800 - kBubbleSize - 1);
    bubble->Kill();
  }
  engine->FreeDead();

  AddTile(kFloorKind, 300, 400, 100, 20);
  auto* bubble = engine->Create<BonusBubble>(*level, 3);
  Bonus* bonus = bubble->CarriedBonus;
  EXPECT_EQ(bubble->Y(), 600);
  EXPECT_TRUE(bonus->Carried);
  EXPECT_FALSE(bonus->CanCollide);  // nobody picks it up inside the bubble
  // One second at 50 pixels a second takes the bubble from 600 to 550. The whole engine is moved
  // because the bubble and the bonus it carries are two sprites that have to stay together.
  for (int i = 0; i < 60; ++i) engine->Move(kFrame);
  EXPECT_NEAR(bubble->Y(), 550, 0.01f);
  EXPECT_EQ(bonus->X(), bubble->X() + (kBubbleSize - kBonusSize) / 2);
  EXPECT_EQ(bonus->Y(), bubble->Y() + (kBubbleSize - kBonusSize) / 2);
  EXPECT_EQ(bonus->ShowTime, 0);  // it does not age while carried

  bubble->Burst();
  EXPECT_TRUE(bubble->Dead());
  EXPECT_FALSE(bonus->Dead());
  EXPECT_FALSE(bonus->Carried);
  EXPECT_TRUE(bonus->Flying);
  EXPECT_TRUE(host.Played("booble"));

  // A bubble that nobody bursts leaves the top of the screen with its bonus.
  auto* missed = engine->Create<BonusBubble>(*level, 1);
  Bonus* carried = missed->CarriedBonus;
  // From 600 to above -48 is 648 pixels, about 13 seconds at 50 pixels a second, so 15 seconds is
  // enough.
  for (int i = 0; i < 15 * 60 && !missed->Dead(); ++i) engine->Move(kFrame);
  EXPECT_TRUE(missed->Dead());
  EXPECT_TRUE(carried->Dead());
  EXPECT_LT(missed->Y(), -kBubbleSize);
}

TEST_F(BonusTest, ClearingTheLevelAppliesOnlyTheCollectedBonuses) {
  Bonus* flying = LyingBonus(3);
  flying->CollectBy(*plumber);
  // One frame puts the bonus on its way to the HUD without arriving, so the life counted below can
  // only come from ClearLevel.
  flying->DoMove(kFrame);
  ASSERT_FALSE(flying->Dead());
  AddBonus(1, 500, 300)->Drop();  // lying, never picked up
  level->ClearLevel();
  EXPECT_EQ(host.lives, 4);
  EXPECT_EQ(host.score, 0);
  EXPECT_TRUE(host.Played("bonus3"));
  EXPECT_FALSE(host.Played("bonus1"));
}

TEST_F(BonusTest, ShowerFallsAPictureWidthFromEitherEdgeForFiveSeconds) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    common::SharedRandom().Seed(seed);
    auto* shower = engine->Create<Shower>();
    EXPECT_GE(shower->X(), 120);
    EXPECT_LE(shower->X(), 800 - 120 - 1);
    shower->Kill();
  }
  engine->FreeDead();

  Bonus* bonus = LyingBonus(15);
  bonus->CollectBy(*plumber);
  ASSERT_TRUE(RunUntilDead(bonus, 0.1f));
  // RunUntilDead does not move the shower, so this is its first frame. It starts with its lower
  // edge at Y 100, which is 100 - 200 = -100 for the top, and falls 234 / 60 = 3.9 pixels to
  // -96.1.
  engine->Move(kFrame);
  const auto showers = Live<Shower>();
  ASSERT_EQ(showers.size(), 1u);
  Shower* shower = showers[0];
  EXPECT_EQ(shower->Z(), -2);
  EXPECT_NEAR(shower->Y(), 100 - 200 + 234 * kFrame, 0.01f);
  EXPECT_EQ(shower->CollideRect.Bottom - shower->CollideRect.Top, 200);
  // Starts at one frame because engine->Move has already used one. The shower must live past 4.95
  // seconds and be gone six frames, 0.1 seconds, later.
  for (float t = kFrame; t < 4.95f; t += kFrame) shower->DoMove(kFrame);
  EXPECT_FALSE(shower->Dead());
  for (int i = 0; i < 6; ++i) shower->DoMove(kFrame);
  EXPECT_TRUE(shower->Dead());
}

TEST_F(BonusTest, MonsterDropLandsWhereTheMonsterWas) {
  AddTile(kFloorKind, 300, 400, 100, 20);
  Sprite* monster = engine->Create<Sprite>();
  monster->SetX(120);
  monster->SetY(250);
  // With full health a heart must not be dropped, so kind 2 is ruled out in each of the 50 random
  // draws below.
  plumber->Health = Plumber::FullHealth;
  for (int i = 0; i < 50; ++i) {
    Bonus* bonus = DropMonsterBonus(*level, *monster);
    EXPECT_NE(bonus->Kind, 2);
    EXPECT_NE(kinds::FindBonusKind(bonus->Kind), nullptr);
    EXPECT_EQ(bonus->ArcStartX, 120);
    EXPECT_EQ(bonus->ArcStartY, 250);
    EXPECT_TRUE(bonus->Flying);
    EXPECT_EQ(bonus->ShowTime, Bonus::kLieTime);
    bonus->Kill();
  }
}

}  // namespace

// The table's draw: every roll of Random(total) lands on one kind, the kinds in
// table order, each as often as its draws; numbers and names are unique.
TEST(BonusKinds, RollsCoverTheKindsInTableOrderAndNamesAreUnique) {
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    std::vector<int> drawn;
    for (int roll = 0; roll < kinds::BonusDrawTotal(difficulty); ++roll)
      drawn.push_back(kinds::DrawnBonus(difficulty, roll).number);
    // Repeats each number as often as its draws for this difficulty. Kinds 1 and 2 with 2 and 3
    // draws would give 1, 1, 2, 2, 2, so a roll that is off by one at a border shows up as a
    // difference.
    std::vector<int> expected;
    for (const kinds::BonusKind& kind : kinds::kBonusKinds)
      expected.insert(expected.end(), std::size_t(kind.draws[std::size_t(difficulty)]), kind.number);
    EXPECT_EQ(drawn, expected);
  }
  for (const kinds::BonusKind& a : kinds::kBonusKinds)
    for (const kinds::BonusKind& b : kinds::kBonusKinds) {
      if (&a == &b) continue;
      EXPECT_NE(a.number, b.number) << a.name;
      EXPECT_NE(a.name, b.name);
      EXPECT_NE(a.soundFile, b.soundFile) << a.name;
    }
  // An unhurt character is offered a kind that exists.
  for (const kinds::BonusKind& kind : kinds::kBonusKinds)
    if (kind.unhurtGets != 0) EXPECT_NE(kinds::FindBonusKind(kind.unhurtGets), nullptr) << kind.name;
}
