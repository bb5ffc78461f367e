#pragma once
// The rendering device: a window (or, headless, an off-screen surface) with an
// SDL renderer whose logical size is the game's 800 x 600 surface. The picture
// scales with letterboxing when the window is resized or goes full screen.
//
// In a window each frame is drawn into an 800 x 600 target texture and Present
// copies it to the screen; two such textures take turns so the last presented
// picture can still be read back for a screenshot (headless, two pictures take
// turns the same way). As SDL says of its own Present, what a frame starts on
// is not the last frame: clear it first. Code that draws into its own
// texture must therefore restore the target it found (SDL_GetRenderTarget), not
// null, and should take mouse points from events rather than
// SDL_RenderWindowToLogical, which ignores the logical size while a target is set.
// Image sets, font sets and canvases must go before the device that made their
// renderer. The SDL objects themselves are platform-internal (sdl_device.h).
#include <memory>
#include <string>

#include "platform/render/color.h"
#include "platform/render/native.h"

namespace plat {

struct DeviceOptions {
  std::string title = "Drainfall";
  bool headless = false;    // no window: software renderer on an off-screen surface
  bool fullScreen = false;  // desktop full screen
  bool vsync = false;
  bool software = false;  // force the software renderer in a real window
  std::string iconFile;   // the window's icon (a PNG); "" or unreadable: the desktop's default
  // Where the window was last time; unset (or off every display): centred at 800 x 600.
  bool placed = false;
  int x = 0, y = 0, width = 0, height = 0;
};

// A window's place on the desktop and its inner size.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class Device {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  static constexpr int kMinWidth = 400;  // the smallest window the player may drag it to
  static constexpr int kMinHeight = 300;

  Device();
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Opens the window and the renderer; false with a reason when it can't.
  bool Initialize(const DeviceOptions& options, std::string* error);
  void Finalize();
  bool Initialized() const { return Renderer() != nullptr; }
  // The system's mouse pointer over the window (the game draws its own).
  void ShowSystemCursor(bool on);

  // For the canvas and the image sets; null until initialized.
  NativeRenderer* Renderer() const;
  bool Headless() const { return options_.headless; }

  void Clear(Argb color = kBlack);
  void Present();
  // Puts the last presented picture on the screen again (the window was
  // uncovered while no frames run).
  void ShowAgain();

  // Take effect at once; each returns false when the system refused.
  bool SetFullScreen(bool on);
  bool FullScreen() const { return options_.fullScreen; }
  bool SetVSync(bool on);
  bool VSync() const { return options_.vsync; }
  // Where the window stands when not full screen (its place before it went
  // full screen while it is); false headless. Reads what SDL last heard, so
  // it asks the display nothing.
  bool WindowedPlace(WindowRect& out) const;
  // The display's refresh rate in frames a second (60 when it does not say).
  int RefreshRate() const;

  // Writes the current picture (what the last Present showed) as a PNG.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  // The window, renderer and pictures behind the device: opaque outside the
  // platform (sdl_device.h).
  struct Objects;
  Objects& Native() const { return *objects_; }

 private:
  bool Fail(std::string* error, const std::string& what);

  DeviceOptions options_;
  std::unique_ptr<Objects> objects_;
  WindowRect windowed_;  // the windowed place while full screen
};

}  // namespace plat
