#include "art/widget_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "art/art.h"
#include "art/brand_art.h"
#include "art/draw_kit.h"

namespace art {

namespace {

struct Face {
  Color top, mid, bottom, deep;
  double shadow, gloss;
};

Face FaceFor(ButtonState state) {
  Face f{Hex(0x5CD2F6), Hex(0x1E92D8), Hex(0x0F5BAA), Hex(0x083F80), 0.6, 0.5};
  switch (state) {
    case ButtonState::Idle:
      break;
    case ButtonState::Hover:
      f.top = Lighter(f.top, 0.25);
      f.mid = Lighter(f.mid, 0.1);
      f.bottom = Lighter(f.bottom, 0.1);
      f.deep = Lighter(f.deep, 0.1);
      f.gloss = 0.65;
      break;
    case ButtonState::Down:
      f.top = Darker(f.top, 0.25);
      f.mid = Darker(f.mid, 0.22);
      f.bottom = Darker(f.bottom, 0.2);
      f.deep = Darker(f.deep, 0.2);
      f.shadow = 0;
      f.gloss = 0.3;
      break;
    case ButtonState::Disabled:
      f.top = Darker(Greyed(f.top, 0.88), 0.25);
      f.mid = Darker(Greyed(f.mid, 0.88), 0.3);
      f.bottom = Darker(Greyed(f.bottom, 0.88), 0.3);
      f.deep = Darker(Greyed(f.deep, 0.88), 0.3);
      f.shadow = 0.35;
      f.gloss = 0.25;
      break;
  }
  return f;
}

// Draws each of `count` cells of a pattern sheet, clipped to its box at (ox, oy).
using CellFn = std::function<void(cairo_t*, int i, double ox, double oy)>;
Surface CellSheet(int w, int h, int count, const CellFn& cell) {
  int columns = 1;
  Surface s = NewSheet(w, h, count, &columns);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  for (int i = 0; i < count; ++i) {
    const double ox = (i % columns) * w, oy = (i / columns) * h;
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, w, h);
    cairo_clip(cr);
    cell(cr, i, ox, oy);
    cairo_restore(cr);
  }
  return s;
}

constexpr ButtonState kStates[] = {ButtonState::Idle, ButtonState::Hover, ButtonState::Down, ButtonState::Disabled};

// NearPipe water for gauges and switches: pale at the top, light by `lightAt`, deep at the bottom.
void SetPipeWater(cairo_t* cr, double top, double bottom, double lightAt) {
  const Pattern p(cairo_pattern_create_linear(0, top, 0, bottom));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, 0.62, 0.92, 1.0);
  cairo_pattern_add_color_stop_rgb(p.get(), lightAt, pal::kWaterLight.r, pal::kWaterLight.g, pal::kWaterLight.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, pal::kWaterDeep.r, pal::kWaterDeep.g, pal::kWaterDeep.b);
  cairo_set_source(cr, p.get());
}

// Inside a pipe's clip: a sunk-in shadow along its top and a strip of glass shine,
// `inset` and `height` in pipe heights.
void PipeGlass(cairo_t* cr, const PathFn& track, double tx, double ty, double tw, double th, double shadow,
               double inset, double height, double shine) {
  ShiftedStroke(cr, track, 0, 2.5, 4, {0, 0.03, 0.08, shadow});
  cairo_new_path(cr);
  RoundedRect(cr, tx + th * inset, ty + 2.5, tw - th * (2 * inset), th * height, th * (height / 2));
  cairo_set_source_rgba(cr, 1, 1, 1, shine);
  cairo_fill(cr);
}

