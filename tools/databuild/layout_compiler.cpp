/*
 * Turns the indented text of a screen layout into JSON in one pass, stopping at the first mistake.
 * CompileLayout runs a Compiler, which checks each line for UTF-8, cuts it into words and looks up
 * kinds and keys in two constant tables. Indentation decides the parent: open_ holds the chain of
 * controls down to the last one read, and a new control hangs under the entry one level up. Styles
 * gather in a map as lines go by, so a style must stand above its first use. Helpers throw Failure
 * with a bare message, to which CompileLayout adds file and line.
 */
#include "databuild/layout_compiler.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace databuild {
namespace {

using Json = nlohmann::ordered_json;

// The GUI loader refuses deeper trees; catching it here names the line.
constexpr int kMaxDepth = 32;

// Each kind is one bit, so a row of kKeys can allow several kinds and a single & tests the match.
// kAnyKind is the sum of all nine bits (1 + 2 + ... + 256 = 511) and must grow with any kind added
// here.
enum Kind : unsigned {
  kForm = 1,
  kPanel = 2,
  kPicture = 4,
  kButton = 8,
  kLabel = 16,
  kEdit = 32,
  kListBox = 64,
  kGauge = 128,
  kCheckBox = 256,
  kAnyKind = 511,
};

struct KindName {
  const char* name;
  Kind kind;
  const char* article;  // for messages: "a button", "an edit"
};
constexpr KindName kKinds[] = {
    {"form", kForm, "a form"},           {"panel", kPanel, "a panel"}, {"picture", kPicture, "a picture"},
    {"button", kButton, "a button"},     {"label", kLabel, "a label"}, {"edit", kEdit, "an edit"},
    {"listbox", kListBox, "a list box"}, {"gauge", kGauge, "a gauge"}, {"checkbox", kCheckBox, "a check box"},
};

enum class Type { Bool, Int, Count, Positive, String, Align, Color, Look, List, Style };

// kinds is a mask of Kind bits. CompileLine refuses a key written on a control whose bit is
// absent, but skips such a key without complaint when it comes from a style.
struct Key {
  const char* name;
  Type type;
  unsigned kinds;
};
// Output order of the keys, whatever order the source gives them in.
constexpr Key kKeys[] = {
    {"visible", Type::Bool, kAnyKind},
    {"enabled", Type::Bool, kAnyKind},
    {"caption", Type::String, kAnyKind},
    {"font", Type::String, kAnyKind},
    {"font_color", Type::Color, kAnyKind},
    {"font_color2", Type::Color, kAnyKind},
    {"align", Type::Align, kAnyKind},
    {"background", Type::Look, kAnyKind},
    {"color", Type::Color, kAnyKind},
    {"fit", Type::Count, kAnyKind},
    {"idle", Type::Look, kButton},
    {"hover", Type::Look, kButton},
    {"down", Type::Look, kButton},
    {"disabled", Type::Look, kButton},
    {"checked", Type::Bool, kCheckBox},
    {"checked_look", Type::Look, kCheckBox},
    {"unchecked_look", Type::Look, kCheckBox},
    {"max", Type::Positive, kGauge},
    {"value", Type::Int, kGauge},
    {"empty", Type::Look, kGauge},
    {"full", Type::Look, kGauge},
    {"bar_color", Type::Color, kGauge},
    {"items", Type::List, kListBox},
    {"item_height", Type::Positive, kListBox},
    {"select_color", Type::Color, kListBox},
    {"text", Type::String, kEdit},
    {"max_length", Type::Count, kEdit},
    {"key_capture", Type::Bool, kEdit},
    {"style", Type::Style, kAnyKind},
};
constexpr std::size_t kKeyCount = std::size(kKeys);

using Values = std::map<std::size_t, Json>;  // key index -> value

struct Node {
  const KindName* kind = nullptr;
  std::string name;
  int left = 0, top = 0, width = 0, height = 0;
  Values values;
  std::vector<std::unique_ptr<Node>> children;
};

struct Style {
  Values values;
};

struct Failure {
  std::string message;
};

std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

bool IsName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsNameChar(c)) return false;
  return true;
}

// The whole text must be a number, so "12px" and "" both give nullopt. The plus sign is removed by
// hand because from_chars does not take one. Limiting the result to 32 bits is what lets
// CompileLine narrow it to int without loss.
std::optional<long long> ParseInt(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < INT32_MIN || v > INT32_MAX)
    return std::nullopt;
  return v;
}

