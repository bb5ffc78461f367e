// The pad as keys: which key each button and stick presses in menus and in a
// level, the dead zone and its hysteresis, several pads as one, the repeat
// of held arrows, and the bindings the level hands the pad.
#include "screens/pad_keys.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/keys.h"

namespace {

namespace vk = plat::vk;
using plat::InputEvent;
using plat::PadAxis;
using plat::PadButton;
using screens::PadBindings;
using screens::PadKeys;
using screens::PadMode;
using T = InputEvent::Type;

// Rebound keys, so a pad pressing a default instead shows.
const PadBindings kBound{'A', 'D', 'W', vk::Space, 'S'};

// The key events as short text: "+13" down, "-13" up.
std::vector<std::string> Keys(const std::vector<InputEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    EXPECT_TRUE(e.fromPad);
    out.push_back((e.type == T::KeyDown ? "+" : e.type == T::KeyUp ? "-" : "?") + std::to_string(e.key));
  }
  return out;
}

class Pads {
 public:
  std::vector<std::string> Button(PadButton b, bool down, int pad = 0) {
    InputEvent e;
    e.type = down ? T::PadButtonDown : T::PadButtonUp;
    e.pad = pad;
    e.padButton = b;
    return Send(e);
  }
  std::vector<std::string> Axis(PadAxis a, float v, int pad = 0) {
    InputEvent e;
    e.type = T::PadAxisMotion;
    e.pad = pad;
    e.padAxis = a;
    e.value = v;
    return Send(e);
  }
  std::vector<std::string> Plug(bool in, int pad = 0) {
    InputEvent e;
    e.type = in ? T::PadAdded : T::PadRemoved;
    e.pad = pad;
    return Send(e);
  }
  std::vector<std::string> Tick(std::uint32_t ms) {
    now += ms;
    std::vector<InputEvent> out;
    keys.Tick(now, out);
    return Keys(out);
  }

  PadKeys keys;
  PadMode mode = PadMode::Menu;
  PadBindings bindings = kBound;
  std::uint32_t now = 1000;

 private:
  std::vector<std::string> Send(const InputEvent& e) {
    std::vector<InputEvent> out;
    keys.Handle(e, mode, bindings, now, out);
    return Keys(out);
  }
};

std::string Down(int key) { return "+" + std::to_string(key); }
std::string Up(int key) { return "-" + std::to_string(key); }

TEST(PadKeys, EachButtonPressesItsKeyInMenusAndInALevel) {
  struct Case {
    PadButton button;
    int menuKey, levelKey;  // 0: nothing
  } cases[] = {
      {PadButton::DpadUp, vk::Up, 0},       {PadButton::DpadDown, vk::Down, 0},
      {PadButton::DpadLeft, vk::Left, 'A'}, {PadButton::DpadRight, vk::Right, 'D'},
      {PadButton::A, vk::Return, 'W'},      {PadButton::B, vk::Escape, 'S'},
      {PadButton::X, 0, vk::Space},         {PadButton::Y, 0, 0},
      {PadButton::Start, vk::Return, 'P'},  {PadButton::Back, vk::Escape, vk::Escape},
      {PadButton::LeftShoulder, 0, 0},      {PadButton::Guide, 0, 0},
  };
  for (const Case& c : cases) {
    for (PadMode mode : {PadMode::Menu, PadMode::Level}) {
      Pads p;
      p.mode = mode;
      const int key = mode == PadMode::Menu ? c.menuKey : c.levelKey;
      const auto want = [&](std::string e) { return key ? std::vector<std::string>{e} : std::vector<std::string>{}; };
      const std::string what =
          std::string(plat::PadButtonName(c.button)) + (mode == PadMode::Menu ? " menu" : " level");
      EXPECT_EQ(p.Button(c.button, true), want(Down(key))) << what;
      EXPECT_EQ(p.Button(c.button, false), want(Up(key))) << what;
    }
  }
}

