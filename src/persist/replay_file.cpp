/*
 * Turns a Replay into file bytes and back. WriteReplay has Body lay the fields out through a
 * Writer, compresses the result with zlib and puts a 13-byte prefix before it. ReadReplay checks
 * that prefix, inflates, and hands the body to ParseBody, which pulls the fields through a Reader
 * in the same order. The body holds no field tags, so the write and read halves must match step
 * for step. Mouse positions and hash frames are stored as differences, so both sides carry a
 * running value from one entry to the next.
 */
#include "persist/replay_file.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace persist {
namespace {

using Type = plat::InputEvent::Type;
// Four characters with no terminating zero, so sizeof gives exactly the four bytes written and
// compared.
constexpr char kMagic[4] = {'D', 'F', 'R', 'P'};
// Magic, format byte, body size, packed size: 13 bytes, with the two sizes at offsets 5 and 9.
constexpr std::size_t kPrefix = 4 + 1 + 4 + 4;
// ReadEvent refuses type numbers above this one, so an event type placed after PadAxisMotion could
// be written but not read back.
constexpr int kLastType = int(Type::PadAxisMotion);

// Key event flags, one bit each.
enum : std::uint8_t { kShift = 1, kCtrl = 2, kAlt = 4, kRepeat = 8, kFromPad = 16 };

class Writer {
 public:
  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes AC 02. The
  // do-while makes zero still take one byte.
  void Number(std::uint64_t v) {
    do {
      std::uint8_t b = v & 0x7f;
      v >>= 7;
      if (v) b |= 0x80;
      out_.push_back(char(b));
    } while (v);
  }
  // Zigzag: the sign moves to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negative
  // values stay short.
  void Signed(std::int64_t v) { Number((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
  void Text(std::string_view s) {
    Number(s.size());
    out_.append(s);
  }
  // Hashes use all their bits, so a plain eight bytes beats the seven-bit form, which could need
  // ten.
  void Fixed64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(char((v >> (8 * i)) & 0xff));
  }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

// Each read returns false on bad input, possibly with the position already moved, so callers stop
// at the first failure. The position never passes the end, which keeps the size subtractions below
// from wrapping.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Number(std::uint64_t* v) {
    std::uint64_t r = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ >= in_.size()) return false;
      const auto b = std::uint8_t(in_[pos_++]);
      r |= std::uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) {
        *v = r;
        return true;
      }
    }
    return false;  // longer than any 64-bit number
  }
  // On false the value may already have been overwritten with the number that was too large.
  bool Bounded(std::uint64_t max, std::uint64_t* v) { return Number(v) && *v <= max; }
  // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
  bool Signed(std::int64_t* v) {
    std::uint64_t u = 0;
    if (!Number(&u)) return false;
    *v = std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
    return true;
  }
  bool Int(int* v) {
    std::int64_t s = 0;
    if (!Signed(&s) || s < INT32_MIN || s > INT32_MAX) return false;
    *v = int(s);
    return true;
  }
  bool Text(std::string* s) {
    std::uint64_t n = 0;
    // The length is compared with what remains before anything is copied, so a false length cannot
    // read past the input.
    if (!Bounded(kMaxReplayText, &n) || in_.size() - pos_ < n) return false;
    s->assign(in_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool Fixed64(std::uint64_t* v) {
    if (in_.size() - pos_ < 8) return false;
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r |= std::uint64_t(std::uint8_t(in_[pos_ + i])) << (8 * i);
    pos_ += 8;
    *v = r;
    return true;
  }
  bool AtEnd() const { return pos_ == in_.size(); }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
// Does no bounds check: the caller must know that four bytes exist at this offset.
std::uint32_t Get32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  // Going through uint8_t stops a char of 0x80 or more from being sign-extended over the other
  // bytes.
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(s[at + i])) << (8 * i);
  return v;
}

// The last mouse position seen. Writer and reader both start it at 0,0 and keep it across frames,
// so the first mouse event carries its full coordinates.
struct MousePoint {
  int x = 0, y = 0;
};

