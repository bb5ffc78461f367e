#pragma once
// The particle code's own random source: a 32-bit linear congruential state
// that starts at 0 and is never seeded, so effects play the same every run.
#include <cstdint>

namespace particles {

// One draw between the two bounds (either order), both included.
float ParticleRandom(float a, float b);

// The current state, and a way to put it back (tests start from 0).
std::uint32_t ParticleRandomState();
void ResetParticleRandom(std::uint32_t state = 0);

}  // namespace particles
