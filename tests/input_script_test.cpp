/*
 * Tests the script reader that turns lines of frame number, command and arguments into input
 * events and screenshot requests. A script is loaded first and then asked frame by frame. Describe
 * writes each event back as short text and AllEvents gathers these by frame, so a whole script is
 * compared with one map. The later tests cover screenshots, malformed lines and loading from a
 * file.
 */
#include "platform/core/events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "support/run_game.h"

namespace {

using Type = plat::InputEvent::Type;

// One event as short text, so expectations read like the script.
std::string Describe(const plat::InputEvent& e) {
  // There is no default case, so compilers that check enum switches can point out a Type added
  // without its text. A value matching no case ends at the "?" below.
  switch (e.type) {
    case Type::KeyDown:
      return "down " + std::to_string(e.key);
    case Type::KeyUp:
      return "up " + std::to_string(e.key);
    case Type::Char:
      return "char " + e.text;
    case Type::MouseMove:
      return "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Type::MouseDown:
      return "press " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.button);
    case Type::MouseUp:
      return "release " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.button);
    case Type::CloseRequest:
      return "close";
    case Type::Activate:
      return "activate";
    case Type::Deactivate:
      return "deactivate";
    case Type::Exposed:
      return "exposed";
    case Type::Quit:
      return "quit";
    case Type::ClickControl:
      return "clickon " + e.name;
    case Type::PadAdded:
      return "padadd " + std::to_string(e.pad);
    case Type::PadRemoved:
      return "padremove " + std::to_string(e.pad);
    case Type::PadButtonDown:
      return "paddown " + std::string(plat::PadButtonName(e.padButton)) + " " + std::to_string(e.pad);
    case Type::PadButtonUp:
      return "padup " + std::string(plat::PadButtonName(e.padButton)) + " " + std::to_string(e.pad);
    case Type::PadAxisMotion: {
      char value[16];
      // Two decimals make different spellings comparable: -5e-1 reads "-0.50". Negative zero keeps
      // its sign and reads "-0.00".
      std::snprintf(value, sizeof value, "%.2f", double(e.value));
      return "axis " + std::string(plat::PadAxisName(e.padAxis)) + " " + value + " " + std::to_string(e.pad);
    }
  }
  return "?";
}

using Frames = std::map<int, std::vector<std::string>>;

// Goes one frame past LastFrame, so an event left just behind the reported end shows up as an
// extra entry. For an empty script LastFrame is -1 and only frame 0 is asked for. Frames without
// events get no entry, because the map is touched only when there is an event to add.
Frames AllEvents(plat::InputScript& script) {
  Frames frames;
  for (int f = 0; f <= script.LastFrame() + 1; ++f) {
    std::vector<plat::InputEvent> events;
    // The vector is new for each frame, so events of one frame cannot be counted again under the
    // next.
    script.EventsForFrame(f, events);
    for (const auto& e : events) frames[f].push_back(Describe(e));
  }
  return frames;
}

// "key", "click" and "pad" press in their own frame and release in the next, so "3 key 65" ends at
// frame 4. A click also moves the pointer to its place before pressing. In these rows a release
// carried over from the frame before comes ahead of that frame's own commands: frame 6 gives "up
// 65", then "down 67". All the characters of a text command arrive in a single frame.
TEST(InputScriptTest, Commands) {
  struct Case {
    const char* script;
    Frames frames;
    // Counts the releases that a command adds by itself; -1 means the script has no events.
    int lastFrame;
  } cases[] = {
      {"3 key 65", {{3, {"down 65"}}, {4, {"up 65"}}}, 4},
      {"0 down 16\n0 up 16", {{0, {"down 16", "up 16"}}}, 0},
      {"2 text hi there", {{2, {"char h", "char i", "char  ", "char t", "char h", "char e", "char r", "char e"}}}, 2},
      {"2 text  x", {{2, {"char  ", "char x"}}}, 2},                           // only the first space separates
      {"2 text Zo\xc3\xab", {{2, {"char Z", "char o", "char \xc3\xab"}}}, 2},  // UTF-8: one event a character
      {"1 move 10 20\n1 click 5 -6", {{1, {"move 10 20", "move 5 -6", "press 5 -6 1"}}, {2, {"release 5 -6 1"}}}, 2},
      {"4 close\n4 deactivate\n5 activate", {{4, {"close", "deactivate"}}, {5, {"activate"}}}, 5},
      {"7 clickon b_mainmenu_exit", {{7, {"clickon b_mainmenu_exit"}}}, 7},
      // Lines need not come in frame order; inside a frame the file order holds.
      {"5 key 65\n2 key 66\n6 down 67",
       {{2, {"down 66"}}, {3, {"up 66"}}, {5, {"down 65"}}, {6, {"up 65", "down 67"}}},
       6},
      {"# a comment\n\n   \n  # indented comment\r\n1 key 13\r\n", {{1, {"down 13"}}, {2, {"up 13"}}}, 2},
      {"", {}, -1},
      // Virtual pads: numbered from 1 (the default), reported with ids below zero.
      {"1 padadd\n1 padadd 2\n3 pad a\n4 paddown dpleft 2\n6 padup dpleft 2\n7 padremove",
       {{1, {"padadd -1", "padadd -2"}},
        {3, {"paddown a -1"}},
        {4, {"padup a -1", "paddown dpleft -2"}},
        {6, {"padup dpleft -2"}},
        {7, {"padremove -1"}}},
       7},
      {"2 axis leftx -0.75\n2 axis righttrigger 1 3\n3 axis lefty 0",
       {{2, {"axis leftx -0.75 -1", "axis righttrigger 1.00 -3"}}, {3, {"axis lefty 0.00 -1"}}},
       3},
      {"1 axis leftx .5\n1 axis lefty -5e-1\n2 axis rightx 25E-2\n2 axis righty -1.\n3 axis leftx -0",
       {{1, {"axis leftx 0.50 -1", "axis lefty -0.50 -1"}},
        {2, {"axis rightx 0.25 -1", "axis righty -1.00 -1"}},
        {3, {"axis leftx -0.00 -1"}}},
       3},
  };
  for (const Case& c : cases) {
    plat::InputScript script;
    std::string error;
    // ASSERT, because after a failed load there are no events worth comparing.
    ASSERT_TRUE(script.Load(c.script, &error)) << c.script << ": " << error;
    EXPECT_EQ(AllEvents(script), c.frames) << c.script;
    EXPECT_EQ(script.LastFrame(), c.lastFrame) << c.script;
  }
}

