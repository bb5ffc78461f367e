/*
 * Checks sound from the written bytes up to the mixer. The first tests read WAV and XM files back
 * field by field, and measure the generated effects for length, level and repeatability. The
 * fixture then writes the generated sounds to a temporary folder once, and the platform tests load
 * them through names spelled the way the game spells them. Those tests run with and without an
 * opened device, as handles must come out alike in both cases. The last ones load the composed
 * modules with SDL_mixer and compare its view with the module data.
 */
#include "platform/sound/sound_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include "sound/effects.h"
#include "sound/music.h"
#include "sound/synth.h"
#include "sound/wav_writer.h"
#include "sound/xm_writer.h"
#include "support/run_game.h"

namespace fs = std::filesystem;

namespace {

// Both file formats store numbers low byte first, and putting them together by hand makes the
// tests independent of the machine's byte order. The reads are unchecked: the caller has to know
// that the bytes are there.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
std::string Text(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
  return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// Binary mode keeps the bytes as they are; text mode may alter line ends on some platforms.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// The sound files are made once for the whole suite: the data builder's output
// in a temporary Sounds/ folder, plus a few files of our own.
class SoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Never reach for a real device, even when run by hand.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The folder has to exist before the first call of Sounds(), which builds its path from it.
    temp_ = std::make_unique<testing_support::TempDir>();
    fs::create_directories(Sounds());
    // The generated bytes are kept beside the files, so tests can inspect them directly and use
    // their names and count.
    effects_ = new std::vector<sound::SoundFile>(sound::SynthesiseEffects());
    music_ = new std::vector<sound::SoundFile>(sound::ComposeMusic());
    for (const auto& [name, bytes] : *effects_) WriteFile(Sounds() / name, bytes);
    for (const auto& [name, bytes] : *music_) WriteFile(Sounds() / name, bytes);
    // Ten seconds of silence: long enough never to end while a test looks at it.
    WriteFile(Sounds() / "long.wav", sound::EncodeWav(std::vector<float>(10 * sound::kSampleRate, 0.0f)));
    std::ofstream(Sounds() / "broken.wav") << "RIFF, but nothing after it";
    // Folders where files belong (SDL_mixer crashed on a folder for music).
    fs::create_directories(Sounds() / "folder.xm");
    fs::create_directories(Sounds() / "folder.wav");
  }
  static void TearDownTestSuite() {
    delete effects_;
    delete music_;
    temp_.reset();
  }
  static fs::path Sounds() { return temp_->Path() / "Sounds"; }
  // The game names files its own way: backslashes and any case.
  static std::string GameName(const std::string& file) {
    // Turns "long.wav" into a path ending in /SOUNDS\LONG.WAV while the file on disk is
    // Sounds/long.wav, so each load through this name also tests the lookup.
    std::string upper = file;
    // The lambda takes an unsigned char because toupper is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return temp_->Path().generic_string() + "/SOUNDS\\" + upper;
  }

  static inline std::unique_ptr<testing_support::TempDir> temp_;
  static inline std::vector<sound::SoundFile>* effects_ = nullptr;
  static inline std::vector<sound::SoundFile>* music_ = nullptr;
};

// ---- WAV files -------------------------------------------------------------

TEST(WavWriterTest, HeaderDescribesMono16BitPcm) {
  const std::vector<std::uint8_t> wav = sound::EncodeWav(std::vector<float>(100, 0.0f));
  // 100 samples of two bytes follow a 44-byte header.
  ASSERT_EQ(wav.size(), 44u + 200u);
  EXPECT_EQ(Text(wav, 0, 4), "RIFF");
  // The RIFF size leaves out the tag and the size field itself: 244 - 8 = 236.
  EXPECT_EQ(U32(wav, 4), wav.size() - 8);
  EXPECT_EQ(Text(wav, 8, 8), "WAVEfmt ");
  EXPECT_EQ(U32(wav, 16), 16u);
  EXPECT_EQ(U16(wav, 20), 1u);  // PCM
  EXPECT_EQ(U16(wav, 22), 1u);  // mono
  EXPECT_EQ(U32(wav, 24), 44100u);
  // Bytes a second: 44100 samples of 2 bytes. The next field is the size of one frame, 2 bytes for
  // one channel.
  EXPECT_EQ(U32(wav, 28), 88200u);
  EXPECT_EQ(U16(wav, 32), 2u);
  EXPECT_EQ(U16(wav, 34), 16u);
  EXPECT_EQ(Text(wav, 36, 4), "data");
  EXPECT_EQ(U32(wav, 40), 200u);
}

