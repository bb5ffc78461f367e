// The effects are small recipes over the synth blocks: tones with pitch
// glides, filtered noise, bells and water drops, layered and then levelled.
#include "sound/effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "common/bonus_kinds.h"
#include "sound/synth.h"
#include "sound/wav_writer.h"

namespace sound {

namespace {

constexpr double kRate = kSampleRate;

// Every effect is levelled to about the same loudness, with headroom kept.
constexpr float kTargetRms = 0.2f;
constexpr float kMaxPeak = 0.89f;  // -1 dBFS
constexpr double kLoudnessWindow = 0.05;

struct ToneParams {
  Wave wave = Wave::Sine;
  double from = 440.0;  // Hz at the start
  double to = 440.0;    // Hz after glide seconds (exponential glide)
  double glide = 0.0;
  double seconds = 0.3;
  double attack = 0.003;
  double decay = 0.3;         // -60 dB after this long
  double vibratoDepth = 0.0;  // semitones
  double vibratoRate = 6.0;
  double duty = 0.5;
  double lowpass = 0.0;  // Hz, 0 = open
};

Buffer Tone(const ToneParams& s) {
  Buffer b = MakeBuffer(s.seconds, kRate);
  Oscillator osc(s.wave, kRate, s.duty);
  OnePole lp;
  if (s.lowpass > 0.0) lp.Set(s.lowpass, kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    const double g = s.glide > 0.0 ? std::min(t / s.glide, 1.0) : 1.0;
    double f = s.from * std::pow(s.to / s.from, g);
    if (s.vibratoDepth > 0.0) f *= std::pow(2.0, s.vibratoDepth / 12.0 * std::sin(kTau * s.vibratoRate * t));
    float v = osc.Next(f) * AttackDecay(t, s.attack, s.decay);
    if (s.lowpass > 0.0) v = lp.Lowpass(v);
    b[i] = v;
  }
  return b;
}

enum class Band { Low, Mid, High };

struct NoiseParams {
  double seconds = 0.3;
  double attack = 0.002;
  double decay = 0.3;
  Band band = Band::Mid;
  double from = 2000.0;  // filter cutoff at the start and at the end (exponential)
  double to = 2000.0;
  double q = 0.8;
  double flutter = 0.0;  // amplitude wobble depth 0..1, for running water
  double flutterRate = 23.0;
};

Buffer Noise(const NoiseParams& s, Rng& rng) {
  Buffer b = MakeBuffer(s.seconds, kRate);
  Svf f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    f.Set(s.from * std::pow(s.to / s.from, t / s.seconds), s.q, kRate);
    f.Process(rng.Bipolar());
    const float v = s.band == Band::Low ? f.low : s.band == Band::Mid ? f.band : f.high;
    double amp = AttackDecay(t, s.attack, s.decay);
    if (s.flutter > 0.0)
      amp *= 1.0 - s.flutter * 0.5 * (1.0 + std::sin(kTau * s.flutterRate * t + 3.0 * std::sin(kTau * 3.1 * t)));
    b[i] = static_cast<float>(v * amp);
  }
  return b;
}

// Inharmonic partials with their own decays: a small glassy bell.
Buffer Bell(double hz, double seconds, double brightness = 1.0) {
  static constexpr double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  static constexpr double kGains[] = {1.0, 0.5, 0.35, 0.2, 0.12};
  Buffer b = MakeBuffer(seconds, kRate);
  for (int p = 0; p < 5; ++p) {
    const double f = hz * kRatios[p];
    if (f > kRate * 0.45) continue;
    const double decay = seconds / (1.0 + p * 0.8);
    const double gain = kGains[p] * (p == 0 ? 1.0 : brightness);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double t = i / kRate;
      b[i] += static_cast<float>(gain * std::sin(kTau * f * t) * AttackDecay(t, 0.002, decay));
    }
  }
  return b;
}

// A water drop: a sine whose pitch rises quickly as the bubble closes.
Buffer Drop(double fromHz, double toHz, double seconds) {
  return Tone({.wave = Wave::Sine,
               .from = fromHz,
               .to = toHz,
               .glide = seconds * 0.6,
               .seconds = seconds,
               .attack = 0.001,
               .decay = seconds});
}

