#pragma once
// Platform-internal: whether a window manager looks after the window. Without
// one (a bare X server: kiosks, Xvfb, some remote sessions) nobody carries out
// a request for full screen, and the game makes its window cover the screen
// by itself.
#include <SDL.h>

namespace plat {

bool WindowManagerRunning(SDL_Window* window);

}  // namespace plat
