// What the hero stands on and what he mends: the platform tiles of each theme,
// the spring, the leaking pipes with their three repair overlays, and the
// bobbing tip arrow.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/brand_art.h"
#include "art/level_art.h"
#include "common/block_kinds.h"

namespace art {

using kinds::BlockArt;
using kinds::BlockKind;
using kinds::BlockKindNamed;
using kinds::BlockSurface;
using kinds::BlockTurn;
using kinds::kBlockKinds;

namespace {
constexpr int kGrid = 40;  // tile width; blocks are kGrid x kGrid
constexpr int kSlab = 20;  // floor and slope height

enum class Material { Stone, Steel, Wood, Roof };

struct TileStyle {
  Material material;
  Color cap, capDark;    // the walking surface
  Color face, faceDark;  // the body under it
  Color detail;          // joints, grain, rivet shadows
  Color accent;          // moss, rust, algae, moonlight
  std::uint64_t seed;
};

TileStyle StyleOf(int theme) {
  switch (theme) {
    case 2:  // boiler room: riveted steel with a copper rail
      return {Material::Steel, Hex(0xF0A04B), Hex(0xB5612A), Hex(0x6F7C86),
              Hex(0x44505A),   Hex(0x2E373F), Hex(0xC86A3A), 21};
    case 3:  // flooded cellar: old wet planks
      return {Material::Wood, Hex(0xC79A62), Hex(0x8A5E34), Hex(0x8E6138),
              Hex(0x5E3C22),  Hex(0x4A2E18), Hex(0x5E9A4C), 31};
    case 4:  // rooftop at night: concrete ledge with tin flashing
      return {Material::Roof, Hex(0xC4D2E6), Hex(0x7E8CA6), Hex(0x56607E),
              Hex(0x363E58),  Hex(0x262C42), Hex(0x9FB8FF), 41};
    default:  // brick sewer: stone slabs, wet on top, mossy below
      return {Material::Stone, Hex(0xB9D8CF), Hex(0x6F968C), Hex(0x5C7A70),
              Hex(0x394F4A),   Hex(0x26362F), Hex(0x4FA86A), 11};
  }
}

// The walking line of a tile kind across its width, as the game computes it:
// 0 is the tile's top, h its bottom.
double SurfaceAt(BlockSurface surface, double x, double w, double h) {
  const double t = std::clamp(x / w, 0.0, 1.0);
  switch (surface) {
    case BlockSurface::HalfSlopeLeft:
      return t < 0.5 ? (0.5 - t) * h : 0;
    case BlockSurface::HalfSlopeRight:
      return t > 0.5 ? (t - 0.5) * h : 0;
    case BlockSurface::SlopeUp:
      return (1 - t) * h;
    case BlockSurface::SlopeDown:
      return t * h;
    case BlockSurface::Flat:
      break;
  }
  return 0;
}

// The slab's outline: the walking line on top, straight down the sides, flat bottom.
// Half slopes get a rounded shoulder that stays within a pixel of the walking line.
void SlabPath(cairo_t* cr, BlockSurface surface, double w, double h) {
  cairo_new_sub_path(cr);
  if (surface == BlockSurface::HalfSlopeLeft) {
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.5 + 1);
    cairo_curve_to(cr, 0, h * 0.25, w * 0.28, 0, w * 0.5, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h);
  } else if (surface == BlockSurface::HalfSlopeRight) {
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, w * 0.5, 0);
    cairo_curve_to(cr, w * 0.72, 0, w, h * 0.25, w, h * 0.5 + 1);
    cairo_line_to(cr, w, h);
  } else {
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, SurfaceAt(surface, 0, w, h));
    cairo_line_to(cr, w, SurfaceAt(surface, w, w, h));
    cairo_line_to(cr, w, h);
  }
  cairo_close_path(cr);
}

// Only the top line of the slab (and the rounded end of a half slope).
void TopLinePath(cairo_t* cr, BlockSurface surface, double w, double h) {
  cairo_new_sub_path(cr);
  if (surface == BlockSurface::HalfSlopeLeft) {
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.5 + 1);
    cairo_curve_to(cr, 0, h * 0.25, w * 0.28, 0, w * 0.5, 0);
    cairo_line_to(cr, w + 1, 0);
  } else if (surface == BlockSurface::HalfSlopeRight) {
    cairo_move_to(cr, -1, 0);
    cairo_line_to(cr, w * 0.5, 0);
    cairo_curve_to(cr, w * 0.72, 0, w, h * 0.25, w, h * 0.5 + 1);
    cairo_line_to(cr, w, h);
  } else {
    cairo_move_to(cr, -1, SurfaceAt(surface, 0, w, h) - (surface == BlockSurface::SlopeDown ? 0.5 : 0));
    cairo_line_to(cr, w + 1, SurfaceAt(surface, w, w, h) - (surface == BlockSurface::SlopeUp ? 0.5 : 0));
  }
}

