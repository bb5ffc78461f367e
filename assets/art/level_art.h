#pragma once
// The pictures of a playing level, split by group. DrawLevelArt (art.h) calls
// the groups in a fixed order; level_art.cpp holds the table of every name,
// pattern size and count.
#include <cairo.h>

#include <functional>

#include "art/art.h"
#include "art/draw_kit.h"

namespace art {

void DrawLevelHeroArt(ArtBook& book);      // the hero's animations and the water ball
void DrawLevelTileArt(ArtBook& book);      // tiles per theme, the spring, pipes, the tip arrow
void DrawLevelBackdropArt(ArtBook& book);  // the four theme backgrounds, fan and valve wheel
void DrawLevelBubbleArt(ArtBook& book);    // ambient and bonus bubbles per theme
void DrawLevelHudArt(ArtBook& book);       // panel, key prompt, heart, gauges
void DrawLevelStoryArt(ArtBook& book);     // the story picture and the closing celebration

// ---- helpers shared by the level pictures

// A sheet of `count` cells of w x h; `paint(cr, index)` draws one cell with the
// origin at the cell's top-left corner and everything outside the cell clipped.
Surface PaintSheet(int w, int h, int count, const std::function<void(cairo_t*, int)>& paint);

// Adds a finished surface to the book (the book owns it from here).
void AddLevelPicture(ArtBook& book, const char* name, const char* archive, Surface s, int patternWidth = 0,
                     int patternHeight = 0, int count = 1);

// A thick bendy pipe (sleeve, trouser leg, hose) along a centre line: ink rim,
// dark body, lit core shifted up-left, optional shine.
void LimbAlong(cairo_t* cr, const PathFn& line, double width, Color light, Color dark, double outline,
               bool shine = true);

// ---- the hero as a small sprite (facing right, feet centre at the origin, y up negative)
struct Pt {
  double x = 0, y = 0;
};

enum class HeroEyes { Open, Happy, Shock, Dizzy, Squint, Closed };
enum class HeroMouth { Grin, Open, Oh, Wavy, Clench };

struct SideHeroPose {
  double bob = 0;   // the body's drop below standing height (px)
  double lean = 0;  // torso lean forward (radians)
  Pt footNear{3, 0}, footFar{-3, 0};
  double tiltNear = 0, tiltFar = 0;        // boot tilt, radians, toe down positive
  bool nozzle = true;                      // both hands on the nozzle, pointing ahead
  double nozzleAngle = 0;                  // radians, negative points up
  Pt handNear{14, -27}, handFar{18, -29};  // used when the hands are free
  bool wrench = false;                     // a big wrench held in both hands
  double wrenchAngle = 0;
  Pt wrenchPivot{18, -30};
  double headTilt = 0;
  HeroEyes eyes = HeroEyes::Open;
  HeroMouth mouth = HeroMouth::Grin;
  double capLift = 0;  // the cap pops up off the head (px)
  double capSpin = 0;
  bool hose = true;
  double pale = 0;  // 0 normal, 1 washed out (fainting)
  bool sweat = false;
};

struct FrontHeroPose {
  double bob = 0;
  double squash = 0;                   // > 0 wider and lower, < 0 stretched up
  double armNearUp = 0, armFarUp = 0;  // 0 hands at the hips, 1 straight up
  double legSpread = 0;
  HeroEyes eyes = HeroEyes::Happy;
  HeroMouth mouth = HeroMouth::Open;
  double spray = 0;  // water fountain from the raised nozzle, 0..1
  double sprayPhase = 0;
};

// Feet centre at (x, y); `scale` 1 is the in-game size (about 66 px tall).
void DrawSideHero(cairo_t* cr, double x, double y, double scale, const SideHeroPose& pose);
void DrawFrontHero(cairo_t* cr, double x, double y, double scale, const FrontHeroPose& pose);
// The little ghost that leaves the hero; `alpha` fades it, `flap` moves the wings and tail.
void DrawHeroGhost(cairo_t* cr, double cx, double cy, double scale, double alpha, double flap);

}  // namespace art
