#include "particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <istream>

#include "common/game_random.h"
#include "common/rounding.h"
#include "particles/particle_random.h"
#include "platform/core/archive.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"

namespace particles {

// Field by field, kLanes particles a block. A block's lanes past the live
// count hold zeros or an old particle; the per-frame pass runs over them too
// (cheaper than a ragged end) and nothing reads what it writes there.
struct ParticleSystem::Block {
  float Age[kLanes], Life[kLanes], MiddleTime[kLanes];
  float X[kLanes], Y[kLanes], RefX[kLanes], RefY[kLanes], VelX[kLanes], VelY[kLanes];
  float Gravity[kLanes], Radial[kLanes], Tangential[kLanes];
  float Angle[kLanes], AngleSpeed[kLanes], Scale[kLanes], ScaleSpeed[kLanes], Frame[kLanes], FrameSpeed[kLanes];
  float Color[4][kLanes], ColorSpeed[4][kLanes];
};

namespace {

// On x86-64 Linux the per-frame pass is built twice, for SSE2 and for AVX2
// (twice the lanes), and the loader picks the one the processor runs. AVX2
// alone brings no fused multiply-add, so both give the same results. (Such a
// function comes before its first call: clang asks for that.)
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define DRAINFALL_WIDER_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define DRAINFALL_WIDER_VECTORS
#endif

// Change per second to cover delta in time seconds. A script may give a zero
// middle point or life; such a particle just keeps its value.
float Rate(float delta, float time) {
  if (time == 0.0f) return 0.0f;
  const float r = delta / time;
  return std::isfinite(r) ? r : 0.0f;
}

float Channel(std::uint32_t argb, int index) { return float((argb >> (8 * index)) & 0xFF); }

// Red, green and blue stop at 255, alpha at 254. Written so a NaN lands on 0.
inline float ClampChannel(float c, float top) {
  c = c > 0.0f ? c : 0.0f;
  return c > 255.0f ? top : c;
}

void ClampChannels(float (&c)[4]) {
  for (int i = 0; i < 4; ++i) c[i] = ClampChannel(c[i], i == 3 ? 254.0f : 255.0f);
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
  const std::uint32_t byte = (c >= 0.0f && c <= 255.0f) ? std::uint32_t((double(c) + 0x1p52) - 0x1p52) : WrapChannel(c);
  return byte << (8 * index);
}

}  // namespace

float ParticleObject::AngleTo(PointF point) {
  Angle = std::atan2(point.Y - Y, point.X - X);
  return Angle;
}

ParticleSystem::ParticleSystem(int capacity)
    : Capacity(capacity > 0 ? capacity : 0),
      // Left unwritten: a block is cleared when its first particle is born, so
      // a system that shows a handful of particles touches only a few pages.
      // (new[] without braces, as make_unique_for_overwrite does; the web
      // build's library lacks that one.)
      blocks_(new Block[std::size_t((Capacity + kLanes - 1) / kLanes)]) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Start() {
  if (Emitters.empty()) return;
  EmitTime = Script.EmitDuration > 0 ? 0.0f : -1.0f;
}

void ParticleSystem::Stop(bool killParticles) {
  EmitTime = -1;
  if (killParticles) ParticleCount = 0;
}

void ParticleSystem::MoveBy(PointF delta, bool moveParticles) {
  if (moveParticles) {
    for (int i = 0; i < ParticleCount; ++i) {
      Block& b = blocks_[std::size_t(i / kLanes)];
      b.X[i % kLanes] += delta.X;
      b.Y[i % kLanes] += delta.Y;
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

void ParticleSystem::MoveTo(PointF point, bool moveParticles) { MoveBy({point.X - X, point.Y - Y}, moveParticles); }

// Each particle, in order: age; gone once its age reaches its life; pushed
// about its reference point (which follows the system), moved with the new
// velocity; angle, scale and pattern advance; on the frame it crosses its
// middle point its speeds retarget the script's end values; colour moves and
// is clamped. Survivors are packed down, order kept. The arithmetic is the
// same, operation for operation, as doing one particle at a time.
DRAINFALL_WIDER_VECTORS void ParticleSystem::AdvanceParticles(float dt) {
  const ParticleScript& s = Script;
  const float push = dt * 10.0f;
  const float sx = X, sy = Y;
  const int blocks = (ParticleCount + kLanes - 1) / kLanes;
  int write = 0;
  for (int k = 0; k < blocks; ++k) {
    Block& b = blocks_[std::size_t(k)];
    const int base = k * kLanes;
    const int lanes = std::min(kLanes, ParticleCount - base);

    int crossing = 0, dying = 0;
    for (int l = 0; l < kLanes; ++l) {
      const float age = b.Age[l] + dt;
      b.Age[l] = age;
      dying |= age >= b.Life[l];
      crossing |= (age - dt < b.MiddleTime[l]) & (age >= b.MiddleTime[l]);

      // On the reference point itself (or far off it) there is no direction.
      const float ox = b.X[l] - (sx + b.RefX[l]), oy = b.Y[l] - (sy + b.RefY[l]);
      const float length = std::sqrt(ox * ox + oy * oy);
      const bool direction = length > 0.0f && length <= 3.40282347e38f;
      const float inverse = 1.0f / (direction ? length : 1.0f);
      const float nx = direction ? ox * inverse : 0.0f, ny = direction ? oy * inverse : 0.0f;
      const float vx = b.VelX[l] + push * (nx * b.Radial[l] - ny * b.Tangential[l]);
      const float vy = b.VelY[l] + (push * (ny * b.Radial[l] + nx * b.Tangential[l]) + push * b.Gravity[l]);
      b.VelX[l] = vx;
      b.VelY[l] = vy;
      b.X[l] += vx * dt;
      b.Y[l] += vy * dt;

      b.Angle[l] += b.AngleSpeed[l] * dt;
      b.Scale[l] += b.ScaleSpeed[l] * dt;
      b.Frame[l] += b.FrameSpeed[l] * dt;
    }

    if (crossing) {
      for (int l = 0; l < lanes; ++l) {
        const float age = b.Age[l];
        if (!(age - dt < b.MiddleTime[l] && age >= b.MiddleTime[l])) continue;
        const float rest = b.Life[l] - b.MiddleTime[l];
        b.AngleSpeed[l] = Rate(s.AngleEnd - b.Angle[l], rest);
        b.ScaleSpeed[l] = Rate(s.ScaleEnd - b.Scale[l], rest);
        for (int c = 0; c < 4; ++c) b.ColorSpeed[c][l] = Rate(Channel(s.ColorEnd, c) - b.Color[c][l], rest);
      }
    }

    for (int c = 0; c < 4; ++c) {
      const float top = c == 3 ? 254.0f : 255.0f;
      for (int l = 0; l < kLanes; ++l) b.Color[c][l] = ClampChannel(b.Color[c][l] + b.ColorSpeed[c][l] * dt, top);
    }

    // Only what follows a removal moves.
    if (!dying && write == base) {
      write += lanes;
      continue;
    }
    for (int l = 0; l < lanes; ++l) {
      if (b.Age[l] >= b.Life[l]) continue;
      if (write != base + l) MoveParticle(base + l, write);
      ++write;
    }
  }
  ParticleCount = write;
}

void ParticleSystem::Update(float dt) {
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

void ParticleSystem::MoveParticle(int from, int to) {
  const Block& a = blocks_[std::size_t(from / kLanes)];
  Block& b = blocks_[std::size_t(to / kLanes)];
  const int i = from % kLanes, j = to % kLanes;
  b.Age[j] = a.Age[i], b.Life[j] = a.Life[i], b.MiddleTime[j] = a.MiddleTime[i];
  b.X[j] = a.X[i], b.Y[j] = a.Y[i], b.RefX[j] = a.RefX[i], b.RefY[j] = a.RefY[i];
  b.VelX[j] = a.VelX[i], b.VelY[j] = a.VelY[i];
  b.Gravity[j] = a.Gravity[i], b.Radial[j] = a.Radial[i], b.Tangential[j] = a.Tangential[i];
  b.Angle[j] = a.Angle[i], b.AngleSpeed[j] = a.AngleSpeed[i];
  b.Scale[j] = a.Scale[i], b.ScaleSpeed[j] = a.ScaleSpeed[i];
  b.Frame[j] = a.Frame[i], b.FrameSpeed[j] = a.FrameSpeed[i];
  for (int c = 0; c < 4; ++c) b.Color[c][j] = a.Color[c][i], b.ColorSpeed[c][j] = a.ColorSpeed[c][i];
}

Particle ParticleSystem::ParticleAt(int index) const {
  Particle p{};
  if (index < 0 || index >= ParticleCount) return p;
  const Block& b = blocks_[std::size_t(index / kLanes)];
  const int l = index % kLanes;
  p.Age = b.Age[l], p.Life = b.Life[l], p.MiddleTime = b.MiddleTime[l];
  p.X = b.X[l], p.Y = b.Y[l], p.RefX = b.RefX[l], p.RefY = b.RefY[l], p.VelX = b.VelX[l], p.VelY = b.VelY[l];
  p.Gravity = b.Gravity[l], p.Radial = b.Radial[l], p.Tangential = b.Tangential[l];
  p.Angle = b.Angle[l], p.AngleSpeed = b.AngleSpeed[l], p.Scale = b.Scale[l], p.ScaleSpeed = b.ScaleSpeed[l];
  p.Frame = b.Frame[l], p.FrameSpeed = b.FrameSpeed[l];
  for (int c = 0; c < 4; ++c) p.Color[c] = b.Color[c][l], p.ColorSpeed[c] = b.ColorSpeed[c][l];
  return p;
}

std::vector<Particle> ParticleSystem::LiveParticles() const {
  std::vector<Particle> out;
  out.reserve(std::size_t(ParticleCount));
  for (int i = 0; i < ParticleCount; ++i) out.push_back(ParticleAt(i));
  return out;
}

void ParticleSystem::Store(int index, const Particle& p) {
  Block& b = blocks_[std::size_t(index / kLanes)];
  const int l = index % kLanes;
  b.Age[l] = p.Age, b.Life[l] = p.Life, b.MiddleTime[l] = p.MiddleTime;
  b.X[l] = p.X, b.Y[l] = p.Y, b.RefX[l] = p.RefX, b.RefY[l] = p.RefY, b.VelX[l] = p.VelX, b.VelY[l] = p.VelY;
  b.Gravity[l] = p.Gravity, b.Radial[l] = p.Radial, b.Tangential[l] = p.Tangential;
  b.Angle[l] = p.Angle, b.AngleSpeed[l] = p.AngleSpeed, b.Scale[l] = p.Scale, b.ScaleSpeed[l] = p.ScaleSpeed;
  b.Frame[l] = p.Frame, b.FrameSpeed[l] = p.FrameSpeed;
  for (int c = 0; c < 4; ++c) b.Color[c][l] = p.Color[c], b.ColorSpeed[c][l] = p.ColorSpeed[c];
}

void ParticleSystem::SetParticle(int index, const Particle& particle) {
  if (index >= 0 && index < ParticleCount) Store(index, particle);
}

bool ParticleSystem::AddParticle(const Particle& particle) {
  if (ParticleCount >= Capacity) return false;
  // A block's first birth clears it, so its other lanes never hold unwritten memory.
  if (ParticleCount % kLanes == 0) std::memset(&blocks_[std::size_t(ParticleCount / kLanes)], 0, sizeof(Block));
  Store(ParticleCount++, particle);
  return true;
}

void ParticleSystem::EmitParticle() {
  if (ParticleCount >= Capacity || Emitters.empty()) return;
  const ParticleScript& s = Script;
  Particle p;

  // The draws keep this exact order: the same script always plays the same way.
  p.Age = 0;
  p.Life = ParticleRandom(s.LifeMin, s.LifeMax);
  p.MiddleTime = p.Life * s.MiddlePoint;

  // Born somewhere along the last move, so a fast mover leaves a trail.
  const float d = ParticleRandom(0, 1);
  p.X = PrevX + (X - PrevX) * d;
  p.Y = PrevY + (Y - PrevY) * d;

  const EmitterPoint& e = Emitters[std::size_t(common::SharedRandom().Next()) % Emitters.size()];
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
  p.FrameSpeed =
      (s.LastFrame >= 0 && s.LastFrame != s.FirstFrame) ? Rate(float(s.LastFrame) - float(s.FirstFrame), p.Life) : 0.0f;

  const float c = ParticleRandom(0, s.ColorVariance);
  const float a = ParticleRandom(0, s.AlphaVariance);
  for (int i = 0; i < 4; ++i) {
    const float start = Channel(s.ColorStart, i), middle = Channel(s.ColorMiddle, i);
    p.Color[i] = start + (middle - start) * (i == 3 ? a : c);
  }
  ClampChannels(p.Color);
  for (int i = 0; i < 4; ++i) p.ColorSpeed[i] = Rate(Channel(s.ColorMiddle, i) - p.Color[i], p.MiddleTime);

  AddParticle(p);
}

void ParticleSystem::Render(plat::Canvas& canvas, int dx, int dy) {
  quads_.clear();
  if (ParticleCount == 0 || !Image) return;
  if (quads_.capacity() == 0) quads_.reserve(std::size_t(Capacity));

  const float hw = float(Image->patternWidth / 2), hh = float(Image->patternHeight / 2);
  const float width = float(plat::Device::kWidth), height = float(plat::Device::kHeight);
  // The whole pattern, turned any way, lies within this radius (per unit of scale).
  const float reach = std::sqrt(hw * hw + hh * hh);
  const float maxScale = kMaxDrawnHalfSide / std::max({hw, hh, 1.0f});
  float budget = kMaxCoveredScreens * width * height;
  const bool newestFirst = Script.OldestOnTop != 0;
  for (int k = 0; k < ParticleCount; ++k) {
    const int index = newestFirst ? ParticleCount - 1 - k : k;
    const Block& b = blocks_[std::size_t(index / kLanes)];
    const int l = index % kLanes;
    const float x = b.X[l] + float(dx), y = b.Y[l] + float(dy);
    const float angle = b.Angle[l];
    float scale = b.Scale[l];
    // A position, a size or a turn gone non-finite is not drawn.
    if (!std::isfinite(scale) || !std::isfinite(angle)) continue;
    scale = std::clamp(scale, -maxScale, maxScale);

    // Wholly off the display is not submitted: first against the circle the
    // pattern turns in, then, near an edge, against its turned bounding box.
    const float size = std::fabs(scale), r = reach * size;
    if (!(x + r >= 0 && y + r >= 0 && x - r <= width && y - r <= height)) continue;
    if (!(x - r >= 0 && y - r >= 0 && x + r <= width && y + r <= height)) {
      const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
      const float ex = (hw * c + hh * s) * size, ey = (hw * s + hh * c) * size;
      if (!(x + ex >= 0 && y + ey >= 0 && x - ex <= width && y - ey <= height)) continue;
    }
    // What the rasteriser would touch, at most.
    budget -= 4 * r * r;
    if (budget < 0) break;

    const float frame = b.Frame[l];
    const int pattern = (frame > -1e9f && frame < 1e9f) ? int(frame) : 0;
    const std::uint32_t color = PackChannel(b.Color[0][l], 0) | PackChannel(b.Color[1][l], 1) |
                                PackChannel(b.Color[2][l], 2) | PackChannel(b.Color[3][l], 3);
    quads_.push_back({x, y, angle, scale, pattern, color});
  }
  canvas.DrawQuads(Image, quads_, Script.BlendMode);
}

bool ParticleSystem::LoadFromArchive(const plat::Archive& archive, std::string_view recordName) {
  const auto bytes = archive.ReadRecord(recordName);
  if (!bytes) return false;
  Script = ParticleScript::FromBytes(*bytes);
  return true;
}

bool ParticleSystem::LoadFromStream(std::istream& stream) {
  std::uint8_t buffer[ParticleScript::kRecordSize] = {};
  stream.read(reinterpret_cast<char*>(buffer), sizeof buffer);
  const std::streamsize got = stream.gcount();
  if (got <= 0 && !stream.eof()) return false;
  Script = ParticleScript::FromBytes(std::span(buffer, std::size_t(got)));
  return true;
}

}  // namespace particles
