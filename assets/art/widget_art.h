#pragma once
// Looks of the screen controls: buttons, arrows, check boxes, gauges, panels.
#include <cairo.h>

#include "art/cairo_handles.h"

namespace art {

enum class ButtonState { Idle, Hover, Down, Disabled };

// A glossy water-blue button filling the cell (x, y, w, h), with room left
// round it for its shadow and hover glow. Captions are drawn on top.
void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, ButtonState state);

// Finished sheets, patterns left to right as the layouts expect them.
Surface ButtonSheet(int w, int h);   // idle, hover, down, disabled
Surface ArrowButtonSheet(int size);  // left idle..disabled, then right idle..disabled
// unchecked, checked, then (with hover) unchecked and checked under the mouse
Surface CheckBoxSheet(int size, bool hover = false);
Surface GaugeSheet(int w, int h);  // empty track, full
Surface EditBoxPicture(int w, int h);
Surface ListBoxPicture(int w, int h);
// titleLine > 0 draws a fine engraved rule that far below the top, under a title.
Surface DialogPicture(int w, int h, double titleLine = 0);

// Round buttons with a minus (patterns 0..3: idle..disabled) and a plus (4..7).
Surface PlusMinusSheet(int size);
// A lit switch: 0 on (water in the track, knob right), 1 off (dark, knob left).
Surface OnOffSheet(int w, int h);
// A tab that stands on the table below it: 0 normal, 1 chosen. Captions go on top.
Surface TabSheet(int w, int h);
// A round hatch on the level map: 0 open level, 1 under the mouse, 2 current or locked.
Surface MapButtonSheet(int size);
// A keyboard key for the key edits; the key's name is lettered on by the game.
Surface KeyCapPicture(int w, int h);
// A dark plate behind a text, lit along its edges (score counters, page numbers).
Surface PlatePicture(int w, int h);

}  // namespace art
