#pragma once
// Particle scripts: readable sources (assets/particles/*.pss.txt) to the
// 136-byte little-endian records the particle code reads, and back.
// The source syntax is described in docs/formats.md.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "particles/particle_script.h"

namespace databuild {

constexpr std::size_t kParticleRecordSize = particles::ParticleScript::kRecordSize;

struct ParticleCompileResult {
  std::vector<std::uint8_t> bytes;  // kParticleRecordSize bytes, empty on error
  std::string archive = "data";     // "data" or "gdata"
  std::string error;                // "<file>:<line>: ..." on error
  bool ok() const { return error.empty(); }
};

ParticleCompileResult CompileParticleScript(std::string_view text, std::string_view fileName);

// Readable source for a record (a shorter record reads as zero-filled); angles
// come out in radians and floats in their shortest exact form, so compiling
// the text gives the same record back.
std::string DecompileParticleScript(std::span<const std::uint8_t> bytes, std::string_view archive = "data");

}  // namespace databuild
