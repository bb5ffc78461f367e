#include "platform/render/canvas_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define DRAINFALL_RASTER_SSE2 1
#endif

namespace plat::raster {
namespace {

bool useVector = true;

constexpr std::uint32_t kRedBlue = 0x00FF00FF;

// Two channels at once (0x00XX00YY): a towards b by f/256. Each channel times
// 256 still fits in its 16 bits, so the halves never spill into each other.
inline std::uint32_t Lerp2(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  return ((a * (256 - f) + b * f) >> 8) & kRedBlue;
}

inline std::uint32_t Bilinear(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11,
                              std::uint32_t fx, std::uint32_t fy) {
  const std::uint32_t rb =
      Lerp2(Lerp2(p00 & kRedBlue, p01 & kRedBlue, fx), Lerp2(p10 & kRedBlue, p11 & kRedBlue, fx), fy);
  const std::uint32_t ag = Lerp2(Lerp2((p00 >> 8) & kRedBlue, (p01 >> 8) & kRedBlue, fx),
                                 Lerp2((p10 >> 8) & kRedBlue, (p11 >> 8) & kRedBlue, fx), fy);
  return rb | (ag << 8);
}

// The tint as factors in 1/65536 for premultiplied channels: a colour channel
// takes its own tint and the tint's alpha, as SDL's colour and alpha mods do.
struct Tint {
  bool white;
  std::uint32_t a, r, g, b;
  explicit Tint(Argb c)
      : white(c == kWhite),
        a(Scale(AlphaOf(c), 255)),
        r(Scale(RedOf(c), AlphaOf(c))),
        g(Scale(GreenOf(c), AlphaOf(c))),
        b(Scale(BlueOf(c), AlphaOf(c))) {}
  static std::uint32_t Scale(std::uint32_t m, std::uint32_t alpha) { return (m * alpha * 65536 + 32512) / 65025; }
  std::uint32_t Apply(std::uint32_t p) const {
    if (white) return p;
    // A colour channel never exceeds its alpha before, so it does not after.
    return ((((p >> 24) * a + 0x8000) >> 16) << 24) | (((((p >> 16) & 0xFF) * r + 0x8000) >> 16) << 16) |
           (((((p >> 8) & 0xFF) * g + 0x8000) >> 16) << 8) | (((p & 0xFF) * b + 0x8000) >> 16);
  }
};

// SDL's alpha blending with a premultiplied source: d = s + d * (1 - sa),
// alpha included. s's channels are at most sa, so no channel carries over.
inline void Blend(std::uint32_t& d, std::uint32_t s) {
  const std::uint32_t sa = s >> 24;
  if (sa == 255) {
    d = s;
    return;
  }
  std::uint32_t keep = 255 - sa;
  keep += keep >> 7;  // so 255 keeps all of the target
  const std::uint32_t rb = (((d & kRedBlue) * keep) >> 8) & kRedBlue;
  const std::uint32_t ag = ((((d >> 8) & kRedBlue) * keep) >> 8) & kRedBlue;
  d = s + (rb | (ag << 8));
}

// SDL's additive blending: colour channels add and saturate, the target's alpha stays.
inline void Add(std::uint32_t& d, std::uint32_t s) {
  const std::uint32_t r = std::min<std::uint32_t>(((d >> 16) & 0xFF) + ((s >> 16) & 0xFF), 255);
  const std::uint32_t g = std::min<std::uint32_t>(((d >> 8) & 0xFF) + ((s >> 8) & 0xFF), 255);
  const std::uint32_t b = std::min<std::uint32_t>((d & 0xFF) + (s & 0xFF), 255);
  d = (d & 0xFF000000) | (r << 16) | (g << 8) | b;
}

inline void Put(std::uint32_t& d, std::uint32_t s, Mode mode) {
  if ((s >> 24) == 0) return;  // premultiplied: nothing at all
  if (mode == Mode::kBlend) Blend(d, s);
  else Add(d, s);
}

#if DRAINFALL_RASTER_SSE2
// The same sums as above on 16-bit lanes, one channel per lane: a pixel's
// channels sit in lanes 0..3 as blue, green, red, alpha (ARGB8888 in memory).
namespace vec {

inline __m128i Widen(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }

// Tint::Apply: (c * t + 0x8000) >> 16 is the high half plus the rounding bit
// of the low half. A factor of 65536 (full strength) works as 65535 for
// channels up to 255.
struct Paint {
  bool white;
  __m128i factors;
  explicit Paint(const Tint& tint) : white(tint.white) {
    auto f = [](std::uint32_t v) { return short(std::min<std::uint32_t>(v, 65535)); };
    factors = _mm_set_epi16(f(tint.a), f(tint.r), f(tint.g), f(tint.b), f(tint.a), f(tint.r), f(tint.g), f(tint.b));
  }
  __m128i Apply(__m128i c) const {
    if (white) return c;
    return _mm_add_epi16(_mm_mulhi_epu16(c, factors), _mm_srli_epi16(_mm_mullo_epi16(c, factors), 15));
  }
};

// The alpha of each pixel in all four of its lanes.
inline __m128i SpreadAlpha(__m128i c) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Blend on widened pixels: d = s + d * keep >> 8, keep = 255 - sa plus its
// top bit. With sa = 255 this gives s and with sa = 0 the target, as Blend.
inline __m128i Blend(__m128i d, __m128i s) {
  __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), SpreadAlpha(s));
  keep = _mm_add_epi16(keep, _mm_srli_epi16(keep, 7));
  return _mm_add_epi16(s, _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
}

// Add on packed pixels: colour channels add and saturate, the target's alpha stays.
inline __m128i Add(__m128i d, __m128i s) { return _mm_adds_epu8(d, _mm_and_si128(s, _mm_set1_epi32(0x00FFFFFF))); }

// Four packed pixels (premultiplied, tinted) put onto four target pixels.
template <Mode kMode>
inline __m128i Put4(__m128i d, __m128i s) {
  if constexpr (kMode == Mode::kAdd) {
    return Add(d, s);
  } else {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Blend(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = Blend(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    return _mm_packus_epi16(lo, hi);
  }
}

inline __m128i Tint4(__m128i s, const Paint& paint) {
  if (paint.white) return s;
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(paint.Apply(_mm_unpacklo_epi8(s, zero)), paint.Apply(_mm_unpackhi_epi8(s, zero)));
}

// Lerp2 on a texel pair (left, right) of one row: the two interleaved by
// channel, times (256 - f, f) and summed in 32-bit lanes.
inline __m128i LerpPair(const std::uint32_t* t, __m128i weights) {
  const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t));
  const __m128i mixed = Widen(_mm_unpacklo_epi8(two, _mm_srli_si128(two, 4)));
  return _mm_srli_epi32(_mm_madd_epi16(mixed, weights), 8);
}

// Four bilinear samples, tinted and put onto four target pixels. iu and iv
// are the texel each sample starts at (all inside, with their right and lower
// neighbours), u and v the sample points in 16.16.
inline void Bilinear4(const std::uint32_t* base, int stride, __m128i iu, __m128i iv, __m128i u, __m128i v,
                      const Paint& paint, __m128i* target, Mode mode) {
  const __m128i low8 = _mm_set1_epi32(0xFF), full = _mm_set1_epi32(256);
  // Offsets: (iv, iu) as 16-bit pairs times (stride, 1).
  const __m128i pairs = _mm_or_si128(_mm_slli_epi32(iu, 16), _mm_and_si128(iv, _mm_set1_epi32(0xFFFF)));
  alignas(16) std::int32_t offset[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(offset), _mm_madd_epi16(pairs, _mm_set1_epi32((1 << 16) | stride)));
  // Weights as 16-bit pairs (256 - f, f).
  const __m128i fx = _mm_and_si128(_mm_srli_epi32(u, 8), low8), fy = _mm_and_si128(_mm_srli_epi32(v, 8), low8);
  const __m128i wx = _mm_or_si128(_mm_slli_epi32(fx, 16), _mm_sub_epi32(full, fx));
  const __m128i wy = _mm_or_si128(_mm_slli_epi32(fy, 16), _mm_sub_epi32(full, fy));
  auto sample = [&](int k, __m128i wxk, __m128i wyk) {
    const std::uint32_t* t = base + offset[k];
    const __m128i top = LerpPair(t, wxk), bottom = LerpPair(t + stride, wxk);
    return _mm_srli_epi32(_mm_madd_epi16(_mm_or_si128(top, _mm_slli_epi32(bottom, 16)), wyk), 8);
  };
  const __m128i s0 = sample(0, _mm_shuffle_epi32(wx, 0x00), _mm_shuffle_epi32(wy, 0x00));
  const __m128i s1 = sample(1, _mm_shuffle_epi32(wx, 0x55), _mm_shuffle_epi32(wy, 0x55));
  const __m128i s2 = sample(2, _mm_shuffle_epi32(wx, 0xAA), _mm_shuffle_epi32(wy, 0xAA));
  const __m128i s3 = sample(3, _mm_shuffle_epi32(wx, 0xFF), _mm_shuffle_epi32(wy, 0xFF));
  const __m128i s = _mm_packus_epi16(paint.Apply(_mm_packs_epi32(s0, s1)), paint.Apply(_mm_packs_epi32(s2, s3)));
  const __m128i d = _mm_loadu_si128(target);
  _mm_storeu_si128(target, mode == Mode::kBlend ? Put4<Mode::kBlend>(d, s) : Put4<Mode::kAdd>(d, s));
}

}  // namespace vec
#endif

// The source rectangle cut to the picture; false when nothing is left.
bool FitSource(const Texels& texels, const Rect& source, Rect* out) {
  const int left = std::max(source.x, 0), top = std::max(source.y, 0);
  const int right = std::min(source.x + source.w, texels.width);
  const int bottom = std::min(source.y + source.h, texels.height);
  if (right <= left || bottom <= top) return false;
  *out = Rect{left, top, right - left, bottom - top};
  return true;
}

}  // namespace

