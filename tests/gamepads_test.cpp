// Game controllers through SDL: a virtual pad (SDL's virtual joystick, with
// its built-in mapping) comes, presses, moves and goes as pad events; mapping
// files load, and broken ones are refused without harm.
#include "platform/core/gamepads.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/events.h"
#include "support/run_game.h"

namespace {

using T = plat::InputEvent::Type;

// Pad events as short text, in SDL's order (axes before buttons within one update).
std::vector<std::string> Describe(const std::vector<plat::InputEvent>& events) {
  // Only axis entries carry the value, with two decimals. Unexpected types become "other" with
  // their number, so a failed comparison shows what came.
  std::vector<std::string> out;
  for (const auto& e : events) {
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", double(e.value));
    switch (e.type) {
      case T::PadButtonDown:
        out.push_back("down " + std::string(plat::PadButtonName(e.padButton)));
        break;
      case T::PadButtonUp:
        out.push_back("up " + std::string(plat::PadButtonName(e.padButton)));
        break;
      case T::PadAxisMotion:
        out.push_back(std::string(plat::PadAxisName(e.padAxis)) + " " + value);
        break;
      default:
        out.push_back("other " + std::to_string(int(e.type)));
        break;
    }
  }
  return out;
}

// StopGamepads has to run before SDL_Quit, while SDL is still there to close the pads. Only the
// event subsystem is started here; the rest is left to StartGamepads.
class GamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(plat::StartGamepads(&error)) << error;
  }
  void TearDown() override {
    plat::StopGamepads();
    SDL_Quit();
  }
  std::vector<plat::InputEvent> Poll() {
    std::vector<plat::InputEvent> events;
    plat::PollEvents(events);
    return events;
  }
};

TEST_F(GamepadsTest, AVirtualPadComesPressesMovesAndGoes) {
  // Attached after StartGamepads, so the pad is noticed as a newcomer during a poll. It has every
  // axis and button SDL knows, and no hats.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  auto events = Poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, T::PadAdded);
  // This is SDL's instance id, which names the pad in events. The index from attaching is a
  // separate number, needed again to detach it.
  const int id = events[0].pad;
  EXPECT_EQ(plat::OpenPadCount(), 1);

  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(joystick, nullptr);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1), 0);
  // The ends of the range are uneven, but -32768 and 32767 print as -1.00 and 1.00 whether divided
  // by 32767 or 32768.
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0);
  // The button was set first but comes last, because SDL reports axes before buttons.
  EXPECT_EQ(Describe(Poll()), (std::vector<std::string>{"leftx -1.00", "righttrigger 1.00", "down start"}));
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0), 0);
  // The axes are still held over but are not reported again: only changes make events.
  EXPECT_EQ(Describe(Poll()), (std::vector<std::string>{"up start"}));
  for (const auto& e : Poll()) EXPECT_EQ(e.pad, id);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  events = Poll();  // SDL may first put the axes back to rest
  ASSERT_FALSE(events.empty());
  // The removal must come last, so that no event follows from a pad already gone.
  EXPECT_EQ(events.back().type, T::PadRemoved);
  EXPECT_EQ(events.back().pad, id);
  EXPECT_EQ(plat::OpenPadCount(), 0);
}

TEST_F(GamepadsTest, MappingFilesLoadAndBrokenOnesAreRefused) {
  testing_support::TempDir temp;
  // Binary mode keeps the bytes as given, and the temporary stream is closed before the path is
  // returned, so the loader sees the whole file.
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(temp.Path() / name, std::ios::binary) << text;
    return temp.Path() / name;
  };
  const std::string good =
      "03000000aabb0000ccdd000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,platform:Linux,\n";
  std::string error;
  // The result is the number of mappings added: the comment line does not count, so 1.
  EXPECT_EQ(plat::LoadPadMappings(write("good.txt", "# pads\n" + good), &error), 1) << error;
  // Lines SDL cannot read are skipped; the file as a whole still loads.
  EXPECT_EQ(plat::LoadPadMappings(write("junk.txt", "not a mapping\n\xff\xfe,,,\n"), &error), 0) << error;
  // A file that cannot be opened gives -1 and a message, unlike the 0 for a readable file with no
  // usable line.
  EXPECT_EQ(plat::LoadPadMappings(temp.Path() / "missing.txt", &error), -1);
  EXPECT_FALSE(error.empty());
}

}  // namespace
