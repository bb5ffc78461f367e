#include "platform/render/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/image_set.h"
#include "platform/render/sdl_blend.h"
#include "platform/render/sdl_render.h"

namespace plat {
namespace {

SDL_Color ToSdl(Argb c) { return SDL_Color{RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)}; }
SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }
SDL_FRect ToSdl(const FRect& r) { return SDL_FRect{r.x, r.y, r.w, r.h}; }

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
  const SDL_BlendMode exact = ExactBuiltinBlend(code);
  if (exact != SDL_BLENDMODE_INVALID) return exact;
  if (custom) {
    const SDL_BlendMode composed = ComposeBlendCode(code);
    if (composed != SDL_BLENDMODE_INVALID) return composed;
  }
  return NearestBuiltinBlend(code);
}

}  // namespace

struct Canvas::Geometry {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

Canvas::Canvas(NativeRenderer* renderer)
    : renderer_(renderer),
      customBlend_(RendererTakesCustomBlend(SdlOf(renderer))),
      quadsOneByOne_(IsSoftwareRenderer(SdlOf(renderer))),
      geometry_(std::make_unique<Geometry>()) {}

Canvas::~Canvas() = default;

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
  const int right = std::min(part.x + part.w, cell.w), bottom = std::min(part.y + part.h, cell.h);
  if (right <= left || bottom <= top) return;
  const SDL_Rect src{cell.x + left, cell.y + top, right - left, bottom - top};
  const SDL_FRect dest{x + float(left - part.x), y + float(top - part.y), float(src.w), float(src.h)};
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
  const float w = float(src.w) * scale, h = float(src.h) * scale;
  const SDL_FRect dest{cx - w * 0.5f, cy - h * 0.5f, w, h};
  const int flags = (mirror ? SDL_FLIP_HORIZONTAL : 0) | (flip ? SDL_FLIP_VERTICAL : 0);
  Prepare(image, color, blend);
  SDL_RenderCopyExF(SdlOf(renderer_), SdlOf(image->texture), &src, &dest, double(angle) * 180.0 / std::numbers::pi,
                    nullptr, SDL_RendererFlip(flags));
}

void Canvas::DrawQuads(const Image* image, std::span<const Quad> quads, BlendCode blend) {
  if (!image || !image->texture || quads.empty() || image->textureWidth <= 0 || image->textureHeight <= 0) return;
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
    const float hw = float(src.w) * q.scale * 0.5f, hh = float(src.h) * q.scale * 0.5f;
    const float c = std::cos(q.angle), s = std::sin(q.angle);
    const float u0 = float(src.x) * invW, v0 = float(src.y) * invH;
    const float u1 = float(src.x + src.w) * invW, v1 = float(src.y + src.h) * invH;
    const SDL_Color color = ToSdl(q.color);
    // Corners clockwise from top-left; with y pointing down a positive angle turns clockwise.
    const float corners[4][4] = {{-hw, -hh, u0, v0}, {hw, -hh, u1, v0}, {hw, hh, u1, v1}, {-hw, hh, u0, v1}};
    const int base = int(vertices.size());
    for (const auto& k : corners)
      vertices.push_back(SDL_Vertex{{q.cx + k[0] * c - k[1] * s, q.cy + k[0] * s + k[1] * c}, color, {k[2], k[3]}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
  // The vertices carry the tint; the texture's own modulation stays neutral.
  Prepare(image, kWhite, blend);
  SDL_RenderGeometry(SdlOf(renderer_), SdlOf(image->texture), vertices.data(), int(vertices.size()),
                     indices.data(), int(indices.size()));
}

namespace {

void SetDrawBlend(SDL_Renderer* renderer, BlendCode blend, bool custom) {
  if (SDL_SetRenderDrawBlendMode(renderer, FirstChoice(blend, custom)) != 0)
    SDL_SetRenderDrawBlendMode(renderer, NearestBuiltinBlend(blend));
}

}  // namespace

void Canvas::FillRect(const FRect& rect, Argb color, BlendCode blend) {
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

void Canvas::SetClip(const Rect& rect) {
  const SDL_Rect r = ToSdl(rect);
  SDL_RenderSetClipRect(SdlOf(renderer_), &r);
}

void Canvas::ResetClip() { SDL_RenderSetClipRect(SdlOf(renderer_), nullptr); }

bool Canvas::GetClip(Rect* clip) const {
  SDL_Renderer* renderer = SdlOf(renderer_);
  if (!renderer || !SDL_RenderIsClipEnabled(renderer)) return false;
  SDL_Rect r{};
  SDL_RenderGetClipRect(renderer, &r);
  *clip = Rect{r.x, r.y, r.w, r.h};
  return true;
}

}  // namespace plat