Texels Premultiplied(const std::uint32_t* argb, int width, int height, int pitchPixels) {
  Texels out;
  if (!argb || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(std::size_t(width) * std::size_t(height));
  out.opaqueRows.assign(std::size_t(height), 1);
  std::uint32_t* to = out.pixels.data();
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* from = argb + std::size_t(y) * std::size_t(pitchPixels);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = from[x], a = p >> 24;
      auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      *to++ = a == 255 ? p : (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
      if (a != 255) out.opaqueRows[std::size_t(y)] = 0;
    }
  }
  return out;
}

const Texels::Part& Texels::Visible(const Rect& rect) const {
  for (const auto& [whole, part] : visible)
    if (whole.x == rect.x && whole.y == rect.y && whole.w == rect.w && whole.h == rect.h) return part;
  int left = rect.w, right = -1, top = rect.h, bottom = -1;
  Part part;
  part.sumLo = part.diffLo = rect.w + rect.h, part.sumHi = part.diffHi = -(rect.w + rect.h);
  for (int y = 0; y < rect.h; ++y) {
    const std::uint32_t* row = pixels.data() + std::size_t(rect.y + y) * width + rect.x;
    for (int x = 0; x < rect.w; ++x)
      if (row[x] >> 24) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        part.sumLo = std::min(part.sumLo, x + y), part.sumHi = std::max(part.sumHi, x + y);
        part.diffLo = std::min(part.diffLo, x - y), part.diffHi = std::max(part.diffHi, x - y);
      }
  }
  if (right >= 0) part.box = Rect{left, top, right - left + 1, bottom - top + 1};
  // A picture has few patterns; a caller asking for endless different
  // rectangles only makes this list start over.
  if (visible.size() >= 256) visible.clear();
  visible.emplace_back(rect, part);
  return visible.back().second;
}

