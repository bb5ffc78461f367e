/*
 * Draws the pictures of an art book into one image, a grid of fixed-size cells under a heading,
 * and hands that image to EncodePng. RenderContactSheet sizes the sheet from the picture count,
 * then gives each picture a checkered box, a preview and three lines of text. Preview chooses
 * between the whole picture and its first patterns, and Blit does the scaled copying for both. The
 * helpers share one cairo context and report nothing themselves: a cairo error stays on the
 * context, so one status check after the drawing covers them.
 */
#include "databuild/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "databuild/png_encode.h"

namespace databuild {
namespace {

constexpr int kColumns = 6;
constexpr int kCellWidth = 240;
constexpr int kCellHeight = 244;
constexpr int kMargin = 8;
// 240 - 2 * 8 = 224 pixels. Text uses the same width as its limit, so captions end where the
// preview box ends.
constexpr int kAreaWidth = kCellWidth - 2 * kMargin;  // the preview box of a cell
constexpr int kAreaHeight = 168;
constexpr int kHeaderHeight = 36;
constexpr int kChecker = 8;

void Rgb(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Dark checker so both light and dark pictures, and their transparency, show.
void Checker(cairo_t* cr, double x, double y, int w, int h) {
  Rgb(cr, 0x23272D);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  Rgb(cr, 0x2F353D);
  // Odd rows start one tile further right, which makes the checker. The min calls trim tiles at
  // the right and bottom edges, so a box that is not a multiple of 8 is not overdrawn.
  for (int j = 0; j * kChecker < h; ++j)
    for (int i = (j & 1); i * kChecker < w; i += 2)
      cairo_rectangle(cr, x + i * kChecker, y + j * kChecker, std::min(kChecker, w - i * kChecker),
                      std::min(kChecker, h - j * kChecker));
  cairo_fill(cr);
}

// Text cut with an ellipsis to fit the cell.
void Text(cairo_t* cr, double x, double y, std::string text, double size, bool bold, unsigned rgb) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Drops one byte at a time and measures again with the dots included, since they take up room
  // too. If not even the dots fit, the text ends up empty.
  if (ext.x_advance > kAreaWidth) {
    while (!text.empty()) {
      text.pop_back();
      const std::string cut = text + "...";
      cairo_text_extents(cr, cut.c_str(), &ext);
      if (ext.x_advance <= kAreaWidth) {
        text = cut;
        break;
      }
    }
  }
  Rgb(cr, rgb);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// Draws the part (sx, sy, sw, sh) of a picture at (dx, dy) scaled by s.
void Blit(cairo_t* cr, cairo_surface_t* src, int sx, int sy, int sw, int sh, double dx, double dy, double s) {
  // The save and restore keep the clip and the scale from leaking into the next drawing call.
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, sw * s, sh * s);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, s, s);
  // The offset is in picture pixels because the scale is already set. The clip above hides the
  // neighbouring patterns, which this source would otherwise paint as well.
  cairo_set_source_surface(cr, src, -sx, -sy);
  // The filter belongs to the source pattern, so it has to be set after the source. Unscaled
  // pictures use the nearest filter and stay sharp.
  cairo_pattern_set_filter(cairo_get_source(cr), s < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Preview(cairo_t* cr, const art::Picture& p, double x, double y) {
  const int w = cairo_image_surface_get_width(p.surface.get());
  const int h = cairo_image_surface_get_height(p.surface.get());
  if (w <= 0 || h <= 0) return;
  const bool patterned = p.patternWidth > 0 && p.patternHeight > 0 && p.patternCount > 1;
  const double whole = std::min({1.0, double(kAreaWidth) / w, double(kAreaHeight) / h});
  // A small grid reads fine whole; a big one shows its first patterns large enough to judge.
  if (!patterned || whole >= 0.5) {
    Blit(cr, p.surface.get(), 0, 0, w, h, x + (kAreaWidth - w * whole) / 2, y + (kAreaHeight - h * whole) / 2, whole);
    return;
  }
  const int pw = p.patternWidth, ph = p.patternHeight;
  // Patterns are numbered row by row across the picture. At least 1 keeps the modulo below from
  // dividing by zero when a pattern is wider than its picture.
  const int sheetColumns = std::max(1, w / pw);
  const double s = std::min({1.0, double(kAreaWidth) / pw, double(kAreaHeight) / ph});
  // For 64 x 64 patterns in a 1024 x 1024 picture, s is 1, so 3 columns and 2 rows fit into 224 x
  // 168 and six patterns show. The lower bound of 1 also covers rounding when one pattern fills
  // the box exactly.
  const int cols = std::max(1, int(std::floor(kAreaWidth / (pw * s))));
  const int rows = std::max(1, int(std::floor(kAreaHeight / (ph * s))));
  const int shown = std::min(p.patternCount, cols * rows);
  const int usedCols = std::min(cols, shown);
  const int usedRows = (shown + cols - 1) / cols;
  const double ox = x + (kAreaWidth - usedCols * pw * s) / 2;
  const double oy = y + (kAreaHeight - usedRows * ph * s) / 2;
  for (int i = 0; i < shown; ++i)
    Blit(cr, p.surface.get(), (i % sheetColumns) * pw, (i / sheetColumns) * ph, pw, ph, ox + (i % cols) * pw * s,
         oy + (i / cols) * ph * s, s);
}

}  // namespace

bool RenderContactSheet(const art::ArtBook& book, std::vector<std::uint8_t>* png, std::string* error) {
  const auto& pictures = book.Pictures();
  const int count = int(pictures.size());
  // An empty book still gives one blank cell, and the sheet is never wider than its pictures need.
  // With 14 pictures there are 6 columns and (14 + 5) / 6 = 3 rows, so 1440 x 768 pixels.
  const int columns = std::clamp(count, 1, kColumns);
  const int rows = std::max(1, (count + columns - 1) / columns);
  const int width = columns * kCellWidth;
  const int height = kHeaderHeight + rows * kCellHeight;

  art::Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  const art::Context context(cairo_create(sheet.get()));
  cairo_t* cr = context.get();
  Rgb(cr, 0x131519);
  cairo_paint(cr);
  Text(cr, kMargin, 24, "Drainfall art: " + std::to_string(count) + (count == 1 ? " picture" : " pictures"), 16, true,
       0xE8ECF0);

  for (int i = 0; i < count; ++i) {
    const art::Picture& p = pictures[i];
    const double x = (i % columns) * kCellWidth + kMargin;
    const double y = kHeaderHeight + (i / columns) * kCellHeight + kMargin;
    Checker(cr, x, y, kAreaWidth, kAreaHeight);
    // A picture without a usable surface keeps its cell and captions, so the gap shows on the
    // sheet.
    if (p.surface && cairo_surface_status(p.surface.get()) == CAIRO_STATUS_SUCCESS) Preview(cr, p, x, y);
    const int w = p.surface ? cairo_image_surface_get_width(p.surface.get()) : 0;
    const int h = p.surface ? cairo_image_surface_get_height(p.surface.get()) : 0;
    Text(cr, x, y + kAreaHeight + 18, p.name, 13, true, 0xE8ECF0);
    Text(cr, x, y + kAreaHeight + 35, std::to_string(w) + " x " + std::to_string(h) + "  (" + p.archive + ")", 12,
         false, 0xA8B0BA);
    std::string patterns = p.patternWidth > 0 && p.patternHeight > 0
                               ? std::to_string(p.patternCount) + " patterns of " + std::to_string(p.patternWidth) +
                                     " x " + std::to_string(p.patternHeight)
                               : std::string("1 pattern");
    Text(cr, x, y + kAreaHeight + 52, patterns, 12, false, 0xA8B0BA);
  }

  // Cairo keeps the first error and ignores later drawing on that context, so checking once here
  // is enough.
  const cairo_status_t status = cairo_status(cr);
  bool ok = status == CAIRO_STATUS_SUCCESS;
  if (!ok && error) *error = std::string("contact sheet: ") + cairo_status_to_string(status);
  if (ok) ok = EncodePng(sheet.get(), png, error);
  return ok;
}

}  // namespace databuild
