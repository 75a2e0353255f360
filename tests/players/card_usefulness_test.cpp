#include "players/card_usefulness.h"

#include "players_fixture.h"

namespace rummy::testing {
namespace {

TEST_F(PlayersTest, JokerGoesOnMeldOneOnceAnyMeldIsDown) {
    hand(kComputer, "X 4D -");
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), 0);
    table({",0910;1,0920;1,0930;1#100", ",0330;1,0430;1,0530;1#1000"});
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), 1);
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 2), 0);  // 4D sits inside the run
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 3), 0);  // empty slot
}

TEST_F(PlayersTest, GroupsWithDifferentSuits) {
    rules.seriesDifferentSuits = 1;
    hand(kComputer, "9H1 9S");
    table({",0940;1,0920;1,0930;1#100"});
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), 0);
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 2), 1);
    // A wild card standing for the 9 of spades takes the spade's place.
    table({",0940;1,0920;1,0919;1*1750#100"});
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 2), 0);
    rules.seriesDifferentSuits = 0;
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), 1);
    rules.sequencesOnly = 1;
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), 0);
}

TEST_F(PlayersTest, AceAndKingAtTheEndsOfRuns) {
    hand(kComputer, "AS KS");
    for (int aceRun : {0, 1, 2}) {
        rules.aceRun = aceRun;
        table({",1110;1,1210;1,1310;1#100"});
        EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), aceRun != 0 ? 1 : 0) << aceRun;
        table({",0110;1,0210;1,0310;1#100"});
        EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 2), aceRun == 1 ? 1 : 0) << aceRun;
    }
}

// A finder asked for many cards answers as findLayOffMeld does, and reads
// the table again once told it changed.
TEST_F(PlayersTest, LayOffFinderFollowsTheTable) {
    hand(kComputer, "8C 9C 2C 4C");
    table({",0520;1,0620;1,0720;1#100", ",0210;1,0240;1,0230;1#1000"});
    LayOffFinder finder(state, rules);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(finder.find(kComputer, slot), findLayOffMeld(state, rules, kComputer, slot))
            << slot;
    EXPECT_EQ(finder.find(kComputer, 1), 1);
    EXPECT_EQ(finder.find(kComputer, 2), 0);
    EXPECT_EQ(finder.find(kComputer, 3), 2);
    // The 8 of clubs goes onto the run: now the 9 fits.
    state.meldTable[1] = ",0520;1,0620;1,0720;1,0820;1#100";
    finder.tableChanged();
    EXPECT_EQ(finder.find(kComputer, 2), 1);
    EXPECT_EQ(finder.find(kComputer, 4), 1);
    // A new meld of fours and a finder of its own (another stamp).
    table({",0410;1,0430;1,0440;1#100"});
    LayOffFinder other(state, rules);
    EXPECT_EQ(other.find(kComputer, 4), 1);
    EXPECT_EQ(other.find(kComputer, 2), 0);
}

// The thread's reading of `meld` is what reading the string now gives.
::testing::AssertionResult readAsNow(const std::string& meld, const RuleSettings& rules) {
    std::string read = meld;
    MeldSummary expected;
    summarizeMeld(read, rules, expected);
    const MeldReading& kept = readMeld(meld, rules);
    const MeldInfo& a = kept.summary.info;
    const MeldInfo& b = expected.info;
    if (kept.after == read && a.meldType == b.meldType && a.lowEnd == b.lowEnd &&
        a.highEnd == b.highEnd)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << meld << " kept as " << kept.after << " (type " << a.meldType << ", " << a.lowEnd
           << "-" << a.highEnd << "), read now as " << read << " (type " << b.meldType << ", "
           << b.lowEnd << "-" << b.highEnd << ")";
}

// The thread's readings give what reading the string gives, for the rules
// asked: Q-K-A of spades is a run only where the ace may stand high.
TEST_F(PlayersTest, MeldReadingsFollowTheRules) {
    const std::string meld = ",1310;1,0110;1,1210;1#100";
    for (int aceRun : {0, 2, 0, 1}) {
        rules.aceRun = aceRun;
        EXPECT_TRUE(readAsNow(meld, rules)) << aceRun;
    }
    rules.aceRun = 0;
    const int invalid = readMeld(meld, rules).summary.info.meldType;
    rules.aceRun = 2;
    EXPECT_NE(readMeld(meld, rules).summary.info.meldType, invalid);
}

// Far more strings than the thread keeps, read twice over in another
// order: every answer is the reading of the string asked, whichever
// readings were dropped to make room.
TEST_F(PlayersTest, MeldReadingsAreOfTheStringAsked) {
    std::vector<std::string> melds;
    for (int place = 100; place < 3100; ++place) {
        const int low = 1 + place % 10;
        std::string meld;
        for (int r = low; r < low + 3; ++r)
            meld += "," + std::string(r < 10 ? "0" : "") + std::to_string(r) +
                    std::to_string(1 + place % 4) + "0;1";
        melds.push_back(meld + "#" + std::to_string(place));
    }
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < melds.size(); ++i) {
            ASSERT_TRUE(readAsNow(melds[round == 0 ? i : (i * 7919) % melds.size()], rules));
        }
    }
}