namespace {

// Fixed point 16.16 of a value, rounded; values stay far inside int range
// (positions within a picture of at most 16384 texels).
inline int Fixed(double v) { return int(std::int64_t(v * 65536.0 + 0.5 + 1099511627776.0) - 1099511627776); }

// Where a quad's rows sample the picture: at target (x, y) the source point
// is (u0 + dudx * x + dudy * y, v0 + dvdx * x + dvdy * y).
struct Mapping {
  double u0, v0, dudx, dudy, dvdx, dvdy;
};

// Where along row y the value c + kx * x + ky * y lies within lo..hi, with a
// pixel to spare on each side. Both ends move by the same step from row to
// row, so a row costs two multiply-adds.
struct Band {
  bool flat;
  double first = 0, last = 0, perRow = 0;  // not flat: the span's ends at row 0 and their change per row
  double c, ky, lo, hi;                    // flat: the value does not change along a row
  Band(double low, double high, double c0, double kx, double ky0)
      : flat(std::abs(kx) < 1e-9), c(c0), ky(ky0), lo(low - 1), hi(high + 1) {
    if (flat) return;
    const double a = (low - c0) / kx, b = (high - c0) / kx;
    first = std::min(a, b) - 1, last = std::max(a, b) + 1, perRow = -ky0 / kx;
  }
  // Narrows [from, to] to the band on row y; false when the row has nothing in it.
  bool Cut(int y, double* from, double* to) const {
    if (flat) {
      const double v = c + ky * y;
      return v >= lo && v <= hi;
    }
    *from = std::max(*from, first + perRow * y), *to = std::min(*to, last + perRow * y);
    return true;
  }
};

// One sample per target pixel; kVector takes four pixels at a time on vector
// lanes where all four read inside the pattern (the rest go one at a time).
template <bool kSmooth, Mode kMode, bool kVector>
void FillQuad(const Target& target, const Texels& texels, const Rect& src, const Texels::Part& visible,
              const Mapping& m, const Tint& paint, int x0, int x1, int y0, int y1) {
  // The sample positions that reach the visible part: u and v inside its box
  // (smooth sampling reads a texel to the right and below as well), and
  // u + v, u - v within two texels of its texels' own.
  const Rect& part = visible.box;
  const double near = kSmooth ? 1.0 : 0.0;
  const Band uBand(part.x - near, part.x + part.w, m.u0, m.dudx, m.dudy);
  const Band vBand(part.y - near, part.y + part.h, m.v0, m.dvdx, m.dvdy);
  const Band sumBand(visible.sumLo - 2, visible.sumHi + 2, m.u0 + m.v0, m.dudx + m.dvdx, m.dudy + m.dvdy);
  const Band diffBand(visible.diffLo - 2, visible.diffHi + 2, m.u0 - m.v0, m.dudx - m.dvdx, m.dudy - m.dvdy);
  const int fdu = Fixed(m.dudx), fdv = Fixed(m.dvdx);
  const std::uint32_t* base = texels.pixels.data() + std::size_t(src.y) * texels.width + src.x;
  const int stride = texels.width;
  const unsigned w = unsigned(src.w), h = unsigned(src.h);
#if DRAINFALL_RASTER_SSE2
  const vec::Paint vpaint(paint);
  // The texel offset iv * stride + iu is taken from signed 16-bit lanes.
  const bool fourWide = stride < 32768 && texels.height < 32768;
  const __m128i stepU = _mm_set_epi32(3 * fdu, 2 * fdu, fdu, 0), stepV = _mm_set_epi32(3 * fdv, 2 * fdv, fdv, 0);
  const __m128i minus1 = _mm_set1_epi32(-1), lastU = _mm_set1_epi32(int(w) - 1), lastV = _mm_set1_epi32(int(h) - 1);
#endif
  for (int y = y0; y < y1; ++y) {
    const double ua = m.u0 + m.dudy * y, va = m.v0 + m.dvdy * y;
    double from = x0, to = x1 - 1;
    if (!uBand.Cut(y, &from, &to) || !vBand.Cut(y, &from, &to) || !sumBand.Cut(y, &from, &to) ||
        !diffBand.Cut(y, &from, &to))
      continue;
    if (from > to) continue;
    const int xs = int(from) + (double(int(from)) < from), xe = int(to) - (double(int(to)) > to);
    if (xs > xe) continue;
    // The walk starts from the quad's left edge whatever the span, so where
    // a span begins never moves a sample by a rounding step.
    int fu = int(Fixed(ua + m.dudx * x0) + std::int64_t(xs - x0) * fdu);
    int fv = int(Fixed(va + m.dvdx * x0) + std::int64_t(xs - x0) * fdv);
    std::uint32_t* row = target.pixels + std::size_t(y) * target.pitch;
    // One target pixel from the sample point (fu, fv).
    auto pixel = [&](int x, int fu, int fv) {
      const int iu = fu >> 16, iv = fv >> 16;  // floor
      std::uint32_t p;
      if constexpr (kSmooth) {
        if (unsigned(iu + 1) > w || unsigned(iv + 1) > h) return;  // iu in -1 .. w-1
        const std::uint32_t* t = base + std::ptrdiff_t(iv) * stride + iu;
        std::uint32_t p00, p01, p10, p11;
        if (unsigned(iu) < w - 1 && unsigned(iv) < h - 1) {
          p00 = t[0], p01 = t[1], p10 = t[stride], p11 = t[stride + 1];
        } else {
          const bool left = iu >= 0, right = unsigned(iu + 1) < w, top = iv >= 0, bottom = unsigned(iv + 1) < h;
          p00 = left && top ? t[0] : 0;
          p01 = right && top ? t[1] : 0;
          p10 = left && bottom ? t[stride] : 0;
          p11 = right && bottom ? t[stride + 1] : 0;
        }
        if ((p00 | p01 | p10 | p11) == 0) return;  // most of a soft particle
        p = Bilinear(p00, p01, p10, p11, (fu >> 8) & 0xFF, (fv >> 8) & 0xFF);
      } else {
        if (unsigned(iu) >= w || unsigned(iv) >= h) return;
        p = base[std::ptrdiff_t(iv) * stride + iu];
      }
      p = paint.Apply(p);
      if ((p >> 24) == 0) return;  // premultiplied: nothing at all
      if constexpr (kMode == Mode::kBlend) Blend(row[x], p);
      else Add(row[x], p);
    };
    int x = xs;
#if DRAINFALL_RASTER_SSE2
    if constexpr (kSmooth && kVector) {
      // Four pixels at a time where all four read four texels inside the
      // rectangle (the rest, at its border, one at a time).
      if (fourWide)
        for (; x + 3 <= xe; x += 4, fu += 4 * fdu, fv += 4 * fdv) {
          const __m128i u = _mm_add_epi32(_mm_set1_epi32(fu), stepU), v = _mm_add_epi32(_mm_set1_epi32(fv), stepV);
          const __m128i iu = _mm_srai_epi32(u, 16), iv = _mm_srai_epi32(v, 16);
          const __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(iu, minus1), _mm_cmplt_epi32(iu, lastU)),
                                               _mm_and_si128(_mm_cmpgt_epi32(iv, minus1), _mm_cmplt_epi32(iv, lastV)));
          if (_mm_movemask_epi8(inside) != 0xFFFF) {
            for (int k = 0; k < 4; ++k) pixel(x + k, fu + k * fdu, fv + k * fdv);
            continue;
          }
          vec::Bilinear4(base, stride, iu, iv, u, v, vpaint, reinterpret_cast<__m128i*>(row + x), kMode);
        }
    }
#endif
    for (; x <= xe; ++x, fu += fdu, fv += fdv) pixel(x, fu, fv);
  }
}

