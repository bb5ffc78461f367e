#pragma once
// WAV files for the effects: 16-bit PCM, mono, 44 100 Hz.
#include <cstdint>
#include <span>
#include <vector>

namespace sound {

inline constexpr int kSampleRate = 44100;

// Scales samples so the loudest reaches peak (nothing to do for silence).
void NormalisePeak(std::vector<float>& samples, float peak);

// A complete RIFF/WAVE file. Samples are in -1..1; anything beyond is clipped.
std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate = kSampleRate);

}  // namespace sound
