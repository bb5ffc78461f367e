// The fifteen help pages ("helpscreen1".."helpscreen15", archive data1). The
// help screen draws the page on view at (395, 85) inside its frame, so each
// page is 380 x 420: a heading and a little scene that shows the idea. The
// game writes the few short lines below the scene itself, so they can name
// the keys the player has bound; "helpkey" is the key cap it draws them on.
// The scenes use stand-ins from help_props until the game's own sprites
// replace them.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/backdrop_art.h"
#include "art/brand_art.h"
#include "art/draw_kit.h"
#include "art/help_props.h"
#include "art/hero_art.h"

namespace art {

namespace {
// Page size in pixels. The scene box below spans x 12 to 368 and y 50 to 276, which leaves equal
// side margins of 12 and 144 free rows underneath for the lines the game writes.
constexpr int kPageW = 380, kPageH = 420;
// The scene box on the page and the water line inside it.
constexpr double kSceneX = 12, kSceneY = 50, kSceneW = 356, kSceneH = 226;
// Counted from the top of the scene box, not of the page: scenes are drawn after a shift by
// (kSceneX, kSceneY), so this is page row 256 and 20 rows of the box lie below it.
constexpr double kWaterY = 206;
// The key cap the game draws the lines' keys on: three patterns (left end,
// a slice of the middle to stretch, right end) at the lines' text size.
constexpr double kKeyTextSize = 16.5;
// Size of one of the three key cap patterns. The slicing code and the "helpkey" picture both build
// on these, so the finished strip is 30 x 26.
constexpr int kKeyEnd = 10, kKeyHeight = 26;

using props::Bonus;
using props::Monster;
using props::PipeState;

struct Page {
  const char* heading;
  std::function<void(cairo_t*)> scene;  // draws in scene coordinates
};

// ---- the page around the scene

void PagePanel(cairo_t* cr) {
  // The inset keeps the rim on the surface: a 1.5 wide line centred 1.5 from the edge covers 0.75
  // to 2.25.
  auto sheet = [&](cairo_t* c) { RoundedRect(c, 1.5, 1.5, kPageW - 3, kPageH - 3, 16); };
  cairo_new_path(cr);
  sheet(cr);
  FillVertical(cr, 0, kPageH, {0.05, 0.13, 0.2, 0.94}, {0.03, 0.08, 0.13, 0.94});
  cairo_save(cr);
  // FillVertical leaves the sheet path in place, so it can serve as the clip here. Clipping uses
  // the path up, hence the second sheet() call for the rim.
  cairo_clip(cr);
  // A faint glow behind the heading and the text.
  FillRadialGlow(cr, kPageW / 2, 24, 170, {0.2, 0.6, 0.9, 0.16}, {0.2, 0.6, 0.9, 0});
  // Radius 220 around (190, 350) reaches past the sides and the bottom corners, so without the
  // clip this glow would tint the transparent area outside the rounded sheet.
  FillRadialGlow(cr, kPageW / 2, 350, 220, {0.2, 0.55, 0.85, 0.10}, {0.2, 0.55, 0.85, 0});
  cairo_restore(cr);
  cairo_new_path(cr);
  sheet(cr);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.35);
  cairo_stroke(cr);
}

// The total in the text is a literal. Adding or removing an entry in Pages() means changing it
// here too.
void PageNumber(cairo_t* cr, int number) {
  const std::string text = std::to_string(number) + "/15";
  props::SelectBodyFont(cr, 12, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The pill fits its text, with 7 of padding on each side: an advance of 30 gives a width of 44.
  // The font has to be selected before the text is measured, or the padding would not match what
  // is drawn.
  const double w = e.x_advance + 14, h = 20, x = 12, y = 14;
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, h / 2);
  cairo_set_source_rgba(cr, 0.08, 0.3, 0.5, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.7);
  cairo_stroke(cr);
  cairo_move_to(cr, x + 7, y + 14.5);
  SetColor(cr, Hex(0xCFF4FF));
  cairo_show_text(cr, text.c_str());
}

// Lays the word out from x = 0, measures it, then slides each letter by the same amount to centre
// it. A word 200 wide moves by 190 - 100 = 90. The baseline from the layout is replaced by 38,
// above the scene box that starts at 50.
void Heading(cairo_t* cr, const char* text) {
  WordStyle style;
  style.size = 30;
  style.seed = 9;
  auto word = LayoutWord(cr, text, 0, 0, style);
  const double w = WordWidth(word);
  for (auto& g : word) {
    g.x += kPageW / 2.0 - w / 2;
    g.baseline = 38;
  }
  DrawFoamWord(cr, word, 3.0);
}

// Runs the scene inside a clip and a shifted origin, then paints the frame over it in page
// coordinates. The save and restore around the scene also undo line caps, widths and colours it
// leaves set, so scenes need not tidy up after themselves.
void SceneFrame(cairo_t* cr, const std::function<void(cairo_t*)>& scene) {
  auto box = [&](cairo_t* c) { RoundedRect(c, kSceneX, kSceneY, kSceneW, kSceneH, 12); };
  cairo_save(cr);
  cairo_new_path(cr);
  box(cr);
  // The clip has to come before the shift, because `box` is given in page coordinates; the other
  // way round it would land at (24, 100).
  cairo_clip(cr);
  cairo_translate(cr, kSceneX, kSceneY);
  scene(cr);
  cairo_restore(cr);
  // Sunk into the page: a shadow inside the top edge, ink outline, light rim.
  cairo_save(cr);
  cairo_new_path(cr);
  box(cr);
  cairo_clip(cr);
  // Moving the 6 wide stroke down by 3 makes it a shadow from above. At the top it is centred on
  // row 53 and shows in full, rows 50 to 56; at the bottom it covers 276 to 282, all outside the
  // clip; the sides show only their inner half.
  cairo_translate(cr, 0, 3);
  cairo_new_path(cr);
  box(cr);
  cairo_set_line_width(cr, 6);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.45);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Drawn after the clip is gone, otherwise the outer half of the line would be cut away.
  Outline(cr, box, 3);
  cairo_new_path(cr);
  // The 2.2 inset makes the rim touch the ink without overlap: the ink reaches 1.5 inside the
  // edge, and this 1.4 wide line covers 1.5 to 2.9.
  RoundedRect(cr, kSceneX + 2.2, kSceneY + 2.2, kSceneW - 4.4, kSceneH - 4.4, 10);
  cairo_set_line_width(cr, 1.4);
  cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.5);
  cairo_stroke(cr);
}

