// The deadwood floor: the least points any plan could keep under rules
// looser than a variant's. The search stops once its best plan is at the
// floor, so a floor above a plan the search could make would change its
// decisions; the search's own tests and the simulator's traces watch that.
// These cases check what the floor allows.
#include "players/deadwood_floor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cards.h"
#include "core/rules.h"
#include "players_fixture.h"

namespace rummy::testing {
namespace {

struct FloorCase {
    const char* what;
    int aceRun;
    std::vector<std::string> cards;  // card texts; "X" a wild card
    std::vector<std::string> free;   // cards that may leave the hand another way
    std::vector<int> fixed;          // points of cards that stay whatever happens
    int least;
};

int floorOf(const FloorCase& c, bool twoSeries = false, bool differentSuits = false,
            bool groupsOfDifferentSuits = false) {
    RuleSettings rules;
    DeadwoodFloor floor(c.aceRun, true);
    if (twoSeries) floor.needTwoSeries(differentSuits);
    if (groupsOfDifferentSuits) floor.groupsOfDifferentSuits();
    for (const std::string& t : c.cards) {
        if (t == "X") {
            floor.addWild();
            continue;
        }
        const int code = cardCode(t);
        int free = 0;  // cards of its rank and suit named free
        for (const std::string& f : c.free)
            if (codeRank(cardCode(f)) == codeRank(code) && codeSuit(cardCode(f)) == codeSuit(code))
                ++free;
        floor.addCard(codeRank(code), codeSuit(code), cardPoints(rules, codeRank(code)), free);
    }
    for (int points : c.fixed) floor.addFixed(points);
    return floor.least();
}

TEST(DeadwoodFloor, WhatTheLooserRulesAllow) {
    const std::vector<FloorCase> cases = {
        {"nothing melds: all but the dearest", 0, {"2S", "5D", "9H", "KC"}, {}, {}, 16},
        {"a run, the king discarded", 0, {"4S", "5S", "6S", "KC", "3D"}, {}, {}, 3},
        {"a group of mixed suits", 0, {"8S", "8D", "8H", "2C", "QC"}, {}, {}, 2},
        {"ace low only: Q-K-A is no run", 0, {"QS", "KS", "AS"}, {}, {}, 11},
        {"ace high: Q-K-A", 2, {"QS", "KS", "AS"}, {}, {}, 0},
        {"ace high, not around the corner: K-A-2", 2, {"KS", "AS", "2S"}, {}, {}, 3},
        {"around the corner: K-A-2", 1, {"KS", "AS", "2S"}, {}, {}, 0},
        {"a wild card fills the gap", 0, {"5S", "7S", "X", "9D"}, {}, {}, 0},
        {"a wild card makes a pair a group", 0, {"5S", "5D", "X", "9D", "3H"}, {}, {}, 3},
        {"one wild card, two gaps", 0, {"5S", "8S", "X", "2D"}, {}, {}, 7},
        {"a card that can be laid off costs nothing", 0, {"9D", "KC", "4H"}, {"9D"}, {}, 4},
        {"of two alike cards one can be laid off", 0, {"9D", "9D1", "KC", "4H"}, {"9D"}, {}, 13},
        {"both alike cards can be laid off", 0, {"9D", "9D1", "KC", "4H"}, {"9D", "9D"}, {}, 4},
        {"one alike card melds, the other is laid off",
         0,
         {"9D", "9D1", "8D", "TD", "KC"},
         {"9D"},
         {},
         0},
        {"cards that stay count, the dearest discarded", 0, {}, {}, {10, 3, 7}, 10},
        {"a card wanted by a run and a group: the run saves more",
         0,
         {"7S", "8S", "9S", "9D", "9H", "TS"},
         {},
         {},
         9},
    };
    for (const FloorCase& c : cases) EXPECT_EQ(floorOf(c), c.least) << c.what;
}

// A card every plan must use (one taken for the first meld) is neither kept
// nor discarded.
TEST(DeadwoodFloor, ACardToPlaceIsNeitherKeptNorDiscarded) {
    struct Case {
        const char* what;
        std::vector<std::string> cards;
        std::string must;
        int least;
    };
    const std::vector<Case> cases = {
        {"it melds as it would anyway", {"4S", "5S", "6S", "KC", "3D"}, "5S", 3},
        {"no meld can hold it: no plan",
         {"4S", "5S", "6S", "KC", "3D"},
         "KC",
         DeadwoodFloor::kNoPlan},
        {"the wild cards go to it", {"5S", "6S", "X", "X", "KC", "2D"}, "KC", 7},
        {"without it the same cards keep less", {"5S", "6S", "X", "X", "KC", "2D"}, "", 2},
    };
    RuleSettings rules;
    for (const Case& c : cases) {
        DeadwoodFloor floor(0, true);
        for (const std::string& t : c.cards) {
            if (t == "X") {
                floor.addWild();
                continue;
            }
            const int code = cardCode(t);
            floor.addCard(codeRank(code), codeSuit(code), cardPoints(rules, codeRank(code)));
        }
        if (!c.must.empty())
            floor.mustPlace(codeRank(cardCode(c.must)), codeSuit(cardCode(c.must)));
        EXPECT_EQ(floor.least(), c.least) << c.what;
    }
}

// A card and two wild cards meld as a group or, where only runs are made,
// as a run: of three lone cards one melds so, the dearest of the others is
// discarded and the five stays.
TEST(DeadwoodFloor, ACardAndTwoWildCardsMeldWithOrWithoutGroups) {
    RuleSettings rules;
    for (const bool groups : {true, false}) {
        DeadwoodFloor floor(0, groups);
        for (const char* t : {"5S", "9H", "KD"}) {
            const int code = cardCode(t);
            floor.addCard(codeRank(code), codeSuit(code), cardPoints(rules, codeRank(code)));
        }
        floor.addWild();
        floor.addWild();
        EXPECT_EQ(floor.least(), 5) << groups;
    }
}

TEST(DeadwoodFloor, GroupsOfDifferentSuits) {
    const std::vector<FloorCase> cases = {
        {"a suit twice makes no group", 0, {"KH", "KH1", "KC", "2S"}, {}, {}, 22},
        {"three suits do", 0, {"KH", "KD", "KC", "KH1", "2S"}, {}, {}, 2},
        {"a wild card for the third suit", 0, {"KH", "KH1", "KC", "X", "9S"}, {}, {}, 9},
        {"the second copy goes to a run", 0, {"7H", "7H1", "7C", "7D", "8H", "9H"}, {}, {}, 0},
    };
    for (const FloorCase& c : cases) {
        EXPECT_EQ(floorOf(c, false, false, true), c.least) << c.what;
        // Suits may repeat otherwise: never more.
        EXPECT_LE(floorOf(c), c.least) << c.what;
    }
}

TEST(DeadwoodFloor, TwoGroupsToGoOut) {
    struct SeriesCase {
        const char* what;
        std::vector<std::string> cards;
        bool differentSuits;
        int least;
    };
    const std::vector<SeriesCase> cases = {
        {"a natural group and a pair with a wild card",
         {"7S", "7D", "7H", "9S", "9H", "X", "KC"},
         false,
         0},
        {"the pair alone makes no second group",
         {"7S", "7D", "7H", "9S", "9H", "KC"},
         false,
         DeadwoodFloor::kNoPlan},
        {"the run must give way to the groups",
         {"7S", "7D", "7H", "8S", "9S", "5C", "5D", "X"},
         false,
         8},
        {"two of one suit make no group of different suits",
         {"7S", "7S1", "7H", "9S", "9H", "9D"},
         true,
         DeadwoodFloor::kNoPlan},
        {"the same cards may if suits may repeat", {"7S", "7S1", "7H", "9S", "9H", "9D"}, false, 0},
    };
    for (const SeriesCase& c : cases)
        EXPECT_EQ(floorOf({c.what, 0, c.cards, {}, {}, 0}, true, c.differentSuits), c.least)
            << c.what;
}

}  // namespace
}  // namespace rummy::testing
