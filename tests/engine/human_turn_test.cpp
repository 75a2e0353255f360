// The human player's turn driven by scripted drops, clicks, keys and button
// presses: the refusals with their texts, the draw, melding, lay-offs, taking
// cards back and the discard.
#include "engine/human_turn.h"

#include <gtest/gtest.h>

#include "human_fixture.h"

namespace rummy::test {
namespace {

// These are short suit names, so the card lists read compactly.
constexpr int S = kSpades;
constexpr int C = kClubs;
constexpr int D = kDiamonds;
constexpr int H = kHearts;

// This is the scroll text shown when a card is chosen before the draw.
const std::string kPickFirst = lines({"", "You have to pick a card", " from the Stock Pile or",
                                      "      the Discard Pile first.", ""});

// A hand card clicked before the draw is refused with kPickFirst. The S draw takes the Queen of
// Hearts, the last stock card listed. F1 then discards the lowest by value, the 3 of Spades. The
// pile grows from one card to two, so discardTop drops to totalCards − 1 and one stock card is
// left.
TEST(HumanDraw, HandCardFirstIsRefusedThenStockAndFKeyDiscard) {
    HumanFixture f;
    f.hand({code(7, H), code(3, S), code(9, D), code(13, C)});
    f.stock({code(5, C), code(12, H)});
    f.pile({code(2, C)});
    f.click(code(7, H));
    f.stockCard();
    f.key(functionKey(1));  // the lowest card by value: 3 of Spades
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);

    EXPECT_EQ(f.scrolls(), std::vector<std::string>{kPickFirst});
    EXPECT_TRUE(f.inHand(code(7, H)));
    EXPECT_TRUE(f.inHand(code(12, H)));
    EXPECT_FALSE(f.inHand(code(3, S)));
    EXPECT_EQ(f.state.stockCount, 1);
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop)], code(3, S));
    EXPECT_EQ(f.state.discardTop, f.state.totalCards - 1);
    EXPECT_EQ(f.table.labels[kPromptLabel], "");
    EXPECT_EQ(f.input.pickedCard, 0);
}

// A single stock card, with two cards in the pile, ends the turn as StockOut. The prompt still
// asks for a pick.
TEST(HumanDraw, AStockThatCannotBeReplenishedEndsTheTurn) {
    HumanFixture f;
    f.hand({code(2, S)});
    f.stock({code(13, H)});
    f.pile({code(9, C), code(5, D)});
    EXPECT_EQ(f.run(), HumanTurnEnd::StockOut);
    EXPECT_EQ(f.state.stockCount, 0);
    EXPECT_EQ(f.table.labels[kPromptLabel], "Pick a card");
}

// F8 before the draw names an empty position and does nothing, and no scroll is shown. After S
// draws the King, the hand by value is 2, 4, 6, 8, 10, King, so F5 discards the 10 of Spades.
TEST(HumanDraw, FFiveDiscardsTheFifthDisplayPositionAndEmptyPositionsDoNothing) {
    HumanFixture f;
    f.hand({code(2, S), code(4, H), code(6, D), code(8, C), code(10, S)});
    f.stock({code(6, C, 1), code(13, H)});
    f.pile({code(9, C)});
    f.key(functionKey(8));  // nothing at position 8 before the draw
    f.key(TableKey::S);
    f.key(functionKey(5));  // by value: 2, 4, 6, 8, 10, King
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    EXPECT_TRUE(f.scrolls().empty());
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop)], code(10, S));
    EXPECT_EQ(f.handCount(), 5);
}

// The first pile card listed is the top, so D takes the 9 of Clubs. The 2 of Spades then lands
// above the 5 of Diamonds, and the stock is untouched.
TEST(HumanDraw, TopDiscardWithD) {
    HumanFixture f;
    f.hand({code(2, S), code(4, H)});
    f.stock({code(6, C, 1), code(13, H)});
    f.pile({code(9, C), code(5, D)});
    f.key(TableKey::D);
    f.dropOnPile(code(2, S));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    EXPECT_TRUE(f.inHand(code(9, C)));
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop)], code(2, S));
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop + 1)], code(5, D));
    EXPECT_EQ(f.state.stockCount, 2);
}

// resize must follow the rule change before the hand is dealt. The 9 of Hearts cannot help make a
// 51-point first meld, so D is refused. The turn then goes on with the stock.
TEST(HumanDraw, FirstMeld51RefusesAnUpcardThatDoesNotHelp) {
    HumanFixture f;
    f.settings.rules.firstMeld51 = 1;
    f.resize();
    f.hand({code(2, S), code(4, H), code(6, D), code(8, C), code(10, S), code(12, H)});
    f.stock({code(6, C, 1), code(3, D)});
    f.pile({code(9, H)});
    f.key(TableKey::D);
    f.stockCard();
    f.key(functionKey(1));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    EXPECT_EQ(
        f.scrolls(),
        std::vector<std::string>{lines(
            {"You cannot pick up the", " Discard Card until you can",
             "     make your first melds worth", "       51 points or more.    All",
             "           the monkeys in the jungle", "               can see that this card does",
             "                not help you do this."})});
    EXPECT_FALSE(f.inHand(code(9, H)));
    EXPECT_TRUE(f.inHand(code(3, D)));
}

