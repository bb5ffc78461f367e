// Fonts: measuring, sizing, the two-colour gradient and loading from archives.
#include <SDL.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/sdl_render.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives an empty vector when the file cannot be opened, which SetUp turns into a failure that
// names the path.
std::vector<std::uint8_t> FontBytes() {
  std::ifstream in(kFontPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a folder under its own name, emptied first so that files from an earlier run
// cannot affect it.
fs::path TempFolder() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(testing::TempDir()) / "drainfall_font" / info->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The ASSERT macros return from this helper only, so after a failure here the calling test still
// goes on.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& records) {
  int code = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : records) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it as late as zip_close,
    // so the records must outlive that call.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// Members are destroyed in reverse order, so the fonts and the canvas go before the device whose
// renderer the canvas was given.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = FontBytes();
    ASSERT_FALSE(bytes.empty()) << "test font missing: " << kFontPath;
    std::string error;
    ASSERT_TRUE(device.Initialize(DeviceOptions{.headless = true}, &error)) << error;
    canvas = std::make_unique<Canvas>(device.Renderer());
    ASSERT_TRUE(fonts.AddFromMemory("Main", bytes, 20, &error)) << error;
    // Added as "Main" and looked up as "main": names match whatever their case.
    font = fonts.Find("main");
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override { fonts.Clear(); }

  Argb Pixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    // The pitch of 4 is one ARGB8888 pixel, the whole of the one-by-one rectangle.
    SDL_RenderReadPixels(plat::SdlOf(device.Renderer()), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p;
  }

  // Rows and columns that hold any non-black pixel in a box.
  struct Ink {
    // All four stay -1 when the box holds no ink.
    int top = -1, bottom = -1, left = -1, right = -1;
  };
  // Rows are scanned from the top, so the first hit fixes top and the latest one bottom. Columns
  // start again on each row, so left and right need a real minimum and maximum. Alpha is masked
  // off, which makes opaque black count as empty.
  Ink InkIn(int x0, int y0, int w, int h) {
    Ink ink;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if ((Pixel(x, y) & 0xFFFFFF) != 0) {
          if (ink.top < 0) ink.top = y;
          ink.bottom = y;
          if (ink.left < 0 || x < ink.left) ink.left = x;
          ink.right = std::max(ink.right, x);
        }
    return ink;
  }

  // Kept after loading so that tests can open the same face at another size or cut it short.
  std::vector<std::uint8_t> bytes;
  Device device;
  std::unique_ptr<Canvas> canvas;
  FontSet fonts;
  // Borrowed from the set, so it must not be used once TearDown has cleared the fonts.
  Font* font = nullptr;
};

TEST_F(FontTest, MeasuresText) {
  EXPECT_EQ(font->TextWidth(""), 0);
  EXPECT_LT(0, font->TextWidth("A"));
  EXPECT_LT(font->TextWidth("A"), font->TextWidth("AA"));
  EXPECT_LT(font->TextWidth("AA"), font->TextWidth("AA AA"));
  EXPECT_GT(font->TextHeight("A"), 0);
  EXPECT_EQ(font->TextHeight(""), font->TextHeight("A"));  // an empty line is still a line
}

TEST_F(FontTest, SizeScalesWidthInProportion) {
  const int at20 = font->TextWidth("AAAA");
  ASSERT_TRUE(font->SetSize(40));
  EXPECT_EQ(font->Size(), 40);
  // Letter widths in whole pixels need not double exactly, hence the tolerance of one pixel for
  // each of the four letters.
  EXPECT_NEAR(font->TextWidth("AAAA"), 2 * at20, 4);
  // A refused size must leave the old one in force.
  EXPECT_FALSE(font->SetSize(0));
  EXPECT_EQ(font->Size(), 40);

  // Each width starts from the size the last one left, so the result must not depend on the size
  // before the call.
  for (int width : {9, 30, 57}) {
    SCOPED_TRACE("width " + std::to_string(width));
    ASSERT_TRUE(font->SetSizeForWidth("A", width));
    EXPECT_NEAR(font->TextWidth("A"), width, 1);
  }
  // Empty text is 0 wide at every size, so no size could make it 30.
  EXPECT_FALSE(font->SetSizeForWidth("", 30));
}