template <bool kSmooth, Mode kMode>
void FillQuad(const Target& target, const Texels& texels, const Rect& src, const Texels::Part& visible,
              const Mapping& m, const Tint& paint, int x0, int x1, int y0, int y1) {
#if DRAINFALL_RASTER_SSE2
  if (useVector) return FillQuad<kSmooth, kMode, true>(target, texels, src, visible, m, paint, x0, x1, y0, y1);
#endif
  FillQuad<kSmooth, kMode, false>(target, texels, src, visible, m, paint, x0, x1, y0, y1);
}

#if DRAINFALL_RASTER_SSE2
// One row of a copy, four pixels at a time: groups that are wholly
// transparent are skipped and (untinted, blending) wholly opaque ones copied.
template <Mode kMode>
void CopyRow(std::uint32_t* to, const std::uint32_t* from, int count, const Tint& tint) {
  const vec::Paint paint(tint);
  const __m128i alphas = _mm_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const int anyAlpha = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), _mm_setzero_si128()));
    if (anyAlpha == 0xFFFF) continue;  // all four transparent
    __m128i* d = reinterpret_cast<__m128i*>(to + i);
    if (paint.white && kMode == Mode::kBlend &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), alphas)) == 0xFFFF) {
      _mm_storeu_si128(d, s);
      continue;
    }
    s = vec::Tint4(s, paint);
    _mm_storeu_si128(d, vec::Put4<kMode>(_mm_loadu_si128(d), s));
  }
  for (; i < count; ++i) Put(to[i], tint.Apply(from[i]), kMode);
}
#endif

}  // namespace