TEST(WavWriterTest, SamplesAreScaledAndClipped) {
  // Both ends are held at the same distance from zero, so -3 gives -32767 and not -32768. NaN has
  // no order, so a plain clamp may let it through; it has to become silence.
  const struct {
    float in;
    std::int16_t out;
  } cases[] = {{0.0f, 0}, {0.5f, 16384}, {-0.5f, -16384}, {1.0f, 32767}, {3.0f, 32767}, {-3.0f, -32767}, {NAN, 0}};
  std::vector<float> in;
  for (const auto& c : cases) in.push_back(c.in);
  const std::vector<std::uint8_t> wav = sound::EncodeWav(in);
  // Sample i starts at byte 44 + 2 x i. The cast to a signed type brings the negative values back.
  for (std::size_t i = 0; i < in.size(); ++i)
    EXPECT_EQ(static_cast<std::int16_t>(U16(wav, 44 + 2 * i)), cases[i].out) << "sample " << cases[i].in;
}

TEST(WavWriterTest, NormalisePeakLeavesSilenceAlone) {
  // The peak is measured by size, not by sign: here it is the -0.4, so the gain is 0.8 / 0.4 = 2
  // and 0.1 becomes 0.2. Silence has a peak of 0, and dividing by that would fill the buffer with
  // NaN.
  std::vector<float> loud = {0.1f, -0.4f, 0.2f}, silent = {0.0f, 0.0f};
  sound::NormalisePeak(loud, 0.8f);
  sound::NormalisePeak(silent, 0.8f);
  EXPECT_FLOAT_EQ(loud[1], -0.8f);
  EXPECT_FLOAT_EQ(loud[0], 0.2f);
  EXPECT_EQ(silent, (std::vector<float>{0.0f, 0.0f}));
}

// ---- the effects -----------------------------------------------------------

TEST_F(SoundTest, EveryEffectOfTheBankIsMadeAsAValidWav) {
  const std::set<std::string> expected = {
      "bonus1.wav",     "bonus2.wav",        "bonus3.wav",  "bonus4.wav",  "bonus5.wav",  "bonus6.wav",
      "bonus7.wav",     "bonus8.wav",        "bonus9.wav",  "bonus10.wav", "bonus11.wav", "gameover.wav",
      "startlevel.wav", "stagecomplete.wav", "fireoff.wav", "die.wav",     "bite.wav",    "clap.wav",
      "booble.wav",     "tube.wav",          "jump.wav",    "dead.wav",    "fire1.wav",   "fire_big.wav",
      "fire_long.wav",  "fire2.wav",         "check.wav"};
  std::set<std::string> made;
  for (const auto& [name, bytes] : *effects_) {
    // insert reports false for a name already in the set, which catches duplicates that the
    // comparison of sets at the end cannot see.
    EXPECT_TRUE(made.insert(name).second) << "twice: " << name;
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, even when loading fails. The decoded buffer is a separate
    // allocation and goes back through SDL_FreeWAV.
    ASSERT_NE(
        SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &buffer, &length),
        nullptr)
        << name << ": " << SDL_GetError();
    SDL_FreeWAV(buffer);
    EXPECT_EQ(format.freq, 44100) << name;
    EXPECT_EQ(format.channels, 1) << name;
    EXPECT_EQ(format.format, AUDIO_S16LSB) << name;
    // Short and punchy: a click at least, a jingle at most.
    const double seconds = length / 2.0 / 44100.0;
    // length counts bytes, two to a sample, so the lower bound of 0.03 s is 2646 bytes.
    EXPECT_GT(seconds, 0.03) << name;
    EXPECT_LT(seconds, 3.0) << name;
  }
  EXPECT_EQ(made, expected);
}

