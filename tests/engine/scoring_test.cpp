// Scoring a hand under every method, and the end of a game.
#include "engine/scoring.h"

#include <gtest/gtest.h>

#include <array>

#include "engine_fixture.h"

namespace rummy::test {
namespace {

using Kind = HeadlessTable::Shown::Kind;

// Gin knock scoring: the knocker (human, player 2) against Bilbo.
struct KnockCase {
    // The variant is passed to EngineFixture; case 4 uses 2, which the spadesDouble setting then
    // doubles.
    int variant;
    int knocker;
    int humanPoints;  // made of one card
    int bilboPoints;  // made of face cards and one small card
    bool undercut10;
    bool spade;
    int winner;
    int gain;
    const char* text;
};

// Each 10 points become one card of rank 13 and the remainder one small card. For example, 30
// gives rank 13 in slots 1 to 3 with suits 2, 3 and 4, since 1 + slot % 4 cycles the suit so the
// cards differ. 6 gives a single rank-6 card in slot 1.
void givePoints(EngineFixture& f, int player, int points) {
    int slot = 1;
    while (points >= 10) {
        f.give(player, slot, 13, 1 + slot % 4);
        ++slot;
        points -= 10;
    }
    if (points > 0) f.give(player, slot, points, 2);
}

// Case 1: the gain is 30 - 6 = 24 plus 25 for the knock, 49. Case 4 doubles both hands to 60 and
// 12, so 48 plus a doubled bonus of 50 gives 98. The tie cases pay only the undercut bonus: 25 to
// Bilbo in case 2, and 10 under undercut10 in case 3.
TEST(HandScoring, KnockAndUndercut) {
    const KnockCase cases[] = {
        {1, 2, 6, 30, false, false, 2, 49,
         "You have knocked.   Remaining points for this hand are:\n\nBilbo has  30 points "
         "remaining.\n"
         "You have  6 points remaining\n\nYou have the lowest score and get 25 points for the "
         "knock."},
        {1, 2, 6, 6, false, false, 1, 25,
         "You have knocked.   Remaining points for this hand are:\n\nBilbo has  6 points "
         "remaining.\n"
         "You have  6 points remaining\n\nBilbo has the equal lowest score and gets 25 points for "
         "the undercut."},
        {1, 1, 6, 6, true, false, 2, 10,
         "Bilbo has knocked.   Remaining points for this hand are:\n\nBilbo has  6 points "
         "remaining.\n"
         "You have  6 points remaining\n\nYou have the equal lowest score and get 10 points for "
         "the undercut."},
        {2, 2, 6, 30, false, true, 2, 98,
         "A spade was the first Upcard, so all scores have been doubled.\nYou have knocked.   "
         "Remaining "
         "points for this hand are:\n\nBilbo has  60 points remaining.\nYou have  12 points "
         "remaining\n\n"
         "You have the lowest score and get 50 points for the knock."},
    };
    for (const KnockCase& c : cases) {
        EngineFixture f(2, c.variant);
        f.settings.rules.knockRule = 1;
        f.settings.rules.undercut10 = c.undercut10 ? 1 : 0;
        f.settings.rules.spadesDouble = c.spade ? 1 : 0;
        f.state.firstUpcardSpade = c.spade ? kUpcardWasSpade : kUpcardNotSpade;
        f.clearHands();
        givePoints(f, 2, c.humanPoints);
        givePoints(f, 1, c.bilboPoints);
        f.state.knocker = c.knocker;
        f.state.dealer = 2;
        scoreHand(*f.game, c.knocker);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(f.game->handResultText, c.text);
        EXPECT_EQ(f.total(c.winner), c.gain);
        // 3 - winner is the other of players 1 and 2, who must gain nothing.
        EXPECT_EQ(f.total(3 - c.winner), 0);
        EXPECT_EQ(f.state.dealer, c.winner);  // the lowest hand deals next in Gin
        EXPECT_EQ(f.shown(Kind::Scroll),
                  std::vector<std::string>{"\r\nAll melding\r\n       is complete."});
        // Scoring clears the knocker, so the next hand starts with no knock.
        EXPECT_EQ(f.state.knocker, 0);
    }
}

// The figures alone, before anything is shown or changed.
TEST(HandScoring, FiguresOfEachMethod) {
    // handPoints and change are indexed by player number, so index 0 stays 0.
    struct Case {
        const char* name;
        int variant;
        int method;
        bool knock;
        bool spade;
        bool stockOut;
        HandScoreKind kind;
        int nextDealer;
        std::array<long long, 3> handPoints;  // players 1, 2 as counted
        std::array<long long, 3> change;
        // Worked figures: the gin knock pays 24 + 25 = 49, and gone out pays 6 + 30 = 36. Method 4
        // doubled pays 12 + 60 = 72, while player 2 loses only their own undoubled 30.
        int lowest;
        long long bonus;
        bool undercut;
    };
    // Bilbo (1) ends the hand with 6 points left; You (2) hold 30. Dealer 2.
    const Case cases[] = {
        {"gin knock",
         1,
         0,
         true,
         false,
         false,
         HandScoreKind::Knock,
         1,
         {0, 6, 30},
         {0, 49, 0},
         1,
         25,
         false},
        {"doubled knock",
         2,
         0,
         true,
         true,
         false,
         HandScoreKind::Knock,
         1,
         {0, 12, 60},
         {0, 98, 0},
         1,
         50,
         false},
        {"gone out",
         0,
         0,
         false,
         false,
         false,
         HandScoreKind::GoneOut,
         1,
         {0, 6, 30},
         {0, 36, 0},
         0,
         0,
         false},
        // Method 4 also takes each opponent's own points off, never doubled.
        {"method 4 doubled",
         0,
         4,
         false,
         true,
         false,
         HandScoreKind::GoneOut,
         1,
         {0, 12, 60},
         {0, 72, -30},
         0,
         0,
         false},
        {"stock out",
         0,
         0,
         false,
         false,
         true,
         HandScoreKind::NothingAllocated,
         1,
         {0, 0, 0},
         {0, 0, 0},
         0,
         0,
         false},
        {"meld method",
         0,
         2,
         false,
         false,
         true,
         HandScoreKind::MeldsAndHands,
         1,
         {0, 6, 30},
         {0, 0, 0},
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f(2, c.variant);
        f.settings.rules.pointsMethod = c.method;
        f.settings.rules.knockRule = c.knock ? 1 : 0;
        f.settings.rules.spadesDouble = c.spade ? 1 : 0;
        f.state.firstUpcardSpade = c.spade ? kUpcardWasSpade : kUpcardNotSpade;
        f.state.stockRanOut = c.stockOut;
        f.clearHands();
        givePoints(f, 1, 6);
        givePoints(f, 2, 30);
        f.state.knocker = c.knock ? 1 : 0;
        f.state.dealer = 2;
        // This snapshot lets the test check that computeHandScore changed no dealer.
        const GameState before = f.state;
        const HandScore score = computeHandScore(f.state, f.settings.rules, 1);
        EXPECT_EQ(score.kind, c.kind);
        EXPECT_EQ(score.nextDealer, c.nextDealer);
        EXPECT_EQ(score.factor, c.spade ? 2 : 1);
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(score.players[static_cast<size_t>(p)].handPoints,
                      c.handPoints[static_cast<size_t>(p)])
                << "player " << p;
            EXPECT_EQ(score.players[static_cast<size_t>(p)].change,
                      c.change[static_cast<size_t>(p)])
                << "player " << p;
        }
        EXPECT_EQ(score.lowest, c.lowest);
        EXPECT_EQ(score.bonus, c.bonus);
        EXPECT_EQ(score.undercut, c.undercut);
        // A score card is shown for every kind except NothingAllocated, which the stock-out case
        // gives.
        EXPECT_EQ(score.showsScoreCard(), c.kind != HandScoreKind::NothingAllocated);
        // Nothing changed: no total, no dealer, nothing shown.
        EXPECT_EQ(f.state.dealer, before.dealer);
        EXPECT_EQ(f.total(1), 0);
        EXPECT_TRUE(f.table.log.empty());
    }
}

// Counting a wild card's points values it: the figures count it valued while
// the state stays as it was, and scoring the hand leaves it valued in the
// meld table.
TEST(HandScoring, FiguresValueWildCardsWithoutChangingTheTable) {
    EngineFixture f(3);
    f.settings.rules.pointsMethod = kPointsMeldsLessRemaining;
    f.settings.rules.wildAsReplaced = 1;
    f.settings.rules.wildCardValue = 1;
    f.clearHands();
    f.state.meldTable[1] = ",0540;2,1750;3,0740;2#900";
    f.state.meldCount = 1;
    f.give(2, 1, 4, 1);
    // The change is meld points less hand points: player 2 gets 12 - 4 = 8, and player 3, with an
    // empty hand, gets 6.
    const HandScore score = computeHandScore(f.state, f.settings.rules, 3);
    EXPECT_EQ(f.state.meldTable[1], ",0540;2,1750;3,0740;2#900");
    EXPECT_EQ(score.players[2].meldPoints, 12);
    EXPECT_EQ(score.players[3].meldPoints, 6);  // the joker stands for the 6
    EXPECT_EQ(score.players[2].handPoints, 4);
    EXPECT_EQ(score.players[2].change, 8);
    EXPECT_EQ(score.players[3].change, 6);
    // Unlike computeHandScore, scoreHand rewrites the meld entry, as the changed string checked
    // next shows.
    scoreHand(*f.game, 3);
    EXPECT_EQ(f.state.meldTable[1], ",0540;2,0740;2,0649;3*1750#900");
    EXPECT_EQ(f.total(2), 8);
    EXPECT_EQ(f.total(3), 6);
}

TEST(HandScoring, TallyLinesAndRummyDoubling) {
    EngineFixture f(3);
    f.clearHands();
    f.give(3, 1, 7, 1);  // You: 7 points
    f.give(2, 1, 1, 2);  // Gandalf: an ace, 1 point
    f.state.dealer = 3;
    f.state.meldTurns[1] = 2;  // Bilbo went out over two turns: no doubling
    f.settings.rules.doubleForRummy = 1;
    // Bilbo went out and collects 7 + 1 = 8. The two meld turns mean no doubling.
    scoreHand(*f.game, 1);
    EXPECT_EQ(f.game->handResultText,
              "Bilbo has gone out.   Remaining points for this hand are:\n\nBilbo has  0 points "
              "remaining.\n"
              "Gandalf has  1 point remaining.\nYou have  7 points remaining\n");
    EXPECT_EQ(f.game->handResultTitle, "well done, Bilbo");
    EXPECT_EQ(f.total(1), 8);
    // Player 3 dealt, so the deal wraps round to player 1.
    EXPECT_EQ(f.state.dealer, 1);  // after the last comes player 1

    // All cards down in one turn doubles.
    f.state.meldTurns[1] = 1;
    // Scoring again with one meld turn doubles the 8 to 16, so the running total is 24.
    scoreHand(*f.game, 1);
    EXPECT_EQ(f.game->handResultText.rfind(
                  "All scores have been doubled as all the cards were melded at one time.\n"
                  "Bilbo has gone out.",
                  0),
              0u);
    EXPECT_EQ(f.total(1), 8 + 16);
    // Row 1 of the history now holds the new total, and the earlier total of 8 has moved to row 2.
    EXPECT_EQ(f.state.scoreHistory(2, 1), 8);  // the history was pushed down
}

TEST(HandScoring, MeldMethods) {
    // Method 1: three players, the winner's meld cards are worth 40.
    EngineFixture one(3);
    one.settings.rules.pointsMethod = kPointsFromMelds;
    one.clearHands();
    one.state.meldTable[1] = ",1340;1,1240;1,1140;1,1040;1#200";
    one.state.meldCount = 1;
    // Bilbo collects 40 from each of the two opponents, 80 in all.
    scoreHand(*one.game, 1);
    EXPECT_EQ(one.total(1), 80);
    EXPECT_EQ(one.game->handResultText,
              "Bilbo has gone out with a total score of  40.\n\nThis is collected from each of the "
              "opposition "
              "players.");

    // Method 3: 30 meld points and 12 left in the hand gain 18; totals may go below 0.
    EngineFixture three(3);
    three.settings.rules.pointsMethod = kPointsMeldsLessRemaining;
    three.clearHands();
    three.state.meldTable[1] = ",1340;3,1240;3,1140;3#200";
    three.state.meldCount = 1;
    three.give(3, 1, 5, 1);
    three.give(3, 2, 7, 1);
    three.give(2, 1, 9, 2);
    // Player 3 gains 30 - 12 = 18. Player 2, with no meld, just loses the 9 held.
    scoreHand(*three.game, 1);
    EXPECT_EQ(three.total(3), 18);
    EXPECT_EQ(three.total(2), -9);
    EXPECT_EQ(three.total(1), 0);
    EXPECT_NE(three.game->handResultText.find(
                  "You have finished with  30 meld points and  12 left in the hand.\n"),
              std::string::npos);

    // Method 2: the player who went out collects the others' cards.
    EngineFixture two(2);
    two.settings.rules.pointsMethod = kPointsMeldsAndOpponents;
    two.clearHands();
    two.state.meldTable[1] = ",1340;1,1240;1,1140;1#200";
    two.state.meldCount = 1;
    two.give(2, 1, 8, 1);
    // 30 meld points plus the opponent's 8 make 38, and the opponent loses nothing.
    scoreHand(*two.game, 1);
    EXPECT_EQ(two.total(1), 38);
    EXPECT_EQ(two.total(2), 0);
}

TEST(HandScoring, StockOutUnderEachMethod) {
    const char* text =
        "As the Stockpile ran out, no points can be allocated from opposition players' hands.";
    for (int method = 0; method <= 3; ++method) {
        EngineFixture f(2);
        f.settings.rules.pointsMethod = method;
        f.settings.prefs.showScoreCard = -1;
        f.clearHands();
        f.state.meldTable[1] = ",1340;2,1240;2,1140;2#200";
        f.state.meldCount = 1;
        f.give(1, 1, 8, 1);
        f.state.stockRanOut = true;
        // Under a stock-out nobody collects. Method 3 still charges player 1 the 8 held, methods 2
        // and 3 still credit player 2's 30 meld points, and every method but 0 shows a score card.
        scoreHand(*f.game, 1);
        SCOPED_TRACE(method);
        EXPECT_EQ(f.game->handResultText, text);
        EXPECT_EQ(f.game->handResultTitle, "No points are allocated as the Stockpile ran out");
        // Meld points still count under methods 2 and 3; nobody collects.
        EXPECT_EQ(f.total(1), method == 3 ? -8 : 0);
        EXPECT_EQ(f.total(2), method >= 2 ? 30 : 0);
        EXPECT_EQ(f.shown(Kind::ScoreCard).empty(), method == 0);
    }
}

TEST(HandScoring, ReviewShowsTheBoxAgainWithoutScoringAgain) {
    EngineFixture f(2);
    f.settings.rules.pointsMethod = kPointsOpponentsLose;
    f.settings.prefs.showScoreCard = -1;
    f.clearHands();
    f.give(2, 1, 9, 1);
    int boxes = 0;
    // The first box answers Review and the second answers Ok, so the box is shown twice.
    f.table.endOfHand = [&](const std::string&, const std::string&) {
        return ++boxes == 1 ? EndOfHandChoice::Review : EndOfHandChoice::Ok;
    };
    scoreHand(*f.game, 1);
    EXPECT_EQ(boxes, 2);
    // Totals are applied once despite the review: 9 to the winner, -9 to the loser.
    EXPECT_EQ(f.total(1), 9);
    EXPECT_EQ(f.total(2), -9);
    EXPECT_EQ(f.shown(Kind::ScoreCard), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(f.state.gamePhase, kPhasePlaying);
}

// ---------------------------------------------------------------------------
// End of game.

// Rows newest first: {player 1, player 2}.
void setHistory(EngineFixture& f, std::initializer_list<std::pair<int, int>> rows) {
    // Row 1 is the newest, matching the order given, and each row holds both players' running
    // totals.
    int e = 1;
    for (const auto& [a, b] : rows) {
        f.state.scoreHistory(e, 1) = a;
        f.state.scoreHistory(e, 2) = b;
        ++e;
    }
}

TEST(GameEnd, TwoPlayersWithAndWithoutBonus) {
    // You reach 112 after winning 3 of 5 hands.
    for (bool bonus : {false, true}) {
        EngineFixture f(2);
        f.settings.rules.gameAndHandBonus = bonus ? 1 : 0;
        f.settings.gamesWon[1] = 4;
        // Player 2 gained in the rows ending at 112, 60 and 20, and player 1 in those ending at 40
        // and 15, which makes 3 hands to 2.
        setHistory(f, {{40, 112}, {40, 60}, {15, 60}, {15, 20}, {0, 20}});
        EXPECT_EQ(handsWonCount(f.state, 2), 3);
        EXPECT_EQ(handsWonCount(f.state, 1), 2);
        ASSERT_TRUE(checkGameEnd(*f.game));
        const std::string middle = bonus ? " and gained 100 bonus points for the game.\nYou won 25 "
                                           "points for winning 1 hand more than the "
                                           "opposition.\n\n"
                                         : ".   ";
        ASSERT_EQ(f.table.log.size(), 2u);
        EXPECT_EQ(f.table.log[0].text,
                  "You have won this game" + middle +
                      "This gives the total game scores as:\nBilbo =  4 games.\nYou =  1 games.\n");
        EXPECT_EQ(f.table.log[0].title, "well done");
        EXPECT_EQ(f.table.log[1].kind, Kind::ScoreCard);
        // Row 2 now holds the separator for player 1 and player 2's final game score.
        EXPECT_EQ(f.state.scoreHistory(2, 1), kGameSeparator);
        EXPECT_EQ(f.state.scoreHistory(2, 2), bonus ? 237 : 112);
        EXPECT_EQ(f.total(1), 0);
        EXPECT_EQ(f.total(2), 0);
        EXPECT_EQ(f.settings.gamesWon[6], 1);
        EXPECT_EQ(f.saves, 1);
        // The next game's hands are counted from the separator on.
        f.total(2) = 30;
        EXPECT_EQ(handsWonCount(f.state, 2), 1);
        EXPECT_EQ(handsWonCount(f.state, 1), 0);
    }
}

TEST(GameEnd, ShutoutFewerHandsAndManyPlayers) {
    {  // The leader won every hand, the first included.
        EngineFixture f(2);
        f.settings.rules.gameAndHandBonus = 1;
        setHistory(f, {{0, 110}, {0, 70}, {0, 30}});
        ASSERT_TRUE(checkGameEnd(*f.game));
        // Player 2 won all 3 hands, so the hand bonus is 3 × 25 = 75. The shutout doubles 110 +
        // 75, and the 100 game bonus is added after: 470.
        EXPECT_EQ(f.state.scoreHistory(2, 2), (110 + 75) * 2 + 100);
        EXPECT_NE(f.table.log[0].text.find("\nThis is a shutout as the oppositon did not win a "
                                           "single hand.   Scores are doubled for "
                                           "this game.\n\n"),
                  std::string::npos);
    }
    {  // The leader won fewer hands: the negative bonus is still written.
        EngineFixture f(2);
        f.settings.rules.gameAndHandBonus = 1;
        setHistory(f, {{30, 105}, {30, 0}, {10, 0}});
        ASSERT_TRUE(checkGameEnd(*f.game));
        // Player 2 won 1 hand and player 1 won 2, so the hand bonus is -25 and the game ends at
        // 105 - 25 + 100 = 180.
        EXPECT_EQ(f.state.scoreHistory(2, 2), 105 - 25 + 100);
        EXPECT_NE(f.table.log[0].text.find(
                      "\nYou won -25 points for winning -1 hands more than the opposition."),
                  std::string::npos);
    }
    {  // Three players: no hand bonus.
        EngineFixture f(3);
        f.settings.rules.gameAndHandBonus = 1;
        f.total(2) = 101;
        ASSERT_TRUE(checkGameEnd(*f.game));
        // With three players only the 100 game bonus is added: 101 + 100 = 201.
        EXPECT_EQ(f.state.scoreHistory(2, 2), 201);
        EXPECT_EQ(f.table.log[0].text,
                  "Gandalf has won this game and gained 100 bonus points for the game.\nI cannot "
                  "award the 25 "
                  "points for each hand unless there are only two players.\n\nThis gives the total "
                  "game scores "
                  "as:\nBilbo =  0 games.\nGandalf =  1 games.\nYou =  0 games.\n");
    }
}

TEST(GameEnd, LeaderAndNoWinner) {
    struct Case {
        int a, b, winner;  // winner 0: the game goes on
    } cases[] = {{130, 120, 1}, {120, 120, 2}, {99, 40, 0}, {-5, -10, 0}};
    for (const Case& c : cases) {
        EngineFixture f(2);
        f.total(1) = c.a;
        f.total(2) = c.b;
        EXPECT_EQ(checkGameEnd(*f.game), c.winner != 0);
        if (c.winner != 0) {
            // The win is checked in gamesWon at index 1 for player 1 and index 6 for player 2, the
            // same slots the two-player game-end test reads.
            EXPECT_EQ(f.settings.gamesWon[c.winner == 2 ? 6 : 1], 1);
        }
    }
}

}  // namespace
}  // namespace rummy::test
