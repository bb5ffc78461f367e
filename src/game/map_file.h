#pragma once
// A level on disk: ".\\data\\levelN.map", a little-endian binary file of a
// header, blocks (decorations, tiles, pipes), 20-byte extra records the game
// keeps untouched, and monster records (one of them, kind -1, is the
// character's start). See docs/formats.md, "Levels".
//
// Arrays hold the records the way the game walks them: the first record in the
// file is the LAST array element (the same for each monster's path points).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct MapInfo {
  std::int32_t Width = 800;         // kept, not used
  std::int32_t Height = 600;        // kept, not used
  std::string Background;           // picture name; its first character picks the theme
  std::string Title;                // kept, not used
  std::vector<std::string> Params;  // [0]: most monsters active at once
  bool operator==(const MapInfo&) const = default;
};

struct BlockInfo {
  std::int32_t X = 0, Y = 0, Z = 0;
  std::int32_t Kind = 0;  // 0 decoration, 5 pipe, otherwise a tile of this kind
  std::string ImageName;
  bool operator==(const BlockInfo&) const = default;
};

struct ExtraInfo {
  std::array<std::uint8_t, 20> Bytes{};
  bool operator==(const ExtraInfo&) const = default;
};

struct MapPoint {
  std::int32_t X = 0, Y = 0;
  bool operator==(const MapPoint&) const = default;
};

inline constexpr std::int32_t kStartKind = -1;  // the monster record that is the character's start
// Positions (blocks, monsters, path points) further out than this are refused:
// the game does its collision sums in int and float, which a position near
// +-2^31 overflows. A level is one 800 x 600 screen.
inline constexpr std::int32_t kMaxMapCoordinate = 1000000;

struct MonsterInfo {
  std::int32_t X = 0, Y = 0, Z = 0;
  std::int32_t Kind = 0;  // -1 start; else bits 0-3 monster kind, 32/64/128 behaviour flags
  std::int32_t Step = 1;  // path step; its sign is the starting facing
  std::vector<MapPoint> Path;
  bool operator==(const MonsterInfo&) const = default;
};

// Everything one map file holds.
struct MapData {
  MapInfo Info;
  std::vector<BlockInfo> Blocks;
  std::vector<ExtraInfo> Extras;
  std::vector<MonsterInfo> Monsters;
  bool operator==(const MapData&) const = default;
};

struct MapLoadResult {
  std::optional<MapData> map;  // set on success
  std::string error;           // what went wrong and at which byte offset
  bool ok() const { return map.has_value(); }
};

// Reads a map from its bytes. Every count and length is checked against the
// bytes really there; a short or malformed file fails with a message.
// Bytes after the last monster record are ignored.
MapLoadResult LoadMap(std::span<const std::uint8_t> bytes);
// Reads a map file (a real path; resolve game names with plat::ResolvePath).
MapLoadResult LoadMap(const std::filesystem::path& file);

// The file bytes for a map; LoadMap of them gives the map back. Throws
// std::invalid_argument for what the format cannot hold (a string over 255
// bytes or holding a zero byte, a path over 255 points).
std::vector<std::uint8_t> SaveMap(const MapData& map);

// The file name the game uses for level n (".\\data\\level12.map").
std::string MapFileName(int level);

// Holds the last map loaded. A failed load leaves the previous map as it was,
// so the caller keeps its old level.
class MapLoader {
 public:
  MapLoader() { Clear(); }

  // Back to an empty 800 x 600 map.
  void Clear();
  // Loads a map by its game name (resolved with plat::ResolvePath below base).
  // False with *error set when the file is missing or malformed.
  bool Load(std::string_view name, std::string* error = nullptr, const std::filesystem::path& base = {});

  const MapData& Data() const { return data_; }
  const MapInfo& Info() const { return data_.Info; }
  const std::vector<BlockInfo>& Blocks() const { return data_.Blocks; }
  const std::vector<ExtraInfo>& Extras() const { return data_.Extras; }
  const std::vector<MonsterInfo>& Monsters() const { return data_.Monsters; }

 private:
  MapData data_;
};

}  // namespace game
