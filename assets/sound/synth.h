#pragma once
// Small building blocks shared by the effects and the music instruments:
// oscillators, filters, envelopes and a seeded noise source. Everything is
// deterministic so a rebuild produces byte-identical sound files.
#include <cstdint>
#include <vector>

namespace sound {

inline constexpr double kTau = 6.283185307179586;
using Buffer = std::vector<float>;

// xorshift32: the same numbers on every system, unlike the std distributions.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t NextBits();
  float Bipolar();                  // -1..1
  float Range(float lo, float hi);  // lo..hi
  int Below(int n);                 // 0..n-1

 private:
  std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Steps one oscillator; band-limited edges (polyBLEP) keep high notes clean.
class Oscillator {
 public:
  Oscillator(Wave wave, double sampleRate, double duty = 0.5) : wave_(wave), rate_(sampleRate), duty_(duty) {}
  float Next(double frequency);
  void SetPhase(double phase) { phase_ = phase; }

 private:
  Wave wave_;
  double rate_;
  double duty_;
  double phase_ = 0.0;  // in cycles, 0..1
};

// Two-pole state-variable filter (trapezoidal form: stable under fast sweeps).
class Svf {
 public:
  void Set(double cutoffHz, double q, double sampleRate);
  void Process(float x);
  float low = 0, band = 0, high = 0;

 private:
  double g_ = 0, k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  void Set(double cutoffHz, double sampleRate);
  float Lowpass(float x);
  float Highpass(float x) { return x - Lowpass(x); }

 private:
  double a_ = 1.0, y_ = 0.0;
};

double MidiHz(double midiNote);

// Linear attack, then exponential fall reaching -60 dB after decay seconds.
float AttackDecay(double t, double attack, double decay);

Buffer MakeBuffer(double seconds, double sampleRate);
// Adds src into dst starting at the given time, growing dst when needed.
void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain, double sampleRate);
// Short fades at both ends so nothing starts or stops with a click.
void FadeEnds(Buffer& b, double fadeInSeconds, double fadeOutSeconds, double sampleRate);
// Adds a few feedback echoes (a cheap room for dry synthesis).
void AddEcho(Buffer& b, double delaySeconds, float feedback, int repeats, double sampleRate);
float Peak(const Buffer& b);
// RMS of the loudest window: a rough measure of how loud a short sound seems.
float LoudestRms(const Buffer& b, double windowSeconds, double sampleRate);

}  // namespace sound
