// Menu pictures: logo, backdrop, title, cursor and the GUI looks.
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/backdrop_art.h"
#include "art/brand_art.h"
#include "art/draw_kit.h"
#include "art/hero_art.h"
#include "art/levelmap_art.h"
#include "art/widget_art.h"

namespace art {

namespace {
void AddPicture(ArtBook& book, const char* name, const char* archive, Surface s, int pw = 0, int ph = 0,
                int count = 1) {
  cairo_surface_flush(s.get());
  book.Add(Picture{name, archive, pw, ph, count, std::move(s)});
}

// The opening screen draws "logo" with its corner at (250, 250): 300 x 100
// sits centred. The big composition stays for larger uses.
Surface Logo() {
  Surface s = NewSurface(300, 100);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  DrawLogoBanner(cr, 0, 0);
  return s;
}
Surface LogoBig() {
  Surface s = NewSurface(520, 300);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  DrawLogo(cr, 0, 0, 1.0);
  return s;
}
// Idle, then glowing under the mouse.
Surface Badge() {
  Surface s = NewSheet(112, 112, 2);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  DrawBadge(cr, 0, 0);
  DrawBadge(cr, 112, 0, true);
  return s;
}

Surface LevelMap() {
  Surface s = NewSurface(800, 600);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  DrawLevelMap(cr);
  return s;
}

// Every form size the layouts use gets its own dialog picture, so corners and
// rivets keep their shape; the name says the size ("dialog_400x260"). Forms
// with a title line in their top 58 pixels get a rule under it.
struct DialogSize {
  int w, h;
  bool ruled;
};
constexpr DialogSize kDialogSizes[] = {
    {426, 552, false}, {400, 240, true}, {400, 260, true},  {400, 300, true},  {400, 320, true}, {400, 360, true},
    {400, 420, true},  {400, 452, true}, {412, 478, false}, {360, 150, false}, {360, 220, true}, {360, 270, true},
    {360, 280, true},  {540, 250, true}, {760, 78, false},  {600, 330, true},  // the on-screen keyboard
};
Surface Back() {
  Surface s = NewSurface(800, 600);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  BackdropOptions o;
  o.seed = 3;
  DrawSewerBackdrop(cr, 800, 600, o);
  return s;
}
void PressureDial(cairo_t* cr, double cx, double cy, double r) {
  const Metal steel = {Hex(0xC9D6DE), Hex(0x7D8F9C), Hex(0xFFFFFF)};
  auto stem = [&](cairo_t* c) { RoundedRect(c, cx - 5, cy - r - 18, 10, 20, 3); };
  ToonShape(cr, stem, CopperMetal().light, CopperMetal().dark, 2, 0, 2.5);
  auto rim = [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); };
  ToonShape(cr, rim, steel.light, steel.dark, r * 0.1, r * 0.12, 2.5);
  auto face = [&](cairo_t* c) { EllipsePath(c, cx, cy, r * 0.78, r * 0.78); };
  ToonShape(cr, face, Hex(0xFBFDFF), Hex(0xD5E2EC), -r * 0.06, -r * 0.08, 2);
  // Scale marks, the last ones in red.
  for (int i = 0; i <= 8; ++i) {
    const double a = 3.14159265 * (0.75 + i * 0.1875);
    StrokeLine(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, cx + std::cos(a) * r * 0.66,
               cy + std::sin(a) * r * 0.66, 2, i >= 7 ? Hex(0xE23B3B) : pal::kInk);
  }
  // Needle well into the green.
  const double na = 3.14159265 * 1.62;
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::cos(na) * r * 0.6, cy + std::sin(na) * r * 0.6);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Hex(0xE23B3B));
  cairo_stroke(cr);
  auto hub = [&](cairo_t* c) { EllipsePath(c, cx, cy, r * 0.12, r * 0.12); };
  ToonShape(cr, hub, Hex(0x3A4A5A), Hex(0x24303C), 0, 0, 1.5);
  Highlight(cr, cx - r * 0.38, cy - r * 0.42, r * 0.22, r * 0.1, -0.7, 0.8);
}

