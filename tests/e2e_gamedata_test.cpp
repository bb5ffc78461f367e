// The built game folder: every archive opens, every manifest names records
// that exist and fit, scripts and layouts have the shape the game reads.
#include <gtest/gtest.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/block_kinds.h"
#include "common/bonus_kinds.h"
#include "common/monster_kinds.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kGame = DRAINFALL_GAME_DIR;

// Keeps one archive open for reading for the life of the object. Names and Read use the handle
// unchecked, so callers ask Open first and stop there when it is false.
class Zip {
 public:
  explicit Zip(const fs::path& path) {
    int code = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an archive with a damaged
    // structure fails to open here and z_ stays null.
    z_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  }
  ~Zip() {
    if (z_) zip_discard(z_);
  }
  bool Open() const { return z_ != nullptr; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z_, 0); ++i) names.push_back(zip_get_name(z_, i, 0));
    return names;
  }
  // Sizes the string from the entry's uncompressed size and fills it in one read. A missing name,
  // an entry that does not open and a short or failed read all give nullopt, so a caller never
  // gets a string padded with zero bytes.
  std::optional<std::string> Read(const std::string& name) const {
    zip_stat_t st;
    if (zip_stat(z_, name.c_str(), 0, &st) != 0) return std::nullopt;
    zip_file_t* f = zip_fopen(z_, name.c_str(), 0);
    if (!f) return std::nullopt;
    std::string bytes(st.size, '\0');
    const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size)) return std::nullopt;
    return bytes;
  }

 private:
  zip_t* z_ = nullptr;
};

// Needs at + 4 <= b.size(). Each byte passes through uint8_t because char may be signed: 0x80
// would widen to 0xFFFFFF80 and set all the higher bits. The bytes 00 00 01 80 give 256 + 128 =
// 384.
std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Data and data are two different folders on a case-sensitive file system, so these paths must
// keep their exact case.
const char* kArchives[] = {"Data/data.fgg", "Data/gdata.fgg", "data/data1.fgg", "Data/gfx.fgg"};

// The archives with pictures, and the picture list of one (null when it cannot be read).
const char* kPictureArchives[] = {"Data/data.fgg", "Data/gdata.fgg", "data/data1.fgg"};
// A manifest object without "images" also yields null, because operator[] on a mutable object adds
// the missing key as null; the callers' is_array check catches that too. Text that is not JSON
// makes parse throw, which fails the running test.
json PictureList(const char* archive) {
  Zip zip(kGame / archive);
  if (!zip.Open()) return nullptr;
  const auto manifest = zip.Read("images.json");
  return manifest ? json::parse(*manifest)["images"] : json(nullptr);
}

TEST(GameData, PictureArchivesListRecordsThatExistAndFitTheirGrid) {
  for (const char* archive : kPictureArchives) {
    Zip zip(kGame / archive);
    ASSERT_TRUE(zip.Open()) << archive;
    const json images = PictureList(archive);
    ASSERT_TRUE(images.is_array()) << archive;
    for (const auto& img : images) {
      const std::string where = std::string(archive) + " " + img["name"].get<std::string>();
      const auto png = zip.Read(img["record"].get<std::string>());
      ASSERT_TRUE(png) << where;
      // In a PNG the signature takes 8 bytes and the IHDR chunk's length and type 8 more, so the
      // width is at 16 and the height at 20, ending at byte 24. This bound keeps both reads inside
      // the string.
      ASSERT_GT(png->size(), 24u) << where;
      ASSERT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n") << where;
      const int width = int(BigEndian32(*png, 16)), height = int(BigEndian32(*png, 20));
      const int pw = img["pattern_width"], ph = img["pattern_height"], count = img["pattern_count"];
      // A pattern size of 0 x 0 stands for one undivided picture. It has to leave the loop here,
      // before the sizes are used as divisors.
      if (pw == 0 && ph == 0) {
        EXPECT_EQ(count, 1) << where;
        continue;
      }
      ASSERT_TRUE(pw > 0 && ph > 0 && pw <= width && ph <= height) << where;
      EXPECT_GE(count, 1) << where;
      // Integer division drops partial cells at the right and bottom edges: a 100 x 64 picture
      // with 30 x 32 patterns has 3 * 2 = 6 places, so a count of 7 fails.
      EXPECT_LE(count, (width / pw) * (height / ph)) << where;
    }
  }
}

