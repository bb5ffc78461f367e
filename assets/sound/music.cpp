// The three tunes are written by a small composer: each song is a plan of
// sections (one 64-row pattern = four bars of 4/4 in sixteenths), each with a
// chord per bar and a choice of drum, bass and accompaniment styles. Melodies
// grow from a seeded motif (a bar of rhythm plus a contour) that lands on chord
// tones on the strong beats, repeats as a sequence and ends in a cadence.
#include "sound/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "sound/synth.h"

namespace sound {

namespace {

constexpr double kRate = 44100.0;
constexpr int kRows = 64;
constexpr int kBar = 16;

// ---- instruments ---------------------------------------------------------

enum Instrument : std::uint8_t {
  kKick = 1,
  kSnare,
  kHatClosed,
  kHatOpen,
  kDrip,
  kBass,
  kLead,
  kPad,
  kPluck,
  kBell,
  kInstrumentCount = kBell
};

enum Channel : int {
  kChKick,
  kChSnare,
  kChHat,
  kChPerc,
  kChBass,
  kChPad0,
  kChPad1,
  kChPad2,
  kChLead,
  kChEcho,
  kChArp,
  kChCounter,
  kChannels
};

// Float samples to 16-bit, levelled so every instrument uses the same range.
std::vector<std::int16_t> ToPcm(Buffer b) {
  float peak = Peak(b);
  const float gain = peak > 0.0f ? 0.9f / peak : 0.0f;
  std::vector<std::int16_t> pcm(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

// A sound played at its own pitch on C-4 (drums).
XmInstrument OneShot(std::string name, Buffer b) {
  FadeEnds(b, 0.0, 0.005, kRate);
  XmInstrument ins;
  ins.name = std::move(name);
  ins.sample.name = ins.name;
  ins.sample.data = ToPcm(std::move(b));
  TuneSample(ins.sample, kRate, 261.6255653005986);
  return ins;
}

// A pitched sample whose tail [loopStart, end) repeats seamlessly: it holds a
// whole number of cycles of every oscillator in it.
XmInstrument Looped(std::string name, Buffer b, std::size_t loopStart, double recordedHz) {
  if (loopStart == 0 && b.size() > 1) {
    // An all-loop sample may start anywhere in its cycle: start it where the
    // wave rises through zero so a new note does not begin with a click.
    std::size_t best = 0;
    float bestLevel = 2.0f;
    for (std::size_t i = 1; i < b.size(); ++i) {
      if (b[i - 1] < 0.0f && b[i] >= 0.0f && b[i] < bestLevel) {
        best = i;
        bestLevel = b[i];
      }
    }
    std::rotate(b.begin(), b.begin() + static_cast<long>(best), b.end());
  }
  XmInstrument ins;
  ins.name = std::move(name);
  ins.sample.name = ins.name;
  ins.sample.loop = XmLoop::Forward;
  ins.sample.loopStart = static_cast<std::uint32_t>(loopStart);
  ins.sample.loopLength = static_cast<std::uint32_t>(b.size() - loopStart);
  ins.sample.data = ToPcm(std::move(b));
  TuneSample(ins.sample, kRate, recordedHz);
  return ins;
}

XmEnvelope Envelope(std::vector<std::pair<std::uint16_t, std::uint8_t>> points, int sustain) {
  XmEnvelope e;
  e.points = std::move(points);
  e.sustain = sustain;
  return e;
}

XmInstrument MakeKick() {
  Buffer b = MakeBuffer(0.35, kRate);
  Rng rng(11);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    phase += (48.0 + 110.0 * std::exp(-t / 0.03)) / kRate;
    double v = std::sin(kTau * phase) * AttackDecay(t, 0.0005, 0.35);
    v += 0.3 * rng.Bipolar() * AttackDecay(t, 0.0002, 0.006);
    b[i] = static_cast<float>(std::tanh(1.6 * v));
  }
  return OneShot("kick", std::move(b));
}

XmInstrument MakeSnare() {
  Buffer b = MakeBuffer(0.25, kRate);
  Rng rng(23);
  Svf f;
  f.Set(3200.0, 0.7, kRate);
  Oscillator body(Wave::Triangle, kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    f.Process(rng.Bipolar());
    const double tone = body.Next(185.0 - 30.0 * t) * AttackDecay(t, 0.0005, 0.09);
    b[i] = static_cast<float>(0.6 * tone + 0.9 * (f.band + 0.5 * f.high) * AttackDecay(t, 0.0008, 0.2));
  }
  return OneShot("snare", std::move(b));
}

XmInstrument MakeHat(const char* name, double seconds, std::uint32_t seed) {
  Buffer b = MakeBuffer(seconds, kRate);
  Rng rng(seed);
  Svf f;
  f.Set(8000.0, 0.9, kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    f.Process(rng.Bipolar());
    b[i] = f.high * AttackDecay(i / kRate, 0.0005, seconds);
  }
  return OneShot(name, std::move(b));
}

// A water drop: a sine rising fast as the bubble closes. Pitched percussion.
XmInstrument MakeDrip() {
  Buffer b = MakeBuffer(0.14, kRate);
  Oscillator osc(Wave::Sine, kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    b[i] = osc.Next(261.63 * std::pow(2.0, std::min(t / 0.04, 1.0) * 1.2)) * AttackDecay(t, 0.001, 0.13);
  }
  return OneShot("drip", std::move(b));
}

// Saw and pulse through a lowpass whose bright attack settles before the loop.
XmInstrument MakeBass() {
  constexpr std::size_t kPeriod = 512;
  const std::size_t loopStart = 13 * kPeriod, length = loopStart + 16 * kPeriod;
  const double hz = kRate / kPeriod;
  Buffer b(length);
  Oscillator saw(Wave::Saw, kRate), pulse(Wave::Square, kRate, 0.5);
  Svf f;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = i / kRate;
    f.Set(550.0 + 2200.0 * std::exp(-t / 0.035), 1.3, kRate);
    f.Process(0.6f * saw.Next(hz) + 0.4f * pulse.Next(hz));
    b[i] = f.low;
  }
  XmInstrument ins = Looped("bass", std::move(b), loopStart, hz);
  ins.volumeEnvelope = Envelope({{0, 64}, {8, 50}, {40, 40}, {48, 0}}, 2);
  ins.fadeout = 0x400;
  return ins;
}

// Steady oscillators rendered twice over the loop; the second pass is kept so
// the filter has settled and the loop joins without a seam.
Buffer SettledLoop(std::size_t loop, const std::function<float(std::size_t)>& source, double cutoff) {
  Svf f;
  f.Set(cutoff, 0.7, kRate);
  Buffer b(loop);
  for (std::size_t i = 0; i < 2 * loop; ++i) {
    f.Process(source(i));
    if (i >= loop) b[i - loop] = f.low;
  }
  return b;
}

struct LeadTone {
  double duty;
  double sawMix;
  double cutoff;
  std::uint8_t vibratoDepth;
};

// Pulse plus a slightly sharp saw: the beating gives the lead its shimmer.
XmInstrument MakeLead(const LeadTone& tone) {
  constexpr std::size_t kPeriod = 128, kCycles = 128;
  constexpr std::size_t loop = kPeriod * kCycles;
  Oscillator pulse(Wave::Square, kRate, tone.duty), saw(Wave::Saw, kRate);
  const double hz = kRate / kPeriod;
  const double sharp = hz * (kCycles + 1) / kCycles;
  Buffer b = SettledLoop(
      loop,
      [&](std::size_t) {
        return static_cast<float>((1.0 - tone.sawMix) * pulse.Next(hz) + tone.sawMix * saw.Next(sharp));
      },
      tone.cutoff);
  XmInstrument ins = Looped("lead", std::move(b), 0, hz);
  ins.volumeEnvelope = Envelope({{0, 48}, {3, 64}, {14, 50}, {22, 0}}, 2);
  ins.fadeout = 0x300;
  ins.vibratoType = 0;  // sine
  ins.vibratoSweep = 24;
  ins.vibratoDepth = tone.vibratoDepth;
  ins.vibratoRate = 10;
  return ins;
}

// Three detuned saws and a sine underneath, soft and slow to rise.
XmInstrument MakePad() {
  constexpr std::size_t kPeriod = 256, kCycles = 96;
  constexpr std::size_t loop = kPeriod * kCycles;
  const double hz = kRate / kPeriod;
  Oscillator a(Wave::Saw, kRate), b(Wave::Saw, kRate), c(Wave::Saw, kRate), sub(Wave::Sine, kRate);
  b.SetPhase(0.33);
  c.SetPhase(0.71);
  const double low = hz * (kCycles - 1) / kCycles, high = hz * (kCycles + 1) / kCycles;
  Buffer out = SettledLoop(
      loop,
      [&](std::size_t) {
        return static_cast<float>(0.3 * (a.Next(hz) + b.Next(low) + c.Next(high)) + 0.35 * sub.Next(hz));
      },
      1700.0);
  XmInstrument ins = Looped("pad", std::move(out), 0, hz);
  ins.volumeEnvelope = Envelope({{0, 0}, {20, 64}, {40, 52}, {70, 0}}, 2);
  ins.fadeout = 0x180;
  return ins;
}

// A kalimba-like pluck with a drop's little upward bend: the watery sparkle.
XmInstrument MakePluck() {
  Buffer b = MakeBuffer(0.6, kRate);
  const double hz = kRate / 64.0;
  Oscillator f1(Wave::Sine, kRate), f4(Wave::Sine, kRate), f7(Wave::Sine, kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    const double bend = std::pow(2.0, -0.5 / 12.0 * std::exp(-t / 0.012));
    b[i] = static_cast<float>(f1.Next(hz * bend) * AttackDecay(t, 0.001, 0.55) +
                              0.35 * f4.Next(hz * 4.0 * bend) * AttackDecay(t, 0.0005, 0.12) +
                              0.12 * f7.Next(hz * 6.8) * AttackDecay(t, 0.0005, 0.05));
  }
  FadeEnds(b, 0.0, 0.01, kRate);
  XmInstrument ins;
  ins.name = "pluck";
  ins.sample.name = ins.name;
  ins.sample.data = ToPcm(std::move(b));
  TuneSample(ins.sample, kRate, hz);
  return ins;
}

// Glassy bell: inharmonic partials, each with its own ring.
XmInstrument MakeBell() {
  Buffer b = MakeBuffer(1.3, kRate);
  const double hz = kRate / 64.0;
  static constexpr double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  static constexpr double kGains[] = {1.0, 0.45, 0.3, 0.15, 0.08};
  for (int p = 0; p < 5; ++p) {
    Oscillator osc(Wave::Sine, kRate);
    for (std::size_t i = 0; i < b.size(); ++i)
      b[i] += static_cast<float>(kGains[p] * osc.Next(hz * kRatios[p]) * AttackDecay(i / kRate, 0.001, 1.3 / (1 + p)));
  }
  FadeEnds(b, 0.0, 0.02, kRate);
  XmInstrument ins;
  ins.name = "bell";
  ins.sample.name = ins.name;
  ins.sample.data = ToPcm(std::move(b));
  TuneSample(ins.sample, kRate, hz);
  return ins;
}

std::vector<XmInstrument> MakeInstruments(const LeadTone& lead) {
  std::vector<XmInstrument> list(kInstrumentCount);
  list[kKick - 1] = MakeKick();
  list[kSnare - 1] = MakeSnare();
  list[kHatClosed - 1] = MakeHat("hat", 0.05, 31);
  list[kHatOpen - 1] = MakeHat("open hat", 0.3, 37);
  list[kDrip - 1] = MakeDrip();
  list[kBass - 1] = MakeBass();
  list[kLead - 1] = MakeLead(lead);
  list[kPad - 1] = MakePad();
  list[kPluck - 1] = MakePluck();
  list[kBell - 1] = MakeBell();
  return list;
}

// ---- harmony -------------------------------------------------------------

struct Key {
  int tonic;  // MIDI note of the tonic in the melody's octave
  bool minor;
};

int DegreeToMidi(const Key& key, int degree) {
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int step = degree - octave * 7;
  return key.tonic + 12 * octave + (key.minor ? kMinor : kMajor)[step];
}

int Mod7(int d) { return ((d % 7) + 7) % 7; }

bool InChord(int degree, int chord) {
  const int d = Mod7(degree - chord);
  return d == 0 || d == 2 || d == 4;
}

// The chord tone nearest to degree (ties go up: melodies tend to lift).
int SnapToChord(int degree, int chord) {
  for (int off = 0; off < 4; ++off) {
    if (InChord(degree + off, chord)) return degree + off;
    if (InChord(degree - off, chord)) return degree - off;
  }
  return degree;
}

// MIDI to pattern note (MIDI 60, middle C, is C-4).
std::uint8_t PatternNote(int midi) { return static_cast<std::uint8_t>(std::clamp(midi - 11, 1, 96)); }

// ---- the song plan -------------------------------------------------------

enum class Drums { None, Hats, Basic, Drive, Floor, Half };
enum class Bass { None, Long, Bounce, Octaves, Walk };
enum class Arp { None, Up16, UpDown8, Broken };

struct Section {
  std::array<int, 4> chords;  // scale degree of each bar's chord
  Drums drums;
  Bass bass;
  Arp arp;
  bool pad;
  int motif;      // 0 none, else the motif number of the song
  int variation;  // 0 plays the motif as is, else reshapes its second half
  int octave;     // melody octave shift
  bool drips;     // water-drop percussion
  bool counter;   // long bell notes above
  bool fill;      // drum fill in the last bar
};

struct Song {
  std::string file;
  std::string title;
  int bpm;
  Key key;
  LeadTone lead;
  std::uint32_t seed;
  std::vector<Section> sections;
};

// ---- pattern writing -----------------------------------------------------

// Headroom: twelve channels at full strength would clip at the mixer's top volume.
constexpr int kMixGain = 85;  // percent

struct Writer {
  XmPattern& p;
  void Note(int row, int ch, int midi, Instrument ins, int volume, std::uint8_t effect = 0, std::uint8_t param = 0) {
    if (row < 0 || row >= p.Rows()) return;
    XmCell& c = p.At(row, ch);
    c.note = PatternNote(midi);
    c.instrument = ins;
    c.volume = XmVolume(volume * kMixGain / 100);
    c.effect = effect;
    c.param = param;
  }
  void Off(int row, int ch) {
    if (row < 0 || row >= p.Rows()) return;
    XmCell& c = p.At(row, ch);
    if (c.note == 0) c.note = kXmKeyOff;
  }
};

constexpr std::uint8_t kPan = 0x08;  // effect 8xx: set panning

// One drum bar from step strings: 'x' hit, 'o' soft hit, '.' rest.
struct DrumBar {
  std::string_view kick, snare, hats;
};

DrumBar DrumPattern(Drums style, int bar) {
  const bool last = bar == 3;
  switch (style) {
    case Drums::None:
      return {"................", "................", "................"};
    case Drums::Hats:
      return {last ? "x..............." : "................", "................", "x.o.x.o.x.o.x.o."};
    case Drums::Basic:
      return {bar % 2 ? "x.....x...x....." : "x.......x.x.....", "....x.......x...", "x.o.x.o.x.o.x.ox"};
    case Drums::Drive:
      return {bar % 2 ? "x.....x.x.....x." : "x.....x...x.....", "....x.......x..o", "xoxOxoxOxoxOxoxO"};
    case Drums::Floor:
      return {"x...x...x...x...", "....x.......x...", "..O...O...O...O."};
    case Drums::Half:
      return {"x.........x.....", "........x.......", "x.x.x.x.x.x.x.xO"};
  }
  return {"", "", ""};
}

void WriteDrums(Writer& w, const Section& s) {
  for (int bar = 0; bar < 4; ++bar) {
    DrumBar d = DrumPattern(s.drums, bar);
    const bool fill = s.fill && bar == 3 && s.drums != Drums::None;
    const int base = bar * kBar;
    for (int i = 0; i < kBar; ++i) {
      if (i < static_cast<int>(d.kick.size()) && d.kick[i] != '.')
        w.Note(base + i, kChKick, 60, kKick, d.kick[i] == 'x' ? 64 : 44);
      char sn = i < static_cast<int>(d.snare.size()) ? d.snare[i] : '.';
      // The fill: a snare roll over the second half of the bar, growing louder.
      if (fill && i >= 8) sn = i % 2 == 0 || i >= 12 ? 'f' : '.';
      if (sn == 'x') w.Note(base + i, kChSnare, 60, kSnare, 54);
      if (sn == 'o') w.Note(base + i, kChSnare, 60, kSnare, 26);
      if (sn == 'f') w.Note(base + i, kChSnare, 60, kSnare, 30 + (i - 8) * 4);
      if (i < static_cast<int>(d.hats.size())) {
        const char h = d.hats[i];
        if (h == 'x') w.Note(base + i, kChHat, 60, kHatClosed, 34, kPan, 0xA0);
        if (h == 'o') w.Note(base + i, kChHat, 60, kHatClosed, 20, kPan, 0xA0);
        if (h == 'O') w.Note(base + i, kChHat, 60, kHatOpen, 26, kPan, 0xA0);
      }
    }
  }
}

int BassRoot(const Song& song, int chord) {
  Key low = song.key;
  low.tonic -= 24;
  int root = DegreeToMidi(low, Mod7(chord));
  if (root > low.tonic + 6) root -= 12;  // keep the bass in one low octave
  return root;
}

void WriteBass(Writer& w, const Song& song, const Section& s) {
  struct Hit {
    int row, interval, length;
  };
  std::vector<Hit> hits;
  switch (s.bass) {
    case Bass::None:
      return;
    case Bass::Long:
      hits = {{0, 0, 7}, {8, 0, 6}};
      break;
    case Bass::Bounce:
      hits = {{0, 0, 2}, {3, 0, 2}, {6, 7, 2}, {8, 12, 2}, {11, 0, 2}, {14, 7, 2}};
      break;
    case Bass::Octaves:
      hits = {{0, 0, 1}, {2, 12, 1}, {4, 0, 1}, {6, 12, 1}, {8, 0, 1}, {10, 12, 1}, {12, 0, 1}, {14, 12, 1}};
      break;
    case Bass::Walk:
      hits = {{0, 0, 3}, {4, 7, 3}, {8, 12, 3}, {12, 7, 2}, {14, -1, 1}};
      break;
  }
  for (int bar = 0; bar < 4; ++bar) {
    const int root = BassRoot(song, s.chords[bar]);
    const int nextRoot = BassRoot(song, s.chords[(bar + 1) % 4]);
    for (const Hit& h : hits) {
      // -1: a chromatic step into the next bar's root.
      const int midi = h.interval < 0 ? nextRoot + (nextRoot > root ? -1 : 1) : root + h.interval;
      const int row = bar * kBar + h.row;
      w.Note(row, kChBass, midi, kBass, h.row % 4 == 0 ? 60 : 50);
      w.Off(row + h.length, kChBass);
    }
  }
}

// Close voicings that move as little as possible from one chord to the next.
std::array<int, 3> Voice(const Key& key, int chord, const std::array<int, 3>* previous) {
  std::array<int, 3> best{};
  int bestCost = 1 << 30;
  for (int inversion = 0; inversion < 3; ++inversion) {
    for (int octave = -2; octave <= 1; ++octave) {
      std::array<int, 3> v{};
      for (int i = 0; i < 3; ++i) v[i] = DegreeToMidi(key, chord + 2 * ((i + inversion) % 3)) + 12 * octave;
      for (int i = 1; i < 3; ++i)
        while (v[i] <= v[i - 1]) v[i] += 12;
      if (v[0] < 53 || v[2] > 77) continue;
      int cost = 0;
      if (previous) {
        for (int i = 0; i < 3; ++i) cost += std::abs(v[i] - (*previous)[i]);
      } else {
        cost = std::abs(v[1] - 65);
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = v;
      }
    }
  }
  return best;
}

void WritePad(Writer& w, const Song& song, const Section& s) {
  if (!s.pad) {
    // The pad holds until released: let go of what the last section left on.
    for (int i = 0; i < 3; ++i) w.Off(0, kChPad0 + i);
    return;
  }
  static constexpr std::uint8_t kPans[] = {0x50, 0x80, 0xB0};
  std::array<int, 3> voicing{};
  for (int bar = 0; bar < 4; ++bar) {
    if (bar > 0 && s.chords[bar] == s.chords[bar - 1]) continue;
    voicing = Voice(song.key, s.chords[bar], bar ? &voicing : nullptr);
    for (int i = 0; i < 3; ++i) {
      if (bar == 0) {
        w.Note(0, kChPad0 + i, voicing[i], kPad, 30, kPan, kPans[i]);
      } else {
        // A quick glide to the new chord: no re-attack, the pad keeps breathing.
        XmCell& c = w.p.At(bar * kBar, kChPad0 + i);
        c.note = PatternNote(voicing[i]);
        c.effect = 0x03;
        c.param = 0x30;
      }
    }
  }
}

void WriteArp(Writer& w, const Song& song, const Section& s) {
  if (s.arp == Arp::None) return;
  std::array<int, 3> voicing{};
  for (int bar = 0; bar < 4; ++bar) {
    voicing = Voice(song.key, s.chords[bar], bar ? &voicing : nullptr);
    const int tones[] = {voicing[0] + 12, voicing[1] + 12, voicing[2] + 12, voicing[0] + 24};
    for (int i = 0; i < kBar; ++i) {
      int index = -1;
      switch (s.arp) {
        case Arp::Up16:
          index = i % 4;
          break;
        case Arp::UpDown8:
          if (i % 2 == 0) index = std::array<int, 8>{0, 1, 2, 3, 2, 1, 0, 1}[i / 2];
          break;
        case Arp::Broken:
          index = std::array<int, 16>{0, -1, 2, 1, -1, 3, -1, 2, 0, -1, 2, 1, -1, 3, 2, -1}[i];
          break;
        case Arp::None:
          break;
      }
      if (index < 0) continue;
      const int volume = (i % 4 == 0 ? 30 : 22) + (bar == 3 ? 2 : 0);
      w.Note(bar * kBar + i, kChArp, tones[index], kPluck, volume, kPan, 0x98);
    }
  }
}

// Long bell notes on the bar: the chord's third or fifth, high above.
void WriteCounter(Writer& w, const Song& song, const Section& s) {
  if (!s.counter) return;
  for (int bar = 0; bar < 4; ++bar) {
    const int degree = s.chords[bar] + (bar % 2 ? 4 : 2);
    int midi = DegreeToMidi(song.key, degree);
    while (midi < 79) midi += 12;
    w.Note(bar * kBar, kChCounter, midi, kBell, 26, kPan, 0x60);
    // Every other bar an answering ring on the chord's root.
    if (bar % 2) {
      int root = DegreeToMidi(song.key, s.chords[bar]);
      while (root < midi) root += 12;
      w.Note(bar * kBar + 10, kChCounter, root, kBell, 16, kPan, 0x60);
    }
  }
}

void WriteDrips(Writer& w, const Song& song, const Section& s, Rng& rng) {
  if (!s.drips) return;
  static constexpr int kPentatonic[] = {0, 1, 2, 4, 5};
  for (int row = 0; row < kRows; ++row) {
    if (row % 4 == 0 || rng.Below(100) >= (row % 2 ? 22 : 12)) continue;
    const int degree = kPentatonic[rng.Below(5)] + 7 * (1 + rng.Below(2));
    w.Note(row, kChPerc, DegreeToMidi(song.key, degree), kDrip, 20 + rng.Below(14), kPan,
           static_cast<std::uint8_t>(0x30 + rng.Below(0xA0)));
  }
}

// ---- melody --------------------------------------------------------------

struct Motif {
  std::vector<int> rhythmA, rhythmB, cadence;  // onset rows within a bar
  std::vector<int> steps;                      // scale steps between notes
};

Motif MakeMotif(std::uint32_t seed) {
  static const std::vector<std::vector<int>> kRhythms = {
      {0, 4, 6, 8, 12},  {0, 3, 6, 8, 12},      {0, 2, 4, 8, 10, 12}, {0, 4, 6, 10, 12, 14},
      {0, 6, 8, 10, 12}, {0, 3, 6, 10, 12, 14}, {2, 4, 6, 8, 11, 14}, {0, 2, 6, 8, 12, 14},
  };
  static const std::vector<std::vector<int>> kCadences = {{0, 4, 8}, {0, 8}, {0, 6, 8}, {0, 2, 4, 8}};
  static constexpr int kSteps[] = {1, -1, 1, -1, 2, -2, 1, 3, -1, -2, 0, 2};
  Rng rng(seed);
  Motif m;
  m.rhythmA = kRhythms[rng.Below(8)];
  do m.rhythmB = kRhythms[rng.Below(8)];
  while (m.rhythmB == m.rhythmA);
  m.cadence = kCadences[rng.Below(4)];
  for (int i = 0; i < 16; ++i) m.steps.push_back(kSteps[rng.Below(12)]);
  return m;
}

struct MelodyNote {
  int row, degree;
};

// Bars: A (motif), B (answer), A again over the third chord (a sequence), then
// a cadence that settles on the root or third of the last chord.
std::vector<MelodyNote> MakeMelody(const Motif& m, const Section& s, std::uint32_t variationSeed) {
  Rng rng(variationSeed);
  std::vector<int> steps = m.steps;
  std::vector<int> rhythmB = m.rhythmB;
  if (s.variation) {
    // A varied repeat keeps the opening and reshapes the answer.
    for (std::size_t i = steps.size() / 2; i < steps.size(); ++i) steps[i] = rng.Below(5) - 2;
    rhythmB = m.rhythmA;
    std::reverse(rhythmB.begin(), rhythmB.end());
    for (int& r : rhythmB) r = (14 - r) & ~1;
    std::sort(rhythmB.begin(), rhythmB.end());
    rhythmB.erase(std::unique(rhythmB.begin(), rhythmB.end()), rhythmB.end());
  }
  constexpr int kLow = 2, kHigh = 11;  // a tenth of range, from the third up
  int cur = SnapToChord(4 + (s.chords[0] > 3 ? -1 : 1), s.chords[0]);
  std::vector<MelodyNote> notes;
  std::size_t stepIndex = 0;
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = s.chords[bar];
    const std::vector<int>& rhythm = bar == 3 ? m.cadence : bar == 1 ? rhythmB : m.rhythmA;
    if (bar == 2) stepIndex = 0;  // the sequence repeats the motif's shape
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
      const int row = rhythm[i];
      int next = cur + steps[stepIndex++ % steps.size()];
      if (next > kHigh) next -= 3;
      if (next < kLow) next += 3;
      const bool strong = row % 8 == 0 || i == 0;
      if (bar == 3 && i + 1 == rhythm.size()) {
        // Land on the chord's root or third, whichever is nearer.
        const int root = SnapToChord(next, chord);
        next = Mod7(root - chord) == 4 ? root - 2 : root;
      } else if (strong || rng.Below(100) < 25) {
        next = SnapToChord(next, chord);
      }
      next = std::clamp(next, kLow - 2, kHigh + 1);
      notes.push_back({bar * kBar + row, next});
      cur = next;
    }
  }
  return notes;
}

