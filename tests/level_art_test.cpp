// The level pictures keep the sizes and pattern counts the game's objects read
// from them: the hero swaps pictures without moving vertically, the ghost
// leaves after the tenth tumbling pattern, a spring's box is as wide as it is
// tall, pipe overlays cover their pipe, and every theme has its own set.
// Monsters stand on the row the game puts on the floor and nothing is cut off
// at a cell's edge; bonuses stay clear of their cell's rim, so they sit inside
// the bubble.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>

#include "art/art.h"
#include "common/monster_kinds.h"

namespace {

struct Cell {
  int w, h, count;
};

class LevelArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    book_ = new art::ArtBook;
    art::DrawLevelArt(*book_);
    art::DrawMonsterArt(*book_);
    art::DrawBonusArt(*book_);
  }
  static void TearDownTestSuite() {
    delete book_;
    book_ = nullptr;
  }

  static const art::Picture* Find(const std::string& name) { return book_->Find(name); }

  static Cell CellOf(const art::Picture& p) {
    const int w = cairo_image_surface_get_width(p.surface.get()), h = cairo_image_surface_get_height(p.surface.get());
    if (p.patternWidth == 0) return {w, h, 1};
    return {p.patternWidth, p.patternHeight, p.patternCount};
  }

  static int AlphaAt(const art::Picture& p, int pattern, int x, int y) {
    cairo_surface_flush(p.surface.get());
    const Cell c = CellOf(p);
    const int columns = cairo_image_surface_get_width(p.surface.get()) / c.w;
    const int px = (pattern % columns) * c.w + x, py = (pattern / columns) * c.h + y;
    const unsigned char* row =
        cairo_image_surface_get_data(p.surface.get()) + py * cairo_image_surface_get_stride(p.surface.get());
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
    for (const char* tile :
         {"_floor", "_floor_l", "_floor_r", "_slope_up", "_slope_down", "_turn_r", "_turn_l", "_block"})
      EXPECT_NE(Find(t + tile), nullptr) << t + tile;
  }
}

// The largest alpha on a ring `inset` pixels inside the cell's border; the
// bottom row is left out when `skipBottom` (feet may touch it).
int RimAlpha(const art::Picture& p, int pattern, int w, int h, bool skipBottom,
             int (*alphaAt)(const art::Picture&, int, int, int)) {
  int most = 0;
  for (int x = 0; x < w; ++x) {
    most = std::max(most, alphaAt(p, pattern, x, 0));
    if (!skipBottom) most = std::max(most, alphaAt(p, pattern, x, h - 1));
  }
  for (int y = 0; y < h - (skipBottom ? 1 : 0); ++y)
    most = std::max({most, alphaAt(p, pattern, 0, y), alphaAt(p, pattern, w - 1, y)});
  return most;
}

TEST_F(LevelArt, EveryMonsterKindHasItsFivePicturesAtOneSize) {
  for (const kinds::MonsterKind& kind : kinds::kMonsterKinds) {
    const std::string e = kinds::PictureName(kind);
    // Jump patterns: split..last fall, so last + 1 of them.
    const struct {
      const char* suffix;
      int count;
    } sheets[] = {{"_go", 8}, {"_jump", kind.jumpLastFall + 1}, {"_alarm", 4}, {"_fire", 8}};
    for (const auto& sheet : sheets) {
      const art::Picture* p = Find(e + sheet.suffix);
      ASSERT_NE(p, nullptr) << e << sheet.suffix;
      const Cell c = CellOf(*p);
      EXPECT_EQ(c.count, sheet.count) << e << sheet.suffix;
      // One size for the kind, or swapping pictures would move the feet.
      EXPECT_EQ(c.w, 56) << e << sheet.suffix;
      EXPECT_EQ(c.h, 56) << e << sheet.suffix;
      EXPECT_EQ(p->archive, "gdata");
    }
    const art::Picture* shot = Find(e + "_shot");
    ASSERT_NE(shot, nullptr) << e;
    EXPECT_EQ(CellOf(*shot).count, 1) << e;
  }
}

TEST_F(LevelArt, MonstersStandOnTheirFloorRowAndNothingIsCutOff) {
  for (const kinds::MonsterKind& kind : kinds::kMonsterKinds) {
    const std::string e = kinds::PictureName(kind);
    // The row the game stands on the floor: the body box's bottom (Height-2,
    // but Height-16 for the slime and Height-5 for the snail).
    const int feetRow = 56 - kind.boxBottomInset;
    const art::Picture& go = *Find(e + "_go");
    bool onFloor = false;
    for (int x = 11; x <= 44; ++x) onFloor = onFloor || AlphaAt(go, 0, x, feetRow - 1) > 128;
    EXPECT_TRUE(onFloor) << e << " does not reach its floor row";
    for (const char* suffix : {"_go", "_jump", "_alarm", "_fire"}) {
      const art::Picture& p = *Find(e + suffix);
      for (int f = 0; f < CellOf(p).count; ++f)
        EXPECT_LT(RimAlpha(p, f, 56, 56, true, AlphaAt), 8) << e << suffix << " pattern " << f;
    }
  }
  // The slime's lowest rows sink below the floor: it oozes over the edge there.
  int ooze = 0;
  for (int x = 0; x < 56; ++x) ooze = std::max(ooze, AlphaAt(*Find("e2_go"), 0, x, 44));
  EXPECT_GT(ooze, 128);
}

TEST_F(LevelArt, BonusesIconsAndTheShowerHaveTheirGrids) {
  for (const char* name : {"bonus1.1", "bonus1.2", "bonus1.3", "bonus1.4", "bonus2.1", "bonus2.2", "bonus3", "bonus4",
                           "bonus5", "bonus6", "bonus7", "bonus9", "bonus10", "bonus12", "bonus15"}) {
    const art::Picture* p = Find(name);
    ASSERT_NE(p, nullptr) << name;
    const Cell c = CellOf(*p);
    EXPECT_EQ(c.w, 32) << name;
    EXPECT_EQ(c.h, 32) << name;
    EXPECT_EQ(c.count, 8) << name;
    // Clear of the rim: inside the bubble's clear middle, nothing clipped.
    for (int f = 0; f < c.count; ++f) EXPECT_LT(RimAlpha(*p, f, 32, 32, false, AlphaAt), 8) << name << " " << f;
  }
  for (const char* name : {"bonus4b", "bonus5b", "bonus6b", "bonus9b", "bonus10b", "bonus12b"}) {
    const art::Picture* p = Find(name);
    ASSERT_NE(p, nullptr) << name;
    const Cell c = CellOf(*p);
    EXPECT_EQ(c.w, 36) << name;  // the panel's icon slot
    EXPECT_EQ(c.h, 36) << name;
    EXPECT_EQ(c.count, 6) << name;
  }
  const art::Picture* shower = Find("washoff");
  ASSERT_NE(shower, nullptr);
  EXPECT_EQ(CellOf(*shower).count, 4);
}

}  // namespace