// The glossy water body shared by all button shapes; `shape` builds its path.
void WaterFace(cairo_t* cr, const PathFn& shape, double x0, double y0, double x1, double y1, ButtonState state,
               bool bubbles) {
  const Face f = FaceFor(state);
  const double h = y1 - y0, w = x1 - x0;
  if (f.shadow > 0) DropShadow(cr, shape, 3.5, f.shadow);
  if (state == ButtonState::Hover) SoftShape(cr, shape, {0.45, 0.9, 1.0, 0.95}, 7, 1.5);

  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  const Pattern p(cairo_pattern_create_linear(0, y0, 0, y1));
  cairo_pattern_add_color_stop_rgb(p.get(), 0, f.top.r, f.top.g, f.top.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 0.45, f.mid.r, f.mid.g, f.mid.b);
  cairo_pattern_add_color_stop_rgb(p.get(), 1, f.bottom.r, f.bottom.g, f.bottom.b);
  cairo_set_source(cr, p.get());
  cairo_fill_preserve(cr);
  cairo_clip(cr);

  // A low wave of deeper water with a thin foam crest, below where captions sit.
  const double waveY = y0 + h * 0.74;
  cairo_new_path(cr);
  WaterBodyPath(cr, x0 - 4, x1 + 4, waveY, y1 + 4, std::max(1.0, h * 0.035), std::max(40.0, w * 0.3), 1.2);
  SetColor(cr, WithAlpha(f.deep, 0.55));
  cairo_fill(cr);
  cairo_new_path(cr);
  WaterCrestPath(cr, x0 - 4, x1 + 4, waveY, std::max(1.0, h * 0.035), std::max(40.0, w * 0.3), 1.2);
  cairo_set_line_width(cr, 1.4);
  cairo_set_source_rgba(cr, 1, 1, 1, state == ButtonState::Disabled ? 0.2 : 0.45);
  cairo_stroke(cr);
  if (bubbles) {
    const double bs = h / 46.0;
    Bubble(cr, x1 - h * 0.55, y0 + h * 0.78, 2.6 * bs, state == ButtonState::Disabled ? 0.4 : 0.9);
    Bubble(cr, x1 - h * 0.82, y0 + h * 0.86, 1.7 * bs, state == ButtonState::Disabled ? 0.4 : 0.9);
    Bubble(cr, x0 + h * 0.6, y0 + h * 0.84, 1.9 * bs, state == ButtonState::Disabled ? 0.4 : 0.9);
  }
  // Gloss over the upper part.
  cairo_new_path(cr);
  RoundedRect(cr, x0 + h * 0.16, y0 + h * 0.07, w - h * 0.32, h * 0.36, h * 0.18);
  const Pattern g(VerticalGradient(y0 + h * 0.07, y0 + h * 0.43, {1, 1, 1, f.gloss}, {1, 1, 1, f.gloss * 0.08}));
  cairo_set_source(cr, g.get());
  cairo_fill(cr);
  if (state == ButtonState::Down) {
    // Pressed in: the top edge falls into shadow.
    ShiftedStroke(cr, shape, 0, 3, 5, {0, 0.05, 0.15, 0.35});
  }
  cairo_restore(cr);

  Outline(cr, shape, 2.5, state == ButtonState::Disabled ? Hex(0x1A2330) : pal::kInk);
  if (state != ButtonState::Disabled && state != ButtonState::Down)
    Highlight(cr, x0 + h * 0.42, y0 + h * 0.2, h * 0.1, h * 0.05, -0.4, 0.95);
}
}  // namespace

void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, ButtonState state) {
  const double down = state == ButtonState::Down ? 2 : 0;
  const double bx = x + 4, by = y + 3 + down, bw = w - 8, bh = h - 10;
  auto shape = [&](cairo_t* c) { RoundedRect(c, bx, by, bw, bh, bh * 0.45); };
  WaterFace(cr, shape, bx, by, bx + bw, by + bh, state, true);
}

Surface ButtonSheet(int w, int h) {
  return CellSheet(w, h, 4,
                   [&](cairo_t* cr, int i, double ox, double oy) { DrawButtonFace(cr, ox, oy, w, h, kStates[i]); });
}

