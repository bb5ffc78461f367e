/*
 * Converts between the bytes of a level file and MapData. Loading runs a Reader over the bytes
 * once from front to back; a failed check throws, and LoadMap turns that exception into the error
 * text of its result, so malformed bytes reach the caller as a value. SaveMap writes the same
 * fields in the same order through a Writer, so the two must be changed together or a saved map no
 * longer loads. MapLoader sits on top and replaces its stored map only after a load has fully
 * succeeded.
 */
#include "game/map_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/paths.h"

namespace game {
namespace {

// Field-by-field reader: every read states what it reads, so a short file
// says which field ran out and where.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // pos_ never passes the end, because Need runs before each advance, so this subtraction cannot
  // wrap around.
  std::size_t Left() const { return bytes_.size() - pos_; }

  std::int32_t Int(const std::string& what) {
    Need(4, what);
    // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign bit. FF FF FF FF becomes 0xFFFFFFFF and then -1.
    const std::uint32_t v = std::uint32_t(bytes_[pos_]) | std::uint32_t(bytes_[pos_ + 1]) << 8 |
                            std::uint32_t(bytes_[pos_ + 2]) << 16 | std::uint32_t(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }

  // A position in screen pixels, within +-kMaxMapCoordinate.
  std::int32_t Position(const std::string& what) {
    // Remembered before the read, so the error names the offset where the value starts and not the
    // one after it.
    const std::size_t at = pos_;
    const std::int32_t v = Int(what);
    if (v < -kMaxMapCoordinate || v > kMaxMapCoordinate)
      Fail(what + " " + std::to_string(v) + " is outside -" + std::to_string(kMaxMapCoordinate) + ".." +
               std::to_string(kMaxMapCoordinate),
           at);
    return v;
  }

  std::uint8_t Byte(const std::string& what) {
    Need(1, what);
    return bytes_[pos_++];
  }

  // One length byte, then that many bytes; a zero byte ends the text early.
  std::string Short(const std::string& what) {
    const std::size_t len = Byte(what + " length");
    Need(len, what);
    std::string s;
    for (std::size_t i = 0; i < len && bytes_[pos_ + i] != 0; ++i) s.push_back(static_cast<char>(bytes_[pos_ + i]));
    // Skips the full declared length even when a zero byte cut the text: a length of 5 over "ab",
    // a zero and "cd" yields "ab", and the next field still starts after "cd".
    pos_ += len;
    return s;
  }

  void Copy(std::span<std::uint8_t> out, const std::string& what) {
    Need(out.size(), what);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = bytes_[pos_ + i];
    pos_ += out.size();
  }

  // A count read from the file, checked against the smallest size its
  // records can have, so a wild count never allocates or loops for long.
  std::size_t Count(const std::string& what, std::size_t minRecordSize) {
    const std::size_t at = pos_;
    const std::int32_t n = Int(what);
    if (n < 0) Fail(what + " is negative (" + std::to_string(n) + ")", at);
    // Dividing the bytes left avoids multiplying an unchecked count. With 100 bytes left and
    // 21-byte records, 100 / 21 allows 4 records and refuses 5. minRecordSize must not be zero.
    if (std::size_t(n) > Left() / minRecordSize)
      Fail(what + " " + std::to_string(n) + " needs at least " + std::to_string(std::size_t(n) * minRecordSize) +
               " bytes, only " + std::to_string(Left()) + " left",
           at);
    return std::size_t(n);
  }

  [[noreturn]] void Fail(const std::string& message, std::size_t at) const {
    throw std::runtime_error(message + " at offset " + std::to_string(at));
  }

 private:
  void Need(std::size_t n, const std::string& what) {
    if (Left() < n)
      Fail("file ends inside " + what + " (needs " + std::to_string(n) + " bytes, " + std::to_string(Left()) + " left)",
           pos_);
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

std::string Nth(const char* what, std::size_t i, std::size_t n) {
  return std::string(what) + " " + std::to_string(i + 1) + " of " + std::to_string(n);
}

class Writer {
 public:
  void Int(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void Count(std::size_t n, const char* what) {
    // Counts are stored as signed 32-bit values, and Reader::Count refuses negative ones.
    if (n > 0x7fffffff) throw std::invalid_argument(std::string("too many ") + what);
    Int(static_cast<std::int32_t>(n));
  }
  void Short(const std::string& s, const std::string& what) {
    if (s.size() > 255) throw std::invalid_argument(what + " is longer than 255 bytes");
    // Reader::Short would stop at the zero byte and give back a shorter string than was saved.
    if (s.find('\0') != std::string::npos) throw std::invalid_argument(what + " holds a zero byte");
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<std::uint8_t> out;
};

}  // namespace

// Everything is read into a local MapData that moves into the result only after the last record,
// so a failure halfway never exposes a partly filled map.
MapLoadResult LoadMap(std::span<const std::uint8_t> bytes) {
  MapLoadResult result;
  MapData m;
  Reader r(bytes);
  try {
    m.Info.Title = r.Short("title");
    m.Info.Width = r.Int("width");
    m.Info.Height = r.Int("height");
    // An empty string still takes its length byte, so 1 is the least a parameter can need.
    const std::size_t params = r.Count("parameter count", 1);
    m.Info.Params.resize(params);
    for (std::size_t i = 0; i < params; ++i) m.Info.Params[i] = r.Short(Nth("parameter", i, params));
    m.Info.Background = r.Short("background");

    // Blocks, extras, monsters and points land from the last index down.
    const std::size_t blocks = r.Count("block count", 17);
    m.Blocks.resize(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
      const std::string what = Nth("block", i, blocks);
      BlockInfo& b = m.Blocks[blocks - 1 - i];
      b.X = r.Position(what + " X");
      b.Y = r.Position(what + " Y");
      b.Z = r.Int(what + " Z");
      b.Kind = r.Int(what + " Kind");
      b.ImageName = r.Short(what + " ImageName");
    }

    const std::size_t extras = r.Count("extra record count", 20);
    m.Extras.resize(extras);
    for (std::size_t i = 0; i < extras; ++i) r.Copy(m.Extras[extras - 1 - i].Bytes, Nth("extra record", i, extras));

    // 21 is five 4-byte integers plus the point count byte of an empty path.
    const std::size_t monsters = r.Count("monster count", 21);
    m.Monsters.resize(monsters);
    for (std::size_t i = 0; i < monsters; ++i) {
      const std::string what = Nth("monster", i, monsters);
      MonsterInfo& e = m.Monsters[monsters - 1 - i];
      e.X = r.Position(what + " X");
      e.Y = r.Position(what + " Y");
      e.Z = r.Int(what + " Z");
      e.Kind = r.Int(what + " Kind");
      e.Step = r.Int(what + " Step");
      // A one-byte count is at most 255, so the path can be resized without a size check first; a
      // file too short for the points fails in the Position reads below.
      const std::size_t points = r.Byte(what + " point count");
      e.Path.resize(points);
      for (std::size_t p = 0; p < points; ++p) {
        MapPoint& pt = e.Path[points - 1 - p];
        const std::string pw = what + " " + Nth("point", p, points);
        pt.X = r.Position(pw + " X");
        pt.Y = r.Position(pw + " Y");
      }
    }
  } catch (const std::exception& ex) {
    result.error = ex.what();
    return result;
  }
  result.map = std::move(m);
  return result;
}

MapLoadResult LoadMap(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, file.string() + ": cannot open the map file"};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {std::nullopt, file.string() + ": cannot read the map file"};
  MapLoadResult r = LoadMap(std::span<const std::uint8_t>(bytes));
  if (!r.ok()) r.error = file.string() + ": " + r.error;
  return r;
}

std::vector<std::uint8_t> SaveMap(const MapData& map) {
  Writer w;
  w.Short(map.Info.Title, "title");
  w.Int(map.Info.Width);
  w.Int(map.Info.Height);
  w.Count(map.Info.Params.size(), "parameters");
  for (const std::string& p : map.Info.Params) w.Short(p, "a parameter");
  w.Short(map.Info.Background, "background");

  w.Count(map.Blocks.size(), "blocks");
  for (auto b = map.Blocks.rbegin(); b != map.Blocks.rend(); ++b) {
    w.Int(b->X);
    w.Int(b->Y);
    w.Int(b->Z);
    w.Int(b->Kind);
    w.Short(b->ImageName, "a block's image name");
  }

  w.Count(map.Extras.size(), "extra records");
  for (auto x = map.Extras.rbegin(); x != map.Extras.rend(); ++x)
    w.out.insert(w.out.end(), x->Bytes.begin(), x->Bytes.end());

  w.Count(map.Monsters.size(), "monsters");
  for (auto e = map.Monsters.rbegin(); e != map.Monsters.rend(); ++e) {
    w.Int(e->X);
    w.Int(e->Y);
    w.Int(e->Z);
    w.Int(e->Kind);
    w.Int(e->Step);
    if (e->Path.size() > 255) throw std::invalid_argument("a monster path has more than 255 points");
    w.out.push_back(static_cast<std::uint8_t>(e->Path.size()));
    for (auto p = e->Path.rbegin(); p != e->Path.rend(); ++p) {
      w.Int(p->X);
      w.Int(p->Y);
    }
  }
  // w.out is a member of a local and not a local itself, so without the move the return would copy
  // the whole buffer.
  return std::move(w.out);
}

std::string MapFileName(int level) { return ".\\data\\level" + std::to_string(level) + ".map"; }

void MapLoader::Clear() { data_ = MapData{}; }

bool MapLoader::Load(std::string_view name, std::string* error, const std::filesystem::path& base) {
  const std::filesystem::path file = plat::ResolvePath(name, base);
  std::error_code ec;
  // The error_code form does not throw, so a path that cannot be examined is reported like a
  // missing file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = file.string() + ": no such map file";
    return false;
  }
  MapLoadResult r = LoadMap(file);
  if (!r.ok()) {
    if (error) *error = r.error;
    return false;
  }
  // Reached only with a complete map. References handed out earlier by Data() or Blocks() now see
  // the new level, while pointers to single records are no longer valid.
  data_ = std::move(*r.map);
  return true;
}

}  // namespace game
