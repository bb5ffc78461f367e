#pragma once
// Looks of the screen controls: buttons, arrows, check boxes, gauges, panels.
#include <cairo.h>

namespace art {

enum class ButtonState { Idle, Hover, Down, Disabled };

// A glossy water-blue button filling the cell (x, y, w, h), with room left
// round it for its shadow and hover glow. Captions are drawn on top.
void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, ButtonState state);

// The same face with a word lettered in (for pictures used without a caption).
void DrawLetteredButton(cairo_t* cr, double x, double y, double w, double h, ButtonState state,
                        const char* caption, double size);

// Finished sheets, patterns left to right as the layouts expect them.
cairo_surface_t* ButtonSheet(int w, int h);   // idle, hover, down, disabled
cairo_surface_t* ArrowButtonSheet(int size);  // left idle..disabled, then right idle..disabled
cairo_surface_t* CheckBoxSheet(int size);     // unchecked, checked
cairo_surface_t* GaugeSheet(int w, int h);    // empty track, full
cairo_surface_t* EditBoxPicture(int w, int h);
cairo_surface_t* ListBoxPicture(int w, int h);
cairo_surface_t* DialogPicture(int w, int h);

}  // namespace art