// Writes only the fields that belong to the type; the others come back from ReadEvent with their
// defaults.
void WriteEvent(Writer& w, const plat::InputEvent& e, MousePoint& mouse) {
  w.Number(std::uint64_t(e.type));
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp:
      w.Signed(e.key);
      w.Number((e.shift ? kShift : 0) | (e.ctrl ? kCtrl : 0) | (e.alt ? kAlt : 0) | (e.repeat ? kRepeat : 0) |
               (e.fromPad ? kFromPad : 0));
      break;
    case Type::Char:
      w.Text(e.text);
      // Without the cast a negative char would widen to a huge number, beyond the 255 that
      // ReadEvent accepts.
      w.Number(std::uint8_t(e.ch));
      break;
    case Type::MouseMove:
    case Type::MouseDown:
    case Type::MouseUp:
      // Widened to 64 bits so the difference cannot overflow. A move from x 100 to 97 gives -3,
      // stored as the single byte 5.
      w.Signed(std::int64_t(e.x) - mouse.x);
      w.Signed(std::int64_t(e.y) - mouse.y);
      mouse = {e.x, e.y};
      if (e.type != Type::MouseMove) w.Number(std::uint64_t(e.button));
      break;
    case Type::ClickControl:
      w.Text(e.name);
      break;
    case Type::PadAdded:
      w.Signed(e.pad);
      w.Text(e.name);
      break;
    case Type::PadRemoved:
      w.Signed(e.pad);
      break;
    case Type::PadButtonDown:
    case Type::PadButtonUp:
      w.Signed(e.pad);
      w.Number(std::uint64_t(e.padButton));
      break;
    case Type::PadAxisMotion: {
      w.Signed(e.pad);
      w.Number(std::uint64_t(e.padAxis));
      std::uint32_t bits = 0;
      // The float's bits are copied as they are, so playback gets exactly the recorded value, with
      // no rounding.
      std::memcpy(&bits, &e.value, sizeof bits);
      w.Number(bits);
      break;
    }
    case Type::CloseRequest:
    case Type::Activate:
    case Type::Deactivate:
    case Type::Exposed:
    case Type::Quit:
      break;
  }
}

// On false the event may be half filled; ParseBody then drops the whole replay.
bool ReadEvent(Reader& r, plat::InputEvent* e, MousePoint& mouse) {
  std::uint64_t type = 0;
  if (!r.Bounded(kLastType, &type)) return false;
  e->type = Type(type);
  std::uint64_t n = 0;
  switch (e->type) {
    case Type::KeyDown:
    case Type::KeyUp:
      // 31 is all five flag bits set together.
      if (!r.Int(&e->key) || !r.Bounded(31, &n)) return false;
      e->shift = n & kShift, e->ctrl = n & kCtrl, e->alt = n & kAlt, e->repeat = n & kRepeat;
      e->fromPad = n & kFromPad;
      return true;
    case Type::Char:
      if (!r.Text(&e->text) || !r.Bounded(255, &n)) return false;
      e->ch = char(n);
      return true;
    case Type::MouseMove:
    case Type::MouseDown:
    case Type::MouseUp: {
      std::int64_t dx = 0, dy = 0;
      if (!r.Signed(&dx) || !r.Signed(&dy)) return false;
      const std::int64_t x = mouse.x + dx, y = mouse.y + dy;
      if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
      // The running point must move on together with the event, since the next difference counts
      // from it.
      e->x = mouse.x = int(x);
      e->y = mouse.y = int(y);
      if (e->type != Type::MouseMove) {
        if (!r.Bounded(255, &n)) return false;
        e->button = int(n);
      }
      return true;
    }
    case Type::ClickControl:
      return r.Text(&e->name);
    case Type::PadAdded:
      return r.Int(&e->pad) && r.Text(&e->name);
    case Type::PadRemoved:
      return r.Int(&e->pad);
    case Type::PadButtonDown:
    case Type::PadButtonUp:
      // The range is checked before the cast, so no button number outside the enum's count gets
      // through.
      if (!r.Int(&e->pad) || !r.Bounded(plat::kPadButtonCount - 1, &n)) return false;
      e->padButton = plat::PadButton(n);
      return true;
    case Type::PadAxisMotion: {
      if (!r.Int(&e->pad) || !r.Bounded(plat::kPadAxisCount - 1, &n)) return false;
      e->padAxis = plat::PadAxis(n);
      std::uint64_t bits = 0;
      if (!r.Bounded(0xffffffffu, &bits)) return false;
      const auto b32 = std::uint32_t(bits);
      std::memcpy(&e->value, &b32, sizeof b32);
      return e->value == e->value && e->value >= -1.0f && e->value <= 1.0f;  // no NaN, no wild stick
    }
    case Type::CloseRequest:
    case Type::Activate:
    case Type::Deactivate:
    case Type::Exposed:
    case Type::Quit:
      return true;
  }
  return false;
}