Surface CheckBoxSheet(int size, bool hover) {
  return CellSheet(size, size, hover ? 4 : 2, [&](cairo_t* cr, int i, double ox, double oy) {
    const double k = size / 32.0;
    const bool checked = i % 2 == 1, lit = i >= 2;
    auto box = [&](cairo_t* c) { RoundedRect(c, ox + 3 * k, oy + 4 * k, 25 * k, 25 * k, 7 * k); };
    // Under the mouse the box glows like a hovered button.
    if (lit) SoftShape(cr, box, {0.45, 0.9, 1.0, 0.9}, 4, 1.5 * k);
    // A sunken well: dark inside, lit along its lower edge.
    DropShadow(cr, box, 2, 0.5);
    cairo_new_path(cr);
    box(cr);
    // Lighter than the forms behind it, so an empty box still reads as a box.
    FillVertical(cr, oy + 4 * k, oy + 29 * k, lit ? Hex(0x2A6690) : Hex(0x1E4E76), lit ? Hex(0x4C9CCB) : Hex(0x3A7EAE));
    cairo_new_path(cr);
    cairo_save(cr);
    box(cr);
    cairo_clip(cr);
    ShiftedStroke(cr, box, 0, 3 * k, 4 * k, {0, 0, 0, 0.45});
    ShiftedStroke(cr, box, 0, -2 * k, 2.5 * k, {0.45, 0.85, 1.0, 0.6});
    cairo_restore(cr);
    Outline(cr, box, 2.5);
    // A light rim all round inside the outline.
    cairo_save(cr);
    cairo_new_path(cr);
    RoundedRect(cr, ox + 5 * k, oy + 6 * k, 21 * k, 21 * k, 5 * k);
    cairo_set_line_width(cr, 1.8 * k);
    cairo_set_source_rgba(cr, 0.62, 0.93, 1.0, lit ? 1.0 : 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (checked) {
      // A bold tick that bursts out of the box.
      auto tick = [&](cairo_t* c) {
        cairo_move_to(c, ox + 8 * k, oy + 16 * k);
        cairo_line_to(c, ox + 14 * k, oy + 23 * k);
        cairo_line_to(c, ox + 27 * k, oy + 5 * k);
      };
      cairo_save(cr);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_new_path(cr);
      tick(cr);
      cairo_set_line_width(cr, 9.5 * k);
      SetColor(cr, pal::kInk);
      cairo_stroke(cr);
      cairo_new_path(cr);
      tick(cr);
      cairo_set_line_width(cr, 5 * k);
      const Pattern p(VerticalGradient(oy + 5 * k, oy + 24 * k, Hex(0xE8FBFF), pal::kWaterLight));
      cairo_set_source(cr, p.get());
      cairo_stroke(cr);
      StrokeLine(cr, ox + 17 * k, oy + 16.5 * k, ox + 25 * k, oy + 6 * k, 1.6 * k, {1, 1, 1, 0.95});
      cairo_restore(cr);
    }
  });
}

Surface GaugeSheet(int w, int h) {
  return CellSheet(w, h, 2, [&](cairo_t* cr, int i, double ox, double oy) {
    const double tx = ox + 2, ty = oy + 3, tw = w - 4, th = h - 6;
    auto track = [&](cairo_t* c) { RoundedRect(c, tx, ty, tw, th, th / 2); };
    cairo_new_path(cr);
    track(cr);
    FillVertical(cr, ty, ty + th, Hex(0x081521), Hex(0x17324A));
    cairo_save(cr);
    cairo_clip(cr);
    if (i == 1) {
      // Water fills the pipe: lighter on top, a foam edge, bubbles drifting.
      cairo_new_path(cr);
      cairo_rectangle(cr, tx, ty, tw, th);
      SetPipeWater(cr, ty, ty + th, 0.35);
      cairo_fill(cr);
      cairo_new_path(cr);
      WaterBodyPath(cr, tx, tx + tw, ty + th * 0.55, ty + th + 2, 1.3, 34, 0.4);
      cairo_set_source_rgba(cr, 0.04, 0.36, 0.7, 0.45);
      cairo_fill(cr);
      Rng rng(41);
      for (int b = 0; b < 14; ++b)
        Bubble(cr, rng.Range(tx + 8, tx + tw - 8), rng.Range(ty + th * 0.55, ty + th - 3), rng.Range(1.2, 2.4), 0.9);
    } else {
      // Faint marks every tenth.
      for (int m = 1; m < 10; ++m) {
        const double mx = tx + tw * m / 10.0;
        StrokeLine(cr, mx, ty + th * 0.62, mx, ty + th - 2, 1.5, {0.45, 0.75, 0.9, 0.3});
      }
    }
    // Inner shadow along the top, glass shine over everything.
    PipeGlass(cr, track, tx, ty, tw, th, 0.5, 0.4, 0.3, i == 1 ? 0.6 : 0.16);
    cairo_restore(cr);
    Outline(cr, track, 2.5);
  });
}

namespace {
// A dark see-through field with a light edge: edits, lists and dialogs share it.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, double alpha, bool water, bool rivets) {
  auto shape = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, r); };
  cairo_new_path(cr);
  shape(cr);
  FillVertical(cr, y, y + h, {0.04, 0.1, 0.16, alpha}, {0.03, 0.13, 0.21, std::min(1.0, alpha + 0.05)});
  cairo_save(cr);
  cairo_clip(cr);
  if (water) {
    // Calm water along the bottom of the panel.
    const double wy = y + h - std::min(34.0, h * 0.14);
    cairo_new_path(cr);
    WaterBodyPath(cr, x, x + w, wy, y + h + 4, 2.5, 90, 0.7);
    const Pattern p(VerticalGradient(wy - 3, y + h, {0.15, 0.6, 0.85, 0.32}, {0.05, 0.3, 0.6, 0.45}));
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
    cairo_new_path(cr);
    WaterCrestPath(cr, x, x + w, wy, 2.5, 90, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.8, 0.97, 1, 0.45);
    cairo_stroke(cr);
    Rng rng(static_cast<std::uint64_t>(w * 7 + h));
    for (int i = 0; i < static_cast<int>(w / 40); ++i)
      Bubble(cr, rng.Range(x + 14, x + w - 14), rng.Range(wy + 6, y + h - 5), rng.Range(1.5, 3.2), 0.6);
  }
  // Soft shine over the upper part.
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, std::min(h * 0.45, 90.0));
  const Pattern gloss(VerticalGradient(y, y + std::min(h * 0.45, 90.0), {0.6, 0.9, 1, 0.10}, {0.6, 0.9, 1, 0}));
  cairo_set_source(cr, gloss.get());
  cairo_fill(cr);
  // Shadow just inside the top edge makes the field look sunk in.
  ShiftedStroke(cr, shape, 0, 3, 5, {0, 0.02, 0.05, 0.35});
  cairo_restore(cr);
  // Ink outline, then a thin light edge just inside it.
  Outline(cr, shape, 3);
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x + 2.2, y + 2.2, w - 4.4, h - 4.4, std::max(1.0, r - 2.2));
  const Pattern edge(VerticalGradient(y, y + h, {0.62, 0.92, 1, 0.9}, {0.25, 0.65, 0.9, 0.55}));
  cairo_set_source(cr, edge.get());
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  if (rivets) {
    const double in = r * 0.62;
    for (auto [px, py] :
         {std::pair{x + in, y + in}, {x + w - in, y + in}, {x + in, y + h - in}, {x + w - in, y + h - in}}) {
      // Copies in the captures: clang 14 cannot capture structured bindings.
      auto rivet = [px = px, py = py](cairo_t* c) { cairo_arc(c, px, py, 3.6, 0, 2 * std::numbers::pi); };
      ToonShape(cr, rivet, Hex(0x9FB4C2), Hex(0x56697A), 1, 1, 1.6);
      Highlight(cr, px - 1.1, py - 1.2, 1.1, 0.8, 0, 0.9);
    }
  }
}
}  // namespace

