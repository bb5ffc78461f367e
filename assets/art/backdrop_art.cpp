/*
 * Paints a brick sewer wall with a pool at its foot as a stack of layers, where later ones cover
 * or tint earlier ones. DrawSewerBackdrop runs them from brick to foam, and that order decides
 * which parts the rippling light and the darkening reach. The random layers seed their generators
 * from the options' seed, with a different formula for each, so a change to the draws in one layer
 * leaves the others alone. AddCaustics computes its light pixel by pixel, while the rest draws
 * through the caller's cairo context.
 */
#include "art/backdrop_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/brand_art.h"
#include "art/draw_kit.h"

namespace art {

namespace {

// Eases from 0 at e0 to 1 at e1, level at both ends and flat outside. Smooth(180, 545, 271.25) has
// t = 0.25 and gives 0.0625 * 2.5 = 0.156. The edges must differ, as their distance is the
// divisor.
double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A stable pseudo-random value per grid cell, so the caustics need no table.
double CellHash(int x, int y, std::uint64_t seed, int k) {
  std::uint64_t h = seed * 0x9E3779B97F4A7C15ull;
  // Going through 32 unsigned bits gives the negative cell indices near the left and top edges a
  // defined value: -1 becomes 0xFFFFFFFF.
  h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0xC2B2AE3D27D4EB4Full;
  h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0x165667B19E3779F9ull;
  h ^= static_cast<std::uint64_t>(k) * 0x27D4EB2F165667C5ull;
  h ^= h >> 31;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 29;
  // The top 53 bits fit a double exactly; scaled by 2^-53 they give 0 up to but not including 1.
  return (h >> 11) * (1.0 / 9007199254740992.0);
}

// The generator is read in drawing order, and some reads happen only for some bricks, so one extra
// draw changes the look of the bricks that follow it.
void DrawBricks(cairo_t* cr, int w, double top, double bottom, const BackdropOptions& o) {
  Rng rng(o.seed * 31 + 5);
  const double bh = 30, bw = 66, gap = 3;
  int row = 0;
  for (double y = top; y < bottom; y += bh, ++row) {
    const double offset = (row % 2) ? -bw / 2 : 0;
    for (double x = offset; x < w; x += bw) {
      // Bricks differ a little in tone; now and then one is darker or chipped.
      double tone = rng.Range(-0.05, 0.05);
      const bool dark = rng.Uniform() < 0.08;
      if (dark) tone -= 0.06;
      // Tested on the left edge, so a brick across the left border of the calm area keeps its full
      // brightness. Calm bricks are darkened by 1 - 0.82 = 0.18.
      const double calm = (x > o.calmFromX && y < o.calmUntilY) ? 0.82 : 1.0;
      Color face = Hex(0x22394A);
      face = Mix(face, Hex(0x2B3550), rng.Uniform() * 0.5);
      face = tone > 0 ? Lighter(face, tone) : Darker(face, -tone);
      face = Darker(face, 1 - calm);
      const Color shade = Darker(face, 0.35);
      const double bx = x + gap / 2, by = y + gap / 2, bwid = bw - gap, bhei = bh - gap;
      auto brick = [&](cairo_t* c) { RoundedRect(c, bx, by, bwid, bhei, 4); };
      ToonShape(cr, brick, face, shade, 3, 3.5, 0);
      // Wet top edge catching the light.
      StrokeLine(cr, bx + 4, by + 1.8, bx + bwid - 5, by + 1.8, 1.5, {0.55, 0.85, 1.0, 0.16 * calm});
      if (rng.Uniform() < 0.22) {
        const double gx = bx + rng.Range(6, bwid - 16);
        cairo_new_path(cr);
        cairo_move_to(cr, gx, by + 4);
        cairo_line_to(cr, gx + rng.Range(5, 12), by + 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0.8, 0.95, 1.0, 0.22 * calm);
        cairo_stroke(cr);
      }
      // The second draw happens only for dark bricks, because && stops early on the others.
      if (dark && rng.Uniform() < 0.5) {
        // A chipped corner.
        cairo_new_path(cr);
        cairo_move_to(cr, bx + bwid, by + bhei);
        cairo_line_to(cr, bx + bwid - rng.Range(8, 16), by + bhei);
        cairo_line_to(cr, bx + bwid, by + bhei - rng.Range(6, 12));
        cairo_close_path(cr);
        SetColor(cr, Hex(0x08111A));
        cairo_fill(cr);
      }
    }
  }
}

void DrawWetStreaks(cairo_t* cr, int w, double bottom, const BackdropOptions& o) {
  Rng rng(o.seed * 7 + 3);
  for (int i = 0; i < 18; ++i) {
    const double x = rng.Range(0, w);
    const double y0 = rng.Range(0, bottom * 0.6);
    const double len = rng.Range(80, 320);
    const double calm = x > o.calmFromX ? 0.55 : 1.0;
    const double wd = rng.Range(6, 18);
    // Alpha peaks at 30 percent of the length and is zero at both ends, so a streak has no hard
    // edge. The part below the water line is covered later.
    const Pattern p(cairo_pattern_create_linear(0, y0, 0, y0 + len));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.02, 0.05, 0.08, 0);
    cairo_pattern_add_color_stop_rgba(p.get(), 0.3, 0.02, 0.05, 0.08, 0.35 * calm);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.02, 0.05, 0.08, 0);
    cairo_new_path(cr);
    RoundedRect(cr, x, y0, wd, len, wd / 2);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
  }
}

