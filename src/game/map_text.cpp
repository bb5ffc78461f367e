/*
 * Translates between MapData and a line-based text form. ParseMapText cuts the text into lines,
 * Tokens cuts a line into words, and the keyword decides whether the words are plain values or go
 * through Fields as name=value pairs. The helpers report trouble by throwing LineError, which
 * ParseMapText catches in one place to add the source name and line number. Records are gathered
 * in file order and reversed at the end, while MapToText walks the arrays backwards, so the two
 * undo each other.
 */
#include "game/map_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

// A type of its own, so that the catch in ParseMapText turns only faults in the text into
// messages; other exceptions, such as running out of memory, pass through.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits a line into tokens at blanks outside double quotes; '#' outside
// quotes ends the line. Quotes stay in the token for the value parser.
std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuote = false, has = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuote) {
      cur.push_back(c);
      // Copies the escaped character together with its backslash, so the quote in \" does not end
      // the string. The pair is decoded later by ParseString.
      if (c == '\\' && i + 1 < line.size()) cur.push_back(line[++i]);
      else if (c == '"') inQuote = false;
      continue;
    }
    if (c == '#') break;
    // The carriage return counts as a blank because lines are split at the newline alone; text
    // with Windows line ends would otherwise keep it in the last token.
    if (c == ' ' || c == '\t' || c == '\r') {
      if (has) out.push_back(cur), cur.clear(), has = false;
      continue;
    }
    // A quote may open in the middle of a token, which keeps image="a b" in one piece despite the
    // blank.
    if (c == '"') inQuote = true;
    cur.push_back(c);
    has = true;
  }
  if (inQuote) throw LineError("a string has no closing quote");
  if (has) out.push_back(cur);
  return out;
}

std::int32_t ParseInt(std::string_view s, std::string_view what) {
  std::int32_t v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // from_chars stops at the first character it cannot use, so p != end is what refuses "12x". A
  // value beyond 32 bits comes back through ec. A leading plus sign or blank is not accepted
  // either.
  if (s.empty() || ec != std::errc() || p != end)
    throw LineError(std::string(what) + ": '" + std::string(s) + "' is not a 32-bit whole number");
  return v;
}

// A position the game accepts (map_file.h): anything further out is refused
// here, not when the level is played.
std::int32_t ParsePosition(std::string_view s, std::string_view what) {
  const std::int32_t v = ParseInt(s, what);
  if (v < -kMaxMapCoordinate || v > kMaxMapCoordinate)
    throw LineError(std::string(what) + ": " + std::to_string(v) + " is outside -" + std::to_string(kMaxMapCoordinate) +
                    ".." + std::to_string(kMaxMapCoordinate) + ", which the game refuses");
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "text" with \" \\ and \xHH escapes. A zero byte cannot be stored (the game
// would cut the string there), and the length byte limits it to 255.
std::string ParseString(std::string_view s, std::string_view what) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"')
    throw LineError(std::string(what) + " must be a string in double quotes");
  std::string out;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '\\') {
      // Stays zero when the backslash is the last character before the closing quote, which then
      // falls through to the unknown escape error.
      const char e = i + 2 < s.size() ? s[i + 1] : '\0';
      if (e == '"' || e == '\\') {
        out.push_back(e);
        ++i;
        continue;
      }
      // Both digits must lie before the closing quote. In "\x41" the size is 6 and i is 1, so 4 <
      // 5 holds and the result is 4 * 16 + 1 = 65, the letter A.
      if (e == 'x' && i + 3 < s.size() - 1 && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0) {
        c = static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
        if (c == '\0') throw LineError(std::string(what) + ": a string cannot hold a zero byte");
        out.push_back(c);
        i += 3;
        continue;
      }
      throw LineError(std::string(what) + ": unknown escape (use \\\", \\\\ or \\xHH)");
    }
    if (c == '\0') throw LineError(std::string(what) + ": a string cannot hold a zero byte");
    out.push_back(c);
  }
  // Measured after decoding, so \x41 counts as one byte and not four.
  if (out.size() > 255) throw LineError(std::string(what) + " is longer than 255 bytes");
  return out;
}