TEST_F(SoundTest, EffectsAreLevelledAndDoNotClip) {
  // The starting values lie at the opposite ends, so the first effect replaces them as long as its
  // level lies between 0 and 1.
  float quietest = 1.0f, loudest = 0.0f;
  for (const auto& [name, bytes] : *effects_) {
    sound::Buffer samples;
    // Skips the 44-byte header; the i + 1 test keeps U16 from reading past the end if the size
    // were odd.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
      samples.push_back(static_cast<std::int16_t>(U16(bytes, i)) / 32768.0f);
    const float peak = sound::Peak(samples);
    // RMS follows perceived loudness better than the peak does: two effects with equal peaks can
    // still sound very different. The limit of 1.45 on the ratio at the end is about 3.2 dB.
    const float rms = sound::LoudestRms(samples, 0.05, 44100.0);
    EXPECT_GT(peak, 0.3f) << name;
    EXPECT_LT(peak, 0.95f) << name;  // headroom: no effect sits at the clipping edge
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  // None much louder than the rest: within about 3 dB of each other.
  EXPECT_LT(loudest / quietest, 1.45f);
}

TEST_F(SoundTest, SynthesisIsRepeatable) {
  // Makes everything a second time in the same process and compares it byte for byte. Noise taken
  // from an unseeded source, or state left over from the first run, would show here.
  EXPECT_EQ(sound::SynthesiseEffects(), *effects_);
  EXPECT_EQ(sound::ComposeMusic(), *music_);
}

// ---- XM modules ------------------------------------------------------------

sound::XmModule TinyModule() {
  // A small module with an awkward value in each place: one pattern played twice, so that song
  // length and pattern count differ, a loop that does not start at 0, and samples at both 16-bit
  // limits.
  sound::XmModule m;
  m.name = "tiny";
  m.channels = 4;
  m.speed = 6;
  m.bpm = 125;
  m.patterns.emplace_back(4, 4);
  m.order = {0, 0};
  sound::XmInstrument ins;
  ins.name = "beep";
  ins.sample.data = {0, 100, -100, 32767, -32768, 5};
  ins.sample.loop = sound::XmLoop::Forward;
  ins.sample.loopStart = 2;
  ins.sample.loopLength = 3;
  ins.volumeEnvelope.points = {{0, 64}, {10, 32}};
  ins.volumeEnvelope.sustain = 1;
  m.instruments.push_back(ins);
  return m;
}

TEST(XmWriterTest, HeaderFields) {
  sound::XmModule m = TinyModule();
  m.restart = 1;
  const std::vector<std::uint8_t> xm = sound::WriteXm(m);
  EXPECT_EQ(Text(xm, 0, 17), "Extended Module: ");
  EXPECT_EQ(Text(xm, 17, 4), "tiny");
  // The name field is 20 bytes long, so this marker follows at 17 + 20 = 37.
  EXPECT_EQ(xm[37], 0x1A);
  EXPECT_EQ(U16(xm, 58), 0x0104u);
  // The size counts from its own position, so the patterns begin at 60 + 276 = 336, the offset
  // used by the tests below.
  EXPECT_EQ(U32(xm, 60), 276u);
  // Counts the entries of the order list, which names the single pattern twice; the pattern count
  // further down is 1.
  EXPECT_EQ(U16(xm, 64), 2u);  // song length
  EXPECT_EQ(U16(xm, 66), 1u);  // restart
  EXPECT_EQ(U16(xm, 68), 4u);  // channels
  EXPECT_EQ(U16(xm, 70), 1u);  // patterns
  EXPECT_EQ(U16(xm, 72), 1u);  // instruments
  EXPECT_EQ(U16(xm, 74), 1u);  // linear frequencies
  EXPECT_EQ(U16(xm, 76), 6u);
  EXPECT_EQ(U16(xm, 78), 125u);
}

// The first cell of a one-row, one-channel pattern, as written.
std::vector<std::uint8_t> CellBytes(const sound::XmCell& cell, sound::XmPacking packing) {
  // Builds the smallest module that can hold the cell and cuts its bytes out of the written file,
  // so the packing is tested through the public writer.
  sound::XmModule m;
  m.channels = 1;
  m.patterns.emplace_back(1, 1);
  m.patterns[0].At(0, 0) = cell;
  m.order = {0};
  const std::vector<std::uint8_t> xm = sound::WriteXm(m, packing);
  const std::size_t pattern = 60 + 276;
  // The pattern header takes 9 bytes: its length in 4, the packing type in 1, the row count in 2
  // and the data size in 2. These are EXPECTs because an ASSERT returns without a value and does
  // not compile here.
  EXPECT_EQ(U32(xm, pattern), 9u);
  EXPECT_EQ(U16(xm, pattern + 5), 1u);
  const std::size_t size = U16(xm, pattern + 7);
  return std::vector<std::uint8_t>(xm.begin() + static_cast<long>(pattern + 9),
                                   xm.begin() + static_cast<long>(pattern + 9 + size));
}

TEST(XmWriterTest, CellsPackOnlyWhatTheyHold) {
  using B = std::vector<std::uint8_t>;
  // The mask is 0x80 plus one bit for each field present: 1 note, 2 instrument, 4 volume, 8
  // effect, 16 parameter. Note, instrument and volume give 0x80 + 7 = 0x87; volume and parameter
  // give 0x80 + 4 + 16 = 0x94. An unpacked cell starts with its note, and since notes end at 97
  // the high bit tells the two forms apart.
  const struct {
    sound::XmCell cell;
    B packed;
  } cases[] = {
      {{}, B{0x80}},
      {{49, 0, 0, 0, 0}, B{0x81, 49}},
      {{49, 3, 0x40, 0, 0}, B{0x87, 49, 3, 0x40}},
      {{sound::kXmKeyOff, 0, 0, 0, 0}, B{0x81, 97}},
      {{0, 0, 0, 0x0F, 0x20}, B{0x98, 0x0F, 0x20}},
      {{0, 0, 0x30, 0, 0x01}, B{0x94, 0x30, 0x01}},
      // A full cell is cheaper unpacked: five bytes, no mask.
      {{49, 3, 0x40, 0x08, 0x80}, B{49, 3, 0x40, 0x08, 0x80}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellBytes(c.cell, sound::XmPacking::Packed), c.packed) << int(c.packed[0]);
    const sound::XmCell& x = c.cell;
    // Unpacked cells write all five fields, zeros included.
    EXPECT_EQ(CellBytes(c.cell, sound::XmPacking::Unpacked), (B{x.note, x.instrument, x.volume, x.effect, x.param}));
  }
}

TEST(XmWriterTest, InstrumentAndDeltaEncodedSample) {
  const sound::XmModule m = TinyModule();
  const std::vector<std::uint8_t> xm = sound::WriteXm(m);
  const std::size_t pattern = 60 + 276;
  // The instrument follows the pattern's 9-byte header and its data, whose size is read from the
  // file because packing changes it.
  const std::size_t ins = pattern + 9 + U16(xm, pattern + 7);
  EXPECT_EQ(U32(xm, ins), 263u);
  EXPECT_EQ(Text(xm, ins + 4, 4), "beep");
  EXPECT_EQ(U16(xm, ins + 27), 1u);   // samples
  EXPECT_EQ(U32(xm, ins + 29), 40u);  // sample header size
  // Each envelope point takes four bytes, two for the tick and two for the level.
  EXPECT_EQ(U16(xm, ins + 129), 0u);  // first envelope point (tick 0, level 64)
  EXPECT_EQ(U16(xm, ins + 131), 64u);
  EXPECT_EQ(xm[ins + 225], 2u);       // volume points
  EXPECT_EQ(xm[ins + 227], 1u);       // sustain point
  // Bit 1 turns the envelope on and bit 2 its sustain point, so both together read 3.
  EXPECT_EQ(xm[ins + 233] & 3u, 3u);  // envelope on, with sustain

  const std::size_t sh = ins + 263;
  // Loop positions are converted to bytes like the length: start 2 becomes 4 and length 3 becomes
  // 6.
  EXPECT_EQ(U32(xm, sh), 12u);     // lengths count bytes: 6 frames of 16 bits
  EXPECT_EQ(U32(xm, sh + 4), 4u);  // loop start
  EXPECT_EQ(U32(xm, sh + 8), 6u);  // loop length
  // 0x01 is the forward loop and 0x10 marks 16-bit data.
  EXPECT_EQ(xm[sh + 14], 0x11);    // forward loop, 16-bit

  // Undo the delta coding and compare.
  const std::size_t data = sh + 40;
  // The sample data is the last thing in the file, so an exact size shows that nothing was added
  // or dropped.
  ASSERT_EQ(xm.size(), data + 12);
  std::int16_t value = 0;
  for (std::size_t i = 0; i < m.instruments[0].sample.data.size(); ++i) {
    // Each stored value is the difference from the frame before, and the sum must wrap at 16 bits.
    // The step from 32767 to -32768 is -65535, which is stored as 1; adding 1 to 32767 and casting
    // gives -32768 again.
    value = static_cast<std::int16_t>(value + static_cast<std::int16_t>(U16(xm, data + 2 * i)));
    EXPECT_EQ(value, m.instruments[0].sample.data[i]) << "frame " << i;
  }
}

TEST(XmWriterTest, TunedSamplesPlayMiddleCOnC4) {
  const struct {
    double rate, hz;
  } cases[] = {{8363.0, 261.6256}, {44100.0, 261.6256}, {44100.0, 44100.0 / 128}, {22050.0, 1000.0}};
  for (const auto& c : cases) {
    sound::XmSample s;
    sound::TuneSample(s, c.rate, c.hz);
    // C-4 plays the sample at 8363 Hz, moved by the transpose and finetune.
    const double playback = 8363.0 * std::pow(2.0, (s.relativeNote + s.finetune / 128.0) / 12.0);
    // For a 44100 Hz sample of 261.6256 Hz the playback rate must come to about 44100, which is
    // some 28.78 semitones above 8363 Hz. That is split into whole semitones and 128ths of one.
    const double sounding = c.hz * playback / c.rate;
    // 1200 cents make an octave. One finetune step is 100 / 128, about 0.78 cents, so rounding to
    // the nearest step stays well within the 1 cent allowed.
    EXPECT_NEAR(1200.0 * std::log2(sounding / 261.6256), 0.0, 1.0) << c.rate << " Hz sample of " << c.hz;
  }
}

TEST(XmWriterTest, DurationFollowsSpeedAndTempoChanges) {
  // A tick lasts 2.5 / tempo seconds and a row lasts speed ticks, so speed 6 at tempo 125 gives 6
  // x 0.02 = 0.12 s. A change stays in force for the second pass: with speed 3 from row 32 on, 32
  // rows take 0.12 s and the other 96 take 0.06 s, 9.6 s together.
  const struct {
    int speedRow;    // row of an F03 (speed 3), -1 for none
    int tempoRow;    // row of an FFA (tempo 250), -1 for none
    double seconds;  // for two passes over one 64-row pattern
  } cases[] = {
      {-1, -1, 2 * 64 * 0.12},
      {32, -1, 32 * 0.12 + 96 * 0.06},
      {-1, 0, 128 * 0.06},
      {0, 0, 128 * 0.03},
  };
  for (const auto& c : cases) {
    sound::XmModule m;
    m.patterns.emplace_back(64, 8);
    m.order = {0, 0};
    // Effect 0x0F serves both settings: parameters below 0x20 set the speed, larger ones the
    // tempo, so 3 and 250 are told apart by value alone.
    if (c.speedRow >= 0) m.patterns[0].At(c.speedRow, 0) = {0, 0, 0, 0x0F, 3};
    // The tempo goes into channel 1 so that it can share row 0 with a speed change in channel 0.
    if (c.tempoRow >= 0) m.patterns[0].At(c.tempoRow, 1) = {0, 0, 0, 0x0F, 250};
    EXPECT_NEAR(sound::XmDuration(m), c.seconds, 1e-9) << c.speedRow << "/" << c.tempoRow;
  }
}

// ---- the platform layer ----------------------------------------------------

enum class Mode { Device, NoDevice };

// Runs the same test twice, once after Init and once on a system that was never initialised.
class SoundSystemModes : public SoundTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    if (GetParam() == Mode::Device) sound_.Init();  // may come up silent: that is allowed
  }
  plat::SoundSystem sound_;
};

