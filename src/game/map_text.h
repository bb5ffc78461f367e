#pragma once
// The readable text form of a map (assets/levels/levelN.txt), compiled by
// maptool into the binary file and dumped back. One line per header value or
// record, fields by name, '#' starts a comment. Records and path points are
// listed in FILE order (the first line is the first record in the file). The
// full syntax is in docs/formats.md, "Levels".
#include <optional>
#include <string>
#include <string_view>

#include "game/map_file.h"

namespace game {

struct MapTextResult {
  std::optional<MapData> map;
  std::string error;  // "<source>:<line>: what is wrong"
  bool ok() const { return map.has_value(); }
};

// Parses the text form; unknown keywords or fields, repeated header values or
// fields, missing required fields and values out of range are errors.
MapTextResult ParseMapText(std::string_view text, std::string_view sourceName);

// The text form of a map; ParseMapText of it gives the same map.
std::string MapToText(const MapData& map);

}  // namespace game
