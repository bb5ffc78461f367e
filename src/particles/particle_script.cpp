/*
 * Translates between the raw record and a ParticleScript by walking kScriptFields in both
 * directions. Each table entry holds a pointer to its member, and the member's type picks at
 * compile time how the bytes are read or written. Bytes are put together by shifts, so the result
 * does not depend on the machine's byte order. Floats are corrected only on reading, so a damaged
 * one is written back in its corrected form.
 */
#include "particles/particle_script.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace particles {
namespace {

using Record = std::array<std::uint8_t, ParticleScript::kRecordSize>;

std::uint32_t U32(const Record& r, std::size_t at) {
  return std::uint32_t(r[at]) | (std::uint32_t(r[at + 1]) << 8) | (std::uint32_t(r[at + 2]) << 16) |
         (std::uint32_t(r[at + 3]) << 24);
}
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

void Put(Record& r, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = std::uint8_t(v >> (8 * i));
}

// Applying a member pointer to a temporary gives an rvalue reference, which is stripped here to
// get the plain field type.
template <class T>
using FieldType = std::remove_cvref_t<decltype(ParticleScript{}.*std::declval<T>())>;

}  // namespace

ParticleScript ParticleScript::FromBytes(std::span<const std::uint8_t> bytes) {
  Record r{};
  for (std::size_t i = 0; i < bytes.size() && i < kRecordSize; ++i) r[i] = bytes[i];
  ParticleScript s;
  for (const ScriptField& f : kScriptFields) {
    std::visit(
        [&](auto member) {
          using T = FieldType<decltype(member)>;
          // Fields without a range have infinite bounds and pass unchanged; a scale of 100 reads
          // as 64.
          if constexpr (std::is_same_v<T, float>) {
            // A float that only makes sense within [lo, hi]: outside it, the nearest bound.
            s.*member = std::clamp(F32(r, f.offset), f.lo, f.hi);
          } else if constexpr (std::is_same_v<T, std::uint8_t>) {
            s.*member = r[f.offset];
          } else {
            // In a signed field the bytes FF FF FF FF become -1.
            s.*member = T(U32(r, f.offset));
          }
        },
        f.member);
  }
  return s;
}

std::array<std::uint8_t, ParticleScript::kRecordSize> ParticleScript::ToBytes() const {
  // Starts as zeros, so the padding bytes that no field covers come out as 0.
  Record r{};
  for (const ScriptField& f : kScriptFields) {
    std::visit(
        [&](auto member) {
          using T = FieldType<decltype(member)>;
          if constexpr (std::is_same_v<T, float>) Put(r, f.offset, BitsOf(this->*member));
          else if constexpr (std::is_same_v<T, std::uint8_t>) r[f.offset] = this->*member;
          else Put(r, f.offset, std::uint32_t(this->*member));
        },
        f.member);
  }
  return r;
}

}  // namespace particles
