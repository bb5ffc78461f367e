/*
 * Opens font faces from bytes held in memory, measures text, and draws it with a vertical colour
 * gradient and optional outline and drop shadow. TextOut asks Render for a finished line; Render
 * tries a least-recently-used cache, and otherwise rasterises white glyphs, tints them row by row,
 * sends them through Lettered when lettering is set and uploads the result. Cached textures depend
 * on renderer, size and lettering, so changing one of these empties the cache. FontSet fills
 * itself from an archive's fonts.json and looks fonts up by name.
 */
#include "platform/render/font_set.h"
#include "platform/render/manifest.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/archive.h"
#include "platform/core/text.h"
#include "platform/render/canvas.h"
#include "platform/render/sdl_render.h"

namespace plat {
namespace {

// Returns false so that a caller can report and leave in one statement; a null error just drops
// the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// SDL_ttf keeps its own count of TTF_Init calls; every owner pairs one with TTF_Quit.
bool StartTtf() { return TTF_Init() == 0; }

// Multiplies two values on the 0 to 255 scale, where 255 means one; adding 127 rounds to nearest.
// 128 by 128 gives 16511 / 255 = 64, and 255 by any value gives that value back.
std::uint8_t Scale(std::uint8_t value, std::uint8_t by) { return std::uint8_t((value * by + 127) / 255); }

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) { return std::uint8_t(std::lround(a + (b - a) * t)); }

// The fill over its dark outline, over the outline's shadow; takes the fill.
SDL_Surface* Lettered(TTF_Font* font, int outline, int shadow, SDL_Surface* fill, std::string_view text, Argb top) {
  // Outline and shadow share this ink; the shadow differs just in its lower alpha.
  constexpr Argb kInk = 0xFF0B1424;
  const std::string line(text);
  TTF_SetFontOutline(font, outline);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  // The outline is a setting of the shared face. Render's fill and the width and height
  // measurements count on the plain face, so it must go back to 0 even when rendering failed.
  TTF_SetFontOutline(font, 0);
  SDL_Surface* rim = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (glyphs) SDL_FreeSurface(glyphs);
  SDL_Surface* out =
      rim ? SDL_CreateRGBSurfaceWithFormat(0, rim->w + shadow, rim->h + shadow, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out && SDL_LockSurface(out) == 0) {
    if (SDL_LockSurface(rim) == 0) {
      if (SDL_LockSurface(fill) == 0) {
        // Rows are reached through the pitch, in bytes, because a surface row may be padded beyond
        // its pixels.
        auto at = [](SDL_Surface* s, int x, int y) -> Uint32& {
          return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
        };
        // Straight-alpha "over" of one colour with the given coverage.
        auto over = [](Uint32& dst, Argb colour, unsigned alpha) {
          if (alpha == 0) return;
          // The result is divided by the combined alpha because colours are not premultiplied.
          // White at alpha 128 over opaque black: oa = 128 + 127 = 255, and each channel is 255 *
          // 128 / 255 = 128.
          const unsigned da = AlphaOf(dst), oa = alpha + da * (255 - alpha) / 255;
          auto mix = [&](unsigned s, unsigned d) { return oa ? (s * alpha + d * da * (255 - alpha) / 255) / oa : 0; };
          dst = MakeArgb(std::uint8_t(oa), std::uint8_t(mix(RedOf(colour), RedOf(dst))),
                         std::uint8_t(mix(GreenOf(colour), GreenOf(dst))),
                         std::uint8_t(mix(BlueOf(colour), BlueOf(dst))));
        };
        // Rim and shadow fade with the alpha of the top colour, so translucent text does not keep
        // a solid outline.
        const unsigned fade = AlphaOf(top);
        // The rim picture is larger than the fill by the outline on both sides: with an outline of
        // 2, a 100-pixel fill has a 104-pixel rim, so the fill starts at 2.
        const int fx = (rim->w - fill->w) / 2, fy = (rim->h - fill->h) / 2;  // the outline on every side
        for (int y = 0; y < out->h; ++y)
          for (int x = 0; x < out->w; ++x) {
            // Each pixel starts transparent and is built from the bottom up: shadow, rim, fill.
            // Another order would let the ink cover the letters. A fully covered shadow pixel at
            // full fade gets alpha 255 * 45 / 100, about 114.
            Uint32 p = 0;
            const int sx = x - shadow, sy = y - shadow;
            if (shadow > 0 && sx >= 0 && sy >= 0 && sx < rim->w && sy < rim->h)
              over(p, kInk, AlphaOf(at(rim, sx, sy)) * fade * 45 / 100 / 255);
            if (x < rim->w && y < rim->h) over(p, kInk, AlphaOf(at(rim, x, y)) * fade / 255);
            const int gx = x - fx, gy = y - fy;
            if (gx >= 0 && gy >= 0 && gx < fill->w && gy < fill->h) {
              const Uint32 g = at(fill, gx, gy);
              over(p, g, AlphaOf(g));
            }
            at(out, x, y) = p;
          }
        SDL_UnlockSurface(fill);
      }
      SDL_UnlockSurface(rim);
    }
    SDL_UnlockSurface(out);
  }
  if (rim) SDL_FreeSurface(rim);
  // The fill is released on the failure paths as well, so the caller must not touch its old
  // pointer after the call, even when null comes back.
  SDL_FreeSurface(fill);
  return out;
}

}  // namespace

