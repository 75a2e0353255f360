// Two games at the same point of the same hand: every table and counter of
// the hand, compared field by field so that a failure names the field.
#pragma once

#include <gtest/gtest.h>

#include "core/game_state.h"

namespace rummy::test {

// Counts are checked with ASSERT first because ASSERT_EQ returns from this function on a mismatch,
// so the loops below never run past the tables of either game. Players, slots, melds and moves are
// indexed from 1.
inline void expectSameHand(const GameState& a, const GameState& b) {
    ASSERT_EQ(a.players, b.players);
    ASSERT_EQ(a.handSlots, b.handSlots);
    ASSERT_EQ(a.totalCards, b.totalCards);
    for (int p = 1; p <= a.players; ++p)
        for (int k = 1; k <= a.handSlots; ++k) {
            // Any failure inside the two loops names its player and slot.
            SCOPED_TRACE(testing::Message() << "player " << p << " slot " << k);
            EXPECT_EQ(a.handRank(p, k), b.handRank(p, k));
            EXPECT_EQ(a.handSuit(p, k), b.handSuit(p, k));
            EXPECT_EQ(a.handPack(p, k), b.handPack(p, k));
        }
    EXPECT_EQ(a.deck, b.deck);
    EXPECT_EQ(a.stockCount, b.stockCount);
    EXPECT_EQ(a.discardTop, b.discardTop);
    ASSERT_EQ(a.meldCount, b.meldCount);
    // Only the first meldCount entries are compared; entries beyond the count are ignored.
    for (int m = 1; m <= a.meldCount; ++m)
        EXPECT_EQ(a.meldTable[static_cast<size_t>(m)], b.meldTable[static_cast<size_t>(m)]);
    ASSERT_EQ(a.cardsPlayedCounter, b.cardsPlayedCounter);
    for (int i = 1; i <= a.cardsPlayedCounter; ++i)
        EXPECT_EQ(a.moveHistory[static_cast<size_t>(i)], b.moveHistory[static_cast<size_t>(i)])
            << "move " << i;
    for (int p = 1; p <= a.players; ++p) {
        // Every score-history entry up to kScoreHistoryEntries is compared for each player; the
        // picked-from-pile entries only up to a.pickedEntries.
        for (int e = 1; e <= kScoreHistoryEntries; ++e)
            EXPECT_EQ(a.scoreHistory(e, p), b.scoreHistory(e, p)) << "score " << e << " of " << p;
        for (int e = 1; e <= a.pickedEntries; ++e)
            EXPECT_EQ(a.pickedFromPile(p, e), b.pickedFromPile(p, e));
    }
    // The display order has two rows, 0 and 1.
    for (int row = 0; row <= 1; ++row)
        for (int k = 1; k <= a.handSlots; ++k)
            EXPECT_EQ(a.displayOrder(row, k), b.displayOrder(row, k)) << "order " << row << k;
    EXPECT_EQ(a.firstMeldDone, b.firstMeldDone);
    EXPECT_EQ(a.meldTurns, b.meldTurns);
    EXPECT_EQ(a.dealer, b.dealer);
    EXPECT_EQ(a.knockThreshold, b.knockThreshold);
    EXPECT_EQ(a.firstUpcardSpade, b.firstUpcardSpade);
    EXPECT_EQ(a.knocker, b.knocker);
    EXPECT_EQ(a.knockRequest, b.knockRequest);
    EXPECT_EQ(a.layOffDone, b.layOffDone);
    EXPECT_EQ(a.firstMeldThisTurn, b.firstMeldThisTurn);
    EXPECT_EQ(a.meldedThisTurn, b.meldedThisTurn);
    EXPECT_EQ(a.roundNumber, b.roundNumber);
    EXPECT_EQ(a.handSnapshot, b.handSnapshot);
    EXPECT_EQ(a.scoresSnapshot, b.scoresSnapshot);
}

}  // namespace rummy::test