// The same walking line shifted down by d (for the cap band under it).
void CapBandPath(cairo_t* cr, BlockSurface surface, double w, double h, double d) {
  cairo_new_sub_path(cr);
  const int steps = 40;
  for (int i = 0; i <= steps; ++i) {
    const double x = w * i / steps;
    double y = SurfaceAt(surface, x, w, h);
    if (surface == BlockSurface::HalfSlopeLeft && x < w * 0.5) {
      const double u = 1 - x / (w * 0.5);
      y = (h * 0.5) * u * u;
    } else if (surface == BlockSurface::HalfSlopeRight && x > w * 0.5) {
      const double u = x / (w * 0.5) - 1;
      y = (h * 0.5) * u * u;
    }
    if (i == 0) cairo_move_to(cr, x - 1, y + d);
    else cairo_line_to(cr, x + (i == steps ? 1 : 0), y + d);
  }
}

// A round-capped streak of moss, rust or algae.
void Streak(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color c) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, x0, y0, x1, y1, width, c);
}

struct Span {
  double lo, hi;
};

// `count` streaks of moss or rust along the bottom edge y, at random places in `at`,
// reaching up by a random length.
void EdgeStreaks(cairo_t* cr, Rng& rng, int count, Span at, double y, Span length, Span width, Color c) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(at.lo, at.hi), len = rng.Range(length.lo, length.hi);
    Streak(cr, x, y, x, y - len, rng.Range(width.lo, width.hi), c);
  }
}

// A straight bar: a wide dark stroke with a narrower one down its middle.
void EdgedLine(cairo_t* cr, double x0, double y0, double x1, double y1, double outerWidth, Color outer,
               double innerWidth, Color inner) {
  StrokeLine(cr, x0, y0, x1, y1, outerWidth, outer);
  StrokeLine(cr, x0, y0, x1, y1, innerWidth, inner);
}

// The joint down the left edge of a face tile, so a row of them reads as blocks.
void TileSeam(cairo_t* cr, const TileStyle& s, double h) {
  StrokeLine(cr, 0.6, 0, 0.6, h, 1.2, WithAlpha(s.detail, 0.9));
}

void StoneFace(cairo_t* cr, const TileStyle& s, double w, double h, Rng& rng) {
  // Two stones per slab with a mortar joint, a few pits, moss hanging from the bottom.
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, WithAlpha(s.detail, 0.8));
  cairo_new_path(cr);
  const double jx = w * rng.Range(0.4, 0.6);
  cairo_move_to(cr, jx, 0);
  cairo_line_to(cr, jx + rng.Range(-1, 1), h);
  cairo_move_to(cr, 0.6, 0);
  cairo_line_to(cr, 0.6, h);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, rng.Range(3, w - 3), rng.Range(h * 0.45, h - 3), rng.Range(0.6, 1.3), 0, 2 * std::numbers::pi);
    SetColor(cr, WithAlpha(s.detail, 0.7));
    cairo_fill(cr);
  }
  EdgeStreaks(cr, rng, 3, {2, w - 2}, h - 1, {2, 6}, {1.8, 3.0}, WithAlpha(s.accent, 0.85));
}

void SteelFace(cairo_t* cr, const TileStyle& s, double w, double h) {
  // A girder web: a recessed panel with rivets at its corners.
  TileSeam(cr, s, h);
  for (double rx : {w * 0.25, w * 0.75}) {
    const double ry = h * 0.62;
    cairo_new_path(cr);
    cairo_arc(cr, rx + 0.5, ry + 0.6, 1.9, 0, 2 * std::numbers::pi);
    SetColor(cr, WithAlpha(s.detail, 0.9));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, rx, ry, 1.7, 0, 2 * std::numbers::pi);
    SetColor(cr, Lighter(s.face, 0.35));
    cairo_fill(cr);
    Highlight(cr, rx - 0.5, ry - 0.6, 0.6, 0.5, 0, 0.9);
  }
  // A streak of rust under one rivet.
  Streak(cr, w * 0.75, h * 0.7, w * 0.75 + 0.5, h - 1, 1.6, WithAlpha(s.accent, 0.6));
}