// Splash: a wide noise burst with a handful of drops scattered over its tail.
Buffer Splash(double seconds, double brightness, int drops, Rng& rng) {
  Buffer b = Noise({.seconds = seconds,
                    .attack = 0.004,
                    .decay = seconds * 0.8,
                    .band = Band::Mid,
                    .from = 2500.0 * brightness,
                    .to = 900.0 * brightness,
                    .q = 0.6,
                    .flutter = 0.5,
                    .flutterRate = 31.0},
                   rng);
  for (int i = 0; i < drops; ++i) {
    const double at = rng.Range(0.02f, static_cast<float>(seconds * 0.7));
    const double f = rng.Range(500.0f, 1300.0f) * brightness;
    MixInto(b, Drop(f, f * 2.2, 0.05), at, rng.Range(0.25f, 0.5f), kRate);
  }
  return b;
}

// Notes laid one after another (an arpeggio or a jingle).
struct Step {
  double midi;
  double at;
  double seconds;
  float gain = 1.0f;
};

Buffer Sequence(const std::vector<Step>& steps, const std::function<Buffer(double hz, double seconds)>& voice) {
  Buffer b;
  for (const Step& s : steps) MixInto(b, voice(MidiHz(s.midi), s.seconds), s.at, s.gain, kRate);
  return b;
}

Buffer Brass(double hz, double seconds) {
  Buffer saw = Tone({.wave = Wave::Saw,
                     .from = hz,
                     .to = hz,
                     .seconds = seconds,
                     .attack = 0.015,
                     .decay = seconds * 3.0,
                     .vibratoDepth = 0.08,
                     .vibratoRate = 5.5,
                     .lowpass = hz * 5.0});
  const Buffer body = Tone({.wave = Wave::Square,
                            .from = hz * 0.5,
                            .to = hz * 0.5,
                            .seconds = seconds,
                            .attack = 0.01,
                            .decay = seconds * 3.0,
                            .duty = 0.3,
                            .lowpass = hz * 3.0});
  for (std::size_t i = 0; i < saw.size(); ++i) saw[i] += 0.4f * body[i];
  FadeEnds(saw, 0.0, std::min(0.04, seconds * 0.3), kRate);
  return saw;
}

Buffer Chime(double hz, double seconds) { return Bell(hz, seconds, 0.8); }

Buffer Blip(double hz, double seconds) {
  return Tone({.wave = Wave::Square,
               .from = hz,
               .to = hz,
               .seconds = seconds,
               .attack = 0.002,
               .decay = seconds,
               .duty = 0.25,
               .lowpass = 6000.0});
}

// ---- the effects -------------------------------------------------------

// Score: a bright two-note ding over a little plop.
Buffer BonusScore(Rng&) {
  Buffer b = Sequence({{88, 0.0, 0.35}, {95, 0.07, 0.5}}, Chime);
  MixInto(b, Drop(600, 1500, 0.06), 0.0, 0.6f, kRate);
  return b;
}

// Health: a warm rising major arpeggio.
Buffer BonusHeart(Rng&) {
  auto voice = [](double hz, double s) {
    Buffer t = Tone({.wave = Wave::Triangle, .from = hz, .to = hz, .seconds = s, .decay = s});
    MixInto(t, Bell(hz * 2.0, s, 0.4), 0.0, 0.3f, kRate);
    return t;
  };
  return Sequence({{72, 0.0, 0.3}, {76, 0.07, 0.3}, {79, 0.14, 0.3}, {84, 0.21, 0.5}}, voice);
}

// Extra life: a quick climb over two octaves that ends in a trill.
Buffer BonusLife(Rng&) {
  std::vector<Step> steps;
  const double notes[] = {67, 71, 74, 79, 83, 86, 91};
  for (int i = 0; i < 7; ++i) steps.push_back({notes[i], i * 0.05, 0.2, 0.8f});
  for (int i = 0; i < 6; ++i) steps.push_back({i % 2 ? 91.0 : 88.0, 0.35 + i * 0.06, 0.25, 0.7f});
  Buffer b = Sequence(steps, Blip);
  MixInto(b, Sequence({{79, 0.35, 0.6}, {91, 0.35, 0.6}}, Chime), 0.0, 0.6f, kRate);
  return b;
}

