#pragma once
// This is the one place that knows SDL's key codes.
#include <SDL_keycode.h>

#include "platform/core/keys.h"

namespace plat {

// The virtual-key code of a physical key, or 0 for keys the game has no code for.
// Letters and digits give their upper-case character code ('A' = 65, '0' = 48);
// both Shift keys give 16 and both Ctrl keys 17, as on Windows.
int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

// The reverse, for scripted input: an SDL scancode that yields the code.
SDL_Scancode ScancodeFromVirtualKey(int vkCode);

}  // namespace plat
