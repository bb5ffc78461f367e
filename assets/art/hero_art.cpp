/*
 * Draws the plumber hero as a layered cartoon figure, either aiming a spray gun or waving.
 * DrawHero moves and scales the context so that the ground point is the origin and up is negative
 * y, then calls the part functions from back to front; those use fixed figure coordinates, so
 * parts that touch must be changed together. Toon paints a closed shape in a two-colour tone, and
 * PipeAlong does the same job for hoses and sleeves given as a centre line. The outline width is
 * worked out once in DrawHero and handed down to every part. No state is kept between calls, but
 * parts may leave line settings behind, which DrawHero's final restore undoes.
 */
#include "art/hero_art.h"

#include <cmath>
#include <numbers>

#include "art/draw_kit.h"
#include "art/hero_palette.h"

namespace art {

namespace {

using namespace hero;

// Outline widths in figure units are set per drawing so they stay ~2.5 px.
struct Pen {
  double outer, inner;
};

// Unpacks a Tone into the light and dark colours of ToonShape, so that the body parts can name one
// palette entry.
void Toon(cairo_t* cr, const PathFn& path, const Tone& t, double sx, double sy, double ow) {
  ToonShape(cr, path, t.light, t.dark, sx, sy, ow);
}

// A thick bendy pipe (hose, sleeve) along a centre line, outlined, shaded and shiny.
void PipeAlong(cairo_t* cr, const PathFn& line, double width, const Tone& t, double ow, bool shine = true) {
  // Builds the tube from strokes of the same line: outlined dark, then a light one 0.62 as wide,
  // moved up and to the left. At width 10 the light edge lies at most 3.1 + 1.84 = 4.94 from the
  // centre line, just inside the dark edge at 5.
  OutlinedStroke(cr, line, width, t.dark, ow);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_translate(cr, -width * 0.12, -width * 0.14);
  cairo_new_path(cr);
  // The line callback runs again under the shifted matrix, which is what moves the stroke. It only
  // adds to the path, so each use needs the cairo_new_path before it.
  line(cr);
  cairo_set_line_width(cr, width * 0.62);
  SetColor(cr, t.light);
  cairo_stroke(cr);
  if (shine) {
    // Adds to the first shift, so the shine lies 0.22 widths left and 0.26 widths up from the
    // centre line.
    cairo_translate(cr, -width * 0.1, -width * 0.12);
    cairo_new_path(cr);
    line(cr);
    cairo_set_line_width(cr, width * 0.16);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void NearPipe(cairo_t* cr, double x0, double y0, double c1x, double c1y, double c2x, double c2y, double x1, double y1,
              double width, const Tone& t, double ow, bool shine = true) {
  // The lambda refers to this function's parameters, which is sound because PipeAlong uses it only
  // before returning.
  PipeAlong(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, x0, y0);
        cairo_curve_to(c, c1x, c1y, c2x, c2y, x1, y1);
      },
      width, t, ow, shine);
}

// An arm bent at the elbow: shoulder, elbow and wrist.
void Arm(cairo_t* cr, double sx, double sy, double ex, double ey, double wx, double wy, double width, const Tone& t,
         double ow, bool shine = true) {
  PipeAlong(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, sx, sy);
        // The control points on both sides of the elbow lie on the line from elbow to wrist, so
        // the curves meet without a kink. With the elbow at (30, -80) and the wrist at (45, -75)
        // they are (26.25, -81.25) and (34.5, -78.5).
        cairo_curve_to(c, sx + (ex - sx) * 0.6, sy + (ey - sy) * 0.6, ex - (wx - ex) * 0.25, ey - (wy - ey) * 0.25, ex,
                       ey);
        // All points here are on one line, so the forearm is straight and the bend lies wholly in
        // the upper arm.
        cairo_curve_to(c, ex + (wx - ex) * 0.3, ey + (wy - ey) * 0.3, wx - (wx - ex) * 0.3, wy - (wy - ey) * 0.3, wx,
                       wy);
      },
      width, t, ow, shine);
}

