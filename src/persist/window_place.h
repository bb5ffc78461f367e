#pragma once
// "Window.cfg", beside "Config.cfg" (whose lines are all spoken for): where
// the window was and how big, so the next start opens it there. Plain text,
// one "name=value" a line.
#include <string>

namespace persist {

inline constexpr const char* kWindowFile = "Window.cfg";

struct WindowPlace {
  int x = 0, y = 0;           // the window's top left corner on the desktop
  int width = 0, height = 0;  // its inner size
  bool operator==(const WindowPlace&) const = default;
};

std::string WindowPlaceText(const WindowPlace& place);
// False with the reason for a file that does not hold a sound place (a value
// missing or not a number, a size of nothing); `place` is then left alone.
bool ParseWindowPlace(const std::string& text, WindowPlace& place, std::string* problem);

}  // namespace persist
