// Whole hands played by the computer in every seat on an offscreen table, in
// every variant, with 2, 4 and 6 players, at five screen sizes: after every
// deal and every turn the table shows exactly what the game holds.
#include "table/table_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>

#include "core/rules.h"
#include "engine/game.h"
#include "engine/invariants.h"
#include "players/computer_player.h"
#include "table/form_rum.h"
#include "table_fixture.h"

namespace rummy::test {
namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1366, 768}, {1024, 768}, {800, 600}, {768, 1024}};

std::string sizeName(const Size& z) {
    return std::to_string(z.width) + "x" + std::to_string(z.height);
}

// Plays `hands` hands of a variant with `players` players (as far as the
// variant allows) and returns the first mismatches found, with where.
// With `crowded`, the rules take four packs, the table is shown in its
// window (forced to the size) and the window fit is checked as well;
// `mostMelds` gets the most melds that lay on the table at once.
std::vector<std::string> playChecked(const Size& size, int variant, int players, int hands,
                                     std::uint64_t seed, int* checks, bool crowded = false,
                                     int* mostMelds = nullptr) {
    qtApp();
    Settings settings;
    applyVariantDefaults(settings.rules, variant, nullptr);
    settings.rules.players = players;
    settings.prefs.showScoreCard = 0;
    settings.prefs.displayTime = 0;
    settings.prefs.moveSpeed = 20;
    settings.prefs.tableTexture = 0;
    settings.prefs.soundChoice = 0;
    if (crowded) settings.rules.packs = 4;
    GameState state(seed);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, [] {});
    seatPlayerNames(state, settings);
    TableInput input;
    TableOptions options;
    options.programFolder = RUMMY_PROGRAM_DIR;
    options.autoplay = true;
    options.autoplayDelayMs = 0;
    options.quickGlides = true;
    options.screenSize = [size] { return QSize(size.width, size.height); };
    const ScreenGeometry g = geometryForSize(size.width, size.height, true);
    FormRum table(state, settings, input, g, options);
    Game game(state, settings, table.port());
    ComputerSeat seats[7];
    for (int p = 1; p <= state.players; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
    game.autoplay = true;
    game.turnLimit = 300;
    table.attachGame(game);
    // The table is laid out but never painted: the check reads the items.
    if (crowded) table.showTable();
    table.newbackcolor();

    std::vector<std::string> found;
    auto check = [&](const char* when) {
        ++*checks;
        if (!found.empty()) return;
        if (mostMelds != nullptr) *mostMelds = std::max(*mostMelds, state.meldCount);
        std::vector<std::string> mismatches = checkTableMatchesState(table);
        if (crowded)
            for (std::string& m : checkTableFitsWindow(table)) mismatches.push_back(std::move(m));
        for (const std::string& m : mismatches)
            found.push_back(sizeName(size) + " variant " + std::to_string(variant) + ", " +
                            std::to_string(state.players) + " players, seed " +
                            std::to_string(seed) + ", " + when + " (turn " +
                            std::to_string(game.turnsThisHand) + "): " + m);
    };
    game.beforeTurn = [&](Game& gm) {
        if (gm.turnsThisHand == 0) check("after the deal");
    };
    game.afterTurn = [&](Game&) { check("after a turn"); };
    state.gamePhase = kPhasePlaying;
    for (int h = 0; h < hands && found.empty(); ++h) playHand(game);
    return found;
}

class TableMatchesState : public ::testing::TestWithParam<Size> {};

TEST_P(TableMatchesState, AfterEveryDealAndTurnOfEveryVariant) {
    const Size size = GetParam();
    int checks = 0;
    for (int variant = 0; variant < kVariantCount; ++variant)
        for (int players : {2, 4, 6}) {
            const auto found =
                playChecked(size, variant, players, 2, 100 + variant * 7 + players, &checks);
            EXPECT_TRUE(found.empty()) << found.size() << " mismatches, first:\n"
                                       << (found.empty() ? "" : found.front())
                                       << (found.size() > 1 ? "\n" + found[1] : "");
        }
    EXPECT_GT(checks, 12 * 3 * 4);
}

// A name far too long for its seat is cut off at the seat's box and stays
// clear of the hands, on a wide and on an upright screen.
TEST(TableMatchesState, LongNamesStayInTheirSeats) {
    for (const Size& size : {Size{1366, 768}, Size{768, 1024}}) {
        qtApp();
        Settings settings;
        settings.rules.players = 6;
        for (int p = 1; p <= 5; ++p)
            settings.playerNames[static_cast<size_t>(p)] = std::string(100000, 'W');
        GameState state(5);
        SilentMessages quiet;
        sizeTables(state, settings, quiet, [] {});
        seatPlayerNames(state, settings);
        TableInput input;
        TableOptions options;
        options.programFolder = RUMMY_PROGRAM_DIR;
        FormRum table(state, settings, input, geometryForSize(size.width, size.height, true),
                      options);
        Game game(state, settings, table.port());
        table.attachGame(game);
        table.newbackcolor();
        state.gamePhase = kPhasePlaying;
        startHand(game);
        EXPECT_EQ(checkTableMatchesState(table), std::vector<std::string>{}) << sizeName(size);
        for (int seat = 0; seat < kSeats; ++seat)
            EXPECT_LE(table.nameLabel(seat)->sceneBoundingRect().width(),
                      1200 * table.geometry().scaleX + 1)
                << sizeName(size) << " seat " << seat;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableMatchesState, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return sizeName(info.param); });

// The largest tables the rules allow, Kaluki and Indian Rummy with six
// players and four packs, played for several hands on every screen a player
// may have: a wide, a small, an upright, a 4K screen, 2560 x 1440 at a scale
// factor of 2 (1280 x 720 device-independent pixels) and 1366 x 768 less a
// 40-pixel panel. After every deal and turn the table matches the game,
// every meld card's corner is seen however full the meld area, and nothing
// is cut off by the window.
class CrowdedTable : public ::testing::TestWithParam<Size> {};

constexpr Size kScreens[] = {{800, 600},   {1024, 768}, {1366, 768}, {1920, 1080}, {2560, 1440},
                             {3840, 2160}, {1280, 720}, {1366, 728}, {768, 1024}};

TEST_P(CrowdedTable, KalukiAndIndianRummyWithSixPlayersAndFourPacks) {
    const Size size = GetParam();
    for (int variant : {8, 11}) {
        int checks = 0, mostMelds = 0;
        const auto found =
            playChecked(size, variant, 6, 4, 11 + variant, &checks, true, &mostMelds);
        EXPECT_TRUE(found.empty())
            << found.size() << " mismatches, first:\n"
            << (found.empty() ? "" : found.front()) << (found.size() > 1 ? "\n" + found[1] : "");
        // The hands filled the meld area (else the corners were never tried);
        // Indian Rummy lays its melds down only when a player goes out.
        EXPECT_GE(mostMelds, variant == 8 ? 10 : 4) << sizeName(size) << " variant " << variant;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CrowdedTable, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return sizeName(info.param); });

}  // namespace
}  // namespace rummy::test
