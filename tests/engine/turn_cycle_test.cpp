// Dealing, the stock turn-over, the first turn with the upcard dealt, knocks
// in the turn cycle, new meld columns and the simulator's checks.
#include <gtest/gtest.h>

#include "core/deal.h"
#include "engine/invariants.h"
#include "engine/scoring.h"
#include "engine_fixture.h"
#include "melds/place_new_meld.h"

namespace rummy::test {
namespace {

using Kind = HeadlessTable::Shown::Kind;

struct SeatedGame : EngineFixture {
    explicit SeatedGame(int players, int variant = 0) : EngineFixture(players, variant) { seat(); }
    void seat() {
        for (int p = 1; p <= state.players; ++p) game->seats[static_cast<size_t>(p)] = &seats[p];
        game->autoplay = true;
    }
    StandInSeat seats[7];
};

TEST(Deal, UpcardDealtToTheFirstPlayer) {
    for (int rank : {12, 1}) {
        SeatedGame g(2);
        g.settings.rules.lastCardIsUpcard = 0;
        g.settings.rules.knockRule = 2;
        g.state.dealer = 0;  // the first hand: player 1 starts
        startHand(*g.game);
        const int dealt = g.settings.rules.cardsDealt;
        EXPECT_EQ(g.state.cardsInHand(1), dealt + 1);
        EXPECT_EQ(g.state.cardsInHand(2), dealt);
        EXPECT_TRUE(g.state.discardEmpty());
        EXPECT_TRUE(checkInvariants(g.state, g.settings.rules).empty());
        // The stand-in throws its last slot, the dealt upcard: make it known.
        g.give(1, dealt + 1, rank, kHearts);
        g.game->turnLimit = 2;
        EXPECT_EQ(runTurns(*g.game), HandOutcome::Unfinished);
        EXPECT_EQ(g.seats[1].draws, 0);
        EXPECT_EQ(g.seats[2].draws, 1);
        EXPECT_EQ(g.state.firstUpcardSpade, kUpcardNotSpade);
        EXPECT_EQ(g.state.knockThreshold, rank == 12 ? 10 : 1);
    }
}

TEST(Stock, TurnedOverForTheHumanPlayer) {
    for (bool takeLast : {true, false}) {
        EngineFixture f(2);
        f.state.deck.assign(f.state.deck.size(), 0);
        const int N = f.state.totalCards;
        const std::int16_t L = 1010, T = 520, A = 730, B = 940;
        f.state.deck[1] = L;
        f.state.stockCount = 1;
        f.state.deck[static_cast<size_t>(N - 2)] = T;
        f.state.deck[static_cast<size_t>(N - 1)] = A;  // right under T
        f.state.deck[static_cast<size_t>(N)] = B;      // the oldest
        f.state.discardTop = N - 2;
        f.table.answer = [&](const std::string&, const std::string& title, MsgButtons) {
            EXPECT_EQ(title, "Such a difficult decision....");
            return takeLast ? MsgAnswer::Yes : MsgAnswer::No;
        };
        replenishStock(*f.game, 2);
        EXPECT_EQ(f.state.stockCount, 3);
        const std::vector<std::int16_t> stock(f.state.deck.begin() + 1, f.state.deck.begin() + 4);
        EXPECT_EQ(stock, takeLast ? (std::vector<std::int16_t>{A, B, L})
                                  : (std::vector<std::int16_t>{L, A, B}));
        EXPECT_EQ(f.state.discardTop, N);
        EXPECT_EQ(f.state.deck[static_cast<size_t>(N)], T);
        EXPECT_EQ(f.state.cardsPlayedCounter, 3);  // two turned cards and the top card
        EXPECT_EQ(f.state.moveHistory[1].source, kPlaceDiscard + 100 * (N - 1));
        EXPECT_EQ(placeLocation(f.state.moveHistory[1].destination), kPlaceStock);
        EXPECT_EQ(f.state.moveHistory[3].destination, kPlaceDiscard + 100 * N);
    }
}

TEST(Stock, ComputerAnnouncesAndSmallPileEndsTheHand) {
    SeatedGame g(2);
    startHand(*g.game);
    const int N = g.state.totalCards;
    // Stock of 1, pile of 3: the computer turns it over and says so.
    g.state.stockCount = 1;
    g.state.discardTop = N - 2;
    replenishStock(*g.game, 1);
    EXPECT_EQ(g.state.stockCount, 3);
    const auto scrolls = g.shown(Kind::Scroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].rfind("There is only one card\r\n left in the ", 0), 0u);
    EXPECT_NE(scrolls[0].find("tockpile - Bilbo has chosen\r\n"), std::string::npos);

