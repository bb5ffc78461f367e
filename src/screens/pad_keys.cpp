/*
 * Turns pad events into key events. A button or axis event first updates the stored state of its
 * pad; Update then merges the pads, compares every source with its last state and sends a key
 * event only when the number of sources holding a key leaves zero or returns to it. The key chosen
 * at the press is remembered until the release, so downs and ups pair even across a mode change.
 * Tick has to be called separately each frame, since an arrow held still brings no events of its
 * own.
 */
#include "screens/pad_keys.h"

#include <algorithm>
#include <cmath>

#include "platform/core/keys.h"

namespace screens {

namespace {

using plat::InputEvent;
using plat::PadAxis;
using plat::PadButton;
namespace vk = plat::vk;

InputEvent KeyEvent(InputEvent::Type type, int key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  e.fromPad = true;
  return e;
}

// Works only while the four arrow codes are consecutive, with Left lowest and Down highest.
bool IsArrow(int key) { return key >= vk::Left && key <= vk::Down; }

}  // namespace

// 0 means the source does nothing in this mode: Y has no key in either, and up and down have none
// in a level.
int PadKeys::KeyFor(Source source, PadMode mode, const PadBindings& bindings) {
  if (mode == PadMode::Menu) {
    switch (source) {
      case kDpadUp:
      case kStickUp:
        return vk::Up;
      case kDpadDown:
      case kStickDown:
        return vk::Down;
      case kDpadLeft:
      case kStickLeft:
        return vk::Left;
      case kDpadRight:
      case kStickRight:
        return vk::Right;
      case kA:
      case kStart:
        return vk::Return;
      case kB:
      case kBack:
        return vk::Escape;
      default:
        return 0;
    }
  }
  switch (source) {
    case kDpadLeft:
    case kStickLeft:
      return bindings[0];
    case kDpadRight:
    case kStickRight:
      return bindings[1];
    case kA:
      return bindings[2];
    case kX:
    case kRightTrigger:
      return bindings[3];
    case kB:
    case kLeftTrigger:
      return bindings[4];
    case kStart:
      return 'P';
    case kBack:
      return vk::Escape;
    default:
      return 0;
  }
}

bool PadKeys::ButtonHeld(PadButton button) const {
  for (const auto& [id, pad] : pads_)
    if (pad.buttons.test(std::size_t(button))) return true;
  return false;
}

// The sign is kept: -0.8 on one pad beats 0.5 on another and gives -0.8.
float PadKeys::Axis(PadAxis axis) const {
  float furthest = 0;
  for (const auto& [id, pad] : pads_) {
    const float v = pad.axes[std::size_t(axis)];
    if (std::fabs(v) > std::fabs(furthest)) furthest = v;
  }
  return furthest;
}

void PadKeys::Handle(const InputEvent& e, PadMode mode, const PadBindings& bindings, std::uint32_t nowMs,
                     std::vector<InputEvent>& out) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PadAdded:
      pads_.try_emplace(e.pad);
      return;  // a new pad holds nothing yet
    case T::PadRemoved:
      // With the pad gone, Update sees its buttons and sticks as let go and sends the key ups,
      // unless another pad still holds them.
      pads_.erase(e.pad);
      break;
    case T::PadButtonDown:
    case T::PadButtonUp:
      if (std::size_t(e.padButton) < plat::kPadButtonCount)
        pads_[e.pad].buttons.set(std::size_t(e.padButton), e.type == T::PadButtonDown);
      break;
    case T::PadAxisMotion:
      if (std::size_t(e.padAxis) < plat::kPadAxisCount && std::isfinite(e.value))
        pads_[e.pad].axes[std::size_t(e.padAxis)] = std::clamp(e.value, -1.0f, 1.0f);
      break;
    default:
      return;
  }
  Update(mode, bindings, nowMs, out);
}

void PadKeys::Update(PadMode mode, const PadBindings& bindings, std::uint32_t nowMs, std::vector<InputEvent>& out) {
  // A stick or trigger past the press point goes down; it stays down until it
  // comes back inside the release point.
  auto past = [this](Source s, float amount) { return amount > (held_[s] ? kPadRelease : kPadPress); };
  const float x = Axis(PadAxis::LeftX), y = Axis(PadAxis::LeftY);
  std::array<bool, kSourceCount> now{};
  now[kA] = ButtonHeld(PadButton::A);
  now[kB] = ButtonHeld(PadButton::B);
  now[kX] = ButtonHeld(PadButton::X);
  now[kY] = ButtonHeld(PadButton::Y);
  now[kBack] = ButtonHeld(PadButton::Back);
  now[kStart] = ButtonHeld(PadButton::Start);
  now[kDpadUp] = ButtonHeld(PadButton::DpadUp);
  now[kDpadDown] = ButtonHeld(PadButton::DpadDown);
  now[kDpadLeft] = ButtonHeld(PadButton::DpadLeft);
  now[kDpadRight] = ButtonHeld(PadButton::DpadRight);
  // Up is negative y, so each direction is signed to be positive on its own side. held_ still has
  // the last call's state here: from rest 0.4 is no press, but after 0.6 it keeps the key down.
  now[kStickUp] = past(kStickUp, -y);
  now[kStickDown] = past(kStickDown, y);
  now[kStickLeft] = past(kStickLeft, -x);
  now[kStickRight] = past(kStickRight, x);
  now[kLeftTrigger] = past(kLeftTrigger, Axis(PadAxis::LeftTrigger));
  now[kRightTrigger] = past(kRightTrigger, Axis(PadAxis::RightTrigger));

  for (int s = 0; s < kSourceCount; ++s) {
    if (now[s] == held_[s]) continue;
    held_[s] = now[s];
    if (now[s]) {
      // The key is chosen when pressed and let go as pressed, whatever the
      // screen or the bindings have become in between.
      const int key = KeyFor(Source(s), mode, bindings);
      // Keeps the 256-entry arrays in range. pressed_ stays 0, so the later release sends nothing.
      if (key <= 0 || key >= 256) continue;
      pressed_[s] = key;
      // D-pad left and stick left together count 2 on one key: one down is sent, and the up waits
      // for the second release.
      if (holders_[key]++ == 0) out.push_back(KeyEvent(InputEvent::Type::KeyDown, key));
      if (mode == PadMode::Menu && IsArrow(key)) repeats_[key] = {true, nowMs + kPadRepeatDelayMs};
    } else {
      const int key = pressed_[s];
      pressed_[s] = 0;
      if (key == 0) continue;
      if (--holders_[key] == 0) {
        repeats_[key].on = false;
        out.push_back(KeyEvent(InputEvent::Type::KeyUp, key));
      }
    }
  }
}

void PadKeys::Tick(std::uint32_t nowMs, std::vector<InputEvent>& out) {
  for (int key = 0; key < 256; ++key) {
    // The due test reads the unsigned difference as signed, so it survives the clock's wrap: an
    // arrow pressed at 4294967200 is due at 304, and the difference starts at -400.
    Repeat& r = repeats_[std::size_t(key)];
    // One repeat a frame at most: a stalled frame does not fire a burst.
    if (!r.on || std::int32_t(nowMs - r.next) < 0) continue;
    r.next = nowMs + kPadRepeatMs;
    InputEvent e = KeyEvent(InputEvent::Type::KeyDown, key);
    e.repeat = true;  // as the keyboard's own repeats are marked
    out.push_back(e);
  }
}

}  // namespace screens