std::string QuoteString(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    // Where char is signed, bytes from 0x80 up are negative; without this cast they would pass the
    // wrong range test and print as more than two hex digits.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20 || u >= 0x7f) {
      // The longest text is a backslash, an x, two digits and the terminator, which is 5 bytes.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

// name=value fields after the keyword; "path" takes the rest of the line.
struct Fields {
  std::map<std::string, std::string> values;
  std::vector<std::string> path;
  bool hasPath = false;

  // Takes the tokens of one line, keyword included, and the field names that keyword accepts.
  // Values are stored as raw text; they are checked only when Int, Position, Str or Points asks
  // for them.
  Fields(const std::vector<std::string>& tokens, std::initializer_list<const char*> allowed) {
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      const std::string& t = tokens[i];
      const auto eq = t.find('=');
      // The split is at the first '=', so a value may contain further ones, as an image name
      // could. An empty name is refused.
      if (eq == std::string::npos || eq == 0) throw LineError("'" + t + "' is not a name=value field");
      const std::string name = t.substr(0, eq);
      if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; }) == allowed.end())
        throw LineError("unknown field '" + name + "' for " + tokens[0]);
      if (values.count(name) || (name == "path" && hasPath)) throw LineError("field '" + name + "' given twice");
      if (name == "path") {
        hasPath = true;
        // Both "path=1,2 3,4" and "path= 1,2 3,4" work. Since everything after it is taken as
        // points, path has to be the last field: a later "z=3" would fail as a bad point.
        if (eq + 1 < t.size()) path.push_back(t.substr(eq + 1));
        path.insert(path.end(), tokens.begin() + std::ptrdiff_t(i) + 1, tokens.end());
        break;
      }
      values[name] = t.substr(eq + 1);
    }
  }
  // Without a fallback the field is required; with one, a missing field gives the fallback, but a
  // field that is present must still be a valid number.
  std::int32_t Int(const char* name, std::optional<std::int32_t> fallback = std::nullopt) const {
    const auto it = values.find(name);
    if (it == values.end()) {
      if (!fallback) throw LineError(std::string("field '") + name + "' is missing");
      return *fallback;
    }
    return ParseInt(it->second, name);
  }
  std::int32_t Position(const char* name) const {
    const auto it = values.find(name);
    if (it == values.end()) throw LineError(std::string("field '") + name + "' is missing");
    return ParsePosition(it->second, name);
  }
  std::string Str(const char* name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : ParseString(it->second, name);
  }
  std::vector<MapPoint> Points() const {
    // The binary form keeps the number of points in a single byte.
    if (path.size() > 255) throw LineError("a path holds at most 255 points");
    std::vector<MapPoint> pts;
    for (const std::string& p : path) {
      const auto comma = p.find(',');
      if (comma == std::string::npos) throw LineError("path point '" + p + "' is not x,y");
      // The split is at the first comma, so "1,2,3" leaves "2,3" for y, which is not a number and
      // is refused.
      pts.push_back({ParsePosition(std::string_view(p).substr(0, comma), "path x"),
                     ParsePosition(std::string_view(p).substr(comma + 1), "path y")});
    }
    return pts;
  }
};

}  // namespace

