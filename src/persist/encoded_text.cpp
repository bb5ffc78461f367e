#include "persist/encoded_text.h"

#include <array>
#include <vector>

namespace persist {

namespace {

// Index of each byte in the alphabet, -1 for bytes outside it.
constexpr std::array<int, 256> MakeIndex() {
  std::array<int, 256> index{};
  for (auto& v : index) v = -1;
  for (std::size_t i = 0; i < CodeAlphabet.size(); ++i) index[static_cast<unsigned char>(CodeAlphabet[i])] = int(i);
  return index;
}
constexpr std::array<int, 256> kIndex = MakeIndex();
static_assert(CodeAlphabet.size() == 32);

}  // namespace

std::string EncodeText(std::string_view text) {
  // The bit string is padded with zeros at the front to a multiple of five.
  const std::size_t bits = text.size() * 8;
  const std::size_t pad = (5 - bits % 5) % 5;
  const std::size_t total = bits + pad;
  auto bit = [&](std::size_t i) -> unsigned {
    if (i < pad) return 0;
    i -= pad;
    return (static_cast<unsigned char>(text[i / 8]) >> (7 - i % 8)) & 1u;
  };
  std::string code;
  code.reserve(total / 5);
  for (std::size_t g = 0; g < total; g += 5) {
    unsigned v = 0;
    for (std::size_t k = 0; k < 5; ++k) v = (v << 1) | bit(g + k);
    code += CodeAlphabet[v];
  }
  return code;
}

std::string DecodeText(std::string_view code) {
  std::vector<unsigned char> values;
  values.reserve(code.size());
  for (char c : code) {
    const int v = kIndex[static_cast<unsigned char>(c)];
    if (v >= 0) values.push_back(static_cast<unsigned char>(v));
  }
  // Five bits a character, padded with zeros at the front to whole bytes.
  const std::size_t bits = values.size() * 5;
  const std::size_t pad = (8 - bits % 8) % 8;
  const std::size_t total = bits + pad;
  auto bit = [&](std::size_t i) -> unsigned {
    if (i < pad) return 0;
    i -= pad;
    return (values[i / 5] >> (4 - i % 5)) & 1u;
  };
  std::string text;
  text.reserve(total / 8);
  for (std::size_t g = 0; g < total; g += 8) {
    unsigned v = 0;
    for (std::size_t k = 0; k < 8; ++k) v = (v << 1) | bit(g + k);
    text += static_cast<char>(v);
  }
  return text;
}

std::string EncodeLine(std::string_view text) {
  std::string padded(text);
  while (padded.size() % 5 != 0) padded += '%';
  return EncodeText(padded);
}

std::string DecodeLine(std::string_view code) {
  std::string text = DecodeText(code);
  while (!text.empty() && text.back() == '%') text.pop_back();
  return text;
}

}  // namespace persist
