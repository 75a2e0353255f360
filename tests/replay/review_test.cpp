// The reviews of the cards played, on the headless table: which moves are
// undone and played again, the pauses on the virtual clock, the panel's
// buttons pressed at a chosen step, and a game state left as it was.
#include <gtest/gtest.h>

#include <stdexcept>

#include "players/hand_order.h"
#include "replay/options_menu.h"
#include "replay/replay_fixture.h"
#include "replay/replay_panel.h"
#include "replay/review_hand.h"

namespace rummy::test {
namespace {

using Kind = HeadlessTable::Shown::Kind;

constexpr int kStockCode = kPlaceStock;
// A place code is a place plus 100 times the slot; here seat 4 of 4 players, slot 1.
constexpr int kToHuman = 4 + 100 * 1;  // the human hand (4 players), slot 1

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    // The direction is chosen once from from <= to and both ends are included: range(10, 4) gives
    // 10, 9, ..., 4, and range(5, 1) gives 5..1.
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) out.push_back(i);
    return out;
}

// The first vector is taken by value so it can be appended to and returned.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ReplayFixture, LastSixUndoesSevenMovesAndPlaysThemAgain) {
    struct Case {
        int entries;
        std::vector<int> glided;
    };
    const Case cases[] = {
        {10, join(range(10, 4), range(4, 10))},  // 10 down to 4, then 4..10
        {5, range(5, 1)},                        // all five undone; the review ends
    };
    // With ten entries the last seven (10 down to 4) are undone and then played again from 4; with
    // five only five exist, so all are undone and nothing is replayed.
    for (const Case& c : cases) {
        table.glides.clear();
        history(c.entries, kToHuman, kStockCode);
        reviewHand(*game, input, ReviewMode::Last);
        EXPECT_EQ(table.glidedControls(), c.glided) << c.entries << " entries";
    }
    // An undo glides back to the source (the stock), a forward move to the hand.
    history(10, kToHuman, kStockCode);
    table.glides.clear();
    reviewHand(*game, input, ReviewMode::Last);
    // The first glide is an undo of entry 10 back to the stock; the last replays entry 10 into
    // seat 4, slot 1.
    EXPECT_EQ(table.glides.front().to, table.stockPosition());
    EXPECT_EQ(table.glides.back().to, table.handCardPosition(4, 1));
}

TEST_F(ReplayFixture, OneBackAfterEntryTwelveUndoesTwelveAndElevenThenPlaysThemAgain) {
    history(14, kToHuman, kStockCode);
    bool pressed = false;
    // onEvents runs inside the review; the flag makes Back count as a single press once twelve
    // glides are done.
    table.onEvents = [&] {
        if (!pressed && table.glides.size() == 12) {
            backPressed(input);
            pressed = true;
        }
    };
    reviewHand(*game, input, ReviewMode::All);
    // Glides 1..12 play forward, one Back undoes 12 and then 11, and play resumes from 11 through
    // 14; the pending rewind count goes back to 0 afterwards.
    EXPECT_EQ(table.glidedControls(), join(join(range(1, 12), {12, 11}), range(11, 14)));
    EXPECT_EQ(input.rewindSteps, 0);
}

TEST_F(ReplayFixture, ComputerStockDrawShowsABackGlidingToTheHandThatVanishes) {
    // totalCards + 2 is a control past every card, here gliding from stock position 40 into seat
    // 1, slot 11.
    const int back = state.totalCards + 2;
    state.gamePhase = kPhasePlaying;
    state.moveHistory[1] = {back, 1 + 100 * 11, kPlaceStock + 100 * 40, 0, 0};
    state.cardsPlayedCounter = 1;
    table.redraws.clear();
    reviewHand(*game, input, ReviewMode::All);
    ASSERT_EQ(table.glides.size(), 1u);
    EXPECT_EQ(table.glides[0].control, back);
    EXPECT_EQ(table.glides[0].to, table.handCardPosition(1, 11));
    EXPECT_FALSE(table.cardShown(back));
    // The hand's backs are drawn with one card more than were dealt.
    const int dealt = settings.rules.cardsDealt;
    // The redraw argument is (dealt + 1) * 10 + 1: ten dealt cards give 111.
    EXPECT_NE(std::find(table.redraws.begin(), table.redraws.end(),
                        std::pair<int, int>{kRedrawBacksCount, (dealt + 1) * 10 + 1}),
              table.redraws.end());
}

