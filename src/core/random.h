// The game's one random source: uniform numbers in [0, 1).
#pragma once

#include <cstdint>
#include <random>

namespace rummy {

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
    const std::mt19937_64& engine() const { return engine_; }

    // A fresh draw r with 0 <= r < 1.
    double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // Int(r * n): 0..n-1 for n > 0.
    int below(int n) { return static_cast<int>(next() * n); }
    // below(n) again and again until `accept` takes the number drawn, which
    // is returned: the search's permutations draw this way.
    template <class Accept>
    int belowUntil(int n, Accept&& accept) {
        for (;;) {
            const int drawn = below(n);
            if (accept(drawn)) return drawn;
        }
    }

    static std::uint64_t clockSeed();

  private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace rummy
