/*
 * Draws patterns of pictures, rectangles and lines through an SDL renderer, and where it can,
 * writes picture pixels straight into the surface that renderer draws into. Plain, partial,
 * rotated and quad draws first ask Direct whether the blend code and the renderer's state allow
 * that; if so, TexelsOf supplies premultiplied pixels and the raster loops do the work. If either
 * step fails, the same call goes on to Prepare and an SDL copy or geometry call. Stretched and
 * transformed pictures, fills, frames and lines go to SDL in all cases. Both routes share the
 * renderer's queue and clip, so Direct flushes the queue before pixels are written and takes its
 * clip from the renderer.
 */
#include "platform/render/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/canvas_raster.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_blend.h"
#include "platform/render/sdl_canvas.h"
#include "platform/render/sdl_render.h"

namespace plat {
namespace {

SDL_Color ToSdl(Argb c) { return SDL_Color{RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)}; }
SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }
SDL_FRect ToSdl(const FRect& r) { return SDL_FRect{r.x, r.y, r.w, r.h}; }

// Asks by trying: a 1x1 texture is offered a composed mode (source alpha, one, reverse subtract),
// and the renderer's answer stands for custom modes in general. A null renderer or a failed
// texture counts as no, which leaves FirstChoice with the built-in modes.
bool RendererTakesCustomBlend(SDL_Renderer* renderer) {
  if (!renderer) return false;
  SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!probe) return false;
  const bool ok = SDL_SetTextureBlendMode(probe, ComposeBlendCode(MakeBlendCode(4, 1, 1))) == 0;
  SDL_DestroyTexture(probe);
  return ok;
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0;
}

// The mode to try first for a code on this renderer.
SDL_BlendMode FirstChoice(BlendCode code, bool custom) {
  // The order matters to Direct as well: a code with an exact built-in comes back as that SDL
  // constant, so Direct can compare it with BLEND and ADD. A composed mode is tried only when the
  // renderer takes them, and the nearest built-in is the last resort.
  const SDL_BlendMode exact = ExactBuiltinBlend(code);
  if (exact != SDL_BLENDMODE_INVALID) return exact;
  if (custom) {
    const SDL_BlendMode composed = ComposeBlendCode(code);
    if (composed != SDL_BLENDMODE_INVALID) return composed;
  }
  return NearestBuiltinBlend(code);
}

// Renderers that draw into a picture their device holds.
std::vector<std::pair<SDL_Renderer*, SDL_Surface*>>& RendererSurfaces() {
  // One list for the whole process, built on first use. It holds bare pointers and owns neither
  // the renderers nor the surfaces.
  static std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> list;
  return list;
}

// Only an ARGB8888 surface qualifies, because the raster loops write whole 32-bit pixels in that
// layout. For another format this gives null and SDL does all the drawing.
SDL_Surface* SurfaceOf(SDL_Renderer* renderer) {
  for (const auto& [r, surface] : RendererSurfaces())
    if (r == renderer && surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  return nullptr;
}

// Past this the kept pixels are dropped and read again as they are drawn.
constexpr std::size_t kMaxTexelBytes = std::size_t(64) << 20;

// A texture's pixels as straight ARGB8888: copied 1:1 into a scratch target
// and read back (SDL lets nothing else read a static texture).
bool ReadTexture(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<std::uint32_t>* pixels, int* width,
                 int* height) {
  // The size is checked first, since the buffer and the scratch target are both made from it.
  if (SDL_QueryTexture(texture, nullptr, nullptr, width, height) != 0 || *width <= 0 || *height <= 0) return false;
  SDL_Texture* scratch =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, *width, *height);
  if (!scratch) return false;
  // The target, the clip and the texture's modulation are saved here because the copy below
  // changes them or depends on them, and the caller is in the middle of a draw.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer, &clip);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_GetTextureBlendMode(texture, &blend);
  // Neutral tint and no blending make the copy exact: a leftover tint would be baked into the kept
  // pixels, and blending would mix them with whatever the scratch target holds.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  pixels->assign(std::size_t(*width) * std::size_t(*height), 0);
  const bool ok = SDL_SetRenderTarget(renderer, scratch) == 0 &&
                  SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0 &&
                  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), *width * 4) == 0;
  // Everything is put back whether or not the read worked. The clip comes after the target,
  // because SDL applies a clip to the target that is current.
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetRenderTarget(renderer, previous);
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  SDL_DestroyTexture(scratch);
  return ok;
}

}  // namespace

