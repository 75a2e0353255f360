// Random hands and tables: the searches leave no trace, their plans add up,
// and the random passes never do worse than the slot-order pass.
#include <algorithm>
#include <vector>

#include "core/deal.h"
#include "melds/meld_entry.h"
#include "melds/meld_validation.h"
#include "players/arrangement.h"
#include "players/hand_analysis.h"
#include "players_fixture.h"

namespace rummy::testing {
namespace {

class SearchProperty : public PlayersTest {
  protected:
    // Deals `cards` random cards into random slots of the computer's hand and
    // lays a few valid melds from the rest on the table.
    void randomDeal(int cards) {
        buildDeck(state, rules);
        std::vector<int> deck(state.deck.begin() + 1, state.deck.end());
        for (std::size_t i = deck.size(); i > 1; --i)
            std::swap(deck[i - 1],
                      deck[static_cast<std::size_t>(state.rng.below(static_cast<int>(i)))]);
        for (int k = 1; k <= state.handSlots; ++k)
            state.handRank(kComputer, k) = state.handSuit(kComputer, k) =
                state.handPack(kComputer, k) = 0;
        for (int c = 0; c < cards; ++c) {
            int slot = 0;
            do {
                slot = state.rng.below(state.handSlots) + 1;
            } while (state.handRank(kComputer, slot) != 0);
            const int code = deck.back();
            deck.pop_back();
            state.handRank(kComputer, slot) = static_cast<std::int16_t>(codeRank(code));
            state.handSuit(kComputer, slot) = static_cast<std::int16_t>(codeSuit(code));
            state.handPack(kComputer, slot) = static_cast<std::int16_t>(codePack(code));
        }
        table({});
        for (int tries = 0; tries < 200 && state.meldCount < 5; ++tries) {
            const int code =
                deck[static_cast<std::size_t>(state.rng.below(static_cast<int>(deck.size())))];
            if (codeRank(code) == 17) continue;
            std::vector<int> meld;
            const bool run = state.rng.next() < 0.5;
            for (int c : deck) {
                if (codeRank(c) == 17) continue;
                const bool fits =
                    run ? codeSuit(c) == codeSuit(code) && codeRank(c) >= codeRank(code) &&
                              codeRank(c) < codeRank(code) + 4 &&
                              std::none_of(meld.begin(), meld.end(),
                                           [&](int m) { return codeRank(m) == codeRank(c); })
                        : codeRank(c) == codeRank(code);
                if (fits && meld.size() < 4) meld.push_back(c);
            }
            if (state.rng.next() < 0.4) {
                for (int c : deck)
                    if (codeRank(c) == 17) {
                        meld.push_back(c);
                        break;
                    }
            }
            const std::string s = meldText(meld);
            if (s.empty()) continue;
            state.meldTable[static_cast<std::size_t>(++state.meldCount)] = s;
            for (int c : meld) deck.erase(std::find(deck.begin(), deck.end(), c));
        }
    }

    // The cards as a meld laid by player 2, its wild cards valued: empty
    // when the rules make it no valid meld.
    std::string meldText(const std::vector<int>& cards) const {
        std::string text;
        for (int c : cards) appendEntry(text, c, 2);
        text += "#100";
        valueWildCardsString(text, rules);
        int lo = 0;
        int hi = 0;
        return validateMeldString(text, rules, lo, hi, false) == kMeldInvalid ? std::string()
                                                                              : text;
    }

    // Searches the hand with the deadwood floor and again, from the same
    // generator state, without it: the same plan, and the generator left
    // the same. Returns the plan.
    Arrangement searchWithAndWithoutFloor(bool mustDiscard, int interest, int round) {
        const Random rng = state.rng;
        forgetFirstPass();
        const Arrangement withFloor =
            bestArrangement(state, rules, kComputer, mustDiscard, interest, kSearchNormal);
        const Random afterWith = state.rng;
        state.rng = rng;
        useDeadwoodFloor(false);
        const Arrangement without =
            bestArrangement(state, rules, kComputer, mustDiscard, interest, kSearchNormal);
        useDeadwoodFloor(true);
        EXPECT_EQ(withFloor, without)
            << round << " " << withFloor.plan.text() << " / " << without.plan.text();
        EXPECT_EQ(state.rng.engine(), afterWith.engine()) << round;
        return without;
    }

