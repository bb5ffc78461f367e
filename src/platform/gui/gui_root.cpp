// The GUI root: routes mouse and key events to its controls and keeps track of
// the control under the mouse, the one holding the left button and the one
// with the keyboard focus, which the keyboard walks in reading order.
#include <algorithm>

#include "platform/gui/gui.h"

namespace plat::gui {
namespace {

void UpdateTree(Control& control, float dt) {
  control.Update(dt);
  for (auto& child : control.Children()) UpdateTree(*child, dt);
}

bool IsInside(const Control* control, const Control* subtree) {
  for (; control; control = control->Parent())
    if (control == subtree) return true;
  return false;
}

// Controls the keyboard may reach: visible and enabled themselves, below
// visible, enabled parents. A form still growing in (children hidden for a
// moment) keeps its controls reachable.
void CollectFocusable(Control& control, std::vector<Control*>& out) {
  if (!control.Visible || !control.Enabled) return;
  if (control.CanFocus()) out.push_back(&control);
  for (auto& child : control.Children()) CollectFocusable(*child, out);
}

}  // namespace

GuiRoot::GuiRoot() : Control(Kind::Panel, "") {
  Width = 800;
  Height = 600;
}

GuiRoot::~GuiRoot() {
  // Destroy the controls while this is still a root, so their goodbyes land here.
  focus_ = hover_ = pressed_ = nullptr;
  children_.clear();
}

// The topmost showing control under the point: children before their parent,
// later siblings before earlier ones.
Control* GuiRoot::HitTest(Control* control, int x, int y, int originX, int originY) {
  if (!control->Visible) return nullptr;
  int left = originX + control->Left, top = originY + control->Top;
  for (auto it = control->children_.rbegin(); !control->ChildrenHidden && it != control->children_.rend(); ++it)
    if (Control* hit = HitTest(it->get(), x, y, left, top)) return hit;
  bool inside = x >= left && x < left + control->Width && y >= top && y < top + control->Height;
  return inside ? control : nullptr;
}

bool GuiRoot::HandleEvent(const InputEvent& e) {
  using Type = InputEvent::Type;
  auto track = [this](int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    Control* hit = HitTest(this, x, y, 0, 0);
    hover_ = hit == this ? nullptr : hit;
  };

  switch (e.type) {
    case Type::MouseMove:
      track(e.x, e.y);
      return false;

    case Type::MouseDown: {
      track(e.x, e.y);
      Control* hit = hover_;
      bool live = hit && hit->EnabledAll();
      bool takesFocus = false;
      if (e.button == 1) {
        pressed_ = live ? hit : nullptr;
        takesFocus = live && hit->CanFocus();
        SetFocus(takesFocus ? hit : nullptr);
        // Losing the focus runs handlers; they may have removed the control.
        if (live && pressed_ != hit) return false;
      }
      if (!live) return false;
      return hit->MouseDown(e.x, e.y, e.button, e) || takesFocus;
    }

    case Type::MouseUp: {
      track(e.x, e.y);
      Control* target = hover_;
      if (e.button == 1) {
        target = pressed_;
        pressed_ = nullptr;
      }
      if (!target || !target->Showing() || !target->EnabledAll()) return false;
      return target->MouseUp(e.x, e.y, e.button, e);
    }

    case Type::KeyDown:
    case Type::KeyUp:
    case Type::Char: {
      Control* target = focus_;
      if (!target || !target->Showing() || !target->EnabledAll()) return false;
      if (e.type == Type::KeyDown) return target->KeyDown(e);
      if (e.type == Type::KeyUp) return target->KeyUp(e);
      return target->CharTyped(e);
    }

    case Type::Deactivate:
      // The button may come up while another window has the mouse.
      pressed_ = nullptr;
      return false;

    default:
      return false;
  }
}

void GuiRoot::UpdateAll(float dt) {
  // Controls slide and appear under a still mouse; keep the hover honest.
  Control* hit = HitTest(this, mouseX_, mouseY_, 0, 0);
  hover_ = hit == this ? nullptr : hit;
  UpdateTree(*this, dt);
}

void GuiRoot::DrawAll(DrawContext& dc) {
  if (!Visible) return;
  DrawChildren(dc, Left, Top);
}

void GuiRoot::SetFocus(Control* control) {
  if (control == this || (control && control->Root() != this)) control = nullptr;
  if (control == focus_) return;
  Control* old = focus_;
  focus_ = control;
  if (old) old->FocusChanged(false);
  if (control && focus_ == control) control->FocusChanged(true);
}

void GuiRoot::Forget(Control* control) {
  if (!control) return;
  if (IsInside(focus_, control)) focus_ = nullptr;
  if (IsInside(hover_, control)) hover_ = nullptr;
  if (IsInside(pressed_, control)) pressed_ = nullptr;
}

}  // namespace plat::gui

namespace plat::gui {

std::vector<Control*> GuiRoot::FocusOrder() {
  std::vector<Control*> controls;
  for (auto& child : children_) CollectFocusable(*child, controls);
  struct Placed {
    Control* control;
    Rect rect;
  };
  std::vector<Placed> placed;
  placed.reserve(controls.size());
  for (Control* c : controls) placed.push_back({c, c->ScreenRect()});
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.rect.y != b.rect.y ? a.rect.y < b.rect.y : a.rect.x < b.rect.x;
  });
  // Rows: a control whose top lies above the middle of the row's first one
  // belongs to that row (buttons of one row rarely share the exact top).
  std::vector<Control*> order;
  order.reserve(placed.size());
  for (std::size_t first = 0; first < placed.size();) {
    const Rect& lead = placed[first].rect;
    std::size_t end = first + 1;
    while (end < placed.size() && placed[end].rect.y < lead.y + lead.h / 2) ++end;
    std::stable_sort(placed.begin() + long(first), placed.begin() + long(end),
                     [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
    for (std::size_t i = first; i < end; ++i) order.push_back(placed[i].control);
    first = end;
  }
  return order;
}

Control* GuiRoot::MoveFocus(bool backwards) {
  const std::vector<Control*> order = FocusOrder();
  if (order.empty()) return nullptr;
  const auto at = std::find(order.begin(), order.end(), focus_);
  const long n = long(order.size());
  long next = 0;
  if (at == order.end()) next = backwards ? n - 1 : 0;
  else next = ((at - order.begin()) + (backwards ? n - 1 : 1)) % n;
  SetFocus(order[std::size_t(next)]);
  return focus_;
}

}  // namespace plat::gui