void Glove(cairo_t* cr, double cx, double cy, double r, double angle, double ow) {
  // A round mitten with a thumb, angle turns it.
  auto thumb = [&](cairo_t* c) {
    // The thumb stands 1.2 radians, about 69 degrees, counterclockwise on screen from the glove's
    // direction. It is painted before the palm, which hides its root.
    EllipsePath(c, cx + std::cos(angle - 1.2) * r * 0.85, cy + std::sin(angle - 1.2) * r * 0.85, r * 0.45, r * 0.3,
                angle - 1.2);
  };
  auto palm = [&](cairo_t* c) { EllipsePath(c, cx, cy, r * 1.05, r * 0.9, angle); };
  Toon(cr, thumb, kGlove, r * 0.15, r * 0.15, ow);
  Toon(cr, palm, kGlove, r * 0.22, r * 0.25, ow);
  // Knuckle creases.
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = -1; i <= 1; ++i) {
    const double a = angle + i * 0.45;
    const double px = cx + std::cos(a) * r * 0.55, py = cy + std::sin(a) * r * 0.55;
    StrokeLine(cr, px, py, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95, ow * 0.7,
               WithAlpha(Hex(0x7C8FA6), 0.9));
  }
  cairo_restore(cr);
  // Placed without regard to the angle, so the light keeps coming from the upper left however the
  // glove is turned.
  Highlight(cr, cx - r * 0.35, cy - r * 0.35, r * 0.25, r * 0.15, -0.7, 0.9);
}

void OpenHand(cairo_t* cr, double cx, double cy, double r, double angle, double ow) {
  // A waving glove: palm and four fingers fanned out, thumb to the side.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // At angle 0 the fingers point straight up; a positive angle turns the hand clockwise on screen.
  cairo_rotate(cr, angle);
  auto fingers = [&](cairo_t* c) {
    for (int i = 0; i < 4; ++i) {
      // Gives -0.5, -0.17, 0.16 and 0.49 radians, an almost even fan around the hand's axis.
      const double a = -0.5 + i * 0.33;
      cairo_save(c);
      cairo_rotate(c, a);
      RoundedRect(c, -r * 0.22, -r * 1.75, r * 0.44, r * 1.2, r * 0.22);
      // Restoring the matrix does not move points already in the path, so each finger keeps its
      // own turn while all of them form one path.
      cairo_restore(c);
    }
    cairo_save(c);
    cairo_rotate(c, -1.35);
    RoundedRect(c, -r * 0.22, -r * 1.45, r * 0.44, r * 0.9, r * 0.22);
    cairo_restore(c);
  };
  auto palm = [&](cairo_t* c) { EllipsePath(c, 0, -r * 0.15, r * 0.82, r * 0.78); };
  // The ink goes down first at double width and the fill then covers its inner half. This leaves a
  // rim of ow around the whole group and no lines where fingers overlap.
  Outline(cr, fingers, ow * 2);
  ToonShape(cr, fingers, kGlove.light, kGlove.dark, r * 0.1, r * 0.12, 0);
  Toon(cr, palm, kGlove, r * 0.18, r * 0.2, ow);
  // Cover the seams where fingers meet the palm.
  cairo_new_path(cr);
  EllipsePath(cr, 0, -r * 0.25, r * 0.62, r * 0.55);
  SetColor(cr, kGlove.light);
  cairo_fill(cr);
  Highlight(cr, -r * 0.3, -r * 0.5, r * 0.2, r * 0.12, -0.6, 0.9);
  // Cuff.
  auto cuff = [&](cairo_t* c) { RoundedRect(c, -r * 0.7, r * 0.45, r * 1.4, r * 0.55, r * 0.2); };
  Toon(cr, cuff, kGlove, r * 0.08, r * 0.1, ow);
  cairo_restore(cr);
}

