#pragma once
// The session asks the game to end: SIGTERM (logout, shutdown), SIGINT
// (Ctrl+C in a terminal) and SIGHUP (the terminal went away); on Windows the
// console's control events (Ctrl+C, its window closed, logoff, shutdown).
// The handler only notes the request; the frame loop sees it, saves and ends.
// (A Windows logoff reaches a window as WM_ENDSESSION instead, which does not
// wait for the next frame: see display_loss.h.)
namespace plat {

// Installs the handlers. Call before anything else may install its own
// (SDL is told to leave these signals alone).
void WatchQuitSignals();
// The signal that asked the game to end, 0 while none has. Windows' control
// events count as SIGINT (Ctrl+C, Ctrl+Break) and SIGTERM (the rest).
int QuitSignal();
// Notes a request to end as if signal had arrived (the session-end message
// of a window).
void NoteQuitRequest(int signal);

}  // namespace plat
