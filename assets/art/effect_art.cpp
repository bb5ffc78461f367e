// The "particles" picture: every particle of every effect is one of its
// sixteen 32 x 32 patterns. They are drawn white and light grey with soft
// alpha edges because the particle code tints them at run time.
//
// Pattern order (left to right, then down when the sheet wraps):
//    0 round drop         1 long drop (streak)   2 small drop          3 splash
//    4 soft glow          5 hot glow (core)      6 sharp spark         7 ring
//    8 foam blob          9 foam cluster        10 small foam         11 bubble ring
//   12 four-point twinkle 13 five-point star    14 sparkle cross      15 soft star
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>
#include <utility>

#include "art/art.h"
#include "art/draw_kit.h"

namespace art {

namespace {
constexpr int kCell = 32;

using CellPainter = std::function<void(cairo_t*)>;

// Each pattern is painted alone on its own 32 x 32 surface (centre 16, 16), softened,
// and then placed into the grid, so a blur never bleeds into a neighbour.
void PaintCell(cairo_t* sheet, int index, int columns, int blur, const CellPainter& paint) {
  Surface cell = NewSurface(kCell, kCell);
  const Context context(cairo_create(cell.get()));
  cairo_t* cr = context.get();
  paint(cr);
  BlurSurface(cell.get(), blur);
  cairo_save(sheet);
  const double ox = (index % columns) * kCell, oy = (index / columns) * kCell;
  cairo_set_source_surface(sheet, cell.get(), ox, oy);
  cairo_rectangle(sheet, ox, oy, kCell, kCell);
  cairo_fill(sheet);
  cairo_restore(sheet);
}

// A sharp layer drawn on top of a blurred one in the same cell.
void PaintCellTop(cairo_t* sheet, int index, int columns, const CellPainter& paint) {
  PaintCell(sheet, index, columns, 0, paint);
}

void Grey(cairo_t* cr, double v, double a) { cairo_set_source_rgba(cr, v, v, v, a); }

void LightDrop(cairo_t* cr, double cx, double cy, double r, double tip, double angle) {
  cairo_new_path(cr);
  DropPath(cr, cx, cy, r, angle, tip);
  // Two tones: a grey rim and a bright body, then a white glint.
  const Pattern p(cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.3, r * 0.2, cx, cy, r * 1.15));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p.get(), 0.65, 0.9, 0.9, 0.9, 0.95);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.68, 0.68, 0.68, 0.9);
  cairo_set_source(cr, p.get());
  cairo_fill(cr);
  Highlight(cr, cx - r * 0.38, cy - r * 0.28, r * 0.2, r * 0.32, 0.5, 1);
}

void GlowDisc(cairo_t* cr, double r, double core, double coreAlpha) {
  const Pattern p(cairo_pattern_create_radial(16, 16, 0, 16, 16, r));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p.get(), core, 1, 1, 1, coreAlpha);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 1, 1, 1, 0);
  cairo_set_source(cr, p.get());
  cairo_arc(cr, 16, 16, r, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

void Rays(cairo_t* cr, int count, double length, double width, double rotation, double alpha) {
  for (int i = 0; i < count; ++i) {
    const double a = rotation + i * 2 * std::numbers::pi / count;
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -length);
    cairo_curve_to(cr, width * 0.3, -length * 0.3, width, -width, width, 0);
    cairo_line_to(cr, -width, 0);
    cairo_curve_to(cr, -width, -width, -width * 0.3, -length * 0.3, 0, -length);
    cairo_close_path(cr);
    const Pattern p(cairo_pattern_create_linear(0, -length, 0, 0));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p.get(), 0.6, 1, 1, 1, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, 1, 1, 1, alpha);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void FoamBalls(cairo_t* cr, const double (*balls)[3], int count) {
  for (int i = 0; i < count; ++i) {
    const double x = balls[i][0], y = balls[i][1], r = balls[i][2];
    const Pattern p(cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p.get(), 0.7, 0.93, 0.93, 0.93, 0.97);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, 0.75, 0.75, 0.75, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
  }
}
}  // namespace

