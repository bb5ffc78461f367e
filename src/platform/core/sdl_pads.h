#pragma once
// The one place that turns SDL's game controller events into pad events.
#include <SDL_events.h>

#include <vector>

#include "platform/core/events.h"

namespace plat {

// Opens or closes a pad as it comes or goes and appends its events; false
// for events that are not a game controller's.
bool TranslatePadEvent(const SDL_Event& ev, std::vector<InputEvent>& out);

}  // namespace plat
