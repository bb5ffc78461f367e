// Particle script sources to 136-byte records: every field at its offset,
// the value forms, errors that name the line, and the way back to text.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <numbers>

#include "databuild/particle_compiler.h"

using databuild::CompileParticleScript;
using databuild::DecompileParticleScript;

namespace {

// Builds the word from single bytes, lowest first, so the result does not depend on the host's
// byte order: 04 01 00 00 reads as 0x0104. There is no bounds check, so at + 3 must lie inside b;
// callers assert a successful compile first.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
// Reinterprets the stored bits and does no numeric conversion, so comparisons with it are exact.
float F32(const std::vector<std::uint8_t>& b, std::size_t at) { return std::bit_cast<float>(U32(b, at)); }

// Every field with a value that differs from its neighbours, so a shifted offset shows.
const char* kFull = R"(archive gdata   # the level's own effects
FirstFrame     = 2
LastFrame      = -1         # no change
BlendMode      = add
EmitRate       = 400
EmitDuration   = 0.5
LifeMin        = 0.4
LifeMax        = 0.8
Direction      = 90deg
Spread         = 0.25
FollowMotion   = true
SpeedMin       = 200
SpeedMax       = 260
GravityMin     = 30
GravityMax     = 40
RadialMin      = -1
RadialMax      = 2
TangentialMin  = -3
TangentialMax  = 4
ScaleStart     = 0.5
ScaleMiddle    = 1
ScaleEnd       = 0.2
ScaleVariance  = 0.3
AngleStart     = 1.5
AngleMiddle    = 2.5
AngleEnd       = 3.5
AngleVariance  = 0.6
ColorStart     = #FF35C8F0  # comment after a colour
ColorMiddle    = #C035C8F1
ColorEnd       = #001478C8
ColorVariance  = 0.7
AlphaVariance  = 0.1
MiddlePoint    = 0.45
OldestOnTop    = true
)";

