// Playing from the keyboard: the cursor and the marks, melding, laying off,
// swapping a joker and taking a card back by key, and whole hands of Rummy,
// Gin Rummy and Kaluki against the computer players in which the human seat
// presses keys only.
#include "engine/keyboard_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "engine/invariants.h"
#include "human_fixture.h"
#include "key_hand.h"
#include "melds/meld_entry.h"
#include "players/arrangement.h"
#include "players/card_usefulness.h"
#include "players/computer_player.h"

namespace rummy::test {
namespace {

constexpr int S = 1, C = 2, D = 3, H = 4;

// ---------------------------------------------------------------------------
// One turn on the scripted table.

struct KeyTurn : HumanFixture {
    using HumanFixture::HumanFixture;
    void press(PlayKey k) {
        then([this, k] { playKey(input, *game, k); });
    }
    void markCard(int c) {
        then([this, c] {
            cursorToSlot(input, *game, slotOf(c));
            playKey(input, *game, PlayKey::Mark);
        });
    }
    void meldCursor(int m) {
        then([this, m] { cursorToMeld(input, *game, m); });
    }
    void cursorOn(int c) {
        then([this, c] { cursorToSlot(input, *game, slotOf(c)); });
    }
};

void skipDraw(HumanFixture& f) {
    f.game->upcardDealt = true;  // the turn begins in the meld stage
}

TEST(KeyboardPlay, MarkedCardsMeldLayOffTakeBackAndDiscard) {
    KeyTurn f;
    f.hand({code(5, S), code(6, S), code(7, S), code(8, S), code(13, H), code(2, D)});
    const int older = f.meld(",0910;1,1010;1,1110;1#3000");
    skipDraw(f);
    f.markCard(code(5, S));
    f.markCard(code(6, S));
    f.markCard(code(7, S));
    f.press(PlayKey::Meld);  // 5 6 7 of spades: a new meld
    f.markCard(code(8, S));
    f.meldCursor(older);
    f.press(PlayKey::LayOff);    // the 8 on the 9 10 J
    f.press(PlayKey::TakeBack);  // ... and back into the hand
    f.then([&f] { EXPECT_TRUE(f.inHand(code(8, S))); });
    f.markCard(code(8, S));
    f.meldCursor(2);  // this turn's meld
    f.press(PlayKey::LayOff);
    f.cursorOn(code(2, D));
    f.press(PlayKey::Discard);
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    EXPECT_TRUE(f.scrolls().empty());
    EXPECT_TRUE(f.boxes().empty());
    ASSERT_EQ(f.state.meldCount, 2);
    EXPECT_EQ(f.state.meldTable[static_cast<size_t>(older)], ",0910;1,1010;1,1110;1#3000");
    EXPECT_EQ(entryCount(f.state.meldTable[2]), 4);
    EXPECT_EQ(f.state.meldTable[2].substr(0, 28), ",0510;2,0610;2,0710;2,0810;2");
    EXPECT_FALSE(f.inHand(code(2, D)));
    EXPECT_EQ(f.state.deck[static_cast<size_t>(f.state.discardTop)], code(2, D));
    EXPECT_EQ(f.handCount(), 1);  // the K of hearts
}

// Keys go the same way as drops: what the rules refuse comes back with the
// same messages, and nothing moves without a key that chooses.
TEST(KeyboardPlay, RefusalsAndLockedKeys) {
    struct Case {
        const char* name;
        std::function<void(RuleSettings&)> rules;
        std::vector<int> hand;
        std::vector<int> marks;
        std::string message;  // a scroll shown, "" none
    };
    const Case cases[] = {
        {"51 points not reached",
         [](RuleSettings& r) { r.firstMeld51 = 1; },
         {code(2, S), code(3, S), code(4, S), code(9, H)},
         {code(2, S), code(3, S), code(4, S)},
         "You need 51 points to make"},
        {"must keep a card to discard",
         [](RuleSettings& r) { r.mustDiscardToEnd = 1; },
         {code(9, S)},
         {code(9, S)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyTurn f;
        c.rules(f.settings.rules);
        f.resize();
        f.hand(c.hand);
        skipDraw(f);
        for (int card : c.marks) f.markCard(card);
        f.press(PlayKey::Meld);
        f.then([&f, &c] {
            for (int card : c.hand) EXPECT_TRUE(f.inHand(card));
            EXPECT_EQ(f.state.meldCount, 0);
            if (!c.message.empty()) {
                ASSERT_FALSE(f.scrolls().empty());
                EXPECT_EQ(f.scrolls().front().rfind(c.message, 0), 0u);
            }
            // Locked input (a computer turn): no key chooses or moves anything.
            f.game->inputLocked = true;
            const KeyboardPlay before = f.input.keys;
            for (PlayKey k : {PlayKey::Right, PlayKey::Mark, PlayKey::Meld, PlayKey::Discard,
                              PlayKey::Knock, PlayKey::Down})
                EXPECT_FALSE(playKey(f.input, *f.game, k));
            EXPECT_EQ(f.input.pickedCard, 0);
            EXPECT_EQ(f.input.keys.handPosition, before.handPosition);
            f.game->inputLocked = false;
        });
        f.run();
    }
}

TEST(KeyboardPlay, KalukiJokerSwapByKey) {
    KeyTurn f;
    applyVariantDefaults(f.settings.rules, kVariantKaluki, nullptr);
    f.settings.rules.players = 2;
    f.resize();
    f.state.firstMeldDone[static_cast<size_t>(f.h())] = 1;
    const int joker = code(17, 5);
    f.hand({code(6, S), code(2, C), code(11, D)});
    f.meld(",0510;1,0619;1*1750,0710;1#200");
    skipDraw(f);
    f.answer(MsgAnswer::Yes);
    f.markCard(code(6, S));
    f.meldCursor(1);
    f.press(PlayKey::LayOff);
    f.cursorOn(code(11, D));
    f.press(PlayKey::Discard);
    EXPECT_EQ(f.run(), HumanTurnEnd::Done);
    ASSERT_EQ(f.boxes().size(), 1u);
    EXPECT_EQ(f.boxes()[0],
              "You may replace the Joker which is in the Meld.   Would you like to do this?");
    EXPECT_EQ(f.state.meldTable[1], ",0510;1,0610;2,0710;1#200");
    EXPECT_TRUE(f.inHand(joker));
}

// ---------------------------------------------------------------------------
// Whole hands: the human seat is played by keys chosen from the hand's best
// arrangement (the computer's own search) against the computer players.

TEST(KeyboardPlay, WholeHandsWithKeysOnly) {
    struct Case {
        const char* name;
        int variant;
        int players;
    };
    const Case cases[] = {
        {"Rummy", kVariantRummy, 3}, {"Gin Rummy", kVariantGin, 2}, {"Kaluki", kVariantKaluki, 3}};
    for (const Case& c : cases) {
        KeyHand::Seen seen;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            KeyHand hand(seed * 104729u, c.variant, c.players);
            EXPECT_EQ(playHand(*hand.game), HandOutcome::Scored);
            seen.meldTurns += hand.seen.meldTurns;
            seen.layOffs += hand.seen.layOffs;
            seen.knocks += hand.seen.knocks;
            seen.finishes += hand.seen.finishes;
            // Joker swaps offered (and taken: every question is answered Yes).
            seen.swaps += static_cast<int>(
                std::count_if(hand.table.log.begin(), hand.table.log.end(), [](const auto& shown) {
                    return shown.text.rfind("You may replace the Joker", 0) == 0;
                }));
            if (HasFailure()) return;
        }
        SCOPED_TRACE(c.name);
        // The keys got through every kind of step the hands offered.
        EXPECT_GT(seen.meldTurns, 0);
        if (c.variant == kVariantGin) {
            EXPECT_GT(seen.knocks, 0);
            EXPECT_GT(seen.finishes, 0);
        } else {
            EXPECT_GT(seen.layOffs, 0);
        }
        if (c.variant == kVariantKaluki) {
            EXPECT_GT(seen.swaps, 0);
        }
    }
}

}  // namespace
}  // namespace rummy::test
