#pragma once
// The game's three music modules, composed by code.
#include <string>
#include <utility>
#include <vector>

#include "sound/effects.h"
#include "sound/xm_writer.h"

namespace sound {

// "1.xm" (menus), "2.xm" (in game), "3.xm" (the end of a game).
std::vector<SoundFile> ComposeMusic();

// The same three before they are written out, for checks on their structure.
std::vector<std::pair<std::string, XmModule>> ComposeModules();

}  // namespace sound
