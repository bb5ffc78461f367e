// The save file's single-byte texts: which typed characters it can hold, and
// the way there and back between its bytes and the game's UTF-8.
#include <gtest/gtest.h>

#include "persist/code_page.h"
#include "persist/config_file.h"
#include "persist/encoded_text.h"
#include "support/run_game.h"

#include <fstream>

using persist::CanHold;
using persist::FromFileText;
using persist::ToFileText;

TEST(CodePage, WhatTheSaveFileCanHold) {
  struct Case {
    const char* character;
    bool held;
  };
  const Case cases[] = {
      {"a", true},
      {"~", true},
      {"\xC3\xAB", true},           // ë
      {"\xC3\x91", true},           // Ñ
      {"\xE2\x82\xAC", true},       // € (Windows-1252's 0x80)
      {"\xC5\x81", false},          // Ł: not in the file's characters
      {"\xE4\xB8\xAD", false},      // 中
      {"\xF0\x9F\x98\x80", false},  // an emoji
      {"\t", false},
      {"\xC2\x85", false},  // control characters
      {"\xC3", false},      // a broken sequence
      {"ab", false},        // not one character
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanHold(c.character), c.held) << c.character;
}

TEST(CodePage, TextsGoToTheFileAsSingleBytesAndComeBack) {
  const std::string zoe = "Zo\xC3\xAB \xC3\x91o\xC3\xB1o \xE2\x82\xAC";  // "Zoë Ñoño €"
  EXPECT_EQ(ToFileText(zoe), "Zo\xEB \xD1o\xF1o \x80");
  EXPECT_EQ(FromFileText(ToFileText(zoe)), zoe);
  EXPECT_EQ(ToFileText("Ann"), "Ann");  // ASCII is untouched both ways
  EXPECT_EQ(FromFileText("Ann"), "Ann");
  EXPECT_EQ(ToFileText("\xC5\x81\xC3"), "??");  // what cannot be held, and broken bytes
  EXPECT_EQ(FromFileText("\x81"), "?");         // a byte the code page leaves unassigned
}

// A name with letters beyond ASCII is saved one byte a character, as the
// file has always held its names, and loads back the same.
TEST(CodePage, ConfigKeepsNamesBeyondAscii) {
  testing_support::TempDir dir;
  persist::SavedSettings s;
  s.Players = {persist::PlayerProfile{"Zo\xC3\xAB", 3, 0}};
  s.PlayerCount = 1;
  s.Country =
      "Espa\xC3\xB1"
      "a";
  std::string error;
  const auto file = dir.Path() / "Config.cfg";
  ASSERT_TRUE(persist::SaveConfig(file, s, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  for (int i = 0; i < 8; ++i) std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  EXPECT_EQ(persist::DecodeLine(line),
            "Espa\xF1"
            "a");  // line 8: the country
  persist::SavedSettings back;
  ASSERT_TRUE(persist::LoadConfig(file, back).complete);
  EXPECT_EQ(back.Players[0].Name, "Zo\xC3\xAB");
  EXPECT_EQ(back.Country,
            "Espa\xC3\xB1"
            "a");
}
