#pragma once
// The game's three music modules, composed by code.
#include "sound/effects.h"

namespace sound {

// "1.xm" (menus), "2.xm" (in game), "3.xm" (the end of a game).
std::vector<SoundFile> ComposeMusic();

}  // namespace sound
