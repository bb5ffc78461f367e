#pragma once
// Rounding as the game has always done it: to the nearest integer, halves to even.
#include <cmath>

namespace common {

inline double RoundHalfEven(double x) {
  const double r = std::floor(x);
  const double diff = x - r;
  if (diff > 0.5) return r + 1;
  if (diff < 0.5) return r;
  return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

inline int RoundInt(double x) { return static_cast<int>(RoundHalfEven(x)); }

}  // namespace common
