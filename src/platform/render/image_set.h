#pragma once
// Named pictures with a pattern grid. An archive lists its pictures in the
// record "images.json" (see docs/formats.md); patterns are laid out left to
// right, top to bottom, pattern width x pattern height each. A set made
// without a renderer holds the names, sizes and grids alone: nothing draws,
// and the game's logic (which reads only sizes) runs without a device.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/color.h"
#include "platform/render/native.h"

namespace plat {

class Archive;

struct Image {
  std::string name;
  NativeTexture* texture = nullptr;  // owned by the set; null: draws nothing
  int textureWidth = 0, textureHeight = 0;
  int patternWidth = 0, patternHeight = 0;
  int patternCount = 0;
  int columns = 1;

  // Source rectangle of a pattern in the texture; the index wraps into range.
  Rect PatternRect(int pattern) const;

  // A picture read from an archive stays encoded until it is first looked up
  // (ImageSet::Find or At): start-up only reads sizes, and pictures the
  // player never sees are never decoded.
  std::vector<std::uint8_t> encoded;
};

class ImageSet {
 public:
  explicit ImageSet(NativeRenderer* renderer = nullptr) : renderer_(renderer) {}
  ~ImageSet();
  ImageSet(const ImageSet&) = delete;
  ImageSet& operator=(const ImageSet&) = delete;

  // Loads every picture an archive lists. Stops at the first that fails and
  // returns false with the reason; pictures loaded before it stay.
  bool LoadFromArchive(const Archive& archive, std::string* error);
  // Adds a picture from PNG/JPEG bytes (pattern size 0 = the whole picture).
  bool AddFromMemory(const std::string& name, const void* data, std::size_t size, int patternWidth, int patternHeight,
                     int patternCount, std::string* error);
  // Adds a picture from a PNG/JPEG file (a real path).
  bool AddFromFile(const std::string& name, const std::filesystem::path& file, int patternWidth, int patternHeight,
                   int patternCount, std::string* error);
  // Adds a picture from width x height ARGB pixels, row by row (the set copies
  // them). Pattern sizes must fit the picture; a count of 0 means every full
  // cell of the grid.
  bool AddPixels(const std::string& name, const Argb* pixels, int width, int height, int patternWidth,
                 int patternHeight, int patternCount, std::string* error);
  // Adds a picture's size and grid alone, checked as above: it draws nothing.
  bool AddSize(const std::string& name, int width, int height, int patternWidth, int patternHeight, int patternCount,
               std::string* error);

  // Lookup by name, any case; nullptr when unknown. When a name was added
  // twice the newer picture answers (the older one stays valid). A picture
  // still encoded is decoded here; one that does not decode has no texture
  // (it draws nothing) and is reported once.
  Image* Find(std::string_view name) const;
  int Count() const { return int(images_.size()); }
  Image* At(int index) const;

  // Antialiasing: smooth (linear) or crisp (nearest) sampling when scaled or rotated.
  void SetSmooth(bool smooth);
  void Clear();

 private:
  // Pattern sizes checked against the picture; fills the image's grid.
  static bool SetGrid(Image& image, int width, int height, int patternWidth, int patternHeight, int patternCount,
                      std::string* error);
  Image* Decoded(Image* image) const;

  NativeRenderer* renderer_;
  bool smooth_ = true;
  std::vector<std::unique_ptr<Image>> images_;
};

}  // namespace plat