    // Stock of 1, pile of 2: the hand ends on Bilbo's turn.
    g.state.stockCount = 1;
    g.state.discardTop = N - 1;
    g.table.log.clear();
    g.state.dealer = 2;
    EXPECT_EQ(runTurns(*g.game), HandOutcome::Scored);
    EXPECT_EQ(g.seats[1].draws, 0);
    EXPECT_TRUE(g.state.stockRanOut);
    EXPECT_EQ(g.shown(Kind::Scroll),
              std::vector<std::string>{
                  "Sorry,\r\n the Stockpile is empty,\r\n   but there are not enough\r\n"
                  "       cards in the Discard Pile to\r\n      transfer to the Stockpile.\r\n"
                  "\r\n           So the game is over."});
    EXPECT_EQ(g.game->handResultTitle, "No points are allocated as the Stockpile ran out");
}

TEST(TurnCycle, CardsStayInPlaceThroughTurnOvers) {
    SeatedGame g(4);
    g.settings.rules.packs = 1;
    g.resize();
    g.seat();
    g.game->turnLimit = 200;  // the stand-ins never go out
    int checked = 0;
    g.game->afterTurn = [&](Game& game) {
        ++checked;
        const auto faults = checkInvariants(game.state, game.rules());
        EXPECT_TRUE(faults.empty()) << faults.front();
    };
    EXPECT_EQ(playHand(*g.game), HandOutcome::Unfinished);
    EXPECT_EQ(checked, 200);
    EXPECT_GT(g.state.cardsPlayedCounter, 0);
}

TEST(TurnCycle, KnockGivesEveryOtherPlayerOneLayOffTurn) {
    SeatedGame g(3);
    g.settings.rules.knockRule = 1;
    g.settings.rules.meldAtEnd = kMeldAtEndKnockFirst;
    g.state.dealer = 3;
    g.seats[1].onMeld = [](GameState& s, int) { s.knockRequest = s.handSlots; };
    std::vector<double> starts;
    g.game->beforeTurn = [&](Game& game) { starts.push_back(game.table.now()); };
    EXPECT_EQ(playHand(*g.game), HandOutcome::Scored);
    // Half the display time before the knocker melds, the display time after
    // its turn, and no pause between the lay-off turns.
    EXPECT_EQ(starts, (std::vector<double>{0.0, 1.875, 1.875}));
    EXPECT_EQ(g.seats[2].layOffs, 1);
    EXPECT_EQ(g.seats[3].layOffs, 1);
    EXPECT_EQ(g.state.layOffDone, 1 << 2);  // the computer player's bit only
    const auto scrolls = g.shown(Kind::Scroll);
    ASSERT_GE(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0],
              "Bilbo has knocked.\r\n\r\n   Other players can throw\r\n        off cards now.");
    EXPECT_EQ(g.shown(Kind::EndOfHand).size(), 1u);
    EXPECT_EQ(g.state.dealer, 1);
}

TEST(TurnCycle, HumanKnockAboveTheThresholdIsRefused) {
    SeatedGame g(2);
    g.settings.rules.knockRule = 1;
    g.settings.rules.meldAtEnd = kMeldAtEndKnockFirst;
    g.state.dealer = 1;  // You move first
    g.seats[2].onMeld = [](GameState& s, int) { s.knockRequest = s.handSlots; };
    g.game->turnLimit = 1;
    startHand(*g.game);
    const int before = g.state.cardsPlayedCounter;
    EXPECT_EQ(prepareAndRunHand(*g.game), HandOutcome::Unfinished);
    const auto messages = g.shown(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "You chose to knock on the basis that you could discard to get a score of  10 or "
              "less.   You could do "
              "this, but so far you have not arranged your melds effectively to achieve it.   Try "
              "again.");
    // The taken-back discard was thrown again, once.
    EXPECT_EQ(g.state.cardsPlayedCounter, before + 2);
    EXPECT_EQ(g.state.cardsInHand(2), g.settings.rules.cardsDealt);
    EXPECT_EQ(g.state.knocker, 0);
    EXPECT_TRUE(checkInvariants(g.state, g.settings.rules).empty());
}