TEST_F(ReplayFixture, PausesFollowTheSpeedBar) {
    // Entry 1 to the pile, entry 2 to the hand, entry 3 (the last) to the pile.
    const int N = state.totalCards;
    state.gamePhase = kPhasePlaying;
    state.moveHistory[1] = {1, kPlaceDiscard + 100 * N, kToHuman, 0, 0};
    state.moveHistory[2] = {2, kToHuman, kPlaceStock, 0, 0};
    state.moveHistory[3] = {3, kPlaceDiscard + 100 * (N - 1), kToHuman, 0, 0};
    state.cardsPlayedCounter = 3;
    struct Case {
        int bar;
        double afterDiscard, afterOther;
    };
    // glideTimes holds the virtual clock at each glide, so the gap after a glide is the pause
    // after that entry: at bar 100 every pause is 0.205 s; at -20 a discard pauses 12.1 s and
    // another move 0.805 s.
    for (const Case c : {Case{100, 0.205, 0.205}, Case{-20, 12.1, 0.805}}) {
        replayBarChanged(input, c.bar);
        table.glideTimes.clear();
        table.glides.clear();
        const double start = table.clock;
        reviewHand(*game, input, ReviewMode::All);
        ASSERT_EQ(table.glideTimes.size(), 3u);
        EXPECT_NEAR(table.glideTimes[1] - table.glideTimes[0], c.afterDiscard, 0.011) << c.bar;
        EXPECT_NEAR(table.glideTimes[2] - table.glideTimes[1], c.afterOther, 0.011) << c.bar;
        // 2.5 s after the last entry.
        EXPECT_NEAR(table.clock - table.glideTimes[2], 2.5, 0.011) << c.bar;
        // The first glide starts no earlier than the review itself.
        EXPECT_GE(table.glideTimes[0], start);
        EXPECT_EQ(table.replayBarValue, c.bar);
    }
    // One second after an undo: Back pressed right after entry 2.
    replayBarChanged(input, 100);
    table.glideTimes.clear();
    table.glides.clear();
    bool pressed = false;
    table.onEvents = [&] {
        if (!pressed && table.glides.size() == 2) {
            backPressed(input);
            pressed = true;
        }
    };
    reviewHand(*game, input, ReviewMode::All);
    // Back after entry 2 makes glides 1, 2, undo 2, undo 1; the gap between the two undos is the
    // one-second pause after an undo.
    ASSERT_GE(table.glideTimes.size(), 4u);  // 1, 2, undo 2, undo 1, ...
    EXPECT_NEAR(table.glideTimes[3] - table.glideTimes[2], 1.0, 0.011);
}

TEST_F(ReplayFixture, StopHoldsTheTableUntilForwardBackOrTheBar) {
    history(3, kToHuman, kStockCode);
    struct Case {
        const char* release;
        void (*act)(TableInput&);
    };
    const Case cases[] = {
        {"Forward", forwardPressed},
        {"Back", backPressed},
        {"bar", [](TableInput& in) { replayBarChanged(in, 50); }},
    };
    for (const Case& c : cases) {
        replayBarChanged(input, 100);
        table.glides.clear();
        table.glideTimes.clear();
        double stoppedAt = -1;
        // Stop is pressed after the first glide; once the table has stood stopped for over 30
        // virtual seconds the case's release is applied.
        table.onEvents = [&] {
            if (table.glides.size() == 1 && stoppedAt < 0) {
                stopPressed(input);
                stoppedAt = table.clock;
            }
            if (stoppedAt >= 0 && replayStopped(input) && table.clock - stoppedAt > 30)
                c.act(input);
        };
        reviewHand(*game, input, ReviewMode::All);
        ASSERT_GE(table.glideTimes.size(), 2u) << c.release;
        // The second glide coming more than 30 s after the first shows the stop held play until
        // released.
        EXPECT_GT(table.glideTimes[1] - table.glideTimes[0], 30.0) << c.release;
        EXPECT_FALSE(replayStopped(input)) << c.release;
        // The lambda refers to stoppedAt and c, which end with this iteration, so it is cleared
        // before they go out of scope.
        table.onEvents = nullptr;
    }
}