Surface EditBoxPicture(int w, int h) {
  Surface s = NewSurface(w, h);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  Panel(cr, 2, 2, w - 4, h - 4, 10, 0.88, false, false);
  return s;
}

Surface ListBoxPicture(int w, int h) {
  Surface s = NewSurface(w, h);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  Panel(cr, 2, 2, w - 4, h - 4, 12, 0.86, true, false);
  return s;
}

Surface DialogPicture(int w, int h, double titleLine) {
  Surface s = NewSurface(w, h);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  // A soft glow around the panel so it floats over the wall.
  SoftShape(
      cr, [&](cairo_t* c) { RoundedRect(c, 6, 6, w - 12, h - 12, 20); }, {0.2, 0.7, 1.0, 0.45}, 5, 1);
  Panel(cr, 5, 5, w - 10, h - 10, 20, 0.84, true, true);
  if (titleLine > 0) {
    // Dark groove with a lit lower lip, fading out towards the rivets.
    const double x0 = 34, x1 = w - 34;
    for (int k = 0; k < 2; ++k) {
      const Pattern p(cairo_pattern_create_linear(x0, 0, x1, 0));
      const double a = k == 0 ? 0.55 : 0.4;
      const Color c = k == 0 ? Color{0, 0.03, 0.07, 1} : Color{0.55, 0.88, 1, 1};
      cairo_pattern_add_color_stop_rgba(p.get(), 0, c.r, c.g, c.b, 0);
      cairo_pattern_add_color_stop_rgba(p.get(), 0.2, c.r, c.g, c.b, a);
      cairo_pattern_add_color_stop_rgba(p.get(), 0.8, c.r, c.g, c.b, a);
      cairo_pattern_add_color_stop_rgba(p.get(), 1, c.r, c.g, c.b, 0);
      cairo_new_path(cr);
      cairo_move_to(cr, x0, titleLine + k * 1.5);
      cairo_line_to(cr, x1, titleLine + k * 1.5);
      cairo_set_line_width(cr, 1.5);
      cairo_set_source(cr, p.get());
      cairo_stroke(cr);
    }
  }
  return s;
}

