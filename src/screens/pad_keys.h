#pragma once
// The gamepad as keys: pad buttons and sticks press the keys a keyboard
// player would, so the screens' polled keys, the bindings and the key
// shuffle work the same for both. No SDL here: the pad events come in as
// plat::InputEvent and key events go out.
//
// Menus: d-pad / left stick = arrows, A and Start = Enter, B and Back = Esc.
// A level: d-pad / left stick left and right = the walk bindings, A = jump,
// X and the right trigger = fire, B and the left trigger = repair,
// Start = P (pause), Back = Esc (the quit question).
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/events.h"
#include "screens/key_tables.h"

namespace screens {

enum class PadMode { Menu, Level };

// The five action keys a pad presses in a level (walk left, walk right, jump,
// fire, repair): the player's own bindings, not those a shuffle exchanged.
using PadBindings = std::array<int, kActionCount>;

// Sticks and triggers count as pressed past kPadPress and as let go again
// below kPadRelease, so a stick resting near the edge does not flicker; the
// dead zone is everything below kPadRelease.
constexpr float kPadPress = 0.5f;
constexpr float kPadRelease = 0.3f;
// Arrows held on a pad in a menu repeat like a keyboard's.
constexpr std::uint32_t kPadRepeatDelayMs = 400;
constexpr std::uint32_t kPadRepeatMs = 100;

class PadKeys {
 public:
  // One pad event: the key downs and ups it causes (fromPad set) go to out.
  // Several pads act as one: a key is let go when no pad holds it any more,
  // and of the same axis on several pads the one furthest from centre counts.
  // Events of a pad never announced count as its arrival.
  void Handle(const plat::InputEvent& event, PadMode mode, const PadBindings& bindings, std::uint32_t nowMs,
              std::vector<plat::InputEvent>& out);
  // Once a frame: the repeats of arrows held in a menu.
  void Tick(std::uint32_t nowMs, std::vector<plat::InputEvent>& out);
  bool Connected() const { return !pads_.empty(); }
  int PadCount() const { return int(pads_.size()); }

 private:
  // What can press a key: the buttons, the d-pad and stick directions, the triggers.
  enum Source : int {
    kA,
    kB,
    kX,
    kY,
    kBack,
    kStart,
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
    kStickUp,
    kStickDown,
    kStickLeft,
    kStickRight,
    kLeftTrigger,
    kRightTrigger,
    kSourceCount
  };
  struct Pad {
    std::bitset<plat::kPadButtonCount> buttons;
    std::array<float, plat::kPadAxisCount> axes{};
  };
  struct Repeat {
    bool on = false;
    std::uint32_t next = 0;
  };

  void Update(PadMode mode, const PadBindings& bindings, std::uint32_t nowMs, std::vector<plat::InputEvent>& out);
  bool ButtonHeld(plat::PadButton button) const;
  float Axis(plat::PadAxis axis) const;  // the pads' value furthest from centre
  static int KeyFor(Source source, PadMode mode, const PadBindings& bindings);

  std::map<int, Pad> pads_;
  std::array<bool, kSourceCount> held_{};
  std::array<int, kSourceCount> pressed_{};  // the key each held source pressed (0: none)
  std::array<int, 256> holders_{};           // sources holding each key down
  std::array<Repeat, 256> repeats_{};
};

}  // namespace screens
