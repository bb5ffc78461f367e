#pragma once
// The level map: four districts (brick sewer, boiler room, flooded cellar,
// rooftops) joined by one copper pipe with a station for each of the sixteen
// levels. The map buttons "map1".."map16" of assets/layouts/gameflow.layout
// are 40 x 40 and centred on these stations; keep the two in step.
#include <array>

#include <cairo.h>

namespace art {

struct MapStation {
  int x, y;
};

const std::array<MapStation, 16>& LevelMapStations();

// Paints the whole 800 x 600 map.
void DrawLevelMap(cairo_t* cr);

}  // namespace art
