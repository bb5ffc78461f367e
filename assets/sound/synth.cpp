/*
 * Turns seeds, frequencies and times into float sample buffers and shapes them. Oscillator, Svf
 * and OnePole carry state from one sample to the next, so each sound or voice needs its own
 * object, called once per sample in order. The buffer functions work on whole vectors afterwards,
 * and two of them, MixInto and AddEcho, may lengthen the buffer they are given. Times are in
 * seconds and become sample counts through the sample rate passed in.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

// The shifts map only zero to zero, and the constructor replaces a zero seed, so the result is
// never 0.
std::uint32_t Rng::NextBits() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

float Rng::Bipolar() { return static_cast<float>(NextBits() / 2147483647.5 - 1.0); }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(NextBits() / 4294967295.0); }

// A range of zero or less gives 0, which also avoids a modulo by zero.
int Rng::Below(int n) { return n <= 0 ? 0 : static_cast<int>(NextBits() % static_cast<std::uint32_t>(n)); }

namespace {

// Smooths the jump of a naive wave at phase 0 over one sample either side.
double PolyBlep(double t, double dt) {
  // Just after the jump the correction climbs from -1 at t = 0 to 0 at t = dt. With dt = 0 neither
  // branch is taken, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::Next(double frequency) {
  // At most half a cycle per sample, so the single subtraction at the end is enough to bring the
  // phase back below 1.
  const double dt = std::clamp(frequency / rate_, 0.0, 0.5);
  const double t = phase_;
  double v = 0.0;
  switch (wave_) {
    case Wave::Sine:
      v = std::sin(kTau * t);
      break;
    case Wave::Triangle:
      v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
      break;
    case Wave::Saw:
      // The naive saw falls from 1 to -1 at the wrap; the correction makes it pass through 0 there
      // from both sides.
      v = 2.0 * t - 1.0 - PolyBlep(t, dt);
      break;
    case Wave::Square: {
      v = t < duty_ ? 1.0 : -1.0;
      v += PolyBlep(t, dt);
      // Phase measured from the falling edge at duty_, wrapped so the same correction can smooth
      // that edge too.
      double t2 = t - duty_;
      if (t2 < 0.0) t2 += 1.0;
      v -= PolyBlep(t2, dt);
      v -= 2.0 * duty_ - 1.0;  // a narrow pulse has a DC offset: it would thump at note edges
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(v);
}

void Svf::Set(double cutoffHz, double q, double sampleRate) {
  // The tangent below grows without bound at half the sample rate, so the cutoff stops at 0.45 of
  // it: 19845 Hz at 44100.
  cutoffHz = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
  g_ = std::tan(kTau / 2.0 * cutoffHz / sampleRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

void Svf::Process(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The two integrator states carry over to the next sample. Set leaves them alone, so the cutoff
  // can move while a sound is running.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  low = static_cast<float>(v2);
  band = static_cast<float>(v1);
  high = static_cast<float>(x - k_ * v1 - v2);
}

void OnePole::Set(double cutoffHz, double sampleRate) {
  a_ = 1.0 - std::exp(-kTau * std::max(cutoffHz, 1.0) / sampleRate);
}

// Highpass calls this as well, so use one of the two per sample; calling both would advance the
// state twice.
float OnePole::Lowpass(float x) {
  y_ += a_ * (x - y_);
  return static_cast<float>(y_);
}

// Note 69 is 440 Hz and 12 notes double it; note 60 gives about 261.63 Hz.
double MidiHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

float AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  // exp(-6.9) is -60 dB.
  return static_cast<float>(std::exp(-6.9077 * (t - attack) / std::max(decay, 1e-4)));
}

Buffer MakeBuffer(double seconds, double sampleRate) {
  return Buffer(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f);
}

void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain, double sampleRate) {
  // Negative times start at sample 0.
  const auto start = static_cast<std::size_t>(std::max(0.0, atSeconds) * sampleRate + 0.5);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

void FadeEnds(Buffer& b, double fadeInSeconds, double fadeOutSeconds, double sampleRate) {
  // Fades longer than the buffer are cut to its length. The outermost samples become exactly 0.
  const std::size_t in = std::min(b.size(), static_cast<std::size_t>(fadeInSeconds * sampleRate));
  const std::size_t out = std::min(b.size(), static_cast<std::size_t>(fadeOutSeconds * sampleRate));
  for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void AddEcho(Buffer& b, double delaySeconds, float feedback, int repeats, double sampleRate) {
  const auto delay = static_cast<std::size_t>(delaySeconds * sampleRate);
  if (delay == 0 || repeats <= 0) return;
  // Echoes are taken from this copy; reading b while adding to it would echo the echoes again.
  const Buffer dry = b;
  b.resize(b.size() + delay * static_cast<std::size_t>(repeats), 0.0f);
  float gain = feedback;
  for (int r = 1; r <= repeats; ++r, gain *= feedback) {
    const std::size_t off = delay * static_cast<std::size_t>(r);
    for (std::size_t i = 0; i < dry.size(); ++i) b[off + i] += gain * dry[i];
  }
}

float Peak(const Buffer& b) {
  float p = 0.0f;
  for (float s : b) p = std::max(p, std::fabs(s));
  return p;
}

float LoudestRms(const Buffer& b, double windowSeconds, double sampleRate) {
  const std::size_t w = std::max<std::size_t>(1, static_cast<std::size_t>(windowSeconds * sampleRate));
  if (b.empty()) return 0.0f;
  double sum = 0.0, best = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // A running sum of squares: each step adds the new sample and drops the one leaving the
    // window, so the cost does not grow with the window length.
    sum += static_cast<double>(b[i]) * b[i];
    if (i >= w) sum -= static_cast<double>(b[i - w]) * b[i - w];
    best = std::max(best, sum);
  }
  return static_cast<float>(std::sqrt(std::max(best, 0.0) / static_cast<double>(std::min(w, b.size()))));
}

}  // namespace sound