void DrawQuad(const Target& target, const Texels& texels, const Rect& source, const Placement& where, Argb tint,
              Mode mode, bool smooth) {
  Rect src;
  if (!target.pixels || !FitSource(texels, source, &src)) return;
  const double hw = where.halfWidth, hh = where.halfHeight;
  if (!(hw > 0 && hh > 0) || !std::isfinite(hw) || !std::isfinite(hh) || !std::isfinite(where.cx) ||
      !std::isfinite(where.cy) || !std::isfinite(where.angle))
    return;
  const Tint paint(tint);
  if (!paint.white && AlphaOf(tint) == 0) return;

  // Only the visible part of the rectangle is drawn (smooth sampling reaches
  // half a texel past it): its turned bounding box, inside the clip.
  const Texels::Part& visible = texels.Visible(src);
  const Rect part = visible.box;
  if (part.w <= 0 || part.h <= 0) return;
  const double c = std::cos(double(where.angle)), s = std::sin(double(where.angle));
  const double reach = smooth ? 0.5 : 0.0;
  const double sx = 2 * hw / src.w, sy = 2 * hh / src.h;
  double mx = (part.x + part.w / 2.0 - src.w / 2.0) * sx, my = (part.y + part.h / 2.0 - src.h / 2.0) * sy;
  if (where.mirror) mx = -mx;
  if (where.flip) my = -my;
  const double pw = (part.w / 2.0 + reach) * sx, ph = (part.h / 2.0 + reach) * sy;
  const double pcx = where.cx + mx * c - my * s, pcy = where.cy + mx * s + my * c;
  const double ex = std::abs(pw * c) + std::abs(ph * s), ey = std::abs(pw * s) + std::abs(ph * c);
  const Rect& clip = target.clip;
  const int x0 = int(std::max(double(clip.x), std::floor(pcx - ex)));
  const int x1 = int(std::min(double(clip.x + clip.w), std::ceil(pcx + ex)));
  const int y0 = int(std::max(double(clip.y), std::floor(pcy - ey)));
  const int y1 = int(std::min(double(clip.y + clip.h), std::ceil(pcy + ey)));
  if (x1 <= x0 || y1 <= y0) return;

  // Source point of a target pixel's centre: turned back, scaled to texels,
  // mirrored about the middle. Smooth sampling reads the four texels around
  // the point half a texel up and left; one outside the rectangle counts as
  // transparent, so a neighbouring pattern never shows.
  const double ku = src.w / (2 * hw), kv = src.h / (2 * hh);
  // Shrunk past this a picture is less than a few pixels of nothing; the
  // fixed-point steps below stay inside int.
  if (ku > 4096 || kv > 4096) return;
  Mapping m{};
  m.dudx = c * ku, m.dudy = s * ku, m.dvdx = -s * kv, m.dvdy = c * kv;
  if (where.mirror) m.dudx = -m.dudx, m.dudy = -m.dudy;
  if (where.flip) m.dvdx = -m.dvdx, m.dvdy = -m.dvdy;
  const double half = smooth ? 0.5 : 0.0;
  m.u0 = src.w / 2.0 - half + m.dudx * (0.5 - where.cx) + m.dudy * (0.5 - where.cy);
  m.v0 = src.h / 2.0 - half + m.dvdx * (0.5 - where.cx) + m.dvdy * (0.5 - where.cy);
  if (smooth) {
    if (mode == Mode::kBlend) FillQuad<true, Mode::kBlend>(target, texels, src, visible, m, paint, x0, x1, y0, y1);
    else FillQuad<true, Mode::kAdd>(target, texels, src, visible, m, paint, x0, x1, y0, y1);
  } else {
    if (mode == Mode::kBlend) FillQuad<false, Mode::kBlend>(target, texels, src, visible, m, paint, x0, x1, y0, y1);
    else FillQuad<false, Mode::kAdd>(target, texels, src, visible, m, paint, x0, x1, y0, y1);
  }
}