void WoodFace(cairo_t* cr, const TileStyle& s, double w, double h, Rng& rng) {
  // A plank seen end-on along its length: grain lines, a nail, algae at the waterline.
  cairo_set_line_width(cr, 0.9);
  for (int i = 0; i < 3; ++i) {
    const double y = h * (0.42 + 0.16 * i) + rng.Range(-1, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, -1, y);
    cairo_curve_to(cr, w * 0.3, y + rng.Range(-1.5, 1.5), w * 0.6, y + rng.Range(-1.5, 1.5), w + 1, y);
    SetColor(cr, WithAlpha(s.detail, 0.55));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  EllipsePath(cr, rng.Range(10, w - 10), h * 0.62, 2.6, 1.3);
  SetColor(cr, WithAlpha(s.detail, 0.6));
  cairo_fill(cr);
  TileSeam(cr, s, h);
  for (double nx : {3.5, w - 3.5}) {
    cairo_new_path(cr);
    cairo_arc(cr, nx, h * 0.45, 1.1, 0, 2 * std::numbers::pi);
    SetColor(cr, Hex(0x3A3A40));
    cairo_fill(cr);
    Highlight(cr, nx - 0.3, h * 0.45 - 0.3, 0.4, 0.4, 0, 0.8);
  }
  for (int i = 0; i < 4; ++i) {
    const double mx = rng.Range(1, w - 1);
    cairo_new_path(cr);
    cairo_move_to(cr, mx, h - 1);
    cairo_line_to(cr, mx + rng.Range(-1, 1), h - 1 - rng.Range(2, 5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, rng.Range(1.5, 2.6));
    SetColor(cr, WithAlpha(s.accent, 0.8));
    cairo_stroke(cr);
  }
}

void RoofFace(cairo_t* cr, const TileStyle& s, double w, double h, Rng& rng) {
  // Concrete with a seam, speckles and a cool rim of moonlight along the bottom.
  TileSeam(cr, s, h);
  for (int i = 0; i < 9; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, rng.Range(2, w - 2), rng.Range(h * 0.4, h - 2), rng.Range(0.4, 0.9), 0, 2 * std::numbers::pi);
    SetColor(cr, i % 3 ? WithAlpha(s.detail, 0.6) : WithAlpha(Lighter(s.face, 0.3), 0.6));
    cairo_fill(cr);
  }
  StrokeLine(cr, -1, h - 2.2, w + 1, h - 2.2, 1.2, WithAlpha(s.accent, 0.35));
}

// One slab tile (floor, half slope, slope or turn marker) of w x h.
void DrawSlab(cairo_t* cr, const BlockKind& kind, const TileStyle& s, double w, double h, int variant) {
  Rng rng(s.seed * 977 + kind.number * 31 + variant);
  auto slab = [&](cairo_t* c) { SlabPath(c, kind.surface, w, h); };
  cairo_save(cr);
  cairo_new_path(cr);
  slab(cr);
  FillVertical(cr, 0, h, s.face, s.faceDark);
  cairo_clip(cr);
  switch (s.material) {
    case Material::Stone:
      StoneFace(cr, s, w, h, rng);
      break;
    case Material::Steel:
      SteelFace(cr, s, w, h);
      break;
    case Material::Wood:
      WoodFace(cr, s, w, h, rng);
      break;
    case Material::Roof:
      RoofFace(cr, s, w, h, rng);
      break;
  }
  // Turn markers: a soft chevron pressed into the face, pointing where monsters turn.
  if (kind.turn != BlockTurn::None && kind.surface == BlockSurface::Flat) {
    const double dir = kind.turn == BlockTurn::Right ? 1 : -1, cx = w / 2, cy = h * 0.6;
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      cairo_move_to(cr, cx - dir * 5, cy - 4.5);
      cairo_line_to(cr, cx + dir * 1, cy);
      cairo_line_to(cr, cx - dir * 5, cy + 4.5);
      cairo_move_to(cr, cx + dir * 1, cy - 4.5);
      cairo_line_to(cr, cx + dir * 7, cy);
      cairo_line_to(cr, cx + dir * 1, cy + 4.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(cr, 2.2);
      if (pass == 0) {
        cairo_translate(cr, 0, 0.8);
        SetColor(cr, WithAlpha(Lighter(s.face, 0.35), 0.55));
      } else {
        cairo_translate(cr, 0, -0.8);
        SetColor(cr, WithAlpha(s.detail, 0.8));
      }
      cairo_stroke(cr);
    }
  }
  // The cap: a lit band along the walking line, brightest at its top edge.
  cairo_new_path(cr);
  CapBandPath(cr, kind.surface, w, h, 0);
  cairo_set_line_width(cr, 11);
  SetColor(cr, s.capDark);
  cairo_stroke(cr);
  cairo_new_path(cr);
  CapBandPath(cr, kind.surface, w, h, 0);
  cairo_set_line_width(cr, 7.5);
  SetColor(cr, s.cap);
  cairo_stroke(cr);
  cairo_new_path(cr);
  CapBandPath(cr, kind.surface, w, h, 1.6);
  cairo_set_line_width(cr, 1.1);
  SetColor(cr, WithAlpha(Lighter(s.cap, 0.6), 0.9));
  cairo_stroke(cr);
  // Wet glints on the cap.
  for (int i = 0; i < 2; ++i) {
    const double gx = rng.Range(5, w - 14), gl = rng.Range(4, 9);
    const double gy = SurfaceAt(kind.surface, gx, w, h) + 3.2;
    const double gy2 = SurfaceAt(kind.surface, gx + gl, w, h) + 3.2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeLine(cr, gx, gy, gx + gl, gy2, 1.3, {1, 1, 1, 0.75});
  }
  if (s.material == Material::Steel) {
    // The rail's joint and a hazard notch at the seam.
    StrokeLine(cr, 0.6, SurfaceAt(kind.surface, 0, w, h), 0.6, SurfaceAt(kind.surface, 0, w, h) + 5.5, 1.0,
               WithAlpha(s.capDark, 0.9));
  }
  cairo_restore(cr);
  // Ink: the walking line and the bottom. The sides stay open so slabs join.
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  cairo_rectangle(cr, -2, -2, w + 4, h + 4);
  cairo_clip(cr);
  cairo_translate(cr, 0, 1.0);
  cairo_new_path(cr);
  TopLinePath(cr, kind.surface, w, h);
  cairo_set_line_width(cr, 2.0);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  cairo_restore(cr);
  StrokeLine(cr, -1, h - 1, w + 1, h - 1, 2.0, pal::kInk);
}

void DrawBlock(cairo_t* cr, const TileStyle& s, double size) {
  Rng rng(s.seed * 131 + 7);
  const double r = s.material == Material::Wood ? 3 : 4;
  auto box = [&](cairo_t* c) { RoundedRect(c, 1, 1, size - 2, size - 2, r); };
  cairo_save(cr);
  cairo_new_path(cr);
  box(cr);
  FillVertical(cr, 0, size, s.face, s.faceDark);
  cairo_clip(cr);
  switch (s.material) {
    case Material::Stone: {
      // Four bricks in two courses.
      const double rows[] = {1, size / 2};
      for (int row = 0; row < 2; ++row) {
        const double off = row ? -size / 4 : 0;
        for (double x = off; x < size; x += size / 2) {
          auto brick = [&](cairo_t* c) { RoundedRect(c, x + 1.5, rows[row] + 1.5, size / 2 - 3, size / 2 - 3, 2.5); };
          const Color f = Mix(s.face, s.cap, rng.Range(0.0, 0.18));
          ToonShape(cr, brick, f, Darker(f, 0.28), 1.5, 2, 0);
        }
      }
      EdgeStreaks(cr, rng, 3, {4, size - 4}, size - 2, {3, 8}, {2, 3.5}, WithAlpha(s.accent, 0.85));
      break;
    }
    case Material::Steel: {
      // A riveted plate box with a diagonal brace.
      auto inner = [&](cairo_t* c) { RoundedRect(c, 6, 6, size - 12, size - 12, 2); };
      ToonShape(cr, inner, Darker(s.face, 0.12), Darker(s.faceDark, 0.2), -1.5, -1.5, 1.2, s.detail);
      EdgedLine(cr, 7, size - 7, size - 7, 7, 4.5, s.detail, 2.5, Lighter(s.face, 0.1));
      for (double rx : {3.8, size - 3.8})
        for (double ry : {3.8, size - 3.8}) {
          cairo_new_path(cr);
          cairo_arc(cr, rx, ry, 1.7, 0, 2 * std::numbers::pi);
          SetColor(cr, Lighter(s.face, 0.4));
          cairo_fill(cr);
          Highlight(cr, rx - 0.5, ry - 0.5, 0.6, 0.5, 0, 0.9);
        }
      // Copper top rail, like the floors.
      auto rail = [&](cairo_t* c) { RoundedRect(c, 0, 0, size, 5, 1.5); };
      ToonShape(cr, rail, s.cap, s.capDark, 0, 1.5, 0);
      break;
    }
    case Material::Wood: {
      // A crate: frame, boards and a cross brace.
      for (int i = 0; i < 4; ++i) {
        StrokeLine(cr, 1, 1 + i * size / 4, size - 1, 1 + i * size / 4, 1, WithAlpha(s.detail, 0.6));
      }
      EdgedLine(cr, 6, 6, size - 6, size - 6, 5, s.detail, 3, s.cap);
      cairo_new_path(cr);
      cairo_rectangle(cr, 3.5, 3.5, size - 7, size - 7);
      cairo_set_line_width(cr, 4);
      SetColor(cr, Mix(s.cap, s.capDark, 0.4));
      cairo_stroke(cr);
      for (double rx : {3.5, size - 3.5})
        for (double ry : {3.5, size - 3.5}) {
          cairo_new_path(cr);
          cairo_arc(cr, rx, ry, 1.1, 0, 2 * std::numbers::pi);
          SetColor(cr, Hex(0x3A3A40));
          cairo_fill(cr);
        }
      EdgeStreaks(cr, rng, 4, {3, size - 3}, size - 1.5, {2, 6}, {1.6, 2.8}, WithAlpha(s.accent, 0.8));
      break;
    }
    case Material::Roof: {
      // Chimney bricks, dark red in the night air, with a tin cap.
      const Color brick = Hex(0x8A4A48);
      for (int row = 0; row < 4; ++row) {
        const double off = (row % 2) ? -size / 6 : 0;
        for (double x = off; x < size; x += size / 3) {
          auto b = [&](cairo_t* c) {
            RoundedRect(c, x + 1, 5 + row * (size - 5) / 4 + 1, size / 3 - 2, (size - 5) / 4 - 2, 1.5);
          };
          const Color f = Mix(brick, Hex(0x6A3C50), rng.Range(0.0, 0.5));
          ToonShape(cr, b, f, Darker(f, 0.3), 1, 1.2, 0);
        }
      }
      auto tin = [&](cairo_t* c) { RoundedRect(c, 0, 0, size, 6, 1.5); };
      ToonShape(cr, tin, s.cap, s.capDark, 0, 2, 0);
      StrokeLine(cr, 3, 1.8, size - 8, 1.8, 1, {1, 1, 1, 0.8});
      break;
    }
  }
  // Lit top edge.
  StrokeLine(cr, 3, 2.6, size - 3, 2.6, 1.2, WithAlpha(Lighter(s.cap, 0.5), 0.8));
  cairo_restore(cr);
  Outline(cr, box, 2.0);
}

// ---- the spring: a coil between a bolted base and a rubber pad.
void DrawSpring(cairo_t* cr, double padTop, double wobble) {
  const double w = kGrid, baseTop = 32;
  // Coil from the pad down to the base: back half of each turn dark, front half bright.
  const double coilTop = padTop + 6, coilBottom = baseTop + 1;
  const int turns = 5;
  const double step = (coilBottom - coilTop) / turns;
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i < turns; ++i) {
      const double y = coilTop + step * i + wobble * ((i % 2) ? 0.5 : -0.5);
      const double cx = w / 2 + wobble * ((i % 2) ? 1 : -1);
      cairo_new_path(cr);
      if (half == 0) {
        // Back: from the right up over to the left.
        cairo_move_to(cr, cx + 12, y + step * 0.5);
        cairo_curve_to(cr, cx + 8, y - 1, cx - 8, y - 1, cx - 12, y);
      } else {
        // Front: from the left down across to the right.
        cairo_move_to(cr, cx - 12, y);
        cairo_curve_to(cr, cx - 8, y + step * 0.5 + 3, cx + 8, y + step * 0.5 + 3, cx + 12, y + step * 0.5);
      }
      cairo_set_line_width(cr, 5.6);
      SetColor(cr, pal::kInk);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 3.0);
      SetColor(cr, half == 0 ? Hex(0x5E6E7A) : Hex(0xB8C8D4));
      cairo_stroke_preserve(cr);
      if (half == 1) {
        cairo_set_line_width(cr, 1.0);
        SetColor(cr, Hex(0xF6FBFF));
        cairo_stroke(cr);
      }
      cairo_new_path(cr);
    }
  }
  cairo_restore(cr);
  // Base plate with bolts.
  auto base = [&](cairo_t* c) { RoundedRect(c, 2, baseTop, w - 4, 7, 2); };
  ToonShape(cr, base, Hex(0x5A6670), Hex(0x36404A), 0, 2, 2);
  for (double bx : {7.0, w - 7}) {
    cairo_new_path(cr);
    cairo_arc(cr, bx, baseTop + 3.2, 1.6, 0, 2 * std::numbers::pi);
    SetColor(cr, Hex(0xA9B8C2));
    cairo_fill(cr);
  }
  // Pad: red rubber with a white stripe, squashed a little when it is low.
  const double squash = std::clamp((padTop - 3) / 17.0, 0.0, 1.0);
  const double pw = w - 6 + squash * 4, ph = 7 - squash * 1.5;
  auto pad = [&](cairo_t* c) { RoundedRect(c, (w - pw) / 2, padTop, pw, ph, 3); };
  ToonShape(cr, pad, Hex(0xF04A3E), Hex(0xB42A30), 0, 2, 2);
  StrokeLine(cr, (w - pw) / 2 + 4, padTop + 2.2, (w + pw) / 2 - 4, padTop + 2.2, 1.3, {1, 1, 1, 0.85});
  // Arrows on the pad say "bounce".
  cairo_new_path(cr);
  StarPath(cr, w / 2, padTop + 4.4, 3, 2.2, 1.0, 0);
  SetColor(cr, Hex(0xFFE07A));
  cairo_fill(cr);
}

