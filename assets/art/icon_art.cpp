// The program's icon: the game's badge on a dark, wet tile, drawn at each
// size the desktop asks for (not scaled from one picture, so small ones stay crisp).
#include "art/art.h"
#include "art/brand_art.h"
#include "art/draw_kit.h"

namespace art {

namespace {

Surface DrawIcon(int size) {
  Surface s = NewSurface(size, size);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  const double k = size / 128.0;  // everything is laid out on a 128 px grid
  cairo_scale(cr, k, k);
  // The tile: the menus' night backdrop with water light along its foot.
  auto tile = [](cairo_t* c) { RoundedRect(c, 6, 6, 116, 116, 22); };
  cairo_new_path(cr);
  tile(cr);
  FillVertical(cr, 6, 122, Hex(0x16324A), Hex(0x0B1424));
  cairo_save(cr);
  tile(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  WaterBodyPath(cr, 0, 128, 104, 128, 2.5, 40, 0.3);
  const Pattern water(VerticalGradient(100, 128, WithAlpha(pal::kWaterLight, 0.55), WithAlpha(pal::kWaterDeep, 0.7)));
  cairo_set_source(cr, water.get());
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, tile, 3.0);
  // The badge (112 px) nearly fills the tile.
  cairo_save(cr);
  cairo_translate(cr, 64, 62);
  cairo_scale(cr, 0.98, 0.98);
  DrawBadge(cr, -56, -55);
  cairo_restore(cr);
  return s;
}

}  // namespace

void DrawIconArt(ArtBook& book) {
  for (int size : {48, 64, 128, 256})
    book.Add(Picture{"drainfall-" + std::to_string(size), "icons", 0, 0, 1, DrawIcon(size)});
}

}  // namespace art
