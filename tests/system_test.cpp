/*
 * Checks the fixed clock, the choice of targets the desktop may open, and the handlers that stand
 * in for message boxes and for opening things. The clock and the handlers are set through free
 * functions rather than on an object, so a test that installs a handler also has to take it away
 * again.
 */
#include "platform/core/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/run_game.h"

namespace {

TEST(SystemTest, FixedClockMovesOnlyWhenAdvanced) {
  plat::UseFixedClock(500);
  EXPECT_TRUE(plat::FixedClockActive());
  EXPECT_EQ(plat::TickCount(), 500u);
  EXPECT_EQ(plat::TickCount(), 500u);
  plat::AdvanceFixedClock(16);
  plat::AdvanceFixedClock(17);
  // 500 + 16 + 17; the two reads before it show that asking for the time does not move it.
  EXPECT_EQ(plat::TickCount(), 533u);
}

TEST(SystemTest, ShellOpenTakesOnlyFilesAndWebAddresses) {
  testing_support::TempDir temp;
  // The name on disk is in lower case while a case below asks for it in upper case. The expected
  // URL carries the name as it is on disk, with the space as %20 and the percent sign as %25.
  std::ofstream(temp.Path() / "play 100%.url") << "[InternetShortcut]";
  const std::string folder = temp.Path().generic_string();

  struct Case {
    std::string target;
    std::string url;  // "" = refused
  } cases[] = {
      {"https://example.com/drainfall?a=1", "https://example.com/drainfall?a=1"},
      {"HTTP://example.com/", "http://example.com/"},
      {folder + "/PLAY 100%.URL", "file://" + folder + "/play%20100%25.url"},
      {folder + "/missing.url", ""},
      {"ftp://example.com/", ""},
      {"javascript:alert(1)", ""},
      {"http://example.com/a b", ""},
      {"https:// ; rm -rf ~", ""},
      {"http://", ""},
      {"xdg-open --help", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ShellOpenUrl(c.target), c.url) << c.target;
}

TEST(SystemTest, HandlersReplaceTheDesktop) {
  std::vector<std::string> seen;
  // Both handlers write to the local list by reference, so they are removed before it goes out of
  // scope.
  plat::SetMessageHandler([&](const std::string& title, const std::string& text, plat::MessageKind kind) {
    seen.push_back(title + "|" + text + "|" + std::to_string(static_cast<int>(kind)));
  });
  plat::SetShellOpenHandler([&](const std::string& target) {
    seen.push_back("open " + target);
    return target == "yes";
  });
  plat::ShowMessage("Drainfall", "Saved", plat::MessageKind::Warning);
  EXPECT_TRUE(plat::ShellOpen("yes"));
  EXPECT_FALSE(plat::ShellOpen("no"));
  plat::SetMessageHandler(nullptr);
  plat::SetShellOpenHandler(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"Drainfall|Saved|2", "open yes", "open no"}));

  // Without a handler and without a display the message goes to stderr.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Capturing starts before the message is shown, since only what is written from here on is
  // collected.
  testing::internal::CaptureStderr();
  plat::ShowMessage("Drainfall", "No level file", plat::MessageKind::Error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Drainfall: No level file\n");
  EXPECT_FALSE(plat::ShellOpen("not a target"));
}

}  // namespace