// Splits a line into words; double quotes keep spaces inside one word.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      // Steps over the backslash here and over the escaped character below, so that \" does not
      // end the string. Outside quotes a backslash is an ordinary character.
      if (quoted && line[i] == '\\' && i + 1 < line.size()) ++i;
      else if (line[i] == '"') quoted = !quoted;
      ++i;
    }
    if (quoted) throw Failure{"unterminated string"};
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A value as written: a bare word, or a quoted string with \" and \\ escapes.
std::string Unquote(std::string_view raw) {
  if (raw.empty() || raw.front() != '"') {
    if (raw.find('"') != std::string_view::npos) throw Failure{"stray quote in '" + std::string(raw) + "'"};
    return std::string(raw);
  }
  std::string out;
  std::size_t i = 1;
  for (; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') break;
    if (c == '\\') {
      const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
      if (next != '"' && next != '\\') throw Failure{"unknown escape in " + std::string(raw) + " (only \\\" and \\\\)"};
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  // The closing quote must be the last character. In "a b" it sits at index 4 of 5 and passes; in
  // "a"b it sits at index 2 of 4 and the value is refused.
  if (i + 1 != raw.size()) throw Failure{"text after the closing quote in " + std::string(raw)};
  return out;
}

Json ParseValue(const Key& key, const std::string& v) {
  const std::string what = std::string("bad value '") + v + "' for " + key.name + ": ";
  switch (key.type) {
    case Type::Bool:
      if (v == "true") return true;
      if (v == "false") return false;
      throw Failure{what + "expected true or false"};
    case Type::Int:
    case Type::Count:
    case Type::Positive: {
      auto n = ParseInt(v);
      if (!n) throw Failure{what + "expected a whole number"};
      if (key.type == Type::Count && *n < 0) throw Failure{what + "must not be negative"};
      if (key.type == Type::Positive && *n <= 0) throw Failure{what + "must be above 0"};
      return *n;
    }
    case Type::String:
      return v;
    case Type::Align:
      if (v == "left" || v == "center" || v == "right") return v;
      throw Failure{what + "expected left, center or right"};
    case Type::Color: {
      bool ok = v.size() == 9 && v[0] == '#';
      for (std::size_t i = 1; ok && i < v.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(v[i]));
      if (!ok) throw Failure{what + "expected a colour #AARRGGBB"};
      std::string upper = v;
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      return upper;
    }
    case Type::Look: {
      // "btn:2" gives image btn and pattern 2; "btn" leaves colon at npos, so substr takes the
      // whole text and the pattern stays 0. "btn:" is refused, because an empty number does not
      // parse.
      const std::size_t colon = v.find(':');
      const std::string image = v.substr(0, colon);
      if (!IsName(image)) throw Failure{what + "expected image or image:pattern"};
      long long pattern = 0;
      if (colon != std::string::npos) {
        auto n = ParseInt(std::string_view(v).substr(colon + 1));
        if (!n || *n < 0) throw Failure{what + "the pattern must be a whole number from 0"};
        pattern = *n;
      }
      return Json{{"image", image}, {"pattern", pattern}};
    }
    case Type::List: {
      Json list = Json::array();
      // Without this, an empty value would give a list with one empty entry. Otherwise empty
      // entries are kept: "a||b" gives three and "a|" gives two.
      if (v.empty()) return list;
      std::size_t start = 0;
      while (true) {
        const std::size_t bar = v.find('|', start);
        list.push_back(v.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
      return list;
    }
    case Type::Style:
      return v;
  }
  throw Failure{what + "unsupported key"};
}

// Where a text stops being well-formed UTF-8 (npos when it is): the JSON
// writer refuses anything else, so a stray byte is caught with its line here.
std::size_t FirstNonUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range, narrowed against overlongs and surrogates
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return i;
    }
    for (std::size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return i;
      const auto c = static_cast<unsigned char>(s[i + k]);
      // Only the second byte has a narrowed range. ED A0 80, for example, fails at k = 1 because
      // A0 is above 0x9F. The index returned is that of the lead byte, not of the byte that broke
      // the rule.
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return i;
    }
    i += n + 1;
  }
  return std::string_view::npos;
}

// Holds the state for one layout, so each text needs a fresh object: forms, styles and names from
// an earlier text would otherwise remain.
class Compiler {
 public:
  // lineOut is set before a line is worked on, so after a throw the caller still knows where it
  // happened.
  Json Compile(std::string_view text, int* lineOut) {
    std::size_t pos = 0;
    int lineNo = 0;
    // With <= the piece after the last newline is read too, even if empty: "a\n" has size 2 and
    // gives "a" and "", after which pos is 3 and the loop ends. Blank lines do nothing, so the
    // extra one has no effect.
    while (pos <= text.size()) {
      std::size_t eol = text.find('\n', pos);
      if (eol == std::string_view::npos) eol = text.size();
      std::string_view line = text.substr(pos, eol - pos);
      pos = eol + 1;
      *lineOut = ++lineNo;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (const std::size_t bad = FirstNonUtf8(line); bad != std::string_view::npos) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", unsigned(static_cast<unsigned char>(line[bad])));
        throw Failure{"not UTF-8 text: byte " + std::string(hex) + " at column " + std::to_string(bad + 1)};
      }
      CompileLine(line, lineNo);
    }
    Json forms = Json::array();
    for (const auto& f : forms_) forms.push_back(ToJson(*f));
    return Json{{"forms", std::move(forms)}};
  }

  std::vector<LayoutControl> TakeControls() { return std::move(controls_); }

 private:
  void CompileLine(std::string_view line, int lineNo) {
    std::size_t indent = 0;
    while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) {
      if (line[indent] == '\t') throw Failure{"tab in the indentation (use two spaces a level)"};
      ++indent;
    }
    std::string_view rest = line.substr(indent);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    // Only a # at the start of the text marks a comment; further along it is plain text, as in
    // color=#FF102030. This comes before the check for even indentation, so comments may sit
    // behind any number of spaces.
    if (rest.empty() || rest.front() == '#') return;
    if (indent % 2) throw Failure{"indentation of " + std::to_string(indent) + " spaces (use two a level)"};
    const std::size_t level = indent / 2;

    const auto words = SplitWords(rest);
    if (words[0] == "style") return CompileStyle(words, level);

    const KindName* kind = nullptr;
    for (const auto& k : kKinds)
      if (words[0] == k.name) kind = &k;
    if (!kind) throw Failure{"unknown control kind '" + std::string(words[0]) + "'"};
    if (words.size() < 6)
      throw Failure{std::string("expected ") + kind->name + " <name> <left> <top> <width> <height>"};

    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->name = std::string(words[1]);
    if (!IsName(node->name)) throw Failure{"bad control name '" + node->name + "'"};
    const char* fieldNames[] = {"left", "top", "width", "height"};
    int* fields[] = {&node->left, &node->top, &node->width, &node->height};
    for (int i = 0; i < 4; ++i) {
      auto n = ParseInt(words[2 + i]);
      if (!n) throw Failure{"bad number '" + std::string(words[2 + i]) + "' for " + fieldNames[i]};
      if (i >= 2 && *n < 0) throw Failure{std::string("negative ") + fieldNames[i]};
      *fields[i] = int(*n);
    }

    Values own = ParseKeys(words, 6, /*inStyle=*/false);
    for (const auto& [index, value] : own)
      if (!(kKeys[index].kinds & kind->kind))
        throw Failure{std::string("key '") + kKeys[index].name + "' does not apply to " + kind->article};
    // The style goes in first and the control's own keys are written over it below, so with color
    // in both, the control's wins. The style key itself is never stored in the node and so does
    // not reach the JSON.
    if (auto s = own.find(StyleKey()); s != own.end()) {
      const auto style = styles_.find(s->second.get<std::string>());
      if (style == styles_.end()) throw Failure{"unknown style '" + s->second.get<std::string>() + "'"};
      // A style may serve several kinds; each control takes the keys that fit it.
      for (const auto& [index, value] : style->second.values)
        if (kKeys[index].kinds & kind->kind) node->values[index] = value;
    }
    for (auto& [index, value] : own)
      if (index != StyleKey()) node->values[index] = std::move(value);

    const std::string lower = Lowered(node->name);
    if (auto seen = names_.find(lower); seen != names_.end())
      throw Failure{"duplicate control name '" + node->name + "' (first on line " + std::to_string(seen->second) + ")"};
    // Names are unique over the whole file, not just one form, and regardless of case: OK clashes
    // with Ok. controls_ keeps the spelling of the source.
    names_[lower] = lineNo;
    controls_.push_back({node->name, lineNo});

    if (level >= std::size_t(kMaxDepth)) throw Failure{"nesting deeper than " + std::to_string(kMaxDepth) + " levels"};
    if (level == 0) {
      if (kind->kind != kForm) throw Failure{"a control outside any form (only forms stand at the left edge)"};
      open_.clear();
      open_.push_back(node.get());
      forms_.push_back(std::move(node));
      return;
    }
    if (kind->kind == kForm) throw Failure{"a form inside another control (forms stand at the left edge)"};
    // open_.size() is the deepest level the line may take. After a form and a panel in it the size
    // is 2, so level 2 goes inside the panel and level 3 is refused.
    if (level > open_.size())
      throw Failure{open_.empty() ? "indented line without a control above it"
                                  : "indented more than one level below the control above"};
    Node* parent = open_[level - 1];
    if (!(parent->kind->kind & (kForm | kPanel)))
      throw Failure{"only forms and panels hold controls ('" + parent->name + "' is " + parent->kind->article + ")"};
    // Closes the controls at this level and deeper. With form, panel and button open, a line at
    // level 1 cuts the chain back to the form and then adds itself. level is at most the size
    // here, so resize never adds null entries.
    open_.resize(level);
    open_.push_back(node.get());
    parent->children.push_back(std::move(node));
  }

  void CompileStyle(const std::vector<std::string_view>& words, std::size_t level) {
    if (level != 0) throw Failure{"a style line must not be indented"};
    if (words.size() < 2 || !IsName(words[1])) throw Failure{"expected style <name> key=value ..."};
    const std::string name(words[1]);
    if (styles_.count(name)) throw Failure{"style '" + name + "' defined twice"};
    Style style;
    style.values = ParseKeys(words, 2, /*inStyle=*/true);
    styles_[name] = std::move(style);
    open_.clear();  // controls below a style line do not continue the form above it
  }

  // Reads words[from] onward. inStyle bars the style key, so styles never chain and looking one up
  // takes a single step.
  Values ParseKeys(const std::vector<std::string_view>& words, std::size_t from, bool inStyle) {
    Values values;
    for (std::size_t i = from; i < words.size(); ++i) {
      const std::string_view word = words[i];
      // The first = splits the word, so a value may itself contain one: caption=a=b sets the
      // caption to a=b.
      const std::size_t eq = word.find('=');
      if (eq == std::string_view::npos || eq == 0)
        throw Failure{"expected key=value, found '" + std::string(word) + "'"};
      const std::string_view keyName = word.substr(0, eq);
      std::size_t index = kKeyCount;
      for (std::size_t k = 0; k < kKeyCount; ++k)
        if (keyName == kKeys[k].name) index = k;
      if (index == kKeyCount) throw Failure{"unknown key '" + std::string(keyName) + "'"};
      if (inStyle && index == StyleKey()) throw Failure{"a style cannot name another style"};
      if (values.count(index)) throw Failure{"key '" + std::string(keyName) + "' given twice"};
      values[index] = ParseValue(kKeys[index], Unquote(word.substr(eq + 1)));
    }
    return values;
  }

  // Relies on "style" being the last row of kKeys; a key added after it would be taken for the
  // style key.
  static std::size_t StyleKey() { return kKeyCount - 1; }

  static Json ToJson(const Node& n) {
    Json j = {{"type", n.kind->name}, {"name", n.name},   {"left", n.left},
              {"top", n.top},         {"width", n.width}, {"height", n.height}};
    // The map is sorted by key index, which is the row in kKeys, and ordered_json keeps insertion
    // order; together they give the fixed output order.
    for (const auto& [index, value] : n.values) j[kKeys[index].name] = value;
    if (!n.children.empty()) {
      Json children = Json::array();
      for (const auto& c : n.children) children.push_back(ToJson(*c));
      j["children"] = std::move(children);
    }
    return j;
  }

  std::vector<std::unique_ptr<Node>> forms_;
  std::vector<Node*> open_;  // the control open at each level
  std::map<std::string, Style> styles_;
  std::map<std::string, int> names_;  // lower-cased control name -> line
  std::vector<LayoutControl> controls_;
};

}  // namespace

// Only Failure is caught; anything else, such as std::bad_alloc, goes on to the caller. After a
// Failure json and controls are both empty, since the throw comes before either is filled.
LayoutCompileResult CompileLayout(std::string_view text, std::string_view fileName) {
  LayoutCompileResult result;
  int line = 0;
  try {
    Compiler compiler;
    result.json = compiler.Compile(text, &line).dump(1) + "\n";
    result.controls = compiler.TakeControls();
  } catch (const Failure& f) {
    result.json.clear();
    result.error = std::string(fileName) + ":" + std::to_string(line) + ": " + f.message;
  }
  return result;
}

}  // namespace databuild