// Water balls: a bubbly power-up sweep with plops on top.
Buffer BonusWaterBalls(Rng&) {
  Buffer b = Tone({.wave = Wave::Square,
                   .from = 220,
                   .to = 880,
                   .glide = 0.4,
                   .seconds = 0.55,
                   .attack = 0.01,
                   .decay = 0.9,
                   .vibratoDepth = 0.6,
                   .vibratoRate = 14.0,
                   .duty = 0.35,
                   .lowpass = 3000.0});
  for (int i = 0; i < 5; ++i) {
    const double f = 400.0 + i * 160.0;
    MixInto(b, Drop(f, f * 2.0, 0.06), 0.05 + i * 0.08, 0.7f, kRate);
  }
  return b;
}

// Big stream: a deep whoosh rising into a full chord.
Buffer BonusBigFlow(Rng& rng) {
  Buffer b =
      Noise({.seconds = 0.45, .attack = 0.2, .decay = 0.3, .band = Band::Mid, .from = 300, .to = 2500, .q = 1.5}, rng);
  MixInto(b, Sequence({{55, 0.25, 0.45}, {62, 0.25, 0.45}, {67, 0.25, 0.45}}, Brass), 0.0, 0.5f, kRate);
  return b;
}

// Long stream: a long rising glide with an echo behind it.
Buffer BonusLongFlow(Rng&) {
  Buffer b = Tone({.wave = Wave::Triangle,
                   .from = 300,
                   .to = 1400,
                   .glide = 0.35,
                   .seconds = 0.45,
                   .attack = 0.01,
                   .decay = 0.8,
                   .vibratoDepth = 0.3,
                   .vibratoRate = 9.0});
  AddEcho(b, 0.09, 0.45, 3, kRate);
  return b;
}

// Every monster washed away: a big splash under a bright chord.
Buffer BonusWashAll(Rng& rng) {
  Buffer b = Splash(0.6, 1.0, 8, rng);
  MixInto(b, Sequence({{72, 0.05, 0.8}, {76, 0.05, 0.8}, {79, 0.05, 0.8}, {84, 0.12, 0.8}}, Chime), 0.0, 0.7f, kRate);
  return b;
}

// Scrambled keys: a dizzy wobble that wanders up and down.
Buffer BonusShuffleKeys(Rng&) {
  Buffer b = MakeBuffer(0.7, kRate);
  Oscillator a(Wave::Square, kRate, 0.4), c(Wave::Square, kRate, 0.4);
  OnePole lp;
  lp.Set(2500.0, kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    const double f = 520.0 * std::pow(2.0, 0.5 * std::sin(kTau * 2.2 * t) + 0.25 * std::sin(kTau * 11.0 * t));
    b[i] = lp.Lowpass(0.5f * (a.Next(f) + c.Next(f * 1.26))) * AttackDecay(t, 0.01, 0.9);
  }
  return b;
}

// Monsters in a rush: staccato notes that speed up as they climb.
Buffer BonusRush(Rng&) {
  std::vector<Step> steps;
  double at = 0.0, gap = 0.09;
  for (int i = 0; i < 9; ++i) {
    steps.push_back({60.0 + i * 2.0, at, 0.08, 0.8f});
    at += gap;
    gap *= 0.82;
  }
  return Sequence(steps, Blip);
}

// Monsters frozen: icy high bells falling slowly, with a shimmer.
Buffer BonusFreeze(Rng& rng) {
  Buffer b = Sequence({{96, 0.0, 0.7}, {91, 0.1, 0.7}, {88, 0.2, 0.7}, {84, 0.3, 0.7}},
                      [](double hz, double s) { return Bell(hz, s, 1.2); });
  MixInto(b,
          Noise({.seconds = 0.7, .attack = 0.05, .decay = 0.7, .band = Band::High, .from = 7000, .to = 9000, .q = 0.7},
                rng),
          0.0, 0.25f, kRate);
  return b;
}

