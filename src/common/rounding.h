#pragma once
// Rounding as the game has always done it: to the nearest integer, halves to even.
#include <cmath>
#include <limits>

namespace common {

inline double RoundHalfEven(double x) {
  const double r = std::floor(x);
  const double diff = x - r;
  if (diff > 0.5) return r + 1;
  if (diff < 0.5) return r;
  return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

// Out-of-range and non-finite values saturate (NaN gives 0) instead of being
// undefined: a wild position must not turn into garbage.
inline int RoundInt(double x) {
  if (!(x == x)) return 0;
  const double r = RoundHalfEven(x);
  if (r <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

}  // namespace common
