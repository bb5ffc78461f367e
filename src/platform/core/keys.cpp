#include "platform/core/sdl_keys.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace plat {
namespace {

struct KeyRow {
  int vk;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
};

constexpr SDL_Scancode Sc(int offset, SDL_Scancode first) {
  return static_cast<SDL_Scancode>(static_cast<int>(first) + offset);
}

constexpr KeyRow kNamedKeys[] = {
    {vk::Back, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    {vk::Tab, SDL_SCANCODE_TAB, SDLK_TAB},
    {vk::Return, SDL_SCANCODE_RETURN, SDLK_RETURN},
    {vk::Return, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER},
    {vk::Shift, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT},
    {vk::Shift, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT},
    {vk::Control, SDL_SCANCODE_LCTRL, SDLK_LCTRL},
    {vk::Control, SDL_SCANCODE_RCTRL, SDLK_RCTRL},
    {vk::Menu, SDL_SCANCODE_LALT, SDLK_LALT},
    {vk::Menu, SDL_SCANCODE_RALT, SDLK_RALT},
    {vk::Pause, SDL_SCANCODE_PAUSE, SDLK_PAUSE},
    {vk::Capital, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK},
    {vk::Escape, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {vk::Space, SDL_SCANCODE_SPACE, SDLK_SPACE},
    {vk::Prior, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},
    {vk::Next, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
    {vk::End, SDL_SCANCODE_END, SDLK_END},
    {vk::Home, SDL_SCANCODE_HOME, SDLK_HOME},
    {vk::Left, SDL_SCANCODE_LEFT, SDLK_LEFT},
    {vk::Up, SDL_SCANCODE_UP, SDLK_UP},
    {vk::Right, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {vk::Down, SDL_SCANCODE_DOWN, SDLK_DOWN},
    {vk::Insert, SDL_SCANCODE_INSERT, SDLK_INSERT},
    {vk::Delete, SDL_SCANCODE_DELETE, SDLK_DELETE},
    {106, SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY},
    {107, SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS},
    {109, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS},
    {110, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD},
    {111, SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE},
    // Punctuation keeps the Windows OEM codes of a US keyboard.
    {186, SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON},
    {187, SDL_SCANCODE_EQUALS, SDLK_EQUALS},
    {188, SDL_SCANCODE_COMMA, SDLK_COMMA},
    {189, SDL_SCANCODE_MINUS, SDLK_MINUS},
    {190, SDL_SCANCODE_PERIOD, SDLK_PERIOD},
    {191, SDL_SCANCODE_SLASH, SDLK_SLASH},
    {192, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE},
    {219, SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
    {220, SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH},
    {221, SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
    {222, SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
};

// Every key the game can name. Where two physical keys share a code (both
// Shift keys, Return and keypad Enter) the first row is the one scripted
// input presses.
constexpr auto BuildTable() {
  std::array<KeyRow, 26 + 10 + 10 + 12 + std::size(kNamedKeys)> rows{};
  std::size_t n = 0;
  for (int i = 0; i < 26; ++i) rows[n++] = {'A' + i, Sc(i, SDL_SCANCODE_A), SDLK_a + i};
  // SDL orders the digit row 1..9, 0.
  for (int i = 0; i < 10; ++i) rows[n++] = {'0' + i, i == 0 ? SDL_SCANCODE_0 : Sc(i - 1, SDL_SCANCODE_1), SDLK_0 + i};
  for (int i = 0; i < 10; ++i)
    rows[n++] = {96 + i, i == 0 ? SDL_SCANCODE_KP_0 : Sc(i - 1, SDL_SCANCODE_KP_1),
                 i == 0 ? SDLK_KP_0 : SDLK_KP_1 + (i - 1)};
  for (int i = 0; i < 12; ++i) rows[n++] = {vk::F1 + i, Sc(i, SDL_SCANCODE_F1), SDLK_F1 + i};

  for (const KeyRow& row : kNamedKeys) rows[n++] = row;
  return rows;
}

constexpr auto kKeys = BuildTable();

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode) {
  // The key's meaning in the active layout first (as Windows reports letters
  // on a French keyboard), then its place, for symbols no row names.
  for (const KeyRow& row : kKeys)
    if (row.keycode == sym && sym != SDLK_UNKNOWN) return row.vk;
  for (const KeyRow& row : kKeys)
    if (row.scancode == scancode && scancode != SDL_SCANCODE_UNKNOWN) return row.vk;
  return 0;
}

SDL_Scancode ScancodeFromVirtualKey(int vkCode) {
  for (const KeyRow& row : kKeys)
    if (row.vk == vkCode) return row.scancode;
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace plat
