#pragma once
// Platform-internal: the SDL objects behind a Device.
#include <SDL.h>

#include <string>

#include "platform/render/device.h"

namespace plat {

struct Device::Objects {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;               // headless target
  SDL_Surface* shown = nullptr;                 // headless: copy of the last presented picture
  SDL_Texture* frames[2] = {nullptr, nullptr};  // windowed: drawn into / last presented
  // Software in a window: frames are drawn into `surface` as headless, and a
  // software renderer of the window's own shows `shown` through this texture.
  SDL_Renderer* presenter = nullptr;
  SDL_Texture* presented = nullptr;
  int shownFrame = 0;
  bool coverByHand = false;  // full screen without a window manager: a bare window as big as the screen
  bool ownVideo = false;     // we started SDL's video subsystem

  SDL_Texture* DrawTarget() const { return frames[1 - shownFrame]; }
  // The renderer that puts pictures on the screen (null headless).
  SDL_Renderer* Screen() const { return presenter ? presenter : window ? renderer : nullptr; }
};

// A copy of what the last Present showed, 800 x 600 ARGB8888 (black before
// the first Present); the caller frees it with SDL_FreeSurface. Null with a
// reason when it can't be read.
SDL_Surface* CapturePresented(const Device& device, std::string* error = nullptr);

}  // namespace plat
