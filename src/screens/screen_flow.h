#pragma once
// The screen controller: runs the screen on view once a frame, and times
// the transitions between screens. Controls slide or grow into place when a
// screen is entered, wobble while it is shown and play it backwards when it
// is left. Leaving and entering queue up while a transition runs, so a
// button handler can simply leave the current screen and enter the next.
#include <array>
#include <functional>
#include <memory>

#include "screens/screen.h"
#include "screens/screen_state.h"

class ScreenFlow {
 public:
  ScreenState CurrentState = ScreenState::Logo;  // the screen on view; set by the first EnterState
  bool Fading = false;
  bool Quiet = false;
  float FadePos = 0;
  float FadeDir = 1.0f;
  ScreenState PendingEnter = ScreenState::None;
  ScreenState PendingLeave1 = ScreenState::None;
  ScreenState PendingLeave2 = ScreenState::None;

  // Called whenever a transition starts (the menu sparkles stop then).
  std::function<void()> OnFadeStart;
  // Called after a screen's enter handler has run (the keyboard focus goes
  // to its first control then).
  std::function<void(screens::Screen&)> OnEntered;

  // The screen of a state; a state without one does nothing and shows nothing.
  void Register(ScreenState state, std::unique_ptr<screens::Screen> screen);
  screens::Screen* ScreenAt(ScreenState state) const;
  screens::Screen* Current() const { return ScreenAt(CurrentState); }
  // Wires every registered screen (once the layouts are loaded).
  void WireScreens();
  // A state's transition length: its screen's, one frame without one.
  float Duration(ScreenState state) const;

  // The character and the level take input only here.
  bool InGame() const { return CurrentState == ScreenState::Playing || CurrentState == ScreenState::StartLevel; }

  void EnterState(ScreenState s);
  void EnterStateQuiet(ScreenState s);
  void LeaveState(ScreenState s);
  // Once a frame, after FadePos has advanced by FadeDir x FrameTime.
  void UpdateState(ScreenState k);
  void SetFading(bool on);
  void ApplyScreenItems();

 private:
  std::array<std::unique_ptr<screens::Screen>, kStateCount> screens_;
};
