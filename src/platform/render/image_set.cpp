/*
 * Keeps named pictures, each divided into a grid of equal pattern cells, and makes their SDL
 * textures. LoadFromArchive takes a PNG's size from its header and stores the compressed bytes;
 * Find and At go through Decoded, which turns those bytes into a texture on the first lookup.
 * Pictures from files, memory or surfaces are decoded at once and end in AddPixels. These routes
 * all use SetGrid to check and fill in the grid. Without a renderer, names and grids are kept but
 * no textures are made.
 */
#include "platform/render/image_set.h"
#include "platform/render/manifest.h"
#include "platform/render/sdl_image_set.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "platform/core/archive.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/render/sdl_render.h"

namespace plat {
namespace {

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// A manifest number: missing or null gives the fallback; anything but an integer is an error.
bool ReadInt(const nlohmann::json& entry, const char* key, int fallback, int* out) {
  // On an error out is left unwritten, so the caller must look at the result before using the
  // number.
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) {
    *out = fallback;
    return true;
  }
  if (!it->is_number_integer()) return false;
  const auto value = it->get<long long>();
  // Checked before narrowing: 3000000000 is an error here, not a negative int.
  if (value < INT_MIN || value > INT_MAX) return false;
  *out = int(value);
  return true;
}

// The size in a PNG's header (signature, then IHDR first); false for
// anything else.
bool PngSize(const std::vector<std::uint8_t>& bytes, int* width, int* height) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the 8 of the signature plus a whole IHDR chunk: 4 length, 4 type, 13 data and 4
  // checksum. With that much present, the reads below stay in bounds.
  if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
  // PNG numbers are big-endian: the bytes 00 00 03 20 read as 800.
  auto u32 = [&](std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
  };
  // The first chunk's length stands at offset 8 and its type at 12, which puts the width at 16 and
  // the height at 20. A false result sends LoadFromArchive down its decode-now path.
  if (u32(8) != 13 || std::string_view(reinterpret_cast<const char*>(&bytes[12]), 4) != "IHDR") return false;
  const std::uint32_t w = u32(16), h = u32(20);
  // Beyond this a picture could not become a texture anyway.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

// Works on a converted copy, so the surface stays the caller's to free. image.texture is set on
// success alone and an earlier texture is not destroyed, so the image should not have one yet.
bool MakeTexture(SDL_Renderer* renderer, bool smooth, Image& image, SDL_Surface* surface, std::string* error) {
  const std::string& name = image.name;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!converted) return Fail(error, "Picture \"" + name + "\": " + SDL_GetError());
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
  SDL_FreeSurface(converted);
  if (!texture) return Fail(error, "Picture \"" + name + "\": cannot make a texture: " + SDL_GetError());
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  image.texture = HandleOf(texture);
  return true;
}

}  // namespace

// Cells are numbered along each row, then down. With 4 columns of 64 x 32 cells, pattern 5 is
// column 1 of row 1, at (64, 32). An image without a grid gives the whole texture.
Rect Image::PatternRect(int pattern) const {
  if (patternCount <= 0 || patternWidth <= 0 || patternHeight <= 0 || columns <= 0)
    return Rect{0, 0, textureWidth, textureHeight};
  // Numbers outside the range wrap round, so an animation counter can simply keep running. C++
  // keeps the sign of a remainder: with 6 patterns, 7 becomes 1, while -1 stays -1 and needs the
  // addition to become 5.
  int index = pattern % patternCount;
  if (index < 0) index += patternCount;
  return Rect{(index % columns) * patternWidth, (index / columns) * patternHeight, patternWidth, patternHeight};
}

ImageSet::~ImageSet() { Clear(); }

// Destroys the textures, so the renderer must still exist. Pointers handed out by Find and At are
// dead afterwards.
void ImageSet::Clear() {
  for (auto& image : images_)
    if (image->texture) SDL_DestroyTexture(SdlOf(image->texture));
  images_.clear();
}

// A first lookup may decode a picture and so take longer than later ones. The pointer survives
// further additions, because the vector holds the images by unique_ptr.
Image* ImageSet::Find(std::string_view name) const {
  // Newest first: a later archive's picture of the same name takes over.
  for (auto it = images_.rbegin(); it != images_.rend(); ++it)
    if (EqualsNoCase((*it)->name, name)) return Decoded(it->get());
  return nullptr;
}

// Images are numbered in the order they were added; an index out of range gives nullptr.
Image* ImageSet::At(int index) const {
  return index >= 0 && index < int(images_.size()) ? Decoded(images_[index].get()) : nullptr;
}