// Shower: rain drops pattering under a rising chime.
Buffer BonusShower(Rng& rng) {
  Buffer b = MakeBuffer(0.9, kRate);
  for (int i = 0; i < 26; ++i) {
    const double f = rng.Range(700.0f, 1800.0f);
    MixInto(b, Drop(f, f * 1.8, 0.04), rng.Range(0.0f, 0.8f), rng.Range(0.3f, 0.6f), kRate);
  }
  MixInto(b,
          Noise({.seconds = 0.85, .attack = 0.1, .decay = 0.8, .band = Band::High, .from = 4000, .to = 5000, .q = 0.6},
                rng),
          0.0, 0.25f, kRate);
  MixInto(b, Sequence({{79, 0.0, 0.4}, {84, 0.08, 0.4}, {88, 0.16, 0.6}}, Chime), 0.0, 0.8f, kRate);
  return b;
}

// Game over: the slow falling "wah wah wah waaah".
Buffer GameOver(Rng&) {
  auto voice = [](double hz, double s) {
    Buffer t = Tone({.wave = Wave::Saw,
                     .from = hz,
                     .to = hz * 0.97,
                     .glide = s,
                     .seconds = s,
                     .attack = 0.03,
                     .decay = s * 2.5,
                     .vibratoDepth = s > 0.6 ? 0.25 : 0.05,
                     .vibratoRate = 5.0,
                     .lowpass = 1200.0});
    FadeEnds(t, 0.0, 0.08, kRate);
    return t;
  };
  return Sequence({{67, 0.0, 0.38}, {66, 0.42, 0.38}, {65, 0.84, 0.38}, {64, 1.26, 1.0}}, voice);
}

// Level start: a short upbeat fanfare with a splash under the last note.
Buffer StartLevel(Rng& rng) {
  Buffer b = Sequence({{72, 0.0, 0.12}, {76, 0.12, 0.12}, {79, 0.24, 0.12}, {84, 0.36, 0.6}}, Brass);
  MixInto(b, Splash(0.4, 1.1, 4, rng), 0.36, 0.35f, kRate);
  return b;
}

// Stage complete: a triumphant climb and a ringing final chord.
Buffer StageComplete(Rng&) {
  Buffer b = Sequence({{67, 0.0, 0.14},
                       {72, 0.14, 0.14},
                       {76, 0.28, 0.14},
                       {79, 0.42, 0.14},
                       {76, 0.56, 0.14},
                       {79, 0.7, 0.14},
                       {84, 0.84, 0.7}},
                      Brass);
  MixInto(b, Sequence({{84, 0.84, 0.8}, {88, 0.84, 0.8}, {91, 0.84, 0.8}}, Chime), 0.0, 0.6f, kRate);
  return b;
}

// The gun is empty: a dry click and a short sputter. It is restarted every
// frame while the key is held, so it has to sound right cut short too.
Buffer FireOff(Rng& rng) {
  Buffer b = Noise({.seconds = 0.16,
                    .attack = 0.001,
                    .decay = 0.12,
                    .band = Band::Mid,
                    .from = 1800,
                    .to = 700,
                    .q = 1.2,
                    .flutter = 0.8,
                    .flutterRate = 45.0},
                   rng);
  MixInto(b,
          Tone({.wave = Wave::Square,
                .from = 180,
                .to = 120,
                .glide = 0.02,
                .seconds = 0.03,
                .attack = 0.0005,
                .decay = 0.025}),
          0.0, 0.6f, kRate);
  return b;
}

