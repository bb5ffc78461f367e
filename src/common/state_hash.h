#pragma once
// A 64-bit FNV-1a hash of a game's state, fed field by field. Floats go in as
// their bits: two builds that hash alike hold the very same numbers.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace common {

class StateHash {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      value_ *= 0x100000001b3ull;
    }
  }
  void Int(std::int64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(std::uint64_t(v) >> (8 * i));
    Bytes(b, sizeof b);
  }
  void Float(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Int(bits);
  }
  void Text(std::string_view s) {
    Int(std::int64_t(s.size()));
    Bytes(s.data(), s.size());
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace common
