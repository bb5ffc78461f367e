// Replay files: what is written is read back the same, and anything else is
// refused with a reason, never half-read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "persist/replay_file.h"

namespace {

using persist::Replay;
using Type = plat::InputEvent::Type;

// Builds one replay filled with distinctive values and uses it as the base for four tests. The
// first writes it, reads it back and compares the fields, and the second bounds the size of a long
// idle recording. The last two hand the reader bad input: bytes cut or altered after writing, then
// replays whose fields were spoiled before writing. The spoiled cases address frames and events by
// position, so the order in which the sample is filled matters to them.
plat::InputEvent Event(Type type) {
  plat::InputEvent e;
  e.type = type;
  return e;
}

// Values sit at the edges where a narrow or unsigned encoding would lose something: negative mouse
// positions, a key of -1, non-ASCII text, a score above 32 bits. Several are also the last
// accepted value: difficulty 2, held key 255 and front 30 pass here, while 3, 256 and 31 are
// refused further down.
Replay Sample() {
  Replay r;
  r.version = "1.4.0";
  r.profile = "Zoë Ångström-Plumber";
  r.difficulty = 2;
  r.profileLevel = 12;
  r.showStory = false;
  r.bindings = {37, 39, 38, 32, 17, 0, -1};
  r.shineTimer = 2.375f;
  r.fading = true;
  r.fadePos = 0.64f, r.fadeDir = -1;
  r.bonusBubbleTime = 21.5f;
  r.mouseX = -100, r.mouseY = 599;
  r.heldKeys = {17, 255};
  // The product is cut to its low 32 bits, so the words differ and use the whole range: i = 2
  // gives 5308871522, stored as 1013904226.
  for (std::size_t i = 0; i < r.randomWords.size(); ++i) r.randomWords[i] = std::uint32_t(i * 2654435761u);
  r.randomFront = 30;
  r.particleRandom = 0xdeadbeef;
  auto key = Event(Type::KeyDown);
  key.key = 37;
  key.shift = key.repeat = true;
  auto up = Event(Type::KeyUp);
  up.key = 37;
  up.fromPad = true;
  auto ch = Event(Type::Char);
  ch.text = "ö";
  auto move = Event(Type::MouseMove);
  move.x = 799, move.y = 0;
  auto click = Event(Type::MouseDown);
  click.x = -5, click.y = 600, click.button = 3;
  auto control = Event(Type::ClickControl);
  control.name = "b_mainmenu_startgame";
  auto added = Event(Type::PadAdded);
  added.pad = -1, added.name = "Virtual pad";
  auto button = Event(Type::PadButtonDown);
  button.pad = 4, button.padButton = plat::PadButton::DpadRight;
  auto axis = Event(Type::PadAxisMotion);
  axis.pad = 4, axis.padAxis = plat::PadAxis::RightTrigger, axis.value = -0.3f;
  r.frames.push_back({0, {}});
  r.frames.push_back({16, {key, ch, move}});
  r.frames.push_back({17, {click, control, Event(Type::Deactivate), Event(Type::Activate)}});
  // The out-of-range test reaches into this frame as frames[3], with the button at events[1] and
  // the axis at events[2]. Put new events after those.
  r.frames.push_back({100, {added, button, axis, up, Event(Type::Quit)}});
  // Frame 4 equals the number of frames, one past the last index, and must still be accepted.
  r.hashes = {{0, 0}, {2, 0xfedcba9876543210u}, {4, 42}};
  r.score = 9999999999u;
  r.lastLevel = 16;
  r.finished = true;
  return r;
}

// Compares member by member, so a field added to the event goes unchecked until it gets a line
// here. A mismatch doesn't stop the rest from being reported.
void ExpectSame(const plat::InputEvent& a, const plat::InputEvent& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.ch, b.ch);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.button, b.button);
  EXPECT_EQ(a.shift, b.shift);
  EXPECT_EQ(a.ctrl, b.ctrl);
  EXPECT_EQ(a.alt, b.alt);
  EXPECT_EQ(a.repeat, b.repeat);
  EXPECT_EQ(a.fromPad, b.fromPad);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.pad, b.pad);
  EXPECT_EQ(a.padButton, b.padButton);
  EXPECT_EQ(a.padAxis, b.padAxis);
  EXPECT_EQ(a.value, b.value);
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenIsReadBack) {
  const Replay want = Sample();
  Replay got;
  std::string error;
  ASSERT_TRUE(persist::ReadReplay(persist::WriteReplay(want), &got, &error)) << error;
  EXPECT_EQ(got.version, want.version);
  EXPECT_EQ(got.profile, want.profile);
  EXPECT_EQ(got.difficulty, want.difficulty);
  EXPECT_EQ(got.profileLevel, want.profileLevel);
  EXPECT_EQ(got.showStory, want.showStory);
  EXPECT_EQ(got.showTips, want.showTips);
  EXPECT_EQ(got.bindings, want.bindings);
  // Exact equality on floats is meant: the value has to survive bit for bit, not merely come
  // close.
  EXPECT_EQ(got.shineTimer, want.shineTimer);
  EXPECT_EQ(got.fading, want.fading);
  EXPECT_EQ(got.fadePos, want.fadePos);
  EXPECT_EQ(got.fadeDir, want.fadeDir);
  EXPECT_EQ(got.bonusBubbleTime, want.bonusBubbleTime);
  EXPECT_EQ(got.mouseX, want.mouseX);
  EXPECT_EQ(got.mouseY, want.mouseY);
  EXPECT_EQ(got.heldKeys, want.heldKeys);
  EXPECT_EQ(got.randomWords, want.randomWords);
  EXPECT_EQ(got.randomFront, want.randomFront);
  EXPECT_EQ(got.particleRandom, want.particleRandom);
  // Sizes are asserted, not just expected, because the loop indexes both lists and a shorter
  // result would be read past its end.
  ASSERT_EQ(got.frames.size(), want.frames.size());
  for (std::size_t f = 0; f < want.frames.size(); ++f) {
    EXPECT_EQ(got.frames[f].ms, want.frames[f].ms);
    ASSERT_EQ(got.frames[f].events.size(), want.frames[f].events.size());
    for (std::size_t e = 0; e < want.frames[f].events.size(); ++e)
      ExpectSame(got.frames[f].events[e], want.frames[f].events[e]);
  }
  ASSERT_EQ(got.hashes.size(), want.hashes.size());
  for (std::size_t h = 0; h < want.hashes.size(); ++h) {
    EXPECT_EQ(got.hashes[h].frame, want.hashes[h].frame);
    EXPECT_EQ(got.hashes[h].hash, want.hashes[h].hash);
  }
  EXPECT_EQ(got.score, want.score);
  EXPECT_EQ(got.lastLevel, want.lastLevel);
  EXPECT_EQ(got.finished, want.finished);
}

