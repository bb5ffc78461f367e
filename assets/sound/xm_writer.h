#pragma once
// FastTracker II extended modules (.xm, format version 0x0104): patterns,
// instruments with one 16-bit sample each, and the order table.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sound {

// Pattern notes run from C-0 = 1 to B-7 = 96; 97 releases the note.
inline constexpr std::uint8_t kXmKeyOff = 97;
// C-4 (middle C) is note 49; semitone 0..11 within the octave.
constexpr std::uint8_t XmNote(int octave, int semitone) {
  return static_cast<std::uint8_t>(octave * 12 + semitone + 1);
}
// The volume column stores "set volume v" (0..64) as 0x10 + v.
constexpr std::uint8_t XmVolume(int v) { return static_cast<std::uint8_t>(0x10 + (v < 0 ? 0 : v > 64 ? 64 : v)); }

struct XmCell {
  std::uint8_t note = 0;        // 0 = none
  std::uint8_t instrument = 0;  // 1-based, 0 = none
  std::uint8_t volume = 0;      // volume column, 0 = none
  std::uint8_t effect = 0;
  std::uint8_t param = 0;
  bool Empty() const { return !note && !instrument && !volume && !effect && !param; }
};

class XmPattern {
 public:
  XmPattern(int rows, int channels);
  XmCell& At(int row, int channel) { return cells_[static_cast<std::size_t>(row * channels_ + channel)]; }
  const XmCell& At(int row, int channel) const { return cells_[static_cast<std::size_t>(row * channels_ + channel)]; }
  int Rows() const { return rows_; }
  int Channels() const { return channels_; }

 private:
  int rows_;
  int channels_;
  std::vector<XmCell> cells_;
};

struct XmEnvelope {
  std::vector<std::pair<std::uint16_t, std::uint8_t>> points;  // (tick, level 0..64), at most 12; none = off
  int sustain = -1;                                            // point index or -1
  int loopStart = -1, loopEnd = -1;
};

enum class XmLoop : std::uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct XmSample {
  std::string name;
  std::vector<std::int16_t> data;
  std::uint32_t loopStart = 0;   // in sample frames
  std::uint32_t loopLength = 0;  // in sample frames
  XmLoop loop = XmLoop::None;
  std::uint8_t volume = 64;    // 0..64
  std::int8_t finetune = 0;    // 1/128 semitone
  std::uint8_t panning = 128;  // 0 left .. 255 right
  std::int8_t relativeNote = 0;
};

// Sets relativeNote and finetune so C-4 sounds at middle C for a sample
// recorded at sampleRate whose pitch is recordedHz.
void TuneSample(XmSample& sample, double sampleRate, double recordedHz);

struct XmInstrument {
  std::string name;
  XmSample sample;
  XmEnvelope volumeEnvelope;
  std::uint16_t fadeout = 0;  // 0..0xFFF, per tick after key off
  std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct XmModule {
  std::string name;
  int channels = 8;  // even, 2..32
  int speed = 6;     // ticks per row
  int bpm = 125;     // a tick lasts 2.5 / bpm seconds
  bool linearFrequencies = true;
  int restart = 0;  // order the song loops back to
  std::vector<std::uint8_t> order;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

enum class XmPacking { Packed, Unpacked };

// The module as file bytes. Names are cut to their field widths.
std::vector<std::uint8_t> WriteXm(const XmModule& module, XmPacking packing = XmPacking::Packed);

// Seconds for one pass through the order table, following Fxx speed and tempo
// changes (position jumps and pattern breaks are not used by our music).
double XmDuration(const XmModule& module);

}  // namespace sound
