// The game's random numbers are the same on every build: the sequence is fixed
// by the seed alone, and on Linux it is the one the C library's rand() gives,
// so games recorded before the generator was written out play the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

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
