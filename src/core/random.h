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

    // A fresh draw r with 0 <= r < 1.
    double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // Int(r * n): 0..n-1 for n > 0.
    int below(int n) { return static_cast<int>(next() * n); }

    // The whole generator state, for search code that must not disturb it.
    const std::mt19937_64& engine() const { return engine_; }
    void setEngine(const std::mt19937_64& e) { engine_ = e; }

    static std::uint64_t clockSeed();

  private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace rummy