// Compares the compiled bytes with offsets written out by hand, so a layout change in the compiler
// cannot pass unnoticed. The size is asserted before the reads below, which index up to byte 135.
TEST(ParticleCompiler, EveryFieldLandsAtItsOffset) {
  const auto r = CompileParticleScript(kFull, "full.pss.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.bytes.size(), 136u);
  EXPECT_EQ(r.archive, "gdata");

  // Fields stored as whole words. LastFrame = -1 becomes 0xFFFFFFFF in two's complement, and a
  // colour keeps the digit order of its text, alpha in the top byte.
  const struct {
    std::size_t offset;
    std::uint32_t value;
  } ints[] = {{0, 2},           {4, 0xFFFFFFFF}, {12, 0x0104}, {16, 400}, {108, 0xFF35C8F0}, {112, 0xC035C8F1},
              {116, 0x001478C8}};
  for (const auto& c : ints) EXPECT_EQ(U32(r.bytes, c.offset), c.value) << "offset " << c.offset;

  // Exact equality works because each text value must give the same nearest float as the literal
  // here. Direction is the one converted value: 90deg is stored as pi / 2 radians.
  const struct {
    std::size_t offset;
    float value;
  } floats[] = {{20, 0.5f},  {24, 0.4f},  {28, 0.8f},  {32, float(std::numbers::pi / 2)},
                {36, 0.25f}, {44, 200},   {48, 260},   {52, 30},
                {56, 40},    {60, -1},    {64, 2},     {68, -3},
                {72, 4},     {76, 0.5f},  {80, 1},     {84, 0.2f},
                {88, 0.3f},  {92, 1.5f},  {96, 2.5f},  {100, 3.5f},
                {104, 0.6f}, {120, 0.7f}, {124, 0.1f}, {128, 0.45f}};
  for (const auto& c : floats) EXPECT_EQ(F32(r.bytes, c.offset), c.value) << "offset " << c.offset;

  // Booleans are single bytes; the reserved word and the padding stay zero.
  EXPECT_EQ(r.bytes[40], 1);
  EXPECT_EQ(r.bytes[132], 1);
  // Bytes 8 to 11 are the reserved word; 41 to 43 and 133 to 135 fill up the words whose first
  // byte is a boolean.
  for (std::size_t at : {8, 9, 10, 11, 41, 42, 43, 133, 134, 135}) EXPECT_EQ(r.bytes[at], 0) << "byte " << at;
}

TEST(ParticleCompiler, UnlistedFieldsAreZeroAndArchiveDefaultsToData) {
  const auto r = CompileParticleScript("# nothing but a comment\n\nEmitRate = 5\n", "min.pss.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.archive, "data");
  std::vector<std::uint8_t> expected(136, 0);
  // The rate is a four-byte word at 16; 5 fits in its lowest byte, so the other three stay zero.
  expected[16] = 5;
  EXPECT_EQ(r.bytes, expected);
}

TEST(ParticleCompiler, ValueForms) {
  // Expected values are raw bits, so one table serves integers, floats, colours and booleans. A
  // blend triple packs as src | dst << 8 | op << 16: 4, 5, 2 gives 0x00020504, and 1284 is 0x0504,
  // the triple 4, 5, 0.
  const struct {
    const char* line;
    std::size_t offset;
    std::uint32_t bits;
  } cases[] = {
      {"BlendMode = opaque", 12, 1},
      {"BlendMode = alpha", 12, 1284},
      {"BlendMode = ADD", 12, 0x0104},
      {"BlendMode = multiply", 12, 0x0008},
      {"BlendMode = 0x00020504", 12, 0x00020504},
      {"BlendMode = 1284", 12, 1284},
      {"BlendMode = 4, 5, 2", 12, 0x00020504},
      {"Direction = 180deg", 32, std::bit_cast<std::uint32_t>(float(std::numbers::pi))},
      {"Spread = -45 deg", 36, std::bit_cast<std::uint32_t>(float(-std::numbers::pi / 4))},
      {"AngleEnd = 1.25", 100, std::bit_cast<std::uint32_t>(1.25f)},
      {"SpeedMin = +1e2", 44, std::bit_cast<std::uint32_t>(100.0f)},
      {"ColorEnd = #80ff00aa", 116, 0x80FF00AA},
      {"FollowMotion = 1", 40, 1},
      {"OldestOnTop = FALSE", 132, 0},
  };
  for (const auto& c : cases) {
    const auto r = CompileParticleScript(c.line, "v.pss.txt");
    ASSERT_TRUE(r.ok()) << c.line << ": " << r.error;
    // A boolean fills only one byte, so it is read alone; the rest are read as four-byte words.
    const std::uint32_t got = (c.offset == 40 || c.offset == 132) ? r.bytes[c.offset] : U32(r.bytes, c.offset);
    EXPECT_EQ(got, c.bits) << c.line;
  }
}

TEST(ParticleCompiler, ErrorsNameFileAndLine) {
  const struct {
    const char* text;
    const char* where;
    const char* says;
  } cases[] = {
      {"EmitRate = 1\nEmitRte = 2\n", "e.pss.txt:2:", "unknown field 'EmitRte'"},
      {"EmitRate = 1\n# note\nemitrate = 2\n", "e.pss.txt:3:", "first on line 1"},
      {"\nEmitRate = lots\n", "e.pss.txt:2:", "EmitRate"},
      {"EmitRate = 1.5\n", "e.pss.txt:1:", "whole number"},
      {"EmitRate = -3\n", "e.pss.txt:1:", "negative"},
      {"LifeMin = 0.4s\n", "e.pss.txt:1:", "LifeMin"},
      {"LifeMin = nan\n", "e.pss.txt:1:", "LifeMin"},
      {"SpeedMax = 1e60\n", "e.pss.txt:1:", "range"},
      {"LifeMin = 90deg\n", "e.pss.txt:1:", "only angles"},
      {"MiddlePoint = 1.5\n", "e.pss.txt:1:", "0 to 1"},
      {"ColorStart = #FF35C8\n", "e.pss.txt:1:", "#AARRGGBB"},
      {"ColorStart = #-1234567\n", "e.pss.txt:1:", "#AARRGGBB"},
      {"FollowMotion = yes\n", "e.pss.txt:1:", "true or false"},
      {"BlendMode = shiny\n", "e.pss.txt:1:", "BlendMode"},
      {"BlendMode = 4,11,0\n", "e.pss.txt:1:", "factors"},
      {"BlendMode = 4,1,5\n", "e.pss.txt:1:", "operations"},
      {"BlendMode = 4,1\n", "e.pss.txt:1:", "src,dst,op"},
      {"Spread =\n", "e.pss.txt:1:", "missing value"},
      {"archive gdata\nEmitRate = 1\narchive data\n", "e.pss.txt:3:", "repeated archive"},
      {"archive data1\n", "e.pss.txt:1:", "unknown archive"},
      {"EmitRate 5\n", "e.pss.txt:1:", "Field = value"},
  };
  for (const auto& c : cases) {
    const auto r = CompileParticleScript(c.text, "e.pss.txt");
    EXPECT_FALSE(r.ok()) << c.text;
    // A failed compile must hand back no partial record.
    EXPECT_TRUE(r.bytes.empty()) << c.text;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with file and line.
    EXPECT_EQ(r.error.rfind(c.where, 0), 0u) << c.text << " -> " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " -> " << r.error;
  }
}

// The round trip is judged on record bytes, not on text, since comments and spacing of the source
// are not in the record.
TEST(ParticleCompiler, DecompiledTextCompilesToTheSameRecord) {
  const auto full = CompileParticleScript(kFull, "full.pss.txt");
  ASSERT_TRUE(full.ok()) << full.error;

  // Values a careless printer would round: tiny, long fractions, odd blend codes.
  std::vector<std::uint8_t> odd(136, 0);
  // Copies in host byte order, which agrees with U32 on a little-endian machine. The offset must
  // leave four bytes before the end of the array.
  auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(&odd[at], &v, 4); };
  put(0, 7);
  put(4, 3);
  // The low bytes equal those of add (0x0104), so printing that name would lose the top byte.
  put(12, 0xFF000104);  // outside the tables: kept as a number
  // Six fixed decimals would print this as 0.000000.
  put(20, std::bit_cast<std::uint32_t>(1e-7f));
  put(24, std::bit_cast<std::uint32_t>(0.1f));
  put(32, std::bit_cast<std::uint32_t>(-3.14159274f));
  // A float can need nine significant digits to read back to the same bits.
  put(88, std::bit_cast<std::uint32_t>(1.0f / 3.0f));
  put(108, 0x01020304);

  for (const auto& record : {full.bytes, odd}) {
    const std::string text = DecompileParticleScript(record, "gdata");
    const auto again = CompileParticleScript(text, "again.pss.txt");
    ASSERT_TRUE(again.ok()) << again.error << "\n" << text;
    EXPECT_EQ(again.bytes, record) << text;
    EXPECT_EQ(again.archive, "gdata");
  }
}

TEST(ParticleCompiler, ShortRecordDecompilesAsZeroFilled) {
  const std::vector<std::uint8_t> shortRecord = {9, 0, 0, 0};
  const auto r = CompileParticleScript(DecompileParticleScript(shortRecord), "short.pss.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  std::vector<std::uint8_t> expected(136, 0);
  expected[0] = 9;
  EXPECT_EQ(r.bytes, expected);
}

}  // namespace
