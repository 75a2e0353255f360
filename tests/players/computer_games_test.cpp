// Whole hands played by computer players in every seat, in every variant and
// play style: after every turn each card is in exactly one place and every
// meld on the table is valid.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game.h"
#include "engine/invariants.h"
#include "players/computer_player.h"

namespace rummy::testing {
namespace {

struct GameCase {
    int variant;
    int players;
    int style;
};

class ComputerGames : public ::testing::TestWithParam<GameCase> {};

TEST_P(ComputerGames, EveryTurnLeavesASoundTable) {
    const GameCase c = GetParam();
    for (std::uint64_t seed : {11u, 29u, 4242u}) {
        Settings settings;
        applyVariantDefaults(settings.rules, c.variant, nullptr);
        if (c.variant != kVariantGin && c.variant != kVariantOklahomaGin &&
            c.variant != kVariantIndian)
            settings.rules.players = c.players;
        settings.rules.playStyle = c.style;
        settings.prefs.showScoreCard = 0;
        GameState state(seed);
        HeadlessTable table;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        Game game(state, settings, table);
        ComputerSeat seats[7];
        for (int p = 1; p <= state.players; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
        game.autoplay = true;
        // Hands where every player keeps what the others need never end.
        game.turnLimit = 1500;
        std::string firstFault;
        int faults = 0;
        game.afterTurn = [&](Game& g) {
            const auto found = checkInvariants(g.state, g.rules());
            if (!found.empty() && faults++ == 0) firstFault = found.front();
        };
        int scored = 0;
        for (int hand = 0; hand < 4; ++hand)
            if (playHand(game) == HandOutcome::Scored) ++scored;
        EXPECT_EQ(faults, 0) << "seed " << seed << ": " << firstFault;
        EXPECT_GT(scored, 0) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ComputerGames,
    ::testing::Values(GameCase{0, 4, 1}, GameCase{1, 2, 1}, GameCase{2, 2, 0}, GameCase{3, 3, 2},
                      GameCase{4, 4, 1}, GameCase{5, 3, 1}, GameCase{6, 4, 0}, GameCase{7, 4, 2},
                      GameCase{8, 4, 1}, GameCase{9, 2, 2}, GameCase{10, 5, 1}, GameCase{11, 4, 0}),
    [](const auto& info) { return "Variant" + std::to_string(info.param.variant); });

}  // namespace
}  // namespace rummy::testing