// A monster gurgling away down the drain.
Buffer MonsterDead(Rng& rng) {
  Buffer b = MakeBuffer(0.7, kRate);
  for (int i = 0; i < 9; ++i) {
    const double f = 900.0 - i * 70.0 + rng.Range(-40.0f, 40.0f);
    MixInto(b, Drop(f * 0.6, f, 0.07), i * 0.065, 0.8f - i * 0.05f, kRate);
  }
  MixInto(b,
          Tone({.wave = Wave::Triangle,
                .from = 400,
                .to = 90,
                .glide = 0.6,
                .seconds = 0.65,
                .attack = 0.01,
                .decay = 0.7,
                .vibratoDepth = 1.0,
                .vibratoRate = 18.0}),
          0.0, 0.5f, kRate);
  return b;
}

// A bite: two crunchy snaps over a low thump.
Buffer Bite(Rng& rng) {
  Buffer b;
  for (double at : {0.0, 0.07}) {
    MixInto(
        b,
        Noise({.seconds = 0.05, .attack = 0.0005, .decay = 0.04, .band = Band::Mid, .from = 3000, .to = 1500, .q = 1.5},
              rng),
        at, 1.0f, kRate);
  }
  MixInto(
      b,
      Tone({.wave = Wave::Sine, .from = 160, .to = 60, .glide = 0.08, .seconds = 0.15, .attack = 0.001, .decay = 0.14}),
      0.0, 0.8f, kRate);
  return b;
}

// A monster washed off: a wet slap and a few drops.
Buffer Clap(Rng& rng) {
  Buffer b;
  for (double at : {0.0, 0.012, 0.022}) {
    MixInto(
        b,
        Noise({.seconds = 0.15, .attack = 0.0005, .decay = 0.12, .band = Band::Mid, .from = 1300, .to = 1000, .q = 1.4},
              rng),
        at, 0.8f, kRate);
  }
  MixInto(
      b,
      Tone({.wave = Wave::Sine, .from = 140, .to = 70, .glide = 0.06, .seconds = 0.12, .attack = 0.001, .decay = 0.1}),
      0.0, 0.5f, kRate);
  for (int i = 0; i < 3; ++i) {
    const double f = rng.Range(600.0f, 1100.0f);
    MixInto(b, Drop(f, f * 2.0, 0.05), 0.06 + i * 0.05, 0.35f, kRate);
  }
  return b;
}

// A bubble bursting: one bright plop.
Buffer Bubble(Rng&) {
  Buffer b = Drop(700, 2000, 0.12);
  MixInto(b, Tone({.wave = Wave::Sine, .from = 3200, .to = 3200, .seconds = 0.01, .attack = 0.0005, .decay = 0.008}),
          0.0, 0.3f, kRate);
  return b;
}

// A pipe mended: a metal clank, then the water gurgling down the pipe.
Buffer NearPipe(Rng& rng) {
  Buffer b;
  static constexpr double kPartials[] = {1.0, 2.32, 3.85, 5.6};
  for (int p = 0; p < 4; ++p) {
    MixInto(b,
            Tone({.wave = Wave::Sine,
                  .from = 330 * kPartials[p],
                  .to = 330 * kPartials[p],
                  .seconds = 0.4,
                  .attack = 0.001,
                  .decay = 0.35 / (1 + p)}),
            0.0, 0.5f / (1 + p * 0.5f), kRate);
  }
  MixInto(b,
          Noise({.seconds = 0.6,
                 .attack = 0.08,
                 .decay = 0.5,
                 .band = Band::Mid,
                 .from = 1500,
                 .to = 300,
                 .q = 2.0,
                 .flutter = 0.7,
                 .flutterRate = 17.0},
                rng),
          0.08, 0.9f, kRate);
  for (int i = 0; i < 6; ++i) {
    const double f = 500.0 - i * 45.0;
    MixInto(b, Drop(f, f * 1.7, 0.06), 0.15 + i * 0.07, 0.45f, kRate);
  }
  return b;
}

// Jump: a quick springy upward sweep.
Buffer Jump(Rng&) {
  Buffer b = Tone({.wave = Wave::Square,
                   .from = 220,
                   .to = 660,
                   .glide = 0.15,
                   .seconds = 0.22,
                   .attack = 0.003,
                   .decay = 0.25,
                   .duty = 0.3,
                   .lowpass = 2500.0});
  MixInto(
      b,
      Tone(
          {.wave = Wave::Sine, .from = 330, .to = 990, .glide = 0.15, .seconds = 0.22, .attack = 0.003, .decay = 0.25}),
      0.0, 0.6f, kRate);
  return b;
}