// The order is the stacking: panel, framed scene, then heading and page number on top. `number`
// counts from 1.
Surface DrawPage(const Page& page, int number) {
  Surface s = NewSurface(kPageW, kPageH);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  PagePanel(cr);
  SceneFrame(cr, page.scene);
  Heading(cr, page.heading);
  PageNumber(cr, number);
  return s;
}

// A wide blank cap, cut into its ends and one slice of its even middle.
Surface DrawKeyCapSlices() {
  // Six end widths, 60 in all, so the middle slice is taken well away from both rounded ends.
  constexpr int kWide = 6 * kKeyEnd;
  Surface wide = NewSurface(kWide, kKeyHeight);
  {
    const Context cr(cairo_create(wide.get()));
    props::BlankKeyCap(cr.get(), 1, 1, kWide - 2, kKeyHeight - 2, kKeyTextSize);
  }
  cairo_surface_flush(wide.get());
  Surface s = NewSurface(3 * kKeyEnd, kKeyHeight);
  const Context cr(cairo_create(s.get()));
  // Left edges of the slices in the wide cap: 0, 25 and 50.
  const int from[3] = {0, (kWide - kKeyEnd) / 2, kWide - kKeyEnd};
  for (int k = 0; k < 3; ++k) {
    cairo_save(cr.get());
    cairo_rectangle(cr.get(), k * kKeyEnd, 0, kKeyEnd, kKeyHeight);
    cairo_clip(cr.get());
    // The offset brings column from[k] of the wide cap to column k * 10 of the strip. For the
    // middle slice it is 10 - 25 = -15, so column 25 lands on 10. The clip stops the rest of the
    // cap from painting over the neighbouring slices.
    cairo_set_source_surface(cr.get(), wide.get(), k * kKeyEnd - from[k], 0);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
  }
  return s;
}

