// The level's heads-up display. The game writes the texts and draws the heart,
// bonus icon and gauges at fixed points; the panel gives each of them a dark
// slot in the right place so the cyan texts read and nothing floats:
//   level caption centred on x 201 from y 4, score centred on x 430 from y 10,
//   lives "x5" centred on x 224 from y 37, heart at (102, 12), bonus icon at
//   (17, 11) with its seconds ending at (82, 76), water gauge at (2, 49),
//   repair gauge from (687, 3) and the key prompt at (690, 6).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/brand_art.h"
#include "art/level_art.h"

namespace art {

namespace {

// Gauge and slot sizes; the panel is drawn around them.
constexpr int kFlowW = 54, kFlowH = 20;                     // water gauge at (2, 49)
constexpr int kRepairW = 106, kRepairH = 66;                // repair gauge at (687, 3)
constexpr int kKeyW = 100, kKeyH = 60;                      // key prompt at (690, 6)
constexpr int kHeartW = 28, kHeartH = 26;                   // heart at (102, 12)
constexpr double kIconX = 17, kIconY = 11, kIconSize = 36;  // bonus icon slot

const Color kPlate = Hex(0x2C3E52), kPlateDark = Hex(0x1A2838), kSlot = Hex(0x07121E);
const Color kRim = Hex(0x6D8AA6);

// A recessed dark slot with an inner shadow and a thin lit lower rim.
void Slot(cairo_t* cr, const PathFn& path) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  SetColor(cr, kSlot);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_translate(cr, 0, 3);
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 1.2);
  Outline(cr, path, 1.2, WithAlpha(kRim, 0.55));
  cairo_restore(cr);
  Outline(cr, path, 2.0);
}

// What an empty slot shows so the panel reads as finished: faint etched marks
// on the glass, covered by the icon, text or gauge that fills the slot.
void Etch(cairo_t* cr, const PathFn& path, double alpha = 0.22) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.55, 0.85, 1, alpha);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A raised metal plate: two-tone, outlined, with a lit top edge.
void Plate(cairo_t* cr, const PathFn& path, double y0, double y1) {
  ToonShapeGradient(cr, path, y0, y1, Lighter(kPlate, 0.08), kPlate, kPlateDark, 0, 3, 2.4);
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  cairo_clip(cr);
  cairo_translate(cr, 0, 2);
  Outline(cr, path, 1.6, WithAlpha(Lighter(kRim, 0.3), 0.6));
  cairo_restore(cr);
}

void Bolt(cairo_t* cr, double x, double y) {
  auto head = [&](cairo_t* c) { cairo_arc(c, x, y, 2.4, 0, 2 * std::numbers::pi); };
  ToonShape(cr, head, Hex(0xA9BCCB), Hex(0x5A6E80), 0.6, 0.6, 1.2);
  StrokeLine(cr, x - 1.4, y - 1.4, x + 1.4, y + 1.4, 0.8, Hex(0x3A4A5A));
}

void HeartPath(cairo_t* cr, double cx, double top, double w, double h) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, top + h * 0.28);
  cairo_curve_to(cr, cx - w * 0.08, top - h * 0.04, cx - w * 0.5, top - h * 0.02, cx - w * 0.5, top + h * 0.32);
  cairo_curve_to(cr, cx - w * 0.5, top + h * 0.62, cx - w * 0.18, top + h * 0.8, cx, top + h);
  cairo_curve_to(cr, cx + w * 0.18, top + h * 0.8, cx + w * 0.5, top + h * 0.62, cx + w * 0.5, top + h * 0.32);
  cairo_curve_to(cr, cx + w * 0.5, top - h * 0.02, cx + w * 0.08, top - h * 0.04, cx, top + h * 0.28);
  cairo_close_path(cr);
}

void DrawHeart(cairo_t* cr, double x, double y, double w, double h) {
  auto heart = [&](cairo_t* c) { HeartPath(c, x + w / 2, y + 2, w - 4, h - 4); };
  ToonShapeGradient(cr, heart, y, y + h, Hex(0xFF6A7A), Hex(0xF0344A), Hex(0xB01E36), 2, 2.5, 2);
  Highlight(cr, x + w * 0.3, y + h * 0.3, w * 0.12, h * 0.08, -0.7, 0.95);
  Highlight(cr, x + w * 0.42, y + h * 0.2, w * 0.04, h * 0.04, 0, 0.8);
}