// The order of these writes is the format. Any change needs the same change in ParseBody, and a
// new kReplayFormat so that older files are refused instead of misread.
std::string Body(const Replay& replay) {
  Writer w;
  w.Text(replay.version);
  w.Text(replay.profile);
  w.Number(replay.difficulty);
  w.Number(replay.profileLevel);
  w.Number((replay.showStory ? 1 : 0) | (replay.showTips ? 2 : 0));
  w.Number(replay.bindings.size());
  for (int key : replay.bindings) w.Signed(key);
  // No count goes first: the array's size is fixed, so the reader knows how many words follow.
  for (std::uint32_t word : replay.randomWords) w.Number(word);
  w.Number(replay.randomFront);
  w.Number(replay.particleRandom);
  for (float f : {replay.shineTimer, replay.fadePos, replay.fadeDir, replay.bonusBubbleTime}) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    w.Number(bits);
  }
  w.Number(replay.fading ? 1 : 0);
  w.Signed(replay.mouseX);
  w.Signed(replay.mouseY);
  w.Number(replay.heldKeys.size());
  for (int key : replay.heldKeys) w.Number(std::uint64_t(std::uint32_t(key)));
  w.Number(replay.frames.size());
  MousePoint mouse;
  for (const ReplayFrame& f : replay.frames) {
    w.Number(f.ms);
    w.Number(f.events.size());
    for (const plat::InputEvent& e : f.events) WriteEvent(w, e, mouse);
  }
  w.Number(replay.hashes.size());
  std::uint32_t frame = 0;
  for (const ReplayHash& h : replay.hashes) {
    // Hashes at frames 60, 120 and 180 are stored as 60, 60, 60. A step backwards would wrap to a
    // huge number, which the reader refuses.
    w.Number(h.frame - frame);  // written in frame order
    frame = h.frame;
    w.Fixed64(h.hash);
  }
  w.Number(replay.score);
  w.Number(replay.lastLevel);
  w.Number(replay.finished ? 1 : 0);
  // Bytes() returns a reference, so without the move the whole body would be copied.
  return std::move(w.Bytes());
}