// A face that can't be opened does not throw: font_ stays null and Valid() reports it. SDL_ttf has
// to be started first, since Open refuses to work without it.
Font::Font(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> fontFile, int size)
    : name_(std::move(name)), file_(std::move(fontFile)), size_(size) {
  ttfStarted_ = StartTtf();
  if (ttfStarted_) font_ = Open(size);
}

// Order matters: the resized fonts hold faces of their own, and a face must be closed before the
// TTF_Quit that may shut the library down. DropCache destroys textures, so their renderer must
// still exist here.
Font::~Font() {
  sizes_.clear();
  DropCache();
  if (font_) TTF_CloseFont(SdlOf(font_));
  if (ttfStarted_) TTF_Quit();
}

// Leaves the current face alone and hands a new one to the caller, who must close it. The size
// check is needed because SDL takes the length as an int.
NativeFont* Font::Open(int size) const {
  if (!ttfStarted_ || !file_ || file_->empty() || file_->size() > std::size_t(INT_MAX) || size <= 0) {
    // TTF_GetError reads SDL's own error text, so FontSet::Add can report this reason like one
    // from the library.
    SDL_SetError("no font data");
    return nullptr;
  }
  // The bytes stay alive in file_ for as long as the face reads from them.
  SDL_RWops* rw = SDL_RWFromConstMem(file_->data(), int(file_->size()));
  // The 1 makes SDL_ttf close the stream itself, on failure too, so it must not be closed here.
  return rw ? HandleOf(TTF_OpenFontRW(rw, 1, size)) : nullptr;
}

// The new face is opened before the old one goes, which is what keeps the font usable on failure.
// The cache is dropped because its keys do not hold the size.
bool Font::SetSize(int size) {
  NativeFont* opened = Open(size);
  if (!opened) return false;
  DropCache();
  if (font_) TTF_CloseFont(SdlOf(font_));
  font_ = opened;
  size_ = size;
  return true;
}

bool Font::SetSizeForWidth(std::string_view text, int width) {
  if (!font_ || width <= 0) return false;
  const int start = size_;
  const int measured = TextWidth(text);
  if (measured <= 0) return false;
  // Assumes width grows in proportion to size: 20 pixels measuring 50 wide, with 120 wanted, gives
  // 48. The measured width includes outline and shadow, which do not grow, so this is just a
  // starting point.
  const int guess = std::max(1, int(std::lround(double(size_) * width / measured)));
  if (!SetSize(guess)) return false;
  // Glyph widths round to whole pixels, so walk to the closest neighbour.
  int best = guess, bestMiss = std::abs(TextWidth(text) - width);
  // Walks up from the guess, then down, stopping in each direction as soon as the miss no longer
  // shrinks. bestMiss carries over, so a smaller size must beat the best larger one. If 48 misses
  // by 2, 49 by 0 and 50 by 3, the upward walk ends with best = 49.
  for (int step : {1, -1}) {
    for (int size = guess + step; size >= 1 && size <= guess * 2 + 8; size += step) {
      if (!SetSize(size)) break;
      const int miss = std::abs(TextWidth(text) - width);
      if (miss >= bestMiss) break;
      best = size;
      bestMiss = miss;
    }
  }
  // The walk leaves the font at the last size tried, usually one step too far, so the best one is
  // opened again. If that fails the starting size is tried and the result is normally false.
  if (!SetSize(best)) SetSize(start);
  return size_ == best;
}

Font* Font::Resized(int size) {
  if (size == size_) return this;
  if (size <= 0 || size > 4096) return nullptr;
  // Creates an empty slot for a new size. A font that failed to open stays in the slot, so the
  // file is not parsed again on each request. The returned pointer belongs to this font and lives
  // as long as it does, because sizes_ is cleared in the destructor alone.
  auto& sized = sizes_[size];
  if (!sized) {
    sized = std::make_unique<Font>(name_, file_, size);
    sized->SetLettering(outline_, shadow_);
  }
  return sized->Valid() ? sized.get() : nullptr;
}