void WriteMelody(Writer& w, const Song& song, const Section& s, const std::vector<Motif>& motifs, int index) {
  if (s.motif == 0) {
    w.Off(0, kChLead);
    w.Off(0, kChEcho);
    return;
  }
  const Motif& m = motifs[static_cast<std::size_t>(s.motif - 1)];
  const std::vector<MelodyNote> notes = MakeMelody(m, s, song.seed + 977u * static_cast<std::uint32_t>(index));
  Key key = song.key;
  key.tonic += 12 * s.octave;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const int row = notes[i].row;
    const int end = i + 1 < notes.size() ? notes[i + 1].row : kRows;
    const int gap = end - row;
    const int midi = DegreeToMidi(key, notes[i].degree);
    const int volume = row % 8 == 0 ? 50 : 42;
    w.Note(row, kChLead, midi, kLead, volume, kPan, 0x68);
    // Long notes get a breath before the next; short ones run legato.
    const int off = gap > 3 ? row + gap - 1 : -1;
    if (off >= 0) w.Off(off, kChLead);
    // A dotted-eighth echo on the other side, quieter: the tune's wet trail.
    w.Note(row + 3, kChEcho, midi, kLead, volume * 2 / 5, kPan, 0xC0);
    if (off >= 0) w.Off(off + 3, kChEcho);
  }
}

