// The game's one random source: uniform numbers in [0, 1).
#pragma once

#include <array>
#include <cstdint>

namespace rummy {

// The 64-bit Mersenne Twister (std::mt19937_64): the same numbers from the
// same seed. Its state is refilled and the numbers tempered a whole state at
// a time, in plain loops without branches which the compiler runs two words
// at once; the arrangement search draws hundreds of numbers a turn.
class MersenneTwister64 {
  public:
    static constexpr int kWords = 312;

    void seed(std::uint64_t value) {
        words_[0] = value;
        for (int i = 1; i < kWords; ++i) {
            const std::uint64_t prev = words_[static_cast<std::size_t>(i - 1)];
            words_[static_cast<std::size_t>(i)] =
                6364136223846793005ull * (prev ^ (prev >> 62)) + static_cast<std::uint64_t>(i);
        }
        next_ = kWords;
    }
    std::uint64_t operator()() {
        if (next_ >= kWords) refill();
        return out_[static_cast<std::size_t>(next_++)];
    }
    // The numbers operator() would give, handed to `take` one by one until
    // it returns true; the position is kept in a register meanwhile.
    template <class Take>
    void drawUntil(Take&& take) {
        int i = next_;
        for (;;) {
            if (i >= kWords) {
                refill();
                i = 0;
            }
            if (take(out_[static_cast<std::size_t>(i++)])) break;
        }
        next_ = i;
    }

    // Two generators are equal when they will give the same numbers.
    bool operator==(const MersenneTwister64& o) const {
        return next_ == o.next_ && words_ == o.words_;
    }

  private:
    void refill();

    std::array<std::uint64_t, kWords> words_{};
    std::array<std::uint64_t, kWords> out_{};  // the words of this refill, tempered
    int next_ = kWords;
};

class Random {
  public:
    // Seeded from the clock.
    Random();
    explicit Random(std::uint64_t seed) { reseed(seed); }

    void reseed(std::uint64_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    std::uint64_t seed() const { return seed_; }

    // The whole generator state, to compare.
    const MersenneTwister64& engine() const { return engine_; }

    // A fresh draw r with 0 <= r < 1.
    double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // Int(r * n): 0..n-1 for n > 0.
    int below(int n) { return static_cast<int>(next() * n); }
    // below(n) again and again until `accept` takes the number drawn, which
    // is returned: the same draws, for the search's permutations. One
    // product instead of next()'s two: 2^-53 * n is exact, so both round the
    // same real number once.
    template <class Accept>
    int belowUntil(int n, Accept&& accept) {
        const double scale = 0x1.0p-53 * n;
        int drawn = 0;
        engine_.drawUntil([&](std::uint64_t x) {
            drawn = static_cast<int>(static_cast<double>(x >> 11) * scale);
            return accept(drawn);
        });
        return drawn;
    }

    static std::uint64_t clockSeed();

  private:
    std::uint64_t seed_ = 0;
    MersenneTwister64 engine_;
};

}  // namespace rummy