void DrawTank(cairo_t* cr, double ow) {
  // Brass tank strapped to the back, peeking out behind the left shoulder.
  auto body = [&](cairo_t* c) { RoundedRect(c, -76, -158, 44, 100, 18); };
  // DrawHero paints the tank before the rest of the figure, so the shirt and the head cover parts
  // of it.
  Toon(cr, body, kTank, 6, 5, ow);
  // Water window with a wavy level.
  cairo_save(cr);
  auto window = [&](cairo_t* c) { RoundedRect(c, -66, -140, 16, 62, 7); };
  cairo_new_path(cr);
  window(cr);
  SetColor(cr, Hex(0x0D2A40));
  // Keeps the path so that the same window shape becomes the clip for the water and the bubbles.
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  // The water runs from -70 to -46, past the window's sides at -66 and -50, and its bottom is
  // lower than the window's too. The clip hides those edges.
  WaterBodyPath(cr, -70, -46, -122, -70, 1.5, 12, 0.5);
  FillVertical(cr, -124, -78, pal::kWaterLight, pal::kWaterDeep);
  cairo_new_path(cr);
  Bubble(cr, -61, -100, 2.2, 1);
  Bubble(cr, -55, -90, 1.6, 1);
  cairo_restore(cr);
  // Has to follow the restore, as the clip would remove the outer half of the line.
  Outline(cr, window, ow * 0.8);
  Highlight(cr, -62, -134, 1.6, 5, 0, 0.8);
  // Bands round the tank.
  for (double by : {-146.0, -70.0}) {
    // Bands stand out 2 units beyond the tank on each side, so they look wrapped around it.
    auto band = [&](cairo_t* c) { RoundedRect(c, -78, by - 4, 48, 8, 3); };
    Toon(cr, band, kSteel, 2, 2, ow * 0.8);
  }
  // Cap and little valve on top.
  auto cap = [&](cairo_t* c) { RoundedRect(c, -62, -170, 16, 14, 4); };
  Toon(cr, cap, kSteel, 3, 2, ow);
  auto knob = [&](cairo_t* c) { EllipsePath(c, -54, -172, 10, 4); };
  Toon(cr, knob, kRed, 2, 1.5, ow * 0.8);
  Highlight(cr, -72, -148, 3, 14, 0, 0.5);
}

void DrawLegs(cairo_t* cr, double ow) {
  // The leg further right is painted second, so its boot (from x = 2) overlaps the other one,
  // which ends at 6.
  for (int side = -1; side <= 1; side += 2) {
    const double lx = side < 0 ? -30 : 5;
    // Legs reach up to -52, above the trousers' lower edge. DrawBody must come later to hide their
    // tops.
    auto leg = [&](cairo_t* c) { RoundedRect(c, lx, -52, 25, 40, 6); };
    Toon(cr, leg, kBlue, 4, 0, ow);
    auto cuff = [&](cairo_t* c) { RoundedRect(c, lx - 2, -22, 29, 9, 4); };
    Toon(cr, cuff, {Lighter(kBlue.light, 0.15), kBlue.light}, 3, 2, ow * 0.8);
    // Boots point the way the hero faces.
    const double bx = side < 0 ? -34 : 2;
    // Both boots are 40 long and have the toe on the right, so they are shifted copies and not
    // mirrored ones.
    auto boot = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, bx, -2);
      cairo_line_to(c, bx, -12);
      cairo_curve_to(c, bx, -20, bx + 8, -22, bx + 16, -22);
      cairo_curve_to(c, bx + 28, -22, bx + 40, -16, bx + 40, -6);
      cairo_line_to(c, bx + 40, -2);
      cairo_close_path(c);
    };
    Toon(cr, boot, kBoot, 4, 3, ow);
    // The sole covers the flat bottom of the boot and ends 1 unit below the ground line at y = 0.
    auto sole = [&](cairo_t* c) { RoundedRect(c, bx - 1, -5, 42, 6, 3); };
    Toon(cr, sole, {Hex(0x4A2F1D), Hex(0x2E1C11)}, 0, 2, ow);
    Highlight(cr, bx + 22, -17, 6, 2.5, 0.2, 0.6);
  }
}

