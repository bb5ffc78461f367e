// The help pages and the tip name the keys the player has bound.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/help_text.h"

namespace {

namespace vk = plat::vk;
using screens::KeyStyle;
using screens::WithKeys;

constexpr std::array<int, 5> kDefaults{vk::Left, vk::Right, vk::Up, vk::Space, vk::Control};

TEST(HelpText, ActionsAreWrittenWithTheirBoundKeys) {
  const std::array<int, 5> rebound{'A', 'D', 'W', vk::Shift, 0};
  struct Case {
    const char* text;
    std::span<const int> keys;
    KeyStyle style;
    const char* shown;
  };
  const Case cases[] = {
      {"{left} {right} walk and {jump} jumps.", kDefaults, KeyStyle::Cap, "[Left] [Right] walk and [Up] jumps."},
      {"{left} {right} walk and {jump} jumps.", rebound, KeyStyle::Cap, "[A] [D] walk and [W] jumps."},
      {"Hold {fire}.", rebound, KeyStyle::Plain, "Hold Shift."},
      // A key without a name, or no binding at all, is named by its action.
      {"Hold {repair}.", rebound, KeyStyle::Cap, "Hold the repair key."},
      {"Hold {fire}.", std::span<const int>(), KeyStyle::Plain, "Hold the fire key."},
      // Anything else in braces is text.
      {"{jump} {nothing} {jump", kDefaults, KeyStyle::Plain, "Up {nothing} {jump"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithKeys(c.text, c.keys, c.style), c.shown) << c.text;
}

TEST(HelpText, PagesAndTipUseTheSameKeys) {
  const std::array<int, 5> rebound{'A', 'D', 'W', 'J', 'K'};
  EXPECT_EQ(screens::HelpPageLines(1, rebound).front(), "[A] [D] walk and [W] jumps.");
  EXPECT_EQ(screens::HelpPageLines(3, rebound).front(), "Hold [J] to spray water.");
  EXPECT_EQ(screens::HelpPageLines(6, rebound)[1], "and hold [K].");
  EXPECT_EQ(screens::RepairTip(rebound), "Hold K at a leaking pipe to repair it.");
  for (int page = 0; page < screens::kHelpPages; ++page) {
    const auto lines = screens::HelpPageLines(page, kDefaults);
    EXPECT_GE(lines.size(), 3u) << page;
    for (const auto& line : lines) EXPECT_EQ(line.find('{'), std::string::npos) << line;
  }
  EXPECT_TRUE(screens::HelpPageLines(screens::kHelpPages, kDefaults).empty());
  EXPECT_TRUE(screens::HelpPageLines(-1, kDefaults).empty());
}

// A pad plugged in adds its buttons under the pages about the controls, and
// only there.
TEST(HelpText, PadButtonsFollowTheControlsPagesWhenAPadIsIn) {
  int padPages = 0;
  for (int page = 0; page < screens::kHelpPages; ++page) {
    auto withPad = screens::HelpPageLines(page, kDefaults, true);
    const auto without = screens::HelpPageLines(page, kDefaults, false);
    if (withPad.size() == without.size()) {
      EXPECT_EQ(withPad, without) << page;
      continue;
    }
    ++padPages;
    ASSERT_EQ(withPad.size(), without.size() + 1) << page;
    EXPECT_LE(withPad.size(), 4u) << page;  // the page has room for four lines
    EXPECT_EQ(withPad.back().rfind("Pad: ", 0), 0u) << withPad.back();
    withPad.pop_back();
    EXPECT_EQ(withPad, without) << page;
  }
  EXPECT_GT(padPages, 0);
  EXPECT_EQ(screens::HelpPageLines(1, kDefaults, true).back(), "Pad: [D-pad] walks and [A] jumps.");
}

// While the key-mixing bonus runs, the tip still shows the keys as saved.
TEST(HelpText, SavedBindingsIgnoreTheMixingBonus) {
  persist::SavedSettings settings;
  settings.BoundKeyCount = 5;
  for (int i = 0; i < 5; ++i) settings.BoundKeys[std::size_t(i)] = kDefaults[std::size_t(i)];
  std::vector<int> saved;
  EXPECT_EQ(screens::SavedBindings(settings, saved, false), std::vector<int>(kDefaults.begin(), kDefaults.end()));
  EXPECT_EQ(screens::SavedBindings(settings, saved, true), std::vector<int>(kDefaults.begin(), kDefaults.end()));

  saved.assign(kDefaults.begin(), kDefaults.end());
  std::swap(settings.BoundKeys[0], settings.BoundKeys[4]);  // the bonus mixed them
  EXPECT_EQ(screens::SavedBindings(settings, saved, true).front(), vk::Left);
  EXPECT_EQ(screens::SavedBindings(settings, saved, false).front(), vk::Control);
}

}  // namespace
