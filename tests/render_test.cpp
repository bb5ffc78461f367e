// Blend codes, picture sets, the canvas and screenshots, drawn headless on
// the software renderer and read back pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_raster.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_blend.h"
#include "platform/render/sdl_device.h"
#include "platform/render/sdl_image_set.h"
#include "platform/render/sdl_render.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// SDL allocates surfaces itself, so the smart pointer has to hand them back through
// SDL_FreeSurface instead of delete.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture from row-major 0xAARRGGBB pixels.
SurfacePtr Picture(int w, int h, const std::vector<Argb>& pixels) {
  // The surface owns its memory and its rows may be padded, so the copy below steps from row to
  // row by the pitch in bytes, not by w pixels.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = pixels[y * w + x];
  return s;
}

SurfacePtr Filled(int w, int h, Argb color) { return Picture(w, h, std::vector<Argb>(w * h, color)); }

// Encodes a surface as PNG bytes in memory, so that archives can be built without picture files on
// disk.
std::vector<std::uint8_t> Png(SDL_Surface* s) {
  // The memory stream cannot grow, so 1 MiB is set aside first; the tiny test pictures need far
  // less.
  std::vector<std::uint8_t> buffer(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
  // The 0 keeps the stream open after saving, because its position is still needed to learn the
  // length.
  EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
  // Writing started at 0, so the position now equals the number of bytes written, and the unused
  // rest is cut off.
  buffer.resize(std::size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  return buffer;
}

// Built from iterators rather than a C string, so the zero bytes inside a PNG are kept.
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Gives the running test an empty folder named after its suite and test. A second call within one
// test wipes what the first call's folder held, so callers keep the path. Names of parameterised
// tests contain slashes, which simply become nested folders.
fs::path TempFolder() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir =
      fs::path(testing::TempDir()) / "drainfall_render" / (std::string(info->test_suite_name()) + "." + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Writes a new zip holding the given name and content pairs. The assertions return from this
// helper alone, so a failure marks the test but the caller carries on.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& records) {
  int code = 0;
  // Truncating lets a test write the same file name again and again without records of the earlier
  // archive surviving.
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : records) {
    // The 0 leaves the bytes owned by the caller. libzip reads them when the archive is closed,
    // not here, so the loop binds the records by reference; copies would be gone by then.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
  }
  // Closing is what writes the file, so a failure to write shows up here.
  ASSERT_EQ(zip_close(z), 0);
}

// Picks one byte out of 0xAARRGGBB: shift 24 gives alpha, 16 red, 8 green and 0 blue.
std::uint8_t Channel(Argb c, int shift) { return (c >> shift) & 0xFF; }

// Formats a colour for failure messages, with the alpha masked off since the comparison ignores it
// too.
std::string Hex(Argb c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", unsigned(c & 0xFFFFFF));
  return text;
}

// Colours compared without alpha (the target's alpha is not shown), within a tolerance.
::testing::AssertionResult RgbNear(Argb actual, Argb expected, int tolerance = 2) {
  for (int shift : {16, 8, 0})
    if (std::abs(int(Channel(actual, shift)) - int(Channel(expected, shift))) > tolerance)
      return ::testing::AssertionFailure() << "got " << Hex(actual) << ", want " << Hex(expected);
  return ::testing::AssertionSuccess();
}

// Gives a test its own headless device, canvas and picture set, so nothing drawn or added carries
// over. Tests add pictures with Add, draw through the canvas and read the result back with Pixel.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes the framework skip the test body, so tests may rely on a
    // working renderer.
    ASSERT_TRUE(device.Initialize(DeviceOptions{.headless = true}, &error)) << error;
    canvas = std::make_unique<Canvas>(device.Renderer());
    images = std::make_unique<ImageSet>(device.Renderer());
    // The probes look at single pixels next to hard edges, where smoothing could mix in a
    // neighbour's colour.
    canvas->SetAntialias(false);
  }
  void TearDown() override {
    // The set and the canvas were made from the device's renderer, so they go while the device
    // still exists.
    images.reset();
    canvas.reset();
  }

  // Reads one pixel of the picture being drawn, before any Present. SDL carries out its queued
  // drawing before reading, so no flush is needed here.
  Argb Pixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    // The last argument is the row pitch in bytes: one pixel of 4 bytes.
    EXPECT_EQ(SDL_RenderReadPixels(plat::SdlOf(device.Renderer()), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
    return p;
  }

  // Adds a surface and returns the set's entry for it. Pattern sizes of 0 make the whole picture
  // one pattern, and a count of 0 takes as many patterns as there are full cells.
  Image* Add(const std::string& name, SurfacePtr surface, int pw = 0, int ph = 0, int count = 0) {
    std::string error;
    EXPECT_TRUE(plat::AddSurface(*images, name, surface.get(), pw, ph, count, &error)) << error;
    return images->Find(name);
  }

  // An archive of "good", a green 16 x 8 picture, and "cut", the same with its
  // pixels cut off after a sound header (patterns of 8 wide).
  fs::path GoodAndCutPictures() {
    const std::string png = Text(Png(Filled(16, 8, 0xFF00FF00).get()));
    const fs::path file = TempFolder() / "pics.fgg";
    // The first 33 bytes of a PNG are its signature and the header chunk with width and height.
    // Keeping 40 therefore leaves the size readable while the pixel data is gone.
    WriteZip(file, {{"images.json", R"({"images":[{"name":"good","record":"good.png"},
                                  {"name":"cut","record":"cut.png","pattern_width":8}]})"},
                    {"good.png", png},
                    {"cut.png", png.substr(0, 40)}});
    return file;
  }

  // Declared before the canvas and the set, so it is also destroyed after them.
  Device device;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<ImageSet> images;
};

// ---- blend codes

struct BlendCase {
  // One blend code with the SDL factors and operation it stands for, and the built-in mode
  // expected when a custom one is not used.
  BlendCode code;
  SDL_BlendFactor src, dst;
  SDL_BlendOperation op;
  SDL_BlendMode nearest;
};

