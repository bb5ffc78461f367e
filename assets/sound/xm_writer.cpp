/*
 * Serialises an XmModule into the bytes of an .xm file and works out how long it plays. WriteXm
 * writes the header and order table, then the patterns, then the instruments, each with its sample
 * header and data directly behind it. Sizes are written ahead of the blocks they describe, so the
 * size constants must agree with the fields that follow them. TuneSample belongs earlier, while an
 * instrument's sample is being prepared, and XmDuration only reads the module.
 */
#include "sound/xm_writer.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

// 4 bytes for the size itself, eight 16-bit fields and 256 order entries: 4 + 16 + 256.
constexpr std::uint32_t kHeaderSize = 276;  // counted from the header-size field
constexpr std::uint32_t kPatternHeaderSize = 9;
constexpr std::uint32_t kInstrumentHeaderSize = 263;  // what FastTracker II writes
constexpr std::uint32_t kSampleHeaderSize = 40;
constexpr std::uint8_t kSample16Bit = 0x10;
constexpr int kEnvelopePoints = 12;

// Growing little-endian byte buffer. U8 keeps only the low byte, which lets U16 and U32 pass
// shifted values without masking every part.
class Out {
 public:
  void U8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
  void U16(std::uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // A fixed-width text field, cut or padded.
  void Text(const std::string& s, std::size_t width, char pad) {
    for (std::size_t i = 0; i < width; ++i) U8(static_cast<std::uint8_t>(i < s.size() ? s[i] : pad));
  }
  void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
  std::size_t Size() const { return bytes.size(); }

  std::vector<std::uint8_t> bytes;
};

// Rows are written as wide as the module; a narrower pattern gets empty cells.
std::vector<std::uint8_t> PatternData(const XmPattern& p, int channels, XmPacking packing) {
  static const XmCell kEmpty;
  Out out;
  for (int r = 0; r < p.Rows(); ++r) {
    for (int c = 0; c < channels; ++c) {
      const XmCell& cell = c < p.Channels() ? p.At(r, c) : kEmpty;
      const std::uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.param};
      // Packed cells start with a byte whose top bit is set and whose low five bits tell which
      // fields follow. Note 49 with volume 0x50 gives mask 0x85 and the bytes 85 31 50 in hex; an
      // empty cell is the single byte 0x80.
      std::uint8_t mask = 0x80;
      for (int i = 0; i < 5; ++i)
        if (fields[i]) mask = static_cast<std::uint8_t>(mask | (1u << i));
      // A full cell is shorter without the mask byte; the note's top bit is clear.
      if (packing == XmPacking::Unpacked || mask == 0x9F) {
        for (std::uint8_t f : fields) out.U8(f);
        continue;
      }
      out.U8(mask);
      for (int i = 0; i < 5; ++i)
        if (fields[i]) out.U8(fields[i]);
    }
  }
  // A member is not moved out implicitly on return, so without the move the whole vector would be
  // copied.
  return std::move(out.bytes);
}

// Writes all 12 slots, 48 bytes, whatever the envelope holds: missing points become zeros, extra
// ones are dropped and levels are capped at 64.
void WriteEnvelope(Out& out, const XmEnvelope& env) {
  for (int i = 0; i < kEnvelopePoints; ++i) {
    if (i < static_cast<int>(env.points.size())) {
      out.U16(env.points[i].first);
      out.U16(std::min<std::uint8_t>(env.points[i].second, 64));
    } else {
      out.U16(0);
      out.U16(0);
    }
  }
}

// Bit 0 turns the envelope on, bit 1 the sustain point and bit 2 the loop. Unset indices of -1 are
// stored as 0, so these bits alone tell "point 0" from "none".
std::uint8_t EnvelopeFlags(const XmEnvelope& env) {
  if (env.points.empty()) return 0;
  std::uint8_t flags = 1;
  if (env.sustain >= 0) flags |= 2;
  if (env.loopStart >= 0 && env.loopEnd >= env.loopStart) flags |= 4;
  return flags;
}

