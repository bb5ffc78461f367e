// The hint under "PAUSE" names a key that ends the pause and does nothing else.
#include <gtest/gtest.h>

#include "screens/pause_screen.h"

namespace {

TEST(PauseHint, NamesTheFirstResumeKeyNoActionHolds) {
  struct Case {
    const char* what;
    int jumpKey;    // binding 2 (jump)
    int boundKeys;  // BoundKeyCount as the settings file gave it
    const char* hint;
  };
  const Case cases[] = {
      {"default keys", plat::vk::Up, 5, "Press P to play on"},
      {"P jumps", 'P', 5, "Press F1 to play on"},
      {"P beyond the bound count", 'P', 2, "Press P to play on"},
      {"a count past the table", 'P', 99, "Press F1 to play on"},
      {"a negative count", 'P', -4, "Press P to play on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    persist::SavedSettings s;
    s.BoundKeys[2] = c.jumpKey;
    s.BoundKeyCount = c.boundKeys;
    EXPECT_EQ(screens::PauseHint(s), c.hint);
  }
}

TEST(PauseHint, NamesThePadsStartWithAPadIn) {
  persist::SavedSettings s;
  EXPECT_EQ(screens::PauseHint(s, true), "Press P or Start to play on");
}

}  // namespace