TEST_F(ReplayFixture, NoCardsPlayedShowsTheScrollAndChangesNothing) {
    settings.prefs.handOrder = 2;
    // With no turn played, each review item in phases 1 and 2 shows only the scroll and leaves
    // order, phase, glides and panel as they were.
    for (const MenuItem item :
         {MenuItem::ReviewCards, MenuItem::ReviewLastSix, MenuItem::ReviewDiscardPile}) {
        for (int phase : {1, 2}) {
            state.gamePhase = phase;
            table.log.clear();
            optionsMenuChosen(*game, input, item, {});
            ASSERT_EQ(table.log.size(), 1u);
            EXPECT_EQ(table.log[0].kind, Kind::Scroll);
            EXPECT_EQ(table.log[0].text,
                      "No cards have\r\n been played in\r\n      this hand yet !!");
            EXPECT_EQ(settings.prefs.handOrder, 2);
            EXPECT_EQ(state.gamePhase, phase);
            EXPECT_TRUE(table.glides.empty());
            EXPECT_FALSE(table.replayPanelShown);
        }
    }
}

TEST_F(ReplayFixture, AReviewLeavesTheGameAsItFoundIt) {
    settings.prefs.handOrder = 2;  // ordered by suit
    playTurns(24);
    ASSERT_GT(state.cardsPlayedCounter, 20);
    // The last card drawn stands at the end of the display order, unsorted.
    const GameState before = state;
    const Settings settingsBefore = settings;
    input.prompt = "Pick a card";
    for (const MenuItem item : {MenuItem::ReviewCards, MenuItem::ReviewLastSix}) {
        table.glides.clear();
        // Checked on every event while the review runs: phase 6, no hand order, a replay caption,
        // and the menu with only some items enabled.
        table.onEvents = [&] {
            // While it runs: the panel, the caption, the phase, no hand order.
            EXPECT_TRUE(table.replayPanelShown);
            EXPECT_EQ(state.gamePhase, 6);
            EXPECT_EQ(settings.prefs.handOrder, kOrderNone);
            EXPECT_TRUE(table.labels[kPromptLabel] == "Replaying Cards" ||
                        table.labels[kPromptLabel] == "Rewinding Play Back");
            EXPECT_FALSE(menuItemEnabled(input, MenuItem::ReviewCards));
            EXPECT_FALSE(menuItemEnabled(input, MenuItem::SortBySuit));
            EXPECT_TRUE(menuItemEnabled(input, MenuItem::ScoreCard));
        };
        optionsMenuChosen(*game, input, item, {});
        table.onEvents = nullptr;
        EXPECT_FALSE(table.glides.empty());
        EXPECT_EQ(state.gamePhase, 0);
        EXPECT_EQ(state.deck, before.deck);
        EXPECT_EQ(state.handRank, before.handRank);
        EXPECT_EQ(state.handSuit, before.handSuit);
        EXPECT_EQ(state.meldTable, before.meldTable);
        EXPECT_EQ(state.displayOrder, before.displayOrder);
        EXPECT_EQ(state.moveHistory, before.moveHistory);
        EXPECT_EQ(state.cardsPlayedCounter, before.cardsPlayedCounter);
        EXPECT_EQ(state.discardTop, before.discardTop);
        EXPECT_EQ(state.stockCount, before.stockCount);
        EXPECT_EQ(settings.prefs.handOrder, settingsBefore.prefs.handOrder);
        EXPECT_FALSE(table.replayPanelShown);
        EXPECT_FALSE(input.replayShown);
        EXPECT_FALSE(input.reviewRunning);
        EXPECT_EQ(table.labels[kPromptLabel], "Pick a card");
    }
    // From the end-of-hand box (phase 3) the review leaves phase 4.
    state.gamePhase = kPhaseEndOfHandBox;
    optionsMenuChosen(*game, input, MenuItem::ReviewLastSix, {});
    EXPECT_EQ(state.gamePhase, 4);
}

