#pragma once
// Levels rewritten for end-to-end tests, in a game copy's data folder.
#include <filesystem>

namespace testing_support {

// The map as shipped, less its monsters, so a scripted walk meets nothing
// that moves at random.
void RemoveMonsters(const std::filesystem::path& mapFile);

// Level 1 becomes a room 40..760 wide with walls at both ends. Its floor is
// made of left-turn markers, so monsters on it always walk left, toward the
// plumber at the far left; the one plain floor tile near the right end is the
// only place monsters enter and bonuses land.
void WriteMonsterRoom(const std::filesystem::path& gameDir, int monsters);

}  // namespace testing_support