void DrawBody(cairo_t* cr, double ow) {
  // Shirt.
  auto shirt = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -30, -100);
    cairo_curve_to(c, -30, -116, 30, -116, 32, -100);
    cairo_line_to(c, 37, -58);
    cairo_line_to(c, -36, -58);
    cairo_close_path(c);
  };
  Toon(cr, shirt, kRed, 6, 4, ow);
  // Trousers and bib of the overalls.
  auto pants = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    // One outline for trousers and bib: the bib is the narrow part from -22 to 24, and the shape
    // widens to the full waist at -70. It covers the lower edge of the shirt.
    cairo_move_to(c, -36, -70);
    cairo_line_to(c, -22, -70);
    cairo_line_to(c, -22, -96);
    cairo_curve_to(c, -22, -99, 22, -99, 24, -96);
    cairo_line_to(c, 24, -70);
    cairo_line_to(c, 37, -70);
    cairo_line_to(c, 38, -44);
    cairo_curve_to(c, 38, -38, -37, -38, -37, -44);
    cairo_close_path(c);
  };
  Toon(cr, pants, kBlue, 6, 4, ow);
  // Straps over the shoulders.
  for (int side = -1; side <= 1; side += 2) {
    auto strap = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      // Only the terms with side are mirrored; the constants move both straps the same way. The
      // lower left corners are therefore at -24 and 20, each strap being 9 wide there.
      cairo_move_to(c, side * 22 - 2, -96);
      cairo_line_to(c, side * 26 - 4, -110);
      cairo_line_to(c, side * 26 + 5, -111);
      cairo_line_to(c, side * 22 + 7, -96);
      cairo_close_path(c);
    };
    Toon(cr, strap, kBlue, 1, 1, ow * 0.8);
    auto button = [&](cairo_t* c) { EllipsePath(c, side * 16 + 1.5, -91, 4.5, 4.5); };
    Toon(cr, button, kTank, 1.5, 1.5, ow * 0.8);
  }
  // Pocket with a wrench poking out.
  auto wrench = [&](cairo_t* c) {
    // The save and restore belong inside the path callback: it can then be run more than once, and
    // each run starts from the same matrix.
    cairo_save(c);
    cairo_translate(c, -4, -84);
    cairo_rotate(c, -0.35);
    RoundedRect(c, -3, -10, 6, 18, 2.5);
    cairo_new_sub_path(c);
    cairo_move_to(c, -7, -10);
    cairo_line_to(c, -7, -18);
    cairo_line_to(c, -2.5, -18);
    cairo_line_to(c, -2.5, -14);
    cairo_line_to(c, 2.5, -14);
    cairo_line_to(c, 2.5, -18);
    cairo_line_to(c, 7, -18);
    cairo_line_to(c, 7, -10);
    cairo_close_path(c);
    cairo_restore(c);
  };
  Toon(cr, wrench, kSteel, 2, 1.5, ow * 0.8);
  auto pocket = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    // Painted after the wrench, so the pocket hides the lower end of its handle and only the jaw
    // and a bit of the handle stick out.
    cairo_move_to(c, -14, -82);
    cairo_line_to(c, 10, -82);
    cairo_line_to(c, 9, -68);
    cairo_curve_to(c, 5, -64, -9, -64, -13, -68);
    cairo_close_path(c);
  };
  Toon(cr, pocket, {Lighter(kBlue.light, 0.1), kBlue.dark}, 2, 2, ow * 0.8);
  // Stitches on the pocket.
  cairo_save(cr);
  // Dashes of 2.5 with gaps of 2.5. The dash setting stays on the context until restored, and
  // later strokes would be broken up without the save around it.
  const double dash[] = {2.5, 2.5};
  cairo_set_dash(cr, dash, 2, 0);
  StrokeLine(cr, -11, -79, 7, -79, 1.1, {1, 0.9, 0.55, 0.9});
  cairo_restore(cr);
  // A belt line where bib and trousers meet the legs.
  Highlight(cr, -26, -62, 3, 8, 0, 0.25);
}