    // The cards a plan leaves in the hand must be worth its deadwood.
    void checkPlan(const Arrangement& a) {
        if (a.deadwood == kNoArrangement) return;
        std::vector<int> used(static_cast<std::size_t>(state.handSlots) + 1, 0);
        std::vector<int> swapped(static_cast<std::size_t>(state.handSlots) + 1, 0);
        for (const PlanStep& step : a.plan.steps()) {
            std::vector<int> slots = step.slots;
            if (step.kind == PlanStepKind::Swap) {
                swapped[static_cast<std::size_t>(step.slot)] = 1;
                EXPECT_NE(state.handRank(kComputer, step.slot), 0);
                continue;
            }
            if (step.kind == PlanStepKind::LayOff) slots = {step.slot};
            for (int s : slots) {
                ASSERT_GE(s, 1);
                ASSERT_LE(s, state.handSlots);
                EXPECT_NE(state.handRank(kComputer, s), 0) << a.plan.text();
                EXPECT_EQ(used[static_cast<std::size_t>(s)]++, 0) << a.plan.text();
            }
        }
        if (a.discardSlot != 0) {
            EXPECT_EQ(used[static_cast<std::size_t>(a.discardSlot)]++, 0) << a.plan.text();
        }
        int points = 0;
        int left = 0;
        for (int k = 1; k <= state.handSlots; ++k) {
            if (state.handRank(kComputer, k) == 0 || used[static_cast<std::size_t>(k)] != 0)
                continue;
            ++left;
            points += cardPoints(rules, swapped[static_cast<std::size_t>(k)] != 0
                                            ? 17
                                            : state.handRank(kComputer, k));
        }
        EXPECT_EQ(points, a.deadwood) << a.plan.text();
        EXPECT_EQ(left, a.cardsLeft) << a.plan.text();
    }
};

// A search that stops at the deadwood floor makes the plan a search through
// every ordering makes, and leaves the generator where it leaves it: the
// floor must never lie above a plan some ordering reaches. Tables of runs
// and groups with jokers in them, wild cards to win back and lay off.
TEST_F(SearchProperty, TheFloorChangesNoPlan) {
    int atFloorBefore = 0;
    for (int round = 0; round < 400; ++round) {
        rules.aceRun = round % 3;
        rules.swapWildCard = (round / 3) % 2;
        rules.wildAsReplaced = (round / 6) % 2;
        rules.seriesDifferentSuits = (round / 12) % 2;
        rules.twosWild = round % 13 == 0 ? 1 : 0;
        rules.twoSeriesToGoOut = round % 11 == 0 ? 1 : 0;
        rules.wildCardValue = round % 3;
        const bool mustDiscard = round % 2 == 0;
        size(16);
        randomDeal(7 + round % 9);
        // Some rounds name a card every plan must use.
        int interest = 0;
        for (int k = 1; k <= state.handSlots && round % 4 == 1; ++k)
            if (state.handRank(kComputer, k) != 0 && state.rng.next() < 0.3) interest = k;
        const Arrangement without = searchWithAndWithoutFloor(mustDiscard, interest, round);
        if (HasFailure()) return;
        if (without.deadwood > 0 && without.deadwood != kNoArrangement) ++atFloorBefore;
    }
    // Most rounds keep points: the floor had work to do.
    EXPECT_GT(atFloorBefore, 100);
}

// Tables of runs and hands that reach them: cards a little beyond their
// ends, wild cards to bridge the gaps (a wild card goes to the first meld
// that takes one), runs with a joker whose card the hand may hold (each
// swap takes a card of the hand).
TEST_F(SearchProperty, TheFloorFollowsLayOffsAndSwaps) {
    int kept = 0;
    for (int round = 0; round < 2000; ++round) {
        rules.aceRun = round % 3;
        rules.swapWildCard = round % 4 == 3 ? 0 : 1;
        rules.wildAsReplaced = (round / 4) % 2;
        rules.seriesDifferentSuits = (round / 8) % 2;
        rules.wildCardValue = round % 3;
        rules.sequencesOnly = round % 7 == 0 ? 1 : 0;
        const bool mustDiscard = round % 2 == 0;
        // Some rounds: one run, and two wild cards to reach further.
        const bool lone = round % 5 == 0;
        size(16);
        buildDeck(state, rules);
        std::vector<int> deck(state.deck.begin() + 1, state.deck.end());
        for (std::size_t i = deck.size(); i > 1; --i)
            std::swap(deck[i - 1],
                      deck[static_cast<std::size_t>(state.rng.below(static_cast<int>(i)))]);
        auto takeCard = [&](int rank, int suit) {
            for (std::size_t i = 0; i < deck.size(); ++i)
                if (codeRank(deck[i]) == rank && codeSuit(deck[i]) == suit) {
                    const int c = deck[i];
                    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(i));
                    return c;
                }
            return 0;
        };
        auto takeJoker = [&] {
            const int j = takeCard(kWildRank, codeSuit(1750));
            return j != 0 ? j : takeCard(kWildRank, codeSuit(1760));
        };
        std::vector<int> hand;
        table({});
        const int runs = lone ? 1 : 2 + state.rng.below(3);
        for (int r = 0; r < runs; ++r) {
            const int suit = 1 + state.rng.below(4);
            const int low = 1 + state.rng.below(10);
            const int length = 3 + state.rng.below(2);
            std::vector<int> meld;
            int replaced = 0;
            const int jokerAt = state.rng.next() < 0.35 ? 1 + state.rng.below(length - 2) : -1;
            for (int k = 0; k < length && low + k <= 13; ++k) {
                const int c = takeCard(low + k, suit);
                if (c == 0) continue;
                if (k == jokerAt) {
                    const int j = takeJoker();
                    if (j == 0) {
                        meld.push_back(c);
                        continue;
                    }
                    meld.push_back(j);
                    replaced = c;
                } else {
                    meld.push_back(c);
                }
            }
            const std::string text = meld.size() < 3 ? std::string() : meldText(meld);
            if (text.empty()) continue;
            state.meldTable[static_cast<std::size_t>(++state.meldCount)] = text;
            if (replaced != 0 && state.rng.next() < 0.6) hand.push_back(replaced);
            // Cards of the suit a few places beyond either end.
            for (int k = state.rng.below(4); k > 0; --k) {
                const int beyond = state.rng.next() < 0.5 ? low - 1 - state.rng.below(3)
                                                          : low + length + state.rng.below(3);
                const int c = beyond >= 1 && beyond <= 13 ? takeCard(beyond, suit) : 0;
                if (c != 0) hand.push_back(c);
            }
        }
        for (int k = lone ? 2 : state.rng.below(3); k > 0; --k)
            if (const int j = takeJoker(); j != 0) hand.push_back(j);
        const int size = 8 + state.rng.below(7);
        while (static_cast<int>(hand.size()) < size && !deck.empty()) {
            hand.push_back(deck.back());
            deck.pop_back();
        }
        for (int k = 1; k <= state.handSlots; ++k)
            state.handRank(kComputer, k) = state.handSuit(kComputer, k) =
                state.handPack(kComputer, k) = 0;
        for (std::size_t i = 0; i < hand.size() && i < 16; ++i) {
            const auto slot = static_cast<int>(i) + 1;
            state.handRank(kComputer, slot) = static_cast<std::int16_t>(codeRank(hand[i]));
            state.handSuit(kComputer, slot) = static_cast<std::int16_t>(codeSuit(hand[i]));
            state.handPack(kComputer, slot) = static_cast<std::int16_t>(codePack(hand[i]));
        }

        // Some rounds name a card every plan must use (the one taken).
        const int interest =
            round % 4 == 1
                ? 1 + state.rng.below(static_cast<int>(std::min<std::size_t>(hand.size(), 16)))
                : 0;
        const Arrangement without = searchWithAndWithoutFloor(mustDiscard, interest, round);
        if (HasFailure()) return;
        if (without.deadwood > 0 && without.deadwood != kNoArrangement) ++kept;
    }
    EXPECT_GT(kept, 500);
}

// A search asked again from the same generator state gives the plan it
// gave and leaves the generator where it left it (a search whose first
// pass reached the floor is kept and not worked out again); a question that
// differs from a kept one in any part gets what a fresh search gives it.
TEST_F(SearchProperty, ASearchAskedAgainGivesWhatItGave) {
    struct Answer {
        Arrangement plan;
        Random rng;
    };
    auto ask = [&](bool mustDiscard, int interest, int mode, const Random& from) {
        state.rng = from;
        Arrangement plan = bestArrangement(state, rules, kComputer, mustDiscard, interest, mode);
        return Answer{plan, state.rng};
    };
    auto fresh = [&](bool mustDiscard, int interest, int mode, const Random& from) {
        forgetFirstPass();
        return ask(mustDiscard, interest, mode, from);
    };
    for (int round = 0; round < 300; ++round) {
        rules.aceRun = round % 3;
        rules.swapWildCard = (round / 3) % 2;
        rules.twosWild = (round / 6) % 2;
        size(16);
        randomDeal(5 + round % 10);
        const bool mustDiscard = round % 2 == 0;
        std::vector<int> occupied;
        for (int k = 1; k <= state.handSlots; ++k)
            if (state.handRank(kComputer, k) != 0) occupied.push_back(k);
        const int interest = round % 3 == 1 ? occupied.back() : 0;
        const Random from = state.rng;
        const Answer first = fresh(mustDiscard, interest, kSearchNormal, from);
        const Answer again = ask(mustDiscard, interest, kSearchNormal, from);
        EXPECT_EQ(again.plan, first.plan) << round;
        EXPECT_EQ(again.rng.engine(), first.rng.engine()) << round;

        // One part of the question changed, asked right after the first
        // question was answered (and kept).
        const GameState saved = state;
        const RuleSettings savedRules = rules;
        auto changed = [&](const char* what, bool md, int in, int mode, auto change) {
            fresh(mustDiscard, interest, kSearchNormal, from);
            change();
            const Answer got = ask(md, in, mode, from);
            const Answer want = fresh(md, in, mode, from);
            EXPECT_EQ(got.plan, want.plan) << what << " " << round;
            EXPECT_EQ(got.rng.engine(), want.rng.engine()) << what << " " << round;
            state = saved;
            rules = savedRules;
        };
        auto nothing = [] {};
        changed("another card of interest", mustDiscard, interest == 0 ? occupied.front() : 0,
                kSearchNormal, nothing);
        changed("the other discard rule", !mustDiscard, interest, kSearchNormal, nothing);
        changed("a thorough search", mustDiscard, interest, kSearchThorough, nothing);
        changed("two cards in each other's slots", mustDiscard, 0, kSearchNormal, [&] {
            const int a = occupied.front();
            const int b = occupied.back();
            for (Grid<std::int16_t>* row : {&state.handRank, &state.handSuit, &state.handPack})
                std::swap((*row)(kComputer, a), (*row)(kComputer, b));
        });
        changed("a meld fewer", mustDiscard, interest, kSearchNormal,
                [&] { state.meldCount = std::max(0, state.meldCount - 1); });
        changed("aces worth more", mustDiscard, interest, kSearchNormal,
                [&] { rules.aceValue = (rules.aceValue + 1) % 4; });
        if (HasFailure()) return;
    }
}

TEST_F(SearchProperty, SearchesLeaveNoTraceAndAddUp) {
    int swaps = 0;
    int layOffs = 0;
    int newMelds = 0;
    int tables = 0;
    for (int round = 0; round < 300; ++round) {
        rules.aceRun = round % 3;
        rules.swapWildCard = (round / 3) % 2;
        rules.seriesDifferentSuits = (round / 6) % 2;
        rules.twosWild = (round / 12) % 2;
        rules.sequencesOnly = round % 17 == 0 ? 1 : 0;
        rules.twoSeriesToGoOut = round % 11 == 0 ? 1 : 0;
        const bool mustDiscard = (round / 2) % 2 == 1;
        size(round % 5 == 0 ? 34 : 16);
        randomDeal(round % 5 == 0 ? 30 : 6 + round % 10);
        const GameState before = state;

        for (int k = 1; k <= state.handSlots; ++k) {
            if (state.handRank(kComputer, k) == 0) continue;
            const MeldFind f = findMeld(state, rules, state.handRank(kComputer, k),
                                        state.handSuit(kComputer, k), kComputer, kFindBoth, false);
            for (int s : f.meldSlots) EXPECT_TRUE(s == 0 || state.handRank(kComputer, s) != 0);
            refineMeld(state, rules, kComputer, f.meldSlots);
        }
        // Some rounds name a card every plan must use.
        int interest = 0;
        if (round % 7 == 3) {
            for (int k = state.handSlots; k >= 1 && interest == 0; --k)
                if (state.handRank(kComputer, k) != 0) interest = k;
        }
        const Arrangement first =
            evaluateArrangement(state, rules, kComputer, mustDiscard, interest);
        checkPlan(first);
        const Random rng = state.rng;
        const Arrangement best =
            bestArrangement(state, rules, kComputer, mustDiscard, interest, round % 4 == 0 ? 2 : 0);
        checkPlan(best);
        if (interest != 0 && best.deadwood != kNoArrangement) {
            EXPECT_TRUE(best.plan.namesSlot(interest)) << best.plan.text();
        }
        swaps += best.plan.swapCount();
        layOffs += best.plan.layOffCount();
        newMelds += best.plan.newMeldCount();
        tables += state.meldCount > 0 ? 1 : 0;
        EXPECT_LE(best.deadwood, first.deadwood);
        // The same generator state gives the same plan.
        const Random after = state.rng;
        state.rng = rng;
        EXPECT_EQ(
            bestArrangement(state, rules, kComputer, mustDiscard, interest, round % 4 == 0 ? 2 : 0),
            best);
        state.rng = after;

        ASSERT_EQ(state.handRank, before.handRank) << round;
        ASSERT_EQ(state.handSuit, before.handSuit) << round;
        ASSERT_EQ(state.handPack, before.handPack) << round;
        ASSERT_EQ(state.meldTable, before.meldTable) << round;
        ASSERT_EQ(state.meldCount, before.meldCount) << round;
    }
    // The rounds did exercise every kind of step.
    EXPECT_GT(tables, 100);
    EXPECT_GT(swaps, 5);
    EXPECT_GT(layOffs, 50);
    EXPECT_GT(newMelds, 100);
}

}  // namespace
}  // namespace rummy::testing
