#include "particles/particle_system.h"

#include <cmath>
#include <cstdlib>
#include <istream>

#include "common/rounding.h"
#include "particles/particle_random.h"
#include "platform/core/archive.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"

namespace particles {
namespace {

// Change per second to cover delta in time seconds. A script may give a zero
// middle point or life; such a particle just keeps its value.
float Rate(float delta, float time) {
  if (time == 0.0f) return 0.0f;
  const float r = delta / time;
  return std::isfinite(r) ? r : 0.0f;
}

float Channel(std::uint32_t argb, int index) { return float((argb >> (8 * index)) & 0xFF); }

// Red, green and blue stop at 255, alpha at 254. Written so a NaN lands on 0.
void ClampChannels(float (&c)[4]) {
  for (int i = 0; i < 4; ++i) {
    if (!(c[i] > 0.0f)) c[i] = 0.0f;
    const float top = i == 3 ? 254.0f : 255.0f;
    if (c[i] > 255.0f) c[i] = top;
  }
}

// Out of 0..255 (only a colour written from outside): round, then cut to 8 bits.
[[gnu::noinline]] std::uint32_t WrapChannel(float c) {
  if (!std::isfinite(c)) return 0;
  const double r = std::fmod(common::RoundHalfEven(c), 256.0);
  return std::uint32_t(r < 0 ? r + 256.0 : r);
}

// A channel rounded to nearest, halves to even, cut to 8 bits. Live channels
// always lie in 0..255 and their fractions are random, so the branches of
// common::RoundHalfEven mispredict on nearly every particle; there adding and
// taking away 2^52 rounds the same way (the FPU rounds halves to even) without
// a branch.
inline std::uint32_t PackChannel(float c, int index) {
  const std::uint32_t byte =
      (c >= 0.0f && c <= 255.0f) ? std::uint32_t((double(c) + 0x1p52) - 0x1p52) : WrapChannel(c);
  return byte << (8 * index);
}

}  // namespace

float TXObject::AngleTo(TPointF point) {
  Angle = std::atan2(point.Y - Y, point.X - X);
  return Angle;
}

TXParticleSystem::TXParticleSystem(int capacity)
    : Particles(std::make_unique_for_overwrite<TParticle[]>(std::size_t(capacity > 0 ? capacity : 0))),
      Capacity(capacity > 0 ? capacity : 0) {}

void TXParticleSystem::Start() {
  if (Emitters.empty()) return;
  EmitTime = Script.EmitDuration > 0 ? 0.0f : -1.0f;
}

void TXParticleSystem::Stop(bool killParticles) {
  EmitTime = -1;
  if (killParticles) ParticleCount = 0;
}

void TXParticleSystem::MoveBy(TPointF delta, bool moveParticles) {
  if (moveParticles) {
    for (int i = 0; i < ParticleCount; ++i) {
      Particles[i].X += delta.X;
      Particles[i].Y += delta.Y;
    }
    PrevX += delta.X;
    PrevY += delta.Y;
  } else if (EmitTime < 0) {
    // Not emitting: no trail between the old place and the new.
    PrevX = X + delta.X;
    PrevY = Y + delta.Y;
  } else {
    PrevX = X;
    PrevY = Y;
  }
  X += delta.X;
  Y += delta.Y;
}

void TXParticleSystem::MoveTo(TPointF point, bool moveParticles) {
  MoveBy({point.X - X, point.Y - Y}, moveParticles);
}

void TXParticleSystem::Update(float dt) {
  if (EmitTime >= 0) {
    EmitTime += dt;
    if (EmitTime >= Script.EmitDuration) EmitTime = -1;
  }

  AdvanceParticles(dt);

  if (EmitTime >= 0) {
    double amount = double(float(Script.EmitRate) * dt + EmitRemainder);
    if (!std::isfinite(amount)) amount = 0;
    const double whole = common::RoundHalfEven(amount);
    EmitRemainder = float(amount - whole);
    // Births beyond the free room are dropped, not carried over.
    const int room = Capacity - ParticleCount;
    const int n = whole < 0 ? 0 : whole > room ? room : int(whole);
    for (int i = 0; i < n; ++i) EmitParticle();
  }

  PrevX = X;
  PrevY = Y;
}

void TXParticleSystem::AdvanceParticles(float dt) {
  const TParticleScript& s = Script;
  const float push = dt * 10.0f;
  int write = 0;
  for (int read = 0; read < ParticleCount; ++read) {
    // Compact in place, order kept: survivors are copied down before they move.
    if (read != write) Particles[write] = Particles[read];
    TParticle& p = Particles[write];

    p.Age += dt;
    if (p.Age >= p.Life) continue;
    const bool crossesMiddle = p.Age - dt < p.MiddleTime && p.Age >= p.MiddleTime;

    // Radial and tangential pushes are taken about the particle's reference
    // point, which follows the system; on that point there is no direction.
    const float ox = p.X - (X + p.RefX), oy = p.Y - (Y + p.RefY);
    const float length = std::sqrt(ox * ox + oy * oy);
    float nx = 0.0f, ny = 0.0f;
    if (length > 0.0f && std::isfinite(length)) {
      const float inverse = 1.0f / length;
      nx = ox * inverse;
      ny = oy * inverse;
    }
    p.VelX += push * (nx * p.Radial - ny * p.Tangential);
    p.VelY += push * (ny * p.Radial + nx * p.Tangential) + push * p.Gravity;
    p.X += p.VelX * dt;
    p.Y += p.VelY * dt;

    p.Angle += p.AngleSpeed * dt;
    p.Scale += p.ScaleSpeed * dt;
    p.Frame += p.FrameSpeed * dt;

    if (crossesMiddle) {
      const float rest = p.Life - p.MiddleTime;
      p.AngleSpeed = Rate(s.AngleEnd - p.Angle, rest);
      p.ScaleSpeed = Rate(s.ScaleEnd - p.Scale, rest);
      for (int c = 0; c < 4; ++c) p.ColorSpeed[c] = Rate(Channel(s.ColorEnd, c) - p.Color[c], rest);
    }

    for (int c = 0; c < 4; ++c) p.Color[c] += p.ColorSpeed[c] * dt;
    ClampChannels(p.Color);
    ++write;
  }
  ParticleCount = write;
}

void TXParticleSystem::EmitParticle() {
  if (ParticleCount >= Capacity || Emitters.empty()) return;
  const TParticleScript& s = Script;
  TParticle& p = Particles[ParticleCount];

  // The draws keep this exact order: the same script always plays the same way.
  p.Age = 0;
  p.Life = ParticleRandom(s.LifeMin, s.LifeMax);
  p.MiddleTime = p.Life * s.MiddlePoint;

  // Born somewhere along the last move, so a fast mover leaves a trail.
  const float d = ParticleRandom(0, 1);
  p.X = PrevX + (X - PrevX) * d;
  p.Y = PrevY + (Y - PrevY) * d;

  const TEmitterPoint& e = Emitters[std::size_t(std::rand()) % Emitters.size()];
  p.X = p.X + float(e.X) + ParticleRandom(-1, 1);
  p.Y = p.Y + float(e.Y) + ParticleRandom(-1, 1);
  p.RefX = X - p.X;
  p.RefY = Y - p.Y;

  float angle = ParticleRandom(0, s.Spread) + s.Direction - s.Spread / 2;
  if (s.FollowMotion) angle += std::atan2(PrevY - Y, PrevX - X);
  const float speed = ParticleRandom(s.SpeedMin, s.SpeedMax);
  p.VelX = std::sin(angle) * speed;
  p.VelY = std::cos(angle) * speed;

  p.Gravity = ParticleRandom(s.GravityMin, s.GravityMax);
  p.Radial = ParticleRandom(s.RadialMin, s.RadialMax);
  p.Tangential = ParticleRandom(s.TangentialMin, s.TangentialMax);

  p.Scale = ParticleRandom(s.ScaleStart, s.ScaleStart + (s.ScaleMiddle - s.ScaleStart) * s.ScaleVariance);
  p.ScaleSpeed = Rate(s.ScaleMiddle - p.Scale, p.MiddleTime);
  p.Angle = ParticleRandom(s.AngleStart, s.AngleStart + (s.AngleMiddle - s.AngleStart) * s.AngleVariance);
  p.AngleSpeed = Rate(s.AngleMiddle - p.Angle, p.MiddleTime);

  p.Frame = float(s.FirstFrame);
  p.FrameSpeed = (s.LastFrame >= 0 && s.LastFrame != s.FirstFrame)
                     ? Rate(float(s.LastFrame) - float(s.FirstFrame), p.Life)
                     : 0.0f;

  const float c = ParticleRandom(0, s.ColorVariance);
  const float a = ParticleRandom(0, s.AlphaVariance);
  for (int i = 0; i < 4; ++i) {
    const float start = Channel(s.ColorStart, i), middle = Channel(s.ColorMiddle, i);
    p.Color[i] = start + (middle - start) * (i == 3 ? a : c);
  }
  ClampChannels(p.Color);
  for (int i = 0; i < 4; ++i) p.ColorSpeed[i] = Rate(Channel(s.ColorMiddle, i) - p.Color[i], p.MiddleTime);

  ++ParticleCount;
}

void TXParticleSystem::Render(plat::Canvas& canvas, int dx, int dy) {
  quads_.clear();
  if (ParticleCount == 0 || !Image) return;
  if (quads_.capacity() == 0) quads_.reserve(std::size_t(Capacity));

  const float hw = float(Image->patternWidth / 2), hh = float(Image->patternHeight / 2);
  const float width = float(plat::Device::kWidth), height = float(plat::Device::kHeight);
  const bool newestFirst = Script.OldestOnTop != 0;
  for (int k = 0; k < ParticleCount; ++k) {
    const TParticle& p = Particles[newestFirst ? ParticleCount - 1 - k : k];
    const float x = p.X + float(dx), y = p.Y + float(dy);
    // Wholly off the display (scale aside) is not submitted; so is a position
    // or a size that went non-finite.
    if (!(x + hw >= 0 && y + hh >= 0 && x - hw <= width && y - hh <= height)) continue;
    if (!std::isfinite(p.Scale) || !std::isfinite(p.Angle)) continue;
    const int pattern = (p.Frame > -1e9f && p.Frame < 1e9f) ? int(p.Frame) : 0;
    const std::uint32_t color = PackChannel(p.Color[0], 0) | PackChannel(p.Color[1], 1) |
                                PackChannel(p.Color[2], 2) | PackChannel(p.Color[3], 3);
    quads_.push_back({x, y, p.Angle, p.Scale, pattern, color});
  }
  canvas.DrawQuads(Image, quads_, Script.BlendMode);
}

bool TXParticleSystem::LoadFromArchive(const plat::Archive& archive, std::string_view recordName) {
  const auto bytes = archive.ReadRecord(recordName);
  if (!bytes) return false;
  Script = TParticleScript::FromBytes(*bytes);
  return true;
}

bool TXParticleSystem::LoadFromStream(std::istream& stream) {
  std::uint8_t buffer[TParticleScript::kRecordSize] = {};
  stream.read(reinterpret_cast<char*>(buffer), sizeof buffer);
  const std::streamsize got = stream.gcount();
  if (got <= 0 && !stream.eof()) return false;
  Script = TParticleScript::FromBytes(std::span(buffer, std::size_t(got)));
  return true;
}

}  // namespace particles
