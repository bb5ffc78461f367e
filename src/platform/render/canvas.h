#pragma once
// The 2D canvas the whole game draws with. Every call takes a picture, one of
// its patterns and a blend code (see blend.h); a null picture draws nothing.
#include <memory>
#include <span>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/blend.h"
#include "platform/render/color.h"
#include "platform/render/native.h"

namespace plat {

struct Image;
namespace raster {
struct Texels;
struct Target;
}  // namespace raster

class Canvas {
 public:
  // A canvas with no renderer draws nothing (tests of the game's logic).
  explicit Canvas(NativeRenderer* renderer = nullptr);
  ~Canvas();  // out of line: the vertex buffers are the platform's own
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  NativeRenderer* Renderer() const { return renderer_; }

  // Smooth sampling for scaled and rotated pictures (set on the image set too).
  void SetAntialias(bool on) { antialias_ = on; }
  bool Antialias() const { return antialias_; }

  // A pattern with its top-left corner at (x, y).
  void Draw(const Image* image, int pattern, float x, float y, BlendCode blend);
  // The same, tinted: the colour multiplies the texels (alpha too).
  void DrawColor(const Image* image, int pattern, float x, float y, Argb color, BlendCode blend);
  // A rectangle of a pattern (pattern-local coordinates) drawn at (x, y).
  void DrawPart(const Image* image, int pattern, const Rect& part, float x, float y, Argb color, BlendCode blend);
  // A pattern stretched to a rectangle.
  void DrawStretch(const Image* image, int pattern, const FRect& dest, Argb color, BlendCode blend);
  // A pattern centred on (cx, cy), rotated by angle (radians, clockwise on
  // screen) and scaled about its centre; mirror flips left-right, flip top-bottom.
  void DrawRotate(const Image* image, int pattern, float cx, float cy, float angle, float scale, Argb color,
                  BlendCode blend, bool mirror = false, bool flip = false);
  // A pattern stretched to a rectangle, then turned by angle (radians,
  // clockwise) about its centre, mirrored and flipped as asked; blended by
  // its alpha. Sprites with a non-uniform scale draw this way.
  void DrawTransformed(const Image* image, int pattern, const FRect& dest, float angle, bool mirror, bool flip,
                       Argb color);

  // Many rotated, scaled, tinted patterns of one picture in one call (particles).
  struct Quad {
    float cx, cy;  // centre
    float angle;   // radians
    float scale;
    int pattern;
    Argb color;
  };
  void DrawQuads(const Image* image, std::span<const Quad> quads, BlendCode blend);
  // How DrawQuads reaches the renderer: one copy per quad, or all quads in one
  // geometry call. SDL's software renderer copies faster than it fills
  // triangles; a GPU takes one call best. The canvas picks by its renderer.
  bool QuadsOneByOne() const { return quadsOneByOne_; }
  void SetQuadsOneByOne(bool on) { quadsOneByOne_ = on; }

  // When the renderer draws into a picture the device holds (the software
  // renderer), tinted copies, turned and scaled pictures and quads in the
  // alpha and additive modes are drawn by our own loops straight into it:
  // SDL's software renderer makes a temporary surface for every turned copy.
  // OwnRaster says whether that is on and possible; off, SDL draws all.
  // The device names that picture (sdl_canvas.h).
  bool OwnRaster() const;
  void SetOwnRaster(bool on) { ownRaster_ = on; }

  void FillRect(const FRect& rect, Argb color, BlendCode blend = kBlendAlpha);
  void FrameRect(const FRect& rect, Argb color, BlendCode blend = kBlendAlpha);
  void Line(float x1, float y1, float x2, float y2, Argb color);

  // Clipping in logical pixels; ResetClip removes it. GetClip gives the clip
  // in force, false when there is none.
  void SetClip(const Rect& rect);
  void ResetClip();
  bool GetClip(Rect* clip) const;

 private:
  void Prepare(const Image* image, Argb color, BlendCode blend);
  // The target to draw into ourselves for this blend code, with SDL's queue
  // drawn first; false when SDL must draw (another target, scaled view,
  // a mode of its own).
  bool Direct(BlendCode blend, raster::Target* target, int* mode);
  // The picture's pixels, read back once per texture and kept.
  const raster::Texels* TexelsOf(const Image* image);

  NativeRenderer* renderer_;
  bool antialias_ = true;
  bool customBlend_;  // the renderer takes composed blend modes
  bool quadsOneByOne_;
  bool ownRaster_ = true;
  struct Geometry;  // DrawQuads' vertex buffers, kept between calls
  std::unique_ptr<Geometry> geometry_;
  struct Raster;  // the picture drawn into and the pictures' pixels read back
  std::unique_ptr<Raster> raster_;
};

}  // namespace plat
