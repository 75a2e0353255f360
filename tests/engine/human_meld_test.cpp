// The human turn's meld stage: new melds, lay-offs and their refusals, taking
// cards back, incomplete melds under each meldAtEnd, melding out.
#include <gtest/gtest.h>

#include "human_fixture.h"

namespace rummy::test {
namespace {

// One-letter suit names keep the hand lists and meld strings below short.
constexpr int S = kSpades;
constexpr int C = kClubs;
constexpr int D = kDiamonds;
constexpr int H = kHearts;

// lines() joins these with "\r\n", and the result is compared whole against a single logged scroll
// text.
const std::string kIncompleteScroll =
    lines({"You have made an", "   incomplete meld.", "", "     You cannot continue",
           "      until it is fixed."});
// The question box carries the same words on one line and ends with a question.
const std::string kIncompleteBox =
    "You have made an incomplete meld.   You cannot continue until it is fixed.   Do you still "
    "want to discard now?";

// The player already holds the upcard: the turn starts in the meld stage.
void skipDraw(HumanFixture& f) {
    f.game->upcardDealt = true;
}

// In a meld string each entry is ",RRSP;n" and "#" is followed by the meld's left edge, which
// dropOnMeld reads to aim its drop.
TEST(HumanMeld, LayOffRefusalsKeepTheMeldsAsTheyWere) {
    HumanFixture f;
    f.hand({code(5, S), code(9, H), code(8, H), code(2, C)});
    const std::string sevens = ",0710;1,0720;1,0730;1#200";
    const std::string run = ",0540;1,0640;1,0740;1#1095";
    f.meld(sevens);
    f.meld(run);
    skipDraw(f);
    f.dropOnMeld(code(5, S), 1);  // a 5 on the 7s: refused at once
    f.dropOnMeld(code(9, H), 2);  // would break the run
    f.dropOnMeld(code(8, H), 2);
    f.dropOnPile(code(2, C));
    // The turn ends Done only because the 2 of clubs was discarded.
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);

    // Both refusals are silent: no scroll and no box is logged.
    EXPECT_TRUE(f.scrolls().empty());
    EXPECT_TRUE(f.boxes().empty());
    EXPECT_EQ(f.state.meldTable[1], sevens);
    // Only the 8 of hearts joins, after the 7 at the run's end, marked ";2" where the earlier
    // cards carry ";1".
    EXPECT_EQ(f.state.meldTable[2], ",0540;1,0640;1,0740;1,0840;2#1095");
    EXPECT_TRUE(f.inHand(code(5, S)));
    EXPECT_TRUE(f.inHand(code(9, H)));
    EXPECT_FALSE(f.inHand(code(8, H)));
    // Only the one accepted lay-off is counted.
    EXPECT_EQ(f.state.meldedThisTurn, 1);
}

TEST(HumanMeld, AFiveIsRefusedOnSevensMadeThisTurnToo) {
    HumanFixture f;
    f.hand({code(7, C), code(7, D), code(5, S), code(2, C)});
    skipDraw(f);
    f.dropNewMeld(code(7, C));
    f.dropOnMeld(code(7, D), 1);
    f.dropOnMeld(code(5, S), 1);  // this turn's melds take cards untested, but not a 5 on 7s
    // No discard is scripted, so the script runs out and the next checkpoint aborts the hand.
    EXPECT_EQ(f.run(), HumanTurnEnd::Aborted);
    // The comparison stops at "#", so the left edge from the far-off drop is not part of it.
    EXPECT_EQ(f.state.meldTable[1].substr(0, 15), ",0720;2,0730;2#");
    EXPECT_TRUE(f.inHand(code(5, S)));
}

TEST(HumanMeld, MustDiscardToEndRefusesToLayOffTheLastCard) {
    HumanFixture f;
    f.settings.rules.mustDiscardToEnd = 1;
    // The Game is rebuilt so that it plays with mustDiscardToEnd.
    f.resize();
    // With a single card, laying it off would leave nothing to discard.
    f.hand({code(8, H)});
    f.meld(",0540;1,0640;1,0740;1#200");
    skipDraw(f);
    f.dropOnMeld(code(8, H), 1);
    EXPECT_EQ(f.run(), HumanTurnEnd::Aborted);
    EXPECT_EQ(f.scrolls(), std::vector<std::string>{lines(
                               {"This meld will not leave", " you with a card to discard.", "",
                                "        You have chosen the", "        option that you must have",
                                "            a card to discard."})});
    EXPECT_TRUE(f.inHand(code(8, H)));
    EXPECT_EQ(f.state.meldTable[1], ",0540;1,0640;1,0740;1#200");
}

TEST(HumanMeld, TakingBackCardsMeldedThisTurnButNotOlderOnes) {
    HumanFixture f;
    f.hand({code(4, S), code(5, S), code(6, S), code(9, H), code(2, C)});
    f.meld(",0710;1,0720;1,0730;1#200");
    skipDraw(f);
    f.dropNewMeld(code(4, S));  // meld 2
    f.dropOnMeld(code(5, S), 2);
    // Meld 2 now holds only the 4 of spades.
    f.dropBelowMelds(code(5, S));  // back into the hand
    f.dropNewMeld(code(9, H));     // meld 3
    f.dropOnMeld(code(4, S), 3);   // moved from meld 2, which goes
    // The 7 of spades belongs to meld 1, laid before this turn.
    f.dropBelowMelds(code(7, S));  // melded in an earlier turn: stays
    f.dropBelowMelds(code(9, H));
    f.dropBelowMelds(code(4, S));
    f.dropOnPile(code(2, C));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);

