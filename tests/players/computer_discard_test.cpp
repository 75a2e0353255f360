// The computer player's knock limits by style, the knock without a discard,
// the 51-point first meld, the choice of the discard and the discard itself.
#include "players/computer_discard.h"

#include "computer_fixture.h"
#include "core/move_history.h"

namespace rummy::testing {
namespace {

class ComputerDiscard : public ComputerTest {
  protected:
    void SetUp() override {
        rules.players = 2;
        rules.packs = 2;
        rules.cardsDealt = 10;
        size();
    }
};

TEST(KnockLimit, TightenedByStyle) {
    EXPECT_EQ(knockLimit(10, 0), 10);
    EXPECT_EQ(knockLimit(10, 1), 8);
    EXPECT_EQ(knockLimit(10, 2), 6);
    EXPECT_EQ(knockLimit(3, 1), 3);  // 1 would be too tight: the threshold stays
    for (int style : {0, 1, 2}) EXPECT_EQ(knockLimit(0, style), 0);
}

struct KnockCase {
    const char* name;
    int knockRule;
    int playStyle;
    const char* hand;
    bool knocks;
};

class Knock : public ComputerDiscard, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(Knock, ByLimit) {
    const KnockCase& c = GetParam();
    rules.knockRule = c.knockRule;
    rules.meldAtEnd = kMeldAtEndKnockFirst;
    rules.playStyle = c.playStyle;
    size();
    deal({{1, c.hand}});
    knockDecision(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.knockRequest != 0, c.knocks);
    EXPECT_EQ((state.layOffDone >> kComputer) & 1, c.knocks ? 1 : 0);
    if (c.knocks) {
        // The plan went down; the king is the discard.
        EXPECT_GE(state.meldCount, 2);
        EXPECT_EQ(turn.end, ComputerTurnEnd::Slot);
        EXPECT_EQ(turn.endSlot, state.knockRequest);
        EXPECT_EQ(cardAt(kComputer, turn.endSlot), "KH");
    } else {
        EXPECT_EQ(state.meldCount, 0);
        EXPECT_EQ(turn.end, ComputerTurnEnd::Decide);
    }
    expectSound();
}

INSTANTIATE_TEST_SUITE_P(Cases, Knock,
                         ::testing::Values(
                             // Knocking at 10 or less: deadwood 7 is too much for a cowboy (6).
                             KnockCase{"CowboySeven", 1, 2, "2S 3S 4S 8H 8D 8C 7D KH", false},
                             KnockCase{"SensibleSeven", 1, 1, "2S 3S 4S 8H 8D 8C 7D KH", true},
                             KnockCase{"ConservativeTen", 1, 0, "2S 3S 4S 8H 8D 8C TD KH", true},
                             KnockCase{"SensibleTen", 1, 1, "2S 3S 4S 8H 8D 8C TD KH", false},
                             // Knocking with nothing left: only a hand that goes down whole.
                             KnockCase{"NothingLeftConservative", 0, 0, "2S 3S 4S 8H 8D 8C AD KH",
                                       false},
                             KnockCase{"NothingLeftCowboy", 0, 2, "2S 3S 4S 8H 8D 8C KH", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hand whose plan needs no discard knocks with 998 and discards nothing.
TEST_F(ComputerDiscard, KnockWithoutADiscard) {
    rules.meldAtEnd = kMeldAtEndKnockFirst;
    size();
    deal({{1, "2S 3S 4S 8H 8D 8C"}});
    knockDecision(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.knockRequest, kKnockWithoutDiscard);
    EXPECT_EQ(state.cardsInHand(kComputer), 0);
    EXPECT_EQ(turn.end, ComputerTurnEnd::NoDiscard);
    EXPECT_EQ(discardDecision(state, rules, kComputer), 0);
    expectSound();
}

// Under firstMeld51 the plan melds when it puts down 51 points after the
// discard; 50 is not enough.
TEST_F(ComputerDiscard, FirstMeldOfFiftyOnePoints) {
    rules.firstMeld51 = 1;
    size();
    deal({{1, "KS KH KD 7S 7H 7D 9C"}});  // 30 + 21, the 9 thrown
    firstMeldDecision(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.firstMeldDone[kComputer], 1);
    EXPECT_EQ(state.meldCount, 2);
    EXPECT_EQ(cardAt(kComputer, turn.endSlot), "9C");

    turn = ComputerTurn{};
    state.firstMeldDone[kComputer] = 0;
    deal({{1, "KS KH KD 2S 3S 4S 5S 6S 9C"}});  // 30 + 20
    firstMeldDecision(state, rules, port, kComputer, turn);
    EXPECT_EQ(state.firstMeldDone[kComputer], 0);
    EXPECT_EQ(state.meldCount, 0);
    EXPECT_EQ(turn.end, ComputerTurnEnd::Decide);
    expectSound();
}

struct ChoiceCase {
    const char* name;
    const char* hand;
    std::vector<std::string> melds;
    const char* pile;
    int pickFromPile;
    const char* thrown;
};

class ChooseDiscard : public ComputerDiscard, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChooseDiscard, Throws) {
    const ChoiceCase& c = GetParam();
    rules.pickFromPile = c.pickFromPile;
    rules.useJokers = 1;
    size();
    deal({{1, c.hand}}, c.melds, c.pile);
    const int slot = chooseDiscard(state, rules, kComputer);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(cardAt(kComputer, slot), c.thrown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseDiscard,
    ::testing::Values(ChoiceCase{"NoConnections", "4D KC 5D 9S 9H", {}, "", 0, "KC"},
                      // Every card in a meld: the highest-ranked card no meld accepts.
                      ChoiceCase{"EverythingScoresTwoOrMore", "3D 4D 5D 8S 8H 8C", {}, "", 0, "8S"},
                      ChoiceCase{"KeepsTheTableExtension", "QC 4D 5D", {"9C TC JC"}, "", 0, "5D"},
                      ChoiceCase{"WithoutTheTableMeld", "QC 4D 5D", {}, "", 0, "QC"},
                      // The next player could pick the queens out of the pile.
                      ChoiceCase{"AvoidsFeedingThePile", "QD 5C", {}, "QS QH", 1, "5C"},
                      ChoiceCase{"PileIgnoredWithoutPickFromPile", "QD 5C", {}, "QS QH", 0, "QD"},
                      ChoiceCase{"OnlyWildAndLayOffs", "X QC", {"9C TC JC"}, "", 0, "QC"},
                      ChoiceCase{"OnlyWild", "- X", {}, "", 0, "W"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComputerDiscard, EmptyHandHasNothingToThrow) {
    deal({{1, ""}});
    EXPECT_EQ(chooseDiscard(state, rules, kComputer), 0);
    EXPECT_EQ(discardDecision(state, rules, kComputer), 0);
}

// The card goes on the pile with its move; the spread pile closes up when
// it reaches the table's right edge.
TEST_F(ComputerDiscard, DiscardSpreadsThePileLessAtTheEdge) {
    rules.pickFromPile = 1;
    size();
    state.layout.pileSpacing = 200;
    // Pile left 4800 (headless table) + card 795 + 200 a card: 20 spread
    // cards fit, 21 do not.
    deal({{1, "4D KC"}}, {}, "2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS 2H 3H 4H 5H 6H 7H 8H 9H");
    discardCard(state, rules, port, kComputer, 2);
    EXPECT_EQ(state.layout.pileSpacing, 200);
    EXPECT_EQ(topCard(), cardCode("KC"));
    const MoveEntry& m = state.moveHistory[static_cast<size_t>(state.cardsPlayedCounter)];
    EXPECT_EQ(m.destination, kPlaceDiscard + 100 * state.discardTop);
    EXPECT_EQ(m.source, kComputer + 100 * 2);
    discardCard(state, rules, port, kComputer, 1);
    EXPECT_EQ(state.layout.pileSpacing, 180);
    EXPECT_EQ(state.cardsInHand(kComputer), 0);
    expectSound();
}

}  // namespace
}  // namespace rummy::testing
