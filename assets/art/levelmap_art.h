#pragma once
// The level map: four districts (brick sewer, boiler room, flooded cellar,
// rooftops) joined by one copper pipe through the levels' stations
// (common/levels.h).
#include <cairo.h>

namespace art {

// Paints the whole 800 x 600 map.
void DrawLevelMap(cairo_t* cr);

}  // namespace art
