#pragma once
// Small drawing kit shared by every picture: colours, a seeded random source,
// outlined cartoon shapes, gradients, drops, bubbles, rounded boxes, lettering
// and a blur for soft glows. Everything is deterministic.
#include <cairo.h>

#include "art/cairo_handles.h"

#include <cstdint>
#include <functional>
#include <string>

namespace art {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color Hex(std::uint32_t rgb, double alpha = 1.0);
Color Mix(Color a, Color b, double t);
Color Lighter(Color c, double t);  // towards white
Color Darker(Color c, double t);   // towards black
Color WithAlpha(Color c, double alpha);
Color Greyed(Color c, double amount);  // towards its own grey
void SetColor(cairo_t* cr, Color c);

// The house palette.
namespace pal {
inline const Color kInk = {0.043, 0.078, 0.141, 1};  // the dark outline on everything
inline const Color kWaterLight = {0x35 / 255.0, 0xC8 / 255.0, 0xF0 / 255.0, 1};
inline const Color kWaterDeep = {0x14 / 255.0, 0x78 / 255.0, 0xC8 / 255.0, 1};
inline const Color kFoam = {1, 1, 1, 1};
inline const Color kWhite = {1, 1, 1, 1};
}  // namespace pal

// xorshift64*: the same numbers on every platform and compiler.
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint32_t Next();
  double Uniform();  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi);  // inclusive

 private:
  std::uint64_t state_;
};

using PathFn = std::function<void(cairo_t*)>;

Surface NewSurface(int width, int height);

// ---- paths (they only build a path; the caller fills or strokes)
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A water drop with its round body centred on (cx, cy), radius r, tip pointing
// `angle` radians clockwise from straight up; `tip` is how far the point reaches
// above the centre in radii.
void DropPath(cairo_t* cr, double cx, double cy, double r, double angle = 0, double tip = 2.0);
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation = 0);
// A hexagon (a nut) of corner radius r, its first corner `turn` radians clockwise from +x.
void HexPath(cairo_t* cr, double cx, double cy, double r, double turn = 0);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
// An ellipse whose edge wobbles by `wobble` (a fraction of the radius) in `lobes` bumps.
void WobblyEllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lobes,
                       double phase = 0);

// ---- fills
Pattern VerticalGradient(double y0, double y1, Color top, Color bottom);
void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom);  // keeps the path
// A soft elliptical glow of `c`, fading out towards its rim.
void SoftBlob(cairo_t* cr, double x, double y, double rx, double ry, Color c);
void FillRadialGlow(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer);

// The cartoon look: flat colour, a darker tone where the light does not reach
// (the shape shifted by (shadeDx, shadeDy) marks the lit part), a dark outline.
void ToonShape(cairo_t* cr, const PathFn& path, Color light, Color dark, double shadeDx, double shadeDy,
               double outline = 2.5, Color ink = pal::kInk);
// Same, with a vertical gradient for the lit part.
void ToonShapeGradient(cairo_t* cr, const PathFn& path, double y0, double y1, Color top, Color bottom, Color dark,
                       double shadeDx, double shadeDy, double outline = 2.5, Color ink = pal::kInk);
void Outline(cairo_t* cr, const PathFn& path, double width = 2.5, Color ink = pal::kInk);
void Highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0, double alpha = 0.9);
// A straight stroke from (x0, y0) to (x1, y1), with whatever line cap is set.
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color c);
// A round-capped, round-joined stroke `width` wide along `line`, outlined `ow` in ink.
void OutlinedStroke(cairo_t* cr, const PathFn& line, double width, Color c, double ow);
// The path stroked a little off its place: rim lights, inner shadows.
void ShiftedStroke(cairo_t* cr, const PathFn& path, double dx, double dy, double width, Color c);
// A four-point white twinkle.
void Glint(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
// The shape filled in the house shadow colour, shifted down by dy.
void DropShadow(cairo_t* cr, const PathFn& path, double dy, double alpha);

// ---- water things
// A cartoon water drop: cyan to teal, outline, highlight.
void WaterDrop(cairo_t* cr, double cx, double cy, double r, double angle = 0, double outline = 2.0);
// `count` short white glints along a wet edge at y, each starting between x0 and x1
// and 10 to maxLength long.
void WetGlints(cairo_t* cr, Rng& rng, int count, double x0, double x1, double y, double maxLength);
// A see-through bubble with a bright rim and a glint.
void Bubble(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
// The house wave: where a water surface resting at y stands at x, a swell with a
// smaller ripple riding on it.
double WaveY(double x, double y, double amplitude, double wavelength, double phase);
// Wavy water surface from x0 to x1 around y: builds a closed path down to yBottom.
void WaterBodyPath(cairo_t* cr, double x0, double x1, double y, double yBottom, double amplitude, double wavelength,
                   double phase);
// Just the wavy line of that surface (an open path), for a foam crest.
void WaterCrestPath(cairo_t* cr, double x0, double x1, double y, double amplitude, double wavelength, double phase);

// ---- lettering (cairo toy text, family "Dosis", bold)
void SelectDisplayFont(cairo_t* cr, double size);
double TextWidth(cairo_t* cr, const std::string& text, double size);
// Appends the outline of the text to the path, left edge at x, baseline at y.
void TextPath(cairo_t* cr, const std::string& text, double x, double baseline, double size);
// Lettering centred on cx: soft drop shadow, thick ink outline, flat fill.
void OutlinedText(cairo_t* cr, const std::string& text, double cx, double baseline, double size, Color fill,
                  double outline = 3.0, Color ink = pal::kInk, double shadow = 2.0);

// ---- soft things
// Three box passes: close to a gaussian of about that radius. Works in place.
void BlurSurface(cairo_surface_t* surface, int radius);
// Paints `path` filled with `c` (and stroked `grow` wide on every side) and
// blurred by `radius`: a shadow or a glow.
void SoftShape(cairo_t* cr, const PathFn& path, Color c, int radius, double grow = 0);

}  // namespace art
