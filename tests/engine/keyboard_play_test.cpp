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
#include "melds/meld_entry.h"
#include "players/arrangement.h"
#include "players/card_usefulness.h"
#include "players/computer_player.h"

namespace rummy::test {
namespace {

constexpr int S = 1, C = 2, D = 3, H = 4;

// Key presses that bring the hand cursor onto a card / the meld cursor onto
// a meld (the keys, not the fields, move them).
void cursorToSlot(TableInput& input, Game& game, int slot) {
    playKey(input, game, PlayKey::Home);
    for (int i = 0; i < kMaxHandSlots && cursorSlot(input, game) != slot; ++i)
        playKey(input, game, PlayKey::Right);
}
void cursorToMeld(TableInput& input, Game& game, int m) {
    for (int i = 0; i <= game.state.meldCount + 1 && input.keys.meld != m; ++i)
        playKey(input, game, PlayKey::Down);
}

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

class KeyTable : public HeadlessTable {
  public:
    std::function<void()> act;
    int polls = 0;
    KeyTable() {
        // Yes to every question but "try again" (a 51-point first meld
        // short of its points under wildAsReplaced): the player goes ahead.
        answer = [](const std::string&, const std::string& title, MsgButtons buttons) {
            if (buttons != MsgButtons::YesNo) return MsgAnswer::Ok;
            return title == "Keep going, then discard" ? MsgAnswer::No : MsgAnswer::Yes;
        };
    }
    void idle() override {
        HeadlessTable::idle();
        ++polls;
        if (act) act();
    }
};

struct KeyHand {
    struct Seen {
        int meldTurns = 0;
        int layOffs = 0;
        int knocks = 0;
        int finishes = 0;
        int swaps = 0;
    };

    KeyHand(unsigned seed, int variant, int players) : state(seed), player(input) {
        applyVariantDefaults(settings.rules, variant, nullptr);
        settings.rules.players = players;
        if (variant != kVariantKaluki) settings.rules.cardsDealt = 7;
        settings.prefs.soundChoice = 0;
        table.prefs.soundChoice = 0;
        table.prefs.displayTime = 0;
        table.keepLog = true;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        game = std::make_unique<Game>(state, settings, table);
        for (int p = 1; p < players; ++p) game->seats[static_cast<size_t>(p)] = &seats[p];
        game->humanTurn = player.hook();
        game->serviceRequests = [this](bool) {
            return table.polls > 20000 ? Checkpoint::AbortHand : Checkpoint::Continue;
        };
        game->beforeTurn = [this](Game&) {
            tries = 0;
            scrollsAtTurnStart = scrollCount();
        };
        game->afterTurn = [this](Game&) {
            if (state.currentPlayer == state.humanPlayer() && state.meldedThisTurn != 0)
                ++seen.meldTurns;
            EXPECT_EQ(countInvalidMelds(state, settings.rules), 0);
            for (const auto& fault : checkInvariants(state, settings.rules)) ADD_FAILURE() << fault;
        };
        table.act = [this] { poll(); };
        table.follow(state, settings.rules);
    }

    int scrollCount() const {
        return static_cast<int>(std::count_if(table.log.begin(), table.log.end(), [](auto& s) {
            return s.kind == HeadlessTable::Shown::Scroll;
        }));
    }
    void key(PlayKey k) { playKey(input, *game, k); }

    void poll() {
        if (game->inputLocked || input.pickedCard != 0 || input.cardInProgress) return;
        if (!pending.empty()) {
            auto next = std::move(pending.front());
            pending.pop_front();
            next();
            return;
        }
        if (drawExpected(input)) {
            keyReleased(input, *game, TableKey::S);
            return;
        }
        plan();
    }

    void discard(int slot) {
        if (slot == 0) slot = cursorSlot(input, *game);
        cursorToSlot(input, *game, slot);
        key(PlayKey::Discard);
    }

    void plan() {
        const RuleSettings& r = settings.rules;
        const int h = state.humanPlayer();
        const bool layOffTurn = state.knocker != 0 && state.knocker != h;
        const Arrangement a =
            bestArrangement(state, r, h, r.mustDiscardToEnd != 0, 0, kSearchNormal);
        if (r.meldAtEnd == kMeldAtEndKnockFirst && !layOffTurn && state.knockRequest == 0 &&
            state.knocker == 0) {
            if (a.deadwood <= state.knockThreshold && tries == 0) {
                ++tries;
                ++seen.knocks;
                key(PlayKey::Knock);
            } else {
                discard(a.discardSlot);
            }
            return;
        }
        // A refused meld (its scroll) or too many tries: stop melding.
        const auto steps = a.plan.steps();
        if (!steps.empty() && ++tries < 30 && scrollCount() == scrollsAtTurnStart) {
            const PlanStep& step = steps.front();
            switch (step.kind) {
                case PlanStepKind::NewMeld:
                    for (int slot : step.slots) {
                        cursorToSlot(input, *game, slot);
                        key(PlayKey::Mark);
                    }
                    pending.push_back([this] { key(PlayKey::Meld); });
                    return;
                case PlanStepKind::LayOff:
                case PlanStepKind::Swap: {
                    const int m = step.kind == PlanStepKind::Swap
                                      ? step.meld
                                      : findLayOffMeld(state, r, h, step.slot);
                    if (m == 0) break;
                    cursorToSlot(input, *game, step.slot);
                    key(PlayKey::Mark);
                    cursorToMeld(input, *game, m);
                    if (step.kind == PlanStepKind::LayOff) ++seen.layOffs;
                    pending.push_back([this] { key(PlayKey::LayOff); });
                    return;
                }
            }
        }
        if (layOffTurn || (state.knockRequest != 0 && state.knocker != 0)) {
            ++seen.finishes;
            key(PlayKey::Knock);  // Finish
            return;
        }
        if (state.cardsInHand(h) > 0) discard(a.discardSlot);
    }

    GameState state;
    Settings settings;
    KeyTable table;
    TableInput input;
    HumanPlayer player;
    std::array<ComputerSeat, 6> seats;
    std::unique_ptr<Game> game;
    std::deque<std::function<void()>> pending;
    int tries = 0;
    int scrollsAtTurnStart = 0;
    Seen seen;
};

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
