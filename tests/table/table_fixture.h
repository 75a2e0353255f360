// A card table window over a dealt hand, offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/deal.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/table_input.h"
#include "table/form_rum.h"

namespace rummy::test {

// Creates the one QApplication on the first call and returns it on later calls; every table test
// calls this before building widgets, since Qt widgets need an application to exist.
inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_table";
    static char* argv[] = {name, nullptr};
    // A platform already chosen in the environment is kept; otherwise the tests run on the
    // offscreen platform with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept in a static pointer and never deleted, so the application outlives every test; argc and
    // argv are static because QApplication needs them to stay valid.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class TableFixture : public ::testing::Test {
  protected:
    // players, cards dealt; the table is 640 x 480 unless given.
    void makeTable(int players = 4, int width = 640, int height = 480, int cardsDealt = 10) {
        qtApp();
        settings.rules.players = players;
        settings.rules.cardsDealt = cardsDealt;
        settings.prefs.tableTexture = 0;
        SilentMessages silent;
        sizeTables(state, settings, silent, [] {});
        // The last seat, numbered by the player count, is the human's and is named "You"; seats 1
        // to players-1 take their names from the settings.
        state.playerNames[1][static_cast<size_t>(players)] = "You";
        for (int p = 1; p < players; ++p)
            state.playerNames[1][static_cast<size_t>(p)] =
                settings.playerNames[static_cast<size_t>(p)];
        shuffleAndDeal(state, settings.rules);
        // Each slot is shown at its own position in both display-order rows, so slot k sits at
        // position k.
        for (int k = 1; k <= state.handSlots; ++k) {
            state.displayOrder(0, k) = k;
            state.displayOrder(1, k) = k;
        }
        options.programFolder = RUMMY_PROGRAM_DIR;
        options.autoplay = true;
        options.autoplayDelayMs = 20;
        options.screenSize = [width, height] { return QSize(width, height); };
        const ScreenGeometry g = geometryForSize(width, height, true);
        table = std::make_unique<FormRum>(state, settings, input, g, options);
        // The game holds the table it drives, so TearDown destroys the game before the table.
        game = std::make_unique<Game>(state, settings, *table);
        game->inputLocked = false;
        table->attachGame(*game);
        table->showTable();
        table->newbackcolor();
    }

    void TearDown() override {
        game.reset();
        table.reset();
    }

    // Turns the card's table position into pixels and adds an offset (5,5 by default), so a press
    // lands just inside the card's top-left corner.
    QPoint pixelOf(int control, int dx = 5, int dy = 5) const {
        auto* item = table->cardItem(control);
        return table->toPixels(static_cast<int>(item->pos().x()),
                               static_cast<int>(item->pos().y())) +
               QPoint(dx, dy);
    }

    GameState state{12345};
    Settings settings;
    TableInput input;
    TableOptions options;
    std::unique_ptr<FormRum> table;
    std::unique_ptr<Game> game;
};

}  // namespace rummy::test
