// Quitting in the middle of a hand and starting again: the player has drawn
// and waits to meld or discard, after a pile draw, a meld and a lay-off in
// the hand. A fresh game reads the kept hand onto a new table and holds the
// whole game as it stood, and the table shows exactly that.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/key_hand.h"
#include "melds/meld_entry.h"
#include "melds/place_new_meld.h"
#include "replay/hand_loading.h"
#include "storage/kept_hand.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"
#include "support/same_hand.h"
#include "support/temp_dir.h"
#include "table/form_rum.h"
#include "table/table_check.h"
#include "table_fixture.h"

namespace rummy::test {
namespace {

// True when the hand so far holds a draw from the pile, a meld and a card
// laid off on a meld another turn began.
bool pileDrawMeldAndLayOff(const GameState& s) {
    bool pileDraw = false, layOff = false;
    for (int i = 1; i <= s.cardsPlayedCounter; ++i) {
        const MoveEntry& e = s.moveHistory[static_cast<size_t>(i)];
        const int from = placeLocation(e.source), to = placeLocation(e.destination);
        if (from == kPlaceDiscard && to >= 1 && to <= s.players) pileDraw = true;
    }
    for (int m = 1; m <= s.meldCount; ++m) {
        // Entries of two owners, or more cards than a new meld takes.
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        const MeldEntries entries(meld);
        for (int x = 1; x < entries.count; ++x)
            if (entryOwner(meld, entries.at(x)) != entryOwner(meld, entries.at(0))) layOff = true;
    }
    return pileDraw && s.meldCount > 0 && layOff;
}

struct Quit {
    std::string kept;
    GameState before;
    RuleSettings rules;
};

// Plays Rummy hands by keys until the player waits in the meld stage after
// a pile draw, a meld and a lay-off; keeps the hand there as quitting does.
std::optional<Quit> quitInTheMiddle() {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        KeyHand hand(seed * 7u, kVariantRummy, 3);
        std::optional<Quit> quit;
        hand.table.act = [&] {
            if (!quit && hand.player.waiting() == HumanPlayer::Waiting::InMeldStage &&
                hand.state.currentPlayer == hand.state.humanPlayer() &&
                hand.state.cardsPlayedCounter > 0 &&
                placeLocation(
                    hand.state.moveHistory[static_cast<size_t>(hand.state.cardsPlayedCounter)]
                        .destination) == kPlaceMeld &&
                pileDrawMeldAndLayOff(hand.state)) {
                quit = Quit{keptHandText(*hand.game, {hand.state.currentPlayer, true,
                                                      hand.player.firstMeldCheck()}),
                            hand.state, hand.settings.rules};
                return;
            }
            if (!quit) hand.poll();
        };
        hand.game->serviceRequests = [&](bool) {
            return quit || hand.table.polls > 20000 ? Checkpoint::AbortHand : Checkpoint::Continue;
        };
        hand.game->takeHandSnapshot = handSnapshot;
        playHand(*hand.game);
        if (quit) return quit;
    }
    return std::nullopt;
}

TEST(KeptHandOnTheTable, StartingAgainShowsTheHandAsItStood) {
    const std::optional<Quit> quit = quitInTheMiddle();
    ASSERT_TRUE(quit.has_value()) << "no hand reached a meld, a lay-off and a pile draw";
    rummy::testing::TempDir data;
    const auto file = keptHandPath(data.path());
    std::string kept = quit->kept;

    // Kept on the small design table and continued on a large one, then kept
    // there and continued on a smaller one: each meld stays in its column.
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        qtApp();
        Settings settings;
        settings.rules = quit->rules;
        settings.prefs.tableTexture = 0;
        settings.prefs.soundChoice = 0;
        GameState state(4242);
        SilentMessages quiet;
        sizeTables(state, settings, quiet, [] {});
        TableInput input;
        TableOptions options;
        options.programFolder = RUMMY_PROGRAM_DIR;
        options.autoplay = true;
        options.screenSize = [size] { return size; };
        FormRum table(state, settings, input, geometryForSize(size.width(), size.height(), true),
                      options);
        Game game(state, settings, table.port());
        table.attachGame(game);
        table.showTable();
        table.newbackcolor();
        HandSources sources;
        sources.savedGames = data / "saved games";
        sources.rebuildTable = [&table] {
            table.buildCardTable();
            table.newbackcolor();
        };

        ASSERT_TRUE(replaceFileAtomically(file, kept));
        ASSERT_EQ(continueLastHand(game, input, sources, file), LoadResult::Loaded);
        GameState expected = quit->before;
        rescaleMeldColumns(expected, expected.layout.tableWidth, state.layout.tableWidth);
        expectSameHand(expected, state);
        ASSERT_TRUE(game.resume.has_value());
        EXPECT_EQ(game.resume->player, state.humanPlayer());
        EXPECT_TRUE(game.resume->meldStage);
        EXPECT_EQ(checkTableMatchesState(table), std::vector<std::string>{});
        kept = keptHandText(game, *game.resume);
    }
}

}  // namespace
}  // namespace rummy::test
