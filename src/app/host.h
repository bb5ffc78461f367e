#pragma once
#include "app/options.h"

namespace app {

// Runs the game until its window closes (or the frame count of a headless run
// is reached). Returns the process exit code.
int RunGame(const Options& options, const char* argv0);

}  // namespace app
