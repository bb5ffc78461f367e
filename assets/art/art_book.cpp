#include "art/art.h"

#include <utility>

namespace art {

void ArtBook::Add(Picture picture) { pictures_.push_back(std::move(picture)); }

const Picture* ArtBook::Find(const std::string& name) const {
  for (const auto& p : pictures_)
    if (p.name == name) return &p;
  return nullptr;
}

Surface NewSheet(int cellWidth, int cellHeight, int count, int* columnsOut) {
  // Keep sheets at most 1024 px wide so every renderer takes them as one texture.
  int columns = count < 1 ? 1 : count;
  if (cellWidth > 0 && columns * cellWidth > 1024) columns = 1024 / cellWidth > 0 ? 1024 / cellWidth : 1;
  const int rows = (count + columns - 1) / columns;
  if (columnsOut) *columnsOut = columns;
  return Surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellWidth * columns, cellHeight * (rows < 1 ? 1 : rows)));
}

}  // namespace art
