#include "platform/core/display_loss.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/core/log.h"

#if defined(__linux__) && __has_include(<X11/Xlib.h>)
#define DRAINFALL_WATCH_X11 1
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace plat {
namespace {

std::atomic<bool> gLost{false};
std::function<void()> gOnLost;

void NoteLost(const std::string& why) {
  if (gLost.exchange(true)) return;
  Log(LogLevel::Error, why + ": saving and ending the game");
  if (gOnLost) gOnLost();
}

#ifdef DRAINFALL_WATCH_X11
// Any X error that reaches here would have ended the program (SDL passes
// what it does not expect on to Xlib's default handler, which exits).
int OnXError(Display*, XErrorEvent* e) {
  NoteLost("the display refused a request (X error " + std::to_string(int(e->error_code)) + ", request " +
           std::to_string(int(e->request_code)) + "); the window is gone");
  return 0;
}

// Xlib ends the program when this returns.
int OnXIOError(Display*) {
  NoteLost("the connection to the display was lost");
  return 0;
}

void WatchX11() {
  // SDL loads Xlib itself; use the copy it loaded, and none when it did not.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using SetError = XErrorHandler (*)(XErrorHandler);
  using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
  auto setError = reinterpret_cast<SetError>(dlsym(xlib, "XSetErrorHandler"));
  auto setIOError = reinterpret_cast<SetIOError>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setError) setError(OnXError);
  if (setIOError) setIOError(OnXIOError);
  dlclose(xlib);  // only drops the count this call added
}
#endif

}  // namespace

void WatchDisplay(std::function<void()> onLost) {
  gOnLost = std::move(onLost);
#ifdef DRAINFALL_WATCH_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) WatchX11();
#endif
}

bool DisplayLost() { return gLost.load(); }

}  // namespace plat