// The three arguments of MakeBlendCode are source factor, destination factor and operation. For
// example (4, 1, 1) is source alpha, one and reverse subtract.
TEST(BlendCode, ComposesFactorsAndPicksNearestBuiltin) {
  const BlendCase cases[] = {
      {kBlendOpaque, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD, SDL_BLENDMODE_NONE},
      {kBlendAlpha, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
       SDL_BLENDMODE_BLEND},
      {kBlendAdd, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDMODE_ADD},
      {MakeBlendCode(1, 1, 0), SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDMODE_ADD},
      {kBlendMultiply, SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD, SDL_BLENDMODE_MOD},
      {MakeBlendCode(0, 2, 0), SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDOPERATION_ADD,
       SDL_BLENDMODE_MOD},
      // saturated source alpha has no SDL factor: plain source alpha stands in
      {MakeBlendCode(10, 1, 0), SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
       SDL_BLENDMODE_ADD},
      {MakeBlendCode(4, 1, 1), SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
       SDL_BLENDMODE_BLEND},
      {MakeBlendCode(4, 1, 2), SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_SUBTRACT,
       SDL_BLENDMODE_BLEND},
      {MakeBlendCode(9, 7, 3), SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA,
       SDL_BLENDOPERATION_MINIMUM, SDL_BLENDMODE_BLEND},
      {MakeBlendCode(6, 3, 4), SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
       SDL_BLENDOPERATION_MAXIMUM, SDL_BLENDMODE_BLEND},
      {MakeBlendCode(8, 9, 0), SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDOPERATION_ADD,
       SDL_BLENDMODE_BLEND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    // The same factors and operation are expected for colour and for alpha, hence the repeated
    // arguments.
    EXPECT_EQ(ComposeBlendCode(c.code), SDL_ComposeCustomBlendMode(c.src, c.dst, c.op, c.src, c.dst, c.op));
    // Zero with source colour and destination colour with zero both come to source times
    // destination, so both map to MOD. Codes with another operation than add fall back to ordinary
    // blending.
    EXPECT_EQ(NearestBuiltinBlend(c.code), c.nearest);
  }
}

// Valid factors run from 0 to 10 and operations from 0 to 4, so 11 and 5 are the first values
// outside. In the last code the bytes 4, 5 and 0 are in range by themselves; it is the 1 in the
// top byte that must be refused.
TEST(BlendCode, BytesOutsideTheTablesAreInvalid) {
  for (BlendCode code : {MakeBlendCode(11, 0, 0), MakeBlendCode(0, 11, 0), MakeBlendCode(4, 5, 5),
                         MakeBlendCode(255, 255, 255), BlendCode(0x01000504)}) {
    SCOPED_TRACE("code " + std::to_string(code));
    // A bad code is reported as invalid by the composing and the exact lookup, while the nearest
    // lookup still gives a usable mode, so a picture drawn with such a code appears blended.
    EXPECT_EQ(ComposeBlendCode(code), SDL_BLENDMODE_INVALID);
    EXPECT_EQ(NearestBuiltinBlend(code), SDL_BLENDMODE_BLEND);
    EXPECT_EQ(ExactBuiltinBlend(code), SDL_BLENDMODE_INVALID);
  }
}

// ---- picture sets

TEST_F(RenderTest, PatternGridAndIndexWrap) {
  // 100 / 30 leaves 3 columns and a strip 10 pixels wide that belongs to no pattern; 60 / 20 gives
  // 3 rows.
  Image* grid = Add("Grid", Filled(100, 60, kWhite), 30, 20);  // 3 x 3 full cells
  // An explicit count below the 9 cells also changes where indices wrap.
  Image* five = Add("five", Filled(100, 60, kWhite), 30, 20, 5);
  Image* whole = Add("whole", Filled(100, 60, kWhite));
  // Fatal, because the cases below dereference these pointers.
  ASSERT_TRUE(grid && five && whole);
  EXPECT_EQ(grid->patternCount, 9);
  EXPECT_EQ(grid->columns, 3);

  struct Case {
    const Image* image;
    int pattern;
    SDL_Rect rect;
  };
  // Indices wrap in both directions by the pattern count: with 9 patterns, 9 becomes 0 and both -1
  // and -10 become 8, at column 2 and row 2. With 5 patterns, -1 becomes 4, which is column 1 of
  // row 1, so (30, 20).
  const Case cases[] = {
      {grid, 0, {0, 0, 30, 20}},     {grid, 2, {60, 0, 30, 20}},  {grid, 4, {30, 20, 30, 20}},
      {grid, 8, {60, 40, 30, 20}},   {grid, 9, {0, 0, 30, 20}},   {grid, -1, {60, 40, 30, 20}},
      {grid, -10, {60, 40, 30, 20}}, {five, 5, {0, 0, 30, 20}},   {five, -1, {30, 20, 30, 20}},
      {whole, 0, {0, 0, 100, 60}},   {whole, 7, {0, 0, 100, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image->name + " pattern " + std::to_string(c.pattern));
    const Rect r = c.image->PatternRect(c.pattern);
    EXPECT_EQ(r.x, c.rect.x);
    EXPECT_EQ(r.y, c.rect.y);
    EXPECT_EQ(r.w, c.rect.w);
    EXPECT_EQ(r.h, c.rect.h);
  }
}

TEST_F(RenderTest, LookupIgnoresCaseAndNewestNameWins) {
  Image* first = Add("Cursor", Filled(4, 4, kWhite));
  Image* second = Add("CURSOR", Filled(8, 8, kWhite));
  // Adding a name that differs in case alone makes a new entry instead of overwriting the old one.
  EXPECT_NE(first, second);
  EXPECT_EQ(images->Find("cursor"), second);
  EXPECT_EQ(images->Find("nothing"), nullptr);
  // Two pictures have been added, so index 2 is one past the end. Lookup by index gives null there
  // and below zero rather than wrapping as patterns do.
  EXPECT_EQ(images->At(2), nullptr);
  EXPECT_EQ(images->At(-1), nullptr);
}

TEST_F(RenderTest, BadPatternSizesAreRefused) {
  struct Case {
    int pw, ph, count;
  };
  // On a 30 x 30 picture: a pattern too wide, one too high, a negative width, one pattern more
  // than the 9 cells of 10 x 10, and a negative count.
  const Case cases[] = {{40, 10, 0}, {10, 40, 0}, {-1, 10, 0}, {10, 10, 10}, {10, 10, -1}};
  auto surface = Filled(30, 30, kWhite);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph) + " count " + std::to_string(c.count));
    std::string error;
    EXPECT_FALSE(plat::AddSurface(*images, "bad", surface.get(), c.pw, c.ph, c.count, &error));
    EXPECT_NE(error.find("bad"), std::string::npos) << error;
    ImageSet sizes;  // the same checks when only sizes are kept
    // Emptied so that the message from the first attempt cannot satisfy the second check.
    error.clear();
    EXPECT_FALSE(sizes.AddSize("bad", 30, 30, c.pw, c.ph, c.count, &error));
    EXPECT_NE(error.find("bad"), std::string::npos) << error;
  }
  std::string error;
  // A missing surface, such as one that failed to load, is refused instead of making an empty
  // entry.
  EXPECT_FALSE(plat::AddSurface(*images, "none", nullptr, 0, 0, 0, &error));
  // A refused picture must leave no trace in the set.
  EXPECT_EQ(images->Count(), 0);
}