void DrawMoss(cairo_t* cr, int w, const BackdropOptions& o) {
  // Dark slime along the wet bottom rows, lit on top.
  Rng rng(o.seed * 13 + 2);
  for (double x = -20; x < w + 20; x += rng.Range(30, 70)) {
    if (x > o.calmFromX && rng.Uniform() < 0.5) continue;
    const double rw = rng.Range(24, 60), rh = rng.Range(8, 22);
    const double y = o.waterY - rng.Range(0, 14);
    SlimeClump(cr, rng, x, y, rw, rh, 0.18, 10, 34, 6);
  }
}

void DrawLightShafts(cairo_t* cr, const BackdropOptions& o) {
  // Daylight falling through a street grate somewhere above.
  Rng rng(o.seed * 5 + 9);
  for (int i = 0; i < 4; ++i) {
    const double x = 230 + i * 70 + rng.Range(-15, 15), wTop = rng.Range(18, 34);
    // The foot lies 150 px left of the top and is 2.2 times as wide: a 20 px opening at x = 230
    // lands on 80 to 124.
    const double slant = -150, len = o.waterY;
    cairo_new_path(cr);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + wTop, 0);
    cairo_line_to(cr, x + wTop * 2.2 + slant, len);
    cairo_line_to(cr, x + slant, len);
    cairo_close_path(cr);
    const Pattern p(cairo_pattern_create_linear(0, 0, 0, len));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.7, 0.92, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.7, 0.92, 1, 0);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
  }
}

void DrawPipeDrips(cairo_t* cr, double y) {
  // Condensation gathering under the big pipe, one drop on its way down.
  for (double x : {86.0, 232.0, 344.0}) {
    auto hang = [&](cairo_t* c) { DropPath(c, x, y + 5, 3.2, 0, 1.9); };
    ToonShape(cr, hang, Hex(0x5FB8D8), Hex(0x2D7AA8), 1, 1, 1.5);
  }
  WaterDrop(cr, 232, y + 60, 4, 0, 1.8);
  WaterDrop(cr, 86, y + 140, 3.2, 0, 1.6);
}