    // Every meld made this turn is gone, so only the older meld stands; five cards minus the
    // discarded 2 of clubs leaves four in the hand.
    EXPECT_EQ(f.state.meldCount, 1);
    EXPECT_EQ(f.state.meldTable[1], ",0710;1,0720;1,0730;1#200");
    for (int c : {code(4, S), code(5, S), code(6, S), code(9, H)}) EXPECT_TRUE(f.inHand(c)) << c;
    EXPECT_EQ(f.handCount(), 4);
    EXPECT_TRUE(f.boxes().empty());
}

TEST(HumanMeld, ACardMeldedThisTurnDroppedOnThePileIsDiscarded) {
    HumanFixture f;
    f.hand({code(4, S), code(9, H)});
    skipDraw(f);
    f.dropNewMeld(code(4, S));
    f.dropOnPile(code(4, S));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    // The meld emptied by that drop goes, and no question is asked.
    EXPECT_EQ(f.state.meldCount, 0);
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop)], code(4, S));
    EXPECT_TRUE(f.inHand(code(9, H)));
    EXPECT_TRUE(f.boxes().empty());
}

TEST(HumanMeld, ACardMovesBetweenThisTurnsMelds) {
    HumanFixture f;
    f.hand({code(4, S), code(9, H), code(9, D), code(9, C), code(2, C)});
    skipDraw(f);
    f.dropNewMeld(code(4, S));  // meld 1
    f.dropNewMeld(code(9, H));  // meld 2
    f.dropOnMeld(code(4, S), 2);
    f.dropBelowMelds(code(4, S));
    // Once meld 1 emptied and went, the nines' meld stands as meld 1, so these drops aim at index
    // 1.
    f.dropOnMeld(code(9, D), 1);
    f.dropOnMeld(code(9, C), 1);
    f.dropOnPile(code(2, C));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    ASSERT_EQ(f.state.meldCount, 1);
    // The cards keep the order they were laid in: hearts, diamonds, clubs.
    EXPECT_EQ(f.state.meldTable[1].substr(0, 22), ",0940;2,0930;2,0920;2#");
    EXPECT_TRUE(f.inHand(code(4, S)));
    // The history names meld 1 for every card still on the table.
    for (int i = 1; i <= f.state.cardsPlayedCounter; ++i) {
        const MoveEntry& e = f.state.moveHistory[static_cast<size_t>(i)];
        if (e.destination % 100 == kPlaceMeld) {
            EXPECT_EQ(e.destination / 100, 1);
        }
    }
}

// Each row scripts a pair of fours (three with complete), with the 2 of clubs when extraCards is
// 1, and then drops the king of diamonds on the pile.
struct IncompleteCase {
    int meldAtEnd;
    bool knock;          // meldAtEnd 1 melds only after a knock
    int extraCards;      // cards besides the meld pair and the discard
    MsgAnswer answer;    // to the box, when one is asked
    std::string scroll;  // "" when none
    std::string box;     // "" when none
    // Whether the king left the hand.
    bool discarded;
    // The number of melds still on the table when the turn ends.
    int meldsLeft;
    bool complete = false;  // the meld is a whole group of three
};