TEST(PadKeys, SticksAndTriggersPassTheDeadZoneWithHysteresis) {
  struct Case {
    PadAxis axis;
    float sign;
    PadMode mode;
    int key;
  } cases[] = {
      {PadAxis::LeftX, -1, PadMode::Menu, vk::Left},
      {PadAxis::LeftX, 1, PadMode::Menu, vk::Right},
      {PadAxis::LeftY, -1, PadMode::Menu, vk::Up},
      {PadAxis::LeftY, 1, PadMode::Menu, vk::Down},
      {PadAxis::LeftX, -1, PadMode::Level, 'A'},
      {PadAxis::LeftX, 1, PadMode::Level, 'D'},
      {PadAxis::RightTrigger, 1, PadMode::Level, vk::Space},
      {PadAxis::LeftTrigger, 1, PadMode::Level, 'S'},
  };
  for (const Case& c : cases) {
    Pads p;
    p.mode = c.mode;
    const std::string what = std::string(plat::PadAxisName(c.axis)) + " " + std::to_string(c.sign);
    EXPECT_EQ(p.Axis(c.axis, c.sign * 0.25f), std::vector<std::string>{}) << what;  // inside the dead zone
    EXPECT_EQ(p.Axis(c.axis, c.sign * 0.45f), std::vector<std::string>{}) << what;  // not yet pressed
    EXPECT_EQ(p.Axis(c.axis, c.sign * 0.6f), std::vector<std::string>{Down(c.key)}) << what;
    EXPECT_EQ(p.Axis(c.axis, c.sign * 0.35f), std::vector<std::string>{}) << what;  // wobbling back: still held
    EXPECT_EQ(p.Axis(c.axis, c.sign * 0.45f), std::vector<std::string>{}) << what;
    EXPECT_EQ(p.Axis(c.axis, c.sign * 0.2f), std::vector<std::string>{Up(c.key)}) << what;
  }
  // The right stick, and the triggers in menus, press nothing.
  Pads p;
  EXPECT_EQ(p.Axis(PadAxis::RightX, 1), std::vector<std::string>{});
  EXPECT_EQ(p.Axis(PadAxis::RightTrigger, 1), std::vector<std::string>{});
}

TEST(PadKeys, TwoPadsActAsOne) {
  Pads p;
  p.Plug(true, 1);
  p.Plug(true, 2);
  // A button held on both goes up when both let go.
  EXPECT_EQ(p.Button(PadButton::A, true, 1), std::vector<std::string>{Down(vk::Return)});
  EXPECT_EQ(p.Button(PadButton::A, true, 2), std::vector<std::string>{});
  EXPECT_EQ(p.Button(PadButton::A, false, 1), std::vector<std::string>{});
  EXPECT_EQ(p.Button(PadButton::A, false, 2), std::vector<std::string>{Up(vk::Return)});
  // The d-pad and the stick of another pad hold the same arrow together.
  EXPECT_EQ(p.Button(PadButton::DpadLeft, true, 1), std::vector<std::string>{Down(vk::Left)});
  EXPECT_EQ(p.Axis(PadAxis::LeftX, -0.9f, 2), std::vector<std::string>{});
  EXPECT_EQ(p.Button(PadButton::DpadLeft, false, 1), std::vector<std::string>{});
  EXPECT_EQ(p.Axis(PadAxis::LeftX, 0, 2), std::vector<std::string>{Up(vk::Left)});
  // Of one axis on two pads the one furthest from centre counts: a resting
  // stick on one pad does not cancel the other's push.
  EXPECT_EQ(p.Axis(PadAxis::LeftX, 0.1f, 1), std::vector<std::string>{});
  EXPECT_EQ(p.Axis(PadAxis::LeftX, 0.8f, 2), std::vector<std::string>{Down(vk::Right)});
  EXPECT_EQ(p.Axis(PadAxis::LeftX, -0.2f, 1), std::vector<std::string>{});
  // Unplugging the pad that holds it lets the key go; the other pad remains.
  EXPECT_EQ(p.Plug(false, 2), std::vector<std::string>{Up(vk::Right)});
  EXPECT_TRUE(p.keys.Connected());
  EXPECT_EQ(p.keys.PadCount(), 1);
  p.Plug(false, 1);
  EXPECT_FALSE(p.keys.Connected());
}

