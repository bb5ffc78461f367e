/*
 * Turns a cairo surface into PNG bytes in memory: cairo calls Append for each chunk it has ready,
 * while EncodePng checks the surface first and puts cairo's failure into words.
 */
#include "databuild/png_encode.h"

namespace databuild {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool EncodePng(cairo_surface_t* surface, std::vector<std::uint8_t>* out, std::string* error) {
  out->clear();
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "the picture surface is broken";
    return false;
  }
  cairo_surface_flush(surface);
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, Append, out);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("PNG encoding failed: ") + cairo_status_to_string(status);
    // Append may already have added part of the picture, so a failure empties the vector again.
    out->clear();
    return false;
  }
  return true;
}

}  // namespace databuild