void DrawDarkPipes(cairo_t* cr, int w, const BackdropOptions& o) {
  const Metal m = SewerMetal();
  // One long run high on the wall with a branch down into the water.
  const double y = 150, r = 16;
  // The three pieces share a 30 px bend: the elbow is centred at (418, 180), meets the run at
  // (418, 150) and the vertical pipe at (448, 180). The 30s must change together or the joints
  // open.
  PipeHorizontal(cr, -2, 448 - 30, y, r, m);
  PipeElbow(cr, 448 - 30, y + 30, 30, r, -std::numbers::pi / 2, 0, m);
  // Ends 10 px below the water line, so the water painted afterwards hides the cut end.
  PipeVertical(cr, 448, y + 30, o.waterY + 10, r, m);
  PipeFlange(cr, 448, 330, r, false, m);
  PipeFlange(cr, 120, y, r, true, m);
  PipeFlange(cr, 300, y, r, true, m);
  // A thinner run along the right edge.
  PipeVertical(cr, w - 26, -2, o.waterY + 10, 11, m);
  PipeFlange(cr, w - 26, 90, 11, false, m);
  PipeFlange(cr, w - 26, 400, 11, false, m);
  // Brackets holding them to the wall.
  for (double bx : {200.0, 380.0}) {
    auto bracket = [&](cairo_t* c) { RoundedRect(c, bx - 5, y - r - 6, 10, 2 * r + 12, 3); };
    ToonShape(cr, bracket, Hex(0x2E3E46), Hex(0x1A252B), 2, 0, 2);
  }
}

}  // namespace

void DrainHole(cairo_t* cr, double cx, double cy, double r, Color deep, Color edge, const DrainGrate& grate) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  const Pattern p(cairo_pattern_create_radial(cx, cy - r * 0.2, r * 0.1, cx, cy, r));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, deep.r, deep.g, deep.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, edge.r, edge.g, edge.b);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  Outline(
      cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * std::numbers::pi); }, 2.5);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_clip(cr);
  // With r = 30 and pitch 0.28 the bars stand 8.4 px apart, the outermost 25.2 px from the centre.
  // They overshoot the rim by 4 px, so the clip shapes their ends.
  for (int i = -3; i <= 3; ++i) {
    auto bar = [&](cairo_t* c) {
      RoundedRect(c, cx + i * r * grate.pitch - grate.barWidth / 2, cy - r - 4, grate.barWidth, 2 * r + 8,
                  grate.barRadius);
    };
    ToonShape(cr, bar, grate.light, grate.dark, grate.shadeDx, 0, grate.outline);
  }
  cairo_restore(cr);
}

void SlimeClump(cairo_t* cr, Rng& rng, double x, double y, double rw, double rh, double wobble, double strandMin,
                double strandMax, double strandWidthMax) {
  auto blob = [&](cairo_t* c) { WobblyEllipsePath(c, x, y, rw, rh, wobble, 5, rng.Range(0, 6)); };
  ToonShape(cr, blob, Hex(0x245446), Hex(0x17362E), 0, -4, 0);
  for (int k = 0; k < 2; ++k) {
    const double sx = x + rng.Range(-rw * 0.6, rw * 0.6), len = rng.Range(strandMin, strandMax);
    const double width = rng.Range(3, strandWidthMax);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, sx, y - rh * 0.5, sx, y - rh * 0.5 - len, width, WithAlpha(Hex(0x1E4A3C), 0.8));
  }
}

// x0 and x1 place only the gradient; the shape is the path the caller has built. The fill uses
// that path up, so an outline afterwards has to build it again.
void FillFallingWater(cairo_t* cr, double x0, double x1) {
  const Pattern p(cairo_pattern_create_linear(x0, 0, x1, 0));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.1, 0.5, 0.8, 0.85);
  cairo_pattern_add_color_stop_rgba(p.get(), 0.35, 0.55, 0.9, 1.0, 0.9);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.08, 0.42, 0.72, 0.85);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
}

