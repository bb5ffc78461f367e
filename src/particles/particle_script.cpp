#include "particles/particle_script.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace particles {
namespace {

using Record = std::array<std::uint8_t, ParticleScript::kRecordSize>;

std::uint32_t U32(const Record& r, std::size_t at) {
  return std::uint32_t(r[at]) | (std::uint32_t(r[at + 1]) << 8) | (std::uint32_t(r[at + 2]) << 16) |
         (std::uint32_t(r[at + 3]) << 24);
}
std::int32_t I32(const Record& r, std::size_t at) { return std::int32_t(U32(r, at)); }
// memcpy rather than std::bit_cast: the web build's library lacks it.
float FloatBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
std::uint32_t BitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
float F32(const Record& r, std::size_t at) {
  const float f = FloatBits(U32(r, at));
  return std::isfinite(f) ? f : 0.0f;
}
// A float that only makes sense within [lo, hi]: outside it, the nearest bound.
float F32(const Record& r, std::size_t at, float lo, float hi) { return std::clamp(F32(r, at), lo, hi); }

void Put(Record& r, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = std::uint8_t(v >> (8 * i));
}
void Put(Record& r, std::size_t at, std::int32_t v) { Put(r, at, std::uint32_t(v)); }
void Put(Record& r, std::size_t at, float v) { Put(r, at, BitsOf(v)); }

}  // namespace

ParticleScript ParticleScript::FromBytes(std::span<const std::uint8_t> bytes) {
  Record r{};
  for (std::size_t i = 0; i < bytes.size() && i < kRecordSize; ++i) r[i] = bytes[i];
  ParticleScript s;
  s.FirstFrame = I32(r, 0);
  s.LastFrame = I32(r, 4);
  s.Reserved = U32(r, 8);
  s.BlendMode = U32(r, 12);
  s.EmitRate = I32(r, 16);
  s.EmitDuration = F32(r, 20);
  s.LifeMin = F32(r, 24);
  s.LifeMax = F32(r, 28);
  s.Direction = F32(r, 32);
  s.Spread = F32(r, 36);
  s.FollowMotion = r[40];
  s.SpeedMin = F32(r, 44);
  s.SpeedMax = F32(r, 48);
  s.GravityMin = F32(r, 52);
  s.GravityMax = F32(r, 56);
  s.RadialMin = F32(r, 60);
  s.RadialMax = F32(r, 64);
  s.TangentialMin = F32(r, 68);
  s.TangentialMax = F32(r, 72);
  s.ScaleStart = F32(r, 76, -kMaxScale, kMaxScale);
  s.ScaleMiddle = F32(r, 80, -kMaxScale, kMaxScale);
  s.ScaleEnd = F32(r, 84, -kMaxScale, kMaxScale);
  s.ScaleVariance = F32(r, 88, 0.0f, 1.0f);
  s.AngleStart = F32(r, 92);
  s.AngleMiddle = F32(r, 96);
  s.AngleEnd = F32(r, 100);
  s.AngleVariance = F32(r, 104, 0.0f, 1.0f);
  s.ColorStart = U32(r, 108);
  s.ColorMiddle = U32(r, 112);
  s.ColorEnd = U32(r, 116);
  s.ColorVariance = F32(r, 120, 0.0f, 1.0f);
  s.AlphaVariance = F32(r, 124, 0.0f, 1.0f);
  s.MiddlePoint = F32(r, 128, 0.0f, 1.0f);
  s.OldestOnTop = r[132];
  return s;
}

std::array<std::uint8_t, ParticleScript::kRecordSize> ParticleScript::ToBytes() const {
  Record r{};
  Put(r, 0, FirstFrame);
  Put(r, 4, LastFrame);
  Put(r, 8, Reserved);
  Put(r, 12, BlendMode);
  Put(r, 16, EmitRate);
  Put(r, 20, EmitDuration);
  Put(r, 24, LifeMin);
  Put(r, 28, LifeMax);
  Put(r, 32, Direction);
  Put(r, 36, Spread);
  r[40] = FollowMotion;
  Put(r, 44, SpeedMin);
  Put(r, 48, SpeedMax);
  Put(r, 52, GravityMin);
  Put(r, 56, GravityMax);
  Put(r, 60, RadialMin);
  Put(r, 64, RadialMax);
  Put(r, 68, TangentialMin);
  Put(r, 72, TangentialMax);
  Put(r, 76, ScaleStart);
  Put(r, 80, ScaleMiddle);
  Put(r, 84, ScaleEnd);
  Put(r, 88, ScaleVariance);
  Put(r, 92, AngleStart);
  Put(r, 96, AngleMiddle);
  Put(r, 100, AngleEnd);
  Put(r, 104, AngleVariance);
  Put(r, 108, ColorStart);
  Put(r, 112, ColorMiddle);
  Put(r, 116, ColorEnd);
  Put(r, 120, ColorVariance);
  Put(r, 124, AlphaVariance);
  Put(r, 128, MiddlePoint);
  r[132] = OldestOnTop;
  return r;
}

}  // namespace particles
