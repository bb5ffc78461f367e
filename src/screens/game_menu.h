#pragma once
// The screen controller: the current screen's per-frame update, and timed
// transitions between screens. Controls slide or grow into place when a
// screen is entered, wobble while it is shown and play it backwards when it
// is left. Leaving and entering queue up while a transition runs, so a
// button handler can simply leave the current screen and enter the next.
#include <array>
#include <functional>
#include <vector>

#include "screens/screen_state.h"

namespace plat::gui {
class Control;
}

struct TScreenItem {
  enum : std::uint8_t { Slide = 1, Grow = 2 };
  plat::gui::Control* Control = nullptr;
  int HomeX = 0, HomeY = 0;  // the control's resting place
  int DX = 0, DY = 0;        // slide: start offset; grow: full width and height
  int WobbleX = 0, WobbleY = 0;
  std::uint8_t Mode = Slide;
  std::uint8_t Wobble = 0;
};

// The enter, update and leave handlers of one state.
struct TStateHandlers {
  std::function<void()> Enter, Update, Leave;
};

class TGameMenu {
 public:
  TGameMenu();

  bool Fading = false;
  bool Quiet = false;
  float FadePos = 0;
  float FadeDir = 1.0f;
  TScreenState PendingEnter = gsNone;
  TScreenState PendingLeave1 = gsNone;
  TScreenState PendingLeave2 = gsNone;
  std::array<std::vector<TScreenItem>, kStateCount> ScreenItems;
  std::array<float, kStateCount> Durations{};
  std::array<TStateHandlers, kStateCount> Handlers;

  // Called whenever a transition starts (the menu sparkles stop then).
  std::function<void()> OnFadeStart;

  void EnterState(TScreenState s);
  void EnterStateQuiet(TScreenState s);
  void LeaveState(TScreenState s);
  // Once a frame, after FadePos has advanced by FadeDir x FrameTime.
  void UpdateState(TScreenState k);
  void SetFading(bool on);
  void ApplyScreenItems();

  // The standard transition lengths: 0.35 s for screens with forms, 2 s for
  // the logo, one frame for the rest.
  void SetStandardDurations();

  // Screen-item builders: the control's current place is its home.
  static TScreenItem SlideFromRight(plat::gui::Control* c);
  static TScreenItem SlideFromTop(plat::gui::Control* c);
  static TScreenItem Grow(plat::gui::Control* c);

 private:
  void Run(const std::function<void()>& handler) {
    if (handler) handler();
  }
};
