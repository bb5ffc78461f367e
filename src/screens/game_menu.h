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

class TGameMenu {
 public:
  bool Fading = false;
  bool Quiet = false;
  float FadePos = 0;
  float FadeDir = 1.0f;
  TScreenState PendingEnter = gsNone;
  TScreenState PendingLeave1 = gsNone;
  TScreenState PendingLeave2 = gsNone;

  // Called whenever a transition starts (the menu sparkles stop then).
  std::function<void()> OnFadeStart;
  // Called after a screen's enter handler has run (the keyboard focus goes
  // to its first control then).
  std::function<void(screens::TScreen&)> OnEntered;

  // The screen of a state; a state without one does nothing and shows nothing.
  void Register(TScreenState state, std::unique_ptr<screens::TScreen> screen);
  screens::TScreen* Screen(TScreenState state) const;
  screens::TScreen* Current() const { return Screen(CurrentState); }
  // Wires every registered screen (once the layouts are loaded).
  void WireScreens();
  // A state's transition length: its screen's, one frame without one.
  float Duration(TScreenState state) const;

  void EnterState(TScreenState s);
  void EnterStateQuiet(TScreenState s);
  void LeaveState(TScreenState s);
  // Once a frame, after FadePos has advanced by FadeDir x FrameTime.
  void UpdateState(TScreenState k);
  void SetFading(bool on);
  void ApplyScreenItems();

 private:
  std::array<std::unique_ptr<screens::TScreen>, kStateCount> screens_;
};