// Kept between DrawQuads calls so that clearing the vectors leaves their capacity for the next
// batch.
struct Canvas::Geometry {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

struct Canvas::Raster {
  SDL_Surface* target = nullptr;  // what the renderer draws into, when the device holds it
  // Entries are held by pointer so that their address stays put when the map rehashes; TexelsOf
  // stores that address in the texture and compares it later.
  std::unordered_map<SDL_Texture*, std::unique_ptr<raster::Texels>> texels;
  // Must equal the sum of pixels.size() * 4 over the entries, so each insert, erase and clear
  // adjusts it.
  std::size_t texelBytes = 0;
};

Canvas::Canvas(NativeRenderer* renderer)
    : renderer_(renderer),
      customBlend_(RendererTakesCustomBlend(SdlOf(renderer))),
      quadsOneByOne_(IsSoftwareRenderer(SdlOf(renderer))),
      geometry_(std::make_unique<Geometry>()),
      raster_(std::make_unique<Raster>()) {
  // The surface is looked up once, here. SetRendererSurface therefore has to run before the canvas
  // is made; a later call does not reach a canvas that already exists.
  raster_->target = SurfaceOf(SdlOf(renderer));
}

Canvas::~Canvas() = default;

// The old entry is removed first, so a second call for the same renderer replaces its surface, and
// a null surface just takes the renderer off the list.
void SetRendererSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  auto& list = RendererSurfaces();
  std::erase_if(list, [renderer](const auto& entry) { return entry.first == renderer; });
  if (renderer && surface) list.emplace_back(renderer, surface);
}

bool Canvas::OwnRaster() const { return ownRaster_ && raster_->target; }

// On success fills target and mode; on false the caller must draw through SDL. The tests run
// before the flush, so a refused draw does not break up SDL's batch.
bool Canvas::Direct(BlendCode blend, raster::Target* target, int* mode) {
  if (!OwnRaster()) return false;
  const SDL_Surface* surface = raster_->target;
  SDL_Renderer* renderer = SdlOf(renderer_);
  // The choice is made on the SDL mode rather than on the blend code, so a code that falls back to
  // a built-in mode is drawn the same way on both routes.
  const SDL_BlendMode chosen = FirstChoice(blend, customBlend_);
  if (chosen == SDL_BLENDMODE_BLEND) *mode = int(raster::Mode::kBlend);
  else if (chosen == SDL_BLENDMODE_ADD) *mode = int(raster::Mode::kAdd);
  else return false;
  // Logical pixels must be the picture's own: no other target, no scaling.
  if (SDL_GetRenderTarget(renderer)) return false;
  float sx = 0, sy = 0;
  SDL_RenderGetScale(renderer, &sx, &sy);
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer, &view);
  if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || view.w != surface->w || view.h != surface->h)
    return false;
  // The loops do no bounds check against the surface beyond this clip, so it is cut to the
  // surface. A clip at x = -10 with width 50 becomes left 0, right 40, width 40; one wholly
  // outside ends with width or height 0, and nothing is drawn.
  Rect clip{0, 0, surface->w, surface->h};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect c{};
    SDL_RenderGetClipRect(renderer, &c);
    const int left = std::max(c.x, 0), top = std::max(c.y, 0);
    const int right = std::min(c.x + c.w, surface->w), bottom = std::min(c.y + c.h, surface->h);
    clip = Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
  }
  // What SDL still has queued lies underneath.
  SDL_RenderFlush(renderer);
  target->pixels = static_cast<std::uint32_t*>(surface->pixels);
  // SDL gives the pitch in bytes, while the loops step in 32-bit pixels.
  target->pitch = surface->pitch / 4;
  target->clip = clip;
  return true;
}

