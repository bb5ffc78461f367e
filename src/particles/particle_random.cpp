/*
 * Draws from one global state, so each call shifts the numbers that later callers get.
 */
#include "particles/particle_random.h"

namespace particles {
namespace {

std::uint32_t gState = 0;

}  // namespace

float ParticleRandom(float a, float b) {
  gState = gState * 214013u + 2531011u;
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  // The upper 16 bits choose the point: from state 0 the first draw gives 38 of 65535.
  return float(double(lo) + (double(hi) - double(lo)) * double(gState >> 16) / 65535.0);
}

std::uint32_t ParticleRandomState() { return gState; }

void ResetParticleRandom(std::uint32_t state) { gState = state; }

}  // namespace particles
