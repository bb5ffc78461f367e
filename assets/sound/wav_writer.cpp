/*
 * Packs float samples into a complete mono 16-bit WAV file held in memory. The small Put helpers
 * append little-endian fields to the output vector, and EncodeWav calls them in file order, since
 * nothing is patched afterwards. NormalisePeak is a separate step for callers who want a set level
 * before encoding.
 */
#include "sound/wav_writer.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The array type accepts only four-letter literals; the terminator is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

void NormalisePeak(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // Silence would otherwise divide by zero.
  if (loudest <= 0.0f) return;
  const float gain = peak / loudest;
  for (float& s : samples) s *= gain;
}

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBits = 16;
  const std::uint32_t blockAlign = kChannels * kBits / 8;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * blockAlign;

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for the data chunk's header,
  // plus the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, kChannels);
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, kBits);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // NaN would survive clamp; treat it as silence.
    const float clipped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
    const auto v = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

}  // namespace sound