TEST(NewMeld, ColumnsAndCascade) {
    struct Case {
        std::vector<std::string> melds;
        int expectX;
        std::vector<int> positionsAfter;
    } cases[] = {
        {{}, 200, {}},
        {{",0510;1,0610;1,0710;1#250"}, 1145, {250}},
        {{",0510;1,0610;1,0710;1#200", ",0520;1,0620;1,0720;1#1095"}, 1990, {200, 1095}},
        // The new column at 1095 pushes the meld at 1300 to 1990, which
        // pushes the meld at 2000 to 2885.
        {{",0510;1,0610;1,0710;1#200", ",0520;1,0620;1,0720;1#1300", ",0530;1,0639;2*1750#2000"},
         1095,
         {200, 1990, 2885}},
    };
    for (const Case& c : cases) {
        EngineFixture f(2);
        for (const std::string& m : c.melds)
            f.state.meldTable[static_cast<size_t>(++f.state.meldCount)] = m;
        const int count = f.state.meldCount;
        EXPECT_EQ(placeNewMeld(f.state, f.settings.rules, f.table, kNewMeldOpen), c.expectX);
        EXPECT_EQ(f.state.meldCount, count + 1);
        EXPECT_EQ(f.state.meldTable[static_cast<size_t>(count + 1)], "");
        for (size_t k = 0; k < c.positionsAfter.size(); ++k)
            EXPECT_EQ(meldPosition(f.state.meldTable[k + 1]), c.positionsAfter[k]);
    }
    // Melding only at the end with more than two players skips two columns;
    // mode 3 finds the column without opening a meld.
    EngineFixture f(3);
    f.settings.rules.meldAtEnd = kMeldAtEndKnockFirst;
    EXPECT_EQ(placeNewMeld(f.state, f.settings.rules, f.table, kNewMeldColumnOnly), 200 + 2 * 895);
    EXPECT_EQ(f.state.meldCount, 0);
    f.state.meldTable[1] = ",0510;1,0610;1,0710;1#200";
    f.state.meldTable[2] = ",0520;1,0620;1,0720;1#1300";
    f.state.meldCount = 2;
    placeNewMeld(f.state, f.settings.rules, f.table, kNewMeldOpen);
    EXPECT_EQ(f.state.meldTable[2], ",0520;1,0620;1,0720;1#1300");
}

TEST(Invariants, CorruptedStatesAreCaught) {
    SeatedGame g(3);
    g.settings.rules.useJokers = 1;
    g.settings.rules.twosWild = 1;
    g.resize();
    startHand(*g.game);
    const RuleSettings& r = g.settings.rules;
    ASSERT_TRUE(checkInvariants(g.state, r).empty());

    // A hand card moved into a meld (a wild card by its own code) is fine.
    GameState moved = g.state;
    const int rank = moved.handRank(1, 1), suit = moved.handSuit(1, 1), pack = moved.handPack(1, 1);
    moved.handRank(1, 1) = 0;
    const std::string code = fourDigit(makeCode(rank, suit, pack));
    moved.meldTable[1] = rank == kWildRank ? ",0519;1*" + code + "#200" : "," + code + ";1#200";
    moved.meldCount = 1;
    EXPECT_TRUE(checkInvariants(moved, r).empty());

    struct Corruption {
        const char* what;
        std::function<void(GameState&)> apply;
    } corruptions[] = {
        {"duplicate",
         [](GameState& s) {
             s.handRank(2, s.handSlots) = s.handRank(1, 1);
             s.handSuit(2, s.handSlots) = s.handSuit(1, 1);
             s.handPack(2, s.handSlots) = s.handPack(1, 1);
         }},
        {"lost", [](GameState& s) { s.handRank(1, 1) = 0; }},
        {"regions", [](GameState& s) { s.discardTop = s.stockCount; }},
        {"unknown", [](GameState& s) { s.deck[1] = 1990; }},
        {"total", [](GameState& s) { s.scoreHistory(1, 2) = 40000; }},
        {"meld",
         [](GameState& s) {
             s.meldTable[1] = "," + fourDigit(s.deck[1]) + ";1#200";
             s.meldCount = 1;
         }},
    };
    for (const Corruption& c : corruptions) {
        GameState bad = g.state;
        c.apply(bad);
        EXPECT_FALSE(checkInvariants(bad, r).empty()) << c.what;
    }
}

TEST(Invariants, InvalidMeldsAreCounted) {
    EngineFixture f(2);
    f.state.meldTable[1] = ",0510;1,0610;1,0710;1#200";
    f.state.meldTable[2] = ",0510;1,0910;1,1320;1#1095";
    f.state.meldCount = 2;
    EXPECT_EQ(countInvalidMelds(f.state, f.settings.rules), 1);
    f.state.meldCount = 1;
    EXPECT_EQ(countInvalidMelds(f.state, f.settings.rules), 0);
}

