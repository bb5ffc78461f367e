#pragma once
// Button looks the screens switch: check boxes are buttons with four patterns.
#include "platform/gui/gui.h"

namespace screens {

// Checked: pattern 1, and 3 under the mouse or pressed; unchecked: 0 and 2.
inline void SetCheckLook(plat::gui::Button& b, bool checked) {
  if (b.Hover.image.empty()) b.Hover.image = b.Idle.image;
  if (b.Down.image.empty()) b.Down.image = b.Idle.image;
  b.Idle.pattern = checked ? 1 : 0;
  b.Hover.pattern = b.Down.pattern = checked ? 3 : 2;
}

// One pattern for every look (the graphics switches, tabs, level buttons).
inline void SetAllLooks(plat::gui::Button& b, int pattern) {
  for (plat::gui::Look* l : {&b.Idle, &b.Hover, &b.Down, &b.Disabled}) {
    if (l->image.empty()) l->image = b.Idle.image;
    l->pattern = pattern;
  }
}

}  // namespace screens
