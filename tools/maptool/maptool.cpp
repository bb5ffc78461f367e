// maptool: levels between their readable text form and the binary map file.
//
//   maptool compile level.txt level.map   text -> map (the data builder runs this)
//   maptool dump    level.map level.txt   map -> text (compile gives the same bytes back)
//
// The text form, one line each, '#' starts a comment, records in file order:
//
//   title "Brick sewer"          header strings are in double quotes; \" \\ \xHH escapes
//   width 800                    width / height: kept by the game, default 800 x 600
//   height 600
//   param "3"                    parameters in order; the first is the most monsters active at once
//   background "1_bg"            background picture; its first character is the theme
//   block x=40 y=500 z=0 kind=1 image="1_floor"
//                                kind 0 decoration, 5 pipe, else a tile of that kind; z defaults to 0
//   extra 00 01 .. 13            a 20-byte record kept as it stands (20 hex bytes)
//   start x=100 y=420 step=1     the character's start; step < 0 faces left
//   monster x=300 y=444 z=10 kind=1 step=1 path=300,444 600,444
//                                kind: bits 0-3 the monster kind, 32 hunter, 64 climber, 128 eager;
//                                path comes last: its points, x,y, to the end of the line
//
// Unknown keywords or fields, repeated fields and bad numbers are errors naming
// the file and line; nothing is written then.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/map_file.h"
#include "game/map_text.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: maptool compile <level.txt> <level.map>\n"
               "       maptool dump <level.map> <level.txt>\n");
  return 2;
}

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the target and renames, so a failed run never leaves half a file.
bool WriteAll(const std::string& path, const void* data, std::size_t size) {
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), std::streamsize(size));
    if (!out.flush()) return false;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

bool WholeNumber(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The line of the first "param" (the last line when there is none).
std::size_t FirstParamLine(const std::string& text) {
  std::size_t line = 1;
  for (std::size_t pos = 0; pos < text.size(); ++line) {
    const std::size_t start = text.find_first_not_of(" \t", pos);
    if (start != std::string::npos && text.compare(start, 5, "param") == 0) return line;
    const std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return line;
}

int Compile(const std::string& src, const std::string& dst) {
  std::string text;
  if (!ReadAll(src, text)) {
    std::fprintf(stderr, "maptool: cannot read %s\n", src.c_str());
    return 1;
  }
  const game::MapTextResult r = game::ParseMapText(text, src);
  if (!r.ok()) {
    std::fprintf(stderr, "maptool: %s\n", r.error.c_str());
    return 1;
  }
  // The game also refuses a level whose first parameter is no monster count.
  const auto& params = r.map->Info.Params;
  if (params.empty() || !WholeNumber(params[0])) {
    std::fprintf(stderr,
                 "maptool: %s:%zu: the first 'param' must be the most monsters active at once, a whole number\n",
                 src.c_str(), FirstParamLine(text));
    return 1;
  }
  const std::vector<std::uint8_t> bytes = game::SaveMap(*r.map);  // the parser already keeps to the limits
  if (!WriteAll(dst, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "maptool: cannot write %s\n", dst.c_str());
    return 1;
  }
  return 0;
}

int Dump(const std::string& src, const std::string& dst) {
  const game::MapLoadResult r = game::LoadMap(std::filesystem::path(src));
  if (!r.ok()) {
    std::fprintf(stderr, "maptool: %s\n", r.error.c_str());
    return 1;
  }
  const std::string text = game::MapToText(*r.map);
  if (!WriteAll(dst, text.data(), text.size())) {
    std::fprintf(stderr, "maptool: cannot write %s\n", dst.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string cmd = argv[1];
  try {
    if (cmd == "compile") return Compile(argv[2], argv[3]);
    if (cmd == "dump") return Dump(argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "maptool: %s\n", e.what());
    return 1;
  }
  return Usage();
}