TEST(HumanMeld, IncompleteMeldsUnderEachMeldAtEnd) {
    const std::string melds3 =
        "You have made melds.   You have chosen the rules to only do this if you meld all your "
        "cards with one to "
        "discard .   Do you still want to discard now?";
    const IncompleteCase cases[] = {
        {0, false, 1, MsgAnswer::No, "", kIncompleteBox, false, 1},
        {0, false, 1, MsgAnswer::Yes, "", kIncompleteBox, true, 0},
        {1, true, 1, MsgAnswer::Yes, kIncompleteScroll, "", false, 1},
        {3, false, 1, MsgAnswer::No, "", melds3, false, 1, true},
        {3, false, 1, MsgAnswer::Yes, "", melds3, true, 0, true},
        // An incomplete meld is refused before the melds-at-the-end question.
        {3, false, 1, MsgAnswer::Yes, kIncompleteScroll, "", false, 1},
        {3, false, 0, MsgAnswer::Yes, kIncompleteScroll, "", false, 1},
    };
    for (const IncompleteCase& c : cases) {
        // The trace labels each failure with its row.
        SCOPED_TRACE(testing::Message() << "meldAtEnd " << c.meldAtEnd << " extra " << c.extraCards
                                        << " complete " << c.complete);
        HumanFixture f;
        f.settings.rules.meldAtEnd = c.meldAtEnd;
        f.resize();
        std::vector<int> hand{code(4, S), code(4, H), code(13, D)};
        if (c.extraCards > 0) hand.push_back(code(2, C));
        if (c.complete) hand.push_back(code(4, D));
        f.hand(hand);
        skipDraw(f);
        // The knock is set before the turn starts.
        if (c.knock) f.state.knockRequest = kKnockWithoutDiscard;
        f.dropNewMeld(code(4, S));
        f.dropOnMeld(code(4, H), 1);
        if (c.complete) f.dropOnMeld(code(4, D), 1);
        // The answer is queued before the pile drop and is used by the first box; in rows where no
        // box appears it is never read.
        f.answer(c.answer);
        f.dropOnPile(code(13, D));
        // The result is not checked, because rows that refuse the discard end Aborted when the
        // script runs out.
        f.run();
        EXPECT_EQ(f.scrolls(), c.scroll.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.scroll});
        EXPECT_EQ(f.boxes(),
                  c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        EXPECT_EQ(f.inHand(code(13, D)), !c.discarded);
        EXPECT_EQ(f.state.meldCount, c.meldsLeft);
        // The 4 of spades is back in the hand exactly when no meld stays.
        EXPECT_EQ(f.inHand(code(4, S)), c.meldsLeft == 0);
        // Row two: 4 cards, minus 1 discarded, minus 2*0 melded, leaves 3. Row one: 4 - 0 - 2*1 =
        // 2. The first complete row: 5 - 0 - 3*1 = 2.
        EXPECT_EQ(f.handCount(), static_cast<int>(hand.size()) - (c.discarded ? 1 : 0) -
                                     (c.complete ? 3 : 2) * c.meldsLeft);
    }
}

TEST(HumanMeld, RecalledMeldsLeaveTheHistory) {
    HumanFixture f;
    f.hand({code(4, S), code(4, H), code(13, D), code(2, C)});
    // The last code is drawn first, so the draw takes the 3 of diamonds.
    f.stock({code(6, C, 1), code(3, D)});
    f.stockCard();
    f.dropNewMeld(code(4, S));
    f.dropOnMeld(code(4, H), 1);
    // No answer is queued, so the Yes/No box gets Yes, the first button.
    f.dropOnPile(code(13, D));  // Yes: recall
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    // The draw and the discard remain.
    ASSERT_EQ(f.state.cardsPlayedCounter, 2);
    EXPECT_EQ(f.state.moveHistory[1].control, f.ctl(code(3, D)));
    EXPECT_EQ(f.state.moveHistory[2].control, f.ctl(code(13, D)));
    EXPECT_EQ(f.state.meldCount, 0);
}

