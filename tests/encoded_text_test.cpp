#include <gtest/gtest.h>

#include "persist/encoded_text.h"

using namespace persist;

TEST(EncodedText, LineLayerPadsToFiveBytesAndStripsPercent) {
  struct Case {
    std::string text;
    std::size_t codeLength;
    std::string back;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"abc", 8, "abc"},      // padded to "abc%%"
      {"abcde", 8, "abcde"},  // no padding
      {"abcdef", 16, "abcdef"},
      {"50%", 8, "50"},  // trailing '%' of the text itself is lost
      {"%%%", 8, ""},
      {std::string("\0\xff\x80z", 4), 8, std::string("\0\xff\x80z", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string code = EncodeLine(c.text);
    EXPECT_EQ(code.size(), c.codeLength);
    EXPECT_EQ(code.find_first_not_of(std::string(CodeAlphabet)), std::string::npos);
    EXPECT_EQ(DecodeLine(code), c.back);
  }
}

TEST(EncodedText, RawLayerPadsBitsAtTheFront) {
  // One byte: 8 bits padded to 10 -> two characters; decoding gives 10 bits
  // padded to 16 -> a zero byte, then the byte.
  const std::string code = EncodeText("A");  // 0b01000001 -> 00 01000 001 -> 00010 00001
  ASSERT_EQ(code.size(), 2u);
  EXPECT_EQ(code[0], CodeAlphabet[0b00010]);
  EXPECT_EQ(code[1], CodeAlphabet[0b00001]);
  EXPECT_EQ(DecodeText(code), std::string("\0A", 2));
}

TEST(EncodedText, KnownVectorAndForeignCharactersSkipped) {
  // "Hello" = 48 65 6C 6C 6F -> 40 bits -> groups 01001 00001 10010 10110 11000 11011 00011 01111
  const std::string expected = {CodeAlphabet[9],  CodeAlphabet[1],  CodeAlphabet[18], CodeAlphabet[22],
                                CodeAlphabet[24], CodeAlphabet[27], CodeAlphabet[3],  CodeAlphabet[15]};
  EXPECT_EQ(EncodeText("Hello"), expected);
  std::string noisy = expected.substr(0, 4) + "\r\n a" + expected.substr(4);
  EXPECT_EQ(DecodeText(noisy), "Hello");
}

TEST(EncodedText, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(DecodeText(EncodeText(all)).substr(1), all);  // 2048 bits -> 2050: one zero byte in front
  EXPECT_EQ(DecodeLine(EncodeLine(all + "x")), all + "x");
}
