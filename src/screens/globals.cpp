/*
 * Gives the shared game values their single definition and the state they hold at start.
 */
#include "screens/globals.h"

persist::SavedSettings Settings;
float FrameTime = 0;
std::uint32_t LastTick = 0;
std::int32_t LevelNumber = 1;
std::uint8_t Difficulty = 0;
std::uint8_t ShownTable = 0;
float ShineTimer = 0;
std::int32_t StoryPage = 0;
const std::array<std::int32_t, 3> InitialLives{10, 5, 3};