void TitleBanner(cairo_t* cr) {
  const Metal copper = CopperMetal();
  // A copper main runs along the top of the screen.
  const double py = 18, pr = 11;
  WordStyle style;
  style.size = 95;
  style.bounce = 1.0;
  style.firstScale = 1.14;
  style.tracking = 0.01;
  style.seed = 7;
  auto word = LayoutWord(cr, "Dra\xC4\xB1nfall", 18, 122, style);
  const double iX = word[3].x + TextWidth(cr, word[3].text, word[3].size) * 0.5;

  PipeHorizontal(cr, -2, 802, py, pr, copper);
  // On the main itself, above the top of the tallest dialog (the help, at y 40).
  PressureDial(cr, 706, py + 2, 17);
  // A tee with a short spout over the i.
  PipeVertical(cr, iX, py, 40, pr * 0.85, copper);
  PipeFlange(cr, iX, py + 4, pr * 0.85, false, copper);
  PipeMouthDown(cr, iX, 44, pr * 0.85, copper);
  for (double fx : {150.0, 460.0, 640.0}) PipeFlange(cr, fx, py, pr, true, copper);
  ValveWheel(cr, 560, py - 4, 13, py - pr + 2);

  auto stem = [&](size_t i, double f) { return word[i].x + TextWidth(cr, word[i].text, word[i].size) * f; };
  std::vector<Drip> drips = {
      {stem(0, 0.2), word[0].baseline - 7, 26, 12},
      {stem(7, 0.5), word[7].baseline - 7, 30, 11},
  };
  DrawWaterWord(cr, word, drips, 11, 4.2);
  WaterDrop(cr, iX, 62, 8.5, 0, 2.4);

  // A line under the name says what the game is about.
  WordStyle tag;
  tag.size = 25;
  tag.seed = 3;
  auto line = LayoutWord(cr, "Fix the leaks. Wash the monsters!", 0, 0, tag);
  const double lw = WordWidth(line);
  for (auto& g : line) {
    g.x += 196 - lw / 2;
    g.baseline = 178;
  }
  DrawFoamWord(cr, line, 3.0);
}

void Ledge(cairo_t* cr, double x0, double x1, double top) {
  // A stone kerb the hero stands on, its top wet and shining.
  Rng rng(19);
  const double h = 600 - top;
  auto face = [&](cairo_t* c) { RoundedRect(c, x0, top + 10, x1 - x0, h, 6); };
  ToonShape(cr, face, Hex(0x34505E), Hex(0x223842), 0, -8, 2.5);
  // Stones in the front face.
  for (double x = x0 + 4; x < x1 - 10; x += 54) {
    auto stone = [&](cairo_t* c) { RoundedRect(c, x, top + 18, 50, 26, 5); };
    ToonShape(cr, stone, Hex(0x3D5D6B), Hex(0x2A4350), 2, 3, 1.5, Hex(0x16242C));
  }
  auto cap = [&](cairo_t* c) { RoundedRect(c, x0 - 6, top, x1 - x0 + 12, 16, 6); };
  ToonShapeGradient(cr, cap, top, top + 16, Hex(0x7C9EAA), Hex(0x56777F), Hex(0x3C5862), 0, 4, 2.5);
  WetGlints(cr, rng, 7, x0 + 10, x1 - 40, top + 4, 30);
  // Water slapping against its end.
  for (int i = 0; i < 5; ++i) WaterDrop(cr, x1 + 6 + i * 7, 552 - (i % 2) * 9 - i * 2, 3 + (i % 3), 0.5 + i * 0.2, 2);
}

