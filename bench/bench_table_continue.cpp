// "Continue Game": a long Kaluki hand of about 200 moves kept at quitting
// (made by self-play) read back, checked by replaying its moves onto the
// deal, and laid out on a shown table at 1920 x 1080 until it is painted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/game_state.h"
#include "engine/game.h"
#include "engine/table_input.h"
#include "offscreen_app.h"
#include "players/computer_player.h"
#include "replay/hand_loading.h"
#include "storage/kept_hand.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"
#include "table/form_rum.h"

namespace {

using namespace rummy;

void BM_ContinueKeptHand(benchmark::State& bs) {
    startOffscreenApp();

    Settings settings;
    applyVariantDefaults(settings.rules, kVariantKaluki, nullptr);
    settings.rules.players = 6;
    settings.prefs.displayTime = 0;
    settings.prefs.moveSpeed = 20;
    settings.prefs.soundChoice = 0;
    // The process id in the folder name keeps concurrent runs apart; the folder is removed at the
    // end.
    const auto folder =
        std::filesystem::temp_directory_path() / ("bench-continue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = keptHandPath(folder);

    // The kept hand: self-play until the history holds 200 moves.
    int moves = 0, longest = 0;
    {
        GameState state(2024);
        SilentMessages quiet;
        sizeTables(state, settings, quiet, [] {});
        seatPlayerNames(state, settings);
        HeadlessTable headless;
        headless.prefs.displayTime = 0;
        Game game(state, settings, headless);
        ComputerSeat seats[7];
        for (int p = 1; p <= state.players; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
        game.autoplay = true;
        game.takeHandSnapshot = handSnapshot;
        game.takeScoresSnapshot = scoresSnapshot;
        headless.follow(state, settings.rules);
        // Seeds 1 to 399 are tried in turn, each reseeding the generator and playing a fresh hand,
        // until one hand reaches 200 moves.
        for (std::uint64_t seed = 1; moves < 200 && seed < 400; ++seed) {
            state.rng = Random(seed);
            std::string kept;
            // Only the first turn at or past 200 moves is kept; moves records the counter at that
            // turn, which may exceed 200, and longest records the most moves seen for the error
            // message.
            game.afterTurn = [&](Game& g) {
                longest = std::max(longest, g.state.cardsPlayedCounter);
                if (kept.empty() && g.state.cardsPlayedCounter >= 200) {
                    kept = keptHandTextAfterTurn(g);
                    moves = g.state.cardsPlayedCounter;
                }
            };
            // A limit of 2000 turns lets a hand run well past the 200 moves needed.
            game.turnLimit = 2000;
            playHand(game);
            // The file is written only for the seed whose hand was kept; moves is then at least
            // 200, so the loop stops.
            if (!kept.empty()) replaceFileAtomically(file, kept);
        }
    }
    if (moves < 200) {
        bs.SkipWithError(
            ("no self-played hand reached 200 moves; the longest had " + std::to_string(longest))
                .c_str());
        return;
    }

    // A fresh game on a shown table, with its own seed, receives the kept hand, so the loaded hand
    // rather than this deal is what gets laid out.
    GameState state(77);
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
    table.showTable();
    table.newbackcolor();
    HandSources sources;
    sources.savedGames = folder / "saved games";
    // When loading needs the table rebuilt, the callback rebuilds the card table and then redoes
    // the back colour.
    sources.rebuildTable = [&table] {
        table.buildCardTable();
        table.newbackcolor();
    };
    for (auto _ : bs) {
        // Every iteration loads the same kept file; a refusal marks the run and stops the loop.
        if (continueLastHand(game, input, sources, file) != LoadResult::Loaded) {
            bs.SkipWithError("the kept hand was refused");
            break;
        }
        // Events are processed and the viewport repainted inside the loop, so the timing includes
        // the painted result.
        QApplication::processEvents();
        table.viewport()->repaint();
    }
    bs.counters["moves"] = moves;
    std::error_code ec;
    // Passing an error code means a failed cleanup does not throw.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ContinueKeptHand)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
