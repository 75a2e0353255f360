/*
 * Tests of the FormRum table view. Each TableFixture test builds a table with makeTable for a
 * player count and an optional screen size, then changes the GameState or Settings and calls a
 * redraw mode or another table method. It checks the card items' visibility, position and z order,
 * along with the back items, labels and tooltips. Cards are found through cardImageIndex, so the
 * same physical card always maps to the same item; further items follow at totalCards+1 and
 * totalCards+2. The start test builds a FormRum by hand, before the tables are sized, and lays it
 * out afterwards.
 */
#include <QAction>
#include <QMenu>
#include <QTimer>

#include "core/cards.h"
#include "players/hand_order.h"
#include "table/table_check.h"
#include "table/table_fixture.h"

namespace rummy::test {
namespace {

// The image index of the card in a player's slot, with the jokers rule passed as a flag.
int controlOf(const GameState& s, const Settings& st, int player, int slot) {
    return cardImageIndex(s.handRank(player, slot), s.handSuit(player, slot),
                          s.handPack(player, slot), st.rules.useJokers != 0);
}

TablePoint posOf(FormRum& t, int control) {
    auto* item = t.cardItem(control);
    // Item positions are truncated to int for comparison with TablePoint values.
    return {static_cast<int>(item->pos().x()), static_cast<int>(item->pos().y())};
}

using FormRumRedraw = TableFixture;

TEST_F(FormRumRedraw, ModeZeroLaysOutHandsPileAndStock) {
    makeTable(4, 800, 600);
    table->redrawTable(kRedrawAll);
    const ScreenGeometry& g = table->geometry();
    const int human = state.humanPlayer();
    for (int slot = 1; slot <= state.handSlots; ++slot) {
        // Empty slots have rank 0 and no item to check.
        if (state.handRank(human, slot) == 0) continue;
        const int c = controlOf(state, settings, human, slot);
        EXPECT_TRUE(table->cardItem(c)->isVisible());
        EXPECT_EQ(posOf(*table, c), handPosition(g, slot, table->handSpread())) << slot;
    }
    // The pile's top card on the outline, the stock left of it at the same height.
    const int top = state.deck[static_cast<size_t>(state.discardTop)];
    const int pileCard = cardImageIndex(codeRank(top), codeSuit(top), codePack(top), false);
    EXPECT_TRUE(table->cardItem(pileCard)->isVisible());
    EXPECT_EQ(posOf(*table, pileCard), table->discardPilePosition());
    // 5040 × 1.25 gives 6300 for the pile's left edge.
    EXPECT_EQ(table->discardPilePosition().left, static_cast<int>(nearestInt(5040 * 1.25)));
    const int stock = state.totalCards + 1;
    EXPECT_TRUE(table->cardItem(stock)->isVisible());
    // 3140 × 1.25 gives 3925 for the stock's left edge.
    EXPECT_EQ(posOf(*table, stock).left, static_cast<int>(nearestInt(3140 * 1.25)));
    EXPECT_EQ(posOf(*table, stock).top, table->discardPilePosition().top);
    // Each computer hand shows one back per card, the rest hidden.
    for (int p = 1; p < state.players; ++p) {
        const int seat = seatOfPlayer(state.players, p);
        const int n = state.cardsInHand(p);
        // Backs are numbered from 0; those past the hand's card count may not exist, so a missing
        // item is allowed only there.
        for (int k = 0; k < kMaxBacks; ++k) {
            auto* back = table->backItem(seat, k);
            if (k < n) {
                ASSERT_NE(back, nullptr);
                EXPECT_TRUE(back->isVisible()) << p << " " << k;
            } else if (back != nullptr) {
                EXPECT_FALSE(back->isVisible()) << p << " " << k;
            }
        }
    }
    // Two players' running scores on the score label, the variant's name.
    EXPECT_EQ(table->gameNameLabel()->text().toStdString(), "  Rummy");
    // The score label text must start with " scores..".
    EXPECT_EQ(table->scoreLabel()->text().toStdString().rfind(" scores..", 0), 0u);
}

TEST_F(FormRumRedraw, SortedHandFollowsDisplayOrderAndModeNineHidesAll) {
    makeTable(2);
    // Sorting by value must give the slots in display row 1 strictly rising left positions and
    // strictly rising keys.
    settings.prefs.handOrder = kOrderByValue;
    sortHand(state, *table, settings.prefs.handOrder);
    const int human = state.humanPlayer();
    int previousLeft = -1;
    int previousKey = -1;
    for (int d = 1; d <= state.handSlots; ++d) {
        const int slot = state.displayOrder(1, d);
        // A zero in the display order ends the hand.
        if (slot == 0) break;
        const int c = controlOf(state, settings, human, slot);
        const TablePoint at = posOf(*table, c);
        EXPECT_GT(at.left, previousLeft);
        // The key puts rank first, then suit, then pack: rank 3 of suit 4 in pack 0 gives 340,
        // above any rank 2 card.
        const int key = state.handRank(human, slot) * 100 + state.handSuit(human, slot) * 10 +
                        state.handPack(human, slot);
        EXPECT_GT(key, previousKey);
        previousLeft = at.left;
        previousKey = key;
        // Later cards lie over earlier ones.
        if (d > 1) {
            const int before = controlOf(state, settings, human, state.displayOrder(1, d - 1));
            EXPECT_GT(table->cardItem(c)->zValue(), table->cardItem(before)->zValue());
        }
    }
    table->redrawTable(kRedrawHideAll);
    // The hide-all mode hides every card item up to totalCards+2, as well as the backs and name
    // labels.
    for (int c = 1; c <= state.totalCards + 2; ++c)
        EXPECT_FALSE(table->cardItem(c)->isVisible()) << c;
    EXPECT_FALSE(table->backItem(1, 0)->isVisible());
    EXPECT_FALSE(table->nameLabel(1)->isVisible());
}

TEST_F(FormRumRedraw, MeldsAreColumnsShowingThePhysicalWildCard) {
    makeTable(4);
    settings.rules.useJokers = 0;
    state.meldTable.assign(4, "");
    // A run with a wild two standing for the 5 of Hearts, then a group.
    state.meldTable[1] = ",0340;4,0440;4,0549;4*1745#1200";
    state.meldTable[2] = ",0910;1,0920;1,0930;1#3000";
    state.meldCount = 2;
    table->redrawTable(kRedrawMelds);
    // Cards in a meld column start 50 below meldAreaTop and step 150 down per card, so the third
    // card sits at +350.
    const int top0 = state.layout.meldAreaTop;
    const int threeH = cardImageIndex(3, 4, 0, false);
    const int wildTwo = cardImageIndex(17, 4, 5, false);
    // The column's left edge is the number after '#': 1200 for the first meld and 3000 for the
    // second.
    EXPECT_EQ(posOf(*table, threeH), (TablePoint{1200, top0 + 50}));
    EXPECT_EQ(posOf(*table, wildTwo), (TablePoint{1200, top0 + 50 + 300}));
    EXPECT_EQ(wildTwo, cardImageIndex(2, 4, 0, false));  // the two's own picture
    // The later card in a column lies over the earlier one.
    EXPECT_GT(table->cardItem(wildTwo)->zValue(), table->cardItem(threeH)->zValue());
    EXPECT_EQ(posOf(*table, cardImageIndex(9, 3, 0, false)), (TablePoint{3000, top0 + 350}));
}

TEST_F(FormRumRedraw, DamagedMeldStringsShowWhatTheyCan) {
    makeTable(2);
    // The table reads melds as the game does: the well-formed entries up to
    // the first damaged one.
    state.meldTable = {
        "", ",12", "#", ",abcd;1#xyz", ",0949*;#-5", ",0110;2,9999;1#400", ",9999;1,0210;2#800"};
    state.meldCount = 8;  // more than the table holds
    // Only the well-formed first card of the fifth entry shows, at 400. The sixth entry starts
    // with a damaged card, so its two of spades stays hidden, and a meldCount beyond the table's
    // size must not crash.
    table->redrawTable(kRedrawMelds);
    const int aceOfSpades = cardImageIndex(1, 1, 0, false);
    EXPECT_TRUE(table->cardItem(aceOfSpades)->isVisible());
    EXPECT_EQ(posOf(*table, aceOfSpades).left, 400);
    EXPECT_FALSE(table->cardItem(cardImageIndex(2, 1, 0, false))->isVisible());
}

// The game closes a spread pile up when the table measures its cards anew;
// the table draws the pile as the game lays it out.
TEST_F(FormRumRedraw, SpreadPileNarrowsUntilTheTopCardFits) {
    makeTable(2);
    settings.rules.pickFromPile = 1;
    // Forty cards on the pile.
    const int N = state.totalCards;
    int moved = 0;
    // Moves up to 39 stock cards to the end of the deck and zeroes their old places; discardTop
    // then points at the lowest moved card.
    for (int i = 1; i <= state.stockCount && moved < 39; ++i) {
        state.deck[static_cast<size_t>(N - 1 - moved)] = state.deck[static_cast<size_t>(i)];
        state.deck[static_cast<size_t>(i)] = 0;
        ++moved;
    }
    state.discardTop = N - moved;
    // A spacing far too wide for forty cards, so the redraw must narrow it.
    state.layout.pileSpacing = 200;
    // Measuring the cards anew is what makes the game narrow the pile.
    table->buildCardTable();
    table->redrawTable(kRedrawHandPile);
    EXPECT_LT(state.layout.pileSpacing, 200);
    const int top = state.deck[static_cast<size_t>(state.discardTop)];
    const int c = cardImageIndex(codeRank(top), codeSuit(top), codePack(top), false);
    EXPECT_LE(posOf(*table, c).left + state.layout.cardWidth, state.layout.tableWidth);
    // One step wider would not have fitted.
    const int wider = static_cast<int>(state.layout.pileSpacing / 0.9);
    EXPECT_GT(
        table->discardPilePosition().left + (N - state.discardTop) * wider + state.layout.cardWidth,
        state.layout.tableWidth - 200);
    // Only mismatches whose message mentions the pile fail this test.
    for (const std::string& m : checkTableMatchesState(*table))
        if (m.find("pile") != std::string::npos) ADD_FAILURE() << m;
}

TEST_F(FormRumRedraw, MisscrnLaysAComputerHandFaceUp) {
    makeTable(2);
    table->redrawTable(kRedrawAll);
    // misscrn hides the player's backs and lays each card at faceUpPosition for its running number
    // k among filled slots, out of b cards, with 2 players.
    table->misscrn(1);
    EXPECT_FALSE(table->backItem(1, 0)->isVisible());
    int k = 0;
    const int b = state.cardsInHand(1);
    for (int slot = 1; slot <= state.handSlots; ++slot) {
        if (state.handRank(1, slot) == 0) continue;
        ++k;
        const int c = controlOf(state, settings, 1, slot);
        EXPECT_TRUE(table->cardItem(c)->isVisible());
        EXPECT_EQ(posOf(*table, c), faceUpPosition(table->geometry(), 1, k, b, 2));
    }
    // The test needs this call only to return.
    table->misscrn(state.humanPlayer());  // nothing for the human player
}

TEST_F(FormRumRedraw, GlideArrivesAndShowsTheCard) {
    makeTable(2);
    settings.prefs.moveSpeed = 20;
    table->redrawTable(kRedrawAll);
    const int c = controlOf(state, settings, state.humanPlayer(), 1);
    // The glide must end exactly on the target and leave the card shown.
    table->glideCard(c, 4000, 3000, humanGlideSteps(20));
    EXPECT_EQ(posOf(*table, c), (TablePoint{4000, 3000}));
    EXPECT_TRUE(table->cardItem(c)->isVisible());
    table->glideCard(c, 4000, 3000, 1);  // fewer than two steps: a jump
    EXPECT_TRUE(table->cardItem(c)->isVisible());
    // Speed 0 needs 66 steps: the pool grows to cover them.
    table->glideCard(c, 100, 100, 66);
    // 66 steps need at least 65 frames, so the pool must have grown to that size.
    EXPECT_GE(table->movingFrameCount(), 65);
    EXPECT_EQ(posOf(*table, c), (TablePoint{100, 100}));
}

TEST_F(FormRumRedraw, FKeyLabelsBeyondTheSlotsAreHidden) {
    makeTable(4, 640, 480, 7);  // 8 slots
    // Twelve F-key labels exist, and only the first eight, one per slot, are shown.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table->fKeyLabel(i)->isVisible(), i < 8) << i;
    const TablePoint p = handPosition(table->geometry(), 3, table->handSpread());
    // Label 2 belongs to slot 3 and sits just below its card, at the card's top plus cardHeight.
    EXPECT_EQ(static_cast<int>(table->fKeyLabel(2)->pos().y()), p.top + state.layout.cardHeight);
}

TEST(FormRumStart, BuiltBeforeTheTablesAreSizedThenLaidOutForTheRules) {
    // FormRum is built and attached to a Game while no slots exist. Then sizeTables sizes the
    // state for 3 players and 7 dealt cards, and buildCardTable and newbackcolor lay the table
    // out.
    qtApp();
    GameState state(7);
    Settings settings;
    TableInput input;
    TableOptions options;
    options.programFolder = RUMMY_PROGRAM_DIR;
    FormRum table(state, settings, input, geometryForSize(800, 600, true), options);
    Game game(state, settings, table.port());
    table.attachGame(game);
    // Before sizing there are no slots, so even label 0 is hidden.
    EXPECT_FALSE(table.fKeyLabel(0)->isVisible());  // no slots yet
    settings.rules.players = 3;
    settings.rules.cardsDealt = 7;
    SilentMessages silent;
    sizeTables(state, settings, silent, [] {});
    table.buildCardTable();
    table.newbackcolor();
    // 7 dealt cards give 8 slots and a hand spread of 8.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table.fKeyLabel(i)->isVisible(), i < 8) << i;
    EXPECT_EQ(table.handSpread(), 8);
    EXPECT_NE(table.cardItem(state.totalCards + 2), nullptr);
    // 3360 × 1.25 gives 4200 for the meld area top; a meld column is 125 wider than a card.
    EXPECT_EQ(state.layout.meldAreaTop, static_cast<int>(nearestInt(3360 * 1.25)));
    EXPECT_EQ(state.layout.meldColumnWidth,
              static_cast<int>(nearestInt(125)) + state.layout.cardWidth);
}

TEST_F(FormRumRedraw, ToolTipsFollowThePreference) {
    makeTable(2);
    const int aceOfHearts = cardImageIndex(1, 4, 0, false);
    // Tooltips are on by default: each card is named, and item totalCards+2 reads "Stockpile".
    EXPECT_EQ(table->cardItem(aceOfHearts)->toolTip().toStdString(), "Ace of Hearts");
    EXPECT_EQ(table->cardItem(state.totalCards + 2)->toolTip().toStdString(), "Stockpile");
    settings.prefs.toolTipsOn = 0;
    // After the preference is turned off, setToolTips must clear the tooltips of every card and of
    // both buttons.
    table->setToolTips();
    for (int c = 1; c <= state.totalCards + 2; ++c)
        EXPECT_TRUE(table->cardItem(c)->toolTip().isEmpty());
    EXPECT_TRUE(table->optionsButton()->toolTip().isEmpty());
    EXPECT_TRUE(table->knockButton()->toolTip().isEmpty());
}

TEST_F(FormRumRedraw, RestoreAfterTheMainMenuLaysTheHandOutAgain) {
    makeTable(3);
    table->redrawTable(kRedrawAll);
    table->misscrn(1);
    // Bit 1 set, value 2, marks player 1's hand as laid face up.
    state.layOffDone = 1 << 1;  // player 1's hand lies face up
    table->redrawTable(kRedrawHideAll);
    input.menuRequest = true;
    bool menuShown = false;
    // The table only shows: the phase and the rule values stay the game's.
    state.gamePhase = kPhasePlaying;
    state.knockThreshold = 7;
    settings.rules.knockRule = 1;
    // restoreTable must call the menu callback and clear the menu request. It then shows the human
    // hand, player 1's cards face up without backs, and player 2's backs.
    table->restoreTable([&] { menuShown = true; });
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(input.menuRequest);
    EXPECT_EQ(state.gamePhase, 0);
    // The knock threshold stays 7 although knockRule is now set.
    EXPECT_EQ(state.knockThreshold, 7);
    const int h = state.humanPlayer();
    EXPECT_TRUE(table->cardItem(controlOf(state, settings, h, 1))->isVisible());
    EXPECT_TRUE(table->cardItem(controlOf(state, settings, 1, 1))->isVisible());  // face up
    EXPECT_TRUE(table->backItem(seatOfPlayer(3, 2), 0)->isVisible());  // player 2's backs
    EXPECT_FALSE(table->backItem(seatOfPlayer(3, 1), 0)->isVisible());
}

}  // namespace
}  // namespace rummy::test