TEST(HumanMeld, MeldAtEndOneWithoutAKnockRefusesMelding) {
    HumanFixture f;
    f.settings.rules.meldAtEnd = kMeldAtEndKnockFirst;
    f.resize();
    f.hand({code(4, S), code(4, H), code(4, D), code(13, D)});
    skipDraw(f);
    f.dropNewMeld(code(4, S));
    f.dropOnPile(code(13, D));
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    EXPECT_EQ(f.state.meldCount, 0);
    EXPECT_TRUE(f.inHand(code(4, S)));
    // Melding is refused, yet the discard still goes through and ends the turn Done.
    EXPECT_FALSE(f.inHand(code(13, D)));
}

TEST(HumanMeld, MeldingOutEndsTheTurnUnlessAMeldIsIncomplete) {
    HumanFixture f;
    f.settings.rules.meldAtEnd = kMeldAnyTime;
    f.resize();
    f.hand({code(4, S), code(4, H), code(4, D), code(9, C), code(9, H)});
    skipDraw(f);
    f.dropNewMeld(code(4, S));
    f.dropOnMeld(code(4, H), 1);
    f.dropOnMeld(code(4, D), 1);
    f.dropNewMeld(code(9, C));
    f.answer(MsgAnswer::No);      // keep the pair of nines on the table
    f.dropOnMeld(code(9, H), 2);  // hand empty, the nines are no meld
    f.dropBelowMelds(code(9, H));
    f.dropBelowMelds(code(9, C));
    // After the nines come back, nothing is left to discard, so the script runs out and the hand
    // aborts.
    EXPECT_EQ(f.run(), HumanTurnEnd::Aborted);
    EXPECT_EQ(f.boxes(), std::vector<std::string>{kIncompleteBox});
    // Five cards minus the three fours on the table leaves the two nines.
    EXPECT_EQ(f.handCount(), 2);
    EXPECT_EQ(f.state.meldCount, 1);

    // Under default rules, melding all three fours empties the hand, and the turn ends Done
    // without a discard or a box.
    HumanFixture g;
    g.hand({code(4, S), code(4, H), code(4, D)});
    skipDraw(g);
    g.dropNewMeld(code(4, S));
    g.dropOnMeld(code(4, H), 1);
    g.dropOnMeld(code(4, D), 1);
    EXPECT_EQ(g.run(), HumanTurnEnd::Done);
    EXPECT_EQ(g.handCount(), 0);
    EXPECT_TRUE(g.boxes().empty());
}

TEST(HumanMeld, WildCardSwapOffer) {
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        HumanFixture f;
        f.settings.rules.useJokers = 1;
        f.settings.rules.swapWildCard = 1;
        f.resize();
        const int joker = code(17, 5);
        f.hand({code(6, S), code(2, C), code(11, D)});
        // The middle entry is marked with the joker after "*".
        f.meld(",0510;1,0619;1*1750,0710;1#200");
        skipDraw(f);
        f.answer(answer);
        f.dropOnMeld(code(6, S), 1);
        f.dropOnPile(code(11, D));
        EXPECT_EQ(f.run(), HumanTurnEnd::Done);
        EXPECT_EQ(
            f.boxes(),
            std::vector<std::string>{
                "You may replace the Joker which is in the Meld.   Would you like to do this?"});
        // The offer is the first thing logged in the turn.
        EXPECT_EQ(f.table.log[0].title, "If you replace the Wild Card, it goes in to your hand");
        if (answer == MsgAnswer::Yes) {
            // With Yes, the 6 of spades takes the middle entry's place and the joker goes into the
            // hand.
            EXPECT_EQ(f.state.meldTable[1], ",0510;1,0610;2,0710;1#200");
            EXPECT_TRUE(f.inHand(joker));
        } else {
            EXPECT_FALSE(f.inHand(joker));
            // With No, the 6 of spades is still laid off, and the joker stays in the meld.
            EXPECT_NE(f.state.meldTable[1].find(",0610;2"), std::string::npos);
            EXPECT_NE(f.state.meldTable[1].find("*1750"), std::string::npos);
        }
        EXPECT_FALSE(f.inHand(code(6, S)));
        // Either way, the 11 of diamonds is the card discarded, so the 2 of clubs stays in the
        // hand.
        EXPECT_TRUE(f.inHand(code(2, C)));
    }
}

}  // namespace
}  // namespace rummy::test