MapTextResult ParseMapText(std::string_view text, std::string_view sourceName) {
  MapData m;
  // Collected in file order, reversed into game order at the end.
  std::vector<BlockInfo> blocks;
  std::vector<ExtraInfo> extras;
  std::vector<MonsterInfo> monsters;
  std::map<std::string, bool> seen;
  std::size_t lineNo = 0;
  try {
    std::size_t pos = 0;
    // The test includes text.size() so that a last line without a newline is still read. Setting
    // pos to text.size() + 1 after it ends the loop.
    while (pos <= text.size()) {
      const std::size_t nl = text.find('\n', pos);
      const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
      ++lineNo;
      const std::vector<std::string> t = Tokens(line);
      if (t.empty()) continue;
      const std::string& key = t[0];
      // Checks a header line that takes n values. Each keyword but "param" may appear once; params
      // pile up in the order they are written.
      auto single = [&](std::size_t n) {
        if (key != "param" && seen[key]) throw LineError("'" + key + "' given twice");
        seen[key] = true;
        if (t.size() != n + 1) throw LineError("'" + key + "' takes " + std::to_string(n) + " value(s)");
      };
      if (key == "title") {
        single(1);
        m.Info.Title = ParseString(t[1], "title");
      } else if (key == "width") {
        single(1);
        m.Info.Width = ParseInt(t[1], "width");
      } else if (key == "height") {
        single(1);
        m.Info.Height = ParseInt(t[1], "height");
      } else if (key == "param") {
        single(1);
        m.Info.Params.push_back(ParseString(t[1], "param"));
      } else if (key == "background") {
        single(1);
        m.Info.Background = ParseString(t[1], "background");
      } else if (key == "block") {
        const Fields f(t, {"x", "y", "z", "kind", "image"});
        if (f.hasPath) throw LineError("unknown field 'path' for block");
        // Members of a braced list are evaluated from left to right, so with several bad fields
        // the leftmost one here is reported.
        blocks.push_back({f.Position("x"), f.Position("y"), f.Int("z", 0), f.Int("kind"), f.Str("image")});
      } else if (key == "extra") {
        // 21 tokens are the keyword and its 20 bytes.
        if (t.size() != 21) throw LineError("'extra' takes 20 hex bytes");
        ExtraInfo x;
        for (std::size_t i = 0; i < 20; ++i) {
          const std::string& h = t[i + 1];
          if (h.size() != 2 || HexDigit(h[0]) < 0 || HexDigit(h[1]) < 0)
            throw LineError("'" + h + "' is not a two-digit hex byte");
          x.Bytes[i] = static_cast<std::uint8_t>(HexDigit(h[0]) * 16 + HexDigit(h[1]));
        }
        extras.push_back(x);
      } else if (key == "start") {
        const Fields f(t, {"x", "y", "z", "step", "path"});
        monsters.push_back({f.Position("x"), f.Position("y"), f.Int("z", 0), kStartKind, f.Int("step", 1), f.Points()});
      } else if (key == "monster") {
        const Fields f(t, {"x", "y", "z", "kind", "step", "path"});
        monsters.push_back(
            {f.Position("x"), f.Position("y"), f.Int("z", 0), f.Int("kind"), f.Int("step", 1), f.Points()});
        // The pushed record needs no removal, because an error discards the whole map. Refusing -1
        // here leaves 'start' as the one way to write that record.
        if (monsters.back().Kind == kStartKind) throw LineError("write the character's start as a 'start' line");
      } else {
        throw LineError("unknown keyword '" + key + "'");
      }
    }
  } catch (const LineError& e) {
    return {std::nullopt, std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + e.what()};
  }
  // Path points are reversed as well as the records: a path written A B C is stored as C B A, as
  // LoadMap would store it.
  for (auto& e : monsters) std::reverse(e.Path.begin(), e.Path.end());
  m.Blocks.assign(blocks.rbegin(), blocks.rend());
  m.Extras.assign(extras.rbegin(), extras.rend());
  m.Monsters.assign(monsters.rbegin(), monsters.rend());
  return {std::move(m), {}};
}

std::string MapToText(const MapData& m) {
  std::string out = "# records in file order\n";
  out += "title " + QuoteString(m.Info.Title) + "\n";
  out += "width " + std::to_string(m.Info.Width) + "\n";
  out += "height " + std::to_string(m.Info.Height) + "\n";
  // Parameters keep their order in both directions; only records and path points are reversed.
  for (const std::string& p : m.Info.Params) out += "param " + QuoteString(p) + "\n";
  out += "background " + QuoteString(m.Info.Background) + "\n";
  for (auto b = m.Blocks.rbegin(); b != m.Blocks.rend(); ++b)
    out += "block x=" + std::to_string(b->X) + " y=" + std::to_string(b->Y) + " z=" + std::to_string(b->Z) +
           " kind=" + std::to_string(b->Kind) + " image=" + QuoteString(b->ImageName) + "\n";
  for (auto x = m.Extras.rbegin(); x != m.Extras.rend(); ++x) {
    out += "extra";
    for (const std::uint8_t v : x->Bytes) {
      // Exactly a blank, two digits and the terminator.
      char buf[4];
      std::snprintf(buf, sizeof buf, " %02X", v);
      out += buf;
    }
    out += "\n";
  }
  for (auto e = m.Monsters.rbegin(); e != m.Monsters.rend(); ++e) {
    const bool start = e->Kind == kStartKind;
    out += start ? "start" : "monster";
    out += " x=" + std::to_string(e->X) + " y=" + std::to_string(e->Y) + " z=" + std::to_string(e->Z);
    if (!start) out += " kind=" + std::to_string(e->Kind);
    out += " step=" + std::to_string(e->Step);
    // Written last because the parser takes the rest of the line as points. An empty path is left
    // out, and a missing field reads back as an empty path.
    if (!e->Path.empty()) {
      out += " path=";
      for (auto p = e->Path.rbegin(); p != e->Path.rend(); ++p)
        out += (p == e->Path.rbegin() ? "" : " ") + std::to_string(p->X) + "," + std::to_string(p->Y);
    }
    out += "\n";
  }
  return out;
}

}  // namespace game
