/*
 * Runs the player list and high score helpers against a default-constructed SavedSettings, with no
 * screen or file involved. The steps of a test build on one another: the deletions need the three
 * players added before them, and the second score goes into the table the first one changed. The
 * count-up test feeds the step function its own remainder until the shown number arrives.
 */
#include <gtest/gtest.h>

#include "screens/profiles.h"

using namespace screens;

TEST(Profiles, AddAndDeleteKeepIndexAndName) {
  persist::SavedSettings s;
  EXPECT_EQ(AddPlayer(s, "Ann"), 0);
  EXPECT_EQ(AddPlayer(s, "Bob"), 1);
  EXPECT_EQ(AddPlayer(s, "Cy"), 2);
  EXPECT_EQ(s.PlayerName, "Cy");
  EXPECT_EQ(s.Players[2].Level, 1);

  // Adding left Cy as the player's name, so the index is set by hand. Deleting Bob at 1 slides Cy
  // from 2 to 1: the index stays, yet the name must be refreshed.
  s.CurrentPlayer = 1;
  DeletePlayer(s, 1);  // the one that followed becomes current
  EXPECT_EQ(s.PlayerCount, 2);
  EXPECT_EQ(s.CurrentPlayer, 1);
  EXPECT_EQ(s.PlayerName, "Cy");

  DeletePlayer(s, 1);  // the last one: the index steps back
  EXPECT_EQ(s.CurrentPlayer, 0);
  EXPECT_EQ(s.PlayerName, "Ann");

  DeletePlayer(s, 5);  // out of range: nothing
  DeletePlayer(s, -1);
  EXPECT_EQ(s.PlayerCount, 1);

  DeletePlayer(s, 0);  // the only one: one empty record stays
  EXPECT_EQ(s.PlayerCount, 0);
  ASSERT_EQ(s.Players.size(), 1u);
  EXPECT_EQ(s.Players[0].Name, "");
  EXPECT_EQ(s.PlayerName, "");
}

TEST(Profiles, InsertScoreTiesGoToTheNewScore) {
  persist::SavedSettings s;
  auto& t = s.HighScores[0];
  EXPECT_EQ(InsertScore(t, "Ann", 800), 3);  // equal to rank 3
  EXPECT_EQ(t[2].Name, "Ann");
  EXPECT_EQ(t[3].Score, "800");
  EXPECT_EQ(t[3].Name, "Anonymous");
  EXPECT_EQ(t[9].Score, "200");  // the old 100 dropped out
  EXPECT_EQ(t[9].Number, "10");
  // A score below the last entry (50 against 200) gets rank 0, meaning no place, and leaves the
  // table alone.
  EXPECT_EQ(InsertScore(t, "Low", 50), 0);
  EXPECT_EQ(t[9].Score, "200");
}

// From 100 on the step is a power of ten with one digit fewer than the remainder, capped at
// 10000000: 12345 has five digits and gives 1000.
TEST(Profiles, CountUpStepsReachTheScoreExactly) {
  const std::pair<long long, long long> steps[] = {{0, 1},
                                                   {99, 1},
                                                   {100, 10},
                                                   {999, 10},
                                                   {1000, 100},
                                                   {12345, 1000},
                                                   {999999, 10000},
                                                   {1000000, 100000},
                                                   {99999999, 1000000},
                                                   {100000000, 10000000},
                                                   {5000000000, 10000000}};
  for (auto [d, step] : steps) EXPECT_EQ(CountUpStep(d), step) << d;
  long long shown = 0;
  int n = 0;
  while (shown < 12345) {
    shown += CountUpStep(12345 - shown);
    ++n;
  }
  EXPECT_EQ(shown, 12345);
  // The remainder goes 12345 to 9345 in 3 steps, to 945 in 84, to 95 in 85, then 95 single ones.
  EXPECT_EQ(n, 3 + 84 + 85 + 95);  // 1000 while d >= 10000, then 100, 10 and 1
}

TEST(Profiles, Trimming) {
  EXPECT_EQ(Trimmed("  Ann Lee "), "Ann Lee");
  EXPECT_EQ(Trimmed("   "), "");
}
