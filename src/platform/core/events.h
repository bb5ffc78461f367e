#pragma once
// Window and input events in the game's terms: virtual-key codes and mouse
// points on the 800 x 600 logical surface.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct InputEvent {
  enum class Type {
    KeyDown, KeyUp,     // key: virtual-key code (0 = unknown key, still delivered)
    Char,               // ch: a typed printable character (32..126)
    MouseMove,          // x, y
    MouseDown, MouseUp, // x, y, button (1 left, 2 middle, 3 right)
    CloseRequest,       // the window's close button, Alt+F4 ...
    Activate, Deactivate,  // the application gained or lost the focus
    Quit,               // the process is told to end (SIGTERM ...)
    ClickControl        // scripted only: a left click on the GUI control called name
  };
  Type type = Type::MouseMove;
  int key = 0;
  char ch = 0;
  int x = 0, y = 0;
  int button = 0;
  bool shift = false, ctrl = false, alt = false;
  bool repeat = false;  // KeyDown: the key's auto-repeat, not a new press
  std::string name;
};

// Drains SDL's queue and appends the translated events. Mouse points are in
// logical pixels (the renderer's logical size takes care of letterboxing).
void PollEvents(std::vector<InputEvent>& out);

// Scripted input for headless runs. A script is text, one command per line:
//   <frame> key <vk>          press and release on that frame (down, then up next frame)
//   <frame> down <vk> / up <vk>
//   <frame> text <characters> typed characters (Char events)
//   <frame> move <x> <y>
//   <frame> click <x> <y>     move, press and release the left button
//   <frame> clickon <name>    a left click in the middle of the GUI control of that name
//   <frame> close             the window's close button
//   <frame> deactivate / activate
//   <frame> shot <file.png>   ask the program for a screenshot after that frame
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
  struct Step { int frame; InputEvent event; };
  std::vector<Step> steps_;
  std::vector<std::pair<int, std::string>> shots_;
};

}  // namespace plat
