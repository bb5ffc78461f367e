/*
 * Packs four 8-bit channels into one 32-bit colour and unpacks them, also at compile time.
 */
#pragma once
#include <cstdint>

namespace plat {

// Colours are 0xAARRGGBB.
using Argb = std::uint32_t;
constexpr std::uint8_t AlphaOf(Argb c) { return c >> 24; }
constexpr std::uint8_t RedOf(Argb c) { return (c >> 16) & 0xFF; }
constexpr std::uint8_t GreenOf(Argb c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(Argb c) { return c & 0xFF; }
// Widening to Argb before the shift keeps an alpha of 128 or more out of int's sign bit.
constexpr Argb MakeArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Argb(a) << 24) | (Argb(r) << 16) | (Argb(g) << 8) | Argb(b);
}
constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kBlack = 0xFF000000;

}  // namespace plat