// The path is the rest of the line, so spaces in it survive. Shots of one frame keep their file
// order, a frame without shots gives an empty list, and LastFrame counts shots as well as events.
TEST(InputScriptTest, Screenshots) {
  plat::InputScript script;
  std::string error;
  ASSERT_TRUE(script.Load("9 shot b.png\n7 shot out/menu one.png\n7 shot c.png\n", &error)) << error;
  EXPECT_EQ(script.ShotsForFrame(7), (std::vector<std::string>{"out/menu one.png", "c.png"}));
  EXPECT_EQ(script.ShotsForFrame(8), std::vector<std::string>{});
  EXPECT_EQ(script.LastFrame(), 9);
}

TEST(InputScriptTest, MalformedLinesNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"x key 65", "line 1:"},
      {"-1 key 65", "line 1:"},
      {"1 key 65\n2 jump", "line 2: unknown command 'jump'"},
      {"1 key", "line 1:"},
      {"1 key abc", "line 1:"},
      {"1 key 300", "line 1:"},
      {"1 move 10", "line 1:"},
      {"\n\n1 close now", "line 3:"},
      {"1 shot", "line 1:"},
      {"1 clickon", "line 1:"},
      {"1", "line 1:"},
      {"1 text caf\xe9", "line 1: text can only type printable characters"},  // not UTF-8
      {"1 pad", "line 1: pad needs a button name"},
      {"1 paddown jump", "line 1: paddown needs a button name"},
      {"1 pad a 0", "line 1: pad names pads 1 to 16"},
      {"1 pad a two", "line 1:"},
      {"1 padadd 1 2", "line 1: unexpected '2'"},
      {"1 axis leftx", "line 1: axis leftx needs a value"},
      {"1 axis leftx 1.5", "line 1: axis leftx needs a value"},
      {"1 axis leftx nan", "line 1: axis leftx needs a value"},
      // Plain decimals only, as from_chars reads them.
      {"1 axis leftx +0.5", "line 1: axis leftx needs a value"},
      {"1 axis leftx 0x0.8p0", "line 1: axis leftx needs a value"},
      {"1 axis leftx inf", "line 1: axis leftx needs a value"},
      {"1 axis leftx .", "line 1: axis leftx needs a value"},
      {"1 axis leftx 1e", "line 1: axis leftx needs a value"},
      {"1 axis leftx 0.5x", "line 1: axis leftx needs a value"},
      {"1 axis leftx 1e99", "line 1: axis leftx needs a value"},
      {"1 axis lefttrigger -0.5", "line 1: axis lefttrigger needs a value from 0"},
      {"1 axis wheel 1", "line 1: axis needs an axis name"},
      {"1 padjump", "line 1: unknown command 'padjump'"},
  };
  for (const Case& c : cases) {
    plat::InputScript script;
    std::string error;
    EXPECT_FALSE(script.Load(c.script, &error)) << c.script;
    // A match at position 0 is required, so the line number has to open the message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
    EXPECT_EQ(script.LastFrame(), -1) << c.script;
  }
}

TEST(InputScriptTest, LoadFileReportsFileAndLine) {
  testing_support::TempDir temp;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it.
  std::ofstream(temp.Path() / "run.txt") << "1 key 65\n2 bogus\n";
  plat::InputScript script;
  std::string error;
  EXPECT_FALSE(script.LoadFile((temp.Path() / "run.txt").string(), &error));
  // Looked for as a fragment, because the folder in front of the name differs from run to run.
  EXPECT_NE(error.find("run.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;

  // A file that does not exist is a failure that names it, not an empty script.
  EXPECT_FALSE(script.LoadFile((temp.Path() / "none.txt").string(), &error));
  EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
}

}  // namespace
