// findMeldIn with a HandIndex finds the same melds as without it, on random
// hands under every rule that changes what a meld is, also after cards have
// left the hand; and MeldOdds rules out only cards that form no meld. The
// search's CompactHand finds the same melds as findMeldIn.
#include <algorithm>
#include <vector>

#include "core/cards.h"
#include "core/deal.h"
#include "players/compact_hand.h"
#include "players/hand_analysis.h"
#include "players_fixture.h"

namespace rummy::testing {
namespace {

class HandIndexProperty : public PlayersTest {
  protected:
    // The rules of round `round` (ace runs, wild twos, jokers, groups of
    // different suits, runs only, in turn) and their deck, shuffled.
    std::vector<int> shuffledDeck(int round) {
        rules.aceRun = round % 3;
        rules.twosWild = (round / 3) % 2;
        rules.useJokers = (round / 6) % 2;
        rules.seriesDifferentSuits = (round / 12) % 2;
        rules.sequencesOnly = round % 7 == 0 ? 1 : 0;
        buildDeck(state, rules);
        std::vector<int> deck(state.deck.begin() + 1, state.deck.end());
        for (std::size_t i = deck.size(); i > 1; --i)
            std::swap(deck[i - 1],
                      deck[static_cast<std::size_t>(state.rng.below(static_cast<int>(i)))]);
        return deck;
    }
};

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

// meldMayForm rules out only cards of the deck (not of the hand) with which
// findMeld finds nothing at all, refined or not.
TEST_F(HandIndexProperty, MeldMayFormRulesOutOnlyCardsThatFindNothing) {
    size(24, 2);
    int ruledOut = 0;
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        const std::vector<int> deck = shuffledDeck(round);
        for (int k = 1; k <= state.handSlots; ++k) {
            state.handRank(kComputer, k) = 0;
            state.handSuit(kComputer, k) = 0;
            state.handPack(kComputer, k) = 0;
        }
        const int cards = 1 + state.rng.below(state.handSlots);
        for (int c = 0; c < cards; ++c) {
            int slot = 0;
            do {
                slot = state.rng.below(state.handSlots) + 1;
            } while (state.handRank(kComputer, slot) != 0);
            const int code = deck[static_cast<std::size_t>(c)];
            state.handRank(kComputer, slot) = static_cast<std::int16_t>(codeRank(code));
            state.handSuit(kComputer, slot) = static_cast<std::int16_t>(codeSuit(code));
            state.handPack(kComputer, slot) = static_cast<std::int16_t>(codePack(code));
        }
        for (std::size_t c = static_cast<std::size_t>(cards); c < deck.size(); c += 7) {
            const int rank = codeRank(deck[c]);
            const int suit = codeSuit(deck[c]);
            const int plain = findMeld(state, rules, rank, suit, kComputer, kFindBoth, true).result;
            const int refined =
                findMeld(state, rules, rank, suit, kComputer, kFindBoth, false).result;
            if (plain != 0 || refined != 0) ++found;
            if (meldMayForm(state, rules, rank, suit, kComputer)) continue;
            ++ruledOut;
            ASSERT_EQ(plain, 0) << "round " << round << " card " << deck[c];
            ASSERT_EQ(refined, 0) << "round " << round << " card " << deck[c];
        }
    }
    // Both kinds of card were met often.
    EXPECT_GT(ruledOut, 500);
    EXPECT_GT(found, 500);
}

// Hands of 3..30 cards, with jokers and wild twos, half of them crowded
// into a few ranks (many melds) and half spread (many lone cards, which
// the compact form answers without looking for a meld).
TEST_F(HandIndexProperty, CompactHandFindsWhatTheScanFinds) {
    size(kMaxHandSlots, 2);
    int melds = 0;
    int none = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<int> deck = shuffledDeck(round);
        if (round % 2 == 1) {  // crowded: ranks within a window of four, and the wild cards
            const int low = 1 + state.rng.below(10);
            std::erase_if(deck, [&](int code) {
                const int r = codeRank(code);
                return r != kWildRank && r != 2 && (r < low || r > low + 3);
            });
        }
        const int n = std::min(3 + state.rng.below(28), static_cast<int>(deck.size()));
        std::vector<std::int16_t> ranks(static_cast<std::size_t>(n) + 1, 0);
        std::vector<std::int16_t> suits(static_cast<std::size_t>(n) + 1, 0);
        for (int pos = 1; pos <= n; ++pos) {
            const int code = deck[static_cast<std::size_t>(pos - 1)];
            ranks[static_cast<std::size_t>(pos)] = static_cast<std::int16_t>(codeRank(code));
            suits[static_cast<std::size_t>(pos)] = static_cast<std::int16_t>(codeSuit(code));
        }
        CompactHand compact;
        compact.build(ranks.data(), suits.data(), n, rules);
        // Then again with some cards gone, as the search takes out each meld.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                for (int pos = 1; pos <= n; ++pos) {
                    const auto p = static_cast<std::size_t>(pos);
                    if (ranks[p] == 0 || state.rng.next() >= 0.3) continue;
                    compact.remove(pos);
                    ranks[p] = 0;
                }
            }
            for (int pos = 1; pos <= n; ++pos) {
                const auto p = static_cast<std::size_t>(pos);
                if (ranks[p] == 0) continue;
                const MeldFind scan = findMeldIn(ranks.data(), suits.data(), n, rules, ranks[p],
                                                 suits[p], kFindBoth, nullptr);
                const MeldFind fast = compact.find(ranks[p], suits[p]);
                ASSERT_EQ(fast.completeKind, scan.completeKind)
                    << "round " << round << " pos " << pos;
                ASSERT_EQ(fast.wildKind, scan.wildKind) << "round " << round << " pos " << pos;
                if (scan.completeKind == kKindNone && scan.wildKind == kKindNone) {
                    ++none;
                } else {
                    ++melds;
                    ASSERT_TRUE(fast.meldSlots == scan.meldSlots)
                        << "round " << round << " pos " << pos;
                }
            }
        }
    }
    // Both kinds of answer were asked for often.
    EXPECT_GT(melds, 1000);
    EXPECT_GT(none, 1000);
}

}  // namespace
}  // namespace rummy::testing