void PanelPicture(cairo_t* cr) {
  const Metal copper = CopperMetal();
  // The bar across the top, with a copper main running under it.
  PipeHorizontal(cr, 80, 700, 40, 5, copper);
  for (double fx : {120.0, 300.0, 540.0, 640.0}) PipeFlange(cr, fx, 40, 5, true, copper);
  auto bar = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -4, -4);
    cairo_line_to(c, 804, -4);
    cairo_line_to(c, 804, 30);
    cairo_line_to(c, -4, 30);
    cairo_close_path(c);
  };
  Plate(cr, bar, 0, 30);
  for (double bx = 290; bx < 680; bx += 40) {
    if (bx > 340 && bx < 520) continue;
    Bolt(cr, bx, 15);
  }

  // ---- left: the bonus porthole over the water tank
  auto left = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, -4, -4);
    cairo_line_to(c, 94, -4);
    cairo_line_to(c, 94, 64);
    cairo_curve_to(c, 94, 78, 88, 82, 74, 82);
    cairo_line_to(c, -4, 82);
    cairo_close_path(c);
  };
  Plate(cr, left, 0, 82);
  const double pcx = kIconX + kIconSize / 2, pcy = kIconY + kIconSize / 2;
  auto ring = [&](cairo_t* c) { cairo_arc(c, pcx, pcy, kIconSize / 2 + 7, 0, 2 * std::numbers::pi); };
  ToonShape(cr, ring, Hex(0xE8B060), Hex(0xA86A2A), 1.5, 2, 2);
  auto port = [&](cairo_t* c) { cairo_arc(c, pcx, pcy, kIconSize / 2 + 2, 0, 2 * std::numbers::pi); };
  Slot(cr, port);
  for (int i = 0; i < 6; ++i) {
    const double a = i * std::numbers::pi / 3 + std::numbers::pi / 6;
    Bolt(cr, pcx + std::cos(a) * (kIconSize / 2 + 4.5), pcy + std::sin(a) * (kIconSize / 2 + 4.5));
  }
  // Faint glass glint in the empty porthole.
  cairo_new_path(cr);
  cairo_arc(cr, pcx, pcy, kIconSize / 2 - 4, std::numbers::pi * 1.1, std::numbers::pi * 1.45);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 0.7, 0.9, 1, 0.25);
  cairo_stroke(cr);
  // An empty bubble etched in the porthole: bonuses arrive in bubbles.
  Etch(cr, [&](cairo_t* c) {
    cairo_arc(c, pcx, pcy + 1, 9, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(c);
    cairo_arc(c, pcx - 3, pcy - 2, 3.2, std::numbers::pi * 1.0, std::numbers::pi * 1.5);
  });
  // The water tank's glass pipe (the gauge fills it from the left).
  auto pipe = [&](cairo_t* c) { RoundedRect(c, 1, 48, kFlowW + 2, kFlowH + 2, (kFlowH + 2) / 2.0); };
  Slot(cr, pipe);
  // The seconds slot right of the tank.
  auto secs = [&](cairo_t* c) { RoundedRect(c, 57, 49, 31, 28, 6); };
  Slot(cr, secs);
  // A small clock face: the seconds of a running bonus are written over it.
  Etch(
      cr,
      [&](cairo_t* c) {
        cairo_arc(c, 72.5, 63, 7.5, 0, 2 * std::numbers::pi);
        cairo_move_to(c, 72.5, 58.5);
        cairo_line_to(c, 72.5, 63);
        cairo_line_to(c, 76, 65);
      },
      0.18);

  // ---- level caption, heart socket and lives
  auto mid = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 92, -4);
    cairo_line_to(c, 266, -4);
    cairo_line_to(c, 266, 60);
    cairo_curve_to(c, 266, 70, 260, 74, 250, 74);
    cairo_line_to(c, 182, 74);
    cairo_curve_to(c, 172, 74, 168, 68, 168, 60);
    cairo_line_to(c, 168, 48);
    cairo_line_to(c, 108, 48);
    cairo_curve_to(c, 98, 48, 92, 44, 92, 34);
    cairo_close_path(c);
  };
  Plate(cr, mid, 0, 74);
  auto levelSlot = [&](cairo_t* c) { RoundedRect(c, 150, 5, 102, 30, 8); };
  Slot(cr, levelSlot);
  auto heartSocket = [&](cairo_t* c) { RoundedRect(c, 98, 7, 44, 36, 10); };
  Slot(cr, heartSocket);
  // An empty heart outline shows in the socket when the heart is lost.
  cairo_new_path(cr);
  HeartPath(cr, 102 + kHeartW / 2.0, 14, kHeartW - 4, kHeartH - 4);
  cairo_set_line_width(cr, 1.6);
  cairo_set_source_rgba(cr, 0.55, 0.25, 0.32, 0.7);
  cairo_stroke(cr);
  auto livesSlot = [&](cairo_t* c) { RoundedRect(c, 176, 40, 84, 28, 8); };
  Slot(cr, livesSlot);
  // A little cap stands for "lives", left of the count.
  {
    const double cx = 190, cy = 57;
    auto dome = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, cx - 9, cy + 2);
      cairo_curve_to(c, cx - 10, cy - 10, cx + 8, cy - 11, cx + 9, cy + 1);
      cairo_close_path(c);
    };
    ToonShape(cr, dome, Hex(0xF04A3E), Hex(0xB42A30), 1.2, 1.2, 1.4);
    auto visor = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, cx + 2, cy - 0.5);
      cairo_curve_to(c, cx + 8, cy - 2.5, cx + 13, cy - 1, cx + 14, cy + 2);
      cairo_curve_to(c, cx + 10, cy + 3.5, cx + 5, cy + 3, cx + 2, cy + 2.5);
      cairo_close_path(c);
    };
    ToonShape(cr, visor, Hex(0xD63A36), Hex(0x8E1F28), 0, 0.8, 1.4);
    auto badge = [&](cairo_t* c) { EllipsePath(c, cx - 1, cy - 3.5, 2.6, 2.4); };
    ToonShape(cr, badge, pal::kWhite, Hex(0xD8E6F2), 0, 0, 1);
  }
  Bolt(cr, 160, 60);

  // ---- score display
  auto scorePlate = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 340, -4);
    cairo_line_to(c, 520, -4);
    cairo_line_to(c, 520, 38);
    cairo_curve_to(c, 520, 48, 514, 52, 504, 52);
    cairo_line_to(c, 356, 52);
    cairo_curve_to(c, 346, 52, 340, 48, 340, 38);
    cairo_close_path(c);
  };
  Plate(cr, scorePlate, 0, 52);
  auto scoreSlot = [&](cairo_t* c) { RoundedRect(c, 352, 7, 156, 38, 9); };
  Slot(cr, scoreSlot);
  for (double by : {14.0, 38.0}) {
    Bolt(cr, 346, by);
    Bolt(cr, 514, by);
  }

  // ---- a pressure dial between the score and the repair station
  {
    const double cx = 600, cy = 22, r = 15;
    auto rim = [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); };
    ToonShape(cr, rim, Hex(0xE8B060), Hex(0xA86A2A), 1.5, 2, 2);
    auto face = [&](cairo_t* c) { EllipsePath(c, cx, cy, r * 0.74, r * 0.74); };
    ToonShape(cr, face, Hex(0xEAF2F8), Hex(0xB8C8D6), -0.8, -1, 1.4);
    for (int i = 0; i <= 6; ++i) {
      const double a = std::numbers::pi * (0.75 + i * 0.25);
      StrokeLine(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, cx + std::cos(a) * r * 0.62,
                 cy + std::sin(a) * r * 0.62, 1.2, i >= 5 ? Hex(0xE23B3B) : pal::kInk);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(std::numbers::pi * 1.6) * r * 0.58,
                  cy + std::sin(std::numbers::pi * 1.6) * r * 0.58);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Hex(0xE23B3B));
    cairo_stroke(cr);
    Highlight(cr, cx - r * 0.3, cy - r * 0.35, r * 0.2, r * 0.08, -0.7, 0.8);
  }

  // ---- right: the repair station's window, filled by the repair gauge
  auto right = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, 804, -4);
    cairo_line_to(c, 676, -4);
    cairo_line_to(c, 676, 66);
    cairo_curve_to(c, 676, 76, 682, 80, 692, 80);
    cairo_line_to(c, 804, 80);
    cairo_close_path(c);
  };
  Plate(cr, right, 0, 80);
  auto window = [&](cairo_t* c) { RoundedRect(c, 685, 1, kRepairW + 4, kRepairH + 4, 9); };
  Slot(cr, window);
  // An etched spanner in the idle window; the repair gauge rises over it.
  cairo_save(cr);
  cairo_translate(cr, 687 + kRepairW / 2.0, 3 + kRepairH / 2.0);
  cairo_rotate(cr, -0.7);
  cairo_scale(cr, 1.5, 1.5);
  Etch(
      cr,
      [&](cairo_t* c) {
        RoundedRect(c, -2.0, -8, 4.0, 16, 1.6);
        cairo_new_sub_path(c);
        cairo_arc(c, 0, -11, 4.6, std::numbers::pi * 0.75, std::numbers::pi * 2.25);
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 11, 4.0, std::numbers::pi * -0.25, std::numbers::pi * 1.25);
      },
      0.2);
  cairo_restore(cr);
  // Scale marks on the window frame.
  for (int i = 1; i < 4; ++i) {
    const double y = 3 + kRepairH * i / 4.0;
    StrokeLine(cr, 681, y, 684, y, 1.4, WithAlpha(kRim, 0.9));
  }
  Bolt(cr, 681, 74);
  Bolt(cr, 797, 74);
}

