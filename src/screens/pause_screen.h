#pragma once
// The pause screen's hint under "PAUSE".
#include <string>

#include "persist/config_file.h"

namespace screens {

// "Press P to play on", naming the first of the keys that end the pause
// (P, F1, Pause) that no action is bound to now, as the controls screen
// names keys. With a pad plugged in its Start button is named too.
std::string PauseHint(const persist::SavedSettings& settings, bool pad = false);

}  // namespace screens
