#pragma once
// Platform-internal: what a canvas needs to know of the device's SDL objects.
#include <SDL.h>

namespace plat {

// The device names the picture a renderer of its own draws into (null to
// forget it); canvases made for that renderer afterwards draw into it with
// their own raster (Canvas::OwnRaster).
void SetRendererSurface(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace plat
