#include "platform/render/device.h"
#include "platform/render/sdl_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <utility>

#include "platform/render/sdl_canvas.h"
#include "platform/render/sdl_render.h"
#include "platform/render/window_manager.h"

namespace plat {
namespace {

SDL_Surface* NewPicture() {
  return SDL_CreateRGBSurfaceWithFormat(0, Device::kWidth, Device::kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
}

// Enough of the window on some display to take hold of it.
bool OnSomeDisplay(const WindowRect& r) {
  constexpr int kReachable = 64;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect d;
    if (SDL_GetDisplayBounds(i, &d) != 0) continue;
    const int w = std::min(r.x + r.width, d.x + d.w) - std::max(r.x, d.x);
    const int h = std::min(r.y + r.height, d.y + d.h) - std::max(r.y, d.y);
    if (w >= kReachable && h >= kReachable) return true;
  }
  return false;
}

bool SdlFail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return false;
}

// Software drawing in a window, with no graphics library underneath: the
// game draws into a picture of its own with its own raster, as headless, and a
// software renderer on the window's plain (X11) surface scales it into the
// window. SDL would otherwise put even a software window's picture into an
// OpenGL texture, loading the whole graphics driver to show it.
bool StartSoftwareWindow(Device::Objects& o) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  o.presenter = SDL_CreateRenderer(o.window, -1, SDL_RENDERER_SOFTWARE);
  if (!o.presenter) return false;
  o.presented = SDL_CreateTexture(o.presenter, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Device::kWidth,
                                  Device::kHeight);
  o.surface = NewPicture();
  o.shown = NewPicture();
  if (o.presented) o.renderer = SDL_CreateSoftwareRenderer(o.surface);
  if (!o.presented || !o.surface || !o.shown || !o.renderer ||
      SDL_RenderSetLogicalSize(o.presenter, Device::kWidth, Device::kHeight) != 0)
    return false;
  SDL_SetTextureBlendMode(o.presented, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(o.presented, SDL_ScaleModeLinear);
  SDL_FillRect(o.shown, nullptr, SDL_MapRGBA(o.shown->format, 0, 0, 0, 255));
  SetRendererSurface(o.renderer, o.surface);
  return true;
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
    WindowRect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), kWidth, kHeight};
    if (options.placed) {
      place.width = std::max(options.width, kMinWidth);
      place.height = std::max(options.height, kMinHeight);
      // A place on a screen that is gone (unplugged, another desktop) is no place.
      if (OnSomeDisplay({options.x, options.y, place.width, place.height})) {
        place.x = options.x;
        place.y = options.y;
      }
    }
    o.window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!o.window) {
      Fail(error, "Cannot open the window");
      Finalize();
      return false;
    }
    // Below about half size the menus cannot be read or hit.
    SDL_SetWindowMinimumSize(o.window, kMinWidth, kMinHeight);
    windowed_ = place;
    if (!options.iconFile.empty()) {
      // A missing icon only leaves the desktop's default one.
      if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
        SDL_SetWindowIcon(o.window, icon);
        SDL_FreeSurface(icon);
      }
    }
    if (!options.software)
      o.renderer = SDL_CreateRenderer(o.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!o.renderer && !StartSoftwareWindow(o)) {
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

  if (!o.surface) {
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
  }
  // A refused vsync is not fatal: the frame pacing copes either way.
  if (o.Screen()) options_.vsync = options.vsync && SDL_RenderSetVSync(o.Screen(), 1) == 0;
  return true;
}

void Device::Finalize() {
  Objects& o = *objects_;
  if (o.presented) SDL_DestroyTexture(o.presented);
  o.presented = nullptr;
  if (o.presenter) SDL_DestroyRenderer(o.presenter);
  o.presenter = nullptr;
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
  o.coverByHand = false;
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
    if (o.presenter) {
      SDL_UpdateTexture(o.presented, nullptr, o.shown->pixels, o.shown->pitch);
      ShowAgain();
    }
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

void Device::ShowAgain() {
  Objects& o = *objects_;
  SDL_Renderer* screen = o.Screen();
  SDL_Texture* picture = o.presenter ? o.presented : o.frames[o.shownFrame];
  if (!screen || !picture) return;
  SDL_Texture* target = SDL_GetRenderTarget(screen);
  SDL_SetRenderTarget(screen, nullptr);
  SDL_SetRenderDrawColor(screen, 0, 0, 0, 255);
  SDL_RenderClear(screen);  // the letterbox bars
  SDL_RenderCopy(screen, picture, nullptr, nullptr);
  SDL_RenderPresent(screen);
  SDL_SetRenderTarget(screen, target);
}

bool Device::WindowedPlace(WindowRect& out) const {
  const Objects& o = *objects_;
  if (!o.window) return false;
  if (options_.fullScreen || (SDL_GetWindowFlags(o.window) & SDL_WINDOW_FULLSCREEN)) {
    out = windowed_;
    return out.x != int(SDL_WINDOWPOS_CENTERED);
  }
  SDL_GetWindowPosition(o.window, &out.x, &out.y);
  SDL_GetWindowSize(o.window, &out.width, &out.height);
  return true;
}

int Device::RefreshRate() const {
  const Objects& o = *objects_;
  SDL_DisplayMode mode{};
  const int display = o.window ? SDL_GetWindowDisplayIndex(o.window) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

bool Device::SetFullScreen(bool on) {
  Objects& o = *objects_;
  if (on && !options_.fullScreen && o.window) {
    WindowRect now;
    if (WindowedPlace(now)) windowed_ = now;
  }
  if (o.window && on && !o.coverByHand && !WindowManagerRunning(o.window)) {
    // Nobody would carry the request out, and SDL would draw for a screen-sized
    // window that never came: the window covers the screen by itself.
    SDL_Rect screen;
    const int display = SDL_GetWindowDisplayIndex(o.window);
    if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) return false;
    SDL_SetWindowBordered(o.window, SDL_FALSE);
    SDL_SetWindowPosition(o.window, screen.x, screen.y);
    SDL_SetWindowSize(o.window, screen.w, screen.h);
    o.coverByHand = true;
  } else if (o.window && !on && o.coverByHand) {
    SDL_SetWindowBordered(o.window, SDL_TRUE);
    SDL_SetWindowSize(o.window, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(o.window, windowed_.x, windowed_.y);
    o.coverByHand = false;
  } else if (o.window && !o.coverByHand &&
             SDL_SetWindowFullscreen(o.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    return false;
  }
  options_.fullScreen = on;
  return true;
}

bool Device::SetVSync(bool on) {
  Objects& o = *objects_;
  if (o.Screen() && SDL_RenderSetVSync(o.Screen(), on ? 1 : 0) != 0) return false;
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
  const int read = SDL_RenderReadPixels(o.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch);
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
