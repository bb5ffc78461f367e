/*
 * Asks the X server, through its root window, whether a window manager has announced itself. The
 * answer is true whenever the question can't be put: another platform or video driver, no window,
 * no Xlib already loaded, or a function not found in it.
 */
#include "platform/render/window_manager.h"

#include <SDL_syswm.h>

#if defined(__linux__) && defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#define DRAINFALL_ASK_X11 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace plat {

bool WindowManagerRunning(SDL_Window* window) {
#ifdef DRAINFALL_ASK_X11
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // SDL loads Xlib itself; ask through the copy it loaded.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return true;
  auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
  auto rootWindow = reinterpret_cast<Window (*)(Display*)>(dlsym(xlib, "XDefaultRootWindow"));
  auto getProperty =
      reinterpret_cast<int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                               unsigned long*, unsigned char**)>(dlsym(xlib, "XGetWindowProperty"));
  auto xfree = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFree"));
  bool running = true;
  if (internAtom && rootWindow && getProperty && xfree) {
    // A window manager of today announces itself on the root window (EWMH).
    Display* display = info.info.x11.display;
    // True asks for an existing atom only; None means no client has named it, so the answer stays
    // false.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    running = false;
    if (check != None) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      // Reads one item from offset 0, a single window id; a property of another type leaves count
      // at 0.
      if (getProperty(display, rootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                      &data) == Success)
        running = type == XA_WINDOW && count == 1;
      if (data) xfree(data);
    }
  }
  dlclose(xlib);  // only drops the count this call added
  return running;
#else
  (void)window;
  return true;
#endif
}

}  // namespace plat
