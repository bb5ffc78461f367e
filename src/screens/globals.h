#pragma once
// The game's shared values: what the menus, the level and the saved file all
// read and write. One thread runs the game, so plain globals serve.
#include <array>
#include <cstdint>
#include <string>

#include "persist/config_file.h"

// Settings, high-score tables, profiles and key bindings: everything
// "Config.cfg" keeps. Names as the rest of the game uses them.
extern persist::SavedSettings Settings;

extern float FrameTime;           // seconds since the previous frame, at most 0.1
extern std::uint32_t LastTick;    // tick count of the previous frame, 0 = none yet
extern std::int32_t LevelNumber;  // 1..16
extern std::uint8_t Difficulty;   // 0 easy, 1 medium, 2 hard
extern std::uint8_t ShownTable;   // the high-score table on view
extern float ShineTimer;          // seconds until the next menu sparkle
extern std::int32_t StoryPage;
extern const std::array<std::int32_t, 3> InitialLives;

constexpr const char* kConfigFile = "Config.cfg";