// The simulator checks one state object after every turn with the deck built
// once, and the check keeps what it last found sound: a fault made in that
// same object after a clean check is found all the same, and named as ever.
TEST(Invariants, FaultsMadeAfterACleanCheckOfTheSameStateAreNamed) {
    SeatedGame g(3);
    startHand(*g.game);
    GameState& s = g.state;
    const RuleSettings& r = g.settings.rules;
    GameState deckOnly;
    deckOnly.totalCards = s.totalCards;
    deckOnly.deck.assign(s.deck.size(), 0);
    buildDeck(deckOnly, r);
    const auto check = [&] { return checkInvariants(s, r, &deckOnly.deck); };
    using Faults = std::vector<std::string>;
    ASSERT_TRUE(check().empty());
    ASSERT_GE(s.stockCount, 1);
    const std::string first =
        fourDigit(makeCode(s.handRank(1, 1), s.handSuit(1, 1), s.handPack(1, 1)));
    const std::string stockCard = fourDigit(s.deck[1]);

    // A copy of player 1's first card in each empty slot of player 2 in turn.
    for (int k = 1; k <= s.handSlots; ++k) {
        if (s.handRank(2, k) != 0) continue;
        g.give(2, k, s.handRank(1, 1), s.handSuit(1, 1), s.handPack(1, 1));
        EXPECT_EQ(check(), (Faults{"card " + first + " in hand 2/" + std::to_string(k) +
                                   " and in hand 1/1"}));
        g.give(2, k, 0, 0, 0);
        EXPECT_TRUE(check().empty()) << k;
    }

    const int saved = s.scoreHistory(2, 3);
    for (int total : {40000, -40000}) {
        s.scoreHistory(2, 3) = total;
        EXPECT_EQ(check(),
                  (Faults{"total " + std::to_string(total) + " of player 3 beyond 16 bits"}));
        s.scoreHistory(2, 3) = saved;
        EXPECT_TRUE(check().empty());
    }

    const std::int16_t stockCode = s.deck[1];
    s.deck[1] = 1990;
    EXPECT_EQ(check(),
              (Faults{"unknown card 1990 in stock 1", "card " + stockCard + " is nowhere"}));
    s.deck[1] = stockCode;
    EXPECT_TRUE(check().empty());

    // Player 1's first two cards laid on the table as one meld, then the
    // first only, then that meld's text changed in place to the stock's
    // first card (the same length).
    const GameState dealt = s;
    const std::string second =
        fourDigit(makeCode(s.handRank(1, 2), s.handSuit(1, 2), s.handPack(1, 2)));
    s.handRank(1, 1) = 0;
    s.handRank(1, 2) = 0;
    s.meldTable[1] = "," + first + ";1," + second + ";1#200";
    s.meldCount = 1;
    EXPECT_TRUE(check().empty());
    s.handRank(1, 2) = dealt.handRank(1, 2);
    s.meldTable[1] = "," + first + ";1#200";
    EXPECT_TRUE(check().empty());
    s.meldTable[1] = "," + stockCard + ";1#200";
    EXPECT_EQ(check(), (Faults{"card " + stockCard + " in meld 1 and in stock 1",
                               "card " + first + " is nowhere"}));
    s = dealt;
    EXPECT_TRUE(check().empty());

    // A hand holding a card beyond its slots.
    ASSERT_EQ(s.handRank(2, s.handSlots), 0);
    --s.handSlots;
    EXPECT_TRUE(check().empty());
    g.give(2, s.handSlots + 1, s.handRank(1, 1), s.handSuit(1, 1), s.handPack(1, 1));
    EXPECT_EQ(check(), (Faults{"player 2 holds a card in slot " + std::to_string(s.handSlots + 1) +
                               " beyond " + std::to_string(s.handSlots)}));
}

}  // namespace
}  // namespace rummy::test

namespace rummy::test {
namespace {

// The main menu may change the knock rule and the hand's order: the game
// follows them when the table comes back.
TEST(MainMenu, SettlesTheKnockThresholdAndTheHandOrder) {
    const struct {
        int knockRule;
        int threshold;  // from 7
    } cases[] = {{0, 0}, {1, 10}, {2, 7}};
    for (const auto& c : cases) {
        EngineFixture f(2);
        f.clearHands();
        const int h = f.state.humanPlayer();
        f.give(h, 1, 9, 1);
        f.give(h, 2, 2, 1);
        f.give(h, 3, 5, 1);
        f.settings.rules.knockRule = c.knockRule;
        f.settings.prefs.handOrder = kOrderByValue;
        f.state.knockThreshold = 7;
        settleAfterMainMenu(*f.game);
        EXPECT_EQ(f.state.knockThreshold, c.threshold) << "knock rule " << c.knockRule;
        EXPECT_EQ(f.state.displayOrder(1, 1), 2);  // the 2 at the left
        EXPECT_EQ(f.state.displayOrder(1, 2), 3);
        EXPECT_EQ(f.state.displayOrder(1, 3), 1);
    }
}

}  // namespace
}  // namespace rummy::test
