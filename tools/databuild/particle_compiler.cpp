#include "databuild/particle_compiler.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace databuild {
namespace {

enum class Type {
  Int,       // int32, any sign
  Count,     // int32, not negative
  Blend,     // uint32 blend code
  Float,     // float, any finite value
  Angle,     // float radians; "deg" suffix for degrees
  Fraction,  // float in 0..1
  Bool,      // one byte
  Color,     // uint32 0xAARRGGBB
};

// How the source writes each field; where its bytes go is the particle
// code's own table (a name it lacks does not compile).
struct Field {
  const char* name;
  Type type;
  std::size_t offset = particles::FindScriptField(name)->offset;
  std::size_t size = particles::FindScriptField(name)->size;
};

// The fields a source may set, in the order of the record's bytes (Reserved stays 0).
constexpr Field kFields[] = {
    {"FirstFrame", Type::Count},       {"LastFrame", Type::Int},          {"BlendMode", Type::Blend},
    {"EmitRate", Type::Count},         {"EmitDuration", Type::Float},     {"LifeMin", Type::Float},
    {"LifeMax", Type::Float},          {"Direction", Type::Angle},        {"Spread", Type::Angle},
    {"FollowMotion", Type::Bool},      {"SpeedMin", Type::Float},         {"SpeedMax", Type::Float},
    {"GravityMin", Type::Float},       {"GravityMax", Type::Float},       {"RadialMin", Type::Float},
    {"RadialMax", Type::Float},        {"TangentialMin", Type::Float},    {"TangentialMax", Type::Float},
    {"ScaleStart", Type::Float},       {"ScaleMiddle", Type::Float},      {"ScaleEnd", Type::Float},
    {"ScaleVariance", Type::Fraction}, {"AngleStart", Type::Angle},       {"AngleMiddle", Type::Angle},
    {"AngleEnd", Type::Angle},         {"AngleVariance", Type::Fraction}, {"ColorStart", Type::Color},
    {"ColorMiddle", Type::Color},      {"ColorEnd", Type::Color},         {"ColorVariance", Type::Fraction},
    {"AlphaVariance", Type::Fraction}, {"MiddlePoint", Type::Fraction},   {"OldestOnTop", Type::Bool},
};

struct BlendName {
  const char* name;
  std::uint32_t code;
};
// A code holds the source factor in its lowest byte, then the destination factor, then the
// operation. 1284 is 0x0504, so "alpha" means the same as "4,5,0", and "add" (0x0104) the same as
// "4,1,0".
constexpr BlendName kBlendNames[] = {{"opaque", 1}, {"alpha", 1284}, {"add", 0x0104}, {"multiply", 0x0008}};
constexpr int kFactorCount = 11;    // zero .. saturated source alpha
constexpr int kOperationCount = 5;  // add .. maximum

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A '#' opens a comment, except the one that starts a colour value.
std::string_view StripComment(std::string_view value) {
  // A # in first place is stepped over before the search: "#80FF0000 # red" is cut at the second #
  // and "0.5 # half" at its only one. The blank left before the cut is for the caller to trim.
  std::size_t from = 0;
  while (from < value.size() && (value[from] == ' ' || value[from] == '\t')) ++from;
  if (from < value.size() && value[from] == '#') ++from;
  const std::size_t hash = value.find('#', from);
  return hash == std::string_view::npos ? value : value.substr(0, hash);
}

// Returns 64 bits so that callers can test against the int32 or uint32 range before narrowing.
// Text that is not a number to its last character gives nullopt. Base 16 accepts a leading 0x,
// which from_chars itself does not skip.
std::optional<std::int64_t> ParseInteger(std::string_view s, int base = 10) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// from_chars also reads "inf" and "nan", hence the isfinite test.
std::optional<double> ParseReal(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsHexNumber(std::string_view s) { return s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'); }

// Parses one value into its 4 (or 1) bytes; returns an explanation on failure.
std::optional<std::string> ParseValue(const Field& f, std::string_view v, std::uint32_t* out) {
  // The empty optional means success, and *out is written only then. v must come trimmed, since a
  // space on either side of a number makes it fail.
  switch (f.type) {
    case Type::Int:
    case Type::Count: {
      auto n = ParseInteger(v);
      if (!n || *n < INT32_MIN || *n > INT32_MAX) return "expected a whole number";
      if (f.type == Type::Count && *n < 0) return "must not be negative";
      *out = std::uint32_t(std::int32_t(*n));
      return std::nullopt;
    }
    case Type::Blend: {
      for (const auto& b : kBlendNames)
        if (SameWord(v, b.name)) {
          *out = b.code;
          return std::nullopt;
        }
      if (v.find(',') != std::string_view::npos) {
        std::int64_t parts[3];
        std::size_t start = 0;
        for (int i = 0; i < 3; ++i) {
          std::size_t comma = v.find(',', start);
          // The first two parts must end at a comma and the third must not: "4,5" fails at i = 1
          // and "4,5,0,1" at i = 2.
          if ((i < 2) != (comma != std::string_view::npos)) return "expected src,dst,op";
          if (comma == std::string_view::npos) comma = v.size();
          auto n = ParseInteger(Trim(v.substr(start, comma - start)));
          if (!n) return "expected src,dst,op";
          parts[i] = *n;
          start = comma + 1;
        }
        // Each part needs its own check, since one above 255 would spill into the next byte when
        // they are packed below.
        if (parts[0] < 0 || parts[0] >= kFactorCount || parts[1] < 0 || parts[1] >= kFactorCount)
          return "blend factors run from 0 to " + std::to_string(kFactorCount - 1);
        if (parts[2] < 0 || parts[2] >= kOperationCount)
          return "blend operations run from 0 to " + std::to_string(kOperationCount - 1);
        *out = std::uint32_t(parts[0]) | (std::uint32_t(parts[1]) << 8) | (std::uint32_t(parts[2]) << 16);
        return std::nullopt;
      }
      auto n = IsHexNumber(v) ? ParseInteger(v, 16) : ParseInteger(v);
      if (!n || *n < 0 || *n > UINT32_MAX) return "expected opaque, alpha, add, multiply, a code or src,dst,op";
      *out = std::uint32_t(*n);
      return std::nullopt;
    }
    case Type::Float:
    case Type::Angle:
    case Type::Fraction: {
      bool degrees = false;
      // Asking for more than 3 characters keeps a bare "deg" from counting as a suffix; it then
      // fails as a number. "90 deg" becomes 90 after the trim and about 1.5708 radians below.
      if (v.size() > 3 && SameWord(v.substr(v.size() - 3), "deg")) {
        if (f.type != Type::Angle) return "only angles take 'deg'";
        degrees = true;
        v = Trim(v.substr(0, v.size() - 3));
      }
      auto d = ParseReal(v);
      if (!d) return "expected a number";
      if (degrees) *d = *d * std::numbers::pi / 180.0;
      const float x = float(*d);
      // 1e39 is finite as a double but too large for a float, so the range is tested again after
      // narrowing.
      if (!std::isfinite(x)) return "number out of range";
      if (f.type == Type::Fraction && (x < 0 || x > 1)) return "expected a number from 0 to 1";
      *out = std::bit_cast<std::uint32_t>(x);
      return std::nullopt;
    }
    case Type::Bool:
      if (SameWord(v, "true") || v == "1") *out = 1;
      else if (SameWord(v, "false") || v == "0") *out = 0;
      else return "expected true or false";
      return std::nullopt;
    case Type::Color: {
      if (v.size() != 9 || v[0] != '#') return "expected a colour #AARRGGBB";
      // Every digit is checked first because ParseInteger would also take a sign or a 0x prefix:
      // "#0x123456" has the right length and would otherwise pass as 0x00123456.
      for (char c : v.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return "expected a colour #AARRGGBB";
      auto n = ParseInteger(v.substr(1), 16);
      if (!n) return "expected a colour #AARRGGBB";
      *out = std::uint32_t(*n);
      return std::nullopt;
    }
  }
  return "unsupported field";
}

// Least significant byte first, whatever the machine's own order: 0x0504 is stored as 04 05 00 00.
// b must already reach at + 4.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(b[at + i]) << (8 * i);
  return v;
}

// Without a precision, to_chars writes the fewest digits that still identify the float: 0.1 and
// not 0.100000001.
std::string ShortestFloat(float x) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, ec == std::errc() ? end : buf);
}

std::string Hex8(std::uint32_t v, const char* prefix) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%08X", prefix, unsigned(v));
  return buf;
}

