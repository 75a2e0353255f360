// The computer player's melding: wild-card melds held back by play style
// and round, groups turned into lay-offs, wild cards laid off by style, the
// knocking player's last card, and plans carried out.
#include "players/computer_meld.h"

#include "computer_fixture.h"
#include "core/move_history.h"
#include "melds/meld_entry.h"

namespace rummy::testing {
namespace {

class ComputerMeld : public ComputerTest {
  protected:
    void SetUp() override {
        rules.players = 2;
        rules.packs = 2;
        rules.useJokers = 1;
        rules.cardsDealt = 10;
        size();
    }
};

struct HoldCase {
    int playStyle;
    int round;
    const char* other;  // the other player's hand
    bool melded;
};

class WildMeldHeldBack : public ComputerMeld, public ::testing::WithParamInterface<HoldCase> {};

// 7♣ 8♣ and a joker early in the hand: a sensible player keeps them back in
// rounds 1 and 2, a cowboy until round 4, a very conservative player only in
// round 1; anyone close to going out melds at once.
TEST_P(WildMeldHeldBack, ByStyleAndRound) {
    const HoldCase& c = GetParam();
    rules.playStyle = c.playStyle;
    state.roundNumber = c.round;
    deal({{1, "7C 8C X 2S 4D 6H 9S JD KH"}, {2, c.other}});
    computerMeld(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.meldCount, c.melded ? 1 : 0);
    EXPECT_EQ(holds(kComputer, "X"), !c.melded);
    expectSound();
}

constexpr const char* kEightCards = "2D1 3C1 5H1 7S1 9D1 JS1 KC1 4H1";
INSTANTIATE_TEST_SUITE_P(
    Cases, WildMeldHeldBack,
    ::testing::Values(HoldCase{1, 1, kEightCards, false}, HoldCase{1, 2, kEightCards, false},
                      HoldCase{1, 3, kEightCards, true}, HoldCase{2, 3, kEightCards, false},
                      HoldCase{2, 4, kEightCards, true}, HoldCase{0, 1, kEightCards, false},
                      HoldCase{0, 2, kEightCards, true},
                      // Another player is down to five cards.
                      HoldCase{1, 1, "2D1 3C1 5H1 7S1 9D1", true}),
    [](const auto& info) {
        const HoldCase& c = info.param;
        return "Style" + std::to_string(c.playStyle) + "Round" + std::to_string(c.round) +
               (c.other == kEightCards ? "" : "OtherNearlyOut");
    });

TEST_F(ComputerMeld, HoldingBackNeedsAFullHandAndNoFirstMeldRule) {
    state.roundNumber = 1;
    deal({{1, "7C 8C X 2S 4D 6H 9S JD KH"}, {2, kEightCards}});
    EXPECT_TRUE(holdBackWildMeld(state, rules, kComputer));
    rules.firstMeld51 = 1;
    EXPECT_FALSE(holdBackWildMeld(state, rules, kComputer));
    rules.firstMeld51 = 0;
    deal({{1, "7C 8C X 2S"}, {2, kEightCards}});
    EXPECT_FALSE(holdBackWildMeld(state, rules, kComputer));
}

// A natural group of queens is laid off on the group of queens on the table.
TEST_F(ComputerMeld, GroupOfARankOnTheTableBecomesLayOffs) {
    deal({{1, "QH 2S QH1 4D QD1 9S JD"}, {2, kEightCards}}, {"QS QD QC"});
    computerMeld(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.meldCount, 1);
    EXPECT_EQ(entryCount(state.meldTable[1]), 6) << state.meldTable[1];
    EXPECT_FALSE(holds(kComputer, "QH"));
    EXPECT_FALSE(holds(kComputer, "QD1"));
    expectSound();
}

struct WildLayOffCase {
    int playStyle;
    int smallestHand;
    bool layOff;
};

class WildLayOff : public ComputerMeld, public ::testing::WithParamInterface<WildLayOffCase> {};

// A joker is laid off once some player holds fewer than 6 - playStyle cards:
// a cowboy waits for 3 cards, a very conservative player goes at 5.
TEST_P(WildLayOff, ByStyle) {
    const WildLayOffCase& c = GetParam();
    rules.playStyle = c.playStyle;
    const std::string other = std::string(kEightCards).substr(0, 4 * c.smallestHand - 1);
    deal({{1, "X 2S 4D 6H 9S JD KH"}, {2, other}}, {"5C 6C 7C"});
    EXPECT_EQ(mayLayOffWild(state, rules, kComputer), c.layOff);
    computerMeld(state, rules, port, kComputer, turn);
    EXPECT_EQ(holds(kComputer, "X"), !c.layOff);
    expectSound();
}

INSTANTIATE_TEST_SUITE_P(Cases, WildLayOff,
                         ::testing::Values(WildLayOffCase{2, 4, false}, WildLayOffCase{2, 3, true},
                                           WildLayOffCase{0, 6, false}, WildLayOffCase{0, 5, true}),
                         [](const auto& info) {
                             return "Style" + std::to_string(info.param.playStyle) + "Smallest" +
                                    std::to_string(info.param.smallestHand);
                         });

// A knocking player that must discard keeps its last card out of its meld.
TEST_F(ComputerMeld, KnockingPlayerKeepsItsLastCard) {
    rules.mustDiscardToEnd = 1;
    deal({{1, "4S 5S 6S 7S"}, {2, kEightCards}});
    state.knockRequest = 4;
    computerMeld(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.cardsInHand(kComputer), 1);
    EXPECT_EQ(entryCount(state.meldTable[1]), 3);
    expectSound();
}

// Under mustDiscardToEnd an ordinary turn never melds or lays off the hand's
// last card: the hand keeps one to discard.
TEST_F(ComputerMeld, MustDiscardKeepsACardToDiscard) {
    rules.mustDiscardToEnd = 1;
    deal({{1, "4S 5S 6S 7S"}, {2, kEightCards}});
    computerMeld(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.cardsInHand(kComputer), 1);
    EXPECT_EQ(turn.end, ComputerTurnEnd::Slot);

    deal({{1, "8S 9D"}, {2, kEightCards}}, {"5S 6S 7S", "9S 9H 9C"});
    computerMeld(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.cardsInHand(kComputer), 1);
    expectSound();
}

// A plan's new melds open columns, its lay-offs find their melds, and every
// card's move is recorded into the meld it joined.
TEST_F(ComputerMeld, ExecutePlanPutsEveryStepDown) {
    deal({{1, "2H 3H 4H 9C KS 8D"}, {2, kEightCards}}, {"5D 6D 7D"});
    MeldPlan plan;
    plan.beginNewMeld();
    for (int slot : {1, 2, 3}) plan.addToNewMeld(slot);
    plan.addLayOff(6);
    executePlan(state, rules, port, kComputer, plan, turn);
    ASSERT_EQ(state.meldCount, 2);
    EXPECT_EQ(entryCount(state.meldTable[2]), 3);
    EXPECT_EQ(entryCount(state.meldTable[1]), 4);
    EXPECT_EQ(state.cardsPlayedCounter, 4);
    EXPECT_EQ(placeLocation(state.moveHistory[4].destination), kPlaceMeld);
    EXPECT_EQ(placeIndex(state.moveHistory[4].destination), 1);
    // The discard: chooseDiscard among 9C and KS.
    EXPECT_EQ(turn.end, ComputerTurnEnd::Slot);
    EXPECT_EQ(cardAt(kComputer, turn.endSlot), "KS");
    expectSound();
}

}  // namespace
}  // namespace rummy::testing