// Without a device the bank must look exactly the same: handles never depend on it.
TEST_P(SoundSystemModes, HandlesAndHarmlessCalls) {
  for (const auto& [name, bytes] : *effects_) EXPECT_GE(sound_.LoadEffect(GameName(name)), 0) << name;
  for (const auto& [name, bytes] : *music_) EXPECT_GE(sound_.LoadMusic(GameName(name)), 0) << name;
  const int effect = sound_.LoadEffect(GameName("long.wav"));
  // Handles count up from 0 in load order, so this one equals the number of effects loaded before
  // it. The modules loaded in between must not use up effect handles.
  EXPECT_EQ(effect, static_cast<int>(effects_->size()));
  EXPECT_EQ(sound_.LoadEffect(GameName("missing.wav")), -1);
  EXPECT_EQ(sound_.LoadEffect(GameName("broken.wav")), -1);
  EXPECT_EQ(sound_.LoadMusic(GameName("missing.xm")), -1);
  // A folder with the right ending exists on disk, so a check for existence alone would let it
  // through to the decoder.
  EXPECT_EQ(sound_.LoadMusic(GameName("folder.xm")), -1);
  EXPECT_EQ(sound_.LoadEffect(GameName("folder.wav")), -1);

  // None of these handles belongs to anything loaded, below and above the range. The calls must
  // give -1 or false, or do nothing, in both modes.
  EXPECT_EQ(sound_.PlayEffect(-1), -1);
  EXPECT_EQ(sound_.PlayEffect(1000), -1);
  sound_.StopVoice(-1);
  sound_.SetVoiceVolume(-1, 100);
  EXPECT_FALSE(sound_.VoicePlaying(-1));
  sound_.PlayMusic(-1);
  sound_.StopMusic(-1);
  sound_.SetMusicVolume(7, 100);
  sound_.SetMusicLooping(-3, true);
  EXPECT_FALSE(sound_.MusicPlaying(-1));

  const int voice = sound_.PlayEffect(effect);
  // Written as an equality so that one line covers both modes: a voice number with a device, -1
  // without one.
  EXPECT_EQ(voice >= 0, sound_.Available());
  EXPECT_EQ(sound_.VoicePlaying(voice), sound_.Available());
  sound_.PlayMusic(0);
  EXPECT_EQ(sound_.MusicPlaying(0), sound_.Available());

  sound_.Shutdown();
  EXPECT_FALSE(sound_.Available());
  // The handle was good a moment ago, but Shutdown must leave old handles harmless.
  EXPECT_EQ(sound_.PlayEffect(effect), -1);
  EXPECT_FALSE(sound_.MusicPlaying(0));
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundSystemModes, ::testing::Values(Mode::Device, Mode::NoDevice),
                         [](const auto& info) { return info.param == Mode::Device ? "Device" : "NoDevice"; });

