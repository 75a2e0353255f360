// The knock button, the options menu and the table's mouse and key handlers
// as the human turn sees them.
#include <gtest/gtest.h>

#include "engine/scoring.h"
#include "human_fixture.h"

namespace rummy::test {
namespace {

constexpr int S = kSpades;
constexpr int C = kClubs;
constexpr int D = kDiamonds;
constexpr int H = kHearts;

using Kind = HeadlessTable::Shown::Kind;

// Each threshold case runs on a fresh fixture and knocks twice. The first knock comes before the
// draw. The second comes after drawing the 10 of Spades, so the best discard leaves 2+4+6+8 = 20
// points. Both thresholds, 0 and 10, are below 20. Only the wording of the second refusal differs
// between the cases: threshold 0 asks for NO points, and any other threshold quotes its limit.
TEST(HumanKnock, RefusedBeforeTheDrawAndAboveTheThreshold) {
    struct Case {
        int threshold;
        std::string text;
    };
    const Case cases[] = {
        {0,
         "Sorry, you must be able to knock with NO points remaining, while you will be left with  "
         "20 points."},
        {10,
         "Sorry, you need to have  10 points or less to knock, while you will be left with  20 "
         "points."},
    };
    // A new HumanFixture per case keeps the knock state and the log of one case out of the next.
    for (const Case& c : cases) {
        HumanFixture f;
        f.hand({code(2, S), code(4, H), code(6, D), code(8, C)});
        f.stock({code(6, C, 1), code(10, S)});
        // The threshold must be set before the knock button is pressed, because the refusal text
        // is built from it.
        f.state.knockThreshold = c.threshold;
        f.knock();
        // The stock card taken is the last one listed, the same way the King lands in slot 8 in
        // the next test.
        f.stockCard();
        f.knock();
        EXPECT_EQ(f.run(), HumanTurnEnd::Aborted);
        // There is exactly one log entry per refused knock. A refusal never shows a Yes/No box.
        ASSERT_EQ(f.table.log.size(), 2u);
        EXPECT_EQ(f.table.log[0].text,
                  "Sorry, you can only knock after you pick up a card and before you discard");
        EXPECT_EQ(f.table.log[0].title, "try next round");
        EXPECT_EQ(f.table.log[1].text, c.text);
        EXPECT_EQ(f.table.log[1].title, "keep going for another round");
        // A refused knock leaves no pending request, so a later discard is an ordinary one.
        EXPECT_EQ(f.state.knockRequest, 0);
    }
}

// The hand holds two three-card melds and the 2 of Diamonds. Once the King of Hearts is drawn and
// discarded, only 2 points would be left, so the knock is offered and answered Yes. The turn then
// ends with the discard made but no melds laid. Scoring refuses the knock and gives the King back.
// Then a second run lays both melds and discards the King, which finishes the knock.
TEST(HumanKnock, AcceptedThenRefusedByTheHandThenFinished) {
    HumanFixture f;
    f.hand({code(3, S), code(4, S), code(5, S), code(7, H), code(7, D), code(7, C), code(2, D)});
    f.stock({code(6, C, 1), code(13, H)});
    f.state.knockThreshold = 10;
    f.stockCard();
    f.knock();                  // Yes
    f.knock();                  // already knocked
    f.dropOnPile(code(13, H));  // without melding
    // The second knock press only repeats the request for a discard; it does not start a second
    // knock.
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    EXPECT_EQ(f.boxes(),
              (std::vector<std::string>{"Do you want to Knock and go out with  2 points?",
                                        "Discard a card to finish your melding."}));
    EXPECT_EQ(f.state.knockRequest, 8);  // the King drawn into slot 8 is the discard proposed
    // Once a knock is accepted, the button becomes the Finish button.
    EXPECT_EQ(f.table.knockCaption, "&Finish");

    // The hand keeps 35 points: the knock is refused and the discard comes back.
    EXPECT_EQ(endOfTurn(*f.game, f.h()).what, TurnEnd::KnockRefused);
    EXPECT_TRUE(f.inHand(code(13, H)));
    EXPECT_EQ(f.table.shown(f.ctl(code(13, H))).at, f.whereIs(code(13, H)));  // its picture too
    // Clearing the log means the checks below see only the second run.
    f.table.log.clear();
    // The spades become meld 1 and the sevens become meld 2. That is why the later drops name 1
    // and 2.
    f.dropNewMeld(code(3, S));
    f.dropOnMeld(code(4, S), 1);
    f.dropOnMeld(code(5, S), 1);
    f.dropNewMeld(code(7, H));
    f.dropOnMeld(code(7, D), 2);
    f.dropOnMeld(code(7, C), 2);
    f.dropOnPile(code(13, H));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    // A finished knock clears the prompt label.
    EXPECT_EQ(f.table.labels[kPromptLabel], "");
    EXPECT_EQ(f.handCount(), 1);
    EXPECT_EQ(f.state.meldCount, 2);
    EXPECT_EQ(endOfTurn(*f.game, f.h()).what, TurnEnd::Continue);
    EXPECT_EQ(f.state.knocker, f.h());
}

// Here another seat is the knocker, so this turn is a lay-off turn. Finish first tests the 4 and 5
// of Clubs laid this turn, which are no meld. The box is answered No, which keeps them on the
// table. Taking both back and melding the three nines lets the second Finish go through.
TEST(HumanKnock, FinishInALayOffTurnTestsThisTurnsMelds) {
    HumanFixture f;
    f.hand({code(9, S), code(9, H), code(9, D), code(4, C), code(5, C)});
    f.state.knocker = 1;
    f.dropNewMeld(code(4, C));
    f.dropOnMeld(code(5, C), 1);
    f.answer(MsgAnswer::No);
    f.knock();  // Finish: the 4 and 5 are no meld; No keeps them on the table
    f.dropBelowMelds(code(5, C));
    f.dropBelowMelds(code(4, C));
    f.dropNewMeld(code(9, S));
    f.dropOnMeld(code(9, H), 1);
    f.dropOnMeld(code(9, D), 1);
    f.knock();
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    // Only the first Finish shows a box; the accepted Finish asks nothing.
    EXPECT_EQ(f.boxes().size(), 1u);
    EXPECT_EQ(f.state.knockRequest, 0);
    EXPECT_EQ(f.table.knockCaption, "&Knock");
    EXPECT_EQ(f.table.labels[kPromptLabel], "");
    // The two Clubs taken back are the cards left in hand.
    EXPECT_EQ(f.handCount(), 2);
    EXPECT_EQ(f.state.meldCount, 1);
}

// While another seat has knocked, a discard is refused. The card stays in hand and the prompt
// tells the player to meld and press Finish.
TEST(HumanKnock, NoDiscardWhileAnotherPlayerHasKnocked) {
    HumanFixture f;
    f.hand({code(9, S), code(4, C)});
    f.state.knocker = 1;
    f.dropOnPile(code(4, C));
    EXPECT_EQ(f.run(), HumanTurnEnd::Aborted);
    EXPECT_TRUE(f.inHand(code(4, C)));
    EXPECT_EQ(f.table.labels[kPromptLabel], "Make all melds && press Finish");
}

// The scripted steps run in turn. The first AbortHand box is answered No by the queued answer.
// Main and LoadHand then set their request flags, and LoadHand clears the menu flag. The second
// AbortHand box falls to the default Yes, which aborts the turn, so the last step must never run.
// Nothing was drawn, so both stock cards are still there.
TEST(HumanMenu, RequestsAndAbortDuringTheTurn) {
    HumanFixture f;
    f.hand({code(9, S), code(4, C)});
    f.stock({code(6, C, 1), code(13, H)});
    f.answer(MsgAnswer::No);
    f.then([&] { menuChosen(*f.game, f.input, MenuItem::AbortHand); });
    f.then([&] {
        menuChosen(*f.game, f.input, MenuItem::Main);
        EXPECT_TRUE(f.input.menuRequest);
        menuChosen(*f.game, f.input, MenuItem::LoadHand);
        EXPECT_TRUE(f.input.loadRequest);
        EXPECT_FALSE(f.input.menuRequest);
        // The load flag is reset by hand, so that later steps do not see a pending load.
        f.input.loadRequest = false;
    });
    f.then([&] { menuChosen(*f.game, f.input, MenuItem::AbortHand); });  // Yes
    f.then([] { ADD_FAILURE() << "the abort was not served"; });
    EXPECT_EQ(f.run(), HumanTurnEnd::Aborted);
    EXPECT_EQ(f.boxes(),
              (std::vector<std::string>{"Are you sure that you want to start a new hand?",
                                        "Are you sure that you want to start a new hand?"}));
    EXPECT_EQ(f.table.log[0].title, "last chance here!");
    // Aborting draws nothing: the stock still holds both cards.
    EXPECT_EQ(f.state.stockCount, 2);
}

// handOrderAfter maps a hand order and a menu item to the next order, and sortTicks gives the four
// tick marks shown for an order. The table checks these pure functions case by case; SuggestMeld
// leaves the order as it was. Then a real SortBySuit choice on the fixture checks the stored
// preference, the single settings save and the new display positions.
TEST(HumanMenu, SortItemsAndTheirTicks) {
    struct Case {
        int before;
        MenuItem item;
        int after;
    };
    const Case cases[] = {
        {2, MenuItem::NoSort, 4},      {4, MenuItem::SortBySuit, 1},  {4, MenuItem::SortByValue, 3},
        {4, MenuItem::SortLeft, 2},    {2, MenuItem::SortLeft, 3},    {3, MenuItem::SortBySuit, 1},
        {1, MenuItem::SortByValue, 3}, {8 + 2, MenuItem::NoSort, 12}, {2, MenuItem::SuggestMeld, 2},
    };
    // Streaming c.before names the failing case in the message.
    for (const Case& c : cases) EXPECT_EQ(handOrderAfter(c.before, c.item), c.after) << c.before;
    EXPECT_EQ(sortTicks(4), (SortTicks{true, false, false, false}));
    EXPECT_EQ(sortTicks(2), (SortTicks{false, true, false, true}));
    EXPECT_EQ(sortTicks(1), (SortTicks{false, false, true, false}));

    HumanFixture f;
    f.hand({code(4, S), code(1, H), code(13, S)});
    menuChosen(*f.game, f.input, MenuItem::SortBySuit);
    EXPECT_EQ(f.settings.prefs.handOrder, 0);
    EXPECT_EQ(f.saves, 1);
    // displayOrder takes a player and a hand slot. Slot 2, the Ace of Hearts, shows third, after
    // both spades.
    EXPECT_EQ(f.state.displayOrder(1, 1), 1);  // 4 of Spades, King of Spades, Ace of Hearts
    EXPECT_EQ(f.state.displayOrder(1, 2), 3);
    EXPECT_EQ(f.state.displayOrder(1, 3), 2);
}

// A suggestion only writes a hint to the log. The three fours stay in hand and no meld is made.
// rfind with position 0 tests that the text starts with the given prefix.
TEST(HumanMenu, SuggestAMeldShowsTheHint) {
    HumanFixture f;
    f.hand({code(4, S), code(4, H), code(4, D), code(13, C)});
    menuChosen(*f.game, f.input, MenuItem::SuggestMeld);
    ASSERT_EQ(f.table.log.size(), 1u);
    EXPECT_EQ(
        f.table.log[0].title,
        "This is just a hint and I will bear no responsibility for consequential loss suffered");
    EXPECT_EQ(f.table.log[0].text.rfind("I suggest you make a meld from:\n", 0), 0u);
    EXPECT_EQ(f.handCount(), 4);
    EXPECT_EQ(f.state.meldCount, 0);
    // Help is not an item that menuChosen serves here, so the call returns false.
    EXPECT_FALSE(menuChosen(*f.game, f.input, MenuItem::Help));
}

// The card is pressed at pixel 300,300 while it stands at 1150,5800 twips. A move of 60 twips, 4
// pixels of 15, is not yet a drag. Moving 75 right and 100 up puts the card at 1225,5700. A y of
// 1500 would put its top at 5800+1200 = 7000, past the 6900 limit, so that drag is refused. The
// control after the last card cannot be dragged at all.
TEST(TableInput, PressDragReleaseClickAndKeys) {
    HumanFixture f;
    Game& g = *f.game;
    TableInput& in = f.input;
    const int card = f.ctl(code(4, S));

    ASSERT_TRUE(cardPressed(in, g, 300, 300, 1150, 5800));
    // Four pixels (15 twips each) or less is no drag.
    EXPECT_FALSE(cardDragged(in, g, card, 360, 360, 1150, 5800, 15, 15, 6900));
    EXPECT_EQ(cardDragged(in, g, card, 375, 200, 1150, 5800, 15, 15, 6900),
              (TablePoint{1225, 5700}));
    EXPECT_FALSE(
        cardDragged(in, g, card, 375, 1500, 1150, 5800, 15, 15, 6900));  // onto the F-key row
    EXPECT_FALSE(cardDragged(in, g, f.state.totalCards + 1, 375, 200, 3600, 1800, 15, 15, 6900));

    // Right-button release opens the menu; the click after it is not a move.
    EXPECT_TRUE(cardReleased(in, g, card, MouseButton::Right, 1150, 5800));
    // Right after a right-button release, the click does not pick the card up.
    cardClicked(in, g, card, 1150, 5800);
    EXPECT_EQ(in.pickedCard, 0);
    // A left release picks the card and records where it went and where it came from. The function
    // still returns false, since no menu opens.
    EXPECT_FALSE(cardReleased(in, g, card, MouseButton::Left, 1225, 3700));
    EXPECT_EQ(in.pickedCard, card);
    EXPECT_EQ(in.drop(), (TablePoint{1225, 3700}));
    EXPECT_EQ(in.origin(), (TablePoint{1150, 5800}));

    // Locked: nothing is taken.
    in.pickedCard = 0;
    // While input is locked, presses, clicks and S are ignored, but F10 is still swallowed so that
    // the key does nothing else.
    g.inputLocked = true;
    EXPECT_FALSE(cardPressed(in, g, 0, 0, 0, 0));
    cardClicked(in, g, card, 0, 0);
    EXPECT_FALSE(keyReleased(in, g, TableKey::S).chosen);
    EXPECT_TRUE(keyReleased(in, g, functionKey(10)).swallowKey);
    EXPECT_EQ(in.pickedCard, 0);
    g.inputLocked = false;

    // D fails because the fixture's discard pile is empty. S picks up control totalCards + 1,
    // which stands for the stock.
    EXPECT_FALSE(keyReleased(in, g, TableKey::D).chosen);  // empty pile
    EXPECT_TRUE(keyReleased(in, g, TableKey::S).chosen);
    EXPECT_EQ(in.pickedCard, f.state.totalCards + 1);
}

}  // namespace
}  // namespace rummy::test
