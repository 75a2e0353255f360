/*
 * Tests the meld hint. meldHintText turns a given Arrangement, with the state and rules, into the
 * hint's text and title. meldHint runs its own search for the human's hand and must leave that
 * hand and the table as they were. plan() builds the Arrangement each text case needs from plan
 * text, discard slot, cards left and deadwood.
 */
#include "players/meld_hint.h"

#include "players_fixture.h"

namespace rummy::testing {
namespace {

const char* const kTitle =
    "This is just a hint and I will bear no responsibility for consequential loss suffered";

// Fills only the fields the hint's text reads. Plan text lists hand slots in two digits, ','
// starting a meld and ';' the lay-offs, so ",04050102" takes slots 4, 5, 1 and 2.
Arrangement plan(const char* text, int discard, int left, int deadwood) {
    Arrangement a;
    a.plan = MeldPlan::fromText(text);
    a.discardSlot = discard;
    a.cardsLeft = left;
    a.deadwood = deadwood;
    return a;
}

TEST_F(PlayersTest, HintTexts) {
    hand(kHuman, "QH X 2H* QS QD 3C");
    MeldHint h = meldHintText(state, rules, plan("", 6, 5, 40));
    EXPECT_EQ(h.text, "I cannot suggest you make any meld.");
    EXPECT_EQ(h.title, kTitle);

    // The hand's slots run QH, X, 2H*, QS, QD, 3C, so discard slot 6 names the 3 of Clubs and
    // ";03" lays off the 2 of Hearts.
    h = meldHintText(state, rules, plan(",04050102,0304;03", 6, 3, 12));
    EXPECT_EQ(h.text,
              "I suggest you make a meld from:\n"
              "Queen of Spades   Queen of Diamonds   Queen of Hearts   Joker     \n\n"
              "And from:\n"
              "2 of Hearts   Queen of Spades   \n\n"
              "You can add these cards to melds already on the table:\n"
              "2 of Hearts\n\n"
              "You may want to discard the 3 of Clubs\n\n"
              "This will leave you with  3 cards in your hand, worth  12 points.");

    // Only a lay-off: no meld part; no discard named without one.
    h = meldHintText(state, rules, plan(";06", 0, 0, 0));
    EXPECT_EQ(h.text,
              "\n\nYou can add these cards to melds already on the table:\n3 of Clubs\n\n"
              "This will leave you with  0 cards in your hand, worth  0 points.");

    // A swapped card: named "Swapped Wild Card" in melds (four spaces) and
    // in lay-offs (no line feed before it).
    h = meldHintText(state, rules, plan("!06021751,0106;06", 0, 0, 0));
    EXPECT_EQ(h.text,
              "I suggest you swap the wild card in meld number  2 for your 3 of Clubs\n\n"
              "I suggest you make a meld from:\n"
              "Queen of Hearts   Swapped Wild Card    \n\n"
              "You can add these cards to melds already on the table:Swapped Wild Card\n\n"
              "This will leave you with  0 cards in your hand, worth  0 points.");
}

TEST_F(PlayersTest, HintRunsTheSearchForTheHumanHand) {
    // Swapping wild cards is allowed here so the search can win back the wild card on the table,
    // as the expected first line shows.
    rules.swapWildCard = 1;
    table({",0410;1,0519;1*1750,0610;1#100"});
    hand(kHuman, "5S 9D 9C KH");
    const GameState before = state;
    const MeldHint h = meldHint(state, rules);
    EXPECT_EQ(h.text,
              "I suggest you swap the wild card in meld number  1 for your 5 of Spades\n\n"
              "I suggest you make a meld from:\n"
              "9 of Diamonds   9 of Clubs   Swapped Wild Card    \n\n"
              "You may want to discard the King of Hearts\n\n"
              "This will leave you with  0 cards in your hand, worth  0 points.");
    // The search runs on the live state, so the hand and the table must read afterwards as they
    // did before it.
    EXPECT_EQ(state.handRank, before.handRank);
    EXPECT_EQ(state.meldTable, before.meldTable);
}

}  // namespace
}  // namespace rummy::testing