// Returns null when the texture cannot be read, and the caller then draws through SDL. The pointer
// belongs to the map and may be gone after the next call, which can erase or clear entries, so use
// it for the current draw only.
const raster::Texels* Canvas::TexelsOf(const Image* image) {
  SDL_Texture* texture = SdlOf(image->texture);
  auto& kept = raster_->texels;
  // The texture carries its entry: a new texture at a freed one's address does not.
  if (const auto it = kept.find(texture); it != kept.end()) {
    if (SDL_GetTextureUserData(texture) == it->second.get()) return it->second.get();
    // The size has to come off the total before the erase frees the entry it is read from.
    raster_->texelBytes -= it->second->pixels.size() * 4;
    kept.erase(it);
  }
  std::vector<std::uint32_t> straight;
  int w = 0, h = 0;
  if (!ReadTexture(SdlOf(renderer_), texture, &straight, &w, &h)) return nullptr;
  // Going over the limit drops all entries, not just the oldest. The limit is 67108864 bytes, or
  // four 2048x2048 pictures of 16 MiB each; a fifth empties the map and is then kept alone. A
  // single picture above the limit is still kept, until the next one is read.
  if (raster_->texelBytes + straight.size() * 4 > kMaxTexelBytes) {
    kept.clear();
    raster_->texelBytes = 0;
  }
  auto texels = std::make_unique<raster::Texels>(raster::Premultiplied(straight.data(), w, h, w));
  raster_->texelBytes += texels->pixels.size() * 4;
  SDL_SetTextureUserData(texture, texels.get());
  return kept.emplace(texture, std::move(texels)).first->second.get();
}

