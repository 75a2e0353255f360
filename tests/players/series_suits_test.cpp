// seriesDifferentSuits with wild twos: a wild two stands in a group with its
// own suit, so a computer player may neither put it beside a card of that
// suit nor swap a card of a suit the group holds for it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/cards.h"
#include "engine/game.h"
#include "engine/invariants.h"
#include "melds/lay_off.h"
#include "melds/meld_validation.h"
#include "players/card_usefulness.h"
#include "players/computer_player.h"
#include "players/hand_analysis.h"
#include "players/meld_summary.h"

namespace rummy::testing {
namespace {

RuleSettings seriesRules() {
    RuleSettings r;
    applyVariantDefaults(r, 10, nullptr);  // "Wild Card Rummy": twos wild
    r.seriesDifferentSuits = 1;
    return r;
}

// A hand of bare ranks and suits, slots 1..n; a wild two is rank 17.
struct Hand {
    std::array<std::int16_t, 8> ranks{};
    std::array<std::int16_t, 8> suits{};
    int n = 0;
    void add(int rank, int suit) {
        ++n;
        ranks[static_cast<size_t>(n)] = static_cast<std::int16_t>(rank);
        suits[static_cast<size_t>(n)] = static_cast<std::int16_t>(suit);
    }
};

TEST(SeriesDifferentSuits, AGroupTakesOnlyWildTwosOfSuitsItLacks) {
    const RuleSettings rules = seriesRules();
    struct Case {
        int wildSuit1, wildSuit2;
        bool group;
    } cases[] = {
        {kSpades, kDiamonds, false},  // both suits are in the pair
        {kSpades, kHearts, true},     // the heart two may join
        {kClubs, kHearts, true},
    };
    for (const Case& c : cases) {
        Hand h;
        h.add(6, kDiamonds);
        h.add(6, kSpades);
        h.add(17, c.wildSuit1);
        h.add(17, c.wildSuit2);
        h.add(11, kClubs);
        const MeldFind f = findMeldIn(h.ranks.data(), h.suits.data(), h.n, rules, 6, kDiamonds,
                                      kFindBoth, nullptr);
        EXPECT_EQ(f.wildKind == kKindGroup, c.group) << c.wildSuit1 << "," << c.wildSuit2;
        if (c.group) {
            ASSERT_EQ(f.meldSlots.size(), 3);
            const int wildSlot = f.meldSlots[2];
            EXPECT_NE(h.suits[static_cast<size_t>(wildSlot)], kSpades);
            EXPECT_NE(h.suits[static_cast<size_t>(wildSlot)], kDiamonds);
        }
    }
}

TEST(SeriesDifferentSuits, WildLayOffsAndSwapsKeepTheGroupValid) {
    const RuleSettings rules = seriesRules();
    // 8 of Clubs and of Hearts with the two of Diamonds standing for an 8.
    std::string group = ",0820;1,0840;1,0839;1*1735#200";
    int low = 0, high = 0;
    std::string copy = group;
    ASSERT_EQ(validateMeldString(copy, rules, low, high, false), 1);

    // A wild two of Hearts would stand for a second 8 of Hearts.
    EXPECT_FALSE(validWithCard(group, rules, makeCode(17, kHearts, 5), 2));
    EXPECT_TRUE(validWithCard(group, rules, makeCode(17, kSpades, 5), 2));

    MeldSummary summary;
    summarizeMeld(group, rules, summary);
    // The 8 of Diamonds takes the two's place; the 8 of Hearts may not.
    RuleSettings swapping = rules;
    swapping.swapWildCard = 1;
    EXPECT_EQ(swapTargetCode(summary, swapping, 8, kDiamonds), 1735);
    EXPECT_EQ(swapTargetCode(summary, swapping, 8, kSpades), 1735);
    EXPECT_EQ(swapTargetCode(summary, swapping, 8, kHearts), 0);
}

// The game the fault was found in, and more of its kind: no turn leaves an
// invalid meld on the table, and every hand ends.
TEST(SeriesDifferentSuits, ComputerPlayersLayNoInvalidMeld) {
    for (int variant : {10, 11}) {
        for (std::uint64_t seed : {3370405460ULL, 7ULL, 99ULL}) {
            Settings settings;
            applyVariantDefaults(settings.rules, variant, nullptr);
            settings.rules.players = 4;
            settings.rules.seriesDifferentSuits = 1;
            settings.rules.twosWild = 1;
            GameState state(seed);
            HeadlessTable table;
            SilentMessages quiet;
            sizeTables(state, settings, quiet, nullptr);
            seatPlayerNames(state, settings);
            Game game(state, settings, table);
            ComputerSeat seats[7];
            for (int p = 1; p <= state.players; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
            game.autoplay = true;
            game.turnLimit = 5000;
            std::vector<std::string> invalid;
            game.afterTurn = [&](Game& g) { countInvalidMelds(g.state, g.rules(), &invalid); };
            for (int hand = 0; hand < 6; ++hand)
                EXPECT_NE(playHand(game), HandOutcome::Unfinished) << "seed " << seed;
            EXPECT_TRUE(invalid.empty())
                << "variant " << variant << " seed " << seed << ": " << invalid.front();
        }
    }
}

}  // namespace
}  // namespace rummy::testing