TEST_F(RenderTest, ArchiveLoadsPicturesWithPatterns) {
  const fs::path dir = TempFolder();
  // The strip has room for 32 / 8 = 4 patterns but declares 3, so the declared count has to win.
  // The second entry leaves the pattern fields out.
  WriteZip(dir / "pics.fgg", {{"images.json", R"({"images":[{"name":"strip","record":"img/strip.png","pattern_width":8,
               "pattern_height":8,"pattern_count":3},{"name":"Back","record":"img/back.png"}]})"},
                              {"img/strip.png", Text(Png(Filled(32, 8, kWhite).get()))},
                              {"img/back.png", Text(Png(Filled(20, 10, kWhite).get()))}});
  Archive archive;
  ASSERT_TRUE(archive.Open((dir / "pics.fgg").string())) << archive.Error();
  std::string error;
  ASSERT_TRUE(images->LoadFromArchive(archive, &error)) << error;
  ASSERT_EQ(images->Count(), 2);
  const Image* strip = images->Find("STRIP");
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->patternCount, 3);
  // Pattern 2 starts at 2 * 8 = 16.
  EXPECT_EQ(strip->PatternRect(2).x, 16);
  const Image* back = images->Find("back");
  ASSERT_NE(back, nullptr);
  // Without pattern fields the whole 20 x 10 picture is one pattern.
  EXPECT_EQ(back->patternCount, 1);
  EXPECT_EQ(back->PatternRect(0).w, 20);

  WriteZip(dir / "empty.fgg", {{"readme.txt", "no pictures here"}});
  Archive empty;
  ASSERT_TRUE(empty.Open((dir / "empty.fgg").string()));
  // An archive with no images.json counts as loaded with nothing to add. The count of 2 afterwards
  // shows that loading adds to a set and does not clear it first.
  EXPECT_TRUE(images->LoadFromArchive(empty, &error)) << error;
  EXPECT_EQ(images->Count(), 2);
}

