// The table's check against the game on the largest table: six players,
// four packs with jokers, at 1920 x 1080, after the deal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "core/deal.h"
#include "core/game_state.h"
#include "engine/game.h"
#include "engine/table_input.h"
#include "offscreen_app.h"
#include "players/computer_player.h"
#include "table/form_rum.h"
#include "table/table_check.h"

namespace {

using namespace rummy;

void BM_CheckTableMatchesState(benchmark::State& bs) {
    startOffscreenApp();

    Settings settings;
    applyVariantDefaults(settings.rules, 0, nullptr);
    settings.rules.players = 6;
    settings.rules.packs = 4;
    settings.rules.useJokers = 1;
    settings.prefs.tableTexture = 0;
    GameState state(12345);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, [] {});
    seatPlayerNames(state, settings);
    TableInput input;
    TableOptions options;
    options.programFolder = RUMMY_PROGRAM_DIR;
    options.autoplay = true;
    FormRum table(state, settings, input, geometryForSize(1920, 1080, true), options);
    Game game(state, settings, table.port());
    table.attachGame(game);
    table.newbackcolor();
    state.gamePhase = 0;
    startHand(game);
    if (!checkTableMatchesState(table).empty()) bs.SkipWithError("the dealt table does not match");
    for (auto _ : bs) benchmark::DoNotOptimize(checkTableMatchesState(table));
    bs.counters["cards"] = state.totalCards;
}
BENCHMARK(BM_CheckTableMatchesState)->Unit(benchmark::kMicrosecond);

// A new hand on a shown table after a played one: the last hand's cards
// hidden, the deal, the sort and the redraw, painted. Arguments: the
// variant, and the screen (0: 1920 x 1080, 1: 3840 x 2160).
void BM_NewHandOnTheTable(benchmark::State& bs) {
    startOffscreenApp();

    Settings settings;
    applyVariantDefaults(settings.rules, static_cast<int>(bs.range(0)), nullptr);
    settings.rules.players = 4;
    settings.prefs.displayTime = 0;
    settings.prefs.moveSpeed = 20;
    GameState state(777);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, [] {});
    seatPlayerNames(state, settings);
    TableInput input;
    TableOptions options;
    options.programFolder = RUMMY_PROGRAM_DIR;
    options.autoplay = true;
    options.autoplayDelayMs = 0;
    options.quickGlides = true;
    const bool fourK = bs.range(1) != 0;
    FormRum table(state, settings, input,
                  geometryForSize(fourK ? 3840 : 1920, fourK ? 2160 : 1080, true), options);
    Game game(state, settings, table.port());
    ComputerSeat seats[7];
    for (int p = 1; p <= state.players; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
    game.autoplay = true;
    game.turnLimit = 200;
    table.attachGame(game);
    table.showTable();
    table.newbackcolor();
    state.gamePhase = 0;
    playHand(game);  // a played hand leaves melds and face-up hands behind
    for (auto _ : bs) {
        startHand(game);
        QApplication::processEvents();
        table.viewport()->repaint();
    }
}
BENCHMARK(BM_NewHandOnTheTable)
    ->Args({0, 0})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The table's first paint after Start: the texture painted, the window
// shown and laid out, the hands' backs laid out and the whole window
// painted once, with the default texture. Argument: the screen (0: 1920 x
// 1080, 1: 3840 x 2160).
void BM_FirstPaintAfterStart(benchmark::State& bs) {
    startOffscreenApp();

    Settings settings;
    applyVariantDefaults(settings.rules, 8, nullptr);
    settings.rules.players = 6;
    const bool fourK = bs.range(0) != 0;
    for (auto _ : bs) {
        bs.PauseTiming();
        {
            GameState state(4321);
            SilentMessages quiet;
            sizeTables(state, settings, quiet, [] {});
            seatPlayerNames(state, settings);
            TableInput input;
            TableOptions options;
            options.programFolder = RUMMY_PROGRAM_DIR;
            options.autoplay = true;
            FormRum table(state, settings, input,
                          geometryForSize(fourK ? 3840 : 1920, fourK ? 2160 : 1080, true), options);
            Game game(state, settings, table.port());
            table.attachGame(game);
            bs.ResumeTiming();
            table.paintTexture();
            table.showTable();
            table.paintTexture();
            table.newbackcolor();
            table.viewport()->repaint();
            bs.PauseTiming();
        }  // the table goes, not timed
        bs.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaintAfterStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