// Tint, blend and sampling are stored on the texture and stay there after a draw, so all of them
// are set anew before each SDL copy. Otherwise one sprite's tint would show on the next sprite
// from the same picture.
void Canvas::Prepare(const Image* image, Argb color, BlendCode blend) {
  SDL_Texture* texture = SdlOf(image->texture);
  SDL_SetTextureColorMod(texture, RedOf(color), GreenOf(color), BlueOf(color));
  SDL_SetTextureAlphaMod(texture, AlphaOf(color));
  // A renderer may take custom modes in general yet refuse one operation (min/max on GL).
  if (SDL_SetTextureBlendMode(texture, FirstChoice(blend, customBlend_)) != 0)
    SDL_SetTextureBlendMode(texture, NearestBuiltinBlend(blend));
  SDL_SetTextureScaleMode(texture, antialias_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Canvas::Draw(const Image* image, int pattern, float x, float y, BlendCode blend) {
  DrawColor(image, pattern, x, y, kWhite, blend);
}

void Canvas::DrawColor(const Image* image, int pattern, float x, float y, Argb color, BlendCode blend) {
  if (!image || !image->texture) return;
  raster::Target target;
  int mode = 0;
  if (Direct(blend, &target, &mode)) {
    if (const raster::Texels* texels = TexelsOf(image)) {
      // Whole pixels as SDL's software renderer takes them: cut towards zero.
      raster::Copy(target, *texels, image->PatternRect(pattern), int(x), int(y), color, raster::Mode(mode));
      return;
    }
  }
  // Reached when Direct refuses or the pixels could not be read back.
  const SDL_Rect src = ToSdl(image->PatternRect(pattern));
  const SDL_FRect dest{x, y, float(src.w), float(src.h)};
  Prepare(image, color, blend);
  SDL_RenderCopyF(SdlOf(renderer_), SdlOf(image->texture), &src, &dest);
}

void Canvas::DrawPart(const Image* image, int pattern, const Rect& part, float x, float y, Argb color,
                      BlendCode blend) {
  if (!image || !image->texture) return;
  const Rect cell = image->PatternRect(pattern);
  // Keep the part inside its pattern so a neighbour never shows through.
  const int left = std::max(part.x, 0), top = std::max(part.y, 0);
  // With a 16x16 cell and a part of {-4, 0, 20, 10}, left is 0 and right is 16, so 16 columns are
  // drawn. The destination moves right by left - part.x = 4, which keeps the remaining texels
  // where they would have been without the cut.
  const int right = std::min(part.x + part.w, cell.w), bottom = std::min(part.y + part.h, cell.h);
  if (right <= left || bottom <= top) return;
  const SDL_Rect src{cell.x + left, cell.y + top, right - left, bottom - top};
  const SDL_FRect dest{x + float(left - part.x), y + float(top - part.y), float(src.w), float(src.h)};
  raster::Target target;
  int mode = 0;
  if (Direct(blend, &target, &mode)) {
    if (const raster::Texels* texels = TexelsOf(image)) {
      raster::Copy(target, *texels, Rect{src.x, src.y, src.w, src.h}, int(dest.x), int(dest.y), color,
                   raster::Mode(mode));
      return;
    }
  }
  Prepare(image, color, blend);
  SDL_RenderCopyF(SdlOf(renderer_), SdlOf(image->texture), &src, &dest);
}

void Canvas::DrawStretch(const Image* image, int pattern, const FRect& dest, Argb color, BlendCode blend) {
  if (!image || !image->texture) return;
  const SDL_Rect src = ToSdl(image->PatternRect(pattern));
  const SDL_FRect to = ToSdl(dest);
  Prepare(image, color, blend);
  SDL_RenderCopyF(SdlOf(renderer_), SdlOf(image->texture), &src, &to);
}

// Sets the texture up as Prepare does, but with alpha blending fixed. SDL wants degrees, so pi/2
// becomes 90, and the null centre makes it turn about the middle of dest.
void Canvas::DrawTransformed(const Image* image, int pattern, const FRect& dest, float angle, bool mirror, bool flip,
                             Argb color) {
  if (!image || !image->texture) return;
  SDL_Texture* texture = SdlOf(image->texture);
  SDL_SetTextureColorMod(texture, RedOf(color), GreenOf(color), BlueOf(color));
  SDL_SetTextureAlphaMod(texture, AlphaOf(color));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, antialias_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const SDL_Rect src = ToSdl(image->PatternRect(pattern));
  const SDL_FRect to = ToSdl(dest);
  const int flags = (mirror ? SDL_FLIP_HORIZONTAL : 0) | (flip ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(SdlOf(renderer_), texture, &src, &to, double(angle) * 180.0 / std::numbers::pi, nullptr,
                    SDL_RendererFlip(flags));
}

void Canvas::DrawRotate(const Image* image, int pattern, float cx, float cy, float angle, float scale, Argb color,
                        BlendCode blend, bool mirror, bool flip) {
  if (!image || !image->texture || scale == 0.0f) return;
  if (scale < 0.0f) {  // a negative scale mirrors through the centre: half a turn
    scale = -scale;
    angle += std::numbers::pi_v<float>;
  }
  const SDL_Rect src = ToSdl(image->PatternRect(pattern));
  // A 32x16 pattern at scale 2 centred on (100, 100) gives w = 64 and h = 32. The raster loop
  // takes the centre and the half sizes 32 and 16; SDL takes the top-left corner, (68, 84).
  const float w = float(src.w) * scale, h = float(src.h) * scale;
  raster::Target target;
  int mode = 0;
  if (Direct(blend, &target, &mode)) {
    if (const raster::Texels* texels = TexelsOf(image)) {
      const raster::Placement where{cx, cy, w * 0.5f, h * 0.5f, angle, mirror, flip};
      raster::DrawQuad(target, *texels, image->PatternRect(pattern), where, color, raster::Mode(mode), antialias_);
      return;
    }
  }
  const SDL_FRect dest{cx - w * 0.5f, cy - h * 0.5f, w, h};
  const int flags = (mirror ? SDL_FLIP_HORIZONTAL : 0) | (flip ? SDL_FLIP_VERTICAL : 0);
  Prepare(image, color, blend);
  SDL_RenderCopyExF(SdlOf(renderer_), SdlOf(image->texture), &src, &dest, double(angle) * 180.0 / std::numbers::pi,
                    nullptr, SDL_RendererFlip(flags));
}

// Has three routes: our own loops, one SDL copy per quad, or one geometry call for the whole
// batch. Quads are drawn in span order on each of them, so later ones lie on top. The texture size
// must be positive because the geometry route divides by it.
void Canvas::DrawQuads(const Image* image, std::span<const Quad> quads, BlendCode blend) {
  if (!image || !image->texture || quads.empty() || image->textureWidth <= 0 || image->textureHeight <= 0) return;
  raster::Target target;
  int mode = 0;
  if (Direct(blend, &target, &mode)) {
    if (const raster::Texels* texels = TexelsOf(image)) {
      for (const Quad& q : quads) {
        if (q.scale == 0.0f) continue;
        const Rect src = image->PatternRect(q.pattern);
        // A negative scale turns the quad half round, as in DrawRotate.
        const float scale = std::abs(q.scale);
        const float angle = q.scale < 0.0f ? q.angle + std::numbers::pi_v<float> : q.angle;
        const raster::Placement where{q.cx, q.cy, float(src.w) * scale * 0.5f, float(src.h) * scale * 0.5f, angle};
        raster::DrawQuad(target, *texels, src, where, q.color, raster::Mode(mode), antialias_);
      }
      return;
    }
  }
  if (quadsOneByOne_) {
    // The tint goes on the texture quad by quad; blend and sampling are set once.
    Prepare(image, kWhite, blend);
    SDL_Texture* texture = SdlOf(image->texture);
    for (const Quad& q : quads) {
      if (q.scale == 0.0f) continue;
      float scale = q.scale, angle = q.angle;
      if (scale < 0.0f) {  // as in DrawRotate: a negative scale is half a turn
        scale = -scale;
        angle += std::numbers::pi_v<float>;
      }
      const SDL_Rect src = ToSdl(image->PatternRect(q.pattern));
      const float w = float(src.w) * scale, h = float(src.h) * scale;
      const SDL_FRect dest{q.cx - w * 0.5f, q.cy - h * 0.5f, w, h};
      // Only the tint changes between quads; the blend and scale modes set by Prepare above hold
      // for the whole loop.
      SDL_SetTextureColorMod(texture, RedOf(q.color), GreenOf(q.color), BlueOf(q.color));
      SDL_SetTextureAlphaMod(texture, AlphaOf(q.color));
      SDL_RenderCopyExF(SdlOf(renderer_), texture, &src, &dest, double(angle) * 180.0 / std::numbers::pi, nullptr,
                        SDL_FLIP_NONE);
    }
    return;
  }
  std::vector<SDL_Vertex>& vertices = geometry_->vertices;
  std::vector<int>& indices = geometry_->indices;
  vertices.clear();
  indices.clear();
  vertices.reserve(quads.size() * 4);
  indices.reserve(quads.size() * 6);
  const float invW = 1.0f / float(image->textureWidth), invH = 1.0f / float(image->textureHeight);
  for (const Quad& q : quads) {
    const SDL_Rect src = ToSdl(image->PatternRect(q.pattern));
    // The sign of the scale is kept here, unlike on the other two routes: negative half sizes move
    // each corner to the opposite side of the centre, which is the same half turn. A zero scale
    // puts all four corners on the centre, so the quad covers nothing.
    const float hw = float(src.w) * q.scale * 0.5f, hh = float(src.h) * q.scale * 0.5f;
    const float c = std::cos(q.angle), s = std::sin(q.angle);
    // Texture coordinates run from 0 to 1 over the whole texture: a cell at x = 64, 32 wide, in a
    // 256 texel texture spans 0.25 to 0.375.
    const float u0 = float(src.x) * invW, v0 = float(src.y) * invH;
    const float u1 = float(src.x + src.w) * invW, v1 = float(src.y + src.h) * invH;
    const SDL_Color color = ToSdl(q.color);
    // Corners clockwise from top-left; with y pointing down a positive angle turns clockwise.
    const float corners[4][4] = {{-hw, -hh, u0, v0}, {hw, -hh, u1, v0}, {hw, hh, u1, v1}, {-hw, hh, u0, v1}};
    // Indices count from the start of the shared buffer. The second quad has base 4 and adds 4, 5,
    // 6 and 4, 6, 7: two triangles that share the diagonal from its top-left to its bottom-right
    // corner.
    const int base = int(vertices.size());
    for (const auto& k : corners)
      vertices.push_back(SDL_Vertex{{q.cx + k[0] * c - k[1] * s, q.cy + k[0] * s + k[1] * c}, color, {k[2], k[3]}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
  // The vertices carry the tint; the texture's own modulation stays neutral.
  Prepare(image, kWhite, blend);
  SDL_RenderGeometry(SdlOf(renderer_), SdlOf(image->texture), vertices.data(), int(vertices.size()), indices.data(),
                     int(indices.size()));
}

namespace {

void SetDrawBlend(SDL_Renderer* renderer, BlendCode blend, bool custom) {
  // The same fallback as in Prepare, for the renderer's draw mode: a refused mode gives way to the
  // nearest built-in one.
  if (SDL_SetRenderDrawBlendMode(renderer, FirstChoice(blend, custom)) != 0)
    SDL_SetRenderDrawBlendMode(renderer, NearestBuiltinBlend(blend));
}

}  // namespace

void Canvas::FillRect(const FRect& rect, Argb color, BlendCode blend) {
  // Draw colour and blend mode belong to the renderer and outlast the call, so each shape sets
  // both before it draws.
  SDL_SetRenderDrawColor(SdlOf(renderer_), RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color));
  SetDrawBlend(SdlOf(renderer_), blend, customBlend_);
  const SDL_FRect r = ToSdl(rect);
  SDL_RenderFillRectF(SdlOf(renderer_), &r);
}

void Canvas::FrameRect(const FRect& rect, Argb color, BlendCode blend) {
  SDL_SetRenderDrawColor(SdlOf(renderer_), RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color));
  SetDrawBlend(SdlOf(renderer_), blend, customBlend_);
  const SDL_FRect r = ToSdl(rect);
  SDL_RenderDrawRectF(SdlOf(renderer_), &r);
}

void Canvas::Line(float x1, float y1, float x2, float y2, Argb color) {
  SDL_SetRenderDrawColor(SdlOf(renderer_), RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color));
  SetDrawBlend(SdlOf(renderer_), kBlendAlpha, customBlend_);
  SDL_RenderDrawLineF(SdlOf(renderer_), x1, y1, x2, y2);
}

// The clip lives in the renderer alone. Direct reads it back from there, so this one call bounds
// SDL's drawing and our own loops alike.
void Canvas::SetClip(const Rect& rect) {
  const SDL_Rect r = ToSdl(rect);
  SDL_RenderSetClipRect(SdlOf(renderer_), &r);
}

void Canvas::ResetClip() { SDL_RenderSetClipRect(SdlOf(renderer_), nullptr); }

// When it returns false, *clip is left as it was, so the caller must test the result before using
// the rectangle.
bool Canvas::GetClip(Rect* clip) const {
  SDL_Renderer* renderer = SdlOf(renderer_);
  if (!renderer || !SDL_RenderIsClipEnabled(renderer)) return false;
  SDL_Rect r{};
  SDL_RenderGetClipRect(renderer, &r);
  *clip = Rect{r.x, r.y, r.w, r.h};
  return true;
}

}  // namespace plat