XmPattern WriteSection(const Song& song, const Section& s, const std::vector<Motif>& motifs, int index) {
  XmPattern p(kRows, kChannels);
  Writer w{p};
  Rng rng(song.seed ^ (0x9E37u * static_cast<std::uint32_t>(index + 1)));
  WriteDrums(w, s);
  WriteBass(w, song, s);
  WritePad(w, song, s);
  WriteArp(w, song, s);
  WriteCounter(w, song, s);
  WriteDrips(w, song, s, rng);
  WriteMelody(w, song, s, motifs, index);
  return p;
}

XmModule Compose(const Song& song) {
  XmModule m;
  m.name = song.title;
  m.channels = kChannels;
  m.speed = 6;  // with four rows to the beat, the module tempo is the beats per minute
  m.bpm = song.bpm;
  m.instruments = MakeInstruments(song.lead);
  std::vector<Motif> motifs;
  for (std::uint32_t i = 0; i < 3; ++i) motifs.push_back(MakeMotif(song.seed * 31u + i));
  for (std::size_t i = 0; i < song.sections.size(); ++i) {
    m.patterns.push_back(WriteSection(song, song.sections[i], motifs, static_cast<int>(i)));
    m.order.push_back(static_cast<std::uint8_t>(i));
  }
  return m;
}

