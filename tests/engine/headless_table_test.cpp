// The headless table keeps what a real table would show: places, visibility,
// faces and front order of the cards, and the computer hands' backs.
#include <gtest/gtest.h>

#include "core/cards.h"
#include "engine_fixture.h"

namespace rummy::test {
namespace {

int controlOf(const EngineFixture& f, int player, int slot) {
    return cardImageIndex(f.state.handRank(player, slot), f.state.handSuit(player, slot),
                          f.state.handPack(player, slot), f.settings.rules.useJokers != 0);
}

TEST(HeadlessTable, ShowsTheDealAsTheGameHoldsIt) {
    EngineFixture f(4);
    f.table.follow(f.state, f.settings.rules);
    startHand(*f.game);
    const int human = f.state.humanPlayer();
    const int N = f.state.totalCards;

    // The human hand lies face up in display order, each card over its left
    // neighbour; nothing else of the hands shows but the computers' backs.
    std::vector<int> hand;
    for (int d = 1; d <= f.state.handSlots; ++d) {
        const int slot = f.state.displayOrder(1, d);
        if (slot == 0 || f.state.handRank(human, slot) == 0) continue;
        const int c = controlOf(f, human, slot);
        EXPECT_EQ(f.table.shown(c).at, f.table.handCardPosition(human, slot)) << "position " << d;
        EXPECT_TRUE(f.table.shown(c).faceUp);
        hand.push_back(c);
    }
    ASSERT_EQ(static_cast<int>(hand.size()), f.state.cardsInHand(human));
    std::vector<int> expected = hand;
    const int top = f.state.deck[static_cast<size_t>(f.state.discardTop)];
    expected.push_back(cardImageIndex(codeRank(top), codeSuit(top), codePack(top), false));
    EXPECT_EQ(f.table.visibleCards(), expected) << "the hand in order, then the upcard on top";
    EXPECT_EQ(f.table.shown(expected.back()).at, f.table.discardPilePosition());
    for (int p = 1; p < human; ++p) {
        EXPECT_EQ(f.table.backsShown(p), f.state.cardsInHand(p));
        EXPECT_FALSE(f.table.faceUpHand(p));
    }
    EXPECT_TRUE(f.table.shown(N + 1).visible);
    EXPECT_FALSE(f.table.shown(N + 1).faceUp) << "the stock shows a back";
    EXPECT_EQ(f.table.shown(N + 1).at, f.table.stockPosition());

    // misscrn lays a computer hand face up in place of its backs.
    f.table.misscrn(2);
    EXPECT_EQ(f.table.backsShown(2), 0);
    EXPECT_TRUE(f.table.faceUpHand(2));
    for (int k = 1; k <= f.state.handSlots; ++k) {
        if (f.state.handRank(2, k) != 0) {
            EXPECT_TRUE(f.table.shown(controlOf(f, 2, k)).visible);
        }
    }
    f.table.redrawTable(kRedrawBacks, 2);
    EXPECT_FALSE(f.table.faceUpHand(2));
    EXPECT_EQ(f.table.backsShown(2), f.state.cardsInHand(2));

    // Hiding everything leaves no card and no back.
    f.table.redrawTable(kRedrawHideAll, 0);
    EXPECT_TRUE(f.table.visibleCards().empty());
    EXPECT_FALSE(f.table.shown(N + 1).visible);
    for (int p = 1; p < human; ++p) EXPECT_EQ(f.table.backsShown(p), 0);
}

TEST(HeadlessTable, MeldsStandInTheirColumnsLaterCardsInFront) {
    EngineFixture f(2);
    f.table.follow(f.state, f.settings.rules);
    f.state.meldTable[1] = ",0540;1,0640;1,0740;1#900";
    f.state.meldCount = 1;
    f.table.redrawTable(kRedrawMelds, 0);
    const int five = cardImageIndex(5, 4, 0, false), seven = cardImageIndex(7, 4, 0, false);
    EXPECT_EQ(f.table.shown(five).at, (TablePoint{900, f.state.layout.meldAreaTop}));
    EXPECT_EQ(f.table.shown(seven).at, (TablePoint{900, f.state.layout.meldAreaTop + 300}));
    EXPECT_LT(f.table.shown(five).front, f.table.shown(seven).front);
    // A glide ends shown at its destination, in front of everything.
    f.table.glideCard(five, 4800, 1800, 10);
    EXPECT_EQ(f.table.shown(five).at, (TablePoint{4800, 1800}));
    EXPECT_EQ(f.table.visibleCards().back(), five);
    f.table.placeCard(five, 0, 0);
    EXPECT_FALSE(f.table.shown(five).visible) << "placing at (0, 0) hides";
}

}  // namespace
}  // namespace rummy::test