// Fills a local Replay and moves it out only after the last check, which is how a failure leaves
// *out untouched.
bool ParseBody(std::string_view body, Replay* out, std::string* error) {
  Reader r(body);
  auto fail = [&](const char* what) {
    *error = std::string("the replay is damaged (") + what + ")";
    return false;
  };
  Replay replay;
  std::uint64_t n = 0;
  if (!r.Text(&replay.version) || !r.Text(&replay.profile)) return fail("header");
  if (!r.Bounded(2, &n)) return fail("difficulty");
  replay.difficulty = std::uint8_t(n);
  if (!r.Bounded(255, &n)) return fail("profile level");
  replay.profileLevel = std::uint8_t(n);
  if (!r.Bounded(3, &n)) return fail("settings");
  replay.showStory = n & 1, replay.showTips = n & 2;
  if (!r.Bounded(kMaxReplayKeys, &n)) return fail("key bindings");
  replay.bindings.resize(n);
  for (int& key : replay.bindings)
    if (!r.Int(&key)) return fail("key bindings");
  for (std::uint32_t& word : replay.randomWords) {
    if (!r.Bounded(0xffffffffu, &n)) return fail("random state");
    word = std::uint32_t(n);
  }
  // Keeps the value between 0 and 30, a valid index into the 31 words.
  if (!r.Bounded(replay.randomWords.size() - 1, &n)) return fail("random state");
  replay.randomFront = std::uint8_t(n);
  if (!r.Bounded(0xffffffffu, &n)) return fail("random state");
  replay.particleRandom = std::uint32_t(n);
  for (float* f : {&replay.shineTimer, &replay.fadePos, &replay.fadeDir, &replay.bonusBubbleTime}) {
    if (!r.Bounded(0xffffffffu, &n)) return fail("timers");
    const auto bits = std::uint32_t(n);
    std::memcpy(f, &bits, sizeof bits);
    // Any 32-bit pattern passes the bound above, including infinities and NaN, so the float itself
    // is tested too.
    if (!std::isfinite(*f)) return fail("timers");
  }
  if (!r.Bounded(1, &n)) return fail("timers");
  replay.fading = n == 1;
  if (!r.Int(&replay.mouseX) || !r.Int(&replay.mouseY)) return fail("mouse");
  if (!r.Bounded(kMaxReplayKeys, &n)) return fail("held keys");
  replay.heldKeys.resize(n);
  for (int& key : replay.heldKeys) {
    if (!r.Bounded(255, &n)) return fail("held keys");
    key = int(n);
  }
  std::uint64_t frames = 0;
  if (!r.Bounded(kMaxReplayFrames, &frames)) return fail("frame count");
  // Every frame takes at least two bytes: no count can ask for more than the body holds.
  if (frames > body.size() / 2) return fail("frame count");
  replay.frames.resize(frames);
  MousePoint mouse;
  // One budget for all frames: each frame's count is bounded by what is left, so the subtraction
  // below cannot wrap.
  std::uint64_t eventsLeft = kMaxReplayEvents;
  for (ReplayFrame& f : replay.frames) {
    std::uint64_t events = 0;
    if (!r.Bounded(0xffffffffu, &n) || !r.Bounded(eventsLeft, &events)) return fail("frame");
    eventsLeft -= events;
    f.ms = std::uint32_t(n);
    for (std::uint64_t i = 0; i < events; ++i) {
      plat::InputEvent e;
      if (!ReadEvent(r, &e, mouse)) return fail("input event");
      // The list grows as events are really read, so a large false count reserves no memory up
      // front.
      f.events.push_back(std::move(e));
    }
  }
  std::uint64_t hashes = 0;
  // A hash's frame may be anything from 0 to the frame count inclusive, hence the extra one.
  if (!r.Bounded(frames + 1, &hashes)) return fail("hash count");
  replay.hashes.resize(hashes);
  std::uint64_t frame = 0;
  for (ReplayHash& h : replay.hashes) {
    // The step is checked before it is added, so the sum cannot wrap around and slip under the
    // limit.
    if (!r.Number(&n) || n > frames || (frame += n) > frames || !r.Fixed64(&h.hash)) return fail("hash");
    h.frame = std::uint32_t(frame);
  }
  if (!r.Number(&replay.score) || !r.Bounded(255, &n)) return fail("outcome");
  replay.lastLevel = std::uint8_t(n);
  if (!r.Bounded(1, &n)) return fail("outcome");
  replay.finished = n == 1;
  if (!r.AtEnd()) return fail("bytes after the end");
  *out = std::move(replay);
  return true;
}

}  // namespace

// An empty string means that compression failed; a successful result has at least the prefix.
std::string WriteReplay(const Replay& replay) {
  const std::string body = Body(replay);
  // Goes in as the room available, the worst case for this body, and comes back as the bytes
  // really used, to which the buffer is then cut.
  uLongf packedSize = compressBound(uLong(body.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.data()),
                uLong(body.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};  // only on running out of memory
  packed.resize(packedSize);
  std::string file(kMagic, sizeof kMagic);
  file.push_back(char(kReplayFormat));
  Put32(file, std::uint32_t(body.size()));
  Put32(file, std::uint32_t(packed.size()));
  return file + packed;
}

bool ReadReplay(std::string_view bytes, Replay* out, std::string* error) {
  // The length test comes first: every fixed offset read below relies on it, as does the
  // subtraction of kPrefix.
  if (bytes.size() < kPrefix || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    *error = "not a Drainfall replay";
    return false;
  }
  if (std::uint8_t(bytes[4]) != kReplayFormat) {
    *error = "a replay of another format (" + std::to_string(std::uint8_t(bytes[4])) + ")";
    return false;
  }
  const std::uint32_t bodySize = Get32(bytes, 5), packedSize = Get32(bytes, 9);
  // Checked before the body is allocated, so a false size cannot ask for gigabytes.
  if (bodySize > kMaxReplayBody) {
    *error = "the replay is too large";
    return false;
  }
  if (packedSize != bytes.size() - kPrefix) {
    *error = "the replay is cut short or has bytes after its end";
    return false;
  }
  std::string body(bodySize, '\0');
  // Goes in as the buffer's size and comes back as the bytes produced. A longer result makes
  // uncompress fail; a shorter one is caught by comparing the two.
  uLongf got = bodySize;
  if (uncompress(reinterpret_cast<Bytef*>(body.data()), &got, reinterpret_cast<const Bytef*>(bytes.data() + kPrefix),
                 uLong(packedSize)) != Z_OK ||
      got != bodySize) {
    *error = "the replay is damaged (it does not inflate)";
    return false;
  }
  return ParseBody(body, out, error);
}

}  // namespace persist
