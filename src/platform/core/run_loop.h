#pragma once
// How the program lives on its system: a desktop program runs its own loop
// and may end; a web page hands each frame to the browser, never blocks and
// never ends, and keeps its files in the browser's storage.
#include <functional>
#include <string>

namespace plat {

// Runs frame() until it returns false, then finished(). On the desktop this
// returns after finished(); in a web page the browser calls frame() once per
// display refresh and this call never returns to its caller.
void RunFrames(std::function<bool()> frame, std::function<void()> finished);
// True when the browser paces the frames: no frame may wait or sleep.
bool HostPacesFrames();
// False in a web page, where quitting has no meaning: the game goes back to
// its menu instead.
bool ProgramCanEnd();
// Makes the files just written into the save folder last: the web page
// copies them into the browser's storage (a failure is shown in the page);
// the desktop has nothing to do.
void CommitSaves();

}  // namespace plat