TEST_F(ReplayFixture, AFailureDuringAReviewUndoesItsChangesAndIsTold) {
    settings.prefs.handOrder = 2;
    playTurns(12);
    input.prompt = "Pick a card";
    table.log.clear();
    table.onEvents = [&] {
        // Throwing on the third glide stands for a failure partway through; the review must still
        // restore order, phase, panel and prompt.
        if (table.glides.size() == 3) throw std::out_of_range("card 999");
    };
    optionsMenuChosen(*game, input, MenuItem::ReviewCards, {});
    table.onEvents = nullptr;
    EXPECT_EQ(settings.prefs.handOrder, 2);
    EXPECT_EQ(state.gamePhase, 0);
    EXPECT_FALSE(table.replayPanelShown);
    EXPECT_FALSE(input.reviewRunning);
    EXPECT_EQ(table.labels[kPromptLabel], "Pick a card");
    ASSERT_FALSE(table.log.empty());
    const auto& box = table.log.back();
    EXPECT_EQ(box.kind, Kind::Message);
    EXPECT_EQ(box.title, "Nobody's Perfect");
    // The exception's text is placed inside a fixed message naming the review mode.
    EXPECT_EQ(box.text,
              "error  9 (Subscript out of range: card 999) at line  10 of reviewHand(all)");
    // The table was laid out again from the game: the last redraws are the
    // full one and the melds.
    EXPECT_NE(
        std::find(table.redraws.begin(), table.redraws.end(), std::pair<int, int>{kRedrawMelds, 0}),
        table.redraws.end());
}

TEST_F(ReplayFixture, RestackMeldLaysOutThePresentCardsOfTheColumnInMeldOrder) {
    const int left = 2000;
    state.meldTable[1] = ",0510;1,0610;1,0710;1#2000";
    state.meldTable[2] = ",0920;2,0930;2,0940;2#3000";
    state.meldCount = 2;
    const bool jokers = settings.rules.useJokers != 0;
    const int five = cardImageIndex(5, 1, 0, jokers);
    const int six = cardImageIndex(6, 1, 0, jokers);
    const int seven = cardImageIndex(7, 1, 0, jokers);
    const int top = state.layout.meldAreaTop;
    // Six is not on the table yet; seven and five stand in the column.
    table.placeCard(seven, left, top + 500);
    table.placeCard(five, left, top + 900);
    table.hideCard(six);
    // The left edge 2000 matches meld 1 through its "#2000" ending, so 5, 6 and 7 of suit 1 are
    // its cards while the six is hidden.
    restackMeld(*game, left, seven);
    EXPECT_EQ(table.cardPlace(five), (TablePoint{left, top + 50}));
    EXPECT_EQ(table.cardPlace(seven), (TablePoint{left, top + 200}));
    // Five ends at top + 50 and seven at top + 200, with five brought forward first so seven
    // overlaps it.
    EXPECT_LT(table.cards[five].front, table.cards[seven].front);
    // A card of no meld there is only brought to the front.
    const int other = cardImageIndex(12, 3, 0, jokers);
    table.placeCard(other, 5000, 100);
    // The Queen of suit 3 is in no meld at this column, so it stays at (5000, 100) and only
    // becomes the front-most control.
    restackMeld(*game, left, other);
    EXPECT_EQ(table.cardPlace(other), (TablePoint{5000, 100}));
    EXPECT_EQ(table.cards[other].front, table.fronts);
}

}  // namespace
}  // namespace rummy::test

