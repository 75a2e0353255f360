#include "players/hand_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/players_fixture.h"
#include "port/table_port.h"

namespace rummy::testing {
namespace {

class HandOrderTest : public PlayersTest {};

// The human hand's display order for each preference: by value or by suit,
// low or high at the left, or as dealt; empty slots take no place.
TEST_F(HandOrderTest, EveryPreferencePlacesTheHeldCards) {
    size(12);
    state.displayOrder.resize(1, 12);
    //                 slot: 1   2  3   4   5   6   7  8
    hand(state.humanPlayer(), "7S - KC 7S1 AH - 2D TS");
    struct Case {
        int order;
        std::vector<int> slots;  // display positions 1.. : the slot shown there
    };
    const Case cases[] = {
        {kOrderByValue, {5, 7, 1, 4, 8, 3}},                   // AH 2D 7S 7S1 TS KC
        {kOrderByValue | kOrderHighLeft, {3, 8, 4, 1, 7, 5}},  // the same, reversed
        {0, {1, 4, 8, 3, 7, 5}},                               // by suit: 7S 7S1 TS, KC, 2D, AH
        {kOrderHighLeft, {5, 7, 3, 8, 4, 1}},                  // the same, reversed
    };
    HeadlessTable table;
    for (const Case& c : cases) {
        sortHand(state, table, c.order);
        std::vector<int> shown;
        for (int d = 1; d <= state.handSlots && state.displayOrder(1, d) != 0; ++d)
            shown.push_back(state.displayOrder(1, d));
        EXPECT_EQ(shown, c.slots) << "order " << c.order;
        for (int d = 1; d <= static_cast<int>(shown.size()); ++d)
            EXPECT_EQ(state.displayOrder(0, shown[static_cast<std::size_t>(d - 1)]), d);
        EXPECT_EQ(state.displayOrder(0, 2), 0) << "an empty slot has no place";
    }
    sortHand(state, table, kOrderNone);
    for (int k = 1; k <= state.handSlots; ++k) EXPECT_EQ(state.displayOrder(1, k), k);
}

}  // namespace
}  // namespace rummy::testing
