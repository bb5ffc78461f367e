#pragma once
// The game's blend codes: bits 0-7 the source factor, bits 8-15 the destination
// factor, bits 16-23 the operation.
//   factors 0..10: zero, one, src colour, inv src colour, src alpha, inv src alpha,
//                  dst alpha, inv dst alpha, dst colour, inv dst colour, saturated src alpha
//   operations 0..4: add, reverse subtract, subtract, minimum, maximum
// 1 (one, zero, add) draws without blending; 1284 (src alpha, inv src alpha, add)
// is ordinary alpha blending.
#include <SDL_blendmode.h>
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

// The exact SDL composition of a code (SDL_ComposeCustomBlendMode), or
// SDL_BLENDMODE_INVALID when a byte lies outside the tables.
SDL_BlendMode ComposeBlendCode(BlendCode code);

// The built-in SDL mode nearest to a code, for renderers (the software one)
// that take no custom modes. Unknown codes fall back to alpha blending.
SDL_BlendMode NearestBuiltinBlend(BlendCode code);

// The built-in SDL mode that gives exactly the code's colours (opaque, alpha,
// additive by source alpha, multiply), or SDL_BLENDMODE_INVALID when none does.
// Built-ins work on every renderer and are the fastest, so they come first.
SDL_BlendMode ExactBuiltinBlend(BlendCode code);

}  // namespace plat