namespace rummy::test {
namespace {

// The headless table itself (not the recording one): after a review every
// control stands, shows and overlaps as a fresh redraw of the game lays it.
TEST(ReviewOnTheHeadlessTable, EndsAsAFreshRedrawLaysTheTableOut) {
    // Each variant plays 18 turns of computer play; both review modes then run on the same table,
    // so the second starts from what the first left behind.
    for (const int variant : {0, 8}) {
        Settings settings;
        applyVariantDefaults(settings.rules, variant, nullptr);
        settings.prefs.showScoreCard = 0;
        GameState state(31 + variant);
        HeadlessTable table;
        table.follow(state, settings.rules);
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        Game game(state, settings, table);
        ComputerSeat seats[7];
        for (int p = 1; p <= state.players; ++p) game.seats[static_cast<size_t>(p)] = &seats[p];
        game.autoplay = true;
        game.takeHandSnapshot = handSnapshot;
        game.turnLimit = 18;
        startHand(game);
        prepareAndRunHand(game);
        state.gamePhase = kPhasePlaying;
        table.prefs = settings.prefs;

        TableInput input;
        for (const ReviewMode mode : {ReviewMode::All, ReviewMode::Last}) {
            table.glides.clear();
            reviewHand(game, input, mode);
            EXPECT_FALSE(table.glides.empty());

            HeadlessTable fresh;
            fresh.follow(state, settings.rules);
            fresh.prefs = settings.prefs;
            // A fresh table that follows the same state, laid out by relayTable, is the layout the
            // reviewed table must equal.
            Game freshGame(state, settings, fresh);
            relayTable(freshGame);
            EXPECT_EQ(table.visibleCards(), fresh.visibleCards()) << variant;
            // Controls 1..totalCards + 2 include the two beyond the cards; a position is compared
            // only where the fresh table shows the control.
            for (int c = 1; c <= state.totalCards + 2; ++c) {
                EXPECT_EQ(table.shown(c).visible, fresh.shown(c).visible) << c;
                if (fresh.shown(c).visible) {
                    EXPECT_EQ(table.shown(c).at, fresh.shown(c).at) << c;
                }
            }
            // Seats 1 up to players - 1 are compared; the last seat is left out.
            for (int p = 1; p < state.players; ++p) {
                EXPECT_EQ(table.backsShown(p), fresh.backsShown(p)) << p;
                EXPECT_EQ(table.faceUpHand(p), fresh.faceUpHand(p)) << p;
            }
        }
    }
}

}  // namespace
}  // namespace rummy::test

namespace rummy::test {
namespace {

TEST_F(ReplayFixture, KeysChooseNoCardWhileAReviewRuns) {
    history(3, kToHuman, kStockCode);
    game->inputLocked = false;
    // Gives the last seat's slot 1 a real card, so a key that picked a card would leave pickedCard
    // non-zero.
    state.handRank(state.players, 1) = 5;
    state.handSuit(state.players, 1) = 2;
    bool tried = false;
    // Only the first event tries the keys, while the review is surely still running.
    table.onEvents = [&] {
        if (tried) return;
        tried = true;
        keyReleased(input, *game, functionKey(1));
        keyReleased(input, *game, TableKey::S);
    };
    reviewHand(*game, input, ReviewMode::All);
    EXPECT_TRUE(tried);
    EXPECT_EQ(input.pickedCard, 0);
    // Afterwards the keys work again.
    keyReleased(input, *game, TableKey::S);
    // The same key after the review sets pickedCard to totalCards + 1.
    EXPECT_EQ(input.pickedCard, state.totalCards + 1);
}

}  // namespace
}  // namespace rummy::test