void DrawEffectArt(ArtBook& book) {
  int columns = 1;
  Surface s = NewSheet(kCell, kCell, 16, &columns);
  const Context sheetContext(cairo_create(s.get()));
  cairo_t* sheet = sheetContext.get();

  // ---- 0-3: water
  PaintCell(sheet, 0, columns, 0, [](cairo_t* cr) { LightDrop(cr, 16, 20, 8.5, 2.0, 0); });
  PaintCell(sheet, 1, columns, 0, [](cairo_t* cr) {
    // A drop stretched by speed: a long tail behind a round head.
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 1.5);
    cairo_curve_to(cr, 17.5, 10, 21, 17, 21, 23);
    cairo_arc(cr, 16, 23, 5, 0, std::numbers::pi);
    cairo_curve_to(cr, 11, 17, 14.5, 10, 16, 1.5);
    cairo_close_path(cr);
    const Pattern p(cairo_pattern_create_linear(0, 1, 0, 28));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, 0.85, 0.85, 0.85, 0.1);
    cairo_pattern_add_color_stop_rgba(p.get(), 0.55, 0.9, 0.9, 0.9, 0.8);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, 1, 1, 1, 1);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
    Highlight(cr, 14.2, 21.5, 1.3, 2.4, 0.3, 1);
  });
  PaintCell(sheet, 2, columns, 0, [](cairo_t* cr) { LightDrop(cr, 16, 18, 5, 1.9, 0); });
  PaintCell(sheet, 3, columns, 0, [](cairo_t* cr) {
    // A splash crown: a flat puddle with droplets thrown up and out.
    cairo_new_path(cr);
    EllipsePath(cr, 16, 25, 11, 3.5);
    Grey(cr, 0.85, 0.85);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 25);
    cairo_curve_to(cr, 7, 18, 9, 15, 10, 12);
    cairo_curve_to(cr, 11, 16, 12, 20, 13, 23);
    cairo_curve_to(cr, 14, 17, 15, 12, 16, 8);
    cairo_curve_to(cr, 17, 12, 18, 17, 19, 23);
    cairo_curve_to(cr, 20, 20, 21, 16, 22, 12);
    cairo_curve_to(cr, 23, 15, 25, 18, 26, 25);
    cairo_close_path(cr);
    const Pattern p(VerticalGradient(8, 26, {1, 1, 1, 0.95}, {0.8, 0.8, 0.8, 0.9}));
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
    for (auto [x, y, r] :
         {std::tuple{10.0, 7.0, 1.8}, {16.0, 3.5, 2.0}, {22.0, 7.0, 1.8}, {4.5, 15.0, 1.5}, {27.5, 15.0, 1.5}}) {
      cairo_new_path(cr);
      cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
      Grey(cr, 1, 1);
      cairo_fill(cr);
    }
  });

  // ---- 4-7: sparks
  PaintCell(sheet, 4, columns, 0, [](cairo_t* cr) { GlowDisc(cr, 15.5, 0.35, 0.45); });
  PaintCell(sheet, 5, columns, 0, [](cairo_t* cr) {
    GlowDisc(cr, 15.5, 0.18, 0.55);
    cairo_new_path(cr);
    cairo_arc(cr, 16, 16, 3.2, 0, 2 * std::numbers::pi);
    Grey(cr, 1, 1);
    cairo_fill(cr);
  });
  PaintCell(sheet, 6, columns, 0, [](cairo_t* cr) {
    GlowDisc(cr, 9, 0.2, 0.35);
    Rays(cr, 4, 15, 2.2, 0, 1);
    Rays(cr, 4, 8, 1.4, std::numbers::pi / 4, 0.8);
  });
  PaintCell(sheet, 7, columns, 1, [](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 16, 16, 11.5, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr, 3.2);
    Grey(cr, 1, 0.95);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 16, 16, 11.5, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr, 7);
    Grey(cr, 1, 0.25);
    cairo_stroke(cr);
  });

  // ---- 8-11: foam
  PaintCell(sheet, 8, columns, 0, [](cairo_t* cr) {
    const double balls[][3] = {{12, 18, 7}, {20, 17, 7.5}, {16, 11, 6.5}, {16, 21, 6}};
    FoamBalls(cr, balls, 4);
  });
  PaintCell(sheet, 9, columns, 0, [](cairo_t* cr) {
    const double balls[][3] = {{9, 20, 5},  {16, 17, 6.5}, {23, 20, 5},  {13, 11, 4.5},
                               {21, 11, 4}, {27, 13, 2.5}, {5, 13, 2.2}, {17, 25, 3.5}};
    FoamBalls(cr, balls, 8);
  });
  PaintCell(sheet, 10, columns, 0, [](cairo_t* cr) {
    const double balls[][3] = {{14, 17, 5}, {19, 15, 4.2}, {17, 20, 3.6}};
    FoamBalls(cr, balls, 3);
  });
  PaintCell(sheet, 11, columns, 0, [](cairo_t* cr) { Bubble(cr, 16, 16, 12, 1.0); });
  // The bubble is drawn in cyan by the kit; make it neutral so tints come through.
  {
    cairo_surface_flush(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    const int ox = (11 % columns) * kCell, oy = (11 / columns) * kCell;
    for (int y = oy; y < oy + kCell; ++y)
      for (int x = ox; x < ox + kCell; ++x) {
        unsigned char* px = d + y * stride + x * 4;
        const int v = (px[0] + px[1] + px[2]) / 3;
        // Keep it light: the brightest channel decides.
        const int m = std::max({static_cast<int>(px[0]), static_cast<int>(px[1]), static_cast<int>(px[2]), v});
        px[0] = px[1] = px[2] = static_cast<unsigned char>(std::min(m, static_cast<int>(px[3])));
      }
    cairo_surface_mark_dirty(s.get());
  }

  // ---- 12-15: stars
  PaintCell(sheet, 12, columns, 0, [](cairo_t* cr) {
    GlowDisc(cr, 8, 0.25, 0.4);
    cairo_new_path(cr);
    StarPath(cr, 16, 16, 4, 15, 2.6, 0);
    Grey(cr, 1, 1);
    cairo_fill(cr);
  });
  PaintCell(sheet, 13, columns, 0, [](cairo_t* cr) {
    cairo_new_path(cr);
    StarPath(cr, 16, 17, 5, 14, 6.2, 0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.5);
    Grey(cr, 0.82, 0.95);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    StarPath(cr, 15.2, 16, 5, 9.5, 4.2, 0);
    Grey(cr, 1, 1);
    cairo_fill(cr);
  });
  PaintCell(sheet, 14, columns, 0, [](cairo_t* cr) {
    GlowDisc(cr, 7, 0.2, 0.5);
    Rays(cr, 4, 15, 1.7, 0, 1);
    Rays(cr, 4, 9, 1.2, std::numbers::pi / 4, 0.85);
  });
  PaintCell(sheet, 15, columns, 3, [](cairo_t* cr) {
    cairo_new_path(cr);
    StarPath(cr, 16, 16.5, 5, 12.5, 5.5, 0);
    Grey(cr, 1, 0.95);
    cairo_fill(cr);
  });
  PaintCellTop(sheet, 15, columns, [](cairo_t* cr) { GlowDisc(cr, 6, 0.3, 0.6); });

  cairo_surface_flush(s.get());
  book.Add(Picture{"particles", "data", kCell, kCell, 16, std::move(s)});
}

}  // namespace art
