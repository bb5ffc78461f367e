#pragma once
// PNG bytes of a cairo surface, for archive records and files.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// False (error filled) when cairo cannot encode the surface.
bool EncodePng(cairo_surface_t* surface, std::vector<std::uint8_t>* out, std::string* error);

}  // namespace databuild