// Prefers a name, then the three parts, then hex. 1284 gives "alpha", 0x00010504 gives "4,5,1",
// and 0x0B gives "0x0000000B", because 11 is no valid factor. The top byte must be 0 for the
// three-part form, which has no place for it.
std::string BlendText(std::uint32_t code) {
  for (const auto& b : kBlendNames)
    if (b.code == code) return b.name;
  const std::uint32_t src = code & 0xFF, dst = (code >> 8) & 0xFF, op = (code >> 16) & 0xFF;
  if ((code >> 24) == 0 && src < kFactorCount && dst < kFactorCount && op < kOperationCount)
    return std::to_string(src) + "," + std::to_string(dst) + "," + std::to_string(op);
  return Hex8(code, "0x");
}

}  // namespace

ParticleCompileResult CompileParticleScript(std::string_view text, std::string_view fileName) {
  ParticleCompileResult result;
  std::vector<std::uint8_t> bytes(kParticleRecordSize, 0);
  // Line on which each field was first set. Lines count from 1, so 0 means not seen.
  int seenOn[std::size(kFields)] = {};
  int archiveLine = 0;
  auto fail = [&](int line, const std::string& message) {
    result.bytes.clear();
    result.error = std::string(fileName) + ":" + std::to_string(line) + ": " + message;
    return result;
  };

  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view raw = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;

    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    const std::size_t eq = line.find('=');
    // The archive line is the one form without an equals sign. It may stand before, between or
    // after the fields, and may be missing: no check after the loop asks for it.
    if (eq == std::string_view::npos) {
      const std::string_view words = Trim(line.substr(0, line.find('#')));
      const std::size_t gap = words.find_first_of(" \t");
      if (gap == std::string_view::npos || words.substr(0, gap) != "archive")
        return fail(lineNo, "expected 'Field = value' or 'archive data|gdata'");
      const std::string_view name = Trim(words.substr(gap));
      if (name != "data" && name != "gdata")
        return fail(lineNo, "unknown archive '" + std::string(name) + "' (data or gdata)");
      if (archiveLine) return fail(lineNo, "repeated archive line (first on line " + std::to_string(archiveLine) + ")");
      archiveLine = lineNo;
      result.archive = std::string(name);
      continue;
    }

    const std::string_view name = Trim(line.substr(0, eq));
    const std::string_view value = Trim(StripComment(line.substr(eq + 1)));
    std::size_t index = std::size(kFields);
    for (std::size_t i = 0; i < std::size(kFields); ++i)
      if (SameWord(name, kFields[i].name)) index = i;
    if (index == std::size(kFields)) return fail(lineNo, "unknown field '" + std::string(name) + "'");
    const Field& field = kFields[index];
    if (seenOn[index])
      return fail(lineNo, std::string("repeated field ") + field.name + " (first on line " +
                              std::to_string(seenOn[index]) + ")");
    seenOn[index] = lineNo;
    if (value.empty()) return fail(lineNo, std::string("missing value for ") + field.name);

    std::uint32_t v = 0;
    if (auto why = ParseValue(field, value, &v))
      return fail(lineNo, "bad value '" + std::string(value) + "' for " + field.name + ": " + *why);
    // A one-byte field must not go through Put32, which would also zero the three bytes after it
    // and could wipe fields set earlier.
    if (field.size == 1) bytes[field.offset] = std::uint8_t(v);
    else Put32(bytes, field.offset, v);
  }
  result.bytes = std::move(bytes);
  return result;
}