// Archive pictures are sized at loading and decoded when first looked up; one
// whose header is sound but whose pixels are not simply has no texture then.
TEST_F(RenderTest, ArchivePicturesDecodeWhenFirstLookedUp) {
  Archive archive;
  ASSERT_TRUE(archive.Open(GoodAndCutPictures().string())) << archive.Error();
  std::string error;
  ASSERT_TRUE(images->LoadFromArchive(archive, &error)) << error;
  // The damaged picture counts as well: loading needs its header alone.
  ASSERT_EQ(images->Count(), 2);
  const Image* good = images->Find("good");
  ASSERT_NE(good, nullptr);
  EXPECT_NE(good->texture, nullptr);
  const Image* cut = images->Find("cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->texture, nullptr);
  // 16 pixels at a pattern width of 8 make two patterns.
  EXPECT_EQ(cut->patternCount, 2);  // the grid came from the header
  device.Clear(kBlack);
  // Drawing a picture without a texture is allowed and leaves the black background, as the pixel
  // at (4, 4) shows; the good one starts at x = 20 and covers (24, 4).
  canvas->Draw(cut, 0, 0, 0, kBlendAlpha);
  canvas->Draw(good, 0, 20, 0, kBlendAlpha);
  EXPECT_TRUE(RgbNear(Pixel(4, 4), 0x000000));
  EXPECT_TRUE(RgbNear(Pixel(24, 4), 0x00FF00));
  EXPECT_EQ(images->Find("cut"), cut);  // looked up again: no second try
}

// Without a renderer a set keeps names, sizes and grids and never decodes;
// its pictures, like a canvas without a renderer, draw nothing.
TEST_F(RenderTest, SetWithoutRendererKeepsSizesOnly) {
  Archive archive;
  ASSERT_TRUE(archive.Open(GoodAndCutPictures().string())) << archive.Error();
  // Collects what is logged while the sizes are loaded and looked up, so the test can show that a
  // set without a renderer has nothing to complain about, even for the damaged picture.
  std::vector<std::string> logged;
  const plat::LogSink old = plat::SetLogSink([&](plat::LogLevel, const std::string& text) { logged.push_back(text); });
  ImageSet sizes;
  std::string error;
  ASSERT_TRUE(sizes.LoadFromArchive(archive, &error)) << error;
  // 6 x 2 pixels cut into 2 x 2 patterns give the three patterns expected below.
  const std::vector<Argb> pixels(6 * 2, kWhite);
  ASSERT_TRUE(sizes.AddPixels("strip", pixels.data(), 6, 2, 2, 2, 0, &error)) << error;
  // The picture has four cells of 10 x 10 but three are asked for; pattern 2 begins at x = 20.
  ASSERT_TRUE(sizes.AddSize("blank", 40, 10, 10, 10, 3, &error)) << error;
  for (const char* name : {"good", "cut", "strip", "blank"}) EXPECT_EQ(sizes.Find(name)->texture, nullptr) << name;
  EXPECT_EQ(sizes.Find("cut")->patternCount, 2);  // sized from the header, never decoded
  EXPECT_EQ(sizes.Find("good")->PatternRect(0).w, 16);
  EXPECT_EQ(sizes.Find("strip")->patternCount, 3);
  EXPECT_EQ(sizes.Find("blank")->PatternRect(2).x, 20);
  plat::SetLogSink(old);
  // The message after the check is evaluated on failure alone, when the list has a first entry.
  EXPECT_TRUE(logged.empty()) << logged.front();

  // A canvas without a renderer accepts calls but keeps no state: the clip just set is not
  // reported back.
  Canvas blind;
  Rect clip{};
  blind.SetClip(Rect{0, 0, 10, 10});
  EXPECT_FALSE(blind.GetClip(&clip));
  blind.Draw(sizes.Find("good"), 0, 0, 0, kBlendAlpha);
  blind.FillRect(FRect{0, 0, 10, 10}, kWhite);
}

TEST_F(RenderTest, PixelsDrawAsGiven) {
  const Argb red = 0xFFFF0000, blue = 0xFF0000FF;
  // Given row by row, 4 wide and 2 high, so the left 2 x 2 cell is red and the right one blue.
  const std::vector<Argb> pixels = {red, red, blue, blue, red, red, blue, blue};  // two 2 x 2 patterns
  std::string error;
  ASSERT_TRUE(images->AddPixels("two", pixels.data(), 4, 2, 2, 2, 0, &error)) << error;
  // Null pixels are refused just like a null surface.
  EXPECT_FALSE(images->AddPixels("none", nullptr, 4, 2, 0, 0, 0, &error));
  const Image* two = images->Find("two");
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two->texture, nullptr);
  device.Clear(kBlack);
  canvas->Draw(two, 1, 10, 10, kBlendAlpha);
  Rect clip{};
  // With no clip set there is no rectangle to report, and the result says so.
  EXPECT_FALSE(canvas->GetClip(&clip));
  // The clip ends before x = 11, so of the red pattern drawn at x = 10 the column 10 remains and
  // the column 11 is cut.
  canvas->SetClip(Rect{0, 0, 11, 20});
  ASSERT_TRUE(canvas->GetClip(&clip));
  EXPECT_EQ(clip.w, 11);
  canvas->Draw(two, 0, 10, 12, kBlendAlpha);  // only its left column shows
  canvas->ResetClip();
  // This blue pixel was drawn before the clip was set, so the clip must not have affected it.
  EXPECT_TRUE(RgbNear(Pixel(11, 11), 0x0000FF));
  EXPECT_TRUE(RgbNear(Pixel(10, 13), 0xFF0000));
  EXPECT_TRUE(RgbNear(Pixel(11, 13), 0x000000));
}

TEST_F(RenderTest, BrokenManifestsFailWithTheArchiveAndPictureNamed) {
  const std::string png = Text(Png(Filled(16, 16, kWhite).get()));
  // Shared by most manifests as their first entry, so the failure happens after one picture has
  // already been accepted.
  const std::string good = R"({"name":"good","record":"good.png"})";
  struct Case {
    const char* what;
    std::string manifest;
    std::string mention;  // besides the archive's name
  };
  // Each case names a word its message must contain. For the entry without a record this is "2",
  // its place in the list counted from one; 17 is one pixel wider than the 16 pixel picture.
  const Case cases[] = {
      {"broken JSON", R"({"images":[{"name":)", "JSON"},
      {"no list", R"({"pictures":[]})", "images"},
      {"entry without record", R"({"images":[)" + good + R"(,{"name":"lost"}]})", "2"},
      {"missing record", R"({"images":[)" + good + R"(,{"name":"ghost","record":"none.png"}]})", "ghost"},
      {"pattern wider than the picture",
       R"({"images":[)" + good + R"(,{"name":"wide","record":"good.png","pattern_width":17}]})", "wide"},
      {"pattern size not a number",
       R"({"images":[)" + good + R"(,{"name":"odd","record":"good.png","pattern_width":"big"}]})", "odd"},
      {"undecodable picture", R"({"images":[)" + good + R"(,{"name":"junk","record":"junk.png"}]})", "junk"},
  };
  const fs::path dir = TempFolder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "broken.fgg";
    // The junk record begins like a PNG but has no readable header, so it fails while loading,
    // unlike a picture whose pixels alone are cut off.
    WriteZip(file, {{"images.json", c.manifest}, {"good.png", png}, {"junk.png", "\x89PNG but not really"}});
    Archive archive;
    ASSERT_TRUE(archive.Open(file.string())) << archive.Error();
    // Without this a "good" picture left from an earlier case would satisfy the lookup at the end.
    images->Clear();
    std::string error;
    EXPECT_FALSE(images->LoadFromArchive(archive, &error));
    // Several archives may be loaded in a run, so the message has to tell which one is broken.
    EXPECT_NE(error.find("broken.fgg"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    // Pictures before the failing one stay.
    if (c.manifest.find(good) != std::string::npos) {
      // A failed load is not rolled back: callers may find part of the archive's pictures in the
      // set.
      EXPECT_NE(images->Find("good"), nullptr);
    }
  }
}

// ---- drawing

TEST_F(RenderTest, BlendCodesOnPixels) {
  struct Case {
    const char* what;
    Argb background, texel, tint;
    BlendCode blend;
    Argb expected;
  };
  // Alpha 0x80 is 128 of 255: red over blue gives 128 red and 127 blue, so 0x80007F. The additive
  // cases add 0x64 to 0x64 for 0xC8; with alpha, 0xC8 is first halved to 0x64. Multiply takes 0xC8
  // * 0x80 / 255, about 0x64, keeps green at 0x64 and drops blue to 0.
  const Case cases[] = {
      {"opaque ignores alpha", 0xFF0000FF, 0x80FF0000, kWhite, kBlendOpaque, 0xFF0000},
      {"alpha blends", 0xFF0000FF, 0x80FF0000, kWhite, kBlendAlpha, 0x80007F},
      {"tint multiplies", 0xFF000000, kWhite, 0xFF00FF00, kBlendAlpha, 0x00FF00},
      {"tint alpha fades", 0xFF000000, kWhite, 0x80FFFFFF, kBlendAlpha, 0x808080},
      {"additive", 0xFF640000, 0xFF643200, kWhite, kBlendAdd, 0xC83200},
      {"additive by alpha", 0xFF640000, 0x80C80000, kWhite, kBlendAdd, 0xC80000},
      {"multiply", 0xFFC86432, 0xFF80FF00, kWhite, kBlendMultiply, 0x646400},
      {"invalid code falls back to alpha", 0xFF0000FF, 0x80FF0000, kWhite, 0xFFFFFFFF, 0x80007F},
  };
  // SDL's drawing and our own into the device's picture; a new picture in
  // place of a cleared one must not be drawn from the old one's pixels.
  for (bool own : {false, true}) {
    // The same expected colours serve both ways of drawing, so a difference between them fails
    // here.
    canvas->SetOwnRaster(own);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (own ? ", own raster" : ", SDL"));
      images->Clear();
      Image* image = Add("dot", Filled(4, 4, c.texel));
      device.Clear(c.background);
      canvas->DrawColor(image, 0, 10, 10, c.tint, c.blend);
      // One pixel in from the corner of the 4 x 4 picture, clear of its edges.
      EXPECT_TRUE(RgbNear(Pixel(11, 11), c.expected));
      EXPECT_TRUE(RgbNear(Pixel(15, 11), c.background));  // just right of the picture
    }
  }
}

