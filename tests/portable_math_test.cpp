// The game's random numbers and the directions sprites move in are the same
// on every build: the numbers follow from the seed alone, and on Linux both
// are what the C library gives, so games play as they always have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "common/directions.h"
#include "common/game_random.h"

TEST(GameRandom, KnownSequenceOfSeedOne) {
  common::GameRandom random(1);
  const std::vector<std::uint32_t> want{1804289383, 846930886, 1681692777, 1714636915, 1957747793};
  for (std::uint32_t w : want) EXPECT_EQ(random.Next(), w);
}

TEST(GameRandom, ZeroSeedsAsOneAndReseedingRestarts) {
  common::GameRandom zero(0), one(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(zero.Next(), one.Next()) << i;
  zero.Seed(1);
  EXPECT_EQ(zero.Next(), 1804289383u);
}

#ifdef __GLIBC__
TEST(GameRandom, DrawsWhatTheLinuxCLibraryDraws) {
  for (unsigned seed : {1u, 7u, 12345u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 2166136261u}) {
    std::srand(seed);
    common::GameRandom random(seed);
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(random.Next(), std::uint32_t(std::rand())) << "seed " << seed << " draw " << i;
  }
}
#endif

#ifdef __GLIBC__
TEST(Directions, TableHoldsWhatTheLinuxCLibraryComputes) {
  for (int d = 0; d < 256; ++d) {
    volatile double a = 2.0 * std::numbers::pi * double(d) / 256.0;  // computed at run time, as the game did
    EXPECT_EQ(common::Heading(d).cos, std::cos(a)) << d;
    EXPECT_EQ(common::Heading(d).sin, std::sin(a)) << d;
  }
  EXPECT_EQ(&common::Heading(-1), &common::Heading(255));
}
#endif

TEST(GameRandom, RestoredStateDrawsOnAsTheOriginal) {
  common::GameRandom a(99);
  for (int i = 0; i < 45; ++i) a.Next();
  common::GameRandom b(5);
  b.Restore(a.Words(), a.Front());
  for (int i = 0; i < 200; ++i) ASSERT_EQ(a.Next(), b.Next()) << i;
}