namespace {
// Round water buttons with a chunky white sign, in the four button states;
// `sign` builds the sign's path for pattern i around (cx, cy), radius r.
using SignFn = void (*)(cairo_t*, int i, double cx, double cy, double r);

Surface RoundSignSheet(int size, int count, SignFn sign) {
  return CellSheet(size, size, count, [&](cairo_t* cr, int i, double ox, double oy) {
    const ButtonState st = kStates[i % 4];
    const double down = st == ButtonState::Down ? 2 : 0;
    const double r = size * 0.4;
    const double cx = ox + size / 2.0, cy = oy + size / 2.0 - 2 + down;
    auto shape = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, cx, cy, r, 0, 2 * std::numbers::pi);
    };
    WaterFace(cr, shape, cx - r, cy - r, cx + r, cy + r, st, false);
    auto glyph = [&](cairo_t* c) { sign(c, i, cx, cy, r); };
    const bool off = st == ButtonState::Disabled;
    Outline(cr, glyph, 5, off ? Hex(0x1A2330) : Hex(0x06284D));
    ToonShape(cr, glyph, off ? Hex(0xA9B4BF) : pal::kWhite, off ? Hex(0x7C8792) : Hex(0xBFE9FA), 0, -2, 0);
  });
}

void PlusMinusSign(cairo_t* c, int i, double cx, double cy, double r) {
  const double a = r * 0.56, t = r * 0.19;
  RoundedRect(c, cx - a, cy - t, 2 * a, 2 * t, t * 0.5);
  if (i >= 4) RoundedRect(c, cx - t, cy - a, 2 * t, 2 * a, t * 0.5);
}

