// The play styles a seat can be given: whole hands of every style in every
// variant leave a sound table and end, a seated classic style plays exactly
// as the rules' play style does, and the expert decides from what its seat
// sees and nothing else.
#include "players/seat_styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hand_slots.h"
#include "engine/game.h"
#include "engine/invariants.h"
#include "players/computer_draw.h"
#include "players/computer_player.h"
#include "players/expert_player.h"

namespace rummy::testing {
namespace {

struct Table {
    Settings settings;
    GameState state;
    HeadlessTable table;
    Game game;

    Table(int variant, int players, std::uint64_t seed)
        : state(seed), game(state, settings, table) {
        applyVariantDefaults(settings.rules, variant, nullptr);
        settings.rules.players = players;
        SilentMessages quiet;
        applyRuleConsistency(settings.rules, cardOptionsFromRules(settings.rules), quiet, nullptr);
        settings.prefs.showScoreCard = 0;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        game.autoplay = true;
        // The simulator's limit: self-play hands that can go nowhere are
        // ended by the frozen-hand watch well before it.
        game.turnLimit = 5000 * std::max(1, settings.rules.packs);
    }
};

TEST(SeatStyles, NamesReadBackAndUnknownNamesAreRefused) {
    for (int i = 0; i < kSeatStyleCount; ++i) {
        const auto style = static_cast<SeatStyle>(i);
        EXPECT_EQ(seatStyleFromName(seatStyleName(style)), style);
    }
    for (const char* bad : {"", "Expert", "expert ", "wizard", "1"})
        EXPECT_FALSE(seatStyleFromName(bad)) << bad;
    EXPECT_EQ(classicSeatStyle(2), SeatStyle::Cowboy);
    EXPECT_EQ(classicSeatStyle(7), SeatStyle::Sensible);
}

struct StyleCase {
    int variant;
    int players;
};

class StyleGames : public ::testing::TestWithParam<StyleCase> {};

// Every style, alone at the table and mixed with the others: every turn
// leaves each card in one place and every meld valid, and no hand runs on
// to the turn limit.
TEST_P(StyleGames, EveryStyleLeavesASoundTableAndFinishes) {
    const StyleCase c = GetParam();
    std::vector<std::vector<SeatStyle>> tables;
    for (int i = 0; i < kSeatStyleCount; ++i)
        tables.push_back(std::vector<SeatStyle>(6, static_cast<SeatStyle>(i)));
    tables.push_back({SeatStyle::Expert, SeatStyle::Random, SeatStyle::Greedy, SeatStyle::Cowboy,
                      SeatStyle::Conservative, SeatStyle::Expert});
    for (const auto& styles : tables) {
        Table t(c.variant, c.players, 17);
        std::vector<std::unique_ptr<SeatPlayer>> seats;
        for (int p = 1; p <= t.state.players; ++p) {
            seats.push_back(makeSeatPlayer(styles[static_cast<size_t>(p - 1)]));
            t.game.seats[static_cast<size_t>(p)] = seats.back().get();
        }
        std::string firstFault;
        int faults = 0;
        t.game.afterTurn = [&](Game& g) {
            auto found = checkInvariants(g.state, g.rules());
            if (countInvalidMelds(g.state, g.rules()) != 0) found.push_back("an invalid meld");
            if (!found.empty() && faults++ == 0) firstFault = found.front();
        };
        const std::string name(seatStyleName(styles.front()));
        for (int hand = 0; hand < 2; ++hand)
            EXPECT_NE(playHand(t.game), HandOutcome::Unfinished) << name << " hand " << hand;
        EXPECT_EQ(faults, 0) << name << ": " << firstFault;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, StyleGames,
                         ::testing::Values(StyleCase{0, 4}, StyleCase{1, 2}, StyleCase{2, 2},
                                           StyleCase{3, 3}, StyleCase{4, 4}, StyleCase{5, 3},
                                           StyleCase{6, 6}, StyleCase{7, 4}, StyleCase{8, 4},
                                           StyleCase{9, 2}, StyleCase{10, 5}, StyleCase{11, 4}),
                         [](const auto& info) {
                             return "Variant" + std::to_string(info.param.variant);
                         });

// A classic style given to a seat plays card for card as the computer player
// of that play style in the rules.
TEST(SeatStyles, ASeatedClassicStylePlaysAsTheRulesStyle) {
    for (int style = 0; style <= 2; ++style) {
        std::vector<std::string> moves[2];
        for (int seated = 0; seated < 2; ++seated) {
            Table t(kVariantRummy, 3, 5);
            t.settings.rules.playStyle = seated ? (style + 1) % 3 : style;
            std::vector<std::unique_ptr<SeatPlayer>> seats;
            for (int p = 1; p <= 3; ++p) {
                seats.push_back(seated ? makeSeatPlayer(classicSeatStyle(style))
                                       : std::make_unique<ComputerSeat>());
                t.game.seats[static_cast<size_t>(p)] = seats.back().get();
            }
            for (int hand = 0; hand < 2; ++hand) playHand(t.game);
            for (int i = 1; i <= t.state.cardsPlayedCounter; ++i) {
                const MoveEntry& e = t.state.moveHistory[static_cast<size_t>(i)];
                moves[seated].push_back(std::to_string(e.control) + ">" +
                                        std::to_string(e.destination));
            }
        }
        EXPECT_EQ(moves[0], moves[1]) << "style " << style;
    }
}

// The game program's seat plays as the classic player of the rules' style
// while the expert option is off, and as the expert while it is on.
TEST(SeatStyles, TheOptionalExpertSeatFollowsTheOption) {
    auto movesOf = [](const std::function<std::unique_ptr<SeatPlayer>()>& make) {
        Table t(kVariantGin, 2, 8);
        std::vector<std::unique_ptr<SeatPlayer>> seats;
        for (int p = 1; p <= 2; ++p) {
            seats.push_back(make());
            t.game.seats[static_cast<size_t>(p)] = seats.back().get();
        }
        for (int hand = 0; hand < 3; ++hand) playHand(t.game);
        std::vector<int> moves;
        for (int i = 1; i <= t.state.cardsPlayedCounter; ++i)
            moves.push_back(t.state.moveHistory[static_cast<size_t>(i)].control);
        return moves;
    };
    const bool off = false, on = true;
    const auto classic = movesOf([] { return std::make_unique<ComputerSeat>(); });
    const auto expert = movesOf([] { return makeSeatPlayer(SeatStyle::Expert); });
    EXPECT_NE(classic, expert);
    EXPECT_EQ(movesOf([&] { return std::make_unique<OptionalExpertSeat>(off); }), classic);
    EXPECT_EQ(movesOf([&] { return std::make_unique<OptionalExpertSeat>(on); }), expert);
}

// The cards hidden from `player` (the other hands and the stock) shuffled
// among their places: the same number of cards in every hand and the stock.
void shuffleHidden(GameState& s, int player, Random& rng) {
    std::vector<int> codes;
    for (int p = 1; p <= s.players; ++p)
        for (int slot = 1; slot <= s.handSlots && p != player; ++slot)
            if (s.handRank(p, slot) != 0) codes.push_back(slotCode(s, p, slot));
    for (int pos = 1; pos <= s.stockCount; ++pos) codes.push_back(s.deck[static_cast<size_t>(pos)]);
    for (size_t i = codes.size(); i > 1; --i)
        std::swap(codes[i - 1], codes[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
    size_t k = 0;
    for (int p = 1; p <= s.players; ++p)
        for (int slot = 1; slot <= s.handSlots && p != player; ++slot)
            if (s.handRank(p, slot) != 0) fillSlot(s, p, slot, codes[k++]);
    for (int pos = 1; pos <= s.stockCount; ++pos)
        s.deck[static_cast<size_t>(pos)] = static_cast<std::int16_t>(codes[k++]);
}

class ExpertView : public ::testing::TestWithParam<StyleCase> {};

// The expert does not peek: after turns of a real hand, its choices with the
// hidden cards shuffled among their places are the choices it makes on the
// real table, with the same generator. What it counts as unseen is exactly
// the hidden cards.
TEST_P(ExpertView, ChoicesDependOnlyOnWhatTheSeatSees) {
    const StyleCase c = GetParam();
    Table t(c.variant, c.players, 23);
    std::vector<std::unique_ptr<SeatPlayer>> seats;
    for (int p = 1; p <= t.state.players; ++p) {
        seats.push_back(makeSeatPlayer(p == 1 ? SeatStyle::Expert : SeatStyle::Sensible));
        t.game.seats[static_cast<size_t>(p)] = seats.back().get();
    }
    int checked = 0;
    Random shuffler(99);
    t.game.afterTurn = [&](Game& g) {
        if (g.state.knocker != 0 || g.turnsThisHand % 3 != 0) return;
        const RuleSettings& rules = g.rules();
        const int player = g.nextPlayer(g.state.currentPlayer);
        GameState real = g.state;
        real.currentPlayer = player;

        std::vector<int> hidden;
        for (int p = 1; p <= real.players; ++p)
            for (int slot = 1; slot <= real.handSlots && p != player; ++slot)
                if (real.handRank(p, slot) != 0) hidden.push_back(slotCode(real, p, slot));
        for (int pos = 1; pos <= real.stockCount; ++pos)
            hidden.push_back(real.deck[static_cast<size_t>(pos)]);
        std::vector<int> unseen = seatView(real, rules, player).unseen;
        std::sort(hidden.begin(), hidden.end());
        std::sort(unseen.begin(), unseen.end());
        EXPECT_EQ(unseen, hidden) << "turn " << g.turnsThisHand;

        auto choices = [&](GameState s) {
            const bool top =
                freeChoiceOfSource(s, rules, player) && expertTakesTopDiscard(s, rules, player);
            return std::pair{top, expertDiscardSlot(s, rules, player)};
        };
        const auto expected = choices(real);
        for (int k = 0; k < 6; ++k) {
            GameState shuffled = real;
            shuffleHidden(shuffled, player, shuffler);
            EXPECT_EQ(choices(shuffled), expected)
                << "turn " << g.turnsThisHand << ", shuffle " << k;
        }
        ++checked;
    };
    for (int hand = 0; hand < 2; ++hand) playHand(t.game);
    EXPECT_GT(checked, 4);
}

INSTANTIATE_TEST_SUITE_P(Variants, ExpertView,
                         ::testing::Values(StyleCase{0, 4}, StyleCase{1, 2}, StyleCase{4, 3},
                                           StyleCase{7, 4}, StyleCase{9, 2}, StyleCase{10, 5}),
                         [](const auto& info) {
                             return "Variant" + std::to_string(info.param.variant);
                         });

}  // namespace
}  // namespace rummy::testing
