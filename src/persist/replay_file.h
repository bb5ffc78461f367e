#pragma once
// A recorded game: where it started (the build, the player, the difficulty,
// the random generator's state) and, frame by frame, the milliseconds the
// frame lasted and the input events it received. Replaying those into the
// same build gives the same game; the state hashes stored beside them say
// where a replay first went another way.
//
// The file: "DFRP", a format byte, the body's length before and after
// compression (32 bits each, little-endian), then the body deflated (zlib).
// The body is a run of unsigned LEB128 numbers and length-prefixed strings:
// the header, the frames (events delta-coded against the previous mouse
// point) and the hashes (frame numbers delta-coded). docs/formats.md has it
// field by field.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/events.h"

namespace persist {

constexpr std::uint8_t kReplayFormat = 1;
// What a reader accepts: a replay of the longest game is far below these;
// a file beyond them is refused before it is inflated.
constexpr std::size_t kMaxReplayBody = 32u << 20;   // bytes after inflating
constexpr std::size_t kMaxReplayFrames = 4u << 20;  // about 19 hours at 60 frames a second
constexpr std::size_t kMaxReplayEvents = 1u << 20;  // in all frames together
constexpr std::size_t kMaxReplayText = 256;         // any string inside
constexpr std::size_t kMaxReplayKeys = 256;         // key bindings, keys held

struct ReplayFrame {
  std::uint32_t ms = 0;  // the clock's step into this frame
  std::vector<plat::InputEvent> events;
};

struct ReplayHash {
  std::uint32_t frame = 0;  // the frame after which the state was hashed
  std::uint64_t hash = 0;
};

struct Replay {
  // Where the game started: the moment the difficulty was chosen.
  std::string version;  // the build that recorded it
  std::string profile;  // the player's name
  std::uint8_t difficulty = 0;
  std::uint8_t profileLevel = 1;  // the highest level the profile could pick on the level map
  bool showStory = true, showTips = true;
  std::vector<int> bindings;                    // the key bindings, Config.cfg's order
  std::array<std::uint32_t, 31> randomWords{};  // the random generator
  std::uint8_t randomFront = 3;
  std::uint32_t particleRandom = 0;  // the effects' own generator (the picture, not the game)
  float shineTimer = 0;              // seconds until the next menu sparkle
  bool fading = false;               // the screens' transition: running, where, which way
  float fadePos = 0, fadeDir = 1;
  float bonusBubbleTime = 0;  // seconds until a bonus bubble: its clock runs on from game to game
  int mouseX = 0, mouseY = 0;
  std::vector<int> heldKeys;  // virtual-key codes held down

  std::vector<ReplayFrame> frames;
  std::vector<ReplayHash> hashes;
  // The outcome as the recording game saw it.
  std::uint64_t score = 0;
  std::uint8_t lastLevel = 0;
  bool finished = false;  // the last level was won (not lost, not left)
};

// The file's bytes.
std::string WriteReplay(const Replay& replay);
// False with a reason a player can read for anything that is not a whole,
// well-formed replay of this format: short, foreign, damaged, too large,
// trailing bytes, fields out of range. *out is left as it was on failure.
bool ReadReplay(std::string_view bytes, Replay* out, std::string* error);

}  // namespace persist
