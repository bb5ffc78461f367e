#pragma once
// Looks of the screen controls: buttons, arrows, check boxes, gauges, panels.
#include <cairo.h>

namespace art {

enum class ButtonState { Idle, Hover, Down, Disabled };

// A glossy water-blue button filling the cell (x, y, w, h), with room left
// round it for its shadow and hover glow. Captions are drawn on top.
void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, ButtonState state);

// Finished sheets, patterns left to right as the layouts expect them.
cairo_surface_t* ButtonSheet(int w, int h);   // idle, hover, down, disabled
cairo_surface_t* ArrowButtonSheet(int size);  // left idle..disabled, then right idle..disabled
// unchecked, checked, then (with hover) unchecked and checked under the mouse
cairo_surface_t* CheckBoxSheet(int size, bool hover = false);
cairo_surface_t* GaugeSheet(int w, int h);    // empty track, full
cairo_surface_t* EditBoxPicture(int w, int h);
cairo_surface_t* ListBoxPicture(int w, int h);
// titleLine > 0 draws a fine engraved rule that far below the top, under a title.
cairo_surface_t* DialogPicture(int w, int h, double titleLine = 0);

// Round buttons with a minus (patterns 0..3: idle..disabled) and a plus (4..7).
cairo_surface_t* PlusMinusSheet(int size);
// A lit switch: 0 on (water in the track, knob right), 1 off (dark, knob left).
cairo_surface_t* OnOffSheet(int w, int h);
// A tab that stands on the table below it: 0 normal, 1 chosen. Captions go on top.
cairo_surface_t* TabSheet(int w, int h);
// A round hatch on the level map: 0 open level, 1 under the mouse, 2 current or locked.
cairo_surface_t* MapButtonSheet(int size);
// A keyboard key for the key edits; the key's name is lettered on by the game.
cairo_surface_t* KeyCapPicture(int w, int h);
// A dark plate behind a text, lit along its edges (score counters, page numbers).
cairo_surface_t* PlatePicture(int w, int h);

}  // namespace art
