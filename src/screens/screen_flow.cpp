/*
 * Runs one fade clock, FadePos, up while a screen comes in and down while it goes out, and places
 * the current screen's controls from it. EnterState and LeaveState start a fade at once or, while
 * one runs, queue in PendingEnter and the two PendingLeave slots; UpdateState works the queue off
 * when the clock passes an end. Call LeaveState before EnterState: during a fade-in, a leave wipes
 * PendingEnter.
 */
#include "screens/screen_flow.h"

#include <cmath>

#include "common/rounding.h"
#include "platform/gui/gui.h"

void ScreenFlow::Register(ScreenState state, std::unique_ptr<screens::Screen> screen) {
  if (StateIndex(state) < kStateCount) screens_[StateIndex(state)] = std::move(screen);
}

screens::Screen* ScreenFlow::ScreenAt(ScreenState state) const {
  return StateIndex(state) < kStateCount ? screens_[StateIndex(state)].get() : nullptr;
}

void ScreenFlow::WireScreens() {
  for (auto& screen : screens_) {
    if (!screen) continue;
    // Wiring again starts from an empty list, so items are not doubled.
    screen->Items.clear();
    screen->Wire();
  }
}

float ScreenFlow::Duration(ScreenState state) const {
  const screens::Screen* screen = ScreenAt(state);
  return screen ? screen->Duration() : screens::kInstant;
}

void ScreenFlow::SetFading(bool on) {
  Fading = on;
  if (on && OnFadeStart) OnFadeStart();
}

void ScreenFlow::EnterState(ScreenState s) {
  if (Fading) {
    if (FadeDir > 0) {
      // The current screen is still coming in: it turns round and goes out.
      FadeDir = -FadeDir;
      if (PendingLeave1 == ScreenState::None || PendingLeave1 == CurrentState) PendingLeave1 = CurrentState;
      else PendingLeave2 = CurrentState;
    }
    PendingEnter = s;
    Quiet = false;
    return;
  }
  SetFading(true);
  FadeDir = 1;
  FadePos = 0;
  if (Quiet) {
    Quiet = false;
  } else if (screens::Screen* screen = ScreenAt(s)) {
    screen->Enter();
    if (OnEntered) OnEntered(*screen);
  }
  CurrentState = s;
}

void ScreenFlow::EnterStateQuiet(ScreenState s) {
  // Queueing in EnterState clears Quiet, so here it is set afterwards; an immediate entry reads
  // and clears it, so there it is set first.
  if (Fading) {
    EnterState(s);
    Quiet = true;
  } else {
    Quiet = true;
    EnterState(s);
  }
}

void ScreenFlow::LeaveState(ScreenState s) {
  if (!Fading) {
    FadeDir = -1;
    FadePos = Duration(s);
    SetFading(true);
    if (PendingLeave1 == ScreenState::None || PendingLeave1 == s) PendingLeave1 = s;
    else PendingLeave2 = s;
    return;
  }
  if (FadeDir > 0) {
    FadeDir = -1;
    PendingEnter = ScreenState::None;
  } else if (FadePos <= 0) {
    // The end of s's fade-out.
    if (screens::Screen* screen = ScreenAt(s)) screen->Leave();
    return;
  }
  if (PendingLeave1 == ScreenState::None) PendingLeave1 = s;
  else PendingLeave2 = s;
}

void ScreenFlow::UpdateState(ScreenState k) {
  if (Fading && FadePos > Duration(CurrentState) && FadeDir > 0) {
    FadePos = Duration(CurrentState);
    ApplyScreenItems();
    SetFading(false);
  } else if (Fading && FadePos < 0) {
    FadePos = 0;
    ApplyScreenItems();
    if (PendingLeave1 != ScreenState::None) {
      // Fading is still true and FadePos is 0, so this call takes LeaveState's finishing branch
      // and runs Leave() instead of queueing.
      LeaveState(PendingLeave1);
      PendingLeave1 = PendingLeave2;
      PendingLeave2 = ScreenState::None;
    }
    SetFading(false);
    if (PendingLeave1 == ScreenState::None) {
      const ScreenState next = PendingEnter;
      PendingEnter = ScreenState::None;
      if (next != ScreenState::None) EnterState(next);
    } else {
      // A second queued leave gets a fade-out of its own; PendingEnter waits until that ends.
      const ScreenState d = PendingLeave1;
      PendingLeave1 = PendingLeave2;
      PendingLeave2 = ScreenState::None;
      LeaveState(d);
    }
  }
  ApplyScreenItems();
  if (screens::Screen* screen = ScreenAt(k)) screen->Update();
}

void ScreenFlow::ApplyScreenItems() {
  screens::Screen* screen = Current();
  if (!screen) return;
  const float d = screen->Duration();
  auto& items = screen->Items;
  for (std::size_t n = 0; n < items.size(); ++n) {
    ScreenItem& it = items[n];
    plat::gui::Control* c = it.Control;
    if (!c) continue;
    const double i = double(n);
    // After the fade-in FadePos keeps growing past the duration and serves as the wobble's clock;
    // the item's index shifts its phase so neighbours do not move in step.
    if (FadePos > d) {
      if (!it.Wobble) continue;
      c->Left = it.HomeX + common::RoundInt(std::sin((i + FadePos) * 5) * it.WobbleX);
      c->Top = it.HomeY - common::RoundInt(std::cos((i + FadePos - 1) * 8) * it.WobbleY);
      continue;
    }
    const double t = d > 0 ? FadePos / d : 1.0;
    // The scale overshoots: s climbs to 1.1 at t = 0.9, then falls back to 1. A growing panel with
    // DX 200 is 110 wide and 45 right of home at t = 0.45, then 220 wide and 10 left of home at
    // 0.9, so it stays centred.
    const double s = t < 0.9 ? 1.1 * t / 0.9 : 2 - t;
    const double f = 1 - s;
    if (it.Mode == ScreenItem::Grow) {
      c->Left = it.HomeX + common::RoundInt(f * it.DX * 0.5);
      c->Top = it.HomeY + common::RoundInt(f * it.DY * 0.5);
      c->Width = common::RoundInt(it.DX * s);
      c->Height = common::RoundInt(it.DY * s);
      // The contents appear only once the panel has nearly grown.
      c->ChildrenHidden = t < 0.9;
    } else {
      c->Left = it.HomeX + common::RoundInt(f * it.DX);
      c->Top = it.HomeY + common::RoundInt(f * it.DY);
    }
  }
}