// ---- pipes

// A small pressure dial on a pipe: the needle sits in the red while it leaks;
// the shine overlay draws it again with the needle back in the green.
void PipeDial(cairo_t* cr, double cx, double cy, double r, bool ok) {
  auto rim = [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); };
  ToonShape(cr, rim, Hex(0xC9D6DE), Hex(0x7D8F9C), r * 0.1, r * 0.12, 1.8);
  auto face = [&](cairo_t* c) { EllipsePath(c, cx, cy, r * 0.74, r * 0.74); };
  ToonShape(cr, face, Hex(0xFBFDFF), Hex(0xD5E2EC), -r * 0.05, -r * 0.06, 1.2);
  // Green arc on the left of the scale, red on the right.
  cairo_set_line_width(cr, r * 0.2);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.5, std::numbers::pi * 0.8, std::numbers::pi * 1.45);
  SetColor(cr, Hex(0x3CC060));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.5, std::numbers::pi * 1.75, std::numbers::pi * 2.2);
  SetColor(cr, Hex(0xE23B3B));
  cairo_stroke(cr);
  const double na = ok ? std::numbers::pi * 1.15 : std::numbers::pi * 2.05;
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::cos(na) * r * 0.62, cy + std::sin(na) * r * 0.62);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.14, 0, 2 * std::numbers::pi);
  SetColor(cr, pal::kInk);
  cairo_fill(cr);
  Highlight(cr, cx - r * 0.3, cy - r * 0.35, r * 0.2, r * 0.08, -0.7, 0.8);
}