// The rest needs the mixer open; under the dummy driver it is.
class SoundSystemTest : public SoundTest {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests below can count on an
    // open mixer.
    if (!sound_.Init()) GTEST_SKIP() << "audio did not come up; the silent path is covered above";
  }
  plat::SoundSystem sound_;
};

TEST_F(SoundSystemTest, RestartedEffectAndOverlappingEffects) {
  const int effect = sound_.LoadEffect(GameName("long.wav"));
  const int other = sound_.LoadEffect(GameName("gameover.wav"));
  const int first = sound_.PlayEffect(effect);
  ASSERT_GE(first, 0);
  sound_.StopVoice(first);
  EXPECT_FALSE(sound_.VoicePlaying(first));
  // The same handle must start again after a stop, as stopping a voice does not unload its effect.
  const int again = sound_.PlayEffect(effect);
  ASSERT_GE(again, 0);
  EXPECT_TRUE(sound_.VoicePlaying(again));
  const int overlap = sound_.PlayEffect(other);
  ASSERT_GE(overlap, 0);
  EXPECT_NE(overlap, again);
  // Starting another effect takes a voice of its own and must not cut off the one already
  // sounding.
  EXPECT_TRUE(sound_.VoicePlaying(again));
}

// SDL_mixer reads voice -1 as "every voice": a stray -1 must not stop or mute the rest.
TEST_F(SoundSystemTest, NoVoiceLeavesTheOthersAlone) {
  // The ten silent seconds keep this voice busy, so if it is found stopped below, the stray call
  // did it.
  const int voice = sound_.PlayEffect(sound_.LoadEffect(GameName("long.wav")));
  ASSERT_GE(voice, 0);
  sound_.SetVoiceVolume(voice, 200);
  sound_.StopVoice(-1);
  sound_.SetVoiceVolume(-1, 0);
  EXPECT_TRUE(sound_.VoicePlaying(voice));
  // Passing -1 as the volume only asks for the current one. 200 x 128 / 255 is about 100.4, so 100
  // shows that the stray 0 did not reach this voice.
  EXPECT_EQ(Mix_Volume(voice, -1), 100);
}

