// Map files: the binary layout field by field, records held last-first, short
// and malformed files refused without touching the loaded map, the text form
// of maptool, and the shipped levels (built and from their sources).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/levels.h"
#include "game/map_file.h"
#include "game/map_text.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

// Little-endian bytes written by hand, independent of SaveMap.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& I(std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    return *this;
  }
  Bytes& U8(std::uint8_t v) { return b.push_back(v), *this; }
  Bytes& S(const std::string& s) {
    b.push_back(std::uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
};

// A map touching every field: two params, two blocks, one extra, a start and
// a monster with a three-point path.
std::vector<std::uint8_t> SampleFile() {
  Bytes f;
  f.S("Sample").I(800).I(600).I(2).S("3").S("x").S("2_bg");
  f.I(2).I(10).I(20).I(-5).I(1).S("A").I(30).I(40).I(6).I(5).S("tube");
  f.I(1);
  for (int i = 0; i < 20; ++i) f.U8(std::uint8_t(i * 13));
  f.I(2);
  f.I(100).I(400).I(0).I(-1).I(-1).U8(0);
  f.I(300).I(440).I(20).I(1 | 32).I(1).U8(3).I(1).I(2).I(3).I(4).I(5).I(6);
  return f.b;
}

std::vector<std::uint8_t> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& b) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> LevelSources() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(fs::path(DRAINFALL_SOURCE_DIR) / "assets" / "levels"))
    if (e.path().extension() == ".txt") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class MapLoaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("drainfall_map_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

}  // namespace

TEST(MapFile, ReadsEveryFieldAndHoldsRecordsLastFirst) {
  const auto r = LoadMap(std::span<const std::uint8_t>(SampleFile()));
  ASSERT_TRUE(r.ok()) << r.error;
  const MapData& m = *r.map;
  EXPECT_EQ(m.Info.Title, "Sample");
  EXPECT_EQ(m.Info.Params, (std::vector<std::string>{"3", "x"}));  // params keep file order
  EXPECT_EQ(m.Info.Background, "2_bg");
  ASSERT_EQ(m.Blocks.size(), 2u);
  EXPECT_EQ(m.Blocks[0], (BlockInfo{30, 40, 6, 5, "tube"}));  // the second in the file comes first
  EXPECT_EQ(m.Blocks[1], (BlockInfo{10, 20, -5, 1, "A"}));
  ASSERT_EQ(m.Extras.size(), 1u);
  EXPECT_EQ(m.Extras[0].Bytes[19], std::uint8_t(19 * 13));
  ASSERT_EQ(m.Monsters.size(), 2u);
  EXPECT_EQ(m.Monsters[0].Kind, 33);
  EXPECT_EQ(m.Monsters[0].Path, (std::vector<MapPoint>{{5, 6}, {3, 4}, {1, 2}}));
  EXPECT_EQ(m.Monsters[1].Kind, kStartKind);
  EXPECT_EQ(m.Monsters[1].Step, -1);
  EXPECT_TRUE(m.Monsters[1].Path.empty());
  EXPECT_EQ(SaveMap(m), SampleFile());
}

TEST(MapFile, ShortStrings) {
  const std::string s255(255, 'q');
  struct Case {
    std::string raw;
    std::string held;
  } cases[] = {{"", ""}, {s255, s255}, {std::string("ab\0cd", 5), "ab"}};
  for (const Case& c : cases) {
    Bytes f;
    f.S(c.raw).I(1).I(2).I(0).S("").I(0).I(0).I(0);
    f.b.push_back(0xEE);  // bytes after the last record are ignored
    const auto r = LoadMap(std::span<const std::uint8_t>(f.b));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.map->Info.Title, c.held);
    EXPECT_EQ(r.map->Info.Width, 1);
    EXPECT_EQ(r.map->Info.Height, 2);
  }
}

TEST(MapFile, WriterRefusesWhatTheFormatCannotHold) {
  MapData longTitle;
  longTitle.Info.Title = std::string(256, 'x');
  MapData longPath;
  longPath.Monsters.push_back({0, 0, 0, 1, 1, std::vector<MapPoint>(256)});
  MapData zero;
  zero.Blocks.push_back({0, 0, 0, 1, std::string("a\0b", 3)});
  for (const MapData* m : {&longTitle, &longPath, &zero}) EXPECT_THROW(SaveMap(*m), std::invalid_argument);
}

TEST(MapFile, EveryTruncationFailsWithAnOffset) {
  const auto full = SampleFile();
  for (std::size_t n = 0; n < full.size(); ++n) {
    const auto r = LoadMap(std::span<const std::uint8_t>(full.data(), n));
    EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes loaded";
    EXPECT_NE(r.error.find("at offset"), std::string::npos) << r.error;
  }
}

