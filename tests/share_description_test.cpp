/*
 * Feeds the share screen's text description to its parser and checks the fields that come out, the
 * limits put on them and the inputs that are turned down. The tests start from one good
 * description and change a single spot, so a failure points at that rule. File lookups go through
 * a function passed to the parser, which keeps the disk out of it. A rejected description must
 * come back marked invalid with a reason.
 */
#include <gtest/gtest.h>

#include "share/share_description.h"

using share::ParseShareDescription;

namespace {

// Stands in for the disk: a path exists unless it is empty or contains "missing", so a test makes
// a picture disappear just by renaming it.
bool AllExist(const std::string& path) { return !path.empty() && path.find("missing") == std::string::npos; }

// A good description with one link button and the exit button.
std::string Good(const std::string& flagLines = "TRUE\n40\n") {
  // The count of 2 includes the exit button, which comes last with three rectangles and three
  // pictures; the link button has two of each and then its target. One rectangle line starts with
  // spaces on purpose: leading blanks are accepted, unlike a double space between numbers.
  return "2\n"
         "wdata\\back.png\n"
         "40 500 200 56\n"
         "  40 500 200 56\n"
         "wdata\\readme.png\n"
         "wdata\\readme_hover.png\n"
         "licenses\\fonts.txt\n"
         "280 500 240 56\n"
         "280 500 240 56\n"
         "280 500 240 56\n"
         "wdata\\exit.png\n"
         "wdata\\exit_hover.png\n"
         "wdata\\exit_disabled.png\n"
         "400 440\n"
         "3\n"
         "10 20 30\n" +
         flagLines;
}

}  // namespace

TEST(ShareDescription, ReadsEveryField) {
  const auto d = ParseShareDescription(Good(), AllExist);
  ASSERT_TRUE(d.valid) << d.problem;
  ASSERT_EQ(d.buttons.size(), 2u);
  EXPECT_EQ(d.buttons[0].target, "licenses\\fonts.txt");
  EXPECT_EQ(d.buttons[0].normal.x, 40);
  EXPECT_EQ(d.buttons[0].normal.width, 200);
  // A link button has no disabled picture of its own, so its normal one is used.
  EXPECT_EQ(d.buttons[0].disabledImage, "wdata\\readme.png");
  EXPECT_TRUE(d.buttons[1].exit);
  EXPECT_EQ(d.buttons[1].target, "exit");
  // The countdown is kept in tenths, so 3 seconds become 30.
  EXPECT_EQ(d.countdown, 30);
  // For "10 20 30" the first number lands in the lowest byte: 10 is 0x0A, 20 is 0x14 and 30 is
  // 0x1E, under a full alpha of 0xFF.
  EXPECT_EQ(d.countdownColor, 0xFF1E140Au);  // c2 red, c1 green, c0 blue
  EXPECT_TRUE(d.ownTextSize);
  EXPECT_EQ(d.textSize, 40);
}

TEST(ShareDescription, OnlyTheExitButton) {
  const std::string text =
      "1\nback.png\n1 2 3 4\n5 6 7 8\n9 10 11 12\nexit.png\nexit_h.png\nexit_d.png\n400 300\n0\n0 0 0\nno\n";
  const auto d = ParseShareDescription(text, AllExist);
  ASSERT_TRUE(d.valid) << d.problem;
  ASSERT_EQ(d.buttons.size(), 1u);
  EXPECT_EQ(d.buttons[0].disabled.x, 9);
  EXPECT_EQ(d.countdown, 0);
  // Without TRUE no size line has to follow, and this text ends right after the flag.
  EXPECT_FALSE(d.ownTextSize);
}

TEST(ShareDescription, SizeFlagMustReadExactlyTrue) {
  for (const char* flag : {"true\n", "True\n", "yes\n"}) {
    const auto d = ParseShareDescription(Good(flag), AllExist);
    EXPECT_TRUE(d.valid) << flag << d.problem;
    EXPECT_FALSE(d.ownTextSize) << flag;
  }
}

TEST(ShareDescription, NegativeCountdownCountsAsNone) {
  std::string text = Good();
  // The line breaks are part of the search so that it hits the countdown line and not a 3 inside
  // another number.
  text.replace(text.find("\n3\n"), 3, "\n-5\n");
  const auto d = ParseShareDescription(text, AllExist);
  EXPECT_TRUE(d.valid);
  EXPECT_EQ(d.countdown, 0);
}

TEST(ShareDescription, HugeCountdownAndDigitSizeAreHeld) {
  // 300000000 seconds overflowed seconds * 10, then kept the player an hour.
  const struct {
    const char* seconds;
    const char* size;
    // The countdown stops at 100 tenths, which is 10 seconds, and the size at 600. The rows 11, 10
    // and 9 sit around the first limit: 100, 100 and 90.
    int countdown, textSize;
  } cases[] = {{"300000000", "40", 100, 40}, {"2147483647", "99999999", 100, 600},
               {"3600", "600", 100, 600},    {"11", "40", 100, 40},
               {"10", "40", 100, 40},        {"9", "40", 90, 40}};
  for (const auto& c : cases) {
    std::string text = Good(std::string("TRUE\n") + c.size + "\n");
    text.replace(text.find("\n3\n"), 3, std::string("\n") + c.seconds + "\n");
    const auto d = ParseShareDescription(text, AllExist);
    EXPECT_TRUE(d.valid) << c.seconds << d.problem;
    EXPECT_EQ(d.countdown, c.countdown) << c.seconds;
    EXPECT_EQ(d.textSize, c.textSize) << c.size;
  }
}

TEST(ShareDescription, BrokenDescriptionsAreNotValid) {
  struct Case {
    const char* what;
    std::string text;
  };
  std::string twoSpaces = Good();
  twoSpaces.replace(twoSpaces.find("400 440"), 7, "400  440");
  std::string missingFile = Good();
  missingFile.replace(missingFile.find("wdata\\exit.png"), 14, "wdata\\missing.png");
  std::string word = Good();
  word.replace(word.find("10 20 30"), 8, "10 twenty 30");
  std::string emptyLine = Good();
  emptyLine.replace(emptyLine.find("400 440"), 7, "");
  // The cut at 60 characters falls inside the first button's normal picture name, so everything
  // after it is gone. Emptying "400 440" keeps its line break, which tests a blank line and not a
  // shifted file.
  const Case cases[] = {
      {"empty file", ""},
      {"ends early", Good().substr(0, 60)},
      {"two spaces between numbers", twoSpaces},
      {"a missing picture", missingFile},
      {"a word for a number", word},
      {"an empty number line", emptyLine},
      {"no buttons", "0\nback.png\n"},
      {"missing size after TRUE", Good("TRUE\n")},
  };
  for (const auto& c : cases) {
    const auto d = ParseShareDescription(c.text, AllExist);
    EXPECT_FALSE(d.valid) << c.what;
    EXPECT_FALSE(d.problem.empty()) << c.what;
  }
}