TEST(ReplayFile, AnHourOfQuietPlayIsSmall) {
  Replay r = Sample();
  // 60 * 60 * 60 is 216000 frames, an hour at 60 a second. Under 20000 bytes leaves less than a
  // tenth of a byte per frame, so equal quiet frames can't each be stored separately.
  r.frames.assign(60 * 60 * 60, persist::ReplayFrame{16, {}});
  EXPECT_LT(persist::WriteReplay(r).size(), 20000u);
}

TEST(ReplayFile, EveryCutAndForeignFileIsRefused) {
  const std::string good = persist::WriteReplay(Sample());
  const Replay untouched = Sample();
  // Runs from the empty file to one byte short of the whole, so a cut at any point has to be
  // noticed.
  for (std::size_t n = 0; n < good.size(); ++n) {
    Replay out = untouched;
    std::string error;
    EXPECT_FALSE(persist::ReadReplay(good.substr(0, n), &out, &error)) << n;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out.frames.size(), untouched.frames.size()) << "touched on failure";
  }
  // The label names the case in a failure message, and the last member is text that the reader's
  // error must contain.
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  std::string otherFormat = good, huge = good, flipped = good;
  // These offsets are tied to the header layout and must move with it.
  otherFormat[4] = 9;
  huge[8] = char(0x7f);  // claims a body of about two gigabytes
  // XOR with a nonzero value changes the byte whatever it held.
  flipped[good.size() / 2] ^= 0x55;
  const Case cases[] = {
      {"empty", "", "not a Drainfall replay"},
      {"text", "state 11 Playing\n", "not a Drainfall replay"},
      {"other format", otherFormat, "another format"},
      {"huge", huge, "too large"},
      {"trailing bytes", good + "x", "cut short or has bytes after"},
      {"damaged", flipped, "damaged"},
  };
  for (const Case& c : cases) {
    Replay out;
    std::string error;
    EXPECT_FALSE(persist::ReadReplay(c.bytes, &out, &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayFile, FieldsOutOfRangeAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(Replay&);
  };
  // Each entry breaks one field. NaN has its own case because it compares false with both limits,
  // so a check for "below or above" would let it through.
  const Case cases[] = {
      {"difficulty", [](Replay& r) { r.difficulty = 3; }},
      {"held key", [](Replay& r) { r.heldKeys.push_back(256); }},
      {"too many bindings", [](Replay& r) { r.bindings.assign(persist::kMaxReplayKeys + 1, 32); }},
      {"sparkle timer", [](Replay& r) { r.shineTimer = std::numeric_limits<float>::infinity(); }},
      {"random front", [](Replay& r) { r.randomFront = 31; }},
      {"pad button", [](Replay& r) { r.frames[3].events[1].padButton = plat::PadButton(plat::kPadButtonCount); }},
      {"pad axis", [](Replay& r) { r.frames[3].events[2].padAxis = plat::PadAxis(plat::kPadAxisCount); }},
      {"stick NaN", [](Replay& r) { r.frames[3].events[2].value = std::numeric_limits<float>::quiet_NaN(); }},
      {"stick beyond", [](Replay& r) { r.frames[3].events[2].value = 7.0f; }},
      {"long name", [](Replay& r) { r.profile.assign(persist::kMaxReplayText + 1, 'x'); }},
      {"hash beyond the frames", [](Replay& r) { r.hashes.back().frame = 99; }},
      {"event type", [](Replay& r) { r.frames[1].events[0].type = Type(int(Type::PadAxisMotion) + 1); }},
  };
  for (const Case& c : cases) {
    // A fresh sample each time keeps one spoiled field from hiding the next. The writer puts out
    // bad values as they are, which leaves the refusal to the reader.
    Replay r = Sample();
    c.spoil(r);
    Replay out;
    std::string error;
    EXPECT_FALSE(persist::ReadReplay(persist::WriteReplay(r), &out, &error)) << c.what;
    EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
  }
}
