// The level pictures keep the sizes and pattern counts the game's objects read
// from them: the hero swaps pictures without moving vertically, the ghost
// leaves after the tenth tumbling pattern, a spring's box is as wide as it is
// tall, pipe overlays cover their pipe, and every theme has its own set.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>

#include "art/art.h"

namespace {

struct Cell {
  int w, h, count;
};

class LevelArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    book_ = new art::ArtBook;
    art::DrawLevelArt(*book_);
  }
  static void TearDownTestSuite() {
    delete book_;
    book_ = nullptr;
  }

  static const art::Picture* Find(const std::string& name) { return book_->Find(name); }

  static Cell CellOf(const art::Picture& p) {
    const int w = cairo_image_surface_get_width(p.surface), h = cairo_image_surface_get_height(p.surface);
    if (p.patternWidth == 0) return {w, h, 1};
    return {p.patternWidth, p.patternHeight, p.patternCount};
  }

  static int AlphaAt(const art::Picture& p, int pattern, int x, int y) {
    cairo_surface_flush(p.surface);
    const Cell c = CellOf(p);
    const int columns = cairo_image_surface_get_width(p.surface) / c.w;
    const int px = (pattern % columns) * c.w + x, py = (pattern / columns) * c.h + y;
    const unsigned char* row =
        cairo_image_surface_get_data(p.surface) + py * cairo_image_surface_get_stride(p.surface);
    return row[px * 4 + 3];  // ARGB32, little-endian: alpha is the fourth byte
  }

  static art::ArtBook* book_;
};

art::ArtBook* LevelArt::book_ = nullptr;

TEST_F(LevelArt, PatternCountsAndSizesTheGameReadsAreThere) {
  struct Want {
    const char* name;
    int minCount;
    const char* archive;
  };
  const Want wants[] = {
      {"actor_walk", 8, "gdata"},   {"actor_front", 2, "gdata"}, {"actor_repair", 2, "gdata"},
      {"actor_dead1", 11, "gdata"},  // the ghost is made once the tumble passes pattern 9
      {"actor_dead2", 1, "gdata"},  {"fire2", 1, "gdata"},       {"Spring1", 6, "gdata"},
      {"htp_arrow", 1, "gdata"},    {"panel", 1, "gdata"},       {"panel_key", 1, "gdata"},
      {"heart", 1, "gdata"},        {"repair_bar", 1, "gdata"},  {"flow_bar", 1, "gdata"},
      {"2_img", 1, "gdata"},        {"3_img", 1, "gdata"},       {"preh0", 1, "data1"},
      {"endgame", 1, "data1"},
  };
  for (const Want& w : wants) {
    const art::Picture* p = Find(w.name);
    ASSERT_NE(p, nullptr) << w.name;
    EXPECT_GE(CellOf(*p).count, w.minCount) << w.name;
    EXPECT_EQ(p->archive, w.archive) << w.name;
  }
  const Cell panel = CellOf(*Find("panel"));
  EXPECT_EQ(panel.w, 800);
  for (const char* full : {"preh0", "endgame"}) {
    const Cell c = CellOf(*Find(full));
    EXPECT_EQ(c.w, 800) << full;
    EXPECT_EQ(c.h, 600) << full;
  }
}

TEST_F(LevelArt, HeroPicturesShareOneHeightSoTheFeetStayOnTheGround) {
  // Switching pictures keeps Y; the body box ends 4 px above the bottom of each.
  const int height = CellOf(*Find("actor_walk")).h;
  for (const char* name : {"actor_front", "actor_repair", "actor_dead1"})
    EXPECT_EQ(CellOf(*Find(name)).h, height) << name;
  EXPECT_LT(CellOf(*Find("actor_repair")).w, CellOf(*Find("actor_walk")).w);
}

TEST_F(LevelArt, TheNozzleTipIsWhereTheStreamStarts) {
  // The stream and the water balls start at (Width, 50) of the walking picture.
  const art::Picture& walk = *Find("actor_walk");
  const Cell c = CellOf(walk);
  for (int f = 0; f < c.count; ++f) {
    int best = 0;
    for (int y = 46; y <= 54; ++y)
      for (int x = c.w - 4; x < c.w; ++x) best = std::max(best, AlphaAt(walk, f, x, y));
    EXPECT_GT(best, 200) << "pattern " << f;
  }
}

TEST_F(LevelArt, SpringIsSquareAndRestsOnItsFirstAndLastPattern) {
  const art::Picture& spring = *Find("Spring1");
  const Cell c = CellOf(spring);
  EXPECT_EQ(c.w, c.h);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) ASSERT_EQ(AlphaAt(spring, 0, x, y), AlphaAt(spring, 5, x, y)) << x << "," << y;
}

TEST_F(LevelArt, PipeOverlaysHaveTheirPipesSize) {
  for (const std::string pipe : {"tube", "tube_h"}) {
    const art::Picture* base = Find(pipe);
    ASSERT_NE(base, nullptr) << pipe;
    const Cell c = CellOf(*base);
    // The hero must fit inside with 15 px to spare above and below its centre.
    EXPECT_GT(c.h, 30) << pipe;
    for (const char* n : {"1", "2", "3"}) {
      const art::Picture* overlay = Find(pipe + n);
      ASSERT_NE(overlay, nullptr) << pipe + n;
      EXPECT_EQ(CellOf(*overlay).w, c.w) << pipe + n;
      EXPECT_EQ(CellOf(*overlay).h, c.h) << pipe + n;
    }
  }
}

TEST_F(LevelArt, EveryThemeHasOpaqueBackgroundBubblesAndTiles) {
  for (int theme = 1; theme <= 4; ++theme) {
    const std::string t = std::to_string(theme);
    const art::Picture* bg = Find(t + "_bg");
    ASSERT_NE(bg, nullptr) << t;
    const Cell c = CellOf(*bg);
    ASSERT_EQ(c.w, 800);
    ASSERT_EQ(c.h, 600);
    // Drawn with blending off: any hole would show last frame's pixels.
    for (int y = 0; y < c.h; y += 3)
      for (int x = 0; x < c.w; x += 3) ASSERT_EQ(AlphaAt(*bg, 0, x, y), 255) << t << "_bg " << x << "," << y;
    // Ambient bubbles rise from their third pattern and die at their last.
    ASSERT_NE(Find(t + "_img2"), nullptr) << t;
    EXPECT_GT(CellOf(*Find(t + "_img2")).count, 3) << t;
    ASSERT_NE(Find(t + "_booble"), nullptr) << t;
    for (const char* tile : {"_floor", "_floor_l", "_floor_r", "_slope_up", "_slope_down", "_turn_r", "_turn_l",
                             "_block"})
      EXPECT_NE(Find(t + tile), nullptr) << t + tile;
  }
}

}  // namespace
