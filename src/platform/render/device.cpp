#include "platform/render/device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/render/canvas.h"

namespace plat {
namespace {

SDL_Surface* NewPicture() {
  return SDL_CreateRGBSurfaceWithFormat(0, Device::kWidth, Device::kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

Device::~Device() { Finalize(); }

bool Device::Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return false;
}

bool Device::Initialize(const DeviceOptions& options, std::string* error) {
  Finalize();
  options_ = options;

  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      ownVideo_ = true;
    } else if (!options.headless) {
      return Fail(error, "Cannot start SDL video");
    }
    // Headless drawing needs no video driver: go on without one.
  }

  if (options.headless) {
    surface_ = NewPicture();
    shown_ = NewPicture();
    if (!surface_ || !shown_) {
      Fail(error, "Cannot create the off-screen picture");
      Finalize();
      return false;
    }
    SDL_FillRect(shown_, nullptr, SDL_MapRGBA(shown_->format, 0, 0, 0, 255));
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      Fail(error, "Cannot create the software renderer");
      Finalize();
      return false;
    }
    // Canvases draw turned and tinted pictures straight into it.
    Canvas::SetRendererSurface(renderer_, surface_);
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, flags);
    if (!window_) {
      Fail(error, "Cannot open the window");
      Finalize();
      return false;
    }
    // Below about half size the menus cannot be read or hit.
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    if (!options.iconFile.empty()) {
      // A missing icon only leaves the desktop's default one.
      if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
      }
    }
    if (!options.software)
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      Fail(error, "Cannot create a renderer for the window");
      Finalize();
      return false;
    }
  }

  if (SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight) != 0) {
    Fail(error, "Cannot set the logical size");
    Finalize();
    return false;
  }

  if (!options.headless) {
    for (auto& frame : frames_) {
      frame = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
      if (!frame) break;
      SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
      SDL_SetRenderTarget(renderer_, frame);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    if (!frames_[0] || !frames_[1]) {
      // No render targets: draw straight to the window; screenshots are then unavailable.
      SDL_SetRenderTarget(renderer_, nullptr);
      for (auto& frame : frames_) {
        if (frame) SDL_DestroyTexture(frame);
        frame = nullptr;
      }
    } else {
      shownFrame_ = 0;
      SDL_SetRenderTarget(renderer_, DrawTarget());
    }
    // A refused vsync is not fatal: the frame pacing copes either way.
    options_.vsync = options.vsync && SDL_RenderSetVSync(renderer_, 1) == 0;
  }
  return true;
}

void Device::Finalize() {
  for (auto& frame : frames_) {
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
  }
  if (renderer_) {
    Canvas::SetRendererSurface(renderer_, nullptr);
    SDL_DestroyRenderer(renderer_);
  }
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (shown_) SDL_FreeSurface(shown_);
  shown_ = nullptr;
  if (ownVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownVideo_ = false;
}

void Device::Clear(Argb color) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color));
  SDL_RenderClear(renderer_);
}

void Device::Present() {
  if (!renderer_) return;
  if (surface_) {
    SDL_RenderFlush(renderer_);
    // Keep what is shown apart from the surface the next frame draws on.
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(static_cast<Uint8*>(shown_->pixels) + y * shown_->pitch,
                  static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch, kWidth * 4);
    SDL_RenderPresent(renderer_);
    return;
  }
  if (frames_[0]) {
    SDL_Texture* drawn = DrawTarget();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the letterbox bars
    SDL_RenderCopy(renderer_, drawn, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    shownFrame_ = 1 - shownFrame_;
    SDL_SetRenderTarget(renderer_, DrawTarget());
    return;
  }
  SDL_RenderPresent(renderer_);
}

bool Device::SetFullScreen(bool on) {
  if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  options_.fullScreen = on;
  return true;
}

bool Device::SetVSync(bool on) {
  if (window_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) return false;
  options_.vsync = on;
  return true;
}

SDL_Surface* Device::CapturePresented(std::string* error) {
  if (!renderer_) {
    if (error) *error = "The rendering device is not running";
    return nullptr;
  }
  if (shown_) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(shown_, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) Fail(error, "Cannot copy the picture");
    return copy;
  }
  if (!frames_[0]) {
    if (error) *error = "This renderer cannot read back a presented picture (no render targets)";
    return nullptr;
  }
  SDL_Surface* picture = NewPicture();
  if (!picture) {
    Fail(error, "Cannot create the picture");
    return nullptr;
  }
  // Switching targets drops the clip of the frame being drawn; put it back.
  SDL_Texture* current = SDL_GetRenderTarget(renderer_);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, frames_[shownFrame_]);
  const int read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch);
  if (read != 0) Fail(error, "Cannot read the picture back");
  SDL_SetRenderTarget(renderer_, current);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  if (read != 0) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  return picture;
}

bool Device::SaveScreenshot(const std::string& path, std::string* error) {
  SDL_Surface* picture = CapturePresented(error);
  if (!picture) return false;
  const bool ok = IMG_SavePNG(picture, path.c_str()) == 0;
  if (!ok && error) *error = "Cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(picture);
  return ok;
}

void Device::ShowSystemCursor(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace plat
