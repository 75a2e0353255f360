// measure-review: timings of the reviews and of the two windows on the real
// card table (run it on a screen, e.g. under Xvfb at 1920 x 1080):
//
//   xvfb-run -s "-screen 0 1920x1080x24" build/tools/measure-review build/bin
//
// Six computer players play three turns; then a review of the whole hand
// runs at the speed bar's two ends. It prints the time from the menu choice
// to the deal position on the table, each pause between two glides (from
// the end of one glide to the start of the next), and the time to open the
// discard pile listing and the saved-hand dialog.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/game.h"
#include "players/computer_player.h"
#include "replay/replay_panel.h"
#include "replay/review_hand.h"
#include "storage/saved_hand.h"
#include "table/form_rum.h"
#include "windows/form_rum_l.h"
#include "windows/form_save2.h"
#include "windows/message_boxes.h"

namespace {

using namespace rummy;

// The card table, noting when each glide starts and ends.
class TimedTable : public FormRum {
  public:
    using FormRum::FormRum;
    std::vector<double> starts, ends;
    double panelShownAt = -1;
    void showReplayPanel(bool shown) override {
        FormRum::showReplayPanel(shown);
        // Shown after the deal position is on the table, before any move.
        if (shown && panelShownAt < 0) panelShownAt = now();
    }
    void glideCard(int control, int left, int top, int steps) override {
        starts.push_back(now());
        FormRum::glideCard(control, left, top, steps);
        ends.push_back(now());
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: measure-review PROGRAM_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Settings settings;
    settings.rules.players = 6;
    settings.prefs.showScoreCard = 0;
    settings.prefs.soundChoice = 0;
    settings.prefs.displayTime = 0;
    GameState state(5);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, nullptr);
    seatPlayerNames(state, settings);
    TableInput input;
    TableOptions options;
    options.programFolder = folder;
    options.autoplay = true;
    options.savedGamesFolder = QDir::temp().filePath(QStringLiteral("measure-review-games"));
    TimedTable table(state, settings, input, geometryForSize(1920, 1080, true), options);
    table.showTable();
    table.newbackcolor();
    Game game(state, settings, table);
    table.attachGame(game);
    ComputerSeat seats[7];
    for (int p = 1; p <= 6; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
    game.autoplay = true;
    game.turnLimit = 3;
    game.takeHandSnapshot = handSnapshot;
    startHand(game);
    prepareAndRunHand(game);
    state.gamePhase = 0;
    std::printf("history of %d moves, 6 players, 1920 x 1080\n", state.cardsPlayedCounter);

    for (const int bar : {kReplayBarMax, kReplayBarMin}) {
        replayBarChanged(input, bar);
        table.starts.clear();
        table.ends.clear();
        table.panelShownAt = -1;
        const double chosen = table.now();
        reviewHand(game, input, ReviewMode::All);
        std::printf("bar %d: menu choice to the deal position drawn %.1f ms\n", bar,
                    1000 * (table.panelShownAt - chosen));
        for (size_t i = 1; i < table.starts.size(); ++i) {
            const MoveEntry& e = state.moveHistory[i];
            std::printf("  pause after move %zu (%s): %.3f s\n", i,
                        e.destination % 100 == kPlaceDiscard ? "to the pile" : "other",
                        table.starts[i] - table.ends[i - 1]);
        }
    }

    // Wall time, and the process's CPU time (the wall time suffers on a
    // loaded machine).
    const auto cpuMs = [] { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
    QElapsedTimer clock;
    clock.start();
    double cpu = cpuMs();
    {
        FormRumL listing(state, table.geometry(), folder, &table);
        listing.show();
        QApplication::processEvents();
        std::printf("FormRumL open: %.1f ms (CPU %.1f ms)\n", clock.nsecsElapsed() / 1e6,
                    cpuMs() - cpu);
    }
    clock.restart();
    cpu = cpuMs();
    {
        FormSave2 dialog(HandDialog::Save, options.savedGamesFolder.toStdString(), table.geometry(),
                         table.boxes(), &table);
        dialog.show();
        QApplication::processEvents();
        std::printf("formSave2 open: %.1f ms (CPU %.1f ms)\n", clock.nsecsElapsed() / 1e6,
                    cpuMs() - cpu);
    }
    return 0;
}
