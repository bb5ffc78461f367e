#pragma once
// Drawing straight into a 32-bit ARGB picture, for the software renderer
// (platform-internal). SDL's software renderer builds a temporary surface for
// every rotated or scaled copy, which costs far more than the few pixels a
// particle covers; these loops sample the picture once per target pixel.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/color.h"

namespace plat::raster {

// A picture's pixels, premultiplied by their alpha (interpolation then needs
// no special care at transparent edges).
struct Texels {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  std::vector<std::uint8_t> opaqueRows;  // 1 where a whole row is opaque
  // The part of a rectangle that is not transparent, found once per rectangle:
  // particles are soft dots amid empty texels. Besides its box, the least and
  // greatest x + y and x - y of its texels (from the rectangle's corner) cut
  // the corners a round dot leaves empty.
  struct Part {
    Rect box;
    int sumLo = 0, sumHi = -1, diffLo = 0, diffHi = -1;
  };
  const Part& Visible(const Rect& rect) const;
  mutable std::vector<std::pair<Rect, Part>> visible;
};
// From straight ARGB8888 rows.
Texels Premultiplied(const std::uint32_t* argb, int width, int height, int pitchPixels);

struct Target {
  std::uint32_t* pixels = nullptr;  // ARGB8888
  int pitch = 0;                    // in pixels
  Rect clip;                        // what may be drawn, inside the picture
};

// Two modes of SDL's software renderer, with its formulas: alpha blending and
// additive blending by source alpha. (Plain copies and multiplying stay with
// SDL: they are rare, and a premultiplied picture cannot give back the exact
// colour of a faint texel that a plain copy writes.)
enum class Mode { kBlend, kAdd };

// Where a rectangle of the picture lands: its centre, half its drawn size,
// turned clockwise by angle (radians) about the centre, mirrored
// (left-right) and flipped (top-bottom) as asked.
struct Placement {
  float cx = 0, cy = 0;
  float halfWidth = 0, halfHeight = 0;
  float angle = 0;
  bool mirror = false, flip = false;
};

// The tint multiplies the texels (alpha too); smooth samples bilinearly.
void DrawQuad(const Target& target, const Texels& texels, const Rect& source, const Placement& where, Argb tint,
              Mode mode, bool smooth);
// An unscaled, unturned copy with its top-left corner at (x, y).
void Copy(const Target& target, const Texels& texels, const Rect& source, int x, int y, Argb tint, Mode mode);

// The loops work on several channels or pixels at once with the processor's
// vector instructions where the build has them (SSE2 on x86-64); they give
// the same pixels as the plain loops, which tests and benchmarks can choose.
bool HasVectorLoops();
void UseVectorLoops(bool on);  // ignored without vector instructions

}  // namespace plat::raster
