#pragma once
// Platform-internal: pictures from SDL surfaces.
#include <SDL.h>

#include <string>

#include "platform/render/image_set.h"

namespace plat {

// Adds a picture from a surface of any format (the set copies it), as
// ImageSet::AddPixels does; a null surface is refused.
bool AddSurface(ImageSet& set, const std::string& name, SDL_Surface* surface, int patternWidth, int patternHeight,
                int patternCount, std::string* error);

}  // namespace plat
