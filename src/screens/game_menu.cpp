/*
 * Runs the screens as a state machine in which one value, FadePos, times the change from one to
 * the next. EnterState and LeaveState start a fade or, in the middle of one, queue their request
 * in PendingEnter, PendingLeave1 and PendingLeave2. UpdateState ends the fade when FadePos passes
 * its limit, works the queue off, places the panels and runs the Update handler. A change is asked
 * for by LeaveState followed by EnterState, so that the old screen's Leave handler runs after its
 * fade-out and before the new screen's Enter.
 */
#include "screens/game_menu.h"

#include <cmath>

#include "common/rounding.h"
#include "platform/gui/gui.h"

TScreenState CurrentState = gsLogo;

bool IsInGame() { return CurrentState == gsPlaying || CurrentState == gsStartLevel; }

TGameMenu::TGameMenu() { SetStandardDurations(); }

void TGameMenu::SetStandardDurations() {
  // States not listed below change practically at once.
  Durations.fill(0.00001f);
  for (int s : {0, 1, 4, 5, 6, 7, 8, 9, 12, 13, 14, 17, 18, 19, 20, 21, 23, 24, 25, 28, 30, 31}) Durations[s] = 0.35f;
  Durations[gsLogo] = 2.0f;
}

void TGameMenu::SetFading(bool on) {
  Fading = on;
  if (on && OnFadeStart) OnFadeStart();
}

void TGameMenu::EnterState(TScreenState s) {
  if (Fading) {
    if (FadeDir > 0) {
      // The current screen is still coming in: it turns round and goes out.
      FadeDir = -FadeDir;
      if (PendingLeave1 == gsNone || PendingLeave1 == CurrentState) PendingLeave1 = CurrentState;
      else PendingLeave2 = CurrentState;
    }
    PendingEnter = s;
    Quiet = false;
    return;
  }
  SetFading(true);
  FadeDir = 1;
  FadePos = 0;
  if (Quiet) Quiet = false;
  else Run(Handlers[s].Enter);
  // Set only after Enter has run: a handler that calls EnterState itself, as Playing does, still
  // finds the previous state here and queues that one for leaving.
  CurrentState = s;
}

void TGameMenu::EnterStateQuiet(TScreenState s) {
  // EnterState clears Quiet when it queues and uses it up when it enters, so the flag is set after
  // the first and before the second.
  if (Fading) {
    EnterState(s);
    Quiet = true;
  } else {
    Quiet = true;
    EnterState(s);
  }
}

void TGameMenu::LeaveState(TScreenState s) {
  if (!Fading) {
    FadeDir = -1;
    FadePos = Durations[s];
    SetFading(true);
    if (PendingLeave1 == gsNone || PendingLeave1 == s) PendingLeave1 = s;
    else PendingLeave2 = s;
    return;
  }
  if (FadeDir > 0) {
    FadeDir = -1;
    PendingEnter = gsNone;
  } else if (FadePos <= 0) {
    // The end of s's fade-out.
    Run(Handlers[s].Leave);
    return;
  }
  if (PendingLeave1 == gsNone) PendingLeave1 = s;
  else PendingLeave2 = s;
}

void TGameMenu::UpdateState(TScreenState k) {
  if (Fading && FadePos > Durations[CurrentState] && FadeDir > 0) {
    FadePos = Durations[CurrentState];
    ApplyScreenItems();
    SetFading(false);
  } else if (Fading && FadePos < 0) {
    FadePos = 0;
    ApplyScreenItems();
    if (PendingLeave1 != gsNone) {
      // Fading is still true and FadePos is 0, which makes LeaveState run the Leave handler
      // instead of starting a fade; SetFading(false) must therefore come after.
      LeaveState(PendingLeave1);
      PendingLeave1 = PendingLeave2;
      PendingLeave2 = gsNone;
    }
    SetFading(false);
    if (PendingLeave1 == gsNone) {
      const TScreenState next = PendingEnter;
      PendingEnter = gsNone;
      if (next != gsNone) EnterState(next);
    } else {
      const TScreenState d = PendingLeave1;
      PendingLeave1 = PendingLeave2;
      PendingLeave2 = gsNone;
      LeaveState(d);
    }
  }
  ApplyScreenItems();
  Run(Handlers[k].Update);
}

void TGameMenu::ApplyScreenItems() {
  const float d = Durations[CurrentState];
  auto& items = ScreenItems[CurrentState];
  for (std::size_t n = 0; n < items.size(); ++n) {
    TScreenItem& it = items[n];
    plat::gui::Control* c = it.Control;
    if (!c) continue;
    const double i = double(n);
    if (FadePos > d) {
      if (!it.Wobble) continue;
      c->Left = it.HomeX + common::RoundInt(std::sin((i + FadePos) * 5) * it.WobbleX);
      c->Top = it.HomeY - common::RoundInt(std::cos((i + FadePos - 1) * 8) * it.WobbleY);
      continue;
    }
    const double t = d > 0 ? FadePos / d : 1.0;
    // Overshoots the goal and settles: s climbs from 0 to 1.1 at t = 0.9, then falls back to 1. A
    // growing panel 400 wide reaches 440 and ends at 400.
    const double s = t < 0.9 ? 1.1 * t / 0.9 : 2 - t;
    const double f = 1 - s;
    if (it.Mode == TScreenItem::Grow) {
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

TScreenItem TGameMenu::SlideFromRight(plat::gui::Control* c) {
  TScreenItem it;
  it.Control = c;
  it.HomeX = c->Left;
  it.HomeY = c->Top;
  it.DX = 820 - it.HomeX;
  it.DY = 0;
  it.WobbleX = 2;
  it.WobbleY = 0;
  it.Mode = TScreenItem::Slide;
  it.Wobble = 1;
  return it;
}

TScreenItem TGameMenu::SlideFromTop(plat::gui::Control* c) {
  TScreenItem it;
  it.Control = c;
  it.HomeX = c->Left;
  it.HomeY = c->Top;
  it.DX = 0;
  // At the start of the fade Top is -(Height + 20), so the panel's lower edge lies 20 above the
  // screen whatever HomeY is.
  it.DY = -(it.HomeY + c->Height + 20);
  it.WobbleX = 0;
  it.WobbleY = 2;
  it.Mode = TScreenItem::Slide;
  it.Wobble = 1;
  return it;
}

TScreenItem TGameMenu::Grow(plat::gui::Control* c) {
  TScreenItem it;
  it.Control = c;
  it.HomeX = c->Left;
  it.HomeY = c->Top;
  it.DX = c->Width;
  it.DY = c->Height;
  it.WobbleX = 1;
  it.WobbleY = 1;
  it.Mode = TScreenItem::Grow;
  it.Wobble = 1;
  return it;
}
