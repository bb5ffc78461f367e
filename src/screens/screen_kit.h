#pragma once
// Small helpers every screen's handlers share.
#include <functional>
#include <string>

#include "app/form1.h"

namespace screens::kit {

inline TForm1& F() { return *Form1; }
inline bool Released(int key) { return Form1->Keys.Released(key); }

// Leave one screen for another, with the click sound unless told otherwise.
inline void Go(TScreenState from, TScreenState to, bool sound = true) {
  if (sound) Form1->PlaySound("check");
  Form1->Menu.LeaveState(from);
  Form1->Menu.EnterState(to);
}

// Runs a button's click as if the player had clicked it (keys use this).
inline void Click(const std::string& button) {
  plat::gui::Control& c = Form1->C(button);
  if (c.OnClick && c.EnabledAll()) c.OnClick(c);
}

inline void OnClick(TForm1& form, const std::string& name, std::function<void()> action) {
  form.C(name).OnClick = [action = std::move(action)](plat::gui::Control&) { action(); };
}

}  // namespace screens::kit
