#include "platform/render/device.h"
#include "platform/render/sdl_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "platform/render/sdl_canvas.h"
#include "platform/render/sdl_render.h"

namespace plat {
namespace {

SDL_Surface* NewPicture() {
  return SDL_CreateRGBSurfaceWithFormat(0, Device::kWidth, Device::kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
}

bool SdlFail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return false;
}

}  // namespace

Device::Device() : objects_(std::make_unique<Objects>()) {}

Device::~Device() { Finalize(); }

NativeRenderer* Device::Renderer() const { return HandleOf(objects_->renderer); }

bool Device::Fail(std::string* error, const std::string& what) { return SdlFail(error, what); }

bool Device::Initialize(const DeviceOptions& options, std::string* error) {
  Objects& o = *objects_;
  Finalize();
  options_ = options;

  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      o.ownVideo = true;
    } else if (!options.headless) {
      return Fail(error, "Cannot start SDL video");
    }
    // Headless drawing needs no video driver: go on without one.
  }

  if (options.headless) {
    o.surface = NewPicture();
    o.shown = NewPicture();
    if (!o.surface || !o.shown) {
      Fail(error, "Cannot create the off-screen picture");
      Finalize();
      return false;
    }
    SDL_FillRect(o.shown, nullptr, SDL_MapRGBA(o.shown->format, 0, 0, 0, 255));
    o.renderer = SDL_CreateSoftwareRenderer(o.surface);
    if (!o.renderer) {
      Fail(error, "Cannot create the software renderer");
      Finalize();
      return false;
    }
    // Canvases draw turned and tinted pictures straight into it.
    SetRendererSurface(o.renderer, o.surface);
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    o.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, flags);
    if (!o.window) {
      Fail(error, "Cannot open the window");
      Finalize();
      return false;
    }
    // Below about half size the menus cannot be read or hit.
    SDL_SetWindowMinimumSize(o.window, kMinWidth, kMinHeight);
    if (!options.iconFile.empty()) {
      // A missing icon only leaves the desktop's default one.
      if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
        SDL_SetWindowIcon(o.window, icon);
        SDL_FreeSurface(icon);
      }
    }
    if (!options.software)
      o.renderer = SDL_CreateRenderer(o.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!o.renderer) o.renderer = SDL_CreateRenderer(o.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!o.renderer) o.renderer = SDL_CreateRenderer(o.window, -1, SDL_RENDERER_SOFTWARE);
    if (!o.renderer) {
      Fail(error, "Cannot create a renderer for the window");
      Finalize();
      return false;
    }
  }

  if (SDL_RenderSetLogicalSize(o.renderer, kWidth, kHeight) != 0) {
    Fail(error, "Cannot set the logical size");
    Finalize();
    return false;
  }

  if (!options.headless) {
    for (auto& frame : o.frames) {
      frame = SDL_CreateTexture(o.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
      if (!frame) break;
      SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
      SDL_SetRenderTarget(o.renderer, frame);
      SDL_SetRenderDrawColor(o.renderer, 0, 0, 0, 255);
      SDL_RenderClear(o.renderer);
    }
    if (!o.frames[0] || !o.frames[1]) {
      // No render targets: draw straight to the window; screenshots are then unavailable.
      SDL_SetRenderTarget(o.renderer, nullptr);
      for (auto& frame : o.frames) {
        if (frame) SDL_DestroyTexture(frame);
        frame = nullptr;
      }
    } else {
      o.shownFrame = 0;
      SDL_SetRenderTarget(o.renderer, o.DrawTarget());
    }
    // A refused vsync is not fatal: the frame pacing copes either way.
    options_.vsync = options.vsync && SDL_RenderSetVSync(o.renderer, 1) == 0;
  }
  return true;
}