TEST(GameData, FontsAreListedWithTheirFiles) {
  Zip zip(kGame / "Data/data.fgg");
  ASSERT_TRUE(zip.Open());
  const auto manifest = zip.Read("fonts.json");
  ASSERT_TRUE(manifest);
  std::map<std::string, int> sizes;
  const json fonts = json::parse(*manifest)["fonts"];
  for (const auto& font : fonts) {
    const auto file = zip.Read(font["record"].get<std::string>());
    ASSERT_TRUE(file && file->size() > 1000) << font["record"];
    sizes[font["name"].get<std::string>()] = font["size"];
  }
  // sizes[name] inserts 0 for a font the manifest lacks, so a missing font and one listed with
  // size 0 fail alike.
  for (const char* name : {"hellotext", "PAUSE", "text18", "text14", "text24", "gamefont", "sharetext", "title"})
    EXPECT_GT(sizes[name], 0) << name;
  EXPECT_FALSE(fs::is_empty(kGame / "licenses"));
}

TEST(GameData, ScriptsAreWholeRecordsAndLayoutsAreJson) {
  int scripts = 0, layouts = 0;
  for (const char* archive : kArchives) {
    Zip zip(kGame / archive);
    ASSERT_TRUE(zip.Open()) << archive;
    for (const std::string& name : zip.Names()) {
      const bool script = name.size() > 4 && name.substr(name.size() - 4) == ".pss";
      // A file in gfx.fgg counts as a layout because of its archive, not its name, so a stray one
      // fails the .json check below.
      const bool layout = std::string(archive) == "Data/gfx.fgg";
      if (!script && !layout) continue;
      const auto bytes = zip.Read(name);
      ASSERT_TRUE(bytes) << archive << " " << name;
      if (script) {
        EXPECT_EQ(bytes->size(), 136u) << name;
        ++scripts;
      } else {
        EXPECT_EQ(name.substr(name.size() - 5), ".json") << name;
        // With exceptions turned off, bad JSON comes back as a discarded value, so the failure
        // names the entry and the loop goes on.
        const json j = json::parse(*bytes, nullptr, false);
        // contains has to come before j["forms"]: operator[] on a const object requires the key to
        // exist.
        EXPECT_TRUE(!j.is_discarded() && j.contains("forms") && j["forms"].is_array()) << name;
        ++layouts;
      }
    }
  }
  // The menu sparkles and the shared layout always ship.
  EXPECT_GE(scripts, 3);
  EXPECT_GE(layouts, 1);
}

