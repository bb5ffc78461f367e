// The pictures of a playing level. Every name the game looks up, its pattern
// size and count, and why it has that size:
//
// name                  archive  pattern      count  why this size
// --------------------  -------  -----------  -----  ------------------------------------------
// actor_walk            gdata    64 x 80      10     walking at 10 a second; the game stops on the
//                                                     last pattern, so 9 is the standing pose. The
//                                                     body box runs from row 16 to Height-4 and
//                                                     stands 2 px into a tile: soles on row 75,
//                                                     feet centred (x 32). The stream leaves at
//                                                     (Width, 50): the nozzle tip is there.
// actor_front           gdata    64 x 80      8      victory hop facing the viewer, 7.7 a second,
//                                                     looped; same feet line as walking.
// actor_repair          gdata    56 x 80      6      wrench cranking, 5 a second; narrower than
//                                                     walking (the game keeps the feet in place).
// actor_dead1           gdata    64 x 80      12     tumbling once at 14 a second while the game
//                                                     spins it; the ghost leaves after pattern 9,
//                                                     so more than ten patterns.
// actor_dead2           gdata    56 x 56      8      the ghost, 6 a second, played once, spun by
//                                                     the game; it rests on its last pattern.
// fire2                 gdata    32 x 24      1      water ball centred on the nozzle, one pattern.
// <t>_floor             gdata    40 x 20      1      kind 1, floor. <t> is the theme 1..4, the
//                                                     first character of the level background.
//                                                     40 px grid: a jump rises 88 px, about four
//                                                     slabs; a slope drops one tile height.
// <t>_floor_l/_floor_r  gdata    40 x 20      1      kinds 6 / 7, half slopes: the platform's
//                                                     rounded left / right end (half height drop).
// <t>_slope_up/_down    gdata    40 x 20      1      kinds 8 / 9, full slopes rising to the right
//                                                     / falling to the right by the tile height.
// <t>_turn_r/_turn_l    gdata    40 x 20      1      kinds 11 / 12, floor with a faint arrow.
// <t>_block             gdata    40 x 40      1      kinds 3 / 4, solid blocks (walls).
// Spring1               gdata    40 x 40      6      kind 2; the bounce plays patterns 0..5 once
//                                                     at 9 a second, so 0 and 5 are at rest. Its
//                                                     box is as wide as the tile is high: square.
// pipe, pipe1..3        gdata    56 x 100     1      upright leaking pipe and its overlays (clamp,
//                                                     bolts, shine), drawn at the same place. The
//                                                     hero's centre must be inside the pipe with
//                                                     15 px to spare up and down; the leak sprays
//                                                     from (Width/2, Height-10), the crack.
// tube_h, tube_h1..3    gdata    96 x 64      1      the same on a pipe lying on two legs.
// htp_arrow             gdata    40 x 48      6      tip arrow at 3 a second; the game bobs it.
// 1_bg .. 4_bg          gdata    800 x 600    1      opaque backgrounds: brick sewer, boiler room,
//                                                     flooded cellar, rooftop tanks at night; water
//                                                     from y 550, where the bubbles rise.
// 2_img                 gdata    176 x 176    1      the fan, centred by the game on (595, 93).
// 3_img                 gdata    112 x 112    1      the valve wheel, centred on (693, 428).
// <t>_img2              gdata    24 x 24      16     ambient bubble, once at 10 a second: born
//                                                     (0-2), rising from pattern 3, popping (13-15);
//                                                     the game scales it 0.3..1.4.
// <t>_booble            gdata    64 x 64      4      bonus bubble, ping-pong at 3 a second; the
//                                                     bonus shows through its clear middle.
// panel                 gdata    800 x 84     1      the HUD at (0, 0), slots where the game writes
//                                                     (see level_hud.cpp for the anchor points).
// panel_key             gdata    100 x 60     4      key prompt at (690, 6), ping-pong at 5.
// heart                 gdata    28 x 26      1      at (102, 12); hearts step 30 px.
// repair_bar            gdata    106 x 66     1      from (687, 3), shown from the bottom up.
// flow_bar              gdata    54 x 20      1      at (2, 49), cut from the right.
// preh0                 data1    800 x 600    1      story page; bottom 140 px calm for captions.
// endgame               data1    800 x 600    1      the closing celebration, full screen.
#include <utility>

#include "art/level_art.h"

namespace art {

Surface PaintSheet(int w, int h, int count, const std::function<void(cairo_t*, int)>& paint) {
  int columns = 1;
  Surface s = NewSheet(w, h, count, &columns);
  const Context context(cairo_create(s.get()));
  cairo_t* cr = context.get();
  for (int i = 0; i < count; ++i) {
    cairo_save(cr);
    cairo_translate(cr, (i % columns) * w, (i / columns) * h);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_new_path(cr);
    paint(cr, i);
    cairo_restore(cr);
  }
  cairo_surface_flush(s.get());
  return s;
}

void AddLevelPicture(ArtBook& book, const char* name, const char* archive, Surface s, int patternWidth,
                     int patternHeight, int count) {
  cairo_surface_flush(s.get());
  book.Add(Picture{name, archive, patternWidth, patternHeight, count, std::move(s)});
}

void DrawLevelArt(ArtBook& book) {
  DrawLevelHeroArt(book);
  DrawLevelTileArt(book);
  DrawLevelBackdropArt(book);
  DrawLevelBubbleArt(book);
  DrawLevelHudArt(book);
  DrawLevelStoryArt(book);
}

}  // namespace art
