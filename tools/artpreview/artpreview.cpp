// Writes every picture of the art book as its own PNG, for looking at the art
// without building the game data: artpreview <out dir>
#include <cairo.h>

#include <cstdio>
#include <string>

#include "art/art.h"

namespace {
// Pattern `pattern` of a picture with its top-left corner at (x, y), optionally mirrored.
void PutPattern(cairo_t* cr, const art::Picture& p, int pattern, double x, double y, bool mirror = false,
                double alpha = 1) {
  // A pattern width or height of 0 means the picture is not divided, so the whole surface counts
  // as one pattern.
  const int w = cairo_image_surface_get_width(p.surface.get());
  const int pw = p.patternWidth ? p.patternWidth : w;
  const int ph = p.patternHeight ? p.patternHeight : cairo_image_surface_get_height(p.surface.get());
  const int columns = w / pw;
  // The save and restore pair keeps the move, flip and clip below from reaching the caller's later
  // drawing.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (mirror) {
    // The flip turns x into pw - x. The shift by pw comes first so that the mirrored pattern still
    // fills the box from x to x + pw instead of landing to its left.
    cairo_translate(cr, pw, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_rectangle(cr, 0, 0, pw, ph);
  cairo_clip(cr);
  // Patterns are numbered row by row. With 4 columns, pattern 9 is column 1, row 2, so the sheet
  // moves left by pw and up by 2 * ph to bring that cell to the origin. The clip hides its
  // neighbours.
  cairo_set_source_surface(cr, p.surface.get(), -(pattern % columns) * pw, -(pattern / columns) * ph);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// A level screen as the game stacks it: background, turning decoration,
// bubbles, tiles, pipes (one half repaired), the hero, the panel and its texts.
bool WriteLevelMock(const art::ArtBook& book, int theme, const std::string& file) {
  const std::string t = std::to_string(theme);
  auto find = [&](const std::string& name) { return book.Find(name); };
  // A picture missing from either list ends the mock before a surface or a file is made.
  for (const char* name : {"_bg", "_floor", "_floor_l", "_floor_r", "_slope_up", "_slope_down", "_block", "_img2"})
    if (!find(t + name)) return false;
  for (const char* name : {"tube", "tube1", "tube2", "tube3", "tube_h", "actor_walk", "actor_repair", "panel",
                           "panel_key", "heart", "repair_bar", "flow_bar", "Spring1", "htp_arrow"})
    if (!find(name)) return false;
  art::Surface mock(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600));
  const art::Context context(cairo_create(mock.get()));
  cairo_t* cr = context.get();
  // Takes a picture by name and dereferences it unchecked, so a name passed here has to be in the
  // book already.
  auto put = [&](const std::string& name, int pattern, double x, double y, bool mirror = false, double alpha = 1) {
    PutPattern(cr, *find(name), pattern, x, y, mirror, alpha);
  };
  put(t + "_bg", 0, 0, 0);
  // Decorations are centred on their point.
  if (theme == 2 && find("2_img")) put("2_img", 0, 595 - 88, 93 - 88);
  // The theme's own decoration is optional, hence the lookup on the spot. Taking 56 from each
  // coordinate turns the centre (693, 428) into the corner (637, 372).
  if (theme == 3 && find("3_img")) put("3_img", 0, 693 - 56, 428 - 56);
  // Shows six different patterns, 3, 5, 7, 9, 11 and 13, at x = 90, 211, 332 and so on. The height
  // steps through 556, 568 and 580, then starts again.
  for (int i = 0; i < 6; ++i) put(t + "_img2", 3 + i * 2, 90 + i * 121, 556 + (i % 3) * 12);
  // Lays tiles left to right in steps of 40. An empty name draws nothing but still takes up its 40
  // pixels, which leaves a gap.
  auto row = [&](std::initializer_list<const char*> names, double x, double y) {
    for (const char* n : names) {
      if (*n) put(t + "_" + n, 0, x, y);
      x += 40;
    }
  };
  row({"floor_l", "floor", "floor", "turn_r", "floor", "floor", "floor_r"}, 40, 200);
  row({"floor_l", "turn_l", "floor", "floor", "floor", "floor", "floor_r"}, 480, 200);
  // This row and the next two join into one platform: four tiles from 160 end at 320, six more
  // from there end at 560, where the last three start. The middle part lies 20 higher, and the
  // slopes at its ends bridge the step.
  row({"floor_l", "floor", "floor", "floor"}, 160, 340);
  row({"slope_up", "floor", "floor", "floor", "floor", "slope_down"}, 320, 320);
  row({"floor", "floor", "floor_r"}, 560, 340);
  for (int x = 0; x < 800; x += 40) put(t + "_floor", 0, x, 480);
  put(t + "_block", 0, 0, 440);
  put(t + "_block", 0, 760, 440);
  put("Spring1", 0, 720, 440);
  // Three layers of one pipe on the same spot. The last is painted at half opacity, so the layers
  // below show through it; the order matters.
  put("tube", 0, 300, 380);
  put("tube1", 0, 300, 380);
  put("tube2", 0, 300, 380, false, 0.5);
  put("tube_h", 0, 600, 136);
  put("tube", 0, 120, 100);
  put("htp_arrow", 2, 128, 62);
  // The hero repairs the lower pipe; his shadow is a dark copy 14 left, 6 up.
  const art::Picture& repair = *find("actor_repair");
  // The clip is one 56 by 80 pattern at the shadow's place. The mask below is the whole sheet, and
  // without the clip the neighbouring patterns would cast shadows too.
  cairo_save(cr);
  cairo_rectangle(cr, 286, 400, 56, 80);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 50 / 255.0);
  // Uses the picture's alpha as a stencil for the faint black set above. Starting the sheet 56
  // further left selects pattern 1, the same one the hero is drawn with below. The shadow has to
  // come first so that the hero covers it.
  cairo_mask_surface(cr, repair.surface.get(), 286 - 56, 400);
  cairo_restore(cr);
  put("actor_repair", 1, 300, 406);
  put("actor_walk", 9, 500, 246, true);
  // The panel goes over the finished scene, and its texts and bars go over the panel.
  put("panel", 0, 0, 0);
  cairo_select_font_face(cr, "Dosis", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 26);
  cairo_font_extents_t fe;
  // The extents belong to the current face and size, so both must be set before this call. The
  // text helper and the right-aligned number below rely on them.
  cairo_font_extents(cr, &fe);
  // Cairo places text by its baseline, so the ascent is added to the wanted top edge. Centring
  // takes off half the advance width, right alignment all of it.
  auto text = [&](const char* s, double x, double top, int align) {  // align: 0 centre, 1 right
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    cairo_move_to(cr, align == 0 ? x - e.x_advance / 2 : x - e.x_advance, top + fe.ascent);
    cairo_set_source_rgb(cr, 0x19 / 255.0, 0xBF / 255.0, 0xF4 / 255.0);
    cairo_show_text(cr, s);
  };
  text(("Level " + t).c_str(), 201, 4, 0);
  text("24500", 430, 10, 0);
  text("x3", 224, 37, 0);
  // Taking the line height from 76 makes the text line end at y = 76, whatever font is found.
  text("25", 82, 76 - fe.height, 1);
  put("heart", 0, 102, 12);
  const art::Picture& bar = *find("repair_bar");
  const int bh = cairo_image_surface_get_height(bar.surface.get());
  cairo_save(cr);
  // Leaves just the lower half of the bar visible. With an odd height the spare row goes to the
  // lower half: 41 rows split into 20 hidden and 21 shown.
  cairo_rectangle(cr, 687, 3 + bh / 2, cairo_image_surface_get_width(bar.surface.get()), bh - bh / 2);
  cairo_clip(cr);
  put("repair_bar", 0, 687, 3);
  cairo_restore(cr);
  const art::Picture& flow = *find("flow_bar");
  cairo_save(cr);
  // Shows the left 70% of the bar. The clip cuts the picture and does not squeeze it.
  cairo_rectangle(cr, 2, 49, cairo_image_surface_get_width(flow.surface.get()) * 0.7, 100);
  cairo_clip(cr);
  put("flow_bar", 0, 2, 49);
  cairo_restore(cr);
  put("panel_key", 1, 690, 6);
  const bool ok = cairo_surface_write_to_png(mock.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
  return ok;
}
}  // namespace

// Draws the whole art book once, writes each picture twice (plain and over a checker), then
// composes mock screens from the same pictures. The output folder must exist already, as nothing
// here creates it; without an argument the current folder is used.
int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : ".";
  art::ArtBook book;
  art::DrawAllArt(book);
  int failures = 0;
  for (const auto& p : book.Pictures()) {
    const std::string file = out + "/" + p.name + ".png";
    // A picture that cannot be written is counted and skipped, along with its checker view and its
    // listing line, and the loop goes on.
    if (cairo_surface_write_to_png(p.surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "artpreview: cannot write %s\n", file.c_str());
      ++failures;
      continue;
    }
    // Transparent pictures are easier to judge over a dark checker.
    const int w = cairo_image_surface_get_width(p.surface.get());
    const int h = cairo_image_surface_get_height(p.surface.get());
    art::Surface view(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    const art::Context context(cairo_create(view.get()));
    cairo_t* cr = context.get();
    for (int y = 0; y < h; y += 16)
      for (int x = 0; x < w; x += 16) {
        // Squares alternate by the parity of column plus row: (16, 0) gives 1 and dark grey, (16,
        // 16) gives 2 and black. Squares that overrun the edge are cut off by the surface.
        const double v = ((x / 16 + y / 16) % 2) ? 0.09 : 0.0;
        cairo_set_source_rgb(cr, v, v, v);
        cairo_rectangle(cr, x, y, 16, 16);
        cairo_fill(cr);
      }
    cairo_set_source_surface(cr, p.surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_surface_write_to_png(view.get(), (out + "/" + p.name + "_on_dark.png").c_str());
    // The pattern size is printed as stored, so an undivided picture shows 0 there.
    std::printf("%-22s %-6s %4d x %-4d patterns %d of %d x %d\n", p.name.c_str(), p.archive.c_str(),
                cairo_image_surface_get_width(p.surface.get()), cairo_image_surface_get_height(p.surface.get()),
                p.patternCount, p.patternWidth, p.patternHeight);
  }
  // The main menu as the game stacks it: backdrop, title, then the buttons.
  const art::Picture* back = book.Find("back");
  const art::Picture* title = book.Find("title");
  if (back && title) {
    art::Surface mock(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600));
    const art::Context context(cairo_create(mock.get()));
    cairo_t* cr = context.get();
    cairo_set_source_surface(cr, back->surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, title->surface.get(), 0, 0);
    cairo_paint(cr);
    // The buttons are optional; without them the mock still holds the backdrop and title.
    if (const art::Picture* button = book.Find("button")) {
      for (int i = 0; i < 6; ++i) {
        // Brings each of the four button patterns on screen: entry 1 uses pattern 1, entry 2
        // pattern 2, entry 5 pattern 3, and the rest pattern 0.
        const int pattern = i == 1 ? 1 : (i == 2 ? 2 : (i == 5 ? 3 : 0));
        cairo_save(cr);
        cairo_rectangle(cr, 520, 150 + i * 66, 240, 56);
        cairo_clip(cr);
        // Button patterns lie side by side, 240 wide. For pattern 3 the sheet starts at 520 - 720
        // = -200, which puts that pattern exactly under the clip at 520.
        cairo_set_source_surface(cr, button->surface.get(), 520 - pattern * 240.0, 150 + i * 66);
        cairo_paint(cr);
        cairo_restore(cr);
        // Captions as the game would put them: plain light text, centred.
        const char* captions[] = {"Start game", "Options", "Player: Sam", "High scores", "Help", "Exit"};
        cairo_select_font_face(cr, "Open Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 18);
        cairo_text_extents_t e;
        cairo_text_extents(cr, captions[i], &e);
        // The caption sinks 2 pixels with pattern 2, and below it is dimmed to 0.7 with pattern 3.
        const double dy = pattern == 2 ? 2 : 0;
        cairo_move_to(cr, 640 - e.x_advance / 2, 150 + i * 66 + 25 + dy + e.height / 2 - 2);
        cairo_set_source_rgb(cr, pattern == 3 ? 0.7 : 1, pattern == 3 ? 0.7 : 1, pattern == 3 ? 0.7 : 1);
        cairo_show_text(cr, captions[i]);
      }
    }
    cairo_surface_write_to_png(mock.get(), (out + "/mock_mainmenu.png").c_str());
  }
  // A settings dialog with one of each control, over the menu backdrop.
  const char* parts[] = {"dialog", "editbox", "listbox", "checkbox", "gauge", "button_small", "button_arrow"};
  // The helper below dereferences its lookups. This check covers each name it is given, so a
  // control added to the dialog must join the list above.
  bool all = back && title;
  for (const char* name : parts) all = all && book.Find(name);
  if (all) {
    art::Surface mock(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600));
    const art::Context context(cairo_create(mock.get()));
    cairo_t* cr = context.get();
    // Same cell arithmetic as PutPattern, but in page coordinates, without mirroring or opacity.
    auto put = [&](const char* name, int pattern, double x, double y) {
      const art::Picture* p = book.Find(name);
      const int pw = p->patternWidth ? p->patternWidth : cairo_image_surface_get_width(p->surface.get());
      const int ph = p->patternHeight ? p->patternHeight : cairo_image_surface_get_height(p->surface.get());
      const int columns = cairo_image_surface_get_width(p->surface.get()) / pw;
      cairo_save(cr);
      cairo_rectangle(cr, x, y, pw, ph);
      cairo_clip(cr);
      cairo_set_source_surface(cr, p->surface.get(), x - (pattern % columns) * pw, y - (pattern / columns) * ph);
      cairo_paint(cr);
      cairo_restore(cr);
    };
    // Here y is the baseline itself, not the top of the line as in the level mock.
    auto text = [&](const char* t, double x, double y, double size) {
      cairo_select_font_face(cr, "Open Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, size);
      cairo_move_to(cr, x, y);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_show_text(cr, t);
    };
    put("back", 0, 0, 0);
    put("title", 0, 0, 0);
    put("dialog", 0, 360, 160);
    text("Sound options", 390, 200, 22);
    text("Music", 392, 236, 16);
    put("button_arrow", 0, 450, 214);
    put("gauge", 1, 500, 226);
    cairo_save(cr);
    // Clips intersect, so this one also bounds the clip made inside the helper. Pattern 0 is laid
    // down in full first, then pattern 1 over its left 150 of 240 pixels, a gauge at 62.5%.
    cairo_rectangle(cr, 500, 250, 240, 30);
    cairo_clip(cr);
    put("gauge", 0, 500, 256);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 500, 256, 150, 24);
    cairo_clip(cr);
    put("gauge", 1, 500, 256);
    cairo_restore(cr);
    text("Effects", 392, 274, 16);
    put("button_arrow", 5, 740, 244);
    put("checkbox", 1, 392, 292);
    text("Full screen", 432, 314, 16);
    put("checkbox", 0, 392, 330);
    text("Show tips", 432, 352, 16);
    put("editbox", 0, 390, 370);
    text("Sam", 404, 397, 18);
    put("button_small", 0, 400, 400);
    put("button_small", 1, 540, 400);
    text("Back", 440, 428, 18);
    text("Save", 580, 428, 18);
    put("listbox", 0, 20, 240);
    text("Sam", 36, 270, 18);
    text("Alex", 36, 298, 18);
    cairo_surface_write_to_png(mock.get(), (out + "/mock_dialog.png").c_str());
  }

  // The closing screen during its count-down.
  const art::Picture* share = book.Find("share_back");
  const art::Picture* exitOff = book.Find("share_exit_disabled");
  const art::Picture* readme = book.Find("share_readme");
  if (share && exitOff && readme) {
    art::Surface mock(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600));
    const art::Context context(cairo_create(mock.get()));
    cairo_t* cr = context.get();
    cairo_set_source_surface(cr, share->surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, exitOff->surface.get(), 280, 500);
    cairo_paint(cr);
    cairo_set_source_surface(cr, readme->surface.get(), 40, 500);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Dosis", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 56);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "4", &e);
    // Centres the digit on x = 400. Half its height is added because the baseline lies at the
    // bottom of the digit.
    cairo_move_to(cr, 400 - e.x_advance / 2, 440 + e.height / 2);
    cairo_set_source_rgb(cr, 1, 0.9, 0.3);
    cairo_show_text(cr, "4");
    cairo_surface_write_to_png(mock.get(), (out + "/mock_share.png").c_str());
  }
  // A playing level of each theme.
  for (int theme = 1; theme <= 4; ++theme)
    WriteLevelMock(book, theme, out + "/mock_level" + std::to_string(theme) + ".png");
  // The exit code reflects the pictures' own PNG files; a mock or checker view does not change it.
  return failures == 0 ? 0 : 1;
}