void DrawHead(cairo_t* cr, double ow, bool bigSmile) {
  // Every part of the face and the cap is placed relative to hx and hy, so these two move the head
  // as a whole.
  const double hx = 4, hy = -146, hr = 40;
  // Ear on the back side of the head.
  auto ear = [&](cairo_t* c) { EllipsePath(c, hx - 34, hy + 4, 9, 12); };
  // The ear is painted before the head, which covers its inner part.
  Toon(cr, ear, kSkin, 2, 2, ow);
  cairo_new_path(cr);
  EllipsePath(cr, hx - 34, hy + 5, 4, 6);
  SetColor(cr, kSkin.dark);
  cairo_fill(cr);
  // Head.
  auto head = [&](cairo_t* c) { EllipsePath(c, hx, hy, hr, hr * 0.95); };
  Toon(cr, head, kSkin, 7, 6, ow);
  // Hair tufts peeking out under the cap at the back.
  auto hair = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, hx - 38, hy - 14);
    cairo_curve_to(c, hx - 44, hy - 4, hx - 40, hy + 6, hx - 36, hy + 10);
    cairo_curve_to(c, hx - 34, hy + 2, hx - 30, hy - 2, hx - 30, hy - 2);
    cairo_curve_to(c, hx - 26, hy + 4, hx - 22, hy + 2, hx - 20, hy - 2);
    cairo_curve_to(c, hx - 18, hy - 8, hx - 16, hy - 12, hx - 14, hy - 16);
    cairo_close_path(c);
  };
  Toon(cr, hair, kHair, 2, 2, ow);
  // Cheeks.
  cairo_new_path(cr);
  EllipsePath(cr, hx + 4, hy + 16, 8, 5);
  cairo_set_source_rgba(cr, 1, 0.45, 0.45, 0.35);
  cairo_fill(cr);
  cairo_new_path(cr);
  EllipsePath(cr, hx + 36, hy + 14, 5, 4.5);
  cairo_set_source_rgba(cr, 1, 0.45, 0.45, 0.35);
  cairo_fill(cr);
  // Freckles.
  for (auto [fx, fy] : {std::pair{0.0, 12.0}, {5.0, 14.0}, {2.0, 17.5}}) {
    cairo_new_path(cr);
    cairo_arc(cr, hx + fx, hy + fy, 1.1, 0, 2 * std::numbers::pi);
    SetColor(cr, WithAlpha(Hex(0xB0603A), 0.7));
    cairo_fill(cr);
  }
  // Eyes look ahead, a little up.
  for (double ex : {hx + 10.0, hx + 31.0}) {
    const double ey = hy - 2;
    auto white = [&](cairo_t* c) { EllipsePath(c, ex, ey, 7.2, 10); };
    ToonShape(cr, white, pal::kWhite, Hex(0xD6E4F0), 1.5, 2, ow * 0.9);
    cairo_new_path(cr);
    // The dark oval sits 2.4 to the right of the eye's centre, which turns the gaze that way. Its
    // right edge is at 6.8, still inside the white at 7.2.
    EllipsePath(cr, ex + 2.4, ey - 0.5, 4.4, 6);
    SetColor(cr, Hex(0x1C2A3A));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The blue disc is smaller and set lower, leaving the dark oval visible above it and as a rim
    // around it.
    EllipsePath(cr, ex + 2.4, ey + 1.5, 3, 3);
    SetColor(cr, Hex(0x2F6FB0));
    cairo_fill(cr);
    Highlight(cr, ex + 1, ey - 3, 1.8, 2.2, 0, 1);
    Highlight(cr, ex + 4, ey + 2.5, 0.9, 0.9, 0, 0.9);
    // Brows.
    cairo_new_path(cr);
    cairo_move_to(cr, ex - 6, ey - 14);
    cairo_curve_to(cr, ex - 3, ey - 18, ex + 4, ey - 18, ex + 7, ey - 15);
    // Line cap and width are set here without a save, so they are still in force when DrawHead
    // returns.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    SetColor(cr, kHair.dark);
    cairo_stroke(cr);
  }
  // Mouth: a wide open grin.
  const double my = hy + 17;
  auto mouth = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, hx + 8, my - 1);
    cairo_curve_to(c, hx + 16, my + 1, hx + 30, my + 1, hx + 38, my - 3);
    // A big smile lowers both control points by 4, but the curve follows only three quarters of
    // that: halfway along it is 11.1 below my instead of 8.1.
    cairo_curve_to(c, hx + 37, my + (bigSmile ? 14 : 10), hx + 12, my + (bigSmile ? 17 : 13), hx + 8, my - 1);
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_new_path(cr);
  mouth(cr);
  SetColor(cr, Hex(0x7A1E2A));
  cairo_fill_preserve(cr);
  // With the mouth as the clip, the tongue and teeth can be a plain ellipse and rectangle that run
  // over its edges.
  cairo_clip(cr);
  cairo_new_path(cr);
  // The tongue drops by 3 in the big smile, as much as the lower lip, so about the same amount of
  // it shows.
  EllipsePath(cr, hx + 22, my + (bigSmile ? 14 : 11), 9, 6);
  SetColor(cr, Hex(0xFF7A8A));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, hx + 6, my - 6, 40, 6.5);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, mouth, ow * 0.9);
  // Nose.
  auto nose = [&](cairo_t* c) { EllipsePath(c, hx + 38, hy + 7, 6.5, 5.5); };
  // The nose reaches hx + 44.5 while the head ends at hx + 40, so it breaks the outline and shows
  // which way he faces.
  Toon(cr, nose, {Hex(0xFFC29A), kSkin.dark}, 1.5, 1.5, ow * 0.9);
  Highlight(cr, hx + 36, hy + 5, 2, 1.4, 0, 0.8);

  // Cap: dome, band, visor and the drop badge.
  auto dome = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, hx - 41, hy - 12);
    cairo_curve_to(c, hx - 46, hy - 52, hx + 36, hy - 64, hx + 42, hy - 16);
    cairo_curve_to(c, hx + 20, hy - 22, hx - 16, hy - 22, hx - 41, hy - 12);
    cairo_close_path(c);
  };
  // The cap follows the head and the hair because it has to cover the top of both.
  Toon(cr, dome, kRed, 7, 6, ow);
  auto visor = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, hx + 14, hy - 22);
    // The visor reaches hx + 70, 30 units beyond the head, and is painted over the front of the
    // dome.
    cairo_curve_to(c, hx + 40, hy - 30, hx + 66, hy - 24, hx + 70, hy - 15);
    cairo_curve_to(c, hx + 62, hy - 8, hx + 36, hy - 9, hx + 14, hy - 14);
    cairo_close_path(c);
  };
  Toon(cr, visor, {Hex(0xD63A36), Hex(0x8E1F28)}, 0, 4, ow);
  auto button = [&](cairo_t* c) { EllipsePath(c, hx - 2, hy - 49.5, 5, 3); };
  Toon(cr, button, kRed, 1, 1, ow * 0.8);
  auto badge = [&](cairo_t* c) { EllipsePath(c, hx + 10, hy - 36, 11, 10); };
  ToonShape(cr, badge, pal::kWhite, Hex(0xD8E6F2), 1.5, 1.5, ow * 0.9);
  WaterDrop(cr, hx + 10, hy - 33, 5, 0, ow * 0.8);
  Highlight(cr, hx - 18, hy - 42, 9, 4, -0.5, 0.55);
}