// The plumber goes down: a long wobbly falling slide that ends in a splash.
Buffer Dead(Rng& rng) {
  Buffer b = Tone({.wave = Wave::Triangle,
                   .from = 900,
                   .to = 140,
                   .glide = 0.85,
                   .seconds = 0.95,
                   .attack = 0.01,
                   .decay = 2.0,
                   .vibratoDepth = 0.8,
                   .vibratoRate = 9.0});
  MixInto(b,
          Tone({.wave = Wave::Square,
                .from = 450,
                .to = 70,
                .glide = 0.85,
                .seconds = 0.95,
                .attack = 0.01,
                .decay = 2.0,
                .vibratoDepth = 0.8,
                .vibratoRate = 9.0,
                .duty = 0.3,
                .lowpass = 1500.0}),
          0.0, 0.35f, kRate);
  FadeEnds(b, 0.0, 0.05, kRate);
  MixInto(b, Splash(0.4, 0.8, 5, rng), 0.85, 0.6f, kRate);
  return b;
}

// The water streams are restarted every frame while fire is held (one voice
// an effect), so then only their first few tens of milliseconds are heard, cut
// and begun again. That start is one flat hiss at full level from the first
// sample: the filters have run before it, there is no attack (no fade-in, see
// kRecipes) and no wobble. The spray's life (flutter, fall-off) comes after
// it, heard only when fire is let go and the last start plays out.
Buffer Stream(Rng& rng, double seconds, double from, double to, double q, double rumble) {
  constexpr double kFlat = 0.06;     // longer than any restart interval
  constexpr double kFlutter = 0.35;  // depth once the flat start is over
  Buffer b = MakeBuffer(seconds, kRate);
  Svf hiss, low;
  hiss.Set(from, q, kRate);
  low.Set(250, 0.9, kRate);
  for (int i = 0; i < static_cast<int>(0.05 * kRate); ++i) {
    hiss.Process(rng.Bipolar());
    low.Process(rng.Bipolar());
  }
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    hiss.Set(from * std::pow(to / from, t / seconds), q, kRate);
    hiss.Process(rng.Bipolar());
    low.Process(rng.Bipolar());
    double amp = 1.0;
    if (t > kFlat) {
      const double depth = kFlutter * std::min(1.0, (t - kFlat) / 0.05);
      amp = std::exp(-6.9077 * (t - kFlat) / (seconds * 4.0)) *
            (1.0 - depth * 0.5 * (1.0 - std::cos(kTau * 27.0 * (t - kFlat) + 3.0 * std::sin(kTau * 3.1 * t))));
    }
    b[i] = static_cast<float>((hiss.band + rumble * low.low) * amp);
  }
  FadeEnds(b, 0.0, 0.08, kRate);
  return b;
}

Buffer Fire1(Rng& rng) { return Stream(rng, 0.5, 2600, 2200, 0.7, 0.0); }
Buffer FireBig(Rng& rng) { return Stream(rng, 0.55, 1300, 1100, 0.6, 1.4); }
Buffer FireLong(Rng& rng) { return Stream(rng, 0.6, 4200, 3800, 0.9, 0.0); }

// A water ball: a round bloop with a small splash behind it.
Buffer Fire2(Rng& rng) {
  Buffer b =
      Tone({.wave = Wave::Sine, .from = 900, .to = 250, .glide = 0.1, .seconds = 0.16, .attack = 0.002, .decay = 0.16});
  MixInto(b, Splash(0.15, 1.3, 2, rng), 0.03, 0.35f, kRate);
  return b;
}

// Menu click: a crisp tick with a tiny pitched blip.
Buffer Check(Rng&) {
  Buffer b = Tone(
      {.wave = Wave::Sine, .from = 1760, .to = 1320, .glide = 0.03, .seconds = 0.07, .attack = 0.0005, .decay = 0.06});
  MixInto(b,
          Tone({.wave = Wave::Square,
                .from = 3520,
                .to = 3520,
                .seconds = 0.006,
                .attack = 0.0003,
                .decay = 0.005,
                .lowpass = 8000.0}),
          0.0, 0.4f, kRate);
  return b;
}