// Taking the King of Diamonds melds it at once as meld 1. The first discard is refused as an
// incomplete meld, and the box is answered No. Three Kings then make only 30 points, so the second
// discard is refused. Adding three Queens reaches 60, and the third discard goes through. Eleven
// cards, less five melded and one discarded, leave 4.
TEST(HumanDraw, FirstMeld51UpcardIsMeldedAtOnceAndTheTotalIsTested) {
    HumanFixture f;
    f.settings.rules.firstMeld51 = 1;
    f.resize();
    f.hand({code(13, S), code(13, H), code(12, S), code(12, H), code(12, D), code(11, S),
            code(11, H), code(11, D), code(10, C), code(4, C)});
    f.stock({code(6, C, 1), code(3, D)});
    f.pile({code(13, D)});
    f.key(TableKey::D);
    f.dropOnPile(code(4, C));  // the King is a meld of one card
    f.answer(MsgAnswer::No);   // keep it
    f.dropOnMeld(code(13, S), 1);
    f.dropOnMeld(code(13, H), 1);
    f.dropOnPile(code(4, C));  // 30 points only
    f.dropNewMeld(code(12, S));
    f.dropOnMeld(code(12, H), 2);
    f.dropOnMeld(code(12, D), 2);
    f.dropOnPile(code(4, C));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);

    const auto boxes = f.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              "You have made an incomplete meld.   You cannot continue until it is fixed.   Do you "
              "still want to "
              "discard now?");
    EXPECT_EQ(boxes[1],
              "Sorry, you must meld a total of 51 points on the first meld.  You must meld now "
              "because you picked up "
              "the Discard Card.   You can do this, but you have only melded  30 points so far.");
    EXPECT_EQ(f.player.firstMeldCheck(), HumanPlayer::kFirstMeldPileTaken);
    EXPECT_EQ(f.state.meldCount, 2);
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop)], code(4, C));
    EXPECT_EQ(f.handCount(), 4);
    EXPECT_EQ(f.state.firstMeldDone[static_cast<size_t>(f.h())], 1);
}

// With the upcard already dealt, a meld started from the 2 of Spades is refused. Even 2+3+4 with
// everything else in hand cannot reach 51. The card returns to the hand and the first meld stays
// undone.
TEST(HumanDraw, FirstMeld51ForecastRefusesAMeldThatCannotReach51) {
    HumanFixture f;
    f.settings.rules.firstMeld51 = 1;
    f.resize();
    f.hand({code(2, S), code(3, S), code(4, S), code(9, H), code(13, D)});
    f.game->upcardDealt = true;
    f.dropNewMeld(code(2, S));
    f.dropOnPile(code(9, H));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    EXPECT_EQ(f.scrolls(),
              std::vector<std::string>{lines(
                  {"You need 51 points to make", " the first meld under all the ",
                   "    rules and points allocations", "      that you have chosen.", "",
                   "          Because of my superior", "           intellect, I can tell that",
                   "          you cannot do this."})});
    EXPECT_EQ(f.state.meldCount, 0);
    EXPECT_TRUE(f.inHand(code(2, S)));
    EXPECT_EQ(f.state.firstMeldDone[static_cast<size_t>(f.h())], 0);
}

// Under pickFromPile, clicking the 5 of Diamonds is refused because it melds with nothing.
// Clicking the 7 of Clubs takes it together with the Ace above it, and the 7 opens a meld. Taking
// the 7 back off the table then leaves the obligation. The discard is refused until the 7 of Clubs
// is melded.
TEST(HumanDraw, PickFromPileRefusalAndThePickedCardObligation) {
    HumanFixture f;
    f.settings.rules.pickFromPile = 1;
    f.resize();
    f.hand({code(7, H), code(7, D), code(2, S), code(9, C), code(13, D)});
    f.stock({code(6, C, 1), code(3, D)});
    f.pile({code(1, S), code(7, C), code(5, D)});
    f.click(code(5, D));  // melds with nothing
    f.click(code(7, C));  // takes the Ace and the 7; the 7 opens a meld
    f.dropBelowMelds(code(7, C));
    f.dropOnPile(code(2, S));
    EXPECT_EQ(f.run(), HumanTurnEnd::Aborted);

    const auto scrolls = f.scrolls();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0],
              lines({"I can see that you", " desperately want to pick",
                     "    up this card, but you can", "       only pick it up if you",
                     "          can meld it, and sadly", "           you cannot meld it."}));
    EXPECT_EQ(scrolls[1], lines({"You have not melded", " the card that you", "    picked up from",
                                 "        the discard pile.", "", "          You must meld",
                                 "            the  7 of Clubs."}));
    EXPECT_TRUE(f.inHand(code(7, C)));
    EXPECT_TRUE(f.inHand(code(1, S)));
    EXPECT_TRUE(f.inHand(code(2, S)));
    EXPECT_EQ(f.state.meldCount, 0);
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop)], code(5, D));
    // mustMeldCard keeps the control of the pile card that has to be melded.
    EXPECT_EQ(f.game->mustMeldCard, f.ctl(code(7, C)));
}

// The picked 7 of Clubs becomes meld 1, and the two sevens from the hand join it there. The
// 22-character prefix checks the three entries and the '#' that ends them. The Ace taken with it
// stays in hand.
TEST(HumanDraw, PickFromPileMeldsTheChosenCardWhereTheNextMeldStarts) {
    HumanFixture f;
    f.settings.rules.pickFromPile = 1;
    f.resize();
    f.hand({code(7, H), code(7, D), code(2, S), code(9, C)});
    f.stock({code(6, C, 1), code(3, D)});
    f.pile({code(1, S), code(7, C)});
    f.click(code(7, C));
    f.dropOnMeld(code(7, H), 1);
    f.dropOnMeld(code(7, D), 1);
    f.dropOnPile(code(9, C));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    ASSERT_EQ(f.state.meldCount, 1);
    EXPECT_EQ(f.state.meldTable[1].substr(0, 22), ",0720;2,0740;2,0730;2#");
    EXPECT_TRUE(f.scrolls().empty());
    EXPECT_TRUE(f.inHand(code(1, S)));
}

}  // namespace
}  // namespace rummy::test
