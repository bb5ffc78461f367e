// Layout sources to the JSON the GUI loads: nesting, styles, value forms, and
// broken sources reported with their line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "databuild/layout_compiler.h"

using databuild::CompileLayout;
using nlohmann::json;

namespace {

// For sources that must compile. A failure is recorded with the compiler's message and gives a
// null value, since parsing the empty output would throw. EXPECT is used because googletest's
// ASSERT macros cannot leave a function that returns a value.
json Compiled(const std::string& text) {
  const auto r = CompileLayout(text, "t.layout");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.ok() ? json::parse(r.json) : json();
}

// Two spaces make one level: l_inner with four belongs to p_box, and l_after with two is back in
// the form. Comments and blank lines do not end a panel. The four numbers are left, top, width and
// height.
TEST(LayoutCompiler, IndentationNestsAndStylesGiveDefaults) {
  const json j = Compiled(
      "style big idle=button:0 hover=button:1 font=text24 caption=\"From style\"\n"
      "# a comment between lines\n"
      "form scr_a 0 0 800 600 visible=false\n"
      "  button b_one 10 20 200 50 style=big font=text18\n"
      "  panel p_box -5 60 300 200\n"
      "\n"
      "    label l_inner 1 2 3 4 style=big\n"
      "  label l_after 0 300 100 20\n"
      "form scr_b 0 0 800 600\n");
  // The sizes are asserted before indexing, because operator[] on a const json does not check that
  // the element exists.
  ASSERT_EQ(j["forms"].size(), 2u);
  const json& a = j["forms"][0];
  EXPECT_EQ(a["type"], "form");
  EXPECT_EQ(a["visible"], false);
  ASSERT_EQ(a["children"].size(), 3u);

  const json& button = a["children"][0];
  EXPECT_EQ(button["left"], 10);
  EXPECT_EQ(button["height"], 50);
  EXPECT_EQ(button["font"], "text18");  // its own key wins over the style
  EXPECT_EQ(button["caption"], "From style");
  // Comes from the style, as the button's own line sets no hover; "button:1" is split into image
  // name and pattern number.
  EXPECT_EQ(button["hover"], (json{{"image", "button"}, {"pattern", 1}}));
  // Styles are worked into the controls during compilation, so the output has no reference to
  // them.
  EXPECT_FALSE(button.contains("style"));

  const json& panel = a["children"][1];
  EXPECT_EQ(panel["left"], -5);
  ASSERT_EQ(panel["children"].size(), 1u);
  const json& inner = panel["children"][0];
  EXPECT_EQ(inner["name"], "l_inner");
  EXPECT_EQ(inner["font"], "text24");
  EXPECT_FALSE(inner.contains("idle"));  // button looks of the style do not apply to a label

  EXPECT_EQ(a["children"][2]["name"], "l_after");  // back out of the panel
  // A form without controls has no "children" key at all, not an empty array.
  EXPECT_FALSE(j["forms"][1].contains("children"));
}

// Each row is compiled as the only control of a small form. Colours come out in upper case, an
// image without a number gets pattern 0, and items are split at "|", with an empty text giving an
// empty list.
TEST(LayoutCompiler, ValueForms) {
  const struct {
    const char* control;
    const char* key;
    // In nlohmann's brace notation plain strings make an array, so json{"one"} is a list of one,
    // while pairs that begin with a string make an object.
    json expected;
  } cases[] = {
      {"label", "caption=\"Say \\\"hi\\\" \\\\ now\"", "Say \"hi\" \\ now"},
      {"label", "caption=Bare", "Bare"},
      {"label", "caption=\"\"", ""},
      {"label", "font_color=#ff35c8f0", "#FF35C8F0"},
      {"label", "align=right", "right"},
      {"label", "visible=false", false},
      {"label", "background=logo", json{{"image", "logo"}, {"pattern", 0}}},
      {"button", "disabled=button:3", json{{"image", "button"}, {"pattern", 3}}},
      {"checkbox", "checked=true", true},
      {"gauge", "value=-4", -4},
      {"gauge", "max=250", 250},
      {"listbox", "items=\"Boiler room|Sewer\"", json{"Boiler room", "Sewer"}},
      {"listbox", "items=one", json{"one"}},
      {"listbox", "items=\"\"", json::array()},
      {"edit", "max_length=0", 0},
      {"edit", "text=\"a=b\"", "a=b"},
      {"label", "caption=\"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xA7\"",
       "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xA7"},  // UTF-8 passes
  };
  for (const auto& c : cases) {
    const std::string src = std::string("form f 0 0 10 10\n  ") + c.control + " x 0 0 1 1 " + c.key + "\n";
    const auto r = CompileLayout(src, "v.layout");
    ASSERT_TRUE(r.ok()) << src << r.error;
    const json control = json::parse(r.json)["forms"][0]["children"][0];
    // The key is the text before the first '=', so the row text="a=b" looks up "text".
    const std::string key(c.key, std::string(c.key).find('='));
    EXPECT_EQ(control[key], c.expected) << src;
  }
}

// An error gives no JSON at all, only a message with file and line. Control names are compared
// without regard to case and across forms, and a duplicate is reported at its second use. A key
// written on a control must suit its kind, whereas an unsuitable one from a style is skipped, as
// the nesting test shows.
TEST(LayoutCompiler, BrokenSourcesNameTheLine) {
  const char* head = "style s idle=button:0\nform f 0 0 800 600\n";  // lines 1 and 2
  const struct {
    const char* body;
    int line;
    // A fragment of the message. Columns count from 1, in bytes: in the caption=caf row the bad
    // byte is the 30th of its line.
    const char* says;
  } cases[] = {
      {"  slider x 0 0 1 1\n", 3, "unknown control kind"},
      {"  label x 0 0 1 1 colour=#FF000000\n", 3, "unknown key 'colour'"},
      {"  label x 0 0 1 1 items=a|b\n", 3, "does not apply to a label"},
      {"  label x 0 0 1 1\n  label X 0 0 1 1\n", 4, "first on line 3"},
      {"  label x 0 0 1 1\nform x 0 0 1 1\n", 4, "duplicate control name"},
      {"  label x 0 zero 1 1\n", 3, "bad number 'zero' for top"},
      {"  label x 0 0 -1 1\n", 3, "negative width"},
      {"  label x 0 0 1\n", 3, "expected label <name>"},
      {"  label x 0 0 1 1 color=#FF0000\n", 3, "#AARRGGBB"},
      {"  label x 0 0 1 1 color=#GG000000\n", 3, "#AARRGGBB"},
      {"  label x 0 0 1 1 background=logo:-1\n", 3, "pattern"},
      {"  label x 0 0 1 1 background=:2\n", 3, "image:pattern"},
      {"  label x 0 0 1 1 visible=yes\n", 3, "true or false"},
      {"  label x 0 0 1 1 align=middle\n", 3, "left, center or right"},
      {"  gauge x 0 0 1 1 max=0\n", 3, "above 0"},
      {"  label x 0 0 1 1 font=a font=b\n", 3, "given twice"},
      {"  label x 0 0 1 1 style=nope\n", 3, "unknown style"},
      {"  label x 0 0 1 1 caption=\"a\\nb\"\n", 3, "escape"},
      {"  label x 0 0 1 1 caption=\"a\"b\n", 3, "after the closing quote"},
      {"  label x 0 0 1 1 caption=a\"b\"\n", 3, "stray quote"},
      {"  label x 0 0 1 1 caption=a\"b\n", 3, "unterminated"},
      {"  label x 0 0 1 1 justaword\n", 3, "key=value"},
      {"   label x 0 0 1 1\n", 3, "indentation of 3"},
      {"\tlabel x 0 0 1 1\n", 3, "tab"},
      {"    label x 0 0 1 1\n", 3, "more than one level"},
      {"  button b 0 0 1 1\n    label x 0 0 1 1\n", 4, "only forms and panels"},
      {"  form g 0 0 1 1\n", 3, "form inside"},
      {"label x 0 0 1 1\n", 3, "outside any form"},
      {"  style t font=a\n", 3, "must not be indented"},
      {"style s font=a\n", 3, "defined twice"},
      {"style t style=s\n", 3, "another style"},
      {"style t font=a\n  label x 0 0 1 1\n", 4, "without a control above"},
      // One stray Latin-1 byte made the JSON writer abort the data builder.
      {"  label x 0 0 1 1 caption=caf\xE9\n", 3, "not UTF-8 text: byte 0xE9 at column 30"},
      {"  label x 0 0 1 1 caption=\xC0\xAF\n", 3, "byte 0xC0"},      // overlong
      {"  label x 0 0 1 1 caption=\xED\xA0\x80\n", 3, "byte 0xED"},  // a surrogate
      {"  label x 0 0 1 1 caption=\xE2\x82\n", 3, "byte 0xE2"},      // cut short
  };
  for (const auto& c : cases) {
    const std::string src = std::string(head) + c.body;
    const auto r = CompileLayout(src, "bad.layout");
    EXPECT_FALSE(r.ok()) << src;
    EXPECT_TRUE(r.json.empty()) << src;
    const std::string where = "bad.layout:" + std::to_string(c.line) + ":";
    EXPECT_EQ(r.error.rfind(where, 0), 0u) << src << " -> " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << src << " -> " << r.error;
  }
}

// The limit is 32 levels with the form counted as the first.
TEST(LayoutCompiler, NestingStopsWhereTheLoaderStops) {
  auto nested = [](int depth) {
    std::string src = "form f 0 0 10 10\n";
    for (int level = 1; level < depth; ++level)
      src += std::string(2 * level, ' ') + "panel p" + std::to_string(level) + " 0 0 1 1\n";
    return src;
  };
  EXPECT_TRUE(CompileLayout(nested(32), "deep.layout").ok());
  const auto r = CompileLayout(nested(33), "deep.layout");
  EXPECT_EQ(r.error.rfind("deep.layout:33:", 0), 0u) << r.error;
}

}  // namespace