TEST(GameData, LinkFileAndShareScreenPointAtRealFiles) {
  // A link file ships only when the build names a publisher page.
  const std::string homepage = DRAINFALL_BUILD_HOMEPAGE;
  if (homepage.empty()) {
    EXPECT_FALSE(fs::exists(kGame / "play.url"));
  } else {
    std::ifstream url(kGame / "play.url", std::ios::binary);
    std::stringstream text;
    text << url.rdbuf();
    EXPECT_EQ(text.str(), "[InternetShortcut]\r\nURL=" + homepage + "\r\n");
  }

  // The share screen is optional (it needs its pictures); when present, every
  // path it names must exist or the game would drop the whole screen.
  std::ifstream ini(kGame / "wdata/config.ini");
  if (!ini) GTEST_SKIP() << "no share screen in this build";
  std::vector<std::string> lines;
  for (std::string line; std::getline(ini, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  const int buttons = std::stoi(lines[0]);
  ASSERT_GE(buttons, 1);
  std::vector<std::size_t> pathLines = {1};
  std::size_t at = 2;
  // Buttons before the last take five lines each, with their paths at offsets 2 to 4; the last has
  // them at offsets 3 to 5. With three buttons the indices are 4-6, 9-11 and, from at = 12, 15-17,
  // and the file needs at least 22 lines. That size check also keeps the lookups below in range.
  for (int b = 0; b + 1 < buttons; ++b, at += 5)
    for (std::size_t k : {2, 3, 4}) pathLines.push_back(at + k);
  for (std::size_t k : {3, 4, 5}) pathLines.push_back(at + k);
  ASSERT_GE(lines.size(), at + 6 + 4);
  for (std::size_t i : pathLines) {
    std::string path = lines[i];
    for (char& c : path)
      if (c == '\\') c = '/';
    EXPECT_TRUE(fs::is_regular_file(kGame / path)) << "line " << i + 1 << ": " << lines[i];
  }
}

// The share screen's first button opens one page with every licence: the
// game's own and each font's, in full.
TEST(GameData, TheLicencesButtonShowsEveryLicence) {
  std::ifstream ini(kGame / "wdata/config.ini");
  if (!ini) GTEST_SKIP() << "no share screen in this build";
  std::vector<std::string> lines;
  for (std::string line; std::getline(ini, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 7u);
  // This is the five-line form of a button that has another after it: it starts at index 2, and
  // its third path is at 2 + 4 = 6.
  std::string target = lines[6];  // count, background, then the first button's rectangles, pictures, target
  for (char& c : target)
    if (c == '\\') c = '/';
  auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string page = read(kGame / target);
  const std::string ours = read(fs::path(DRAINFALL_SOURCE_DIR) / "LICENSE");
  // A search for an empty string succeeds at position 0, so without this an unreadable LICENSE
  // would pass the next check.
  ASSERT_FALSE(ours.empty());
  EXPECT_NE(page.find(ours), std::string::npos) << target << " lacks the game's licence";
  int fonts = 0;
  for (const auto& entry : fs::directory_iterator(kGame / "licenses")) {
    // If the page lies in this folder it would trivially contain itself and be counted as a font,
    // letting the final count pass with no font licence at all.
    if (entry.path() == kGame / target) continue;
    ++fonts;
    EXPECT_NE(page.find(read(entry.path())), std::string::npos) << target << " lacks " << entry.path();
  }
  EXPECT_GE(fonts, 1);
}

// Every picture and sound the kind tables name is in the built game: a kind
// added without its drawing or its sound shows up here by name.
TEST(GameData, EveryKindHasEveryAssetItNames) {
  std::set<std::string> pictures;
  for (const char* archive : kPictureArchives) {
    const json images = PictureList(archive);
    ASSERT_TRUE(images.is_array()) << archive;
    for (const auto& img : images) pictures.insert(img["name"].get<std::string>());
  }
  const auto expectPicture = [&](const std::string& name, std::string_view kind) {
    EXPECT_TRUE(pictures.count(name)) << kind << " names the picture " << name;
  };

  for (const kinds::MonsterKind& kind : kinds::kMonsterKinds)
    for (std::string_view suffix : kinds::kMonsterPictureSuffixes)
      expectPicture(kinds::PictureName(kind) + std::string(suffix), kind.name);

  for (const kinds::BonusKind& kind : kinds::kBonusKinds) {
    for (const std::string& name : kinds::PictureNames(kind)) expectPicture(name, kind.name);
    if (kind.hudIcon) expectPicture(kinds::HudIconName(kind), kind.name);
    const fs::path sound = kGame / "Sounds" / std::string(kind.soundFile);
    std::ifstream file(sound, std::ios::binary);
    char riff[4] = {};
    // riff starts as zeros, so a missing file or one shorter than four bytes cannot compare equal
    // to RIFF, the tag that opens a WAV file.
    file.read(riff, 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF") << kind.name << " names the sound " << sound;
  }

  for (const kinds::BlockKind& kind : kinds::kBlockKinds) {
    // Slab and Block need a drawing for each theme: a picture p must exist as 1_p, 2_p, 3_p and
    // 4_p. Spring has a single drawing without a prefix, and None needs no picture.
    switch (kind.art) {
      case kinds::BlockArt::Slab:
      case kinds::BlockArt::Block:
        for (int theme = 1; theme <= 4; ++theme)
          expectPicture(std::to_string(theme) + "_" + std::string(kind.picture), kind.name);
        break;
      case kinds::BlockArt::Spring:
        expectPicture(std::string(kind.picture), kind.name);
        break;
      case kinds::BlockArt::None:
        break;
    }
  }
}

}  // namespace
