// The hand kept at quitting: kept after any turn of any variant, it goes on
// in a fresh game from exactly where it stood and plays to its end; a kept
// hand that is cut, changed or from another rule set or version is refused
// and leaves the game as it was.
#include "storage/kept_hand.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/rules.h"
#include "engine/invariants.h"
#include "players/computer_player.h"
#include "storage/saved_hand.h"
#include "support/same_hand.h"

namespace rummy::test {
namespace {

// A game of computer players in every seat on the headless table.
struct SelfPlay {
    SelfPlay(std::uint64_t seed, const RuleSettings& rules) : state(seed) {
        settings.rules = rules;
        settings.prefs.soundChoice = 0;
        settings.prefs.showScoreCard = 0;
        table.prefs.soundChoice = 0;
        table.prefs.displayTime = 0;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        game = std::make_unique<Game>(state, settings, table);
        for (int p = 1; p <= state.players; ++p) game->seats[static_cast<size_t>(p)] = &seats[p];
        game->autoplay = true;
        game->takeHandSnapshot = handSnapshot;
        game->takeScoresSnapshot = scoresSnapshot;
        state.dealer = 1;
        table.follow(state, settings.rules);
    }

    GameState state;
    Settings settings;
    HeadlessTable table;
    std::array<ComputerSeat, 7> seats;
    std::unique_ptr<Game> game;
};

RuleSettings variantRules(int variant, int players) {
    RuleSettings r;
    applyVariantDefaults(r, variant, nullptr);
    r.players = players;
    return r;
}

// Kept after `turns` turns of a hand (with scores of earlier hands): the
// text, and the game as it stood then.
struct Kept {
    std::string text;
    GameState before;
};

Kept keepAfter(SelfPlay& play, int turns) {
    Kept kept;
    // Earlier hands' scores travel with the hand.
    for (int p = 1; p <= play.state.players; ++p) play.state.scoreHistory(1, p) = 7 * p;
    play.game->afterTurn = [&](Game& g) {
        kept.text = keptHandTextAfterTurn(g);
        kept.before = g.state;
        const int dealer = g.state.dealer == 0 ? g.state.players : g.state.dealer;
        if (g.state.currentPlayer == dealer) ++kept.before.roundNumber;
    };
    play.game->turnLimit = turns;
    playHand(*play.game);
    return kept;
}

TEST(KeptHand, GoesOnWhereItStoodInEveryVariant) {
    struct Case {
        int variant;
        int players;
        int turns;
    };
    const Case cases[] = {
        {kVariantRummy, 4, 9},           {kVariantGin, 2, 14},       {kVariantOklahomaGin, 2, 12},
        {kVariantHighLow, 3, 10},        {kVariantBoatHouse, 4, 12}, {kVariantFiveHundred, 3, 15},
        {kVariantOneMeld, 5, 10},        {kVariantMichigan, 4, 13},  {kVariantKaluki, 4, 40},
        {kVariantRoundTheCorner, 3, 11}, {kVariantWildCard, 6, 18},  {kVariantIndian, 3, 16},
    };
    int melded = 0, turnedOver = 0;
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "variant " << c.variant << " seed " << seed);
            const RuleSettings rules = variantRules(c.variant, c.players);
            SelfPlay first(seed * 7919, rules);
            first.state.dealer = static_cast<int>(seed) % c.players;  // 0 acts as the last
            const Kept kept = keepAfter(first, c.turns * static_cast<int>(seed));
            ASSERT_FALSE(kept.text.empty());

            SelfPlay again(seed + 1000, rules);
            const ContinuedHand continued = continueKeptHand(kept.text, *again.game);
            ASSERT_EQ(continued.fault, KeptHandFault::None);
            expectSameHand(kept.before, again.state);
            EXPECT_EQ(again.settings.rules, rules);
            EXPECT_EQ(continued.resume.player, again.game->nextPlayer(kept.before.currentPlayer));
            for (const auto& fault : checkInvariants(again.state, rules)) ADD_FAILURE() << fault;
            melded += again.state.meldCount > 0;
            for (int i = 1; i <= again.state.cardsPlayedCounter; ++i)
                turnedOver +=
                    placeLocation(again.state.moveHistory[static_cast<size_t>(i)].destination) ==
                    kPlaceStock;

            // The hand plays on to its end from there.
            again.game->resume = continued.resume;
            again.game->afterTurn = [&rules](Game& g) {
                for (const auto& fault : checkInvariants(g.state, rules)) ADD_FAILURE() << fault;
            };
            const HandOutcome end = prepareAndRunHand(*again.game);
            EXPECT_TRUE(end == HandOutcome::Scored || end == HandOutcome::Unfinished);
            if (HasFailure()) return;
        }
    }
    // The positions kept had melds on the table and piles turned over.
    EXPECT_GT(melded, 10);
    EXPECT_GT(turnedOver, 0);
}

TEST(KeptHand, RefusedRecordsLeaveTheGameAsItWas) {
    const RuleSettings rules = variantRules(kVariantRummy, 3);
    SelfPlay first(5, rules);
    const Kept kept = keepAfter(first, 12);
    const std::string& good = kept.text;

    // A text changed in its body and sealed again with a matching sum.
    const auto resealed = [&good](const std::string& from, const std::string& to) {
        std::string body = good.substr(0, good.rfind("check "));
        const size_t at = body.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) body.replace(at, from.size(), to);
        return body + "check " + keptHandCheckSum(body) + "\n";
    };
    // The first move sent elsewhere: the moves no longer lead to the hands.
    const std::string firstMove = good.substr(good.find("\nmove ") + 1);
    const std::string firstMoveLine = firstMove.substr(0, firstMove.find('\n'));

    struct Case {
        const char* name;
        std::string text;
        std::function<void(RuleSettings&)> otherRules;
        KeptHandFault fault;
    };
    const Case cases[] = {
        {"cut", good.substr(0, good.size() / 2), nullptr, KeptHandFault::Damaged},
        {"cut at a line's end", good.substr(0, good.find("\ndeck ") + 1), nullptr,
         KeptHandFault::Damaged},
        {"garbage", std::string(4000, '\x9c'), nullptr, KeptHandFault::Damaged},
        {"one character changed",
         [&good] {
             std::string t = good;
             t[t.find("hands ") + 7] ^= 1;
             return t;
         }(),
         nullptr, KeptHandFault::Damaged},
        {"another rule set", good, [](RuleSettings& r) { r.winningScore += 50; },
         KeptHandFault::OtherRules},
        {"another version",
         resealed("Rummy From Vorlane kept hand 1", "Rummy From Vorlane kept hand 2"), nullptr,
         KeptHandFault::OtherVersion},
        {"moves that do not lead there", resealed(firstMoveLine, "move 1 801 901 0 0"), nullptr,
         KeptHandFault::NoReplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfPlay again(99, rules);
        if (c.otherRules) c.otherRules(again.settings.rules);
        startHand(*again.game);
        const GameState dealt = again.state;
        const RuleSettings rulesBefore = again.settings.rules;
        const ContinuedHand continued = continueKeptHand(c.text, *again.game);
        EXPECT_EQ(continued.fault, c.fault);
        expectSameHand(dealt, again.state);
        EXPECT_EQ(again.settings.rules, rulesBefore);
    }
}

}  // namespace
}  // namespace rummy::test
