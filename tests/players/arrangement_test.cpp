#include "players/arrangement.h"

#include "players_fixture.h"

namespace rummy::testing {
namespace {

class ArrangementTest : public PlayersTest {
  protected:
    // Runs both searches and checks that neither leaves a trace.
    Arrangement best(bool mustDiscard, int interest = 0, int player = kComputer) {
        const GameState before = state;
        const Arrangement e = evaluateArrangement(state, rules, player, mustDiscard, interest);
        EXPECT_EQ(state.handRank, before.handRank);
        EXPECT_EQ(state.meldTable, before.meldTable);
        const Arrangement b = bestArrangement(state, rules, player, mustDiscard, interest, 0);
        EXPECT_EQ(state.handRank, before.handRank);
        EXPECT_EQ(state.handSuit, before.handSuit);
        EXPECT_EQ(state.handPack, before.handPack);
        EXPECT_EQ(state.meldTable, before.meldTable);
        EXPECT_EQ(state.meldCount, before.meldCount);
        EXPECT_LE(b.deadwood, e.deadwood);
        return b;
    }
};

TEST_F(ArrangementTest, MustDiscardNeedsASpare) {
    hand(kComputer, "5S 5D 5H 9C TC JC");
    EXPECT_EQ(best(true).deadwood, kNoArrangement);
    const Arrangement free = best(false);
    EXPECT_EQ(free.deadwood, 0);
    EXPECT_EQ(free.discardSlot, 0);
    EXPECT_EQ(free.plan.text(), ",010203,040506");

    hand(kComputer, "5S 5D 5H 9C TC JC KD");
    Arrangement a = best(true);
    EXPECT_EQ(a.deadwood, 0);
    EXPECT_EQ(a.cardsLeft, 0);
    EXPECT_EQ(a.discardSlot, 7);

    // A group of four spares its first card, or its last natural one when
    // the first is the card of interest.
    hand(kComputer, "5S 5D 5H 5C 9C TC JC");
    a = best(true);
    EXPECT_EQ(a.deadwood, 0);
    EXPECT_EQ(a.discardSlot, 1);
    EXPECT_EQ(a.plan.text(), ",020304,050607");
    a = best(true, 1);
    EXPECT_EQ(a.discardSlot, 4);
    EXPECT_EQ(a.plan.text(), ",010203,050607");
}

TEST_F(ArrangementTest, NothingToMeld) {
    hand(kComputer, "4S KD 7H");
    const Arrangement a = best(false);
    EXPECT_TRUE(a.plan.empty());
    EXPECT_EQ(a.discardSlot, 2);
    EXPECT_EQ(a.deadwood, 11);
    EXPECT_EQ(a.cardsLeft, 2);
    // A card of interest that no plan can use: nothing is accepted.
    EXPECT_EQ(best(false, 1).deadwood, kNoArrangement);
}

TEST_F(ArrangementTest, LayOffsAndGroupCleanUp) {
    table({",0540;1,0640;1,0740;1#100", ",0810;1,0820;1,0830;1#1000"});
    hand(kComputer, "8H 9H KS");
    Arrangement a = best(false);
    EXPECT_EQ(a.plan.text(), ";01;02");
    EXPECT_EQ(a.discardSlot, 3);
    EXPECT_EQ(a.deadwood, 0);
    // With a discard required the last card stays for it.
    a = best(true);
    EXPECT_EQ(a.plan.text(), ";01;02");
    EXPECT_EQ(a.discardSlot, 3);

    // A new group of 8s meets the 8s on the table: three lay-offs at the end.
    hand(kComputer, "8S1 3H 8D1 8C1 9D 4H 5H");
    a = best(false);
    EXPECT_EQ(a.plan.text(), ",020607;01;03;04");
    EXPECT_EQ(a.deadwood, 0);
    EXPECT_EQ(a.discardSlot, 5);
}

TEST_F(ArrangementTest, WildSwapAndLooseWilds) {
    rules.swapWildCard = 1;
    table({",0410;1,0519;1*1750,0610;1#100"});
    hand(kComputer, "5S 9D 9C 9H");
    Arrangement a = best(false);
    EXPECT_EQ(a.plan.text(), "!01011750,020304;01");
    EXPECT_EQ(a.deadwood, 0);

    // No meld on the table: a wild card left over joins the first new meld.
    table({});
    hand(kComputer, "5S 6S 7S X KD");
    a = best(false);
    EXPECT_EQ(a.plan.text(), ",04010203");
    EXPECT_EQ(a.discardSlot, 5);
    EXPECT_EQ(a.cardsLeft, 0);
}

TEST_F(ArrangementTest, TwoSeriesToGoOut) {
    rules.twoSeriesToGoOut = 1;
    hand(kComputer, "5S 6S 7S 9H TH JH 2C");
    EXPECT_FALSE(twoSeriesCheck(state, rules, kComputer, MeldPlan::fromText(",010203,040506")));
    EXPECT_EQ(best(false).deadwood, kNoArrangement);
    hand(kComputer, "5S 5D X 9C 9D 9H KC");
    EXPECT_TRUE(twoSeriesCheck(state, rules, kComputer, MeldPlan::fromText(",010203,040506")));
    // Only groups with wild cards: no natural series meld.
    EXPECT_FALSE(twoSeriesCheck(state, rules, kComputer, MeldPlan::fromText(",010203,040503")));
    // Melds after the first lay-off do not count.
    EXPECT_FALSE(twoSeriesCheck(state, rules, kComputer, MeldPlan::fromText(",010203;07,040506")));
    const Arrangement a = best(false);
    EXPECT_EQ(a.deadwood, 0);
    EXPECT_EQ(a.discardSlot, 7);
    rules.twoSeriesToGoOut = 0;
    EXPECT_TRUE(twoSeriesCheck(state, rules, kComputer, MeldPlan{}));
}

TEST(MeldPlanText, RoundTrip) {
    const MeldPlan plan = MeldPlan::fromText("!03021751,0102030405;07;12,0809");
    EXPECT_EQ(plan.text(), "!03021751,0102030405;07;12,0809");
    EXPECT_EQ(plan.newMeldCount(), 2);
    EXPECT_EQ(plan.layOffCount(), 2);
    EXPECT_EQ(plan.swapCount(), 1);
    EXPECT_TRUE(plan.namesSlot(3));
    EXPECT_FALSE(plan.namesSlot(6));
    EXPECT_FALSE(MeldPlan::fromText("!03021751").namesSlot(2));  // a meld number is no slot
    const auto steps = plan.steps();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].code, 1751);
    EXPECT_EQ(steps[1].slots, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(MeldPlan::fromText(";0x,01").text(), "");
}

}  // namespace
}  // namespace rummy::testing