void DrawNozzle(cairo_t* cr, double ow, double angle, double gx, double gy) {
  // A brass spray gun: grip, body and a long barrel with a steel tip.
  cairo_save(cr);
  cairo_translate(cr, gx, gy);
  // Turns about (gx, gy), the point near the top of the grip, and not about the middle of the gun.
  cairo_rotate(cr, angle);
  cairo_scale(cr, 1.25, 1.25);
  // Cancels the enlargement just applied, so the gun's outlines match those of the other parts.
  ow /= 1.25;
  auto grip = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -6, -2);
    cairo_line_to(c, 4, -2);
    cairo_line_to(c, 0, 16);
    cairo_line_to(c, -10, 16);
    cairo_close_path(c);
  };
  Toon(cr, grip, {Hex(0x3A4A5A), Hex(0x24303C)}, 1.5, 1.5, ow);
  auto body = [&](cairo_t* c) { RoundedRect(c, -14, -10, 30, 12, 5); };
  Toon(cr, body, kBrass, 2, 2.5, ow);
  auto barrel = [&](cairo_t* c) { RoundedRect(c, 12, -8, 34, 8, 3); };
  Toon(cr, barrel, kBrass, 1.5, 2, ow);
  // The mouth of the tip is at (53, -4) in gun units. DrawHero repeats these numbers and the 1.25
  // to place the jet, so change them together.
  auto tip = [&](cairo_t* c) { RoundedRect(c, 44, -10, 9, 12, 3); };
  Toon(cr, tip, kSteel, 1.5, 2, ow);
  Highlight(cr, 0, -7.5, 9, 1.4, 0, 0.8);
  Highlight(cr, 28, -6, 12, 1.1, 0, 0.7);
  cairo_restore(cr);
}

void DrawJet(cairo_t* cr, double x, double y, double angle, double ow) {
  // A short burst of water leaving the nozzle, breaking into drops.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  auto stream = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    // The origin is the nozzle's mouth and the water runs along positive x. The stream starts 8
    // high, against a steel tip of 12 * 1.25 = 15.
    cairo_move_to(c, 0, -4);
    cairo_curve_to(c, 10, -6, 18, -7, 27, -6);
    cairo_curve_to(c, 34, -6, 35, 4, 27, 4);
    cairo_curve_to(c, 18, 5, 10, 5, 0, 4);
    cairo_close_path(c);
  };
  ToonShapeGradient(cr, stream, -7, 5, Lighter(pal::kWaterLight, 0.35), pal::kWaterLight, pal::kWaterDeep, 0, 2, ow);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, 4, -1.5, 24, -2.5, 1.6, {1, 1, 1, 0.9});
  // The drops get smaller, 3.8, 2.8 and 2.4, and spread above and below the stream's line so that
  // it seems to break up.
  WaterDrop(cr, 38, -1, 3.8, std::numbers::pi / 2 + 0.15, ow * 0.9);
  WaterDrop(cr, 46, -7.5, 2.8, std::numbers::pi / 2 + 0.3, ow * 0.9);
  WaterDrop(cr, 44, 6.5, 2.4, std::numbers::pi / 2, ow * 0.9);
  cairo_restore(cr);
}

}  // namespace