// The water gauge: water in the tank's glass pipe, full length. The game cuts
// it from the right as water is spent, so it has no right-hand end of its own.
void FlowBar(cairo_t* cr) {
  const double w = kFlowW, h = kFlowH;
  auto pipe = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, h / 2, h / 2, h / 2 - 0.5, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    cairo_line_to(c, w, 0.5);
    cairo_line_to(c, w, h - 0.5);
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_new_path(cr);
  pipe(cr);
  FillVertical(cr, 0, h, Lighter(pal::kWaterLight, 0.25), pal::kWaterDeep);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, h * 0.62, w, h);
  cairo_set_source_rgba(cr, 0.02, 0.25, 0.55, 0.45);
  cairo_fill(cr);
  Rng rng(61);
  for (int i = 0; i < 7; ++i) Bubble(cr, rng.Range(5, w - 3), rng.Range(5, h - 4), rng.Range(1.2, 2.6), 0.9);
  cairo_new_path(cr);
  cairo_move_to(cr, 4, 4.2);
  cairo_line_to(cr, w, 4.2);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The repair gauge: glowing green fill for the station window. The game shows
// it from the bottom up, cut straight across, so bands run across it.
void RepairBar(cairo_t* cr) {
  const double w = kRepairW, h = kRepairH;
  auto fill = [&](cairo_t* c) { RoundedRect(c, 0.5, 0.5, w - 1, h - 1, 7); };
  cairo_save(cr);
  cairo_new_path(cr);
  fill(cr);
  FillVertical(cr, 0, h, Hex(0xB6F56A), Hex(0x2FA84E));
  cairo_clip(cr);
  // Diagonal stripes moving up like a progress bar.
  for (double x = -h; x < w + h; x += 14) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + 7, h);
    cairo_line_to(cr, x + 7 + h, 0);
    cairo_line_to(cr, x + h, 0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
    cairo_fill(cr);
  }
  // Level lines every quarter.
  for (int i = 1; i < 4; ++i) {
    StrokeLine(cr, 0, h * i / 4.0, w, h * i / 4.0, 1.2, {0.05, 0.35, 0.15, 0.5});
  }
  Rng rng(62);
  for (int i = 0; i < 9; ++i) {
    cairo_new_path(cr);
    const double bx = rng.Range(6, w - 6), by = rng.Range(6, h - 6), br = rng.Range(1.2, 2.8);
    cairo_arc(cr, bx, by, br, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0.9, 1, 0.85, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Glass shine on the left.
  cairo_new_path(cr);
  cairo_move_to(cr, 6, 5);
  cairo_line_to(cr, 6, h - 6);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The key prompt, drawn over the repair gauge: a key cap with a wrench on it
// being pressed. Played ping-pong, so pattern 0 is up and the last is down.
void KeyPrompt(cairo_t* cr, int frame, int frames) {
  const double t = static_cast<double>(frame) / (frames - 1);  // 0 up .. 1 pressed
  const double cx = kKeyW / 2.0, capW = 50, capH = 36, travel = 5 * t;
  const double top = 10 + travel;
  // Glow ring that pulses as the key goes down.
  cairo_new_path(cr);
  FillRadialGlow(cr, cx, 30, 34, {1, 1, 0.7, 0.15 + 0.3 * t}, {1, 1, 0.6, 0});
  // The key's base (does not move).
  auto base = [&](cairo_t* c) { RoundedRect(c, cx - capW / 2 - 3, 18, capW + 6, capH - 2, 8); };
  ToonShape(cr, base, Hex(0x3A4A5C), Hex(0x222E3C), 0, 2, 2);
  // The cap.
  auto side = [&](cairo_t* c) { RoundedRect(c, cx - capW / 2, top, capW, capH - travel, 8); };
  ToonShapeGradient(cr, side, top, top + capH, Hex(0xF4F8FC), Hex(0xC4D2E0), Hex(0x90A2B4), 0, 3, 2);
  auto face = [&](cairo_t* c) { RoundedRect(c, cx - capW / 2 + 5, top + 3, capW - 10, capH - 14 - travel * 0.6, 6); };
  ToonShapeGradient(cr, face, top, top + capH - 10, Hex(0xFFFFFF), Hex(0xE4ECF4), Hex(0xD0DCE8), 0, 0, 0);
  // The wrench on the key.
  cairo_save(cr);
  cairo_translate(cr, cx, top + 3 + (capH - 14 - travel * 0.6) / 2);
  cairo_rotate(cr, -0.7);
  // A double-ended spanner: a handle with an open jaw at each end.
  auto wrench = [&](cairo_t* c) {
    RoundedRect(c, -2.0, -8, 4.0, 16, 1.6);
    cairo_new_sub_path(c);
    cairo_arc(c, 0, -9.5, 4.6, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(c);
    cairo_arc(c, 0, 9.5, 4.0, 0, 2 * std::numbers::pi);
  };
  ToonShape(cr, wrench, Hex(0x3F6EE0), Hex(0x2A48A8), 0.5, 0.5, 1.4);
  cairo_new_path(cr);
  cairo_rectangle(cr, -1.9, -15.5, 3.8, 6.8);
  cairo_rectangle(cr, -1.6, 9.2, 3.2, 6);
  SetColor(cr, Hex(0xEEF3F8));
  cairo_fill(cr);
  cairo_restore(cr);
  Highlight(cr, cx - capW / 2 + 10, top + 6, 6, 1.4, 0, 0.9);
  // Press marks at the sides when it goes down.
  if (t > 0.3) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.2);
    cairo_set_source_rgba(cr, 1, 0.95, 0.6, t);
    for (int s = -1; s <= 1; s += 2) {
      for (int i = 0; i < 3; ++i) {
        const double a = -0.5 + i * 0.5;
        const double x0 = cx + s * (capW / 2 + 6), y0 = 30;
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + s * std::cos(a) * 2, y0 + std::sin(a) * 6);
        cairo_line_to(cr, x0 + s * std::cos(a) * 10, y0 + std::sin(a) * 14);
        cairo_stroke(cr);
      }
    }
    cairo_restore(cr);
  }
}

}  // namespace

void DrawLevelHudArt(ArtBook& book) {
  // panel: 800 x 84, drawn at (0, 0) over the level (only its plates are opaque).
  AddLevelPicture(book, "panel", "gdata", PaintSheet(800, 84, 1, [](cairo_t* cr, int) { PanelPicture(cr); }));
  // panel_key: 4 patterns of 100 x 60 at (690, 6), played ping-pong while repairing.
  AddLevelPicture(book, "panel_key", "gdata",
                  PaintSheet(kKeyW, kKeyH, 4, [](cairo_t* cr, int f) { KeyPrompt(cr, f, 4); }), kKeyW, kKeyH, 4);
  AddLevelPicture(book, "heart", "gdata",
                  PaintSheet(kHeartW, kHeartH, 1, [](cairo_t* cr, int) { DrawHeart(cr, 0, 0, kHeartW, kHeartH); }));
  AddLevelPicture(book, "repair_bar", "gdata",
                  PaintSheet(kRepairW, kRepairH, 1, [](cairo_t* cr, int) { RepairBar(cr); }));
  AddLevelPicture(book, "flow_bar", "gdata", PaintSheet(kFlowW, kFlowH, 1, [](cairo_t* cr, int) { FlowBar(cr); }));
}

}  // namespace art
