#pragma once
// The wet brick sewer behind the menus and the closing screen.
#include <cairo.h>

#include <cstdint>

#include "art/draw_kit.h"

namespace art {

struct BackdropOptions {
  std::uint64_t seed = 1;
  double waterY = 548;     // the water surface at the bottom
  double calmFromX = 420;  // right of this the wall is quieter, for buttons and dialogs
  double calmUntilY = 530;
  bool pipes = true;
  bool outlet = true;  // the round drain mouth with its trickle, low in the middle
};

// Paints an opaque backdrop over the whole w x h surface of `cr`.
void DrawSewerBackdrop(cairo_t* cr, int w, int h, const BackdropOptions& options);

// Rippling light on a wall: adds cyan light along a network of bright lines.
// `strength(y)` scales it by height; x0..x1, y0..y1 in surface pixels.
void AddCaustics(cairo_surface_t* surface, int x0, int y0, int x1, int y1, double cell, std::uint64_t seed,
                 double (*strength)(double x, double y));

// Water at the bottom: wave, foam, bands of light, rising bubbles.
void DrawWaterStrip(cairo_t* cr, double x0, double x1, double surfaceY, double bottom, std::uint64_t seed);

// The dark mouth of a drain, radius r, darkening from `deep` at its heart to `edge`,
// outlined, with upright grate bars across it.
struct DrainGrate {
  double pitch, barWidth, barRadius;  // pitch in radii
  Color light, dark;
  double shadeDx, outline;
};
void DrainHole(cairo_t* cr, double cx, double cy, double r, Color deep, Color edge, const DrainGrate& grate);
// A clump of slime on the waterline at (x, y) with two strands hanging up the wall,
// strandMin to strandMax long; its wobble and strands come from rng.
void SlimeClump(cairo_t* cr, Rng& rng, double x, double y, double rw, double rh, double wobble, double strandMin,
                double strandMax, double strandWidthMax);
// Fills the current path with a thin fall of water lit down its middle, x0..x1 across.
void FillFallingWater(cairo_t* cr, double x0, double x1);

}  // namespace art
