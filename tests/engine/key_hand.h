// The human seat played by keys only, chosen from the hand's best
// arrangement (the computer's own search), against the computer players on
// the headless table: whole hands of any variant.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>

#include "core/rules.h"
#include "engine/game.h"
#include "engine/human_turn.h"
#include "engine/invariants.h"
#include "engine/keyboard_play.h"
#include "engine/table_input.h"
#include "players/arrangement.h"
#include "players/card_usefulness.h"
#include "players/computer_player.h"
#include "port/table_port.h"

namespace rummy::test {

// Key presses that bring the hand cursor onto a card / the meld cursor onto
// a meld (the keys, not the fields, move them).
inline void cursorToSlot(TableInput& input, Game& game, int slot) {
    // Home first puts the cursor at a known start before stepping right. The loop stops after
    // kMaxHandSlots presses, so a slot the cursor never reaches ends the loop with the cursor
    // wherever the last Right press left it.
    playKey(input, game, PlayKey::Home);
    for (int i = 0; i < kMaxHandSlots && cursorSlot(input, game) != slot; ++i)
        playKey(input, game, PlayKey::Right);
}
// No reset key is pressed first, so how many Down presses are needed depends on where the meld
// cursor already stands. The bound of meldCount + 2 presses ends the loop if m is never reached.
inline void cursorToMeld(TableInput& input, Game& game, int m) {
    for (int i = 0; i <= game.state.meldCount + 1 && input.keys.meld != m; ++i)
        playKey(input, game, PlayKey::Down);
}

// Every idle moment of the game becomes one chance for the scripted human to press keys. KeyHand
// points act at its poll, and idle runs it after the base class's own idle work.
class KeyTable : public HeadlessTable {
  public:
    std::function<void()> act;
    // Counts every idle call. KeyHand's serviceRequests aborts the hand once this passes 20000, so
    // a plan that never advances cannot hang the test.
    int polls = 0;
    KeyTable() {
        // Yes to every question but "try again" (a 51-point first meld
        // short of its points under wildAsReplaced): the player goes ahead.
        answer = [](const std::string&, const std::string& title, MsgButtons buttons) {
            // Only Yes/No questions are answered by title; any other message box is simply
            // acknowledged with Ok.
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
    // These are tallies of the kinds of step the key player took in one hand. The whole-hand test
    // sums them over all seeds to check that each kind happened at least once; it fills swaps
    // itself by counting offers in the table log.
    struct Seen {
        int meldTurns = 0;
        int layOffs = 0;
        int knocks = 0;
        int finishes = 0;
        int swaps = 0;
    };

    // Rules are set before sizeTables so the tables match the player count, and Kaluki keeps its
    // own deal size while other variants deal 7. Sound and display time are zeroed so nothing
    // waits, and the log is kept because scroll counting reads it. Seats 1 to players-1 get
    // computer players, while the human's turns go through player's hook.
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
        // This aborts the hand after 20000 idle polls, which bounds a hand that stops making
        // progress.
        game->serviceRequests = [this](bool) {
            return table.polls > 20000 ? Checkpoint::AbortHand : Checkpoint::Continue;
        };
        // The scroll count is recorded here so plan can tell that a scroll appeared during this
        // turn, meaning a meld was refused.
        game->beforeTurn = [this](Game&) {
            tries = 0;
            scrollsAtTurnStart = scrollCount();
        };
        // Human turns that melded anything are counted. After every turn, by any player, the table
        // must hold no invalid meld and break no invariant.
        game->afterTurn = [this](Game&) {
            if (state.currentPlayer == state.humanPlayer() && state.meldedThisTurn != 0)
                ++seen.meldTurns;
            EXPECT_EQ(countInvalidMelds(state, settings.rules), 0);
            for (const auto& fault : checkInvariants(state, settings.rules)) ADD_FAILURE() << fault;
        };
        table.act = [this] { poll(); };
        table.follow(state, settings.rules);
    }

    // This counts scrolls over the whole hand's log, not just this turn. It is only meaningful
    // when compared with scrollsAtTurnStart.
    int scrollCount() const {
        return static_cast<int>(std::count_if(table.log.begin(), table.log.end(), [](auto& s) {
            return s.kind == HeadlessTable::Shown::Scroll;
        }));
    }
    void key(PlayKey k) { playKey(input, *game, k); }

    // Keys go in only when the game is waiting on the human, with nothing picked or moving. Queued
    // keys come first, one per poll, so a Meld or LayOff press arrives on the poll after its marks
    // and cursor moves. Next comes the draw key, and only then a fresh plan.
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

    // A slot of 0 means the arrangement named no discard, so the card under the cursor is
    // discarded.
    void discard(int slot) {
        if (slot == 0) slot = cursorSlot(input, *game);
        cursorToSlot(input, *game, slot);
        key(PlayKey::Discard);
    }

    // The best arrangement is searched again on every call, so after each meld or lay-off the next
    // step comes from the current hand. In knock-first play the player knocks at most once per
    // turn. For example, with deadwood 8 and a threshold of 10, the first call knocks and sets
    // tries to 1; a later call in the same turn discards instead.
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
        // Only the first step of the plan is acted on. The state it leaves is re-planned on the
        // next poll, and the cap of 30 tries ends melding if the steps never run out.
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
                    // A swap names its meld directly, while a lay-off asks findLayOffMeld. A
                    // result of 0 breaks out of the switch to the finish or discard below.
                    const int m = step.kind == PlanStepKind::Swap
                                      ? step.meld
                                      : findLayOffMeld(state, r, h, step.slot);
                    if (m == 0) break;
                    cursorToSlot(input, *game, step.slot);
                    key(PlayKey::Mark);
                    cursorToMeld(input, *game, m);
                    // Only lay-offs are counted here. Joker swaps are counted by the test from the
                    // offers in the log.
                    if (step.kind == PlanStepKind::LayOff) ++seen.layOffs;
                    pending.push_back([this] { key(PlayKey::LayOff); });
                    return;
                }
            }
        }
        // The Knock key finishes the turn, either when another player has knocked or when a knock
        // request is pending after a knock.
        if (layOffTurn || (state.knockRequest != 0 && state.knocker != 0)) {
            ++seen.finishes;
            key(PlayKey::Knock);  // Finish
            return;
        }
        // An empty hand has nothing to discard, so no discard key is pressed.
        if (state.cardsInHand(h) > 0) discard(a.discardSlot);
    }

    GameState state;
    Settings settings;
    KeyTable table;
    TableInput input;
    HumanPlayer player;
    // Only indices 1 to players-1 are wired into the game.
    std::array<ComputerSeat, 6> seats;
    std::unique_ptr<Game> game;
    std::deque<std::function<void()>> pending;
    int tries = 0;
    int scrollsAtTurnStart = 0;
    Seen seen;
};

}  // namespace rummy::test
