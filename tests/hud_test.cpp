// The heads-up display's arithmetic: captions, hearts, the bonus indicator
// and the two gauges.
#include <gtest/gtest.h>

#include "game/level_controller.h"

namespace {

TEST(Hud, LevelCaptionIsCentredOnItsAnchor) {
  EXPECT_EQ(hud::LevelCaption(12), "Level 12");
  // Half of an odd width keeps its fraction: a caption 81 wide starts at 160.5 and is not moved to
  // a whole pixel.
  EXPECT_FLOAT_EQ(hud::CentredLeft(hud::kLevelCaptionCentre, 81), 160.5f);
}

// Health is cut down to whole hearts, not rounded, so 1.999 gives 1 and 0.9 gives 0. Without
// lives, or with shown false, the count is 0.
TEST(Hud, HeartsFollowWholeHealthOnlyWithLivesLeft) {
  const struct {
    int lives;
    bool shown;
    float health;
    int hearts;
  } cases[] = {
      {3, true, 1.999f, 1}, {3, true, 0.9f, 0}, {3, true, 2.5f, 2}, {0, true, 1.999f, 0}, {3, false, 1.999f, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hud::HeartCount(c.lives, c.shown, c.health), c.hearts) << c.lives << " " << c.health;
}

// A life just lost is taken off the number shown, which stops at 0: one life gives 0, and none
// gives 0 too, not -1.
TEST(Hud, TheLifeJustLostNoLongerCounts) {
  const struct {
    int lives;
    bool gone;
    int shown;
  } cases[] = {
      {3, false, 3}, {3, true, 2}, {1, true, 0}, {1, false, 1}, {0, true, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(hud::LivesShown(c.lives, c.gone), c.shown) << c.lives << " " << c.gone;
}

TEST(Hud, BonusSecondsAreRoundedToWholeSeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{8.6f, "9"}, {0.4f, "0"}, {12.0f, "12"}};
  for (const auto& c : cases) EXPECT_EQ(hud::BonusSeconds(c.seconds), c.text) << c.seconds;
}

// The order is key shuffle, rush, freeze, then weapon. The first with time left wins even when a
// later one has more: 2, 5, 7 shows 2.
TEST(Hud, IndicatorShowsTheFirstRunningBonus) {
  using Shown = std::optional<hud::BonusIndicator>;
  const struct {
    float keyShuffle, rush, freeze;
    WeaponKind weapon;
    float weaponTime;
    Shown shown;
  } cases[] = {
      {0, 5, 7, wpBalls, 3, hud::BonusIndicator{"bonus10b", 5}},
      {2, 5, 7, wpBalls, 3, hud::BonusIndicator{"bonus9b", 2}},
      {0, 0, 7, wpBigFlow, 3, hud::BonusIndicator{"bonus12b", 7}},
      {0, 0, 0, wpBigFlow, 3, hud::BonusIndicator{"bonus5b", 3}},
      {0, 0, 0, wpLongFlow, 3, hud::BonusIndicator{"bonus6b", 3}},
      {0, 0, 0, wpBalls, 3, hud::BonusIndicator{"bonus4b", 3}},
      {0, 0, 0, wpFlow, 3, std::nullopt},  // a rebuilt character dropped its weapon
  };
  for (const auto& c : cases)
    EXPECT_EQ(hud::PickBonusIndicator(c.keyShuffle, c.rush, c.freeze, c.weapon, c.weaponTime), c.shown)
        << c.keyShuffle << " " << c.rush << " " << c.freeze << " " << c.weapon;
}

// Progress is held between 0 and 1. At 0.25 the part is 25 high, starts at 75 and is drawn at 78,
// so its bottom edge stays at 103.
TEST(Hud, RepairGaugeFillsUpwardWithThePipe) {
  const struct {
    std::optional<float> progress;
    hud::GaugePart part;
  } cases[] = {
      {std::nullopt, {0, 100, 20, 0, 687, 103}},  // not at a pipe: empty
      {0.25f, {0, 75, 20, 25, 687, 78}},
      {1.000001f, {0, 0, 20, 100, 687, 3}},
      {-0.5f, {0, 100, 20, 0, 687, 103}},
  };
  for (const auto& c : cases) EXPECT_EQ(hud::RepairGauge(20, 100, c.progress), c.part) << c.progress.value_or(-1);
}

// The width is 100 * (1 - load / 5), held between 0 and 100 and rounded: 1.004 gives 79.92, hence
// 80.
TEST(Hud, WaterGaugeShrinksFromTheRight) {
  const struct {
    float load;
    int width;
  } cases[] = {{0, 100}, {2.5f, 50}, {5, 0}, {6, 0}, {-1, 100}, {1.004f, 80}};
  for (const auto& c : cases) {
    const hud::GaugePart part = hud::WaterGauge(100, 12, c.load);
    EXPECT_EQ(part, (hud::GaugePart{0, 0, c.width, 12, 2, 49})) << c.load;
  }
}

}  // namespace