std::string DecompileParticleScript(std::span<const std::uint8_t> bytes, std::string_view archive) {
  // Bytes beyond the record size are ignored and missing ones read as 0, so input of any length
  // gives a full script.
  std::uint8_t record[kParticleRecordSize] = {};
  for (std::size_t i = 0; i < bytes.size() && i < kParticleRecordSize; ++i) record[i] = bytes[i];

  std::string out = "archive " + std::string(archive) + "\n";
  for (const auto& f : kFields) {
    const std::uint32_t v = Get32(record, f.offset);
    std::string value;
    switch (f.type) {
      case Type::Int:
      case Type::Count:
        value = std::to_string(std::int32_t(v));
        break;
      case Type::Blend:
        value = BlendText(v);
        break;
      case Type::Float:
      case Type::Angle:
      case Type::Fraction:
        // Angles come out as plain radians, without "deg", which is how ParseValue reads a bare
        // number.
        value = ShortestFloat(std::bit_cast<float>(v));
        break;
      case Type::Bool:
        // Looks at its own byte, because v also holds the three bytes that follow. Any value but 0
        // counts as true.
        value = record[f.offset] ? "true" : "false";
        break;
      case Type::Color:
        value = Hex8(v, "#");
        break;
    }
    std::string name = f.name;
    // Pads the names so the equals signs line up. resize also cuts, so a name longer than 14 would
    // lose its end; the longest in the table has 13.
    name.resize(14, ' ');
    out += name + " = " + value + "\n";
  }
  return out;
}

}  // namespace databuild
