#pragma once
// The blend codes as SDL blend modes (platform-internal).
#include <SDL_blendmode.h>

#include "platform/render/blend.h"

namespace plat {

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
