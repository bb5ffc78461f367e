/*
 * Checks the translation between SDL keys and the virtual-key numbers the game uses. One table
 * drives both directions: symbol and scancode to number, scancode alone to number, and number back
 * to scancode. Two further tests cover layouts where a key's symbol and place disagree, and
 * numbers that belong to no key.
 */
#include "platform/core/sdl_keys.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

// One key in both numberings. Several keys may share a number, but only one of them can be the
// answer on the way back: Enter and keypad Enter both give 13, and 13 gives the main Enter.
struct KeyCase {
  // The symbol depends on the keyboard layout, while the scancode below names the key's place.
  SDL_Keycode sym;
  SDL_Scancode scancode;
  int vk;
  bool primary;  // the key scripted input presses for this code
};

// Letters and digits have the number of their upper-case character. Keypad digits are kept apart
// from the digit row at 96 plus the digit, so keypad 5 is 101.
const KeyCase kCases[] = {
    {SDLK_a, SDL_SCANCODE_A, 'A', true},
    {SDLK_z, SDL_SCANCODE_Z, 'Z', true},
    {SDLK_0, SDL_SCANCODE_0, '0', true},
    {SDLK_1, SDL_SCANCODE_1, '1', true},
    {SDLK_9, SDL_SCANCODE_9, '9', true},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 96, true},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, 101, true},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, 105, true},
    {SDLK_F1, SDL_SCANCODE_F1, 112, true},
    {SDLK_F12, SDL_SCANCODE_F12, 123, true},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8, true},
    {SDLK_TAB, SDL_SCANCODE_TAB, 9, true},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13, true},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13, false},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16, true},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16, false},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17, true},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17, false},
    {SDLK_LALT, SDL_SCANCODE_LALT, 18, true},
    {SDLK_RALT, SDL_SCANCODE_RALT, 18, false},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19, true},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20, true},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27, true},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, 32, true},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33, true},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34, true},
    {SDLK_END, SDL_SCANCODE_END, 35, true},
    {SDLK_HOME, SDL_SCANCODE_HOME, 36, true},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 37, true},
    {SDLK_UP, SDL_SCANCODE_UP, 38, true},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39, true},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, 40, true},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, 45, true},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 46, true},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106, true},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107, true},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109, true},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110, true},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111, true},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186, true},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187, true},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, 188, true},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, 189, true},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190, true},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, 191, true},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192, true},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219, true},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220, true},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221, true},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222, true},
    // Keys the game has no code for.
    {SDLK_F13, SDL_SCANCODE_F13, 0, false},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, false},
    {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, false},
};

TEST(KeysTest, TranslatesBothWays) {
  for (const KeyCase& c : kCases) {
    // Adds the key's name to any failure inside this pass of the loop, as the numbers alone would
    // not tell which row failed.
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    EXPECT_EQ(plat::VirtualKeyFromSdl(c.sym, c.scancode), c.vk);
    // Scripted input sends only the scancode; it must come back as the same code.
    EXPECT_EQ(plat::VirtualKeyFromSdl(SDLK_UNKNOWN, c.scancode), c.vk);
    // Other rows cannot make the round trip: right Shift gives 16, but 16 leads back to left
    // Shift.
    if (c.primary) {
      EXPECT_EQ(plat::ScancodeFromVirtualKey(c.vk), c.scancode);
    }
  }
}

// The symbol is tried first and the place only when the symbol has no number. The other way round,
// the first call would give 'Q'.
TEST(KeysTest, LayoutMeaningBeatsPlace) {
  // A French keyboard: the key where US has Q types 'a' and is VK 'A', as on Windows.
  EXPECT_EQ(plat::VirtualKeyFromSdl(SDLK_a, SDL_SCANCODE_Q), 'A');
  // A symbol no row names falls back to the key's place.
  EXPECT_EQ(plat::VirtualKeyFromSdl(0xE9, SDL_SCANCODE_2), '2');
}

// Some of these sit right beside numbers in use: 108 lies between keypad plus and minus, 124
// follows F12 and 185 precedes the semicolon. 1000 and -1 check that numbers far out of range also
// get an answer.
TEST(KeysTest, UnknownCodesHaveNoScancode) {
  for (int vk : {0, 1, 108, 124, 185, 255, 1000, -1})
    EXPECT_EQ(plat::ScancodeFromVirtualKey(vk), SDL_SCANCODE_UNKNOWN) << vk;
}

}  // namespace
