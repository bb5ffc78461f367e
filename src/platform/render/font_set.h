#pragma once
// Named fonts. An archive lists them in the record "fonts.json" (see
// docs/formats.md): a name, the record holding the TTF/OTF file and a pixel size.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/native.h"

namespace plat {

class Archive;
class Canvas;

class Font {
 public:
  Font(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> fontFile, int size);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Valid() const { return font_ != nullptr; }
  const std::string& Name() const { return name_; }
  int Size() const { return size_; }
  // Re-opens the face at another pixel size; the old size stays on failure.
  bool SetSize(int size);
  // Picks the pixel size at which text is closest to width pixels wide (the
  // share screen sizes its digits by the width of "A"); false when the font
  // can't be measured, leaving the size as it was.
  bool SetSizeForWidth(std::string_view text, int width);
  // The same face at another pixel size, opened once and kept by this font
  // (captions that shrink to fit ask for it every frame); this font itself
  // for its own size, nullptr when the size can't be opened.
  Font* Resized(int size);
  // Title lettering: a dark outline this many pixels wide round every glyph
  // and a drop shadow this far down and right (0, 0: plain text). Widths and
  // heights include both.
  void SetLettering(int outline, int shadow);
  // "\u2026" when the face has that glyph, "..." otherwise.
  std::string_view Ellipsis();

  // Draws text with its top-left corner at (x, y); the colour runs from top
  // at the top of the line to bottom at its foot.
  void TextOut(Canvas& canvas, float x, float y, std::string_view text, Argb top, Argb bottom);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);

 private:
  struct CachedText {
    NativeTexture* texture;
    int w, h;
  };
  static constexpr std::size_t kCacheSize = 128;
  void DropCache();
  NativeFont* Open(int size) const;
  const CachedText* Render(NativeRenderer* renderer, std::string_view text, Argb top, Argb bottom);

  std::string name_;
  std::shared_ptr<const std::vector<std::uint8_t>> file_;
  int size_ = 0;
  int outline_ = 0, shadow_ = 0;
  NativeFont* font_ = nullptr;
  bool ttfStarted_ = false;
  NativeRenderer* cacheRenderer_ = nullptr;  // the renderer the cached textures belong to
  // Rendered lines, most recently used first; menus redraw the same texts every frame.
  std::list<std::pair<std::string, CachedText>> cache_;
  std::unordered_map<std::string, std::list<std::pair<std::string, CachedText>>::iterator> index_;
  std::unordered_map<int, std::unique_ptr<Font>> sizes_;  // Resized() faces
};

class FontSet {
 public:
  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Loads every font an archive lists; false with the reason at the first failure.
  bool LoadFromArchive(const Archive& archive, std::string* error);
  bool AddFromMemory(const std::string& name, std::vector<std::uint8_t> fontFile, int size, std::string* error);

  Font* Find(std::string_view name) const;  // any case, newest first; nullptr when unknown
  int Count() const { return int(fonts_.size()); }
  void Clear();

 private:
  bool Add(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> file, int size,
           std::string* error);

  std::vector<std::unique_ptr<Font>> fonts_;
  bool ttfStarted_ = false;
};

}  // namespace plat