TEST_F(FontTest, GradientRunsFromTopToBottomColour) {
  struct Case {
    const char* what;
    Argb top, bottom;
  };
  const Case cases[] = {{"red to blue", 0xFFFF0000, 0xFF0000FF}, {"green to white", 0xFF00FF00, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device.Clear(kBlack);
    // The block character is solid, so one column through it shows the whole gradient without
    // gaps.
    font->TextOut(*canvas, 10.4f, 10.4f, "\xE2\x96\x88", c.top, c.bottom);  // full block
    const Ink ink = InkIn(0, 0, 60, 60);
    ASSERT_GE(ink.top, 10);  // drawn at the whole pixel
    ASSERT_GT(ink.bottom - ink.top, 8);
    // The middle column and the rows one pixel in keep clear of the softened edges.
    const int x = (ink.left + ink.right) / 2;
    const Argb top = Pixel(x, ink.top + 1), bottom = Pixel(x, ink.bottom - 1);
    // The shifts pick red, green and blue. With at least 9 steps from top to bottom, an even blend
    // moves a channel by at most 255 / 9, about 28, in one row, which is within the 40 allowed.
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(int((top >> shift) & 0xFF), int((c.top >> shift) & 0xFF), 40) << "top, shift " << shift;
      EXPECT_NEAR(int((bottom >> shift) & 0xFF), int((c.bottom >> shift) & 0xFF), 40) << "bottom, shift " << shift;
    }
  }
  // The gradient carries alpha too: a clear top colour leaves the top rows undrawn.
  device.Clear(kBlack);
  font->TextOut(*canvas, 10, 10, "\xE2\x96\x88", 0x00FFFFFF, kWhite);
  const Ink faded = InkIn(0, 0, 60, 60);
  device.Clear(kBlack);
  font->TextOut(*canvas, 10, 10, "\xE2\x96\x88", kWhite, kWhite);
  const Ink full = InkIn(0, 0, 60, 60);
  // Only the first rows fade to nothing. The bottom colour is the same in both drawings, so the
  // last inked row must match.
  EXPECT_GT(faded.top, full.top);
  EXPECT_EQ(faded.bottom, full.bottom);
}

TEST_F(FontTest, TitleLetteringOutlinesAndShadowsTheText) {
  const char* block = "\xE2\x96\x88";  // full block
  const int plainWidth = font->TextWidth(block), plainHeight = font->TextHeight(block);
  device.Clear(kBlack);
  font->TextOut(*canvas, 20, 20, block, kWhite, kWhite);
  const Ink plain = InkIn(0, 0, 100, 100);

  font->SetLettering(3, 4);
  // The outline of 3 is added on both sides but the shadow of 4 on one only: 2 * 3 + 4 = 10 pixels
  // more.
  EXPECT_EQ(font->TextWidth(block), plainWidth + 2 * 3 + 4);
  EXPECT_EQ(font->TextHeight(block), plainHeight + 2 * 3 + 4);
  std::string error;
  // The earlier font pointer is used again below, so adding a second font must leave it valid.
  ASSERT_TRUE(fonts.AddFromMemory("Plain40", bytes, 40, &error)) << error;
  // The extra stays 10 pixels at size 40; it does not double with the face.
  EXPECT_EQ(font->Resized(40)->TextWidth(block), fonts.Find("Plain40")->TextWidth(block) + 2 * 3 + 4)
      << "a resized face keeps the lettering";
  device.Clear(kBlack);
  font->TextOut(*canvas, 20, 20, block, kWhite, kWhite);
  const Ink lettered = InkIn(0, 0, 100, 100);
  // The white block moved in by the outline; dark ink round it, the shadow
  // reaching further down and right than the outline on the top and left.
  EXPECT_EQ(lettered.left, plain.left);
  // Two outlines alone would add exactly 6, so a wider result proves that the shadow is there.
  EXPECT_GT(lettered.right - lettered.left, plain.right - plain.left + 6);
  EXPECT_GT(lettered.bottom - plain.bottom, lettered.top - plain.top + 2);
  const int midY = (lettered.top + lettered.bottom) / 2;
  // One pixel in lies within the outline of 3; 3 + 4 = 7 pixels in lies well inside the white
  // block. The outline must be dark but not pure black, since InkIn would otherwise not see it and
  // left would fall on the block.
  const Argb rim = Pixel(lettered.left + 1, midY), inside = Pixel(lettered.left + 3 + 4, midY);
  EXPECT_LT(int((rim >> 16) & 0xFF), 0x40) << std::hex << rim;
  EXPECT_GT(int((inside >> 16) & 0xFF), 0xC0) << std::hex << inside;
}

