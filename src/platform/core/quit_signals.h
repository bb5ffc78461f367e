#pragma once
// The session asks the game to end: SIGTERM (logout, shutdown), SIGINT
// (Ctrl+C in a terminal) and SIGHUP (the terminal went away). The handler only
// notes the signal; the frame loop sees it, saves and ends.
namespace plat {

// Installs the handlers. Call before anything else may install its own
// (SDL is told to leave these signals alone).
void WatchQuitSignals();
// The signal that asked the game to end, 0 while none has.
int QuitSignal();

}  // namespace plat
