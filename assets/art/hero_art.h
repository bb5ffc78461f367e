#pragma once
// The hero: a small cheerful plumber with a cap, overalls, a water tank on the
// back and a nozzle in front, drawn large for the title and closing screens.
#include <cairo.h>

namespace art {

enum class HeroPose {
  Aiming,  // both hands on the nozzle, pointing ahead and a little up
  Waving,  // one hand up in greeting, the nozzle hanging at the hip
};

// Feet stand on (x, y); the figure is about 205 * scale pixels tall and faces right.
void DrawHero(cairo_t* cr, double x, double y, double scale, HeroPose pose);

}  // namespace art