// A chunky arrow, pointing right for the second four patterns.
void ArrowSign(cairo_t* c, int i, double cx, double cy, double r) {
  const double d = i >= 4 ? 1 : -1;
  cairo_new_sub_path(c);
  cairo_move_to(c, cx + d * r * 0.62, cy);
  cairo_line_to(c, cx + d * r * 0.02, cy - r * 0.55);
  cairo_line_to(c, cx + d * r * 0.02, cy - r * 0.24);
  cairo_line_to(c, cx - d * r * 0.55, cy - r * 0.24);
  cairo_line_to(c, cx - d * r * 0.55, cy + r * 0.24);
  cairo_line_to(c, cx + d * r * 0.02, cy + r * 0.24);
  cairo_line_to(c, cx + d * r * 0.02, cy + r * 0.55);
  cairo_close_path(c);
}

// The pill of a switch, (x, y, w, h).
void PillPath(cairo_t* c, double x, double y, double w, double h) { RoundedRect(c, x, y, w, h, h / 2); }
}  // namespace

Surface PlusMinusSheet(int size) { return RoundSignSheet(size, 8, PlusMinusSign); }
Surface ArrowButtonSheet(int size) { return RoundSignSheet(size, 8, ArrowSign); }

Surface OnOffSheet(int w, int h) {
  return CellSheet(w, h, 2, [&](cairo_t* cr, int i, double ox, double oy) {
    const bool on = i == 0;
    const double tx = ox + 4, ty = oy + 4, tw = w - 8, th = h - 11;
    auto track = [&](cairo_t* c) { PillPath(c, tx, ty, tw, th); };
    // Drop shadow, and a cyan glow when the switch is on.
    DropShadow(cr, track, 3, 0.55);
    if (on) SoftShape(cr, track, {0.35, 0.85, 1.0, 0.75}, 5, 1);
    cairo_new_path(cr);
    track(cr);
    if (on) {
      SetPipeWater(cr, ty, ty + th, 0.4);
      cairo_fill_preserve(cr);
    } else {
      FillVertical(cr, ty, ty + th, Hex(0x081521), Hex(0x17324A));
    }
    cairo_save(cr);
    cairo_clip(cr);
    if (on) {
      cairo_new_path(cr);
      WaterBodyPath(cr, tx, tx + tw, ty + th * 0.62, ty + th + 2, 1.4, 26, 0.9);
      cairo_set_source_rgba(cr, 0.04, 0.36, 0.7, 0.45);
      cairo_fill(cr);
      Bubble(cr, tx + tw - th * 1.15, ty + th * 0.74, 1.8, 0.9);
      Bubble(cr, tx + tw - th * 1.4, ty + th * 0.84, 1.3, 0.9);
    }
    // Sunk-in shadow along the top, glass shine above.
    PipeGlass(cr, track, tx, ty, tw, th, on ? 0.35 : 0.55, 0.45, 0.26, on ? 0.5 : 0.12);
    cairo_restore(cr);
    Outline(cr, track, 2.5);

    // The word on the free side of the knob.
    const double size = th * 0.5;
    const double kr = th / 2 - 2.5;
    const double kx = on ? tx + tw - th / 2 : tx + th / 2, ky = ty + th / 2;
    const double wordX = on ? tx + (tw - th) / 2 + 2 : tx + th + (tw - th) / 2 - 2;
    if (on) OutlinedText(cr, "ON", wordX, ky + size * 0.36, size, pal::kWhite, 2.2, Hex(0x06284D), 1.2);
    else OutlinedText(cr, "OFF", wordX, ky + size * 0.36, size, Hex(0x7E93A3), 2.0, pal::kInk, 0);

    // The knob: a glossy ball, lit when on.
    auto knob = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, kx, ky, kr, 0, 2 * std::numbers::pi);
    };
    DropShadow(cr, knob, 2, 0.45);
    if (on)
      ToonShapeGradient(cr, knob, ky - kr, ky + kr, Hex(0xFFFFFF), Hex(0xD8F5FF), Hex(0x9CCFE6), kr * 0.2, kr * 0.25,
                        2.5);
    else
      ToonShapeGradient(cr, knob, ky - kr, ky + kr, Hex(0xB9C5CE), Hex(0x8996A2), Hex(0x5E6B78), kr * 0.2, kr * 0.25,
                        2.5);
    Highlight(cr, kx - kr * 0.35, ky - kr * 0.4, kr * 0.3, kr * 0.16, -0.6, on ? 0.95 : 0.6);
  });
}

