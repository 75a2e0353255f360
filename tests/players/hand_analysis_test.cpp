#include "players/hand_analysis.h"

#include <vector>

#include "players_fixture.h"

namespace rummy::testing {
namespace {

std::vector<int> slotsOf(const SlotList& list) {
    return {list.begin(), list.end()};
}

struct FindCase {
    const char* name;
    const char* hand;
    const char* card;
    int aceRun;
    int seriesDifferentSuits;
    int mode;
    bool nonzero;
    int completeKind;
    int wildKind;
    std::vector<int> slots;
};

class FindMeldTest : public PlayersTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindMeldTest, Finds) {
    const FindCase& c = GetParam();
    rules.aceRun = c.aceRun;
    rules.seriesDifferentSuits = c.seriesDifferentSuits;
    size(16);
    hand(kComputer, c.hand);
    const int code = cardCode(c.card);
    const MeldFind f =
        findMeld(state, rules, codeRank(code), codeSuit(code), kComputer, c.mode, true);
    EXPECT_EQ(f.result != 0, c.nonzero);
    EXPECT_EQ(f.completeKind, c.completeKind);
    EXPECT_EQ(f.wildKind, c.wildKind);
    EXPECT_EQ(slotsOf(f.meldSlots), c.slots);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindMeldTest,
    ::testing::Values(
        // A pair and a card not in the hand: the third 7 only once taken.
        FindCase{"PairAndDiscard", "7S 7H", "7D", 0, 0, 0, true, 0, 0, {1, 2}},
        FindCase{"ThreeSevens", "7S 7H 7D", "7S", 0, 0, 0, true, 1, 0, {1, 2, 3}},
        // Different suits: sub-groups {9H, 9C} and {9H}; the pair with the club.
        FindCase{"NinesDifferentSuits", "9H 9H1 9C", "9C", 0, 1, 0, true, 0, 0, {1, 3}},
        FindCase{"NinesAnySuits", "9H 9H1 9C", "9C", 0, 0, 0, true, 1, 0, {1, 2, 3}},
        // Two of one suit alone never make a group when suits must differ.
        FindCase{"SameSuitPairAndJoker", "9H 9H1 X", "9H", 0, 1, 1, false, 0, 0, {0}},
        FindCase{"KingAceTwoLow", "KS AS 2S", "AS", 0, 0, 0, false, 0, 0, {0}},
        FindCase{"KingAceTwoAround", "KS AS 2S", "AS", 1, 0, 0, true, 2, 0, {2, 1, 3}},
        // The lone ace takes the king high first, then A-2 again: neither is
        // longer, the second search wins.
        FindCase{"KingAceTwoHighLow", "KS AS 2S", "AS", 2, 0, 0, false, 0, 0, {0}},
        FindCase{"QueenToTwoAroundFromTwo", "QS KS AS 2S", "2S", 1, 0, 0, true, 2, 0, {4, 3, 2, 1}},
        FindCase{
            "QueenToTwoAroundFromQueen", "QS KS AS 2S", "QS", 1, 0, 0, true, 2, 0, {1, 2, 3, 4}},
        // The 2 is met first; the search from the ace again joins K and Q.
        FindCase{"AceRejoinedHigh", "2S QS KS AS", "AS", 2, 0, 0, true, 2, 0, {4, 3, 2}},
        FindCase{"WildInTheGap", "5H 7H X", "5H", 0, 0, 0, true, 0, 2, {1, 2, 3}},
        FindCase{"WildAtTheEnd", "5H 6H X", "6H", 0, 0, 2, true, 0, 2, {2, 1, 3}},
        FindCase{"PairAndWild", "8C 8H X 4D", "8C", 0, 0, 0, true, 0, 1, {1, 2, 3}},
        FindCase{"OneAndTwoWilds", "8C X 4D Y", "8C", 0, 0, 0, true, 0, 1, {1, 2, 4}},
        FindCase{"OneAndOneWild", "8C X 4D", "8C", 0, 0, 1, true, 0, 0, {1}},
        FindCase{"Joker", "7S 7H X", "X", 0, 0, 0, false, 0, 0, {}},
        // The thirteen ranks around the corner, with a second 5 that would
        // come round again: the run stops at thirteen cards.
        FindCase{"ThirteenAround",
                 "5H 6H 7H 8H 9H TH JH QH KH AH 2H 3H 4H 5H1",
                 "5H",
                 1,
                 0,
                 0,
                 true,
                 2,
                 0,
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayersTest, WildTwoIsWildAndCountsForGroups) {
    rules.twosWild = 1;
    hand(kComputer, "9S 9D 2H*");
    EXPECT_EQ(findMeld(state, rules, 2, 3, kComputer, kFindBoth, true).result, 0);
    const MeldFind f = findMeld(state, rules, 9, 1, kComputer, kFindBoth, true);
    EXPECT_EQ(f.wildKind, kKindGroup);
    EXPECT_EQ(slotsOf(f.meldSlots), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nthWildSlot(state, rules, kComputer, 1), 3);
    EXPECT_EQ(nthWildSlot(state, rules, kComputer, 2), 0);
}

// An 8 of hearts shared by a group of 8s and a run of hearts goes where it
// strands fewer points.
TEST_F(PlayersTest, RefineMovesSharedCardToTheBetterMeld) {
    // Run 6-7-8: taking the 8 from the group strands 16, from the run 13.
    hand(kComputer, "8S 8D 8H 6H 7H");
    const GameState before = state;
    MeldFind run = findMeld(state, rules, 8, 4, kComputer, kFindBoth, false);
    EXPECT_EQ(run.result, 0);  // the run gives up its 8: nothing left
    EXPECT_TRUE(run.meldSlots.empty());
    MeldFind group = findMeld(state, rules, 8, 1, kComputer, kFindBoth, false);
    EXPECT_EQ(group.completeKind, kKindGroup);
    EXPECT_EQ(slotsOf(group.meldSlots), (std::vector<int>{1, 2, 3}));

    // Run 8-9-T: the run strands 19, the group 16: the group of three breaks.
    hand(kComputer, "8S 8D 8H 9H TH");
    group = findMeld(state, rules, 8, 1, kComputer, kFindGroups, false);
    EXPECT_EQ(group.result, 0);
    run = findMeld(state, rules, 9, 4, kComputer, kFindBoth, false);
    EXPECT_EQ(slotsOf(run.meldSlots), (std::vector<int>{4, 3, 5}));

    // A group of four just loses the shared card.
    hand(kComputer, "8S 8D 8H 8C 9H TH");
    SlotList four;
    for (int s : {1, 2, 3, 4}) four.push_back(s);
    EXPECT_EQ(slotsOf(refineMeld(state, rules, kComputer, four)), (std::vector<int>{1, 2, 4}));

    hand(kComputer, "8S 8D 8H 6H 7H");
    EXPECT_EQ(state.handRank, before.handRank);
    EXPECT_EQ(state.handSuit, before.handSuit);
}

TEST_F(PlayersTest, RefineCutsARunBehindTheSharedCard) {
    // 5-6-7-8 of hearts with the 8 wanted by a group of 8s: the run ends
    // before the 8; with a wild card after it the run is left alone.
    hand(kComputer, "5H 6H 7H 8H 8S 8D");
    SlotList run;
    for (int s : {1, 2, 3, 4}) run.push_back(s);
    EXPECT_EQ(slotsOf(refineMeld(state, rules, kComputer, run)), (std::vector<int>{1, 2, 3}));
    hand(kComputer, "5H 6H 7H 8H 8S 8D X");
    run.push_back(7);
    EXPECT_EQ(slotsOf(refineMeld(state, rules, kComputer, run)), (std::vector<int>{1, 2, 3, 4, 7}));
    rules.sequencesOnly = 1;
    EXPECT_EQ(refineMeld(state, rules, kComputer, run).size(), 5);
}

TEST_F(PlayersTest, HighestCardSlot) {
    hand(kComputer, "X 9S AH KD KC");
    EXPECT_EQ(highestCardSlot(state, rules, kComputer, false), 4);  // ties: lowest slot
    rules.aceValue = 2;                                             // an ace counts 15
    EXPECT_EQ(highestCardSlot(state, rules, kComputer, false), 3);
    hand(kComputer, "- X Y");
    EXPECT_EQ(highestCardSlot(state, rules, kComputer, false), 0);
    EXPECT_EQ(highestCardSlot(state, rules, kComputer, true), 2);
}

}  // namespace
}  // namespace rummy::testing
