#pragma once
// Where the menu sparkles may appear, per screen state: twelve points each;
// (1000, 1000) puts a sparkle off screen.
#include <array>

struct TSparklePoint {
  float x, y;
};
using TSparkleRow = std::array<TSparklePoint, 12>;

const TSparkleRow& SparklePoints(int state);
