#pragma once
// The encoded text form of saved lines and sent score records: the text's
// bytes as one bit string, cut into 5-bit groups, each written as one
// character of CodeAlphabet. Letters and digits only, so it survives text
// files and query strings untouched, and it is not readable at a glance.
#include <string>
#include <string_view>

namespace persist {

// 32 distinct upper-case letters and digits; entry v stands for the value v.
// Files written with one alphabet can only be read with the same one.
inline constexpr std::string_view CodeAlphabet = "Q7W2ME9RT4YU8P5AS3DF6GHJKZXC0VBN";

std::string EncodeText(std::string_view text);
// Characters outside the alphabet are skipped; never fails.
std::string DecodeText(std::string_view code);
// Pads the text with '%' to a multiple of five bytes before encoding.
std::string EncodeLine(std::string_view text);
// Decodes and drops trailing '%'.
std::string DecodeLine(std::string_view code);

}  // namespace persist
