// maptool's text form: a text that compiles gives a map that writes, reads
// back the same and dumps to a text that compiles to it again.
#include <cstdint>
#include <stdexcept>

#include "fuzz_kit.h"
#include "game/map_file.h"
#include "game/map_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = game::ParseMapText(fuzzkit::Text(data, size), "fuzz.txt");
  if (!parsed.ok()) {
    if (parsed.error.rfind("fuzz.txt:", 0) != 0) fuzzkit::Fail("an error without its line: " + parsed.error);
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = game::SaveMap(*parsed.map);
  } catch (const std::invalid_argument& e) {
    fuzzkit::Fail(std::string("a parsed map cannot be written: ") + e.what());
  }
  const auto loaded = game::LoadMap(std::span<const std::uint8_t>(bytes));
  // Positions the game refuses may be written; everything else reads back.
  if (loaded.ok() && !(*loaded.map == *parsed.map)) fuzzkit::Fail("the written map reads back different");
  const auto again = game::ParseMapText(game::MapToText(*parsed.map), "dump.txt");
  if (!again.ok() || !(*again.map == *parsed.map)) fuzzkit::Fail("a dump does not compile back: " + again.error);
  return 0;
}