Surface Title() {
  Surface s = NewSurface(800, 600);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  TitleBanner(cr);
  Ledge(cr, -10, 292, 564);
  DrawHero(cr, 126, 572, 1.56, HeroPose::Aiming);
  // Buttons and dialogs own the right side below the banner: fade out any glow
  // that strays there.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  const Pattern fade(cairo_pattern_create_linear(362, 0, 381, 0));
  cairo_pattern_add_color_stop_rgba(fade.get(), 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade.get(), 1, 0, 0, 0, 1);
  cairo_set_source(cr, fade.get());
  cairo_rectangle(cr, 362, 120, 438, 480);
  cairo_fill(cr);
  return s;
}
// The pointer is a water drop whose tip is the hot spot (5, 7). Over its eight
// frames a glint runs round the drop and the water inside sloshes.
Surface Cursor() {
  int columns = 1;
  Surface s = NewSheet(32, 32, 8, &columns);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  const double r = 8.2, tip = 2.0, lean = -0.5;
  for (int f = 0; f < 8; ++f) {
    const double ox = (f % columns) * 32, oy = (f / columns) * 32;
    const double phase = 2 * std::numbers::pi * f / 8;
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, 32, 32);
    cairo_clip(cr);
    cairo_translate(cr, ox + 5, oy + 7);
    cairo_rotate(cr, lean);
    // Wobble about the tip so the hot spot never moves.
    cairo_scale(cr, 1 + 0.06 * std::sin(phase), 1 - 0.04 * std::sin(phase));
    const double cy = tip * r;
    auto drop = [&](cairo_t* c) { DropPath(c, 0, cy, r, 0, tip); };
    // A shadow keeps it readable over light and dark alike.
    cairo_save(cr);
    cairo_translate(cr, 1.6, 1.8);
    cairo_new_path(cr);
    drop(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 0, 0.02, 0.06, 0.45);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    drop(cr);
    FillVertical(cr, 0, cy + r, Hex(0xC8F4FF), pal::kWaterLight);
    cairo_save(cr);
    cairo_clip(cr);
    const double level = cy + r * 0.15;
    const double tilt = 2.2 * std::sin(phase + 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, -r - 2, level - tilt);
    cairo_curve_to(cr, -r * 0.3, level - tilt - 2, r * 0.3, level + tilt + 2, r + 2, level + tilt);
    cairo_line_to(cr, r + 2, cy + r + 2);
    cairo_line_to(cr, -r - 2, cy + r + 2);
    cairo_close_path(cr);
    FillVertical(cr, level, cy + r, Hex(0x27A8E6), pal::kWaterDeep);
    cairo_new_path(cr);
    cairo_move_to(cr, -r - 2, level - tilt);
    cairo_curve_to(cr, -r * 0.3, level - tilt - 2, r * 0.3, level + tilt + 2, r + 2, level + tilt);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    Outline(cr, drop, 2.0);
    Highlight(cr, -r * 0.42, cy - r * 0.3, r * 0.18, r * 0.34, 0.45, 0.95);
    // The travelling glint.
    const double a = phase - std::numbers::pi / 2;
    const double gx = std::cos(a) * r * 0.78, gy = cy + std::sin(a) * r * 0.78;
    cairo_new_path(cr);
    StarPath(cr, gx, gy, 4, 3.6, 0.9, phase * 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return s;
}
}  // namespace

void DrawMenuArt(ArtBook& book) {
  AddPicture(book, "logo", "data", Logo());
  AddPicture(book, "logo_big", "data", LogoBig());
  AddPicture(book, "badge", "data", Badge(), 112, 112, 2);
  AddPicture(book, "back", "data", Back());
  AddPicture(book, "title", "data", Title());
  AddPicture(book, "cursor", "data", Cursor(), 32, 32, 8);
  AddPicture(book, "button", "data", ButtonSheet(240, 56), 240, 56, 4);
  AddPicture(book, "button_small", "data", ButtonSheet(120, 44), 120, 44, 4);
  AddPicture(book, "button_arrow", "data", ArrowButtonSheet(48), 48, 48, 8);
  AddPicture(book, "checkbox", "data", CheckBoxSheet(32, true), 32, 32, 4);
  AddPicture(book, "gauge", "data", GaugeSheet(240, 24), 240, 24, 2);
  AddPicture(book, "editbox", "data", EditBoxPicture(300, 40));
  AddPicture(book, "listbox", "data", ListBoxPicture(300, 240));
  AddPicture(book, "dialog", "data", DialogPicture(420, 300));
  AddPicture(book, "button_pm", "data", PlusMinusSheet(48), 48, 48, 8);
  AddPicture(book, "onoff", "data", OnOffSheet(96, 44), 96, 44, 2);
  AddPicture(book, "tab", "data", TabSheet(124, 42), 124, 42, 2);
  AddPicture(book, "mapbutton", "data", MapButtonSheet(40), 40, 40, 4);
  AddPicture(book, "keycap", "data", KeyCapPicture(150, 44));
  AddPicture(book, "levelmap", "data1", LevelMap());
  AddPicture(book, "plate", "data", PlatePicture(300, 48));
  AddPicture(book, "plate_big", "data", PlatePicture(280, 80));
  AddPicture(book, "button_mid", "data", ButtonSheet(150, 50), 150, 50, 4);
  // The on-screen keyboard's keys: letters, the space bar, delete and done.
  AddPicture(book, "osk_key", "data", ButtonSheet(50, 42), 50, 42, 4);
  AddPicture(book, "osk_space", "data", ButtonSheet(218, 42), 218, 42, 4);
  AddPicture(book, "osk_wide", "data", ButtonSheet(162, 42), 162, 42, 4);
  for (const auto& [w, h, ruled] : kDialogSizes) {
    const std::string name = "dialog_" + std::to_string(w) + "x" + std::to_string(h);
    Surface s = DialogPicture(w, h, ruled ? 58 : 0);
    cairo_surface_flush(s.get());
    book.Add(Picture{name, "data", 0, 0, 1, std::move(s)});
  }
}

}  // namespace art