TEST_F(MapLoaderFiles, MalformedFilesFailAndKeepTheLoadedMap) {
  const fs::path good = dir_ / "data" / "level1.map";
  WriteFile(good, SampleFile());
  MapLoader loader;
  std::string error;
  ASSERT_TRUE(loader.Load(MapFileName(1), &error, dir_)) << error;  // ".\\data\\level1.map" resolved below dir_
  const MapData before = loader.Data();

  const std::size_t blockCountAt = 1 + 6 + 4 + 4 + 4 + 2 + 2 + 5;
  auto withInt = [&](std::size_t at, std::int32_t v) {
    auto b = SampleFile();
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
    return b;
  };
  auto cut = [&](std::size_t keep) {
    auto b = SampleFile();
    b.resize(keep);
    return b;
  };
  const std::size_t size = SampleFile().size();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> says;
  } cases[] = {
      {"empty", {}, {"title length", "offset 0"}},
      {"negative params", withInt(15, -1), {"parameter count is negative", "offset 15"}},
      {"huge block count", withInt(blockCountAt, 0x7fffffff), {"block count 2147483647", "offset 28"}},
      {"title longer than file", Bytes{}.U8(200).b, {"title", "offset 1"}},
      {"inside a block name",
       [&] {
         auto b = withInt(blockCountAt, 1);
         b.resize(blockCountAt + 4 + 16 + 1);
         return b;
       }(),
       {"block 1 of 1 ImageName", "offset 49"}},
      {"inside the last point", cut(size - 2), {"monster 2 of 2 point 3 of 3 Y", "at offset"}},
      // Positions near +-2^31 overflowed the pipe's collision sums.
      {"block X near 2^31",
       withInt(blockCountAt + 4, 0x7ffffff0),
       {"block 1 of 2 X 2147483632 is outside", "offset 32"}},
      {"monster Y below -10^6", withInt(size - 8 * 3 - 1 - 16, -1000001), {"monster 2 of 2 Y -1000001", "at offset"}},
      {"path point X at -2^31", withInt(size - 8, INT32_MIN), {"monster 2 of 2 point 3 of 3 X", "outside"}},
  };
  for (const Case& c : cases) {
    const fs::path bad = dir_ / "data" / "level2.map";
    WriteFile(bad, c.bytes);
    EXPECT_FALSE(loader.Load(MapFileName(2), &error, dir_)) << c.name;
    for (const std::string& s : c.says) EXPECT_NE(error.find(s), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("level2.map"), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(loader.Data(), before) << c.name;
  }
  EXPECT_FALSE(loader.Load(MapFileName(9), &error, dir_));
  EXPECT_NE(error.find("level9.map"), std::string::npos) << error;
  EXPECT_EQ(loader.Data(), before);
}

TEST(MapText, DumpCompilesBackToTheSameMap) {
  const auto loaded = LoadMap(std::span<const std::uint8_t>(SampleFile()));
  ASSERT_TRUE(loaded.ok());
  MapData m = *loaded.map;
  m.Info.Title = "Quote \" back\\slash \x01 and # hash";
  const std::string text = MapToText(m);
  const auto back = ParseMapText(text, "dump");
  ASSERT_TRUE(back.ok()) << back.error << "\n" << text;
  EXPECT_EQ(*back.map, m);
  EXPECT_EQ(SaveMap(*back.map), SaveMap(m));
}

TEST(MapText, ErrorsNameTheLine) {
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"title \"a\"\nwidht 800\n", "t:2: unknown keyword 'widht'"},
      {"block x=1 y=2 kind=1 colour=3\n", "t:1: unknown field 'colour'"},
      {"block x=1 x=2 y=2 kind=1\n", "t:1: field 'x' given twice"},
      {"block x=1 kind=1\n", "t:1: field 'y' is missing"},
      {"\n\nmonster x=1 y=2 kind=99999999999 step=1\n", "t:3: kind"},
      {"title \"open\n", "t:1: a string has no closing quote"},
      {"title \"a\\x00b\"\n", "t:1: title: a string cannot hold a zero byte"},
      {std::string("title \"a\0b\"\n", 12), "t:1: title: a string cannot hold a zero byte"},
      {"background \"a\"\nbackground \"b\"\n", "t:2: 'background' given twice"},
      {"monster x=1 y=2 kind=1 path=1,2 3\n", "t:1: path point '3' is not x,y"},
      {"extra 00 01\n", "t:1: 'extra' takes 20 hex bytes"},
      {"monster x=1 y=2 kind=-1\n", "t:1: write the character's start as a 'start' line"},
      // Positions the game refuses (map_file.h) are refused here too.
      {"title \"a\"\nstart x=120 y=4200010\n", "t:2: y: 4200010 is outside -1000000..1000000"},
      {"block x=-1000001 y=0 kind=1\n", "t:1: x: -1000001 is outside"},
      {"monster x=1 y=2 kind=1 path=1,2 3,1000001\n", "t:1: path y: 1000001 is outside"},
  };
  for (const Case& c : cases) {
    const auto r = ParseMapText(c.text, "t");
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " -> " << r.error;
  }
}