TEST_F(RenderTest, PatternsPartsAndStretch) {
  // Two 4x4 patterns: red, then green; the green one has a blue top-right quarter.
  std::vector<Argb> px(8 * 4, 0xFFFF0000);
  // Fills the right cell alone; x from 6 and y below 2 is that cell's top-right quarter.
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) px[y * 8 + x] = (x >= 6 && y < 2) ? 0xFF0000FF : 0xFF00FF00;
  Image* image = Add("pair", Picture(8, 4, px), 4, 4);
  device.Clear(kBlack);
  canvas->Draw(image, 1, 20, 20, kBlendOpaque);
  canvas->Draw(image, 2, 40, 20, kBlendOpaque);  // wraps to the red one
  // The source rectangle counts from the pattern's own corner, not the picture's, so (2, 0) in
  // pattern 1 is the blue quarter.
  canvas->DrawPart(image, 1, Rect{2, 0, 2, 2}, 60, 20, kWhite, kBlendOpaque);
  canvas->DrawPart(image, 1, Rect{2, 0, 9, 9}, 80, 20, kWhite, kBlendOpaque);  // cut to the pattern
  // The 4 x 4 pattern is stretched to 16 x 8 and so covers x 100 to 115 and y 20 to 27; the last
  // two probes sit on its far corner and one pixel beyond.
  canvas->DrawStretch(image, 0, FRect{100, 20, 16, 8}, kWhite, kBlendOpaque);

  EXPECT_TRUE(RgbNear(Pixel(21, 23), 0x00FF00));
  EXPECT_TRUE(RgbNear(Pixel(23, 20), 0x0000FF));
  EXPECT_TRUE(RgbNear(Pixel(41, 21), 0xFF0000));
  EXPECT_TRUE(RgbNear(Pixel(60, 20), 0x0000FF));
  EXPECT_TRUE(RgbNear(Pixel(61, 21), 0x0000FF));
  EXPECT_TRUE(RgbNear(Pixel(62, 20), 0x000000));
  EXPECT_TRUE(RgbNear(Pixel(60, 22), 0x000000));
  // The requested 9 x 9 part is cut to the 2 x 4 pixels left in the pattern, drawn at their own
  // size: (81, 23) is its last pixel and x = 82 is already outside.
  EXPECT_TRUE(RgbNear(Pixel(81, 3 + 20), 0x00FF00));  // the part's lower half, inside the pattern
  EXPECT_TRUE(RgbNear(Pixel(82, 20), 0x000000));      // nothing of the neighbouring pattern
  EXPECT_TRUE(RgbNear(Pixel(115, 27), 0xFF0000));
  EXPECT_TRUE(RgbNear(Pixel(116, 27), 0x000000));
}

