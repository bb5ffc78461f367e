/*
 * Converts between the opaque handles and SDL's pointers by cast alone, so a handle and its SDL
 * object share one address. Nothing is created or counted here: null stays null, and ownership
 * does not move.
 */
#pragma once
// Platform-internal: the opaque rendering handles are SDL's own objects.
#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/native.h"

namespace plat {

inline SDL_Renderer* SdlOf(NativeRenderer* r) { return reinterpret_cast<SDL_Renderer*>(r); }
inline SDL_Texture* SdlOf(NativeTexture* t) { return reinterpret_cast<SDL_Texture*>(t); }
inline TTF_Font* SdlOf(NativeFont* f) { return reinterpret_cast<TTF_Font*>(f); }
inline NativeRenderer* HandleOf(SDL_Renderer* r) { return reinterpret_cast<NativeRenderer*>(r); }
inline NativeTexture* HandleOf(SDL_Texture* t) { return reinterpret_cast<NativeTexture*>(t); }
inline NativeFont* HandleOf(TTF_Font* f) { return reinterpret_cast<NativeFont*>(f); }

}  // namespace plat
