#pragma once
// The game's random numbers. Every draw the game makes (monster delays, bonus
// kinds, where things drop, which emitter a particle leaves from, the menu's
// sparkles) comes from one generator, so a game is its seed plus its inputs.
//
// The sequence is the additive-feedback one the C library's rand() gives on
// Linux (x[n] = x[n-3] + x[n-31], 31 words seeded by a Lehmer generator, the
// first 310 results dropped, the top 31 bits returned), written out here so
// that a Windows or browser build, whose C libraries draw other numbers, plays
// the same game from the same seed.
#include <array>
#include <cstdint>

namespace common {

class GameRandom {
 public:
  static constexpr std::uint32_t kMax = 0x7fffffff;  // the largest value Next() returns
  static constexpr int kWords = 31;

  explicit GameRandom(std::uint32_t seed = 1) { Seed(seed); }

  void Seed(std::uint32_t seed) {
    if (seed == 0) seed = 1;
    // Lehmer's 16807 * word mod (2^31 - 1) by Schrage's method, on the seed
    // taken as a signed 32-bit word: seeds from 2^31 up start negative.
    std::int32_t word = std::int32_t(seed);
    words_[0] = seed;
    for (int i = 1; i < kWords; ++i) {
      const std::int32_t hi = word / 127773;
      const std::int32_t lo = word % 127773;
      word = std::int32_t(16807 * std::int64_t(lo) - 2836 * std::int64_t(hi));
      if (word < 0) word += 2147483647;
      words_[std::size_t(i)] = std::uint32_t(word);
    }
    front_ = 3;
    rear_ = 0;
    for (int i = 0; i < 10 * kWords; ++i) Next();
  }

  // Uniform in [0, kMax].
  std::uint32_t Next() {
    words_[front_] += words_[rear_];
    const std::uint32_t result = words_[front_] >> 1;
    front_ = (front_ + 1) % kWords;
    rear_ = (rear_ + 1) % kWords;
    return result;
  }

  // The whole state, for hashing a running game and for replays.
  const std::array<std::uint32_t, kWords>& Words() const { return words_; }
  std::size_t Front() const { return front_; }
  // Takes up a state Words and Front gave (front is taken modulo kWords).
  void Restore(const std::array<std::uint32_t, kWords>& words, std::size_t front) {
    words_ = words;
    front_ = front % kWords;
    rear_ = (front_ + kWords - 3) % kWords;
  }

 private:
  std::array<std::uint32_t, kWords> words_{};
  std::size_t front_ = 3;
  std::size_t rear_ = 0;
};

// The generator the game draws from; App seeds it at start (--seed, or the clock).
inline GameRandom& SharedRandom() {
  static GameRandom random;
  return random;
}

}  // namespace common
