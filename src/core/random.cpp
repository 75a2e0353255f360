#include "core/random.h"

#include <chrono>

namespace rummy {

namespace {

constexpr int kShift = 156;  // the word each new word is made from
constexpr std::uint64_t kUpper = 0xffffffff80000000ull;
constexpr std::uint64_t kLower = 0x7fffffffull;
constexpr std::uint64_t kMatrix = 0xb5026f5aa96619e9ull;

inline std::uint64_t twist(std::uint64_t from, std::uint64_t high, std::uint64_t low) {
    const std::uint64_t y = (high & kUpper) | (low & kLower);
    return from ^ (y >> 1) ^ ((0 - (y & 1)) & kMatrix);
}

}  // namespace

// Where the processor has them, the refill runs on its 256-bit registers
// (four words at once); the choice is made once, when the program loads.
// (GCC only: clang wants the clones declared where the class is.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MersenneTwister64::refill() {
    std::uint64_t* w = words_.data();
    constexpr int n = kWords;
    // Each loop reads only words it has not written yet (or the first loop
    // wrote), so its steps are independent of one another.
    for (int k = 0; k < n - kShift; ++k) w[k] = twist(w[k + kShift], w[k], w[k + 1]);
    // An even count of steps here too (the compiler pairs only whole loops);
    // the last two words follow on their own.
    for (int k = n - kShift; k < n - 2; ++k) w[k] = twist(w[k - (n - kShift)], w[k], w[k + 1]);
    w[n - 2] = twist(w[kShift - 2], w[n - 2], w[n - 1]);
    w[n - 1] = twist(w[kShift - 1], w[n - 1], w[0]);
    for (int k = 0; k < n; ++k) {
        std::uint64_t y = w[k];
        y ^= (y >> 29) & 0x5555555555555555ull;
        y ^= (y << 17) & 0x71d67fffeda60000ull;
        y ^= (y << 37) & 0xfff7eee000000000ull;
        y ^= y >> 43;
        out_[static_cast<std::size_t>(k)] = y;
    }
    next_ = 0;
}

Random::Random() {
    reseed(clockSeed());
}

std::uint64_t Random::clockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // Keep the seed short enough to type back in with --seed.
    return static_cast<std::uint64_t>(micros) % 1000000000000ULL;
}

}  // namespace rummy