// Degrees: 0 = I, 1 = ii, 2 = iii, 3 = IV, 4 = V, 5 = vi.
std::vector<Song> Songs() {
  using D = Drums;
  using B = Bass;
  using A = Arp;
  // clang-format off
  Song menu{"1.xm", "Bubble Parlour", 112, {65, false}, {0.3, 0.35, 3200.0, 6}, 0x1A2B3C, {
      // chords        drums     bass        arp         pad   motif var oct drips counter fill
      {{0, 5, 3, 4}, D::Hats,  B::Long,    A::UpDown8, true,  0, 0, 0, false, false, false},
      {{0, 5, 3, 4}, D::Basic, B::Bounce,  A::None,    true,  1, 0, 0, false, false, false},
      {{0, 5, 3, 4}, D::Basic, B::Bounce,  A::UpDown8, true,  1, 1, 0, true,  false, true},
      {{3, 4, 2, 5}, D::Floor, B::Walk,    A::Broken,  true,  2, 0, 0, true,  false, false},
      {{1, 4, 0, 5}, D::Floor, B::Walk,    A::Broken,  true,  2, 1, 0, true,  false, true},
      {{5, 3, 0, 4}, D::Half,  B::Long,    A::Up16,    true,  0, 0, 0, true,  true,  false},
      {{0, 5, 3, 4}, D::Basic, B::Bounce,  A::UpDown8, true,  1, 0, 1, false, true,  false},
      {{3, 4, 2, 5}, D::Floor, B::Walk,    A::Broken,  true,  2, 1, 0, true,  false, false},
      {{1, 3, 4, 4}, D::Basic, B::Bounce,  A::Up16,    true,  3, 0, 0, true,  false, true},
  }};
  Song game{"2.xm", "Pipe Dream Rush", 136, {60, false}, {0.25, 0.5, 4200.0, 8}, 0x2B3C4D, {
      {{5, 3, 0, 4}, D::Floor, B::Octaves, A::Up16,    false, 0, 0, 0, true,  false, false},
      {{5, 3, 0, 4}, D::Drive, B::Octaves, A::None,    true,  1, 0, 1, false, false, false},
      {{5, 3, 0, 4}, D::Drive, B::Octaves, A::Up16,    true,  1, 1, 1, false, false, true},
      {{3, 4, 2, 5}, D::Floor, B::Bounce,  A::Broken,  true,  2, 0, 1, true,  false, false},
      {{3, 4, 0, 0}, D::Floor, B::Bounce,  A::Broken,  true,  2, 1, 1, true,  false, true},
      {{1, 4, 2, 5}, D::Half,  B::Long,    A::UpDown8, true,  0, 0, 0, true,  true,  false},
      {{1, 4, 3, 4}, D::Basic, B::Walk,    A::Up16,    true,  3, 0, 1, true,  true,  true},
      {{5, 3, 0, 4}, D::Drive, B::Octaves, A::Up16,    true,  1, 0, 1, false, false, false},
      {{3, 4, 2, 5}, D::Drive, B::Bounce,  A::Broken,  true,  2, 0, 1, true,  false, false},
      {{3, 4, 0, 4}, D::Floor, B::Bounce,  A::Up16,    true,  2, 1, 1, true,  true,  true},
      {{5, 3, 1, 4}, D::Drive, B::Octaves, A::UpDown8, true,  0, 0, 0, true,  false, true},
  }};
  Song ending{"3.xm", "High Tide Parade", 100, {67, false}, {0.5, 0.2, 2600.0, 5}, 0x3C4D5E, {
      {{0, 4, 5, 3}, D::None,  B::Long,    A::UpDown8, true,  0, 0, 0, true,  true,  false},
      {{0, 4, 5, 3}, D::Half,  B::Long,    A::UpDown8, true,  1, 0, 0, false, false, false},
      {{0, 4, 5, 3}, D::Basic, B::Walk,    A::Broken,  true,  1, 1, 0, true,  false, true},
      {{3, 0, 1, 4}, D::Basic, B::Walk,    A::Up16,    true,  2, 0, 0, true,  true,  false},
      {{3, 0, 3, 4}, D::Basic, B::Bounce,  A::Up16,    true,  2, 1, 0, true,  true,  true},
      {{5, 3, 0, 4}, D::Half,  B::Long,    A::Broken,  true,  0, 0, 0, true,  true,  false},
      {{0, 4, 5, 3}, D::Floor, B::Bounce,  A::UpDown8, true,  1, 0, 1, false, true,  false},
      {{3, 4, 0, 0}, D::Basic, B::Walk,    A::Up16,    true,  3, 0, 0, true,  true,  true},
  }};
  // clang-format on
  return {menu, game, ending};
}

}  // namespace

std::vector<std::pair<std::string, XmModule>> ComposeModules() {
  std::vector<std::pair<std::string, XmModule>> modules;
  for (const Song& song : Songs()) modules.emplace_back(song.file, Compose(song));
  return modules;
}

std::vector<SoundFile> ComposeMusic() {
  std::vector<SoundFile> files;
  for (const auto& [file, module] : ComposeModules()) files.emplace_back(file, WriteXm(module));
  return files;
}

}  // namespace sound