void Copy(const Target& target, const Texels& texels, const Rect& source, int x, int y, Argb tint, Mode mode) {
  Rect src;
  if (!target.pixels || !FitSource(texels, source, &src)) return;
  // Where the source rectangle lands, cut to the clip.
  const Rect& clip = target.clip;
  const int left = std::max(x, clip.x), top = std::max(y, clip.y);
  const int right = std::min(x + src.w, clip.x + clip.w), bottom = std::min(y + src.h, clip.y + clip.h);
  if (right <= left || bottom <= top) return;
  const Tint paint(tint);
  if (!paint.white && AlphaOf(tint) == 0) return;
  const int count = right - left;
  for (int ty = top; ty < bottom; ++ty) {
    const std::uint32_t* from =
        texels.pixels.data() + std::size_t(src.y + ty - y) * texels.width + std::size_t(src.x + left - x);
    std::uint32_t* to = target.pixels + std::size_t(ty) * target.pitch + left;
    if (paint.white && mode == Mode::kBlend) {
      // Opaque texels are plain copies: a backdrop's rows are one run each.
      if (texels.opaqueRows[std::size_t(src.y + ty - y)]) {
        std::memcpy(to, from, std::size_t(count) * 4);
        continue;
      }
#if DRAINFALL_RASTER_SSE2
      if (useVector) {
        CopyRow<Mode::kBlend>(to, from, count, paint);
        continue;
      }
#endif
      int i = 0;
      while (i < count) {
        int j = i;
        while (j < count && (from[j] >> 24) == 255) ++j;
        if (j > i) {
          std::memcpy(to + i, from + i, std::size_t(j - i) * 4);
          i = j;
          continue;
        }
        Put(to[i], from[i], mode);
        ++i;
      }
      continue;
    }
#if DRAINFALL_RASTER_SSE2
    if (useVector) {
      if (mode == Mode::kBlend) CopyRow<Mode::kBlend>(to, from, count, paint);
      else CopyRow<Mode::kAdd>(to, from, count, paint);
      continue;
    }
#endif
    for (int i = 0; i < count; ++i) Put(to[i], paint.Apply(from[i]), mode);
  }
}

bool HasVectorLoops() {
#if DRAINFALL_RASTER_SSE2
  return true;
#else
  return false;
#endif
}

void UseVectorLoops(bool on) { useVector = on && HasVectorLoops(); }

}  // namespace plat::raster