TEST_F(RenderTest, RotateMirrorAndFlip) {
  // 16x12: red left half, green right half, four blue bottom rows mark "down".
  // Probes stay a pixel or more inside each band: the software renderer's
  // rotation may sample half a texel off.
  std::vector<Argb> px(16 * 12);
  // The row test comes first, so the blue band runs across both halves.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) px[y * 16 + x] = y >= 8 ? 0xFF0000FF : x < 8 ? 0xFFFF0000 : 0xFF00FF00;
  Image* image = Add("arrow", Picture(16, 12, px));
  struct Case {
    const char* what;
    float angle, scale;
    bool mirror, flip;
    int dx, dy;  // a point relative to the centre
    Argb expected;
  };
  // Angles are in radians and turn clockwise on screen, where y grows downwards.
  const float quarter = std::numbers::pi_v<float> / 2;
  // A quarter turn takes a point (x, y) from the centre to (-y, x), so the left half ends up on
  // top and the bottom rows on the left. At scale 2 the half width is 16: -14 lies inside and -18
  // outside. At scale -1 the probe (-5, -5) shows what was at (5, 5), a blue row.
  const Case cases[] = {
      {"plain left", 0, 1, false, false, -5, -2, 0xFF0000},
      {"plain right", 0, 1, false, false, 4, -2, 0x00FF00},
      {"mirror swaps sides", 0, 1, true, false, -5, -2, 0x00FF00},
      {"flip moves the bottom rows up", 0, 1, false, true, 2, -5, 0x0000FF},
      {"quarter turn clockwise puts the left on top", quarter, 1, false, false, 0, -6, 0xFF0000},
      {"quarter turn puts the bottom rows on the left", quarter, 1, false, false, -4, 0, 0x0000FF},
      {"scale 2 reaches further", 0, 2, false, false, -14, -6, 0xFF0000},
      {"scale 2 ends at its edge", 0, 2, false, false, -18, -6, 0x000000},
      {"negative scale turns half round", 0, -1, false, false, -5, -5, 0x0000FF},
  };
  // Opaque through SDL; alpha blending (the picture is opaque: the same
  // pixels) through our own raster too.
  for (BlendCode blend : {kBlendOpaque, kBlendAlpha}) {
    for (bool own : {false, true}) {
      canvas->SetOwnRaster(own);
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (own ? ", own raster" : ", SDL") + " blend " + std::to_string(blend));
        // Cleared for each case so that a picture from the case before cannot answer a probe that
        // expects black.
        device.Clear(kBlack);
        // The position is the centre of the picture, not its corner, which is why the probes are
        // offsets from (100, 100).
        canvas->DrawRotate(image, 0, 100, 100, c.angle, c.scale, kWhite, blend, c.mirror, c.flip);
        EXPECT_TRUE(RgbNear(Pixel(100 + c.dx, 100 + c.dy), c.expected));
      }
    }
  }
}

