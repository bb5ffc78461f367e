#pragma once
// The main window: owns the device and everything drawn with it, runs the
// start-up sequence, one frame per timer tick, and the closing sequence.
#include <memory>
#include <string>

#include "platform/core/archive.h"
#include "platform/core/events.h"
#include "platform/gui/gui.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "platform/sound/sound_system.h"

namespace app {

struct StartOptions {
  bool headless = false;
  bool software = false;
};

class TForm1 {
 public:
  TForm1();
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The start-up sequence. False when the game cannot start (the player has
  // been told why); the program then ends.
  bool FormCreate(const StartOptions& options);
  // One frame: measures FrameTime, runs the current screen and draws it.
  void TimerTimer();
  void DeviceRender();

  // Window and input events, in the order the system delivers them.
  void HandleEvent(const plat::InputEvent& event);
  // A close request; true when the window may close.
  bool FormCloseQuery();
  void FormClose();

  bool Terminated() const { return terminated_; }
  bool TimerEnabled() const { return timerEnabled_; }

  plat::Device Device;
  std::unique_ptr<plat::Canvas> MyCanvas;
  std::unique_ptr<plat::ImageSet> Images;
  std::unique_ptr<plat::FontSet> Fonts;
  plat::Archive Archive, Archive2, Archive3;
  plat::gui::GuiRoot GuiBase;
  plat::SoundSystem Sound;

  float FrameTime = 0;
  float StateTimer = 0;

 private:
  bool DeviceInitialize(std::string* error);
  void DrawCursor();

  bool terminated_ = false;
  bool timerEnabled_ = false;
  std::uint32_t lastTick_ = 0;
  int mouseX_ = -100, mouseY_ = -100;  // off screen until the mouse moves
  float cursorAnim_ = 0;
};

}  // namespace app