// ---- scene helpers

// The hero from hero_art, optionally mirrored, tilted about its middle and faded.
void Hero(cairo_t* cr, double x, double y, double scale, HeroPose pose, bool faceLeft = false, double tilt = 0,
          double alpha = 1) {
  // (x, y) is the point the hero stands on. The origin moves 100 * scale above it, and the hero is
  // drawn the same distance below that origin, so with no tilt he stands exactly on (x, y). With a
  // tilt he turns about the raised point and his feet swing off it. The mirroring sits inside the
  // rotation, so it does not reverse the tilt.
  cairo_save(cr);
  // Fading goes through a group so the finished figure is made transparent as one picture; fading
  // part by part would let overlapping shapes show through each other.
  if (alpha < 1) cairo_push_group(cr);
  cairo_translate(cr, x, y - 100 * scale);
  cairo_rotate(cr, tilt);
  if (faceLeft) cairo_scale(cr, -1, 1);
  DrawHero(cr, 0, 100 * scale, scale, pose);
  if (alpha < 1) {
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

// Must be a scene's first call, as the wall covers the whole box. The water strip overshoots the
// sides by 10 and the bottom by 4, and the scene clip trims it. "Special bonuses" turns the water
// off; its lower captions are placed at y 200, almost on the water line.
void Backdrop(cairo_t* cr, std::uint64_t seed, bool water = true) {
  props::BrickWall(cr, 0, 0, kSceneW, kSceneH, seed);
  if (water) DrawWaterStrip(cr, -10, kSceneW + 10, kWaterY, kSceneH + 4, seed);
}

// A dashed path with an arrow head at its end.
void DashedArc(cairo_t* cr, double x0, double y0, double cx1, double cy1, double cx2, double cy2, double x1,
               double y1) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, cx1, cy1, cx2, cy2, x1, y1);
  const double dash[] = {7, 6};
  // Round caps add half the line width to both ends of a dash, so with width 3 the 7 on, 6 off
  // pattern shows as about 10 on and 3 off.
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // A cubic curve arrives along the line from its second control point to its end, so that gives
  // the arrow's direction. Keep the two points apart, or there is no direction to take. On the
  // "Springs" page the difference is (68, 70), an arrow pointing down and right at about 46
  // degrees.
  const double a = std::atan2(y1 - cy2, x1 - cx2);
  cairo_new_path(cr);
  // The tip lies 6 beyond the end of the curve. The two barbs are 10 away at 2.4 radians to either
  // side, which puts them about 7.4 behind the end and 6.8 out from the line.
  cairo_move_to(cr, x1 + std::cos(a) * 6, y1 + std::sin(a) * 6);
  cairo_line_to(cr, x1 + std::cos(a + 2.4) * 10, y1 + std::sin(a + 2.4) * 10);
  cairo_line_to(cr, x1 + std::cos(a - 2.4) * 10, y1 + std::sin(a - 2.4) * 10);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
}

// (x, y) is the leading end of the first line; the lines trail away against `dir` (1 or -1), 9
// apart. Odd ones are a quarter shorter, so a length of 22 alternates with 16.5.
void SpeedLines(cairo_t* cr, double x, double y, double length, int count, double dir) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    const double yy = y + i * 9, l = length * (1 - 0.25 * (i % 2));
    StrokeLine(cr, x, yy, x - dir * l, yy, 2.4, {0.8, 0.95, 1, 0.55});
  }
  cairo_restore(cr);
}