namespace {

void DrawOutlet(cairo_t* cr, double cx, double cy, double r) {
  // A round drain mouth in the wall, dark inside, with a grate and a trickle of water.
  auto ring = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, r + 12, 0, 2 * std::numbers::pi);
  };
  ToonShape(cr, ring, Hex(0x33505A), Hex(0x1E3139), 4, 5, 2.5);
  DrainHole(cr, cx, cy, r, {0.01, 0.02, 0.03, 1}, {0.05, 0.1, 0.14, 1},
            {0.28, 6, 3, Hex(0x3C5560), Hex(0x22343C), 1.5, 2});
  // A thin fall of water from the lip of the mouth down into the pool below.
  const double lipY = cy + r * 0.75, fallBottom = 560;
  // The fall is 10.5 px wide on either side at the lip for r = 30 and narrows to 7. Its bottom is
  // a fixed height, 12 px under the default water line, where the water covers the flat end.
  auto fall = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, cx - r * 0.35, lipY - 4);
    cairo_curve_to(c, cx - r * 0.3, lipY + 20, cx - 8, lipY + 30, cx - 7, fallBottom);
    cairo_line_to(c, cx + 7, fallBottom);
    cairo_curve_to(c, cx + 8, lipY + 30, cx + r * 0.3, lipY + 20, cx + r * 0.35, lipY - 4);
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_new_path(cr);
  fall(cr);
  FillFallingWater(cr, cx - 10, cx + 10);
  Outline(cr, fall, 2);
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    const double sx = cx - 3 + i * 3;
    cairo_move_to(cr, sx, lipY + 8 + i * 9);
    cairo_line_to(cr, sx, lipY + 26 + i * 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Rivets on the ring.
  for (int i = 0; i < 10; ++i) {
    const double a = i * 2 * std::numbers::pi / 10;
    const double bx = cx + std::cos(a) * (r + 6), by = cy + std::sin(a) * (r + 6);
    auto rivet = [&](cairo_t* c) { cairo_arc(c, bx, by, 2.2, 0, 2 * std::numbers::pi); };
    ToonShape(cr, rivet, Hex(0x56757E), Hex(0x2A3D44), 0.6, 0.6, 1.2);
  }
}

double CausticStrength(double x, double y) {
  // Light bounced up off the water: strong low on the wall, fading upwards;
  // quieter where the buttons and dialogs sit.
  const double low = Smooth(180, 545, y);
  // The bounds repeat the defaults of BackdropOptions. This function is passed as a plain pointer
  // and sees no options, so changing the calm area there does not move the quieter light here.
  const double calm = (x > 420 && y < 530) ? 0.55 : 1.0;
  return (0.12 + 0.88 * low) * calm;
}
}  // namespace

