#pragma once
// The connection to the display can break under a running game: the X server
// goes away, or the window is destroyed behind the game's back (a window
// closed on a display without a window manager). Xlib would end the program
// on the spot; instead the game is told first, so it can keep what the player
// has. On Windows the same goes for the end of the session (logoff,
// shutdown): the window hears of it as WM_ENDSESSION, and the system ends the
// program as soon as that message is answered, before any next frame.
#include <functional>

namespace plat {

// Call once the window is open. `onLost` runs once, from inside the display
// library: it must not touch the window or show anything (write files, log).
// After a broken connection the program ends when `onLost` returns; after an
// error on the window the frame loop sees DisplayLost() and ends. When the
// Windows session ends, `onLost` runs and QuitSignal() says SIGTERM; the
// program ends when the system says so.
void WatchDisplay(std::function<void()> onLost);
bool DisplayLost();

}  // namespace plat
