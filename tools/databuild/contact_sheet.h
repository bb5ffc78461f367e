#pragma once
// One PNG with every picture of the art book, its name, size and pattern
// count, so the whole art set can be reviewed at a glance.
#include <cstdint>
#include <string>
#include <vector>

#include "art/art.h"

namespace databuild {

// PNG bytes of the sheet; false (error filled) when drawing or encoding fails.
bool RenderContactSheet(const art::ArtBook& book, std::vector<std::uint8_t>* png, std::string* error);

}  // namespace databuild
