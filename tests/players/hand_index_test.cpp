// findMeldIn with a HandIndex finds the same melds as without it, on random
// hands under every rule that changes what a meld is, also after cards have
// left the hand; and MeldOdds rules out only cards that form no meld.
#include <vector>

#include "core/cards.h"
#include "core/deal.h"
#include "players/hand_analysis.h"
#include "players_fixture.h"

namespace rummy::testing {
namespace {

class HandIndexProperty : public PlayersTest {};

TEST_F(HandIndexProperty, SameMeldsAsTheWholeHandScan) {
    size(kMaxHandSlots, 2);
    int ruledOut = 0;
    for (int round = 0; round < 240; ++round) {
        rules.aceRun = round % 3;
        rules.twosWild = (round / 3) % 2;
        rules.seriesDifferentSuits = (round / 6) % 2;
        rules.sequencesOnly = round % 13 == 0 ? 1 : 0;
        buildDeck(state, rules);

        // A random hand of 3..70 cards in random slots.
        std::vector<int> deck(state.deck.begin() + 1, state.deck.end());
        for (std::size_t i = deck.size(); i > 1; --i)
            std::swap(deck[i - 1],
                      deck[static_cast<std::size_t>(state.rng.below(static_cast<int>(i)))]);
        std::vector<std::int16_t> ranks(kMaxHandSlots + 1, 0);
        std::vector<std::int16_t> suits(kMaxHandSlots + 1, 0);
        const int cards = 3 + state.rng.below(kMaxHandSlots - 2);
        for (int c = 0; c < cards; ++c) {
            int slot = 0;
            do {
                slot = state.rng.below(kMaxHandSlots) + 1;
            } while (ranks[static_cast<std::size_t>(slot)] != 0);
            const int code = deck[static_cast<std::size_t>(c)];
            ranks[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(codeRank(code));
            suits[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(codeSuit(code));
        }

        HandIndex index;
        index.build(ranks.data(), suits.data(), kMaxHandSlots, rules);
        MeldOdds odds;
        odds.build(ranks.data(), suits.data(), kMaxHandSlots, rules);
        // Twice: the whole hand, then with about a third of it taken out
        // (left in the suit lists, as the search leaves them).
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                for (int k = 1; k <= kMaxHandSlots; ++k) {
                    const auto kk = static_cast<std::size_t>(k);
                    if (ranks[kk] == 0 || state.rng.next() >= 0.35) continue;
                    index.remove(ranks[kk], rules);
                    odds.remove(ranks[kk], suits[kk], rules);
                    ranks[kk] = 0;
                }
            }
            for (int k = 1; k <= kMaxHandSlots; ++k) {
                const auto kk = static_cast<std::size_t>(k);
                if (ranks[kk] == 0) continue;
                const MeldFind plain = findMeldIn(ranks.data(), suits.data(), kMaxHandSlots, rules,
                                                  ranks[kk], suits[kk], kFindBoth, nullptr);
                const MeldFind fast = findMeldIn(ranks.data(), suits.data(), kMaxHandSlots, rules,
                                                 ranks[kk], suits[kk], kFindBoth, &index);
                ASSERT_EQ(fast.completeKind, plain.completeKind)
                    << "round " << round << " slot " << k;
                ASSERT_EQ(fast.wildKind, plain.wildKind) << "round " << round << " slot " << k;
                if (plain.completeKind != kKindNone || plain.wildKind != kKindNone) {
                    ASSERT_TRUE(fast.meldSlots == plain.meldSlots)
                        << "round " << round << " slot " << k;
                }
                if (!odds.meldPossible(rules, ranks[kk], suits[kk])) {
                    ++ruledOut;
                    ASSERT_EQ(plain.completeKind, kKindNone) << "round " << round << " slot " << k;
                    ASSERT_EQ(plain.wildKind, kKindNone) << "round " << round << " slot " << k;
                }
            }
        }
    }
    EXPECT_GT(ruledOut, 100);  // the small hands had lone cards to rule out
}

}  // namespace
}  // namespace rummy::testing