struct Recipe {
  const char* file;
  Buffer (*make)(Rng&);
  bool restarted = false;  // begun again every frame while held: no fade-in
};

// Each bonus kind's sound, by the kind's name (common/bonus_kinds.h).
struct BonusRecipe {
  std::string_view bonus;
  Buffer (*make)(Rng&);
};
constexpr BonusRecipe kBonusRecipes[] = {
    {"score", BonusScore},      {"heart", BonusHeart},
    {"life", BonusLife},        {"water_balls", BonusWaterBalls},
    {"big_flow", BonusBigFlow}, {"long_flow", BonusLongFlow},
    {"wash_all", BonusWashAll}, {"shuffle_keys", BonusShuffleKeys},
    {"rush", BonusRush},        {"freeze", BonusFreeze},
    {"shower", BonusShower},
};

// The other effects, by the file names the game's sound bank loads.
constexpr Recipe kRecipes[] = {
    {"gameover.wav", GameOver},
    {"startlevel.wav", StartLevel},
    {"stagecomplete.wav", StageComplete},
    {"fireoff.wav", FireOff},
    {"die.wav", MonsterDead},
    {"bite.wav", Bite},
    {"clap.wav", Clap},
    {"booble.wav", Bubble},
    {"tube.wav", NearPipe},
    {"jump.wav", Jump},
    {"dead.wav", Dead},
    {"fire1.wav", Fire1, true},
    {"fire_big.wav", FireBig, true},
    {"fire_long.wav", FireLong, true},
    {"fire2.wav", Fire2},
    {"check.wav", Check},
};

void Level(Buffer& b) {
  const float rms = LoudestRms(b, kLoudnessWindow, kRate);
  if (rms <= 0.0f) return;
  float gain = kTargetRms / rms;
  const float peak = Peak(b) * gain;
  if (peak > kMaxPeak) gain *= kMaxPeak / peak;
  for (float& s : b) s *= gain;
}

}  // namespace

std::vector<SoundFile> SynthesiseEffects() {
  // Each recipe has its own noise: the n-th seed of one chain, n being the
  // place the effect had when the set was first made (the first eleven
  // bonuses, then the other effects), so a bonus added later takes a place
  // after them and leaves every other file as it was.
  const auto seedAt = [](std::size_t n) {
    std::uint32_t seed = 0x5EED1234u;
    for (std::size_t i = 0; i < n; ++i) seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  constexpr std::size_t kFirstBonuses = 11;
  std::vector<std::pair<std::size_t, Recipe>> recipes;
  std::size_t bonusCount = 0;
  for (const kinds::BonusKind& bonus : kinds::kBonusKinds) {
    const auto* found = std::find_if(std::begin(kBonusRecipes), std::end(kBonusRecipes),
                                     [&](const BonusRecipe& r) { return r.bonus == bonus.name; });
    if (found == std::end(kBonusRecipes)) continue;  // no sound: the kind plays silently
    const std::size_t n = bonusCount < kFirstBonuses ? bonusCount : std::size(kRecipes) + bonusCount;
    recipes.push_back({n, {bonus.soundFile.data(), found->make}});
    ++bonusCount;
  }
  for (std::size_t i = 0; i < std::size(kRecipes); ++i) recipes.push_back({kFirstBonuses + i, kRecipes[i]});

  std::vector<SoundFile> files;
  for (const auto& [n, r] : recipes) {
    Rng rng(seedAt(n));
    Buffer b = r.make(rng);
    // A millisecond of fade keeps starts and cut-offs free of clicks; a
    // stream restarted every frame would dip to silence at each start with it.
    FadeEnds(b, r.restarted ? 0.0 : 0.001, 0.01, kRate);
    Level(b);
    files.emplace_back(r.file, EncodeWav(b));
  }
  return files;
}

}  // namespace sound
