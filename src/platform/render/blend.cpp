#include "platform/render/sdl_blend.h"

#include <array>
#include <optional>

namespace plat {
namespace {

// Factor bytes 0..10 in the code's order. SDL has no "saturated source alpha"
// (min(As, 1 - Ad)); plain source alpha is the closest it offers.
constexpr std::array<SDL_BlendFactor, 11> kFactors = {
    SDL_BLENDFACTOR_ZERO,      SDL_BLENDFACTOR_ONE,
    SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
    SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
    SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA,
    SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR,
    SDL_BLENDFACTOR_SRC_ALPHA,
};

// Operation bytes 0..4. The names follow Direct3D's, as SDL's renderers do:
// SUBTRACT is source minus destination, REV_SUBTRACT the other way round.
constexpr std::array<SDL_BlendOperation, 5> kOperations = {
    SDL_BLENDOPERATION_ADD,     SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDOPERATION_SUBTRACT,
    SDL_BLENDOPERATION_MINIMUM, SDL_BLENDOPERATION_MAXIMUM,
};

struct Parts {
  SDL_BlendFactor src, dst;
  SDL_BlendOperation op;
};

std::optional<Parts> Split(BlendCode code) {
  const unsigned src = code & 0xFF, dst = (code >> 8) & 0xFF, op = (code >> 16) & 0xFF;
  if ((code >> 24) != 0 || src >= kFactors.size() || dst >= kFactors.size() || op >= kOperations.size())
    return std::nullopt;
  return Parts{kFactors[src], kFactors[dst], kOperations[op]};
}

}  // namespace

SDL_BlendMode ComposeBlendCode(BlendCode code) {
  const auto parts = Split(code);
  if (!parts) return SDL_BLENDMODE_INVALID;
  return SDL_ComposeCustomBlendMode(parts->src, parts->dst, parts->op, parts->src, parts->dst, parts->op);
}

SDL_BlendMode NearestBuiltinBlend(BlendCode code) {
  if (code == kBlendOpaque) return SDL_BLENDMODE_NONE;
  if (code == kBlendAlpha) return SDL_BLENDMODE_BLEND;
  const auto parts = Split(code);
  // Only additive codes have a built-in look-alike; a subtracting or min/max
  // code drawn as ADD would brighten what it should darken.
  if (!parts || parts->op != SDL_BLENDOPERATION_ADD) return SDL_BLENDMODE_BLEND;
  if (parts->dst == SDL_BLENDFACTOR_ONE &&
      (parts->src == SDL_BLENDFACTOR_SRC_ALPHA || parts->src == SDL_BLENDFACTOR_ONE))
    return SDL_BLENDMODE_ADD;
  if ((parts->src == SDL_BLENDFACTOR_DST_COLOR && parts->dst == SDL_BLENDFACTOR_ZERO) ||
      (parts->src == SDL_BLENDFACTOR_ZERO && parts->dst == SDL_BLENDFACTOR_SRC_COLOR))
    return SDL_BLENDMODE_MOD;
  return SDL_BLENDMODE_BLEND;
}

SDL_BlendMode ExactBuiltinBlend(BlendCode code) {
  switch (code) {
    case kBlendOpaque:
      return SDL_BLENDMODE_NONE;
    case kBlendAlpha:
      return SDL_BLENDMODE_BLEND;
    case kBlendAdd:
      return SDL_BLENDMODE_ADD;
    case kBlendMultiply:
      return SDL_BLENDMODE_MOD;
    case MakeBlendCode(0, 2, 0):
      return SDL_BLENDMODE_MOD;  // zero, src colour: the same product
    default:
      return SDL_BLENDMODE_INVALID;
  }
}

}  // namespace plat