// Changes the image although the method is const: constness covers the set's own list, not the
// images it points to.
Image* ImageSet::Decoded(Image* image) const {
  // No stored bytes means there is nothing to do: the picture was decoded before, was made
  // directly from pixels, or has just a size.
  if (image->encoded.empty() || !renderer_) return image;
  // Taking the bytes out first means decoding is tried once, whatever the outcome, and frees them
  // on return. A broken picture is therefore logged once and not on each lookup. The local must
  // outlive IMG_Load_RW, which reads straight from it.
  const std::vector<std::uint8_t> bytes = std::move(image->encoded);
  image->encoded.clear();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  std::string error;
  if (!surface) {
    error = std::string("does not decode: ") + IMG_GetError();
  } else if (surface->w != image->textureWidth || surface->h != image->textureHeight) {
    error = "decodes to another size than its header gives";
  } else {
    MakeTexture(SdlOf(renderer_), smooth_, *image, surface, &error);
  }
  if (surface) SDL_FreeSurface(surface);
  // The image is still returned after a failure, with its sizes intact and a null texture, so
  // callers must not take a found image to be drawable.
  if (!image->texture) SDL_Log("picture \"%s\" %s; it is not drawn", image->name.c_str(), error.c_str());
  return image;
}

// smooth_ is stored as well, so pictures decoded or added later get the same filter from
// MakeTexture.
void ImageSet::SetSmooth(bool smooth) {
  smooth_ = smooth;
  for (auto& image : images_)
    SDL_SetTextureScaleMode(SdlOf(image->texture), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// The image's fields are written after the last check, so a refused grid leaves it unchanged.
bool ImageSet::SetGrid(Image& image, int w, int h, int patternWidth, int patternHeight, int patternCount,
                       std::string* error) {
  const std::string& name = image.name;
  if (w <= 0 || h <= 0) return Fail(error, "Picture \"" + name + "\" is empty");
  if (patternWidth < 0 || patternHeight < 0 || patternWidth > w || patternHeight > h)
    return Fail(error, "Picture \"" + name + "\": pattern size " + std::to_string(patternWidth) + "x" +
                           std::to_string(patternHeight) + " does not fit the picture (" + std::to_string(w) + "x" +
                           std::to_string(h) + ")");
  // A pattern size of 0 means the whole width or height. Together with the checks above this keeps
  // pw and ph between 1 and the picture's size, so neither division can be by zero.
  const int pw = patternWidth > 0 ? patternWidth : w;
  const int ph = patternHeight > 0 ? patternHeight : h;
  // Just whole cells count. A 256 x 128 picture with 60 x 50 patterns has 4 columns and 2 rows, so
  // 8 cells; the strips left over at the right and bottom are unused.
  const int columns = w / pw, cells = columns * (h / ph);
  if (patternCount < 0 || patternCount > cells)
    return Fail(error, "Picture \"" + name + "\": " + std::to_string(patternCount) + " patterns do not fit its " +
                           std::to_string(cells) + " cells");

  image.textureWidth = w;
  image.textureHeight = h;
  image.patternWidth = pw;
  image.patternHeight = ph;
  // A count of 0 takes all the cells. In the example above 0 becomes 8, 6 leaves the last two out,
  // and 9 has been refused.
  image.patternCount = patternCount > 0 ? patternCount : cells;
  image.columns = columns;
  return true;
}

// pixels must hold width * height values with no gap between rows, since the pitch passed to SDL
// is width * 4. They need to last for the call alone.
bool ImageSet::AddPixels(const std::string& name, const Argb* pixels, int width, int height, int patternWidth,
                         int patternHeight, int patternCount, std::string* error) {
  if (!pixels) return Fail(error, "Picture \"" + name + "\" has no pixels");
  auto image = std::make_unique<Image>();
  image->name = name;
  // Comes before the surface is made, because it turns away widths and heights that are not
  // positive.
  if (!SetGrid(*image, width, height, patternWidth, patternHeight, patternCount, error)) return false;
  if (renderer_) {
    // Only read here: the texture takes a copy.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Argb*>(pixels), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return Fail(error, "Picture \"" + name + "\": " + SDL_GetError());
    const bool made = MakeTexture(SdlOf(renderer_), smooth_, *image, surface, error);
    SDL_FreeSurface(surface);
    if (!made) return false;
  }
  // Reached when everything worked, so a failed picture leaves no entry. A name already in the set
  // is not replaced but hidden from Find.
  images_.push_back(std::move(image));
  return true;
}

// Neither texture nor bytes are stored, so Decoded hands such an image back as it is.
bool ImageSet::AddSize(const std::string& name, int width, int height, int patternWidth, int patternHeight,
                       int patternCount, std::string* error) {
  auto image = std::make_unique<Image>();
  image->name = name;
  if (!SetGrid(*image, width, height, patternWidth, patternHeight, patternCount, error)) return false;
  images_.push_back(std::move(image));
  return true;
}

// Brings any pixel format to ARGB8888 for AddPixels. The surface passed in remains the caller's;
// the converted copy is freed here once the texture has been made from it.
bool AddSurface(ImageSet& set, const std::string& name, SDL_Surface* surface, int patternWidth, int patternHeight,
                int patternCount, std::string* error) {
  if (!surface) return Fail(error, "Picture \"" + name + "\" has no pixels");
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return Fail(error, "Picture \"" + name + "\": " + SDL_GetError());
  // ARGB8888 rows are whole pixels: the pitch is the width.
  const bool ok = set.AddPixels(name, static_cast<const Argb*>(argb->pixels), argb->w, argb->h, patternWidth,
                                patternHeight, patternCount, error);
  SDL_FreeSurface(argb);
  return ok;
}

// Decodes during the call, so data may be released afterwards. The upper limit on size is there
// because SDL takes the length as an int.
bool ImageSet::AddFromMemory(const std::string& name, const void* data, std::size_t size, int patternWidth,
                             int patternHeight, int patternCount, std::string* error) {
  if (!data || size == 0 || size > std::size_t(INT_MAX)) return Fail(error, "Picture \"" + name + "\" has no data");
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  // The 1 lets SDL_image close the stream, whether or not decoding works.
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) return Fail(error, "Picture \"" + name + "\" does not decode: " + IMG_GetError());
  const bool ok = AddSurface(*this, name, surface, patternWidth, patternHeight, patternCount, error);
  SDL_FreeSurface(surface);
  return ok;
}

bool ImageSet::AddFromFile(const std::string& name, const std::filesystem::path& file, int patternWidth,
                           int patternHeight, int patternCount, std::string* error) {
  SDL_Surface* surface = IMG_Load(Utf8Path(file).c_str());
  if (!surface) return Fail(error, "Picture \"" + name + "\" does not load: " + IMG_GetError());
  const bool ok = AddSurface(*this, name, surface, patternWidth, patternHeight, patternCount, error);
  SDL_FreeSurface(surface);
  return ok;
}

// Stops at the first bad entry, and pictures added before it stay in the set. A PNG with a sound
// header but damaged pixels passes here and shows up when Decoded first needs it.
bool ImageSet::LoadFromArchive(const Archive& archive, std::string* error) {
  const std::string where = ArchiveName(archive);
  const auto list = ReadManifestList(archive, "images.json", "images", error);
  if (!list) return false;

  // Counted from 1 for the error text, because an entry without a name can be pointed out by its
  // place alone.
  int number = 0;
  for (const auto& entry : *list) {
    ++number;
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    const auto record = entry.is_object() ? entry.find("record") : entry.end();
    if (name == entry.end() || !name->is_string() || record == entry.end() || !record->is_string())
      return Fail(error, where + ": images.json entry " + std::to_string(number) + " needs a name and a record");
    const std::string pictureName = name->get<std::string>();
    // Zeros stand for keys left out, and SetGrid reads them as one cell covering the picture.
    int pw = 0, ph = 0, count = 0;
    if (!ReadInt(entry, "pattern_width", 0, &pw) || !ReadInt(entry, "pattern_height", 0, &ph) ||
        !ReadInt(entry, "pattern_count", 0, &count))
      return Fail(error, where + ": picture \"" + pictureName + "\" has a pattern size that is not a number");
    const auto bytes = archive.ReadRecord(record->get<std::string>());
    if (!bytes)
      return Fail(error, where + ": picture \"" + pictureName + "\": record \"" + record->get<std::string>() +
                             "\" cannot be read: " + archive.Error());
    std::string why;
    int w = 0, h = 0;
    if (!PngSize(*bytes, &w, &h)) {
      // Not a PNG we can size without decoding (a JPEG, or junk): decode now.
      if (!AddFromMemory(pictureName, bytes->data(), bytes->size(), pw, ph, count, &why))
        return Fail(error, where + ": " + why);
      // AddFromMemory has already appended the picture; going on would add it twice.
      continue;
    }
    auto image = std::make_unique<Image>();
    image->name = pictureName;
    if (!SetGrid(*image, w, h, pw, ph, count, &why)) return Fail(error, where + ": " + why);
    if (renderer_) image->encoded = std::move(*bytes);  // sizes alone need no pixels
    images_.push_back(std::move(image));
  }
  return true;
}

}  // namespace plat
