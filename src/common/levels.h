#pragma once
// The levels, counted from one place. Level n plays "data\levelN.map"
// (compiled from assets/levels/levelN.txt); finishing the last one ends the
// game. Each has a station on the level map: the art draws the pipe through
// the stations in order, and the map button "mapN" of
// assets/layouts/gameflow.layout (40 x 40) is centred on it, which the game
// data test checks.
#include <array>

namespace common {

struct Level {
  int number;
  int theme;               // 1 brick sewer, 2 boiler room, 3 flooded cellar, 4 rooftops (its tiles, its background)
  int stationX, stationY;  // its station on the 800 x 600 level map, in the theme's district
};

// Up through the sewer, down through the boiler room, up through the cellar,
// down over the roofs: one pipe, no crossings.
inline constexpr std::array<Level, 16> kLevels{{
    {.number = 1, .theme = 1, .stationX = 60, .stationY = 420},
    {.number = 2, .theme = 1, .stationX = 150, .stationY = 370},
    {.number = 3, .theme = 1, .stationX = 90, .stationY = 290},
    {.number = 4, .theme = 1, .stationX = 160, .stationY = 205},
    {.number = 5, .theme = 2, .stationX = 250, .stationY = 170},
    {.number = 6, .theme = 2, .stationX = 340, .stationY = 240},
    {.number = 7, .theme = 2, .stationX = 260, .stationY = 320},
    {.number = 8, .theme = 2, .stationX = 345, .stationY = 400},
    {.number = 9, .theme = 3, .stationX = 440, .stationY = 415},
    {.number = 10, .theme = 3, .stationX = 530, .stationY = 360},
    {.number = 11, .theme = 3, .stationX = 455, .stationY = 280},
    {.number = 12, .theme = 3, .stationX = 540, .stationY = 200},
    {.number = 13, .theme = 4, .stationX = 635, .stationY = 165},
    {.number = 14, .theme = 4, .stationX = 725, .stationY = 235},
    {.number = 15, .theme = 4, .stationX = 645, .stationY = 315},
    {.number = 16, .theme = 4, .stationX = 730, .stationY = 395},
}};

inline constexpr int kLevelCount = int(kLevels.size());

// The level of this number, or null.
constexpr const Level* FindLevel(int number) {
  for (const Level& level : kLevels)
    if (level.number == number) return &level;
  return nullptr;
}

}  // namespace common
