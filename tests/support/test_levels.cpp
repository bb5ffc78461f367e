/*
 * Rewrites map files so that end-to-end tests meet a predictable level. One function loads a map,
 * filters it and saves it over itself; the other builds a small room in memory and writes it as
 * level 1. Both go through Save, which replaces the whole file with the bytes from SaveMap.
 */
#include "support/test_levels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/map_file.h"

namespace testing_support {

namespace {

void Save(const std::filesystem::path& file, const game::MapData& map) {
  const std::vector<std::uint8_t> bytes = game::SaveMap(map);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

void RemoveMonsters(const std::filesystem::path& file) {
  game::MapLoadResult loaded = game::LoadMap(file);
  // On a failed load this returns from the function at once, so the file is not touched.
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  auto& monsters = loaded.map->Monsters;
  // The start entry sits in the same list as the monsters and has to survive the filter.
  std::erase_if(monsters, [](const game::MonsterInfo& e) { return e.Kind != game::kStartKind; });
  Save(file, *loaded.map);
}

void WriteMonsterRoom(const std::filesystem::path& gameDir, int monsterCount) {
  game::MapData map;
  map.Info.Title = "Room";
  map.Info.Width = 800;
  map.Info.Height = 600;
  map.Info.Background = "1_bg";
  map.Info.Params = {std::to_string(monsterCount)};
  std::vector<game::BlockInfo> blocks;
  // Eighteen tiles, from x 40 to 720; only the one at 640 is of kind 1.
  for (int x = 40; x < 760; x += 40)
    blocks.push_back(
        {.X = x, .Y = 500, .Z = 0, .Kind = x == 640 ? 1 : 12, .ImageName = x == 640 ? "1_floor" : "1_turn_l"});
  for (int y = 380; y <= 460; y += 40) {
    blocks.push_back({.X = 0, .Y = y, .Z = 0, .Kind = 3, .ImageName = "1_block"});
    blocks.push_back({.X = 760, .Y = y, .Z = 0, .Kind = 3, .ImageName = "1_block"});
  }
  map.Blocks.assign(blocks.rbegin(), blocks.rend());
  std::vector<game::MonsterInfo> monsters;
  monsters.push_back({.X = 60, .Y = 400, .Z = 0, .Kind = game::kStartKind, .Step = 1, .Path = {}});
  // All monsters share one place, but each gets its own Z: 20, 21, 22 and so on.
  for (int i = 0; i < monsterCount; ++i)
    monsters.push_back({.X = 600, .Y = 440, .Z = 20 + i, .Kind = 1, .Step = -1, .Path = {}});
  map.Monsters.assign(monsters.rbegin(), monsters.rend());
  Save(gameDir / "data" / "level1.map", map);
}

}  // namespace testing_support
