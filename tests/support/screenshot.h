/*
 * Loads an image file into a surface of one known pixel format and hands out single pixels by
 * position; ok() must be true before At is used.
 */
#pragma once
// A screenshot the game wrote, read back for its pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace testing_support {

class Screenshot {
 public:
  explicit Screenshot(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      // Four bytes per pixel whatever the file held, which is why At can divide the pitch, a byte
      // count, by 4.
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Screenshot() { SDL_FreeSurface(surface_); }
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool ok() const { return surface_ != nullptr; }
  // 0xAARRGGBB.
  Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x]; }

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace testing_support
