// The shared text helpers and the log sink of platform/core.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/text.h"

namespace {

TEST(Text, NamesCompareWithAsciiLettersFolded) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // The bracket and the brace differ by 0x20, just as the two cases of a letter do, and so do the
  // last bytes of the non-ASCII pair. Folding by that bit alone would wrongly make them equal.
  const Case cases[] = {
      {"Data", "data", true},          {"PAUSE", "pause", true}, {"http", "HTTP", true}, {"", "", true},
      {"data", "data1", false},        {"a_b", "A_B", true},     {"[", "{", false},  // not folded: only letters
      {"\xC3\x89", "\xC3\xA9", false},                                               // not folded: beyond ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(plat::EqualsNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
  EXPECT_EQ(plat::LowerAscii(std::string_view("HTTPS://X")), "https://x");
}

TEST(Text, LinesSplitAtNewlinesWithoutTheirCarriageReturns) {
  using Lines = std::vector<std::string>;
  // A newline ends a line rather than starting another, so "one\n" gives one line and "\n" gives
  // one empty line. A carriage return is dropped only right before the newline.
  const std::pair<const char*, Lines> cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"keep\rinside\n", {"keep\rinside"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(plat::SplitLines(text), lines) << text;
}

TEST(Log, ASinkSeesEveryMessageWithItsLevelUntilItIsRemoved) {
  std::vector<std::pair<plat::LogLevel, std::string>> seen;
  // The sink holds a reference to the local list and must not stay installed after the test.
  plat::SetLogSink([&](plat::LogLevel level, const std::string& text) { seen.emplace_back(level, text); });
  plat::Log(plat::LogLevel::Warning, "no map file");
  plat::Log(plat::LogLevel::Error, "could not save");
  // Setting a sink returns the one it replaces, here the lambda above, so the result is not empty.
  const plat::LogSink old = plat::SetLogSink({});
  EXPECT_TRUE(bool(old));
  plat::Log(plat::LogLevel::Info, "to the default sink");
  // Still two: the Info message came after the removal. It is an ASSERT because the lines below
  // index into the list.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(plat::LogLevel::Warning, std::string("no map file")));
  EXPECT_EQ(seen[1], std::make_pair(plat::LogLevel::Error, std::string("could not save")));
}

}  // namespace