TEST_F(RenderTest, QuadsLandWhereAndHowTheySay) {
  // Two 8x4 patterns: white left / grey right, then all green.
  std::vector<Argb> px(8 * 8, 0xFF00FF00);
  // The first 32 pixels are the four upper rows, which make up pattern 0; the rest stays green as
  // pattern 1.
  for (int i = 0; i < 8 * 4; ++i) px[i] = (i % 8) < 4 ? 0xFFFFFFFF : 0xFF808080;
  Image* image = Add("spark", Picture(8, 8, px), 8, 4);
  const float quarter = std::numbers::pi_v<float> / 2;
  // The fields are centre x and y, angle, scale, pattern and tint. The quads stand 100 pixels
  // apart, so no probe can be touched by two of them.
  const Canvas::Quad quads[] = {
      {50, 50, 0, 1, 0, 0xFFFF0000},     // red tint: left half red, right half dark red
      {150, 50, quarter, 1, 0, kWhite},  // white half on top
      {250, 50, 0, 3, 0, 0xFF0000FF},    // 24 x 12
      {350, 50, 0, 1, 1, kWhite},        // the green pattern
      {450, 50, 0, 1, 3, 0x80FFFFFF},    // pattern 3 wraps to green; half alpha
      {550, 50, 0, -1, 0, 0xFFFF0000},   // a negative scale turns it half round
  };
  struct Probe {
    int x, y;
    Argb expected;
  };
  // The first quad covers x 46 to 53: 47 is white times red, 52 grey times red, 56 is past it.
  // Turned by a quarter, the second is 4 wide and 8 high, so 154 is outside. The third reaches
  // from 238 to 261, so 239 is in and 236 out. The last one has its grey half on the left.
  const Probe probes[] = {
      {47, 49, 0xFF0000},  {52, 49, 0x800000},  {56, 50, 0x000000},  {150, 47, 0xFFFFFF}, {150, 52, 0x808080},
      {154, 50, 0x000000}, {239, 45, 0x0000FF}, {236, 50, 0x000000}, {350, 50, 0x00FF00}, {450, 50, 0x008000},
      {100, 50, 0x000000}, {547, 51, 0x800000}, {552, 51, 0xFF0000},
  };
  // Every way to the picture puts the same pixels down: SDL's two, and our own.
  for (bool own : {false, true}) {
    canvas->SetOwnRaster(own);
    for (bool oneByOne : {false, true}) {
      // Switches between handing SDL the quads in one call and drawing them separately; both must
      // look alike.
      canvas->SetQuadsOneByOne(oneByOne);
      device.Clear(kBlack);
      canvas->DrawQuads(image, quads, kBlendAlpha);
      for (const auto& p : probes) {
        SCOPED_TRACE("at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                     (oneByOne ? " one by one" : " one call") + (own ? ", own raster" : ""));
        // The tolerance is a little wider than usual because the ways of drawing may round
        // differently.
        EXPECT_TRUE(RgbNear(Pixel(p.x, p.y), p.expected, 3));
      }
    }
  }
}

TEST_F(RenderTest, OwnRasterKeepsTheClipAndTheOrderOfDrawing) {
  // The rest of the test is about mixing two ways of drawing, which needs our own raster switched
  // on by default here.
  ASSERT_TRUE(canvas->OwnRaster());  // a headless device draws into a picture it holds
  Image* image = Add("white", Filled(8, 8, kWhite));
  device.Clear(kBlack);
  // SDL draws the red square (queued), ours the white one over it, SDL the green bar last.
  canvas->FillRect(FRect{10, 10, 20, 20}, 0xFFFF0000, kBlendOpaque);
  // Our raster writes into the picture directly, while the red square may still be waiting in
  // SDL's queue. The queue has to be carried out first, or the red would land on top of the white.
  canvas->DrawColor(image, 0, 12, 12, kWhite, kBlendAlpha);
  // Drawn by SDL again, so it must go over pixels that our raster put there without SDL's
  // knowledge.
  canvas->FillRect(FRect{10, 14, 20, 2}, 0xFF00FF00, kBlendOpaque);
  // A quad and a tinted copy across the clip's edge are cut there.
  canvas->SetClip(Rect{100, 100, 10, 10});
  // Centred on the clip's corner and 16 pixels across, the quad would reach about 8 pixels to each
  // side, so three quarters of it must be cut.
  const Canvas::Quad quad{100, 100, 0.3f, 2, 0, kWhite};
  canvas->DrawQuads(image, std::span(&quad, 1), kBlendAdd);
  // Covers 106 to 113 in both directions, of which the clip leaves 106 to 109.
  canvas->DrawColor(image, 0, 106, 106, 0xFF0000FF, kBlendAlpha);
  canvas->ResetClip();
  EXPECT_TRUE(RgbNear(Pixel(11, 11), 0xFF0000));
  EXPECT_TRUE(RgbNear(Pixel(13, 13), 0xFFFFFF));
  EXPECT_TRUE(RgbNear(Pixel(13, 14), 0x00FF00));
  EXPECT_TRUE(RgbNear(Pixel(102, 102), 0xFFFFFF));
  // This point and the next lie inside the turned quad but left of the clip and above it, so white
  // here would mean that our raster ignores the clip.
  EXPECT_TRUE(RgbNear(Pixel(98, 102), 0x000000));
  EXPECT_TRUE(RgbNear(Pixel(102, 98), 0x000000));
  EXPECT_TRUE(RgbNear(Pixel(108, 108), 0x0000FF));
  // Inside the tinted copy but right of the clip.
  EXPECT_TRUE(RgbNear(Pixel(111, 108), 0x000000));
}

// The vector loops are a faster way to the same sums: on random pictures,
// placements, tints and modes they leave the target exactly as the plain
// loops do (soft edges, faint texels, the saturating add and the borders of
// a pattern included).
TEST(Raster, VectorLoopsGiveThePlainLoopsPixels) {
  // With no vector loops both runs would use the same code and the comparison would prove nothing.
  if (!plat::raster::HasVectorLoops()) GTEST_SKIP() << "no vector instructions in this build";
  namespace raster = plat::raster;
  // A fixed seed makes a failing round repeatable on the same build.
  std::mt19937 random(7);
  auto byte = [&] { return std::uint32_t(random() & 0xFF); };
  // A picture of four 16x16 patterns: a soft dot, noise, opaque noise and a
  // mostly empty one.
  constexpr int kSize = 32;
  std::vector<std::uint32_t> straight(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Splits the picture into its four cells: px and py count within a cell, and quarter is 0
      // and 1 in the upper row, 2 and 3 in the lower.
      const int px = x % 16, py = y % 16, quarter = (y / 16) * 2 + x / 16;
      std::uint32_t alpha = 0;
      // Alpha falls by 36 for each pixel of distance from the cell's centre and reaches 0 about 7
      // pixels out, which gives soft edges and clear corners.
      if (quarter == 0) alpha = std::uint32_t(std::max(0.0, 255 - 36 * std::hypot(px - 7.5, py - 7.5)));
      if (quarter == 1) alpha = byte();
      if (quarter == 2) alpha = 255;
      // About one texel in nine gets a random alpha, so runs of empty texels alternate with single
      // visible ones.
      if (quarter == 3) alpha = random() % 9 == 0 ? byte() : 0;
      straight[std::size_t(y * kSize + x)] = (alpha << 24) | (byte() << 16) | (byte() << 8) | byte();
    }
  // The raster works on texels whose colours are already multiplied by their alpha, so the
  // straight colours are converted once for both runs.
  const raster::Texels texels = raster::Premultiplied(straight.data(), kSize, kSize, kSize);
  std::vector<std::uint32_t> background(64 * 48);
  // Alpha is random as well, because the comparison at the end covers whole 32-bit pixels.
  for (auto& p : background) p = (byte() << 24) | (byte() << 16) | (byte() << 8) | byte();
  // No tint, half alpha, colour alone, colour with low alpha, the faintest alpha of 1, and a dark
  // mix.
  const plat::Argb tints[] = {kWhite, 0x80FFFFFF, 0xFF3080FF, 0x40FF0000, 0x01FFFFFF, 0xC0102030};
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // One of the four cells; its neighbours hold different texels, so a read across the border
    // would change the result.
    const plat::Rect source{int(random() % 2) * 16, int(random() % 2) * 16, 16, 16};
    const plat::Argb tint = tints[random() % std::size(tints)];
    const auto mode = random() % 2 ? raster::Mode::kBlend : raster::Mode::kAdd;
    const bool smooth = random() % 2;
    // On the 64 x 48 target these positions put quads inside, across the edges and fully outside.
    // Sizes go down to half a pixel, and the angles cover more than a full turn both ways.
    std::uniform_real_distribution<float> at(-10, 74), size(0.5f, 30), angle(-7, 7);
    raster::Placement where{at(random), at(random), size(random), size(random), angle(random)};
    where.mirror = random() % 2, where.flip = random() % 2;
    // From -16, where the 16 pixel copy lies wholly off the target, to the target's last column
    // and row.
    const int x = int(random() % 80) - 16, y = int(random() % 64) - 16;
    // Both start from the same background in each round, so a difference cannot come from an
    // earlier one.
    std::vector<std::uint32_t> plain = background, vector = background;
    for (auto* pixels : {&plain, &vector}) {
      // The switch is shared by the whole raster, so it is set again before each of the two runs.
      raster::UseVectorLoops(pixels == &vector);
      // The clip is smaller than the 64 x 48 pixels, so a vector loop that writes past its end
      // shows up in the margin instead of leaving the buffer unnoticed.
      const raster::Target target{pixels->data(), 64, plat::Rect{2, 3, 60, 43}};
      raster::DrawQuad(target, texels, source, where, tint, mode, smooth);
      // The copy goes over what the quad left, so both routines are compared in one round.
      raster::Copy(target, texels, source, x, y, tint, mode);
    }
    // Put back before the comparison, which may leave the test, so that later tests run with the
    // vector loops on.
    raster::UseVectorLoops(true);
    // Compared exactly, without the tolerance used elsewhere: the two loops must agree to the last
    // bit.
    ASSERT_EQ(plain, vector);
  }
}

