// A whole computer turn (stock check, draw, meld, discard) on the headless
// table, from positions reached by play: the first turn after the deal and a
// turn some rounds into the hand. Args: variant, players, turns played first.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"
#include "players/arrangement.h"
#include "players/computer_player.h"
#include "port/table_port.h"

namespace {

using namespace rummy;

void BM_ComputerTurn(benchmark::State& bs) {
    Settings settings;
    applyVariantDefaults(settings.rules, static_cast<int>(bs.range(0)), nullptr);
    settings.rules.players = static_cast<int>(bs.range(1));
    SilentMessages quiet;
    applyRuleConsistency(settings.rules, cardOptionsFromRules(settings.rules), quiet, nullptr);

    // Find a seed whose hand is still going after the opening turns.
    GameState start;
    for (std::uint64_t seed = 1;; ++seed) {
        GameState state(seed);
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        HeadlessTable table;
        Game game(state, settings, table);
        ComputerSeat seats[7];
        for (int p = 1; p <= state.players; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
        game.autoplay = true;
        state.dealer = 0;
        startHand(game);
        if (bs.range(2) > 0) {
            game.turnLimit = static_cast<int>(bs.range(2));
            if (runTurns(game) != HandOutcome::Unfinished) continue;
        }
        state.currentPlayer = state.currentPlayer % state.players + 1;
        start = state;
        break;
    }

    const int player = start.currentPlayer;
    GameState state = start;
    HeadlessTable table;
    Game game(state, settings, table);
    ComputerSeat seat;
    for (auto _ : bs) {
        bs.PauseTiming();
        state = start;
        forgetFirstPass();  // the turn from scratch, not what the last iteration kept
        bs.ResumeTiming();
        replenishStock(game, player);
        seat.draw(state, settings.rules, table);
        seat.meld(state, settings.rules, table);
        seat.discard(state, settings.rules, table);
        benchmark::DoNotOptimize(state.discardTop);
    }
}
BENCHMARK(BM_ComputerTurn)
    ->Args({0, 4, 0})
    ->Args({0, 4, 12})
    ->Args({1, 2, 0})
    ->Args({1, 2, 10})
    ->Args({8, 4, 12})
    ->Args({10, 6, 12})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