// Cache keys do not hold the lettering, so old pictures must go. Resized fonts get the same pixel
// widths, unscaled; those made later copy them in Resized.
void Font::SetLettering(int outline, int shadow) {
  outline_ = std::clamp(outline, 0, 64);
  shadow_ = std::clamp(shadow, 0, 64);
  DropCache();
  for (auto& [size, font] : sizes_) font->SetLettering(outline_, shadow_);
}

std::string_view Font::Ellipsis() {
  if (font_ && TTF_GlyphIsProvided32(SdlOf(font_), 0x2026)) return "\xE2\x80\xA6";
  return "...";
}

// index_ holds iterators into cache_, so the two must be emptied together.
void Font::DropCache() {
  for (auto& entry : cache_) SDL_DestroyTexture(SdlOf(entry.second.texture));
  cache_.clear();
  index_.clear();
}

int Font::TextWidth(std::string_view text) {
  if (!font_ || text.empty()) return 0;
  int w = 0, h = 0;
  const std::string line(text);
  return TTF_SizeUTF8(SdlOf(font_), line.c_str(), &w, &h) == 0 ? w + 2 * outline_ + shadow_ : 0;
}

int Font::TextHeight(std::string_view text) {
  if (!font_) return 0;
  const int extra = 2 * outline_ + shadow_;
  // Empty text still has the height of a line, though its width is 0.
  if (text.empty()) return TTF_FontHeight(SdlOf(font_)) + extra;
  int w = 0, h = 0;
  const std::string line(text);
  return (TTF_SizeUTF8(SdlOf(font_), line.c_str(), &w, &h) == 0 ? h : TTF_FontHeight(SdlOf(font_))) + extra;
}

// Expects an open face, which TextOut checks. The pointer returned stays good until its entry is
// evicted or the cache is dropped, so use it at once.
const Font::CachedText* Font::Render(NativeRenderer* renderer, std::string_view text, Argb top, Argb bottom) {
  if (renderer != cacheRenderer_) {
    DropCache();
    cacheRenderer_ = renderer;
  }
  std::string key(text);
  key.push_back('\0');
  key.append(reinterpret_cast<const char*>(&top), sizeof top);
  key.append(reinterpret_cast<const char*>(&bottom), sizeof bottom);
  if (auto found = index_.find(key); found != index_.end()) {
    // Moving the node to the front keeps its iterator valid, so index_ needs no update.
    cache_.splice(cache_.begin(), cache_, found->second);
    return &found->second->second;
  }

  const std::string line(text);
  // White glyphs carry their shape in the alpha, so scaling by the wanted colour yields exactly
  // that colour.
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(SdlOf(font_), line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  if (!argb) return nullptr;

  // The colour runs from top on the first row to bottom on the last.
  const int w = argb->w, h = argb->h;
  if (SDL_LockSurface(argb) == 0) {
    for (int y = 0; y < h; ++y) {
      // A one-row picture would divide by zero; it takes the top colour. With 20 rows, row 19
      // gives t = 1.
      const float t = h > 1 ? float(y) / float(h - 1) : 0.0f;
      const std::uint8_t a = Mix(AlphaOf(top), AlphaOf(bottom), t), r = Mix(RedOf(top), RedOf(bottom), t),
                         g = Mix(GreenOf(top), GreenOf(bottom), t), b = Mix(BlueOf(top), BlueOf(bottom), t);
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < w; ++x) {
        const Argb p = row[x];
        row[x] = MakeArgb(Scale(AlphaOf(p), a), Scale(RedOf(p), r), Scale(GreenOf(p), g), Scale(BlueOf(p), b));
      }
    }
    SDL_UnlockSurface(argb);
  }
  if (outline_ > 0 || shadow_ > 0) {
    argb = Lettered(SdlOf(font_), outline_, shadow_, argb, text, top);
    if (!argb) return nullptr;
  }
  const int shownW = argb->w, shownH = argb->h;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(SdlOf(renderer), argb);
  SDL_FreeSurface(argb);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);

  if (cache_.size() >= kCacheSize) {
    // The index entry goes before the list node, because the key used to erase it lives in that
    // node.
    SDL_DestroyTexture(SdlOf(cache_.back().second.texture));
    index_.erase(cache_.back().first);
    cache_.pop_back();
  }
  cache_.emplace_front(std::move(key), CachedText{HandleOf(texture), shownW, shownH});
  // key has been moved into the list, so the index copies it from there.
  index_[cache_.front().first] = cache_.begin();
  return &cache_.front().second;
}

