// The game side of the reviews and of saved hands: a review of a whole
// history of 4 packs with jokers and 6 players on the headless table (time
// per move, pauses spun on its virtual clock), and a hand saved then loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/deal.h"
#include "core/game_state.h"
#include "core/move_history.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/table_input.h"
#include "replay/replay_panel.h"
#include "replay/review_hand.h"
#include "storage/saved_hand.h"

namespace {

using namespace rummy;

// Builds a six-player table of four packs with jokers, deals ten cards each, then overwrites the
// move history with generated moves so that a review or a save has a full history to work through.
struct BigGame {
    Settings settings;
    GameState state{99};
    HeadlessTable table;
    std::unique_ptr<Game> game;

    BigGame() {
        settings.rules.packs = 4;
        settings.rules.useJokers = 1;
        settings.rules.players = 6;
        settings.rules.cardsDealt = 10;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        shuffleAndDeal(state, settings.rules);
        state.dealer = 1;
        // The dealt hands are snapshotted here, after the deal and the dealer are set and before
        // the history is filled.
        state.handSnapshot = handSnapshot(state);
        state.gamePhase = 0;
        game = std::make_unique<Game>(state, settings, table);
        // A full history: every kind of move, round the table.
        const int N = state.totalCards;
        // The history is indexed from 1, so entry 0 is left alone and entries 1 to size minus 1
        // are filled; a history of 301 entries gives 300 moves.
        const int full = static_cast<int>(state.moveHistory.size()) - 1;
        std::mt19937 rng(7);
        for (int i = 1; i <= full; ++i) {
            const int card = static_cast<int>(rng() % N) + 1;
            // The seat cycles round the table: with 6 players, i = 1 gives seat 2, i = 5 gives
            // seat 6 and i = 6 gives seat 1.
            const int player = i % state.players + 1;
            const int slot = static_cast<int>(rng() % 11) + 1;
            // The hand position packs the seat and a slot from 1 to 11, so seat 3 and slot 7 give
            // 703.
            const int hand = player + 100 * slot;
            // Moves with i divisible by 4 keep this default, from the hand to stock position N /
            // 2; the other three remainders pick the other kinds of entry below.
            MoveEntry e{card, hand, kPlaceStock + 100 * (N / 2), 0, 0};
            switch (i % 4) {
                case 1:
                    // The pile position N - i % 40 stays within N - 39 to N.
                    e = {card, kPlaceDiscard + 100 * (N - i % 40), hand, 0, 0};
                    break;
                case 2:
                    e = {card, kPlaceMeld + 100 * (i % 20 + 1), hand, 50 + 900 * (i % 9), 3500};
                    break;
                case 3:
                    e = {N + 2, hand, kPlaceStock + 100 * (N / 2), 0, 0};
                    break;
                default:
                    break;
            }
            state.moveHistory[static_cast<size_t>(i)] = e;
        }
        // Setting the counter to the number of filled entries makes the review cover every
        // generated move.
        state.cardsPlayedCounter = full;
    }
};

void BM_ReviewAllFullHistory(benchmark::State& st) {
    BigGame g;
    TableInput input;
    replayBarChanged(input, kReplayBarMax);
    for (auto _ : st) reviewHand(*g.game, input, ReviewMode::All);
    const double moves = static_cast<double>(g.state.cardsPlayedCounter);
    st.counters["moves"] = moves;
    // With kIsRate and kInvert the counter is the run's time divided by moves times iterations, so
    // 300 moves over 10 iterations in 3 s shows 1 ms per move.
    st.counters["per_move"] =
        benchmark::Counter(moves * static_cast<double>(st.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReviewAllFullHistory)->Unit(benchmark::kMillisecond);

void BM_SaveThenLoadHand(benchmark::State& st) {
    BigGame g;
    const auto file = std::filesystem::temp_directory_path() / "rummy-bench-hand";
    for (auto _ : st) {
        // SkipWithError does not leave the iteration, so the load below still runs after a failed
        // save.
        if (!saveHandFile(file, g.state, g.settings.rules)) st.SkipWithError("save failed");
        const auto loaded = loadHandRecord(readHandFile(file), g.state, g.settings);
        if (!loaded) st.SkipWithError("load failed");
        // Re-snapshotting the loaded state at the end of each iteration means the next save starts
        // from what was just loaded.
        g.state.handSnapshot = handSnapshot(g.state);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveThenLoadHand)->Unit(benchmark::kMicrosecond);

}  // namespace
