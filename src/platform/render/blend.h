#pragma once
// The game's blend codes: bits 0-7 the source factor, bits 8-15 the destination
// factor, bits 16-23 the operation.
//   factors 0..10: zero, one, src colour, inv src colour, src alpha, inv src alpha,
//                  dst alpha, inv dst alpha, dst colour, inv dst colour, saturated src alpha
//   operations 0..4: add, reverse subtract, subtract, minimum, maximum
// 1 (one, zero, add) draws without blending; 1284 (src alpha, inv src alpha, add)
// is ordinary alpha blending.
#include <cstdint>

namespace plat {

using BlendCode = std::uint32_t;
constexpr BlendCode kBlendOpaque = 1;
constexpr BlendCode kBlendAlpha = 1284;
constexpr BlendCode kBlendAdd = 0x0104;       // src alpha, one, add
constexpr BlendCode kBlendMultiply = 0x0008;  // dst colour, zero, add

constexpr BlendCode MakeBlendCode(int srcFactor, int dstFactor, int operation) {
  return BlendCode(srcFactor & 0xFF) | (BlendCode(dstFactor & 0xFF) << 8) | (BlendCode(operation & 0xFF) << 16);
}

}  // namespace plat