// maptool itself: a map the game would refuse is not written, and the message
// names the file and line; the edge of the range still compiles.
TEST(MapText, MaptoolRefusesWhatTheGameRefuses) {
  testing_support::TempDir dir;
  const std::string head = "title \"t\"\nparam \"3\"\n\n";
  struct Case {
    std::string text;
    const char* says;  // null: compiles
  } cases[] = {
      {head + "start x=120 y=4200010\n", ":4: y: 4200010 is outside"},
      {head + "start x=120 y=-1000001\n", ":4: y: -1000001 is outside"},
      {head + "start x=120 y=1000000\n", nullptr},
      {head + "start x=-1000000 y=0\n", nullptr},
      {"title \"t\"\n  param \"many\"\nstart x=1 y=2\n", ":2: the first 'param' must be the most monsters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path src = dir.Path() / "level.txt", dst = dir.Path() / "level.map";
    fs::remove(dst);
    std::ofstream(src) << c.text;
    const auto run = testing_support::RunCommand({DRAINFALL_MAPTOOL, "compile", src.string(), dst.string()});
    EXPECT_EQ(run.exitCode == 0, c.says == nullptr) << run.output;
    EXPECT_EQ(fs::exists(dst), c.says == nullptr);
    if (!c.says) {
      EXPECT_TRUE(LoadMap(dst).ok());
    } else {
      EXPECT_NE(run.output.find(src.string() + c.says), std::string::npos) << run.output;
    }
  }
}

// Every shipped level: its source compiles, the built file is exactly that
// compile, the file round-trips byte for byte, and the text dump compiles back.
TEST(ShippedLevels, RoundTripFromSourcesAndGameFolder) {
  const auto sources = LevelSources();
  ASSERT_GE(sources.size(), 4u);
  for (const fs::path& src : sources) {
    SCOPED_TRACE(src.filename().string());
    const auto parsed = ParseMapText(ReadText(src), src.string());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto bytes = SaveMap(*parsed.map);

    const auto loaded = LoadMap(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(*loaded.map, *parsed.map);
    EXPECT_EQ(SaveMap(*loaded.map), bytes);
    const auto dumped = ParseMapText(MapToText(*loaded.map), "dump");
    ASSERT_TRUE(dumped.ok()) << dumped.error;
    EXPECT_EQ(SaveMap(*dumped.map), bytes);

    const fs::path built = fs::path(DRAINFALL_GAME_DIR) / "data" / (src.stem().string() + ".map");
    ASSERT_TRUE(fs::exists(built)) << built << " is missing: build the gamedata target";
    const auto builtBytes = ReadFile(built);
    EXPECT_EQ(builtBytes, bytes) << built << " is stale";
    const auto builtMap = LoadMap(built);
    ASSERT_TRUE(builtMap.ok()) << builtMap.error;
    EXPECT_EQ(SaveMap(*builtMap.map), builtBytes);
  }
}

// Monsters in the shipped levels: each patrols one floor that runs unbroken
// under its whole path, with no spring on it, and no plain floor tile next to
// a spring (monsters enter on plain tiles, their left edge on the tile's
// middle): a monster that falls onto a spring bounces in place for good, and
// one placed over a hole falls out of the level.
TEST(ShippedLevels, MonstersPatrolOneFloorAndStayOffSprings) {
  constexpr int kMonster = 56;  // picture size; the feet are in its middle
  const std::set<int> standable = {1, 3, 4, 6, 7, 8, 9, 11, 12};
  for (const fs::path& src : LevelSources()) {
    SCOPED_TRACE(src.filename().string());
    const auto parsed = ParseMapText(ReadText(src), src.string());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const MapData& m = *parsed.map;
    auto tileAt = [&](int x, int y) -> const BlockInfo* {
      for (const BlockInfo& b : m.Blocks)
        if (standable.count(b.Kind) && b.Y == y && b.X <= x && x < b.X + 40) return &b;
      return nullptr;
    };
    for (const BlockInfo& spring : m.Blocks) {
      if (spring.Kind != 2) continue;
      for (const int x : {spring.X - 40, spring.X}) {
        const BlockInfo* tile = tileAt(x, spring.Y + 40);
        if (tile && x > 20 && x < 760) {
          EXPECT_NE(tile->Kind, 1) << "plain floor at " << x << " by the spring at " << spring.X;
        }
      }
    }
    for (const MonsterInfo& e : m.Monsters) {
      if (e.Kind == kStartKind) continue;
      SCOPED_TRACE("monster at " + std::to_string(e.X) + "," + std::to_string(e.Y));
      ASSERT_FALSE(e.Path.empty());
      const int kind = e.Kind & 15;
      const int floorY = e.Path.front().Y + (kind == 2 ? 38 : kind == 6 ? 49 : 52);
      int left = e.Path.front().X, right = left;
      for (const MapPoint& p : e.Path) {
        EXPECT_EQ(p.Y, e.Path.front().Y) << "path point " << p.X << "," << p.Y << " is on another floor";
        left = std::min(left, p.X);
        right = std::max(right, p.X);
      }
      for (int x = left;; x = std::min(x + 20, right)) {
        EXPECT_TRUE(tileAt(x + kMonster / 2, floorY)) << "no floor at y " << floorY << " under x " << x + kMonster / 2;
        if (x == right) break;
      }
      for (const BlockInfo& b : m.Blocks) {
        if (b.Kind == 2 && b.Y + 40 == floorY) {
          EXPECT_TRUE(b.X + 40 <= left || b.X >= right + kMonster) << "spring at " << b.X << " on the patrol";
        }
      }
    }
  }
}

// A game runs through the levels of the table and ends early at the first missing one.
TEST(ShippedLevels, AreTheLevelsOfTheTable) {
  std::set<int> numbers;
  for (const fs::path& src : LevelSources()) numbers.insert(std::stoi(src.stem().string().substr(5)));
  std::set<int> expected;
  for (const common::Level& level : common::kLevels) expected.insert(level.number);
  EXPECT_EQ(numbers, expected);
}

// The rules a playable level keeps: its theme, a start, 3 to 6 pipes standing on floors,
// everything between the HUD panel (84 px) and the water (550), a numeric
// monster limit and monster kinds 1 to 8.
TEST(ShippedLevels, AreSoundLevels) {
  for (const fs::path& src : LevelSources()) {
    SCOPED_TRACE(src.filename().string());
    const auto parsed = ParseMapText(ReadText(src), src.string());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const MapData& m = *parsed.map;
    ASSERT_FALSE(m.Info.Params.empty());
    EXPECT_NO_THROW((void)std::stoi(m.Info.Params[0]));
    // Every tile of a level is of its own theme (the table's: the district of
    // the level map its station is in).
    const int number = std::stoi(src.stem().string().substr(5));  // "level12"
    const common::Level* level = common::FindLevel(number);
    ASSERT_NE(level, nullptr) << "no level " << number << " in common/levels.h";
    const std::string theme = std::to_string(level->theme);
    EXPECT_EQ(m.Info.Background, theme + "_bg");
    for (const BlockInfo& b : m.Blocks)
      if (b.ImageName.size() > 2 && b.ImageName[1] == '_' && b.ImageName[0] >= '1' && b.ImageName[0] <= '4') {
        EXPECT_EQ(b.ImageName.substr(0, 2), theme + "_") << b.ImageName;
      }

    std::set<std::pair<int, int>> floorTops;  // (x, y) of every standing surface
    for (const BlockInfo& b : m.Blocks)
      if (b.Kind != 0 && b.Kind != 5) {
        EXPECT_GE(b.Y, 84) << b.ImageName;
        EXPECT_LT(b.Y, 550) << b.ImageName;
        floorTops.insert({b.X, b.Y});
      }
    int pipes = 0;
    for (const BlockInfo& b : m.Blocks) {
      if (b.Kind != 5) continue;
      ++pipes;
      const int height = b.ImageName == "tube_h" ? 64 : 100;
      const int width = b.ImageName == "tube_h" ? 96 : 56;
      EXPECT_GE(b.Y, 84) << "pipe at " << b.X;
      // Some floor tile under the pipe's middle, its top where the pipe ends.
      const int mid = b.X + width / 2;
      EXPECT_TRUE(floorTops.count({mid - mid % 40, b.Y + height})) << "pipe at " << b.X << "," << b.Y << " floats";
    }
    EXPECT_GE(pipes, 3);
    EXPECT_LE(pipes, 6);
    int starts = 0;
    for (const MonsterInfo& e : m.Monsters) {
      if (e.Kind == kStartKind) {
        ++starts;
        continue;
      }
      EXPECT_GE(e.Kind & 15, 1);
      EXPECT_LE(e.Kind & 15, 8);
      EXPECT_FALSE(e.Path.empty());
    }
    EXPECT_EQ(starts, 1);
  }
}
