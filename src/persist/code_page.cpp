#include "persist/code_page.h"

#include <cstdint>
#include <optional>

namespace persist {
namespace {

// Windows-1252's 0x80..0x9F; 0 where it assigns nothing.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The next UTF-8 character of text from at (moved past it); nullopt for a
// broken sequence (at moves one byte on).
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int more = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) more = 1, c = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) more = 2, c = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) more = 3, c = lead & 0x07;
  if (more == 0 || at + std::size_t(more) >= text.size()) {
    ++at;
    return std::nullopt;
  }
  for (int i = 1; i <= more; ++i) {
    const auto b = static_cast<unsigned char>(text[at + std::size_t(i)]);
    if ((b & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    c = (c << 6) | (b & 0x3F);
  }
  at += std::size_t(more) + 1;
  return c;
}

// The file's byte for a character, nullopt when it has none. Control
// characters are no part of a name.
std::optional<unsigned char> ByteOf(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
  if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool CanHold(std::string_view character) {
  if (character.empty()) return false;
  std::size_t at = 0;
  const auto c = NextCharacter(character, at);
  return c && at == character.size() && ByteOf(*c);
}

std::string ToFileText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto c = NextCharacter(utf8, at);
    // Control characters pass as they are: the file kept whatever it was given.
    if (c && *c < 0x20) out += char(*c);
    else if (c && *c == 0x7F) out += char(0x7F);
    else if (const auto b = c ? ByteOf(*c) : std::nullopt) out += char(*b);
    else out += '?';
  }
  return out;
}

std::string FromFileText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80 || b >= 0xA0) AppendUtf8(out, b);
    else if (kHigh[b - 0x80] != 0) AppendUtf8(out, kHigh[b - 0x80]);
    else out += '?';
  }
  return out;
}

}  // namespace persist
