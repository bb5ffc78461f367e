#pragma once
// The game's name in water lettering, and the metal pipes that carry it.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "art/draw_kit.h"

namespace art {

// ---- pipes
struct Metal {
  Color light, dark, shine;
};
Metal CopperMetal();
Metal SewerMetal();  // dull green-grey, for pipes in the dark

// Straight runs: (x0, y) to (x1, y), or (x, y0) to (x, y1); r is half the thickness.
void PipeHorizontal(cairo_t* cr, double x0, double x1, double y, double r, const Metal& m);
void PipeVertical(cairo_t* cr, double x, double y0, double y1, double r, const Metal& m);
// A bend around (cx, cy) with bend radius R, from angle a0 to a1 (radians, cairo sense).
void PipeElbow(cairo_t* cr, double cx, double cy, double R, double r, double a0, double a1, const Metal& m);
// A collar with two bolts across a pipe at (cx, cy); vertical when the pipe runs up and down.
void PipeFlange(cairo_t* cr, double cx, double cy, double r, bool vertical, const Metal& m);
// A closed, rounded end of a pipe running left to right, at its left end x.
void PipeCapLeft(cairo_t* cr, double x, double y, double r, const Metal& m);
// A red hand wheel seen from the front, on a short stem standing on a pipe.
void ValveWheel(cairo_t* cr, double cx, double cy, double r, double stemBottom);
// The open end of a pipe pointing down, with a dark inside.
void PipeMouthDown(cairo_t* cr, double cx, double y, double r, const Metal& m);

// ---- lettering
struct Glyph {
  std::string text;  // one character (UTF-8)
  double x = 0, baseline = 0, size = 0, angle = 0;
};

struct WordStyle {
  double size = 100;
  double bounce = 0.0;      // how much the letters hop and lean
  double firstScale = 1.0;  // a bigger first letter
  double tracking = 0.0;    // extra space between letters, in sizes
  std::uint64_t seed = 1;
};

// Lays out `text` starting at x on the baseline; letters hop and lean a little.
std::vector<Glyph> LayoutWord(cairo_t* cr, const std::string& text, double x, double baseline, const WordStyle& style);
double WordWidth(const std::vector<Glyph>& word);
void WordPath(cairo_t* cr, const std::vector<Glyph>& word);

struct Drip {
  double x, top, length, width;
};

// Water-filled lettering: glow, double outline, cyan-to-teal fill with a wave of
// foam inside, bubbles, gloss, and drips that hang from the letters.
void DrawWaterWord(cairo_t* cr, const std::vector<Glyph>& word, const std::vector<Drip>& drips, std::uint64_t seed,
                   double outline);
// Plain light lettering with the same outline, for lines around the name.
void DrawFoamWord(cairo_t* cr, const std::vector<Glyph>& word, double outline);

// The logo, fitted into the box (x, y, 520 x 300 scaled by `scale`).
void DrawLogo(cairo_t* cr, double x, double y, double scale);
// The same lettering, pipe and puddle composed for a 300 x 100 box at (x, y).
void DrawLogoBanner(cairo_t* cr, double x, double y);
// A round 112 x 112 badge of the game: a copper ring round water and a drop;
// `glow` adds the cyan halo of a control under the mouse.
void DrawBadge(cairo_t* cr, double x, double y, bool glow = false);

}  // namespace art
