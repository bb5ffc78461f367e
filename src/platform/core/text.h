#pragma once
// Text helpers shared by every layer: one case-insensitive compare (ASCII
// letters fold, nothing else) and one line splitter. Header-only, so the
// saved-data library uses them without linking the platform.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// a and b equal when ASCII letters are folded to one case.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// s with ASCII letters in lower case.
inline std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

// The lines of a text: split at "\n", a "\r" before it dropped; a last line
// without an end counts, an empty text has no lines.
inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace plat