TEST_F(RenderTest, NullPicturesDrawNothingAndClipHolds) {
  device.Clear(0xFF102030);
  // A quad that would be visible at the probed point if the null picture were drawn as plain
  // colour.
  const Canvas::Quad quad{10, 10, 0, 1, 0, kWhite};
  canvas->Draw(nullptr, 0, 0, 0, kBlendOpaque);
  canvas->DrawColor(nullptr, 0, 0, 0, kWhite, kBlendAlpha);
  canvas->DrawPart(nullptr, 0, Rect{0, 0, 5, 5}, 0, 0, kWhite, kBlendAlpha);
  canvas->DrawStretch(nullptr, 0, FRect{0, 0, 50, 50}, kWhite, kBlendAlpha);
  canvas->DrawRotate(nullptr, 0, 10, 10, 1, 1, kWhite, kBlendAlpha);
  canvas->DrawQuads(nullptr, std::span(&quad, 1), kBlendAlpha);
  Image empty;  // a picture whose texture never loaded
  canvas->Draw(&empty, 0, 0, 0, kBlendOpaque);
  // Zero tolerance: even a faint trace from one of the calls above would fail.
  EXPECT_TRUE(RgbNear(Pixel(10, 10), 0x102030, 0));

  canvas->SetClip(Rect{100, 100, 10, 10});
  // The fill spans 90 to 119 but the clip keeps 100 to 109, which the probes at 95, 105 and 112
  // check from both sides.
  canvas->FillRect(FRect{90, 90, 30, 30}, 0xFFFFFFFF, kBlendOpaque);
  canvas->ResetClip();
  canvas->FrameRect(FRect{200, 200, 10, 10}, 0xFF00FF00);
  canvas->Line(300, 300, 310, 300, 0xFFFF0000);
  EXPECT_TRUE(RgbNear(Pixel(105, 105), 0xFFFFFF));
  EXPECT_TRUE(RgbNear(Pixel(95, 105), 0x102030));
  EXPECT_TRUE(RgbNear(Pixel(112, 105), 0x102030));
  EXPECT_TRUE(RgbNear(Pixel(200, 205), 0x00FF00));
  // The inside of a frame stays untouched; just its border is drawn.
  EXPECT_TRUE(RgbNear(Pixel(205, 205), 0x102030));
  // Probed in the middle, so the test does not depend on whether the line's end points are drawn.
  EXPECT_TRUE(RgbNear(Pixel(305, 300), 0xFF0000));
}

// ---- screenshots

class ScreenshotTest : public ::testing::TestWithParam<bool> {};

// Runs once for each kind of device. A shot has to come from the last presented frame even though
// the next is under way, and taking it must not disturb that next frame.
TEST_P(ScreenshotTest, WritesTheLastPresentedPicture) {
  // Headless draws on a surface; a window (dummy video driver) draws through render targets.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  // Created after the driver name is in the environment, because SDL reads it when video starts; a
  // driver already chosen there is kept.
  Device device;
  std::string error;
  ASSERT_TRUE(device.Initialize(DeviceOptions{.headless = GetParam()}, &error)) << error;
  Canvas canvas(device.Renderer());
  device.Clear(0xFF204060);
  canvas.FillRect(FRect{10, 20, 5, 5}, 0xFFFF8000, kBlendOpaque);
  device.Present();
  // Drawing of the next frame has begun: the shot still shows the presented one.
  device.Clear(0xFFFFFFFF);
  // This clip stays set while the shot is taken: it must neither cut the shot nor be lost through
  // it.
  canvas.SetClip(Rect{0, 0, 400, 300});

  const fs::path file = TempFolder() / "shot.png";
  ASSERT_TRUE(device.SaveScreenshot(file.string(), &error)) << error;
  SurfacePtr loaded(IMG_Load(file.c_str()));
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader picks its own pixel format, so the picture is converted before its pixels are read
  // as 32-bit ARGB.
  SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_EQ(shot->w, Device::kWidth);
  ASSERT_EQ(shot->h, Device::kHeight);
  auto at = [&](int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch)[x];
  };
  // The square covers x 10 to 14, so 12 is inside and 16 outside. The far corner shows that the
  // whole frame was saved, beyond the 400 x 300 clip.
  EXPECT_TRUE(RgbNear(at(12, 22), 0xFF8000, 0));
  EXPECT_TRUE(RgbNear(at(16, 22), 0x204060, 0));
  EXPECT_TRUE(RgbNear(at(799, 599), 0x204060, 0));

  // The frame being drawn keeps its clip across the read-back.
  canvas.FillRect(FRect{0, 0, 800, 600}, 0xFF000000, kBlendOpaque);
  // The frame presented now is the white one begun before the shot, with black added inside the
  // clip.
  device.Present();
  // The returned surface belongs to the caller, so it goes straight into the owning pointer.
  SurfacePtr second(plat::CapturePresented(device, &error));
  ASSERT_NE(second, nullptr) << error;
  const Uint32 inside = static_cast<Uint32*>(second->pixels)[0];
  const Uint32 outside = reinterpret_cast<Uint32*>(static_cast<Uint8*>(second->pixels) + 599 * second->pitch)[799];
  EXPECT_TRUE(RgbNear(inside, 0x000000, 0));
  // Had the read-back dropped the clip, the full-size black fill would have covered this last
  // pixel too.
  EXPECT_TRUE(RgbNear(outside, 0xFFFFFF, 0));

  // Missing folders are not created: the save fails and explains itself in the error text.
  EXPECT_FALSE(device.SaveScreenshot((file.parent_path() / "no" / "such" / "dir.png").string(), &error));
  EXPECT_FALSE(error.empty());
}

// Names the two runs by their parameter, so a failure report tells which device it concerns.
INSTANTIATE_TEST_SUITE_P(Device, ScreenshotTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Window"; });

}  // namespace
