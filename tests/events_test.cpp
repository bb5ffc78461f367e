/*
 * Puts hand-made SDL events on SDL's own queue and checks the game events that PollEvents makes of
 * them. The fixture starts SDL and empties the queue, a test pushes a batch, and one Poll drains
 * it into a fresh list. Most checks compare only the types, in order, so a dropped, extra or
 * swapped event fails. The queue is the only state shared between polls.
 */
#include "platform/core/events.h"
#include "platform/core/keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Type = plat::InputEvent::Type;

class PollEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_StartTextInput();
    // Start-up can queue window events of its own, which would show up in the first Poll and break
    // the exact lists.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_Quit(); }

  static void PushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  static void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
  static std::vector<plat::InputEvent> Poll() {
    std::vector<plat::InputEvent> out;
    plat::PollEvents(out);
    return out;
  }
  static std::vector<Type> Types(const std::vector<plat::InputEvent>& events) {
    std::vector<Type> types;
    for (const auto& e : events) types.push_back(e.type);
    return types;
  }
};

TEST_F(PollEventsTest, WindowCloseHidesTheQuitThatFollowsIt) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  PushQuit();
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  // Four pushes give three events: the quit is dropped, yet the focus gain queued after it still
  // arrives.
  EXPECT_EQ(Types(Poll()), (std::vector<Type>{Type::Deactivate, Type::CloseRequest, Type::Activate}));

  // Hiding the quit must not outlast the batch that held the close.
  PushQuit();  // on its own it is a real request to end
  EXPECT_EQ(Types(Poll()), std::vector<Type>{Type::Quit});
}

TEST_F(PollEventsTest, AMinimisedWindowCountsAsUnfocusedAndAnUncoveredOneAsksForItsPicture) {
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_EXPOSED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);  // the focus, not the restore, starts the frames again
  EXPECT_EQ(Types(Poll()), (std::vector<Type>{Type::Deactivate, Type::Exposed}));
}

TEST_F(PollEventsTest, KeysTextAndMouse) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.repeat = 1;  // auto-repeat is still a key-down
  key.key.keysym.sym = SDLK_LEFT;
  key.key.keysym.scancode = SDL_SCANCODE_LEFT;
  // Left shift and right ctrl: the key on either side must set its flag.
  key.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL;
  SDL_PushEvent(&key);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // Five bytes become three Char events, as the two bytes of the accented letter stay together.
  std::strcpy(text.text.text, "a\xc3\xa9\tZ");  // printable characters, each whole; no tab
  SDL_PushEvent(&text);

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 120;
  press.button.y = 340;
  SDL_PushEvent(&press);
  press.button.button = SDL_BUTTON_X1;  // the game has no use for extra buttons
  SDL_PushEvent(&press);

  const auto events = Poll();
  ASSERT_EQ(Types(events), (std::vector<Type>{Type::KeyDown, Type::Char, Type::Char, Type::Char, Type::MouseDown}));
  EXPECT_EQ(events[0].key, plat::vk::Left);
  EXPECT_TRUE(events[0].shift && events[0].ctrl && !events[0].alt);
  EXPECT_EQ(events[1].ch, 'a');
  EXPECT_EQ(events[2].ch, 0);  // beyond ASCII: the character is in text
  EXPECT_EQ(events[2].text, "\xc3\xa9");
  EXPECT_EQ(events[3].ch, 'Z');
  EXPECT_EQ(events[4].button, 3);
  EXPECT_EQ(events[4].x, 120);
  EXPECT_EQ(events[4].y, 340);
}

}  // namespace
