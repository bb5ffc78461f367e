#pragma once
// Handles to the platform's own rendering objects. Outside src/platform they
// are opaque: code there hands them on (a device's renderer to a canvas or an
// image set) but cannot look inside; sdl_render.h opens them.
namespace plat {

struct NativeRenderer;  // what draws the frames
struct NativeTexture;   // a picture held by a renderer
struct NativeFont;      // an open font face

}  // namespace plat