void Device::Finalize() {
  Objects& o = *objects_;
  for (auto& frame : o.frames) {
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
  }
  if (o.renderer) {
    SetRendererSurface(o.renderer, nullptr);
    SDL_DestroyRenderer(o.renderer);
  }
  o.renderer = nullptr;
  if (o.window) SDL_DestroyWindow(o.window);
  o.window = nullptr;
  if (o.surface) SDL_FreeSurface(o.surface);
  o.surface = nullptr;
  if (o.shown) SDL_FreeSurface(o.shown);
  o.shown = nullptr;
  if (o.ownVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  o.ownVideo = false;
}

void Device::Clear(Argb color) {
  Objects& o = *objects_;
  if (!o.renderer) return;
  SDL_SetRenderDrawColor(o.renderer, RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color));
  SDL_RenderClear(o.renderer);
}

void Device::Present() {
  Objects& o = *objects_;
  if (!o.renderer) return;
  if (o.surface) {
    SDL_RenderFlush(o.renderer);
    // Keep what is shown apart from the surface the next frame draws on: the
    // two pictures trade their pixels (same size and format), which costs
    // nothing, where a copy of the frame cost a tenth of a level frame. As
    // with a window, the next frame starts on an older picture.
    std::swap(o.surface->pixels, o.shown->pixels);
    SDL_RenderPresent(o.renderer);
    return;
  }
  if (o.frames[0]) {
    SDL_Texture* drawn = o.DrawTarget();
    SDL_SetRenderTarget(o.renderer, nullptr);
    SDL_SetRenderDrawColor(o.renderer, 0, 0, 0, 255);
    SDL_RenderClear(o.renderer);  // the letterbox bars
    SDL_RenderCopy(o.renderer, drawn, nullptr, nullptr);
    SDL_RenderPresent(o.renderer);
    o.shownFrame = 1 - o.shownFrame;
    SDL_SetRenderTarget(o.renderer, o.DrawTarget());
    return;
  }
  SDL_RenderPresent(o.renderer);
}

bool Device::SetFullScreen(bool on) {
  Objects& o = *objects_;
  if (o.window && SDL_SetWindowFullscreen(o.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  options_.fullScreen = on;
  return true;
}

bool Device::SetVSync(bool on) {
  Objects& o = *objects_;
  if (o.window && SDL_RenderSetVSync(o.renderer, on ? 1 : 0) != 0) return false;
  options_.vsync = on;
  return true;
}

SDL_Surface* CapturePresented(const Device& device, std::string* error) {
  Device::Objects& o = device.Native();
  if (!o.renderer) {
    if (error) *error = "The rendering device is not running";
    return nullptr;
  }
  if (o.shown) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(o.shown, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) SdlFail(error, "Cannot copy the picture");
    return copy;
  }
  if (!o.frames[0]) {
    if (error) *error = "This renderer cannot read back a presented picture (no render targets)";
    return nullptr;
  }
  SDL_Surface* picture = NewPicture();
  if (!picture) {
    SdlFail(error, "Cannot create the picture");
    return nullptr;
  }
  // Switching targets drops the clip of the frame being drawn; put it back.
  SDL_Texture* current = SDL_GetRenderTarget(o.renderer);
  const bool clipped = SDL_RenderIsClipEnabled(o.renderer);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(o.renderer, &clip);
  SDL_SetRenderTarget(o.renderer, o.frames[o.shownFrame]);
  const int read =
      SDL_RenderReadPixels(o.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch);
  if (read != 0) SdlFail(error, "Cannot read the picture back");
  SDL_SetRenderTarget(o.renderer, current);
  if (clipped) SDL_RenderSetClipRect(o.renderer, &clip);
  if (read != 0) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  return picture;
}

bool Device::SaveScreenshot(const std::string& path, std::string* error) {
  SDL_Surface* picture = CapturePresented(*this, error);
  if (!picture) return false;
  const bool ok = IMG_SavePNG(picture, path.c_str()) == 0;
  if (!ok && error) *error = "Cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(picture);
  return ok;
}

void Device::ShowSystemCursor(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace plat
