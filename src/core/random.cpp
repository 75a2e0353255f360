#include "core/random.h"

#include <chrono>

namespace rummy {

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