Surface TabSheet(int w, int h) {
  return CellSheet(w, h, 2, [&](cairo_t* cr, int i, double ox, double oy) {
    const bool chosen = i == 1;
    // The chosen tab stands taller; both run down into the table's edge.
    const double x0 = ox + 3, x1 = ox + w - 3, top = oy + (chosen ? 2 : 8), bottom = oy + h + 4;
    const double r = std::min(14.0, (h - 8) * 0.45);
    auto shape = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_move_to(c, x0, bottom);
      cairo_arc(c, x0 + r, top + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
      cairo_arc(c, x1 - r, top + r, r, 1.5 * std::numbers::pi, 2 * std::numbers::pi);
      cairo_line_to(c, x1, bottom);
      cairo_close_path(c);
    };
    if (chosen) {
      WaterFace(cr, shape, x0, top, x1, bottom, ButtonState::Idle, false);
    } else {
      cairo_new_path(cr);
      shape(cr);
      FillVertical(cr, top, bottom, Hex(0x24506E), Hex(0x10283C));
      cairo_new_path(cr);
      RoundedRect(cr, x0 + r * 0.6, top + 3, x1 - x0 - r * 1.2, (h - 8) * 0.3, r * 0.4);
      cairo_set_source_rgba(cr, 0.7, 0.92, 1, 0.14);
      cairo_fill(cr);
      Outline(cr, shape, 2.5);
      // A thin light edge just inside, like the panels.
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, x0 + 2, bottom);
      cairo_arc(cr, x0 + r, top + r, r - 2, std::numbers::pi, 1.5 * std::numbers::pi);
      cairo_arc(cr, x1 - r, top + r, r - 2, 1.5 * std::numbers::pi, 2 * std::numbers::pi);
      cairo_line_to(cr, x1 - 2, bottom);
      cairo_set_line_width(cr, 1.4);
      cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.45);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  });
}