// Splits the warped plane into cells with one random point each and lights pixels about equally
// far from their two nearest points, which traces a net along the cell borders. The rectangle is
// clamped to the surface; an empty one returns before a layer is made. A strength above 1
// saturates.
void AddCaustics(cairo_surface_t* surface, int x0, int y0, int x1, int y1, double cell, std::uint64_t seed,
                 double (*strength)(double x, double y)) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(w, x1);
  y1 = std::min(h, y1);
  if (x1 <= x0 || y1 <= y0) return;
  // The light goes into its own layer first: sharp lines plus a blurred copy
  // of them for the glow, then both are added onto the wall.
  Surface light = NewSurface(w, h);
  cairo_surface_flush(light.get());
  const int ls = cairo_image_surface_get_stride(light.get());
  unsigned char* ld = cairo_image_surface_get_data(light.get());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const double k = strength(x, y);
      if (k <= 0.001) continue;
      // Warp the plane so the cells wobble like light through waves, and
      // squash it: light thrown on a wall from below spreads sideways.
      const double wx = x + 9 * std::sin(y * 0.043 + 1.3) + 5 * std::sin(x * 0.029 + y * 0.021);
      const double wy = (y + 7 * std::sin(x * 0.037 + 0.4)) * 1.45;
      const double gx = wx / cell, gy = wy / cell;
      // floor instead of a plain cast: the warp makes some coordinates near 0 negative, and a cast
      // would fold cells -1 and 0 into one.
      const int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
      double f1 = 1e9, f2 = 1e9;
      // The nearest points may lie in neighbouring cells, hence the 3 x 3 search. Points keep to
      // 0.1 to 0.9 of their cell, so no two are closer than 0.2 of a cell.
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          const double px = cx + i + 0.1 + 0.8 * CellHash(cx + i, cy + j, seed, 0);
          const double py = cy + j + 0.1 + 0.8 * CellHash(cx + i, cy + j, seed, 1);
          const double d = std::hypot(px - gx, py - gy);
          if (d < f1) {
            f2 = f1;
            f1 = d;
          } else if (d < f2) {
            f2 = d;
          }
        }
      // Lines swell and fade along their length, so the net never looks like cracks.
      const double n1 = 0.5 + 0.5 * std::sin(x * 0.061 + std::sin(y * 0.05) * 2.0 + y * 0.017);
      const double n2 = 0.5 + 0.5 * std::sin(x * 0.023 - y * 0.047 + 2.1);
      const double sigma = 0.8 + 2.4 * n1;
      // Zero on a border between two cells and growing away from it, scaled to pixels. With sigma
      // = 2 and edge = 2 the falloff is exp(-0.5), about 0.61, before strength and fading are
      // applied.
      const double edge = (f2 - f1) * cell;
      const double v = std::exp(-edge * edge / (2 * sigma * sigma)) * k * (0.25 + 0.75 * n2);
      const unsigned char a = static_cast<unsigned char>(std::min(255.0, v * 255));
      unsigned char* px = ld + y * ls + x * 4;
      // Four equal bytes are white at alpha a in cairo's premultiplied format, whatever the byte
      // order.
      px[0] = px[1] = px[2] = px[3] = a;
    }
  }
  cairo_surface_mark_dirty(light.get());
  Surface glow = NewSurface(w, h);
  const Context gContext(cairo_create(glow.get()));
  cairo_t* g = gContext.get();
  cairo_set_source_surface(g, light.get(), 0, 0);
  cairo_paint(g);
  BlurSurface(glow.get(), 9);

  // A separate context keeps the additive operator out of the caller's state. It also ignores any
  // clip or transform set on the caller's context.
  const Context context(cairo_create(surface));
  cairo_t* cr = context.get();
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  // The layers hold white; a colour mask through them tints the light cyan.
  cairo_set_source_rgba(cr, 0.35, 0.85, 1.0, 0.45);
  cairo_mask_surface(cr, light.get(), 0, 0);
  cairo_set_source_rgba(cr, 0.2, 0.7, 1.0, 0.6);
  cairo_mask_surface(cr, glow.get(), 0, 0);
}