// A brass hex nut with a dark hole, turned by `turn`.
void BrassNut(cairo_t* cr, double x, double y, double turn) {
  auto nut = [&](cairo_t* c) { HexPath(c, x, y, 3.4, turn); };
  ToonShape(cr, nut, Hex(0xFFD36A), Hex(0xC98B28), 0.6, 0.8, 1.5);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 1.3, 0, 2 * std::numbers::pi);
  SetColor(cr, Hex(0x8A5A1A));
  cairo_fill(cr);
  Highlight(cr, x - 1.1, y - 1.2, 0.9, 0.6, -0.6, 0.9);
}

// A strip of blue tape wound over a mend.
void Tape(cairo_t* cr, double x0, double y0, double x1, double y1) {
  EdgedLine(cr, x0, y0, x1, y1, 4.5, pal::kInk, 2.6, Hex(0x4A8FE8));
}

// An outlined clamp band, shaded round across from (ax, ay) to (bx, by): brightest at `shineAt`.
void SteelBand(cairo_t* cr, const PathFn& band, double ax, double ay, double bx, double by, double shineAt,
               double fadeAt) {
  cairo_save(cr);
  cairo_new_path(cr);
  band(cr);
  const Pattern p(cairo_pattern_create_linear(ax, ay, bx, by));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.38, 0.45, 0.5);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.25, 0.82, 0.88, 0.92);
  cairo_pattern_add_color_stop_rgb(p.get(), shineAt, 0.95, 0.98, 1.0);
  cairo_pattern_add_color_stop_rgb(p.get(), fadeAt, 0.7, 0.77, 0.83);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, 0.36, 0.42, 0.48);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, band, 2);
}

