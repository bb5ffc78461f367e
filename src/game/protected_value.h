#pragma once
// A number kept in two masked copies, so that poking a value into the
// process's memory does not change the score or the lives: a copy that no
// longer matches its twin is noticed and the value falls back to 0.
#include <cstdint>
#include <random>

class ProtectedValue {
 public:
  ProtectedValue() {
    std::random_device rd;
    key1_ = (std::uint64_t(rd()) << 32) | rd();
    key2_ = (std::uint64_t(rd()) << 32) | rd();
    Set(0);
  }
  void Set(std::int64_t v) {
    a_ = std::uint64_t(v) ^ key1_;
    b_ = ~std::uint64_t(v) ^ key2_;
  }
  std::int64_t Get() const {
    const std::uint64_t v = a_ ^ key1_;
    if (~v != (b_ ^ key2_)) return 0;
    return std::int64_t(v);
  }

 private:
  std::uint64_t key1_, key2_;
  volatile std::uint64_t a_ = 0, b_ = 0;
};