// Needs at least 14 px between surfaceY and bottom, because the bands are placed from surfaceY +
// 10 to bottom - 4 and that range would otherwise run backwards.
void DrawWaterStrip(cairo_t* cr, double x0, double x1, double surfaceY, double bottom, std::uint64_t seed) {
  cairo_save(cr);
  Rng rng(seed);
  // Back wave, a little higher and darker, for depth.
  cairo_new_path(cr);
  WaterBodyPath(cr, x0, x1, surfaceY - 5, bottom, 3, 90, 1.7);
  SetColor(cr, Hex(0x0E5E94));
  cairo_fill(cr);
  // Front water body.
  auto body = [&](cairo_t* c) { WaterBodyPath(c, x0, x1, surfaceY, bottom, 4, 130, 0.3); };
  cairo_new_path(cr);
  body(cr);
  const Pattern p(cairo_pattern_create_linear(0, surfaceY - 6, 0, bottom));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.21, 0.78, 0.94);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.35, 0.08, 0.5, 0.8);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, 0.03, 0.2, 0.42);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);

  cairo_new_path(cr);
  body(cr);
  cairo_clip(cr);
  // Bands of light under the surface.
  for (int i = 0; i < 18; ++i) {
    const double bx = rng.Range(x0, x1), by = rng.Range(surfaceY + 10, bottom - 4);
    const double len = rng.Range(20, 70);
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx + len * 0.3, by - 3, bx + len * 0.7, by + 3, bx + len, by);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, rng.Range(1.5, 3));
    cairo_set_source_rgba(cr, 0.6, 0.92, 1, rng.Range(0.15, 0.35));
    cairo_stroke(cr);
  }
  // Rising bubbles.
  for (int i = 0; i < 30; ++i) {
    const double bx = rng.Range(x0 + 6, x1 - 6), by = rng.Range(surfaceY + 8, bottom - 4);
    Bubble(cr, bx, by, rng.Range(2, 6), 0.85);
  }
  // Drops the water-shaped clip, since the foam stands partly above the crest.
  cairo_restore(cr);

  // Foam: a white line on the crest broken into blobs.
  cairo_save(cr);
  for (double x = x0; x < x1; x += 3) {
    // These wave values must match the ones in body, or the foam leaves the crest.
    const double y = WaveY(x, surfaceY, 4, 130, 0.3);
    const double gapNoise = std::sin(x * 0.05 + 1.0) + std::sin(x * 0.013 + 2.0);
    // The two sines repeat after about 126 and 483 px and add up to between -2 and 2. Cutting
    // below -0.9 leaves gaps of uneven length and spacing.
    if (gapNoise < -0.9) continue;
    cairo_new_path(cr);
    cairo_arc(cr, x, y + 1, rng.Range(1.8, 3.6), 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawSewerBackdrop(cairo_t* cr, int w, int h, const BackdropOptions& o) {
  cairo_save(cr);
  FillVertical(cr, 0, h, Hex(0x0A1520), Hex(0x0C2230));
  cairo_paint(cr);
  cairo_new_path(cr);
  DrawBricks(cr, w, -8, o.waterY + 20, o);
  DrawWetStreaks(cr, w, o.waterY, o);
  // Comes after bricks and streaks so that they catch the light, and before moss and pipes, which
  // stay unlit. It works on the target surface's own pixels, so cr must draw to an image surface
  // without a transform.
  AddCaustics(cairo_get_target(cr), 0, 0, w, static_cast<int>(o.waterY) + 6, 44, o.seed, CausticStrength);
  DrawMoss(cr, w, o);
  DrawLightShafts(cr, o);
  if (o.pipes) {
    DrawDarkPipes(cr, w, o);
    // The underside of the long pipe: centre height plus radius, both repeated from DrawDarkPipes
    // and to be changed with them.
    DrawPipeDrips(cr, 150 + 16);
  }
  if (o.outlet) DrawOutlet(cr, 378, 470, 30);

  // Shade: the room darkens away from the water and towards the corners.
  const Pattern v(cairo_pattern_create_radial(w * 0.5, h * 0.72, h * 0.25, w * 0.5, h * 0.6, h * 0.95));
  cairo_pattern_add_color_stop_rgba(v.get(), 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v.get(), 1, 0.0, 0.01, 0.03, 0.7);
  // Shading goes on before the water, so wall, pipes and outlet darken while the pool keeps its
  // full colour.
  cairo_set_source(cr, v.get());
  cairo_paint(cr);
  const Pattern top(VerticalGradient(0, 220, {0.0, 0.02, 0.04, 0.55}, {0, 0, 0, 0}));
  cairo_set_source(cr, top.get());
  cairo_paint(cr);

  DrawWaterStrip(cr, -4, w + 4, o.waterY, h, o.seed * 3 + 1);
  // Foam where the outlet's water lands.
  Rng foam(o.seed + 99);
  for (int i = 0; i < (o.outlet ? 14 : 0); ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, 378 + foam.Range(-18, 18), o.waterY + foam.Range(-3, 5), foam.Range(2.5, 5.5), 0,
              2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace art