void WriteInstrument(Out& out, const XmInstrument& ins) {
  const XmSample& s = ins.sample;
  const XmEnvelope& env = ins.volumeEnvelope;
  // Marks where the header begins, so the padding further down can be computed from what was
  // really written.
  const std::size_t start = out.Size();
  out.U32(kInstrumentHeaderSize);
  out.Text(ins.name, 22, '\0');
  out.U8(0);   // type
  out.U16(1);  // one sample
  out.U32(kSampleHeaderSize);
  out.Zeros(96);  // every note plays that sample
  WriteEnvelope(out, env);
  WriteEnvelope(out, {});  // panning stays put
  out.U8(static_cast<std::uint32_t>(std::min<std::size_t>(env.points.size(), kEnvelopePoints)));
  out.U8(0);
  out.U8(static_cast<std::uint32_t>(std::max(env.sustain, 0)));
  out.U8(static_cast<std::uint32_t>(std::max(env.loopStart, 0)));
  out.U8(static_cast<std::uint32_t>(std::max(env.loopEnd, 0)));
  out.Zeros(3);  // panning sustain and loop
  out.U8(EnvelopeFlags(env));
  out.U8(0);
  out.U8(ins.vibratoType);
  out.U8(ins.vibratoSweep);
  out.U8(ins.vibratoDepth);
  out.U8(ins.vibratoRate);
  out.U16(std::min<std::uint16_t>(ins.fadeout, 0xFFF));
  // The fields above take 241 bytes, leaving 22 of padding. A field added above shrinks the
  // padding by itself, but the total must not pass the header size, or the unsigned subtraction
  // wraps.
  out.Zeros(kInstrumentHeaderSize - (out.Size() - start));

  // Sample header: lengths count bytes, two per 16-bit frame.
  const auto frames = static_cast<std::uint32_t>(s.data.size());
  // A loop that is empty or starts beyond the data is written as no loop at all, with zero start,
  // length and type.
  const bool looped = s.loop != XmLoop::None && s.loopLength > 0 && s.loopStart < frames;
  const std::uint32_t loopStart = looped ? s.loopStart : 0;
  // Ends the loop at the last frame at the latest: with 1000 frames, a start of 900 and a length
  // of 200 become 900 and 100, stored as 1800 and 200 bytes.
  const std::uint32_t loopLength = looped ? std::min(s.loopLength, frames - loopStart) : 0;
  out.U32(frames * 2);
  out.U32(loopStart * 2);
  out.U32(loopLength * 2);
  out.U8(std::min<std::uint8_t>(s.volume, 64));
  out.U8(static_cast<std::uint8_t>(s.finetune));
  // The loop type sits in the low bits and shares this byte with the 16-bit flag.
  out.U8(static_cast<std::uint8_t>((looped ? static_cast<std::uint8_t>(s.loop) : 0) | kSample16Bit));
  out.U8(s.panning);
  out.U8(static_cast<std::uint8_t>(s.relativeNote));
  out.U8(0);
  out.Text(s.name, 22, '\0');

  // Sample data is stored as differences between neighbours (wrapping).
  std::int16_t previous = 0;
  for (std::int16_t v : s.data) {
    // Unsigned arithmetic makes the wrap well defined. From 30000 to -30000 the difference is
    // -60000, stored as 5536; adding that to 30000 in 16 bits gives -30000 again.
    out.U16(static_cast<std::uint16_t>(static_cast<std::uint16_t>(v) - static_cast<std::uint16_t>(previous)));
    previous = v;
  }
}

}  // namespace

// The cell count uses the clamped members, not the arguments, which works because rows_ and
// channels_ are declared before cells_.
XmPattern::XmPattern(int rows, int channels)
    : rows_(std::clamp(rows, 1, 256)),
      channels_(std::max(channels, 1)),
      cells_(static_cast<std::size_t>(rows_ * channels_)) {}