void DrawHero(cairo_t* cr, double x, double y, double scale, HeroPose pose) {
  cairo_save(cr);
  // (x, y) is the ground point under the figure. The cap's top is about 199 units above it, so a
  // scale of 0.5 gives a hero about 100 high.
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // Dividing by scale keeps outlines 2.8 page units thick at any size; at scale 2 this is 1.4
  // figure units. A scale of zero would leave cairo with a matrix it cannot invert.
  const double ow = 2.8 / scale;

  // Soft shadow on the ground.
  cairo_new_path(cr);
  EllipsePath(cr, 4, 0, 58, 7);
  cairo_set_source_rgba(cr, 0, 0.02, 0.05, 0.45);
  cairo_fill(cr);

  DrawTank(cr, ow);
  if (pose == HeroPose::Aiming) {
    // Place and angle of the gun, with the barrel tilted up by 0.34 radians. The gloves, arms and
    // hose end use fixed points that fit these values, so moving the gun means moving them too.
    const double gx = 50, gy = -80, ga = -0.34;
    // Starts at the foot of the tank and ends at the gun. Being drawn before the legs and body, it
    // passes behind them.
    NearPipe(cr, -54, -60, -70, -6, 58, -6, 44, -72, 9, kHose, ow);
    // Far arm reaches round to hold the barrel.
    Arm(cr, 26, -104, 50, -110, 80, -99, 12, {Darker(kRed.light, 0.12), Darker(kRed.dark, 0.15)}, ow, false);
    DrawLegs(cr, ow);
    DrawBody(cr, ow);
    DrawNozzle(cr, ow, ga, gx, gy);
    // In the gun's own units this is about (30, -4), the middle of the barrel. It is painted after
    // the gun so that the fingers close over it.
    Glove(cr, 84, -97, 8, -0.3, ow);
    // Near arm: from the shoulder down to the grip.
    Arm(cr, 20, -104, 30, -80, 45, -75, 14, kRed, ow);
    Glove(cr, 48, -74, 8.5, 0.2, ow);
    // Takes the tip's mouth (53, -4) through the scale and turn of DrawNozzle: about (110.8,
    // -106.8) in figure units. The jet then starts exactly there and uses the same angle.
    const double tx = gx + (std::cos(ga) * 53 - std::sin(ga) * -4) * 1.25;
    const double ty = gy + (std::sin(ga) * 53 + std::cos(ga) * -4) * 1.25;
    DrawJet(cr, tx, ty, ga, ow);
    // The head comes last in this pose, so it covers the shoulder ends of both sleeves.
    DrawHead(cr, ow, false);
  } else {
    // The nozzle hangs from its hose at the hip.
    NearPipe(cr, -54, -60, -70, -6, 40, -8, 40, -54, 9, kHose, ow);
    DrawLegs(cr, ow);
    DrawBody(cr, ow);
    // A turn of 1.35 radians, about 77 degrees, makes the barrel point almost straight down from
    // the hose end at (40, -54).
    DrawNozzle(cr, ow, 1.35, 40, -60);
    // Back arm rests on the hip.
    Arm(cr, -24, -102, -42, -84, -34, -66, 13, kRed, ow);
    Glove(cr, -34, -64, 8, 1.8, ow);
    // Unlike in the aiming pose, the head comes before the raised arm, so that the arm and hand
    // pass in front of it.
    DrawHead(cr, ow, true);
    // Waving arm out to the side and up, with little motion marks.
    Arm(cr, 24, -102, 64, -106, 82, -134, 14, kRed, ow);
    // The palm is centred a little above the wrist at (82, -134), so the cuff covers the end of
    // the sleeve.
    OpenHand(cr, 84, -146, 11, 0.3, ow);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
      cairo_new_path(cr);
      // The arcs share the hand's centre, with radii 27 and 36, and span 0.9 radians around nearly
      // straight up. The fingers reach about 19 from that centre, so the marks stay clear of them.
      cairo_arc(cr, 84, -146, 27 + i * 9, -1.55 - 0.45, -1.55 + 0.45);
      cairo_set_line_width(cr, ow * 1.2);
      SetColor(cr, WithAlpha(pal::kWhite, 0.9 - i * 0.3));
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace art