// The light bolt head on a steel bracket.
void BoltHead(cairo_t* cr, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
  SetColor(cr, Hex(0xC8D4DC));
  cairo_fill(cr);
}

// The leaking vertical pipe, 56 x 100: from a wall bracket down into a floor
// flange; it has cracked near its foot, where the leak effect sprays.
void DrawPipeV(cairo_t* cr) {
  const Metal copper = CopperMetal();
  const double cx = 28, r = 12.5;
  PipeVertical(cr, cx, 8, 92, r, copper);
  // Wall bracket at the top.
  auto plate = [&](cairo_t* c) { RoundedRect(c, 7, 0.5, 42, 10, 3); };
  ToonShape(cr, plate, Hex(0x6E7E88), Hex(0x44525C), 0, 2, 2);
  for (double bx : {12.0, 44.0}) {
    BoltHead(cr, bx, 5.5, 1.8);
  }
  PipeFlange(cr, cx, 16, r, true, copper);
  PipeDial(cr, cx, 38, 9.5, false);
  // Floor flange at the foot.
  auto foot = [&](cairo_t* c) { RoundedRect(c, 6, 90, 44, 9.5, 3); };
  ToonShape(cr, foot, Hex(0x6E7E88), Hex(0x44525C), 0, 2.5, 2);
  for (double bx : {11.0, 45.0}) {
    BoltHead(cr, bx, 94.5, 1.8);
  }
  // Dark wet stain round the crack.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - r, 60, 2 * r, 30);
  cairo_clip(cr);
  cairo_new_path(cr);
  EllipsePath(cr, cx, 80, r * 1.1, 13);
  const Pattern stain(cairo_pattern_create_radial(cx, 81, 2, cx, 80, 14));
  cairo_pattern_add_color_stop_rgba(stain.get(), 0, 0.25, 0.12, 0.05, 0.7);
  cairo_pattern_add_color_stop_rgba(stain.get(), 1, 0.25, 0.12, 0.05, 0);
  cairo_set_source(cr, stain.get());
  cairo_fill(cr);
  // Green patina streaks.
  for (double sx : {cx - 7, cx + 5}) {
    cairo_new_path(cr);
    cairo_move_to(cr, sx, 76);
    cairo_line_to(cr, sx + 1, 89);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.35, 0.75, 0.6, 0.6);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // The crack: a jagged split with water welling out.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r + 1, 81);
  cairo_line_to(cr, cx - 6, 79);
  cairo_line_to(cr, cx - 3, 83);
  cairo_line_to(cr, cx + 1, 78.5);
  cairo_line_to(cr, cx + 4, 83.5);
  cairo_line_to(cr, cx + 8, 80);
  cairo_line_to(cr, cx + r - 1, 82);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_width(cr, 3.2);
  SetColor(cr, pal::kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, pal::kWaterLight);
  cairo_stroke(cr);
  WaterDrop(cr, cx - 3, 86.5, 2.2, 0, 1.4);
  WaterDrop(cr, cx + 5, 87.5, 1.7, 0.2, 1.3);
}

// The clamp that closes the crack: a steel band with two bolt ears.
void DrawPipeVClamp(cairo_t* cr) {
  const double cx = 28, top = 72, h = 18;
  auto band = [&](cairo_t* c) { RoundedRect(c, cx - 15, top, 30, h, 3); };
  SteelBand(cr, band, cx - 15, 0, cx + 15, 0, 0.45, 0.62);
  // Rubber seal lips above and below.
  for (double y : {top + 1.5, top + h - 1.5}) {
    StrokeLine(cr, cx - 13, y, cx + 13, y, 1.6, Hex(0x2A3036));
  }
  // Ears for the bolts.
  for (int side = -1; side <= 1; side += 2) {
    auto ear = [&](cairo_t* c) { RoundedRect(c, side < 0 ? cx - 22 : cx + 14, top + 3, 8, h - 6, 2); };
    ToonShape(cr, ear, Hex(0xB9C6CE), Hex(0x6E7E88), side * 1.0, 1.2, 2);
  }
}

void DrawPipeVBolts(cairo_t* cr) {
  const double cx = 28, top = 72, h = 18;
  for (int side = -1; side <= 1; side += 2) {
    const double ex = side < 0 ? cx - 18 : cx + 18;
    for (double by : {top + 6.5, top + h - 6.5}) {
      BrassNut(cr, ex, by, std::numbers::pi / 6);
    }
  }
  // A strip of tape wound over the band for good measure.
  Tape(cr, cx - 12, top + h / 2 - 2, cx + 12, top + h / 2 + 1);
}

void Twinkle(cairo_t* cr, double x, double y, double r) {
  cairo_new_path(cr);
  FillRadialGlow(cr, x, y, r * 1.6, {1, 1, 0.9, 0.6}, {1, 1, 0.8, 0});
  Glint(cr, x, y, r);
}