TEST_F(SoundSystemTest, VolumesMapOntoTheMixerRange) {
  const int effect = sound_.LoadEffect(GameName("long.wav"));
  const int voice = sound_.PlayEffect(effect);
  ASSERT_GE(voice, 0);
  // The game's 0 to 255 is scaled to the mixer's 0 to 128 and rounded to the nearest: 25 gives
  // 12.55 and so 13, and 1 gives 0.502 and so 1, which keeps the quietest setting audible. Values
  // outside the range are held at its ends.
  const struct {
    int volume, mixer;
  } cases[] = {{0, 0}, {1, 1}, {25, 13}, {128, 64}, {250, 125}, {255, 128}, {400, 128}, {-20, 0}};
  for (const auto& c : cases) {
    sound_.SetVoiceVolume(voice, c.volume);
    EXPECT_EQ(Mix_Volume(voice, -1), c.mixer) << c.volume;
  }
  // A fresh start does not inherit the last effect's volume.
  sound_.StopVoice(voice);
  // The last case above left the voice at 0, so a start that kept the old volume would be silent.
  const int next = sound_.PlayEffect(effect);
  ASSERT_GE(next, 0);
  EXPECT_EQ(Mix_Volume(next, -1), MIX_MAX_VOLUME);
}

TEST_F(SoundSystemTest, MusicVolumeIsKeptPerModule) {
  const int menu = sound_.LoadMusic(GameName("1.xm"));
  const int game = sound_.LoadMusic(GameName("2.xm"));
  ASSERT_GE(menu, 0);
  ASSERT_GE(game, 0);
  sound_.SetMusicLooping(menu, true);
  sound_.SetMusicLooping(game, true);
  // Neither module is playing yet, so both volumes have to be remembered until PlayMusic. The
  // mixer has a single music volume, and 100 and 200 turn into 50 and 100 there.
  sound_.SetMusicVolume(menu, 100);
  sound_.SetMusicVolume(game, 200);

  sound_.PlayMusic(menu);
  EXPECT_TRUE(sound_.MusicPlaying(menu));
  EXPECT_EQ(Mix_VolumeMusic(-1), 50);
  sound_.PlayMusic(game);  // one module at a time
  EXPECT_FALSE(sound_.MusicPlaying(menu));
  EXPECT_TRUE(sound_.MusicPlaying(game));
  EXPECT_EQ(Mix_VolumeMusic(-1), 100);

  // Changing a module that is not playing waits for its next start.
  sound_.SetMusicVolume(menu, 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 100);
  sound_.SetMusicVolume(game, 250);
  EXPECT_EQ(Mix_VolumeMusic(-1), 125);

  // Stopping the one that is not playing is harmless.
  sound_.StopMusic(menu);
  // Stopping must compare the handle with the module that is playing, since the mixer's own stop
  // applies to whatever sounds.
  EXPECT_TRUE(sound_.MusicPlaying(game));
  sound_.StopMusic(game);
  EXPECT_FALSE(sound_.MusicPlaying(game));
  // A second stop of the same module must do nothing.
  sound_.StopMusic(game);

  sound_.PlayMusic(menu);
  // This is the 0 set while the other module was playing, applied now that this one starts.
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_TRUE(sound_.MusicPlaying(menu));  // volume 0 still plays
}