// (x, y) is the corner of the whole picture: with an outline of 2, the fill itself begins 2 pixels
// further in.
void Font::TextOut(Canvas& canvas, float x, float y, std::string_view text, Argb top, Argb bottom) {
  if (!font_ || text.empty() || !canvas.Renderer()) return;
  const CachedText* line = Render(canvas.Renderer(), text, top, bottom);
  if (!line) return;
  // Whole pixels keep the glyphs crisp.
  const SDL_Rect dest{int(std::lround(x)), int(std::lround(y)), line->w, line->h};
  SDL_RenderCopy(SdlOf(canvas.Renderer()), SdlOf(line->texture), nullptr, &dest);
}

// The set holds its own SDL_ttf start, so the library stays up while fonts come and go.
FontSet::FontSet() : ttfStarted_(StartTtf()) {}

FontSet::~FontSet() {
  Clear();
  if (ttfStarted_) TTF_Quit();
}

void FontSet::Clear() { fonts_.clear(); }

Font* FontSet::Find(std::string_view name) const {
  // Newest first: a later archive's font of the same name takes over.
  for (auto it = fonts_.rbegin(); it != fonts_.rend(); ++it)
    if (EqualsNoCase((*it)->Name(), name)) return it->get();
  return nullptr;
}

bool FontSet::Add(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> file, int size,
                  std::string* error) {
  if (size <= 0) return Fail(error, "Font \"" + name + "\": size " + std::to_string(size) + " is not positive");
  auto font = std::make_unique<Font>(name, std::move(file), size);
  if (!font->Valid()) return Fail(error, "Font \"" + name + "\" cannot be opened: " + TTF_GetError());
  fonts_.push_back(std::move(font));
  return true;
}

bool FontSet::AddFromMemory(const std::string& name, std::vector<std::uint8_t> fontFile, int size, std::string* error) {
  return Add(name, std::make_shared<const std::vector<std::uint8_t>>(std::move(fontFile)), size, error);
}

bool FontSet::LoadFromArchive(const Archive& archive, std::string* error) {
  const std::string where = ArchiveName(archive);
  const auto list = ReadManifestList(archive, "fonts.json", "fonts", error);
  if (!list) return false;

  // Several names may share one file: read it once.
  std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> files;
  int number = 0;
  for (const auto& entry : *list) {
    ++number;
    // An entry that is not an object yields end() for all three lookups and so ends in the error
    // for a missing name.
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    const auto record = entry.is_object() ? entry.find("record") : entry.end();
    const auto size = entry.is_object() ? entry.find("size") : entry.end();
    if (name == entry.end() || !name->is_string() || record == entry.end() || !record->is_string())
      return Fail(error, where + ": fonts.json entry " + std::to_string(number) + " needs a name and a record");
    const std::string fontName = name->get<std::string>();
    // The value is compared as a long long before it is narrowed, so 5000000000 is refused instead
    // of wrapping.
    if (size == entry.end() || !size->is_number_integer() || size->get<long long>() <= 0 ||
        size->get<long long>() > 4096)
      return Fail(error, where + ": font \"" + fontName + "\" needs a positive whole pixel size");
    const std::string recordName = record->get<std::string>();
    // A reference to the map's slot, null the first time a record is named; filling it shares the
    // bytes with later entries.
    auto& file = files[recordName];
    if (!file) {
      auto bytes = archive.ReadRecord(recordName);
      if (!bytes)
        return Fail(error, where + ": font \"" + fontName + "\": record \"" + recordName +
                               "\" cannot be read: " + archive.Error());
      file = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    }
    int lettering[2] = {0, 0};
    const char* keys[2] = {"outline", "shadow"};
    for (int k = 0; k < 2; ++k) {
      const auto value = entry.find(keys[k]);
      if (value == entry.end()) continue;
      if (!value->is_number_integer() || value->get<long long>() < 0 || value->get<long long>() > 64)
        return Fail(error, where + ": font \"" + fontName + "\": " + keys[k] + " must be a whole number 0 to 64");
      lettering[k] = int(value->get<long long>());
    }
    std::string why;
    if (!Add(fontName, file, int(size->get<long long>()), &why)) return Fail(error, where + ": " + why);
    // Add has just appended the font, so back() is this entry's. Fonts added before a later entry
    // fails stay in the set.
    fonts_.back()->SetLettering(lettering[0], lettering[1]);
  }
  return true;
}

}  // namespace plat