// Shine: a clean gloss down the mended pipe and a few twinkles.
void DrawPipeShine(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Pt>& stars) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, x0, y0, x1, y1, 4.5, {1, 1, 1, 0.35});
  StrokeLine(cr, x0, y0, x1, y1, 1.6, {1, 1, 1, 0.9});
  cairo_restore(cr);
  for (size_t i = 0; i < stars.size(); ++i) Twinkle(cr, stars[i].x, stars[i].y, i == 0 ? 6 : 4);
}

// The horizontal pipe, 96 x 64: it runs between two wall flanges on short legs;
// the crack is on its belly, so the leak drips from under it.
void DrawPipeH(cairo_t* cr) {
  const Metal copper = CopperMetal();
  const double cy = 30, r = 12;
  // Legs down to the floor.
  for (double lx : {16.0, 80.0}) {
    auto leg = [&](cairo_t* c) { RoundedRect(c, lx - 3, cy, 6, 64 - cy - 4, 2); };
    ToonShape(cr, leg, Hex(0x6E7E88), Hex(0x44525C), 1.5, 0, 2);
    auto foot = [&](cairo_t* c) { RoundedRect(c, lx - 8, 58, 16, 5.5, 2); };
    ToonShape(cr, foot, Hex(0x6E7E88), Hex(0x44525C), 0, 2, 2);
  }
  PipeHorizontal(cr, 6, 90, cy, r, copper);
  for (double fx : {5.0, 91.0}) {
    auto flange = [&](cairo_t* c) { RoundedRect(c, fx - 4.5, cy - r - 5, 9, 2 * r + 10, 3); };
    ToonShape(cr, flange, Hex(0x6E7E88), Hex(0x44525C), 1.5, 1.5, 2);
    for (double by : {cy - r - 1, cy + r + 1}) {
      BoltHead(cr, fx, by, 1.6);
    }
  }
  PipeFlange(cr, 28, cy, r, false, copper);
  auto stem = [&](cairo_t* c) { RoundedRect(c, 70, cy - r - 6, 5, 8, 1.5); };
  ToonShape(cr, stem, Hex(0xC9D6DE), Hex(0x7D8F9C), 1, 0, 1.5);
  PipeDial(cr, 72.5, 9, 8, false);
  // Stain and the crack along the belly.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 30, cy - r, 40, 2 * r);
  cairo_clip(cr);
  cairo_new_path(cr);
  EllipsePath(cr, 48, cy + 6, 16, 10);
  const Pattern stain(cairo_pattern_create_radial(48, cy + 8, 2, 48, cy + 6, 16));
  cairo_pattern_add_color_stop_rgba(stain.get(), 0, 0.25, 0.12, 0.05, 0.7);
  cairo_pattern_add_color_stop_rgba(stain.get(), 1, 0.25, 0.12, 0.05, 0);
  cairo_set_source(cr, stain.get());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 38, cy + 7);
  cairo_line_to(cr, 42, cy + 4);
  cairo_line_to(cr, 46, cy + 8.5);
  cairo_line_to(cr, 50, cy + 3.5);
  cairo_line_to(cr, 54, cy + 8);
  cairo_line_to(cr, 58, cy + 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_width(cr, 3.2);
  SetColor(cr, pal::kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, pal::kWaterLight);
  cairo_stroke(cr);
  WaterDrop(cr, 47, cy + r + 4, 2.4, 0, 1.4);
}

void DrawPipeHClamp(cairo_t* cr) {
  const double cy = 30, left = 37, w = 22;
  auto band = [&](cairo_t* c) { RoundedRect(c, left, cy - 15, w, 30, 3); };
  SteelBand(cr, band, 0, cy - 15, 0, cy + 15, 0.42, 0.6);
  for (double x : {left + 1.5, left + w - 1.5}) {
    StrokeLine(cr, x, cy - 13, x, cy + 13, 1.6, Hex(0x2A3036));
  }
  for (int side = -1; side <= 1; side += 2) {
    auto ear = [&](cairo_t* c) { RoundedRect(c, left + 3, side < 0 ? cy - 22 : cy + 14, w - 6, 8, 2); };
    ToonShape(cr, ear, Hex(0xB9C6CE), Hex(0x6E7E88), 1.2, side * 1.0, 2);
  }
}

void DrawPipeHBolts(cairo_t* cr) {
  const double cy = 30, left = 37, w = 22;
  for (int side = -1; side <= 1; side += 2) {
    const double by = side < 0 ? cy - 18 : cy + 18;
    for (double bx : {left + 6.5, left + w - 6.5}) {
      BrassNut(cr, bx, by, 0);
    }
  }
  Tape(cr, left + 3, cy - 9, left + w - 3, cy + 9);
}