TEST(PadKeys, AKeyIsLetGoAsItWasPressedWhateverChangedMeanwhile) {
  Pads p;
  p.mode = PadMode::Level;
  EXPECT_EQ(p.Button(PadButton::A, true), std::vector<std::string>{Down('W')});
  // The level ends into a menu and the bindings change while A is held.
  p.mode = PadMode::Menu;
  p.bindings = {vk::Left, vk::Right, vk::Up, vk::Space, vk::Control};
  EXPECT_EQ(p.Button(PadButton::A, false), std::vector<std::string>{Up('W')});
  EXPECT_EQ(p.Button(PadButton::A, true), std::vector<std::string>{Down(vk::Return)});
}

TEST(PadKeys, UnusableBindingsPressNothing) {
  Pads p;
  p.mode = PadMode::Level;
  p.bindings = {0, -5, 300, vk::Space, vk::Space};
  for (PadButton b : {PadButton::DpadLeft, PadButton::DpadRight, PadButton::A}) {
    EXPECT_EQ(p.Button(b, true), std::vector<std::string>{});
    EXPECT_EQ(p.Button(b, false), std::vector<std::string>{});
  }
  // Fire and repair bound to one key: it is held while either button is.
  EXPECT_EQ(p.Button(PadButton::X, true), std::vector<std::string>{Down(vk::Space)});
  EXPECT_EQ(p.Button(PadButton::B, true), std::vector<std::string>{});
  EXPECT_EQ(p.Button(PadButton::X, false), std::vector<std::string>{});
  EXPECT_EQ(p.Button(PadButton::B, false), std::vector<std::string>{Up(vk::Space)});
}

TEST(PadKeys, ArrowsHeldInMenusRepeatLikeTheKeyboard) {
  Pads p;
  EXPECT_EQ(p.Button(PadButton::DpadDown, true), std::vector<std::string>{Down(vk::Down)});
  EXPECT_EQ(p.Tick(screens::kPadRepeatDelayMs - 1), std::vector<std::string>{});
  EXPECT_EQ(p.Tick(1), std::vector<std::string>{Down(vk::Down)});
  EXPECT_EQ(p.Tick(screens::kPadRepeatMs / 2), std::vector<std::string>{});
  // A long stall gives one repeat, not a burst.
  EXPECT_EQ(p.Tick(10 * screens::kPadRepeatMs), std::vector<std::string>{Down(vk::Down)});
  EXPECT_EQ(p.Button(PadButton::DpadDown, false), std::vector<std::string>{Up(vk::Down)});
  EXPECT_EQ(p.Tick(10 * screens::kPadRepeatMs), std::vector<std::string>{});
  // Enter, and a level's walking keys, never repeat.
  p.Button(PadButton::A, true);
  EXPECT_EQ(p.Tick(2 * screens::kPadRepeatDelayMs), std::vector<std::string>{});
  p.mode = PadMode::Level;
  p.Button(PadButton::DpadLeft, true);
  EXPECT_EQ(p.Tick(2 * screens::kPadRepeatDelayMs), std::vector<std::string>{});
}

TEST(PadKeys, StrayValuesAndUnknownPadsAreTakenSafely) {
  Pads p;
  // A pad never announced counts as plugged in by its first event.
  EXPECT_EQ(p.Button(PadButton::B, true, 7), std::vector<std::string>{Down(vk::Escape)});
  EXPECT_TRUE(p.keys.Connected());
  // Out-of-range and non-finite values are clamped or ignored.
  EXPECT_EQ(p.Axis(PadAxis::LeftX, 50.0f), std::vector<std::string>{Down(vk::Right)});
  EXPECT_EQ(p.Axis(PadAxis::LeftX, std::numeric_limits<float>::quiet_NaN()), std::vector<std::string>{});
  InputEvent odd;
  odd.type = T::PadButtonDown;
  odd.padButton = PadButton(200);
  std::vector<InputEvent> out;
  p.keys.Handle(odd, PadMode::Menu, kBound, p.now, out);
  EXPECT_TRUE(out.empty());
  // Removing a pad never seen changes nothing.
  EXPECT_EQ(p.Plug(false, 99), std::vector<std::string>{});
}

}  // namespace