TEST_F(FontTest, ResizedFontDrawsAnewNotFromItsCache) {
  device.Clear(kBlack);
  font->TextOut(*canvas, 0, 0, "A", kWhite, kWhite);
  const Ink small = InkIn(0, 0, 120, 120);
  ASSERT_TRUE(font->SetSize(60));
  device.Clear(kBlack);
  font->TextOut(*canvas, 0, 0, "A", kWhite, kWhite);
  const Ink big = InkIn(0, 0, 120, 120);
  // From size 20 to 60 the letter should grow about three times. Pictures kept from the old size
  // would leave the width unchanged; the factor 2 leaves room for rounding.
  EXPECT_GT(big.right - big.left, 2 * (small.right - small.left));
}

TEST_F(FontTest, LookupAndBadFonts) {
  EXPECT_EQ(fonts.Find("MAIN"), font);
  EXPECT_EQ(fonts.Find("missing"), nullptr);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int size;
  };
  const Case cases[] = {
      {"not a font", std::vector<std::uint8_t>(300, 0x5A), 20},
      {"empty", {}, 20},
      {"cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 200), 20},
      {"no size", bytes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The error must name the font, so that one bad entry among several can be found.
    EXPECT_FALSE(fonts.AddFromMemory("broken", c.file, c.size, &error));
    EXPECT_NE(error.find("broken"), std::string::npos) << error;
  }
  // Failed loads leave nothing behind: the count is still the one font from SetUp.
  EXPECT_EQ(fonts.Count(), 1);
  EXPECT_EQ(fonts.Find("broken"), nullptr);

  // A font that never opened measures and draws nothing.
  Font invalid("x", nullptr, 20);
  EXPECT_FALSE(invalid.Valid());
  EXPECT_EQ(invalid.TextWidth("A"), 0);
  // Passes by returning without a crash.
  invalid.TextOut(*canvas, 0, 0, "A", kWhite, kWhite);
}

TEST_F(FontTest, ArchiveFontsShareOneFileAndFailCleanly) {
  const fs::path dir = TempFolder();
  const std::string ttf(bytes.begin(), bytes.end());
  // Both entries name the same record at different sizes, so one file has to serve two fonts.
  WriteZip(dir / "fonts.fgg", {{"fonts.json", R"({"fonts":[{"name":"hellotext","record":"f/sans.ttf","size":40},
                                                  {"name":"text18","record":"f/sans.ttf","size":18}]})"},
                               {"f/sans.ttf", ttf}});
  Archive archive;
  ASSERT_TRUE(archive.Open((dir / "fonts.fgg").string())) << archive.Error();
  FontSet set;
  std::string error;
  ASSERT_TRUE(set.LoadFromArchive(archive, &error)) << error;
  ASSERT_EQ(set.Count(), 2);
  EXPECT_GT(set.Find("HelloText")->TextWidth("A"), set.Find("text18")->TextWidth("A"));

  struct Case {
    const char* what;
    std::string manifest;
    std::string mention;
  };
  const Case cases[] = {
      {"broken JSON", R"({"fonts":[)", "JSON"},
      {"no list", R"({"faces":[]})", "fonts"},
      {"missing record", R"({"fonts":[{"name":"ghost","record":"f/none.ttf","size":20}]})", "ghost"},
      {"bad size", R"({"fonts":[{"name":"tiny","record":"f/sans.ttf","size":-3}]})", "tiny"},
      {"size not a number", R"({"fonts":[{"name":"word","record":"f/sans.ttf","size":"big"}]})", "word"},
      {"not a font", R"({"fonts":[{"name":"junk","record":"f/junk.ttf","size":20}]})", "junk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The archive is truncated and written anew for each case, so no record carries over. The good
    // font is always in it, so the bad size cases can fail only on their size.
    WriteZip(dir / "bad.fgg", {{"fonts.json", c.manifest}, {"f/sans.ttf", ttf}, {"f/junk.ttf", "no font here"}});
    Archive bad;
    ASSERT_TRUE(bad.Open((dir / "bad.fgg").string())) << bad.Error();
    FontSet other;
    EXPECT_FALSE(other.LoadFromArchive(bad, &error));
    // The message must give both the archive and, below, the entry or part at fault.
    EXPECT_NE(error.find("bad.fgg"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
  }
}

}  // namespace