// ---- the tip arrow: a fat glossy arrow pointing down at what to do next.
void DrawTipArrow(cairo_t* cr, int frame, int frames) {
  const double t = static_cast<double>(frame) / frames;
  const double cx = 20, pulse = 0.5 + 0.5 * std::cos(t * 2 * std::numbers::pi);
  cairo_save(cr);
  // Breathing glow behind it.
  cairo_new_path(cr);
  FillRadialGlow(cr, cx, 26, 19 + pulse * 2, {1, 0.85, 0.3, 0.35 + 0.25 * pulse}, {1, 0.8, 0.2, 0});
  const double sq = 1 + 0.05 * pulse;  // a little squash and stretch
  cairo_translate(cr, cx, 44);
  cairo_scale(cr, 1 / sq, sq);
  auto arrow = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -7, -38);
    cairo_line_to(c, 7, -38);
    cairo_line_to(c, 7, -20);
    cairo_line_to(c, 16, -20);
    cairo_line_to(c, 0, -2);
    cairo_line_to(c, -16, -20);
    cairo_line_to(c, -7, -20);
    cairo_close_path(c);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  ToonShapeGradient(cr, arrow, -38, -2, Hex(0xFFF07A), Hex(0xFFB52E), Hex(0xE07A1A), 2.5, 0, 2.4);
  // A glint sliding down the shaft.
  cairo_save(cr);
  cairo_new_path(cr);
  arrow(cr);
  cairo_clip(cr);
  const double gy = -44 + t * 52;
  cairo_new_path(cr);
  cairo_move_to(cr, -18, gy);
  cairo_line_to(cr, 18, gy - 9);
  cairo_line_to(cr, 18, gy - 4);
  cairo_line_to(cr, -18, gy + 5);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  Highlight(cr, -3.5, -31, 1.4, 4.5, 0, 0.85);
  cairo_restore(cr);
}

}  // namespace

void DrawLevelTileArt(ArtBook& book) {
  // Per theme (first character of the level's background name), every tile
  // kind at the 40 px grid: slabs are 40 x 20, blocks 40 x 40.
  for (int theme = 1; theme <= 4; ++theme) {
    const TileStyle style = StyleOf(theme);
    for (const BlockKind& kind : kBlockKinds) {
      if (kind.art != BlockArt::Slab) continue;
      Surface s = NewSurface(kGrid, kSlab);
      const Context context(cairo_create(s.get()));
      DrawSlab(context.get(), kind, style, kGrid, kSlab, 0);
      const std::string name = std::to_string(theme) + "_" + std::string(kind.picture);
      AddLevelPicture(book, name.c_str(), "gdata", std::move(s));
    }
    std::vector<std::string_view> blocks;  // kinds may share a block picture
    for (const BlockKind& kind : kBlockKinds) {
      if (kind.art != BlockArt::Block || std::find(blocks.begin(), blocks.end(), kind.picture) != blocks.end())
        continue;
      blocks.push_back(kind.picture);
      Surface s = NewSurface(kGrid, kGrid);
      const Context context(cairo_create(s.get()));
      DrawBlock(context.get(), style, kGrid);
      const std::string name = std::to_string(theme) + "_" + std::string(kind.picture);
      AddLevelPicture(book, name.c_str(), "gdata", std::move(s));
    }
  }

  // Spring1: 6 patterns of 40 x 40. Pattern 0 is the spring at rest (a spring
  // tile shows it until first used); a bounce plays 0..5 once and rests on 5.
  AddLevelPicture(book, std::string(BlockKindNamed("spring").picture).c_str(), "gdata",
                  PaintSheet(kGrid, kGrid, 6,
                             [](cairo_t* cr, int f) {
                               static const double pad[] = {4, 20, 0.5, 11, 2.5, 4};
                               static const double wob[] = {0, 1.5, -1.2, 0.8, -0.4, 0};
                               DrawSpring(cr, pad[f], wob[f]);
                             }),
                  kGrid, kGrid, 6);

  // Pipes: the picture and its three overlays (clamp, bolts, shine), drawn
  // over it at the same place, so each overlay has the pipe's size.
  AddLevelPicture(book, "tube", "gdata", PaintSheet(56, 100, 1, [](cairo_t* cr, int) { DrawPipeV(cr); }));
  AddLevelPicture(book, "tube1", "gdata", PaintSheet(56, 100, 1, [](cairo_t* cr, int) { DrawPipeVClamp(cr); }));
  AddLevelPicture(book, "tube2", "gdata", PaintSheet(56, 100, 1, [](cairo_t* cr, int) { DrawPipeVBolts(cr); }));
  AddLevelPicture(book, "tube3", "gdata", PaintSheet(56, 100, 1, [](cairo_t* cr, int) {
                    PipeDial(cr, 28, 38, 9.5, true);
                    DrawPipeShine(cr, 21, 50, 21, 70, {{38, 72}, {16, 56}, {40, 26}});
                  }));
  AddLevelPicture(book, "tube_h", "gdata", PaintSheet(96, 64, 1, [](cairo_t* cr, int) { DrawPipeH(cr); }));
  AddLevelPicture(book, "tube_h1", "gdata", PaintSheet(96, 64, 1, [](cairo_t* cr, int) { DrawPipeHClamp(cr); }));
  AddLevelPicture(book, "tube_h2", "gdata", PaintSheet(96, 64, 1, [](cairo_t* cr, int) { DrawPipeHBolts(cr); }));
  AddLevelPicture(book, "tube_h3", "gdata", PaintSheet(96, 64, 1, [](cairo_t* cr, int) {
                    PipeDial(cr, 72.5, 9, 8, true);
                    DrawPipeShine(cr, 10, 24, 34, 24, {{58, 14}, {24, 22}, {86, 36}});
                  }));

  // htp_arrow: 6 patterns of 40 x 48, played at 3 a second while the game
  // bobs it above a pipe or a level button.
  AddLevelPicture(book, "htp_arrow", "gdata", PaintSheet(40, 48, 6, [](cairo_t* cr, int f) { DrawTipArrow(cr, f, 6); }),
                  40, 48, 6);
}

}  // namespace art