Surface MapButtonSheet(int size) {
  const Metal steel = {Hex(0xC9D6DE), Hex(0x6F8290), Hex(0xFFFFFF)};
  const Metal copper = CopperMetal();
  // Patterns: 0 open, 1 open under the mouse, 2 locked, 3 the level chosen now.
  return CellSheet(size, size, 4, [&](cairo_t* cr, int i, double ox, double oy) {
    const double cx = ox + size / 2.0, cy = oy + size / 2.0 - 1;
    const double rr = size * 0.45, r = size * 0.33;
    // A steel collar round a hatch of water; a locked one is sunk in and dark,
    // the chosen one has a copper collar glowing warm.
    const bool chosen = i == 3;
    // A locked station's collar is dull iron, not bright steel.
    const Metal iron = {Hex(0x74808A), Hex(0x3A444C), Hex(0x9AA4AC)};
    const Metal& collar = chosen ? copper : i == 2 ? iron : steel;
    auto ring = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, cx, cy, rr, 0, 2 * std::numbers::pi);
    };
    DropShadow(cr, ring, 2, 0.5);
    if (i == 1) SoftShape(cr, ring, {0.45, 0.9, 1.0, 0.95}, 4, 1);
    if (chosen) SoftShape(cr, ring, {1.0, 0.78, 0.35, 0.95}, 4, 1);
    ToonShapeGradient(cr, ring, cy - rr, cy + rr, Lighter(collar.light, 0.2), collar.light, collar.dark, 0, rr * 0.12,
                      2.2);
    for (int b = 0; b < 4; ++b) {
      const double a = std::numbers::pi / 4 + b * std::numbers::pi / 2;
      const double bx = cx + std::cos(a) * (rr + r) / 2, by = cy + std::sin(a) * (rr + r) / 2;
      cairo_new_path(cr);
      cairo_arc(cr, bx, by, 1.3, 0, 2 * std::numbers::pi);
      SetColor(cr, Hex(0x3C4C58));
      cairo_fill(cr);
    }
    const ButtonState st = i == 1 ? ButtonState::Hover : ButtonState::Idle;
    const double sunk = i == 2 ? 1.2 : 0;
    auto face = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, cx, cy + sunk, r, 0, 2 * std::numbers::pi);
    };
    if (i == 2) {
      // Dark water deep in the hatch.
      cairo_new_path(cr);
      face(cr);
      FillVertical(cr, cy - r, cy + r, Hex(0x0A2A48), Hex(0x155A8E));
      cairo_save(cr);
      cairo_clip(cr);
      ShiftedStroke(cr, face, 0, 2.5, 4, {0, 0.02, 0.08, 0.6});
      cairo_restore(cr);
      Outline(cr, face, 2.2);
      // A padlock on the hatch: it cannot be chosen yet.
      const double lw = r * 1.0, lh = r * 0.78, lx = cx - lw / 2, ly = cy - lh * 0.2;
      cairo_new_path(cr);
      cairo_arc(cr, cx, ly, r * 0.34, std::numbers::pi, 2 * std::numbers::pi);
      cairo_set_line_width(cr, r * 0.36);
      SetColor(cr, pal::kInk);
      cairo_stroke(cr);
      cairo_new_path(cr);
      cairo_arc(cr, cx, ly, r * 0.34, std::numbers::pi, 2 * std::numbers::pi);
      cairo_set_line_width(cr, r * 0.18);
      SetColor(cr, Hex(0xC9D2D8));
      cairo_stroke(cr);
      auto body = [&](cairo_t* c) { RoundedRect(c, lx, ly, lw, lh, r * 0.16); };
      cairo_new_path(cr);
      body(cr);
      FillVertical(cr, ly, ly + lh, Hex(0xFFE27A), Hex(0xD89A2A));
      Outline(cr, body, 1.6);
      cairo_new_path(cr);
      cairo_arc(cr, cx, ly + lh * 0.45, r * 0.11, 0, 2 * std::numbers::pi);
      SetColor(cr, pal::kInk);
      cairo_fill(cr);
    } else {
      WaterFace(cr, face, cx - r, cy - r, cx + r, cy + r, st, false);
    }
  });
}

Surface KeyCapPicture(int w, int h) {
  Surface s = NewSurface(w, h);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  const double x = 3, y = 3, bw = w - 6, bh = h - 7;
  auto base = [&](cairo_t* c) { RoundedRect(c, x, y, bw, bh, 9); };
  auto top = [&](cairo_t* c) { RoundedRect(c, x + 5, y + 2.5, bw - 10, bh - 10, 7); };
  DropShadow(cr, base, 3, 0.5);
  // The sides of the key, darker towards the bottom.
  cairo_new_path(cr);
  base(cr);
  FillVertical(cr, y, y + bh, Hex(0x1E4560), Hex(0x0A1C2C));
  Outline(cr, base, 2.5);
  // The top face, slightly dished: lighter at its upper edge.
  cairo_new_path(cr);
  top(cr);
  FillVertical(cr, y + 2.5, y + bh - 7.5, Hex(0x2F6388), Hex(0x1B4262));
  cairo_save(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x + 10, y + 4.5, bw - 20, (bh - 10) * 0.32, 5);
  cairo_set_source_rgba(cr, 0.75, 0.95, 1, 0.16);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  top(cr);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.55);
  cairo_stroke(cr);
  return s;
}

Surface PlatePicture(int w, int h) {
  Surface s = NewSurface(w, h);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  Panel(cr, 2, 2, w - 4, h - 4, std::min(14.0, h * 0.3), 0.9, false, false);
  return s;
}

}  // namespace art
