#pragma once
// The hero's colours, one set for every size he is drawn at.
#include "art/draw_kit.h"

namespace art::hero {

struct Tone {
  Color light, dark;
};

inline const Tone kSkin = {Hex(0xFFD3AE), Hex(0xE59A76)};
inline const Tone kRed = {Hex(0xF04A3E), Hex(0xB42A30)};
inline const Tone kBlue = {Hex(0x3F6EE0), Hex(0x2A48A8)};
inline const Tone kTank = {Hex(0xFFC445), Hex(0xD2862A)};
inline const Tone kBoot = {Hex(0x8B5632), Hex(0x5A351F)};
inline const Tone kGlove = {Hex(0xFFFFFF), Hex(0xC3D2E4)};
inline const Tone kHair = {Hex(0x9A5426), Hex(0x653215)};
inline const Tone kHose = {Hex(0x3BA58C), Hex(0x226B5E)};
inline const Tone kBrass = {Hex(0xFFD36A), Hex(0xC98B28)};
inline const Tone kSteel = {Hex(0xC9D6DE), Hex(0x7D8F9C)};

}  // namespace art::hero