TEST_F(PlayersTest, WildSwapTargets) {
    rules.swapWildCard = 1;
    hand(kComputer, "5S 7S 3S 6H");
    // 4S, wild for 5S, 6S: the 5S takes the wild's place; the 7S frees nothing.
    table({",0410;1,0519;1*1750,0610;1#100", ",0419;1*1761,0510;1,0610;1#1000"});
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 1, 1), 1750);
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 2, 1), 0);
    // Wild for 4S, 5S, 6S: the 7S extends the top while the wild stands at
    // the bottom; the 3S extends the bottom but the wild is not at the top.
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 2, 2), 1761);
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 3, 2), 0);
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 4, 2), 0);  // other suit
    // The swap also makes the card a lay-off candidate.
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), 1);
    rules.swapWildCard = 0;
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 1, 1), 0);
    EXPECT_EQ(findLayOffMeld(state, rules, kComputer, 1), 0);

    // A group: the first valued wild card, for a card of the group's rank.
    rules.swapWildCard = 1;
    hand(kComputer, "9D 8D");
    table({",0910;1,0920;1,0959;1*1750#100"});
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 1, 1), 1750);
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 2, 1), 0);
    // Fewer than three cards: nothing to free.
    table({",0910;1,0959;1*1750#100"});
    EXPECT_EQ(wildSwapTarget(state, rules, kComputer, 1, 1), 0);
}

TEST_F(PlayersTest, LiveCountAndConnections) {
    rules.packs = 2;
    hand(kComputer, "5H 6H 6S 9C X");
    EXPECT_EQ(liveCount(state, rules, 7, 4, kComputer), 2);
    // A card named only by a wild card's represented code is not seen.
    table({",0540;2,0649;2*1750,0740;2#100"});
    EXPECT_EQ(liveCount(state, rules, 7, 4, kComputer), 1);
    EXPECT_EQ(liveCount(state, rules, 6, 4, kComputer), 2);
    // Another player's pick counts, the player's own does not.
    state.rememberPick(kHuman, 7, 4);
    state.rememberPick(kComputer, 5, 4);
    EXPECT_EQ(liveCount(state, rules, 7, 4, kComputer), 0);
    EXPECT_EQ(liveCount(state, rules, 7, 4, kHuman), 1);
    // Rank 0: the aces to fours of the suit (the 5H on the table is not one).
    EXPECT_EQ(liveCount(state, rules, 0, 4, kComputer), 8);
    table({",0140;2,0240;2,0340;2#100"});
    EXPECT_EQ(liveCount(state, rules, 0, 4, kComputer), 5);
    // Read once for many cards, the same counts (a strange suit included).
    table({",0140;2,0240;2,0340;2#100", ",0540;2,0649;2*1750,0740;2#200"});
    for (int player : {kComputer, kHuman}) {
        const LiveCards live(state, rules, player);
        for (int rank = 0; rank <= 13; ++rank)
            for (int suit : {1, 2, 3, 4, 300})
                EXPECT_EQ(live.count(rank, suit), liveCount(state, rules, rank, suit, player))
                    << "player " << player << " rank " << rank << " suit " << suit;
    }

    // 5H: the 6H next to it while 5H copies are live; 6S with 6H a pair.
    table({});
    EXPECT_EQ(connections(state, rules, kComputer, 1), 1);
    EXPECT_EQ(connections(state, rules, kComputer, 2), 2);
    EXPECT_EQ(connections(state, rules, kComputer, 4), 0);
    EXPECT_EQ(connections(state, rules, kComputer, 5), 0);  // a wild card
    rules.sequencesOnly = 1;
    EXPECT_EQ(connections(state, rules, kComputer, 2), 1);
    rules.sequencesOnly = 0;
    // Every copy of the 5H gone: the 6H no longer counts for it.
    table({",0540;2,0640;2,0740;2#100", ",0541;2,0641;2,0741;2#100"});
    EXPECT_EQ(connections(state, rules, kComputer, 1), 0);
    // Ace and king connect when the ace runs around.
    hand(kComputer, "AD KD");
    table({});
    EXPECT_EQ(connections(state, rules, kComputer, 1), 0);
    rules.aceRun = 1;
    EXPECT_EQ(connections(state, rules, kComputer, 1), 1);
}

TEST_F(PlayersTest, PileMeld) {
    hand(kComputer, "7H 2C");
    const GameState before = state;
    EXPECT_EQ(pileMeld(state, rules, kComputer, 1), 0);  // rule off
    rules.pickFromPile = 1;
    EXPECT_EQ(pileMeld(state, rules, kComputer, 1), 0);  // empty pile
    pile("AS 7D 7C");
    EXPECT_NE(pileMeld(state, rules, kComputer, 1), 0);
    EXPECT_EQ(pileMeld(state, rules, kComputer, 2), 0);
    pile("AS 3C 8D");
    EXPECT_EQ(pileMeld(state, rules, kComputer, 2), 0);  // two cards of a run are not enough
    pile("AS 2D 2S");
    EXPECT_NE(pileMeld(state, rules, kComputer, 2), 0);  // a pair in the pile
    EXPECT_EQ(state.handRank, before.handRank);
    EXPECT_EQ(state.handSuit, before.handSuit);
    EXPECT_EQ(state.handPack, before.handPack);
}

}  // namespace
}  // namespace rummy::testing
