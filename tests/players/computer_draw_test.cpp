// The computer player's draw: which discard it takes, the thrown-back card,
// the 51-point first meld, picks from within the pile and the
// takeDiscardFirst extra pick.
#include "players/computer_draw.h"

#include "computer_fixture.h"
#include "core/move_history.h"
#include "players/computer_player.h"
#include "players/human_advice.h"

namespace rummy::testing {
namespace {

class ComputerDraw : public ComputerTest {
  protected:
    void SetUp() override {
        rules.players = 2;
        rules.packs = 2;
        rules.cardsDealt = 10;
        size();
    }
    // Draws for the computer; true when the pile's top card went to the hand.
    bool drawTakesTop() {
        const int top = topCard();
        const int pileBefore = state.discardTop;
        const int stockBefore = state.stockCount;
        computerDraw(state, rules, port, kComputer, turn);
        expectSound();
        const bool fromPile = state.discardTop == pileBefore + 1 && state.stockCount == stockBefore;
        if (fromPile) {
            const MoveEntry& m = state.moveHistory[static_cast<size_t>(state.cardsPlayedCounter)];
            EXPECT_EQ(placeLocation(m.source), kPlaceDiscard);
            EXPECT_TRUE(holds(kComputer, cardName(top)));
        } else {
            EXPECT_EQ(state.stockCount, stockBefore - 1);
        }
        return fromPile;
    }
    static std::string cardName(int code) {
        if (codeRank(code) == kWildRank)
            return (codeSuit(code) == kFirstJoker ? "X" : "Y") +
                   (codePack(code) != 0 ? std::to_string(codePack(code)) : "");
        return std::string(1, "A23456789TJQK"[codeRank(code) - 1]) + "SCDH"[codeSuit(code) - 1] +
               (codePack(code) != 0 ? std::to_string(codePack(code)) : "");
    }
};

struct TopCase {
    const char* name;
    const char* hand;
    std::vector<std::string> melds;
    const char* pile;
    int aceRun;
    int sequencesOnly;
    bool taken;
};

class TopDiscard : public ComputerDraw, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopDiscard, TakenOnlyWithAUse) {
    const TopCase& c = GetParam();
    rules.aceRun = c.aceRun;
    rules.sequencesOnly = c.sequencesOnly;
    rules.useJokers = 1;
    size();
    deal({{1, c.hand}, {2, "2D1 3C1 5H1 7S1 9D1 JS1 KC1 4H1 6D1 8C1"}}, c.melds, c.pile);
    EXPECT_EQ(drawTakesTop(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopDiscard,
    ::testing::Values(
        TopCase{"PairOfNines", "9S 9D 2C 4H 6C JD KS", {}, "9H 3S", 0, 0, true},
        TopCase{"PairOfNinesRunsOnly", "9S 9D 2C 4H 6C JD KS", {}, "9H 3S", 0, 1, false},
        TopCase{"RunsOnlyRunUsesIt", "8H TH 2C 4S 6C JD KS", {}, "9H 3S", 0, 1, true},
        TopCase{"TableGroupTakesIt", "2C 4H 6S JD KS", {"5S 5D 5H"}, "5C 3S", 0, 0, true},
        // The hand's 6C bridges the gap between the run and the discard.
        TopCase{"BridgesTheRun", "6C 2D 4H 9S JD KS", {"3C 4C 5C"}, "7C 3S", 0, 0, true},
        TopCase{"NoBridgeCard", "2D 4H 9S JD KS 8H", {"3C 4C 5C"}, "7C 3S", 0, 0, false},
        TopCase{"TwoAboveKingHighRun", "AC 4H 6S 9D JD", {"JC QC KC"}, "2C 3S", 1, 0, true},
        TopCase{
            "TwoAboveKingHighRunNoRunAround", "AC 4H 6S 9D JD", {"JC QC KC"}, "2C 3S", 0, 0, false},
        TopCase{"WildCard", "2C 4H 6S JD KS", {}, "X 3S", 0, 0, true},
        // 7S completes the run 5S 6S, but the plan makes groups of the fives
        // and sixes and would throw the 7S straight back: the stock instead.
        TopCase{"ThrownBack", "- 5S 6S 5H 5D 6H 6D 2C", {}, "7S 3S", 0, 0, false},
        TopCase{"KeptWhenThePlanUsesIt", "- 5S 6S 5H 9D 6H JD 2C", {}, "7S 3S", 0, 0, true},
        TopCase{"NoUse", "2C 4H 6S 8D JD", {}, "KD 3S", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComputerDraw, WildSwapFoundByThePileEvaluationIsAUse) {
    deal({{1, "2C 4H 6S 8D JD"}}, {}, "KD 3S");
    EXPECT_FALSE(topDiscardWanted(state, rules, kComputer, turn));
    turn.pickEvaluated = true;
    turn.pick.position = state.discardTop;
    turn.pick.use = kPickSwap;
    EXPECT_TRUE(topDiscardWanted(state, rules, kComputer, turn));
}

// Under firstMeld51 the top discard is taken for the first meld only when
// the meld puts down 51 points or more.
TEST_F(ComputerDraw, FirstMeldNeedsFiftyOnePoints) {
    rules.firstMeld51 = 1;
    size();
    // Kings (30) and the sevens completed by 7D (21): 51.
    deal({{1, "KS KH KD 7S 7H 9C JD 4H"}}, {}, "7D 3S");
    EXPECT_TRUE(drawTakesTop());
    EXPECT_NE(turn.forceFirstMeld, 0);
    EXPECT_EQ(cardAt(kComputer, turn.forceFirstMeld), "7D");

    // Kings (30) and the run 2S..6S completed by 6S (20): 50.
    turn = ComputerTurn{};
    deal({{1, "KS KH KD 2S 3S 4S 5S 9C JD 4H"}}, {}, "6S 3C");
    EXPECT_FALSE(drawTakesTop());
    EXPECT_EQ(turn.forceFirstMeld, 0);
}

// The human player's pick under firstMeld51 is judged by the points the
// whole hand would put down after the discard.
TEST_F(ComputerDraw, HumanFirstMeldPickCountsTheWholeHand) {
    rules.firstMeld51 = 1;
    size();
    const int human = state.humanPlayer();
    const int image = cardImageIndex(7, kDiamonds, 0, false);
    deal({{human, "KS KH KD 7S 7H 9C"}}, {}, "7D 4C");
    PilePick pick = pilePick(state, rules, port, human, image);
    EXPECT_EQ(pick.position, state.discardTop);
    EXPECT_EQ(pick.score, 51);  // 30 + 21 + 9, the 9 thrown

    deal({{human, "KS KH KD 2S 3S 4S 5S 9C"}}, {}, "6S 4C");
    pick = pilePick(state, rules, port, human, cardImageIndex(6, kSpades, 0, false));
    EXPECT_EQ(pick.score, 50);
    expectSound();
}

// Pile A♠ (top) 7♦ 7♣ (bottom) and 7♥ in the hand: the player picks from
// the 7♣, takes 7♣, 7♦ and A♠ in that order and melds the 7♣ at once.
TEST_F(ComputerDraw, PickFromWithinThePile) {
    rules.pickFromPile = 1;
    rules.packs = 1;
    size();
    deal({{1, "7H 2C 3D 9S KH 5S JD"}, {2, "4C 6D 8H TS QC AD 2H"}}, {}, "AS 7D 7C");
    const int bottom = state.totalCards;
    const PilePick pick = pilePick(state, rules, port, kComputer, 0);
    EXPECT_EQ(pick.position, bottom);
    EXPECT_EQ(pick.use, kPickNewMeld);
    expectSound();

    ComputerSeat seat;
    seat.draw(state, rules, port);
    ASSERT_EQ(state.cardsPlayedCounter, 3);
    const int jokers = rules.useJokers;
    EXPECT_EQ(state.moveHistory[1].control, cardImageIndex(7, kClubs, 0, jokers));
    EXPECT_EQ(state.moveHistory[2].control, cardImageIndex(7, kDiamonds, 0, jokers));
    EXPECT_EQ(state.moveHistory[3].control, cardImageIndex(1, kSpades, 0, jokers));
    EXPECT_EQ(state.moveHistory[1].source, kPlaceDiscard + 100 * bottom);
    EXPECT_TRUE(state.discardEmpty());

    seat.meld(state, rules, port);
    ASSERT_GE(state.meldCount, 1);
    EXPECT_NE(state.meldTable[1].find(",0720;1"), std::string::npos) << state.meldTable[1];
    EXPECT_FALSE(holds(kComputer, "7C"));
    seat.discard(state, rules, port);
    expectSound();
}

// A pick whose cards need more empty slots than the hand has is never
// chosen, and evaluating it writes nothing outside the hand.
TEST_F(ComputerDraw, PickNeedingMoreSlotsThanTheHandHasIsNotConsidered) {
    rules.pickFromPile = 1;
    rules.packs = 1;
    size();
    state.handSlots = 8;  // a small hand: one empty slot
    deal({{1, "7H 7S 2C 3D 9S KH 5S"}}, {}, "AS 7D 7C");
    const Grid<std::int16_t> before = state.handRank;
    const PilePick pick = pilePick(state, rules, port, kComputer, 0);
    EXPECT_EQ(pick.position, 0);
    EXPECT_EQ(state.handRank, before);

    // With three empty slots the same pile is worth picking from the 7C.
    state.handRank(kComputer, 6) = 0;
    state.handRank(kComputer, 7) = 0;
    EXPECT_EQ(pilePick(state, rules, port, kComputer, 0).position, state.totalCards);
}

// takeDiscardFirst: after taking the top discard the player draws once more,
// never a third time.
TEST_F(ComputerDraw, TakeDiscardFirstDrawsTwiceAtMost) {
    rules.takeDiscardFirst = 1;
    size();
    deal({{1, "9S 9S1 2C 4H 6C JD KS"}}, {}, "9H 9C 9D 9H1");
    const int before = state.cardsInHand(kComputer);
    computerDraw(state, rules, port, kComputer, turn);
    expectSound();
    EXPECT_EQ(state.cardsInHand(kComputer), before + 2);
    EXPECT_EQ(turn.discardTakenFirst, 2);
    EXPECT_TRUE(holds(kComputer, "9H"));
    EXPECT_TRUE(holds(kComputer, "9C"));
    EXPECT_EQ(topCard(), cardCode("9D"));
}

}  // namespace
}  // namespace rummy::testing
