/*
 * Turns the text of the share screen's description into a ShareDescription. Reader hands out one
 * line per call, so the order of the calls in ParseShareDescription is the file format. The first
 * problem clears valid and is kept with its line number; after that the reading calls take no more
 * lines and give zeros or empty strings, so the parser can run on without a check after each step.
 */
#include "share/share_description.h"

#include <algorithm>
#include <charconv>

#include "platform/core/text.h"

namespace share {

namespace {

class Reader {
 public:
  Reader(const std::string& text, ShareDescription& d, bool (*exists)(const std::string&))
      : d_(d), exists_(exists), lines_(plat::SplitLines(text)) {}

  void Fail(const std::string& why) {
    // pos_ has already moved past the line just read, so it is that line's number counted from 1.
    if (d_.valid) d_.problem = why + " (line " + std::to_string(pos_) + ")";
    d_.valid = false;
  }

  bool NextLine(std::string& out) {
    if (!d_.valid) return false;
    if (pos_ >= lines_.size()) {
      ++pos_;
      Fail("the description ends early");
      return false;
    }
    std::string line = lines_[pos_++];
    line.erase(0, line.find_first_not_of(' '));
    out = std::move(line);
    return true;
  }

  // A line of decimal integers separated by single spaces.
  std::vector<int> Numbers(int count) {
    // Filled to count from the start, so callers may index it even after a failure.
    std::vector<int> values(count, 0);
    std::string line;
    if (!NextLine(line)) return values;
    if (line.empty()) {
      Fail("an empty line where numbers belong");
      return values;
    }
    std::size_t p = 0;
    for (int i = 0; i < count; ++i) {
      std::size_t end = line.find(' ', p);
      if (end == std::string::npos) end = line.size();
      // With "10 20" and four numbers wanted, p is 6 at the third, past the size of 5. The min
      // holds it at 5, so the field comes out empty and fails, as does one between two spaces.
      const std::string field = line.substr(std::min(p, line.size()), end - std::min(p, line.size()));
      p = end + 1;
      int v = 0;
      auto [q, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
      if (field.empty() || ec != std::errc() || q != field.data() + field.size()) {
        Fail("'" + field + "' is not a number");
        v = 0;
      }
      values[i] = v;
    }
    return values;
  }

  std::string Path() {
    std::string line;
    if (!NextLine(line)) return "";
    if (!exists_ || !exists_(line)) Fail("no such file: " + line);
    return line;
  }

  std::string Text() {
    std::string line;
    NextLine(line);
    return line;
  }

  Rect RectLine() {
    const auto v = Numbers(4);
    return Rect{v[0], v[1], v[2], v[3]};
  }

 private:
  ShareDescription& d_;
  bool (*exists_)(const std::string&);
  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
};

}  // namespace

ShareDescription ParseShareDescription(const std::string& text, bool (*exists)(const std::string& path)) {
  ShareDescription d;
  d.valid = true;
  Reader r(text, d, exists);
  d.buttonCount = r.Numbers(1)[0];
  if (d.valid && d.buttonCount < 1) r.Fail("there must be at least the exit button");
  d.background = r.Path();
  // The count includes the exit button: 3 means two file buttons here and the exit after them. A
  // failed read ends the loop, however large the count.
  for (int i = 0; d.valid && i < d.buttonCount - 1; ++i) {
    ButtonDescription b;
    b.hover = r.RectLine();
    b.normal = r.RectLine();
    b.disabled = b.normal;
    b.normalImage = r.Path();
    b.hoverImage = r.Path();
    b.disabledImage = b.normalImage;
    b.target = r.Path();
    d.buttons.push_back(b);
  }
  if (d.valid) {
    ButtonDescription e;
    e.exit = true;
    e.target = "exit";
    e.hover = r.RectLine();
    e.normal = r.RectLine();
    e.disabled = r.RectLine();
    e.normalImage = r.Path();
    e.hoverImage = r.Path();
    e.disabledImage = r.Path();
    d.buttons.push_back(e);
  }
  const auto centre = r.Numbers(2);
  d.countdownX = centre[0];
  d.countdownY = centre[1];
  // 25 seconds are held at 10 and stored as 100 tenths.
  const int seconds = r.Numbers(1)[0];
  // A negative count-down would never end: treat it as none. A longer one than
  // an hour is held at an hour (and seconds * 10 can no longer overflow).
  d.countdown = std::clamp(seconds, 0, kMaxCountdownSeconds) * 10;
  const auto c = r.Numbers(3);
  // The first number goes into the lowest byte and the top byte is full: 255 128 0 gives
  // 0xFF0080FF.
  d.countdownColor =
      std::uint32_t(c[0] & 0xFF) | (std::uint32_t(c[1] & 0xFF) << 8) | (std::uint32_t(c[2] & 0xFF) << 16) | 0xFF000000u;
  // Only the exact word TRUE counts, and only then is a line with the size read.
  d.ownTextSize = r.Text() == "TRUE";
  // Digits taller than the screen would only make the font huge.
  if (d.ownTextSize) d.textSize = std::min(r.Numbers(1)[0], kMaxTextSize);
  return d;
}

}  // namespace share
