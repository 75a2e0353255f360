// moveCard: the tables, then the move history, then the picture.
#include "port/card_move.h"

#include <gtest/gtest.h>

#include "core/cards.h"
#include "core/hand_slots.h"
#include "engine_fixture.h"

namespace rummy::test {
namespace {

const MoveEntry& lastMove(const GameState& s) {
    return s.moveHistory[static_cast<size_t>(s.cardsPlayedCounter)];
}

TEST(MoveCard, ChangesTheTablesAndKeepsTheMoveBeforeTheTableShowsIt) {
    EngineFixture f(4);
    startHand(*f.game);
    GameState& s = f.state;
    const int before = s.cardsPlayedCounter;

    // A discard: the slot empties, the card lies on top of the pile.
    const int code = slotCode(s, 1, 1);
    const int top = s.discardTop - 1;
    bool shown = false;
    moveCard(s, false, {code, 7, CardSpot::handSlot(1, 1), CardSpot::pile(top)}, [&] {
        // The picture comes last: the tables and the history are done.
        EXPECT_EQ(s.cardsPlayedCounter, before + 1);
        EXPECT_EQ(s.handRank(1, 1), 0);
        shown = true;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(s.discardTop, top);
    EXPECT_EQ(s.deck[static_cast<size_t>(top)], code);
    EXPECT_EQ(lastMove(s).control, 7);
    EXPECT_EQ(lastMove(s).destination, placeCode(kPlaceDiscard, top));
    EXPECT_EQ(lastMove(s).source, placeCode(1, 1));

    // A stock card into the human hand kept in order: it takes the last
    // display position, and the history keeps the point given.
    const int human = s.humanPlayer();
    const int from = s.stockCount;
    const int drawn = s.deck[static_cast<size_t>(from)];
    s.stockCount -= 1;
    const int slot = lowestEmptySlot(s, human);
    ASSERT_NE(slot, 0);
    moveCard(s, true,
             {drawn, 9, CardSpot::stock(from), CardSpot::handSlot(human, slot), {1200, 3400}},
             [] {});
    EXPECT_EQ(slotCode(s, human, slot), drawn);
    const int n = s.cardsInHand(human);
    EXPECT_EQ(s.displayOrder(1, n), slot);
    EXPECT_EQ(s.displayOrder(0, slot), n);
    EXPECT_EQ(s.stockCount, from - 1) << "the stock's top is lifted by the caller";
    EXPECT_EQ(lastMove(s).source, placeCode(kPlaceStock, from));
    EXPECT_EQ(lastMove(s).x, 1200);
    EXPECT_EQ(lastMove(s).y, 3400);

    // After a swap the slot already holds the won card: the card laid on the
    // meld leaves it alone.
    const int won = makeCode(kWildRank, kFirstJoker, 0);
    fillSlot(s, 2, 1, won);
    moveCard(s, false, {makeCode(5, kHearts, 0), 11, CardSpot::handSlot(2, 1), CardSpot::meld(1)},
             [] {});
    EXPECT_EQ(slotCode(s, 2, 1), won);
    EXPECT_EQ(lastMove(s).destination, placeCode(kPlaceMeld, 1));
}

}  // namespace
}  // namespace rummy::test
