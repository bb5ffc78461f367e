#pragma once
// A particle script: the fixed 136-byte record (".pss") that describes one
// effect. The record is little-endian with no header; it is read and written
// field by field (kScriptFields below) so the in-memory layout never matters.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <variant>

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

// One field of the record: its name (as the effect sources spell it), where
// its bytes are, the member it fills and, for a float, the range it is read
// within. The reader, the writer and the data builder's compiler all walk
// this one table.
struct ScriptField {
  using Member = std::variant<std::int32_t ParticleScript::*, std::uint32_t ParticleScript::*, float ParticleScript::*,
                              std::uint8_t ParticleScript::*>;
  static constexpr float kAny = std::numeric_limits<float>::infinity();

  std::string_view name;
  std::size_t offset;
  std::size_t size;  // 4, or 1 for the two flags
  Member member;
  float lo = -kAny, hi = kAny;
};

// In the order of the bytes; 41..43 and 133..135 are padding, always 0.
inline constexpr ScriptField kScriptFields[] = {
    {"FirstFrame", 0, 4, &ParticleScript::FirstFrame},
    {"LastFrame", 4, 4, &ParticleScript::LastFrame},
    {"Reserved", 8, 4, &ParticleScript::Reserved},
    {"BlendMode", 12, 4, &ParticleScript::BlendMode},
    {"EmitRate", 16, 4, &ParticleScript::EmitRate},
    {"EmitDuration", 20, 4, &ParticleScript::EmitDuration},
    {"LifeMin", 24, 4, &ParticleScript::LifeMin},
    {"LifeMax", 28, 4, &ParticleScript::LifeMax},
    {"Direction", 32, 4, &ParticleScript::Direction},
    {"Spread", 36, 4, &ParticleScript::Spread},
    {"FollowMotion", 40, 1, &ParticleScript::FollowMotion},
    {"SpeedMin", 44, 4, &ParticleScript::SpeedMin},
    {"SpeedMax", 48, 4, &ParticleScript::SpeedMax},
    {"GravityMin", 52, 4, &ParticleScript::GravityMin},
    {"GravityMax", 56, 4, &ParticleScript::GravityMax},
    {"RadialMin", 60, 4, &ParticleScript::RadialMin},
    {"RadialMax", 64, 4, &ParticleScript::RadialMax},
    {"TangentialMin", 68, 4, &ParticleScript::TangentialMin},
    {"TangentialMax", 72, 4, &ParticleScript::TangentialMax},
    {"ScaleStart", 76, 4, &ParticleScript::ScaleStart, -ParticleScript::kMaxScale, ParticleScript::kMaxScale},
    {"ScaleMiddle", 80, 4, &ParticleScript::ScaleMiddle, -ParticleScript::kMaxScale, ParticleScript::kMaxScale},
    {"ScaleEnd", 84, 4, &ParticleScript::ScaleEnd, -ParticleScript::kMaxScale, ParticleScript::kMaxScale},
    {"ScaleVariance", 88, 4, &ParticleScript::ScaleVariance, 0, 1},
    {"AngleStart", 92, 4, &ParticleScript::AngleStart},
    {"AngleMiddle", 96, 4, &ParticleScript::AngleMiddle},
    {"AngleEnd", 100, 4, &ParticleScript::AngleEnd},
    {"AngleVariance", 104, 4, &ParticleScript::AngleVariance, 0, 1},
    {"ColorStart", 108, 4, &ParticleScript::ColorStart},
    {"ColorMiddle", 112, 4, &ParticleScript::ColorMiddle},
    {"ColorEnd", 116, 4, &ParticleScript::ColorEnd},
    {"ColorVariance", 120, 4, &ParticleScript::ColorVariance, 0, 1},
    {"AlphaVariance", 124, 4, &ParticleScript::AlphaVariance, 0, 1},
    {"MiddlePoint", 128, 4, &ParticleScript::MiddlePoint, 0, 1},
    {"OldestOnTop", 132, 1, &ParticleScript::OldestOnTop},
};

// The field of that name (exact spelling), or null.
constexpr const ScriptField* FindScriptField(std::string_view name) {
  for (const ScriptField& f : kScriptFields)
    if (f.name == name) return &f;
  return nullptr;
}

// Each field's size matches its member, and fields follow each other inside the record.
constexpr bool ScriptFieldsFit() {
  std::size_t end = 0;
  for (const ScriptField& f : kScriptFields) {
    const std::size_t size = std::visit([](auto m) { return sizeof(ParticleScript{}.*m); }, f.member);
    if (f.size != size || f.offset < end || f.offset + f.size > ParticleScript::kRecordSize) return false;
    end = f.offset + f.size;
  }
  return true;
}
static_assert(ScriptFieldsFit(), "particle record fields overlap, leave the record or mismatch their members");

}  // namespace particles