// Both rates must be above zero for the logarithm. A sample made at 44100 Hz that sounds middle C
// needs about 28.78 semitones, or 3684 steps of 1/128; that becomes relative note 29 and finetune
// -28.
void TuneSample(XmSample& sample, double sampleRate, double recordedHz) {
  constexpr double kMiddleC = 261.6255653005986;
  constexpr double kC4Rate = 8363.0;  // C-4 with no transpose plays a sample at this rate
  const double semitones = 12.0 * std::log2(kMiddleC * sampleRate / (kC4Rate * recordedHz));
  // Rounds once to whole finetune steps and then splits, so note and finetune always add up to the
  // same total unless a clamp cuts in.
  const long total = std::lround(semitones * 128.0);
  const long note = std::lround(static_cast<double>(total) / 128.0);
  sample.relativeNote = static_cast<std::int8_t>(std::clamp(note, -96L, 95L));
  sample.finetune = static_cast<std::int8_t>(std::clamp(total - note * 128, -128L, 127L));
}

std::vector<std::uint8_t> WriteXm(const XmModule& m, XmPacking packing) {
  Out out;
  out.Text("Extended Module: ", 17, ' ');
  out.Text(m.name, 20, ' ');
  out.U8(0x1A);
  out.Text("Drainfall", 20, ' ');
  out.U16(0x0104);
  out.U32(kHeaderSize);
  // The table has 256 entries in the file; longer orders are cut, and the stored count matches
  // what is kept.
  const std::size_t orders = std::min<std::size_t>(m.order.size(), 256);
  out.U16(static_cast<std::uint32_t>(orders));
  out.U16(static_cast<std::uint32_t>(m.restart));
  out.U16(static_cast<std::uint32_t>(m.channels));
  out.U16(static_cast<std::uint32_t>(m.patterns.size()));
  out.U16(static_cast<std::uint32_t>(m.instruments.size()));
  out.U16(m.linearFrequencies ? 1 : 0);
  out.U16(static_cast<std::uint32_t>(m.speed));
  out.U16(static_cast<std::uint32_t>(m.bpm));
  // Unused entries are still written, because the header size counts the full table.
  for (std::size_t i = 0; i < 256; ++i) out.U8(i < orders ? m.order[i] : 0);

  for (const XmPattern& p : m.patterns) {
    // Encoded first because the pattern header needs the byte count. It fits 16 bits: 256 rows of
    // 32 channels at 5 bytes a cell are 40960.
    const std::vector<std::uint8_t> data = PatternData(p, m.channels, packing);
    out.U32(kPatternHeaderSize);
    out.U8(0);  // packing type, always 0
    out.U16(static_cast<std::uint32_t>(p.Rows()));
    out.U16(static_cast<std::uint32_t>(data.size()));
    out.bytes.insert(out.bytes.end(), data.begin(), data.end());
  }
  for (const XmInstrument& ins : m.instruments) WriteInstrument(out, ins);
  return std::move(out.bytes);
}

double XmDuration(const XmModule& m) {
  // Speed and tempo carry over from one pattern to the next, so they live outside the loops.
  int speed = m.speed, bpm = m.bpm;
  double seconds = 0.0;
  for (std::uint8_t index : m.order) {
    // Orders that point past the last pattern add no time.
    if (index >= m.patterns.size()) continue;
    const XmPattern& p = m.patterns[index];
    for (int r = 0; r < p.Rows(); ++r) {
      for (int c = 0; c < p.Channels(); ++c) {
        const XmCell& cell = p.At(r, c);
        if (cell.effect != 0x0F || cell.param == 0) continue;
        // Values 1 to 31 set ticks per row, and 32 upwards set the tempo.
        if (cell.param < 32) speed = cell.param;
        else bpm = cell.param;
      }
      // Added after the row's cells are read, so a change counts from its own row. Speed 6 at
      // tempo 125 gives 0.12 s a row, or 7.68 s for 64 rows.
      seconds += speed * 2.5 / bpm;
    }
  }
  return seconds;
}

}  // namespace sound
