#pragma once
// The closing share screen's description, "wdata\\config.ini": a picture,
// buttons that open files, an exit button that waits for a count-down.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace share {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ButtonDescription {
  bool exit = false;  // the last button: closes the game
  Rect hover, normal, disabled;
  std::string normalImage, hoverImage, disabledImage;
  std::string target;  // the file a click opens ("exit" for the exit button)
};

struct ShareDescription {
  bool valid = false;
  std::string problem;  // why it is not valid (first problem, with the line)
  int buttonCount = 0;
  std::string background;
  std::vector<ButtonDescription> buttons;
  int countdownX = 0, countdownY = 0;
  int countdown = 0;  // tenths of a second
  std::uint32_t countdownColor = 0xFF000000;
  bool ownTextSize = false;
  int textSize = 0;
};

constexpr int kMaxCountdownSeconds = 10;  // a longer count-down is held at this: the player is not held up
constexpr int kMaxTextSize = 600;         // a larger digit size is held at this

// Reads the description from its text. exists tells whether a path names an
// existing file (every path in the description must). Anything missing or
// malformed makes the result not valid.
ShareDescription ParseShareDescription(const std::string& text, bool (*exists)(const std::string& path));

}  // namespace share