// A burst of short rays (a hit).
void Burst(cairo_t* cr, double cx, double cy, double r, Color c) {
  cairo_save(cr);
  cairo_new_path(cr);
  StarPath(cr, cx, cy, 8, r, r * 0.45, 0.2);
  SetColor(cr, c);
  // Keeps the star path so the ink outline can follow the same edge.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, pal::kInk);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The nozzle tip of the aiming hero standing on (x, y) at scale s.
void NozzleTip(double x, double y, double s, double* tx, double* ty) {
  *tx = x + 110.8 * s;
  *ty = y - 106.8 * s;
}

// ---- the pages

std::vector<Page> Pages() {
  // The position in this list sets both the number shown on a page and its picture name, so
  // inserting a page renumbers those after it. The scenes capture nothing and can run after this
  // function returns. Within each one, later calls paint over earlier ones.
  std::vector<Page> pages;

  pages.push_back({"Fix the leaks!", [](cairo_t* cr) {
                     Backdrop(cr, 11);
                     props::Ledge(cr, -10, kSceneW + 10, 178);
                     // A cracked main: a spray straight down and drips from a second joint.
                     PipeHorizontal(cr, -10, kSceneW + 10, 34, 13, SewerMetal());
                     PipeFlange(cr, 226, 34, 13, true, SewerMetal());
                     props::WaterJet(cr, 229, 46, std::numbers::pi / 2 - 0.1, 118, 10, 0);
                     props::Splash(cr, 243, 176, 20, 3);
                     PipeFlange(cr, 132, 34, 13, true, SewerMetal());
                     WaterDrop(cr, 134, 58, 4, 0, 1.6);
                     WaterDrop(cr, 134, 88, 3, 0, 1.4);
                     Hero(cr, 78, 178, 0.6, HeroPose::Waving);
                     props::DrawMonster(cr, Monster::Slime, 310, 178, 1.35, true);
                   }});

  pages.push_back({"Walk and jump", [](cairo_t* cr) {
                     Backdrop(cr, 12);
                     // The ledges leave a gap from x 150 to 206, and the second one is 66 higher.
                     props::Ledge(cr, -10, 150, 182);
                     props::Ledge(cr, 206, kSceneW + 10, 116);
                     // The hero appears twice: faded to 0.3 where the jump starts, and solid in
                     // mid-air below.
                     Hero(cr, 50, 182, 0.45, HeroPose::Waving, false, 0, 0.3);
                     SpeedLines(cr, 14, 120, 22, 3, 1);
                     DashedArc(cr, 70, 120, 110, 20, 200, 10, 252, 96);
                     Hero(cr, 170, 96, 0.45, HeroPose::Waving, false, -0.12);
                   }});

  pages.push_back({"Springs", [](cairo_t* cr) {
                     Backdrop(cr, 13);
                     props::Ledge(cr, -10, 210, 186);
                     props::Ledge(cr, 240, kSceneW + 10, 88);
                     props::Spring(cr, 84, 186, 0.15, 1.6);
                     DashedArc(cr, 84, 158, 84, 30, 220, 0, 288, 70);
                     Hero(cr, 166, 112, 0.44, HeroPose::Waving, false, -0.1);
                     // The glints climb with the leap: (58, 130), (106, 96), (154, 62).
                     for (int k = 0; k < 3; ++k) Glint(cr, 58 + k * 48, 130 - k * 34, 5, 0.8);
                   }});

  pages.push_back({"Spray water", [](cairo_t* cr) {
                     Backdrop(cr, 14);
                     props::Ledge(cr, -10, kSceneW + 10, 180);
                     double tx, ty;
                     // Takes the same position and scale as the Hero call below, or the water
                     // would leave the nozzle. Here the tip comes out at about (116.3, 118.1). The
                     // jet is drawn first, so the hero covers its start.
                     NozzleTip(52, 180, 0.58, &tx, &ty);
                     props::WaterJet(cr, tx + 4, ty - 1, -0.3, 150, 11, 64);
                     Hero(cr, 52, 180, 0.58, HeroPose::Aiming);
                     props::DrawMonster(cr, Monster::Toad, 296, 180, 1.4, true, true);
                     props::Splash(cr, 272, 140, 24, 5);
                   }});

  pages.push_back({"The water gauge", [](cairo_t* cr) {
                     Backdrop(cr, 15);
                     props::Ledge(cr, -10, kSceneW + 10, 184);
                     props::Caption(cr, "Water", 52, 34, 13);
                     props::PipeGauge(cr, 92, 24, 200, 22, 0.22, pal::kWaterLight);
                     WaterDrop(cr, 310, 30, 7, 0, 2);
                     // A stream that breaks up as the tank runs dry.
                     double tx, ty;
                     NozzleTip(64, 184, 0.56, &tx, &ty);
                     props::WaterJet(cr, tx + 3, ty - 1, -0.25, 62, 7, 18);
                     // The drops step evenly to the right while their fall grows with k squared:
                     // 0, 3.2, 12.8, 28.8, 51.2. That bends the row like falling water, and the
                     // radius shrinks from 4.2 to 2.2.
                     for (int k = 0; k < 5; ++k)
                       WaterDrop(cr, tx + 84 + k * 22, ty + 24 + k * k * 3.2, 4.2 - k * 0.5, 1.8, 1.6);
                     Hero(cr, 64, 184, 0.56, HeroPose::Aiming);
                     // Refilling: arrows rising beside the gauge.
                     for (int k = 0; k < 3; ++k) {
                       // Each arrow stands 28 further right and 10 higher than the last, and its
                       // fill goes from 0.35 to 0.75 alpha.
                       const double ax = 250 + k * 28, ay = 130 - k * 10;
                       cairo_new_path(cr);
                       cairo_move_to(cr, ax, ay - 14);
                       cairo_line_to(cr, ax - 9, ay - 2);
                       cairo_line_to(cr, ax - 3.5, ay - 2);
                       cairo_line_to(cr, ax - 3.5, ay + 12);
                       cairo_line_to(cr, ax + 3.5, ay + 12);
                       cairo_line_to(cr, ax + 3.5, ay - 2);
                       cairo_line_to(cr, ax + 9, ay - 2);
                       cairo_close_path(cr);
                       cairo_set_source_rgba(cr, 0.55, 0.9, 1, 0.35 + k * 0.2);
                       cairo_fill_preserve(cr);
                       cairo_set_line_width(cr, 2);
                       SetColor(cr, pal::kInk);
                       cairo_stroke(cr);
                     }
                   }});

  pages.push_back({"Weapon tanks", [](cairo_t* cr) {
                     Backdrop(cr, 16);
                     props::Ledge(cr, -10, kSceneW + 10, 150);
                     const Bonus tanks[] = {Bonus::BigStream, Bonus::LongStream, Bonus::WaterBalls};
                     const char* names[] = {"Big stream", "Long stream", "Water balls"};
                     for (int k = 0; k < 3; ++k) {
                       // Centres 62, 178 and 294, symmetric about the middle of the 356 wide
                       // scene. `tanks` and `names` are paired by index.
                       const double cx = 62 + k * 116;
                       cairo_new_path(cr);
                       EllipsePath(cr, cx, 150, 30, 4.5);
                       cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.45);
                       cairo_fill(cr);
                       props::DrawBonus(cr, tanks[k], cx, 112, 76);
                       Glint(cr, cx + 26, 76, 7);
                       props::Caption(cr, names[k], cx, 182, 12.5);
                     }
                   }});

  pages.push_back({"Repair a pipe", [](cairo_t* cr) {
                     Backdrop(cr, 17);
                     // Drawn before the ledge, so the ledge overlaps the foot of the pipe.
                     props::PipeRise(cr, 232, -10, 184, 15, 100, PipeState::Clamped);
                     props::Ledge(cr, -10, kSceneW + 10, 184);
                     Hero(cr, 150, 184, 0.6, HeroPose::Waving);
                     props::Wrench(cr, 204, 92, 46, 1.0);
                     Glint(cr, 254, 84, 9);
                     Glint(cr, 214, 130, 6, 0.8);
                     props::Caption(cr, "Repair", 48, 30, 13);
                     props::PipeGauge(cr, 88, 20, 180, 20, 0.62, Hex(0xFFA436));
                   }});

  pages.push_back({"Don't stop halfway", [](cairo_t* cr) {
                     Backdrop(cr, 18);
                     const PipeState states[] = {PipeState::Leaking, PipeState::Clamped, PipeState::Fixed};
                     const char* names[] = {"Leaking", "Half done", "Fixed!"};
                     for (int k = 0; k < 3; ++k) {
                       const double x = 52 + k * 118;
                       props::PipeRise(cr, x, -10, 176, 12, 84, states[k]);
                     }
                     props::Ledge(cr, -10, kSceneW + 10, 176);
                     // A second loop, so the captions land on top of both pipes and ledge. It
                     // repeats the spacing 52, 170, 288 from the loop above; change the two
                     // together.
                     for (int k = 0; k < 3; ++k)
                       props::Caption(cr, names[k], 52 + k * 118, 150, 12.5,
                                      k == 2   ? Hex(0xA8F0A0)
                                      : k == 0 ? Hex(0xFFB0A0)
                                               : Hex(0xFFE27A));
                   }});

  pages.push_back({"Monsters", [](cairo_t* cr) {
                     Backdrop(cr, 19);
                     props::Ledge(cr, 170, kSceneW + 10, 94);
                     props::Ledge(cr, -10, kSceneW + 10, 184);
                     props::DrawMonster(cr, Monster::Slime, 48, 184, 1.3, false);
                     props::DrawMonster(cr, Monster::Rat, 170, 184, 1.3, true);
                     props::DrawMonster(cr, Monster::Crab, 292, 184, 1.3, true);
                     props::DrawMonster(cr, Monster::Toad, 262, 94, 1.3, true);
                     // Both shots sit left of the toad at x 262, the farther one smaller and
                     // slightly lower.
                     props::SpitShot(cr, 190, 72, 8, true);
                     props::SpitShot(cr, 130, 78, 6, true);
                   }});

  pages.push_back({"Bites and shots", [](cairo_t* cr) {
                     Backdrop(cr, 20);
                     props::Ledge(cr, -10, kSceneW + 10, 184);
                     // The negative tilt turns him anticlockwise, leaning his head away from the
                     // rat on his right.
                     Hero(cr, 104, 184, 0.56, HeroPose::Waving, false, -0.22);
                     props::DrawMonster(cr, Monster::Rat, 214, 184, 1.4, true);
                     Burst(cr, 170, 126, 18, Hex(0xFFE27A));
                     props::Heart(cr, 226, 40, 30);
                     // An arrow from the full heart to the empty one.
                     cairo_new_path(cr);
                     cairo_move_to(cr, 250, 40);
                     cairo_line_to(cr, 284, 40);
                     cairo_set_line_width(cr, 3);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                     cairo_stroke(cr);
                     cairo_new_path(cr);
                     // The head reuses the translucent white set for the shaft. Its base at 282
                     // overlaps the shaft's end at 284, so no gap shows.
                     cairo_move_to(cr, 292, 40);
                     cairo_line_to(cr, 282, 33);
                     cairo_line_to(cr, 282, 47);
                     cairo_close_path(cr);
                     cairo_fill(cr);
                     props::Heart(cr, 316, 40, 30, true);
                   }});

  pages.push_back({"They come back", [](cairo_t* cr) {
                     Backdrop(cr, 21);
                     const Metal m = SewerMetal();
                     PipeHorizontal(cr, 150, kSceneW + 10, 34, 12, m);
                     // The quarter turn about (150, 56) with radius 22 runs from (128, 56) to
                     // (150, 34), exactly the top of the vertical pipe and the left end of the
                     // horizontal one. Moving either pipe means moving this centre.
                     PipeElbow(cr, 150, 56, 22, 12, std::numbers::pi, 1.5 * std::numbers::pi, m);
                     PipeVertical(cr, 128, 56, 66, 12, m);
                     PipeMouthDown(cr, 128, 72, 12, m);
                     props::DrawMonster(cr, Monster::Slime, 128, 132, 1.2, false);
                     for (int k = 0; k < 3; ++k) {
                       cairo_new_path(cr);
                       cairo_move_to(cr, 104 + k * 24, 80);
                       cairo_line_to(cr, 104 + k * 24, 92);
                       cairo_set_line_width(cr, 2.2);
                       cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                       cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.6);
                       cairo_stroke(cr);
                     }
                     props::Ledge(cr, -10, kSceneW + 10, 176);
                     // A crab washed away, spinning off in a wave.
                     cairo_save(cr);
                     // The origin becomes the pivot, and the crab is drawn standing 20 below it.
                     // Turned by 2.6 radians, about 149 degrees, that standing point ends up above
                     // the pivot, so the crab is nearly upside down.
                     cairo_translate(cr, 282, 124);
                     cairo_rotate(cr, 2.6);
                     props::DrawMonster(cr, Monster::Crab, 0, 20, 1.15, false, true);
                     cairo_restore(cr);
                     props::Splash(cr, 282, 150, 30, 9);
                     // Heights alternate between 96 and 84, and the radii run 3, 4, 5, 3, 4, so
                     // the row looks uneven without random numbers.
                     for (int k = 0; k < 5; ++k) Bubble(cr, 250 + k * 14, 96 - (k % 2) * 12, 3 + k % 3, 0.9);
                   }});

  pages.push_back({"Bonuses", [](cairo_t* cr) {
                     Backdrop(cr, 22);
                     props::Ledge(cr, -10, kSceneW + 10, 100);
                     const Bonus kinds[] = {Bonus::Coin, Bonus::Gem, Bonus::Heart, Bonus::ExtraLife};
                     for (int k = 0; k < 4; ++k) {
                       const double cx = 50 + k * 86;
                       props::DrawBonus(cr, kinds[k], cx, 68, 54);
                       Glint(cr, cx + 20, 44, 5, 0.9);
                     }
                     props::BonusBubble(cr, Bonus::Gem, 110, 160, 30);
                     props::BonusBubble(cr, Bonus::Coin, 262, 172, 24);
                     for (int k = 0; k < 4; ++k) Bubble(cr, 104 + k * 5, 198 - k * 3, 2.5 + k % 2, 0.9);
                   }});

  pages.push_back({"Special bonuses", [](cairo_t* cr) {
                     Backdrop(cr, 23, false);
                     const Bonus kinds[] = {Bonus::WaterBomb, Bonus::Freeze, Bonus::Rush, Bonus::Shower, Bonus::Jester};
                     const char* names[] = {"Water bomb", "Freeze", "Rush", "Shower", "Mixed keys"};
                     for (int k = 0; k < 5; ++k) {
                       // Three on top at 64, 178 and 292, two below at 121 and 235, each halfway
                       // between two upper ones.
                       const double cx = k < 3 ? 64 + k * 114 : 121 + (k - 3) * 114;
                       const double cy = k < 3 ? 52 : 156;
                       FillRadialGlow(cr, cx, cy, 38, {0.3, 0.7, 1, 0.22}, {0.3, 0.7, 1, 0});
                       props::DrawBonus(cr, kinds[k], cx, cy, 62);
                       props::Caption(cr, names[k], cx, cy + 44, 12.5);
                     }
                   }});

  pages.push_back({"Lives and hearts", [](cairo_t* cr) {
                     Backdrop(cr, 24);
                     // A strip like the top of the game screen.
                     auto bar = [&](cairo_t* c) { RoundedRect(c, 14, 16, kSceneW - 28, 52, 12); };
                     // 16 and 68 are the bar's own top and bottom; change them along with the
                     // rectangle.
                     ToonShapeGradient(cr, bar, 16, 68, Hex(0x2C5676), Hex(0x173248), Hex(0x10263A), 0, 4, 2.5);
                     props::DrawBonus(cr, Bonus::ExtraLife, 52, 44, 40);
                     OutlinedText(cr, "x 5", 100, 52, 24, Hex(0xFFFFFF), 2.4);
                     props::Heart(cr, 152, 42, 28);
                     OutlinedText(cr, "12450", 262, 52, 26, Hex(0xFFE27A), 2.4);
                     // These life counts are painted into the picture as plain text, so a change
                     // to the game's values has to be repeated here.
                     props::Caption(cr, "Easy: 10 lives", 92, 94, 12);
                     props::Caption(cr, "Medium: 5", 196, 94, 12);
                     props::Caption(cr, "Hard: 3", 282, 94, 12);
                     props::Ledge(cr, -10, 150, 176);
                     DashedArc(cr, 110, 130, 170, 100, 210, 130, 236, 190);
                     // The positive tilt tips him head first to the right, past the end of the
                     // arc; the splash drawn next covers part of him.
                     Hero(cr, 268, 196, 0.42, HeroPose::Waving, false, 0.55);
                     props::Splash(cr, 262, 204, 26, 4);
                   }});

  pages.push_back({"Pause and quit", [](cairo_t* cr) {
                     Backdrop(cr, 25);
                     // These key names are fixed in the artwork and do not follow the player's
                     // bindings, unlike the lines the game writes below.
                     props::KeyCap(cr, "P", 42, 84, 34);
                     props::KeyCap(cr, "F1", 118, 84, 34);
                     props::Caption(cr, "Pause", 106, 122, 14);
                     props::KeyCap(cr, "Esc", 232, 84, 34);
                     props::Caption(cr, "Quit?", 268, 122, 14);
                     // The pause sign.
                     for (int k = 0; k < 2; ++k) {
                       // The bars cover x 156 to 172 and 182 to 198, a gap of 10. `k` is captured
                       // by reference, so the shape must be used within the same pass of the loop.
                       auto bar = [&](cairo_t* c) { RoundedRect(c, 156 + k * 26, 146, 16, 46, 5); };
                       ToonShape(cr, bar, Hex(0xFFFFFF), Hex(0xBFE9FA), 2, 2, 2.5);
                     }
                   }});
  return pages;
}
}  // namespace

// Draws each page onto its own surface and hands it over to the book under a name counted from 1,
// then adds the key cap strip. Each surface is flushed first so that pending drawing is in its
// pixels, and is moved into the picture, so it cannot be used here afterwards.
void DrawHelpArt(ArtBook& book) {
  const auto pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Surface s = DrawPage(pages[i], int(i) + 1);
    cairo_surface_flush(s.get());
    book.Add(Picture{"helpscreen" + std::to_string(i + 1), "data1", 0, 0, 1, std::move(s)});
  }
  Surface cap = DrawKeyCapSlices();
  cairo_surface_flush(cap.get());
  // The pattern size and the count of 3 must match the strip built by DrawKeyCapSlices.
  book.Add(Picture{"helpkey", "data1", kKeyEnd, kKeyHeight, 3, std::move(cap)});
}

}  // namespace art
