#pragma once
// Windows virtual-key codes: the game's key tables and saved bindings use them.
// This is the one place that knows SDL's key codes.
#include <SDL_keycode.h>

namespace plat {

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
              Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112;
}

// The virtual-key code of a physical key, or 0 for keys the game has no code for.
// Letters and digits give their upper-case character code ('A' = 65, '0' = 48);
// both Shift keys give 16 and both Ctrl keys 17, as on Windows.
int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

// The reverse, for scripted input: an SDL scancode that yields the code.
SDL_Scancode ScancodeFromVirtualKey(int vkCode);

}  // namespace plat
