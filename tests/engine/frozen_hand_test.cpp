// Self-play hands that can no longer change end at a stock turn-over.
#include "engine/frozen_hand.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/invariants.h"
#include "engine_fixture.h"
#include "melds/lay_off.h"
#include "melds/meld_entry.h"
#include "players/computer_player.h"

namespace rummy::test {
namespace {

// Two players of Rummy holding low cards that meld with nothing; the stock
// (one card left) and the pile hold only higher cards.
struct FrozenTable : EngineFixture {
    FrozenTable() : EngineFixture(2) {
        clearHands();
        give(1, 1, 2, kClubs);
        give(1, 2, 4, kHearts);
        give(2, 1, 3, kSpades);
        give(2, 2, 5, kDiamonds);
        state.deck.assign(state.deck.size(), 0);
        const int N = state.totalCards;
        state.deck[1] = makeCode(13, kHearts, 0);
        state.stockCount = 1;
        state.deck[static_cast<size_t>(N - 2)] = makeCode(9, kClubs, 0);
        state.deck[static_cast<size_t>(N - 1)] = makeCode(11, kSpades, 0);
        state.deck[static_cast<size_t>(N)] = makeCode(7, kHearts, 0);
        state.discardTop = N - 2;
        game->autoplay = true;
    }
    void pile(int offset, int rank, int suit) {
        state.deck[static_cast<size_t>(state.totalCards - offset)] = makeCode(rank, suit, 0);
    }
};

TEST(FrozenHand, OnlyAHandNoCardOutsideCanChangeIsFrozen) {
    const struct {
        const char* name;
        void (*change)(FrozenTable&);
        bool frozen;
    } cases[] = {
        {"every outside card outranks every held card", [](FrozenTable&) {}, true},
        {"a pile card lower than a held card", [](FrozenTable& t) { t.pile(0, 3, kHearts); },
         false},
        {"a pile card that runs with two of a hand",
         [](FrozenTable& t) {
             t.give(2, 3, 6, kDiamonds);
             t.pile(0, 7, kDiamonds);
         },
         false},
        {"a pile card that makes a group with two of a hand",
         [](FrozenTable& t) {
             t.give(1, 3, 7, kClubs);
             t.give(1, 4, 7, kSpades);
         },
         false},
        {"a pile card that lays off on a meld",
         [](FrozenTable& t) {
             t.state.meldTable[1] = ",0410;1,0510;1,0610;1#200";
             t.state.meldCount = 1;
             t.pile(0, 7, kSpades);
         },
         false},
        {"a held wild card", [](FrozenTable& t) { t.give(1, 3, 17, 5, 0); }, false},
        {"a knock under way", [](FrozenTable& t) { t.state.knocker = 1; }, false},
    };
    for (const auto& c : cases) {
        FrozenTable t;
        c.change(t);
        EXPECT_EQ(handCannotChange(t.state, t.settings.rules), c.frozen) << c.name;
    }
}

// The turn-overs compare and count tables by this text: each hand's cards
// as a sorted list of codes, then the melds.
TEST(FrozenHand, TableImageListsEachHandSortedThenTheMelds) {
    FrozenTable t;
    t.give(1, 5, 13, kClubs, 1);
    t.give(1, 4, 10, kSpades);
    t.state.meldTable[1] = ",0410;1,0510;1,0610;1#200";
    t.state.meldCount = 1;
    EXPECT_EQ(tableImage(t.state), "220,440,1010,1321,|310,530,|,0410;1,0510;1,0610;1#200|");
    t.clearHands();
    t.state.meldCount = 0;
    EXPECT_EQ(tableImage(t.state), "||");
}

// The turn-over's check tries a card on a meld only where mayLayOff allows
// it: over melds of every kind (groups, runs of one suit, any cards, some
// with a wild card) and the rules of every variant, no card that lays off
// is turned away.
TEST(FrozenHand, MayLayOffAllowsEveryLayOff) {
    std::mt19937 rng(15);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int layOffs = 0;
    int turnedAway = 0;
    for (int variant = 0; variant < kVariantCount; ++variant) {
        for (int aceRun : {0, 1, 2}) {
            RuleSettings rules;
            applyVariantDefaults(rules, variant, nullptr);
            rules.aceRun = aceRun;
            rules.seriesDifferentSuits = pick(2);
            for (int i = 0; i < 60; ++i) {
                const int kind =
                    i % 5;  // group, run, any cards, run with a wild, group with a joker
                const int n = 2 + pick(4);
                const int first = 1 + pick(13);
                const int suit = 1 + pick(4);
                std::string meld;
                for (int k = 0; k < n; ++k) {
                    const bool run = kind == 1 || kind == 3;
                    const int r = run ? (first + k - 1) % 13 + 1 : kind == 2 ? 1 + pick(13) : first;
                    const int u = run ? suit : 1 + pick(4);
                    appendEntry(meld, makeCode(r, u, pick(2)), 1 + pick(4));
                }
                if (kind == 3) {
                    const int r = (first + n - 1) % 13 + 1;
                    meld += "," + fourDigit(makeCode(r, suit, kRepresentedPack)) + ";1*1750";
                }
                if (kind == 4) meld += ",1750;2";
                meld += "#200";
                for (int r = kAce; r <= kKing; ++r) {
                    for (int u = kSpades; u <= kHearts; ++u) {
                        if (!validWithCard(meld, rules, makeCode(r, u, 0), 1)) continue;
                        ++layOffs;
                        if (!mayLayOff(meld, r, u)) {
                            ++turnedAway;
                            ADD_FAILURE() << "variant " << variant << ", aceRun " << aceRun << ": "
                                          << makeCode(r, u, 0) << " on " << meld;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(turnedAway, 0);
    EXPECT_GT(layOffs, 1000);  // the melds above take many cards
}

TEST(FrozenHand, EndsAtATurnOverThroughTheStockOutOnlyInSelfPlay) {
    for (bool selfPlay : {true, false}) {
        FrozenTable t;
        t.game->autoplay = selfPlay;
        replenishStock(*t.game, 1);
        EXPECT_EQ(t.game->handFrozen, selfPlay);
        EXPECT_EQ(t.state.stockCount, selfPlay ? 0 : 3) << "turned over when a human plays";
    }
}

TEST(FrozenHand, TwentyFiveTurnOversWithNothingChangedEndTheHand) {
    FrozenTable t;
    t.pile(0, 3, kHearts);  // (a) does not hold: a low card goes round
    FrozenWatch watch;
    for (int i = 1; i < kFrozenTurnOvers; ++i)
        EXPECT_FALSE(frozenAtTurnOver(t.state, t.settings.rules, watch)) << i;
    EXPECT_TRUE(frozenAtTurnOver(t.state, t.settings.rules, watch));
    // Any change to a hand starts the count again.
    t.give(1, 1, 1, kClubs);
    EXPECT_FALSE(frozenAtTurnOver(t.state, t.settings.rules, watch));
}

// A few cards going round the hands bring back the same tables without a
// run of equal turn-overs: a table seen at kFrozenTurnOvers turn-overs in all
// ends the hand too, whatever the melding rule.
TEST(FrozenHand, ATableComingBackAgainAndAgainEndsTheHand) {
    FrozenTable t;
    t.settings.rules.meldAtEnd = kMeldAtEndKnockFirst;
    t.pile(0, 3, kHearts);
    FrozenWatch watch;
    for (int i = 1; i < 2 * kFrozenTurnOvers - 1; ++i) {
        t.give(1, 1, i % 2 == 1 ? 2 : 1, kClubs);
        EXPECT_FALSE(frozenAtTurnOver(t.state, t.settings.rules, watch)) << i;
    }
    t.give(1, 1, 2, kClubs);
    EXPECT_TRUE(frozenAtTurnOver(t.state, t.settings.rules, watch));
}

// The deal of the fault report: a quarter of these Rummy hands never ended.
TEST(FrozenHand, SelfPlayRummyHandsAllEnd) {
    EngineFixture f(4, 0, 2026);
    applyVariantDefaults(f.settings.rules, 0, nullptr);
    f.settings.rules.players = 4;
    f.resize();
    ComputerSeat seats[7];
    for (int p = 1; p <= 4; ++p) f.game->seats[static_cast<size_t>(p)] = &seats[p];
    f.game->autoplay = true;
    f.game->turnLimit = 5000;
    int frozen = 0;
    int faults = 0;
    f.game->afterTurn = [&](Game& g) { faults += checkInvariants(g.state, g.rules()).size(); };
    for (int hand = 0; hand < 30; ++hand) {
        ASSERT_EQ(playHand(*f.game), HandOutcome::Scored) << "hand " << hand;
        if (f.game->handFrozen) {
            ++frozen;
            EXPECT_TRUE(f.state.stockRanOut);
        }
    }
    EXPECT_GT(frozen, 0);
    EXPECT_EQ(faults, 0);
}

}  // namespace
}  // namespace rummy::test