// ---- the composed music ----------------------------------------------------

Mix_Music* LoadFromMemory(const std::vector<std::uint8_t>& bytes) {
  // The stream reads the caller's bytes in place; the 1 has the mixer close it, so there is
  // nothing to free here but the music itself.
  return Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

TEST_F(SoundSystemTest, ComposedModulesLoadAndLastAMinute) {
  const auto modules = sound::ComposeModules();
  ASSERT_EQ(modules.size(), 3u);
  for (const auto& [name, module] : modules) {
    const double seconds = sound::XmDuration(module);
    EXPECT_GE(seconds, 60.0) << name;
    // Restarting at order 0 repeats the whole song when it loops.
    EXPECT_EQ(module.restart, 0) << name;
    // Both ways of writing cells must load and last equally long, which checks the packing against
    // a real decoder and not just against our own reading of the format.
    for (sound::XmPacking packing : {sound::XmPacking::Packed, sound::XmPacking::Unpacked}) {
      Mix_Music* music = LoadFromMemory(sound::WriteXm(module, packing));
      ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
      EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD) << name;
      // The decoder counts whole seconds.
      EXPECT_NEAR(Mix_MusicDuration(music), seconds, 1.0) << name;
      Mix_FreeMusic(music);
    }
  }
}

TEST(MusicTest, ModulesAreDistinctSongsWithTheirInstruments) {
  const auto modules = sound::ComposeModules();
  std::set<std::string> names;
  std::set<int> tempos;
  for (const auto& [name, module] : modules) {
    names.insert(name);
    tempos.insert(module.bpm);
    // A floor on the number, not on the kinds: the instruments are not told apart here.
    EXPECT_GE(module.instruments.size(), 4u) << name;  // at least bass, lead, pad and a drum
    // Sections differ: a song is not one pattern on repeat.
    std::set<std::vector<std::uint8_t>> distinct;
    // Patterns are compared by their written form: each goes alone into a module that differs from
    // the next in nothing but pattern and channel count. Equal bytes then mean equal patterns, and
    // the set keeps one of each.
    for (const sound::XmPattern& p : module.patterns) {
      sound::XmModule one;
      one.channels = module.channels;
      one.patterns.push_back(p);
      distinct.insert(sound::WriteXm(one));
    }
    EXPECT_GE(distinct.size(), 6u) << name;
    for (const sound::XmInstrument& ins : module.instruments) {
      const sound::XmSample& s = ins.sample;
      EXPECT_FALSE(s.data.empty()) << name << " " << ins.name;
      if (s.loop != sound::XmLoop::None) {
        // The loop may end exactly at the last frame but not beyond it, or the player would read
        // past the sample.
        EXPECT_LE(s.loopStart + s.loopLength, s.data.size()) << ins.name;
      }
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"1.xm", "2.xm", "3.xm"}));
  // A set drops repeats, so three entries mean that no two songs share a tempo.
  EXPECT_EQ(tempos.size(), 3u);
}

}  // namespace
