#pragma once
// Owning handles for cairo objects, so each is released exactly once on every
// way out of a drawing function.
#include <cairo.h>

#include <memory>

namespace art {

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternRelease {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternRelease>;

}  // namespace art
