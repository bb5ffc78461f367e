#pragma once
// Window and input events in the game's terms: virtual-key codes and mouse
// points on the 800 x 600 logical surface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Game controller buttons and axes, named as in SDL's mapping files
// (gamecontrollerdb.txt): a, b, x, y, back, guide, start, leftstick,
// rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright;
// leftx, lefty, rightx, righty, lefttrigger, righttrigger.
enum class PadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight
};
constexpr int kPadButtonCount = 15;
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int kPadAxisCount = 6;

std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

struct InputEvent {
  enum class Type {
    KeyDown,
    KeyUp,      // key: virtual-key code (0 = unknown key, still delivered)
    Char,       // text: a typed printable character (UTF-8); ch: the same when it is ASCII (32..126), else 0
    MouseMove,  // x, y
    MouseDown,
    MouseUp,       // x, y, button (1 left, 2 middle, 3 right)
    CloseRequest,  // the window's close button, Alt+F4 ...
    Activate,
    Deactivate,    // the application gained or lost the focus (minimised counts as lost)
    Exposed,       // the window was uncovered: its picture must be shown again
    Quit,          // the process is told to end (SIGTERM ...)
    ClickControl,  // scripted only: a left click on the GUI control called name
    PadAdded,
    PadRemoved,  // pad: a game controller came or went
    PadButtonDown,
    PadButtonUp,   // pad, padButton
    PadAxisMotion  // pad, padAxis, value (sticks -1..1, right/down positive; triggers 0..1)
  };
  Type type = Type::MouseMove;
  int key = 0;
  char ch = 0;
  std::string text;
  int x = 0, y = 0;
  int button = 0;
  bool shift = false, ctrl = false, alt = false;
  bool repeat = false;  // KeyDown: the key's auto-repeat, not a new press
  std::string name;     // ClickControl: the control; PadAdded: the pad's own name
  int pad = 0;          // the controller's id while it is plugged in (scripted pads count down from -1)
  PadButton padButton = PadButton::A;
  PadAxis padAxis = PadAxis::LeftX;
  float value = 0;
  bool fromPad = false;  // a key event the game made from a pad button or stick
};

// The printable characters of a UTF-8 text, one string each; control
// characters and broken sequences are left out.
std::vector<std::string> TypedCharacters(std::string_view text);
// A Char event for one character.
InputEvent CharEvent(const std::string& character);

// Drains SDL's queue and appends the translated events. Mouse points are in
// logical pixels (the renderer's logical size takes care of letterboxing).
void PollEvents(std::vector<InputEvent>& out);

// Scripted input for headless runs. A script is text, one command per line:
//   <frame> key <vk>          press and release on that frame (down, then up next frame)
//   <frame> down <vk> / up <vk>
//   <frame> text <characters> typed characters (Char events; UTF-8 beyond ASCII)
//   <frame> move <x> <y>
//   <frame> click <x> <y>     move, press and release the left button
//   <frame> clickon <name>    a left click in the middle of the GUI control of that name
//   <frame> close             the window's close button
//   <frame> deactivate / activate
//   <frame> shot <file.png>   ask the program for a screenshot after that frame
//   <frame> padadd [n] / padremove [n]   a virtual pad n (1 when left out) plugged in / out
//   <frame> pad <button> [n]  press and release a pad button (up on the next frame)
//   <frame> paddown <button> [n] / padup <button> [n]
//   <frame> axis <name> <value> [n]   a stick or trigger moved to value (-1..1, triggers 0..1)
//                             button and axis names as in PadButtonName / PadAxisName above
// Blank lines and lines starting with # are ignored.
class InputScript {
 public:
  bool Load(const std::string& text, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);
  // Events due on this frame number (frames count from 0).
  void EventsForFrame(int frame, std::vector<InputEvent>& out);
  // Screenshot files requested for this frame.
  std::vector<std::string> ShotsForFrame(int frame) const;
  int LastFrame() const;  // -1 for an empty script

 private:
  struct Step {
    int frame;
    InputEvent event;
  };
  std::vector<Step> steps_;
  std::vector<std::pair<int, std::string>> shots_;
};

}  // namespace plat
