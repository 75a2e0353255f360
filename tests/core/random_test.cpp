#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace rummy {
namespace {

// Our draws are the standard 64-bit twister's, its top 53 bits as a
// fraction: saved seeds, replays and the simulator's traces depend on every
// draw.
TEST(RandomTest, DrawsAreTheStandardSequence) {
    for (const std::uint64_t seed : {0ull, 1ull, 42ull, 5489ull, 999999999999ull, ~0ull}) {
        Random ours(seed);
        std::mt19937_64 standard(seed);
        // Several refills of the state, and a reseed in the middle.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours.next(), static_cast<double>(standard() >> 11) / 9007199254740992.0)
                << "seed " << seed << " draw " << i;
        ours.reseed(seed + 7);
        standard.seed(seed + 7);
        for (int i = 0; i < 700; ++i)
            ASSERT_EQ(ours.below(52), static_cast<int>(static_cast<double>(standard() >> 11) /
                                                       9007199254740992.0 * 52))
                << "reseeded, draw " << i;
    }
    // The first number of the default seed, as the standard gives it.
    std::mt19937_64 reference(5489);
    for (int i = 1; i < 10000; ++i) reference();
    EXPECT_EQ(reference(), 9981545732273789042ull);
}

// belowUntil draws exactly what below() drawn until accepted would, for
// every count of slots a hand can have.
TEST(RandomTest, DrawingUntilAcceptedIsDrawingOneByOne) {
    for (const std::uint64_t seed : {3ull, 77ull, 123456789ull}) {
        Random ours(seed);
        Random plain(seed);
        for (int n = 1; n <= 72; ++n) {
            for (int round = 0; round < 40; ++round) {
                const int wanted = (round * 7 + n) % n;  // drawn until this comes up
                int draws = 0;
                const int got = ours.belowUntil(n, [&](int d) {
                    ++draws;
                    return d == wanted || draws == 5;
                });
                int expected = 0;
                for (int k = 1; k <= 5; ++k) {
                    expected = plain.below(n);
                    if (expected == wanted) break;
                }
                ASSERT_EQ(got, expected) << "seed " << seed << " n " << n << " round " << round;
                ASSERT_TRUE(ours.engine() == plain.engine()) << "seed " << seed << " n " << n;
            }
        }
    }
}

TEST(RandomTest, DrawsStayInRangeAndCopiesRepeatThem) {
    Random a(17);
    for (int i = 0; i < 1000; ++i) {
        const double r = a.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        const int b = a.below(13);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 13);
    }
    Random copy = a;
    EXPECT_TRUE(copy.engine() == a.engine());
    for (int i = 0; i < 500; ++i) ASSERT_EQ(copy.next(), a.next());
    EXPECT_TRUE(copy.engine() == a.engine());
    a.next();
    EXPECT_FALSE(copy.engine() == a.engine());
}

}  // namespace
}  // namespace rummy
