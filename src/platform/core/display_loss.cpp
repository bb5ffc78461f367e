#include "platform/core/display_loss.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/core/quit_signals.h"

#ifdef _WIN32
#include <SDL_syswm.h>

#include <csignal>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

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

#ifdef _WIN32
WNDPROC gWindowProc = nullptr;  // SDL's own, which gets every other message

// Sent (not posted) messages never pass SDL's message hook, so the window's
// procedure is wrapped instead.
LRESULT CALLBACK WatchSessionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENDSESSION && wParam) {
    NoteQuitRequest(SIGTERM);
    Log(LogLevel::Info, "the session is ending: saving");
    if (gOnLost) gOnLost();
    return 0;
  }
  return CallWindowProcW(gWindowProc, window, message, wParam, lParam);
}

void WatchSessionEnd() {
  // The game's one window (SDL numbers windows from 1).
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  if (gWindowProc) return;
  gWindowProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(info.info.win.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchSessionProc)));
}
#endif

}  // namespace

void WatchDisplay(std::function<void()> onLost) {
  gOnLost = std::move(onLost);
#ifdef DRAINFALL_WATCH_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) WatchX11();
#endif
#ifdef _WIN32
  WatchSessionEnd();
#endif
}

bool DisplayLost() { return gLost.load(); }

}  // namespace plat
