#pragma once
// A particle script: the fixed 136-byte record (".pss") that describes one
// effect. The record is little-endian with no header; it is read and written
// field by field so the in-memory layout never matters.
#include <array>
#include <cstdint>
#include <span>

namespace particles {

struct ParticleScript {
  static constexpr std::size_t kRecordSize = 136;
  // Scales beyond this only make quads that fill the screen many times over.
  static constexpr float kMaxScale = 64;

  std::int32_t FirstFrame = 0;  // pattern at birth
  std::int32_t LastFrame = 0;   // pattern at death; < 0 or == FirstFrame: fixed pattern
  std::uint32_t Reserved = 0;   // kept for the round trip, never used
  std::uint32_t BlendMode = 0;  // the game's blend code
  std::int32_t EmitRate = 0;    // particles per second
  float EmitDuration = 0;       // seconds; <= 0 never emits
  float LifeMin = 0, LifeMax = 0;
  float Direction = 0;  // radians; 0 points down (+Y), pi/2 right (+X)
  float Spread = 0;
  std::uint8_t FollowMotion = 0;
  float SpeedMin = 0, SpeedMax = 0;
  float GravityMin = 0, GravityMax = 0;  // accelerations in 10 px/s^2
  float RadialMin = 0, RadialMax = 0;
  float TangentialMin = 0, TangentialMax = 0;
  float ScaleStart = 0, ScaleMiddle = 0, ScaleEnd = 0, ScaleVariance = 0;
  float AngleStart = 0, AngleMiddle = 0, AngleEnd = 0, AngleVariance = 0;
  std::uint32_t ColorStart = 0, ColorMiddle = 0, ColorEnd = 0;  // 0xAARRGGBB
  float ColorVariance = 0, AlphaVariance = 0;
  float MiddlePoint = 0;         // fraction of the life time
  std::uint8_t OldestOnTop = 0;  // draw newest first

  // Reads the first 136 bytes; a shorter record reads as zero-filled. Floats
  // that are not finite (a damaged record) read as 0 so they never reach a
  // particle; scales read within +-kMaxScale, the variances and the middle
  // point within 0..1.
  static ParticleScript FromBytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kRecordSize> ToBytes() const;

  bool operator==(const ParticleScript&) const = default;
};

}  // namespace particles
