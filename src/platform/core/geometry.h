#pragma once
// Rectangles in logical pixels, as the platform's interfaces take them.
namespace plat {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct FRect {
  float x = 0, y = 0, w = 0, h = 0;
};

}  // namespace plat
