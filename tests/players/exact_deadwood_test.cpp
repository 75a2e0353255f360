// How close the greedy search comes to the true optimum: an exact
// minimum-deadwood solver for plain hands (one pack, no wild cards, nothing
// on the table, aces low) against bestArrangement on seeded random Gin hands
// of 11 cards, and on crowded hands whose ranks lie within four consecutive
// ranks, where greedy melding goes wrong most often.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "players/arrangement.h"
#include "players/deadwood_floor.h"
#include "players_fixture.h"

namespace rummy::testing {
namespace {

// The sanitizer build checks the first of the same hands. The least number
// of crowded hands at the minimum is the count measured when the reference
// was written (every random hand reaches it).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kHands = 1500;
constexpr int kCrowdedAtMinimum = 1485;
#else
constexpr int kHands = 10000;
constexpr int kCrowdedAtMinimum = 9927;
#endif

struct PlainCard {
    int rank = 0;
    int suit = 0;
};

// The least deadwood an 11-card hand can keep when one card is discarded
// and the other ten are melded as well as possible: melds are groups of
// three or four of a rank and runs of three or more of a suit (ace low).
// Exhaustive over the sets of cards still to place (2^11 of them).
int exactDeadwood(const std::vector<PlainCard>& hand, const RuleSettings& rules) {
    const int n = static_cast<int>(hand.size());
    std::vector<unsigned> melds;
    for (int a = 0; a < n; ++a) {
        // Groups: every set of three or four cards of one rank.
        for (int b = a + 1; b < n; ++b) {
            for (int c = b + 1; c < n; ++c) {
                if (hand[a].rank != hand[b].rank || hand[a].rank != hand[c].rank) continue;
                const unsigned three = (1u << a) | (1u << b) | (1u << c);
                melds.push_back(three);
                for (int d = c + 1; d < n; ++d)
                    if (hand[d].rank == hand[a].rank) melds.push_back(three | (1u << d));
            }
        }
        // Runs: every stretch of three or more ranks of a's suit that starts at a.
        unsigned run = 1u << a;
        for (int next = hand[a].rank + 1; next <= 13; ++next) {
            int found = -1;
            for (int k = 0; k < n; ++k)
                if (hand[k].suit == hand[a].suit && hand[k].rank == next) found = k;
            if (found < 0) break;
            run |= 1u << found;
            if (next - hand[a].rank >= 2) melds.push_back(run);
        }
    }
    // best[set]: least points left over when the cards of `set` are placed.
    const unsigned all = (1u << n) - 1;
    std::vector<int> best(all + 1, 0);
    for (unsigned set = 1; set <= all; ++set) {
        const int low = __builtin_ctz(set);
        const unsigned rest = set & ~(1u << low);
        int v = cardPoints(rules, hand[static_cast<std::size_t>(low)].rank) + best[rest];
        for (unsigned m : melds)
            if ((m & (1u << low)) != 0 && (m & set) == m) v = std::min(v, best[set & ~m]);
        best[set] = v;
    }
    int least = kNoArrangement;
    for (int d = 0; d < n; ++d) least = std::min(least, best[all & ~(1u << d)]);
    return least;
}

class ExactDeadwood : public PlayersTest {
  protected:
    void SetUp() override {
        size(11, 1);
        rules.useJokers = 0;
        rules.aceRun = 0;
        rules.aceValue = 0;
        rules.mustDiscardToEnd = 1;
        state.rng.reseed(20261213);
    }

    // Deals 11 cards into the computer's hand from the cards whose ranks
    // lie in [lowRank, lowRank + span), and returns on how many of kHands
    // hands the search reaches the exact minimum. Every hand's deadwood
    // floor must be that minimum too: for plain hands of one pack its
    // looser rules allow no more than the real ones.
    int handsAtMinimum(int span) {
        int atMinimum = 0;
        int floorsAtMinimum = 0;
        for (int h = 0; h < kHands; ++h) {
            const int lowRank = span >= 13 ? 1 : 1 + state.rng.below(14 - span);
            std::vector<PlainCard> cards;
            for (int r = lowRank; r < lowRank + span; ++r)
                for (int s = 1; s <= 4; ++s) cards.push_back({r, s});
            for (std::size_t i = cards.size(); i > 1; --i)
                std::swap(cards[i - 1],
                          cards[static_cast<std::size_t>(state.rng.below(static_cast<int>(i)))]);
            cards.resize(11);
            for (int k = 1; k <= 11; ++k) {
                const PlainCard& c = cards[static_cast<std::size_t>(k - 1)];
                state.handRank(kComputer, k) = static_cast<std::int16_t>(c.rank);
                state.handSuit(kComputer, k) = static_cast<std::int16_t>(c.suit);
                state.handPack(kComputer, k) = 0;
            }
            const int least = exactDeadwood(cards, rules);
            DeadwoodFloor floor(rules.aceRun, true);
            for (const PlainCard& c : cards)
                floor.addCard(c.rank, c.suit, cardPoints(rules, c.rank));
            if (floor.least() == least) ++floorsAtMinimum;
            const Arrangement a = bestArrangement(state, rules, kComputer, true, 0, kSearchNormal);
            // The search can never beat the optimum.
            EXPECT_GE(a.deadwood, least) << "hand " << h;
            if (a.deadwood == least) ++atMinimum;
        }
        EXPECT_EQ(floorsAtMinimum, kHands) << "span " << span;
        return atMinimum;
    }
};

TEST_F(ExactDeadwood, SolverFindsTheKnownMinimum) {
    // A table of hands with their least deadwood, worked out by hand.
    struct Case {
        std::vector<PlainCard> hand;
        int least;
    };
    const std::vector<Case> cases = {
        // 3-4-5-6-7 of spades, 9s of three suits, K and Q loose: discard K, keep Q.
        {{{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {9, 2}, {9, 3}, {9, 4}, {13, 2}, {12, 3}, {2, 4}},
         12},
        // Four 7s and a run 4-5-6-7 of clubs sharing the 7 of clubs.
        {{{7, 1}, {7, 2}, {7, 3}, {7, 4}, {4, 2}, {5, 2}, {6, 2}, {1, 1}, {1, 3}, {10, 4}, {2, 1}},
         4},
        // Melds out with a card to spare.
        {{{1, 1},
          {2, 1},
          {3, 1},
          {4, 1},
          {8, 2},
          {8, 3},
          {8, 4},
          {11, 3},
          {12, 3},
          {13, 3},
          {5, 4}},
         0},
        // No meld at all: all but the king.
        {{{1, 1}, {3, 2}, {5, 3}, {7, 4}, {9, 1}, {11, 2}, {13, 3}, {2, 4}, {4, 1}, {6, 2}, {8, 3}},
         55},
    };
    for (const Case& c : cases) EXPECT_EQ(exactDeadwood(c.hand, rules), c.least);
}

TEST_F(ExactDeadwood, SearchReachesTheMinimumOnRandomAndCrowdedHands) {
    // A change of the search may raise the shares, never lower them.
    const int random = handsAtMinimum(13);
    const int crowded = handsAtMinimum(4);
    std::printf("at the minimum: random hands %.2f %%, crowded hands %.2f %% (%d hands each)\n",
                100.0 * random / kHands, 100.0 * crowded / kHands, kHands);
    EXPECT_EQ(random, kHands);
    EXPECT_GE(crowded, kCrowdedAtMinimum);
}

}  // namespace
}  // namespace rummy::testing
