// Self-play hands that can no longer change. With the computer in every
// seat a hand can settle into a loop: every player holds only low cards that
// meld with nothing, every card drawn outranks them and is thrown straight
// back, and since the stock and the pile always hold the same cards between
// them the stock never runs out. Such a hand is ended at a stock turn-over
// as if the stock had run out.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/rules.h"

namespace rummy {

// Turn-overs with nothing changed after which a self-play hand is frozen.
constexpr int kFrozenTurnOvers = 25;

// What the turn-overs of one hand have seen.
struct FrozenWatch {
    std::string lastTable;  // the hands and melds at the last turn-over
    int unchangedTurnOvers = 0;

    void reset() {
        lastTable.clear();
        unchangedTurnOvers = 0;
    }
};

// True when no card outside the hands (stock and pile) can be laid off on a
// meld, nor melded with two cards of one hand, and every such card outranks
// every card held (so each is discarded as soon as it is drawn). Errs
// towards false where unsure.
bool handCannotChange(const GameState& state, const RuleSettings& rules);

// The hands (each as a sorted set of cards) and the melds as one string.
std::string tableImage(const GameState& state);

// Called at every stock turn-over of a self-play hand, before the pile is
// turned: true when the hand is frozen, by handCannotChange or by
// kFrozenTurnOvers turn-overs in a row finding the hands and melds as
// they were.
bool frozenAtTurnOver(const GameState& state, const RuleSettings& rules, FrozenWatch& watch);

}  // namespace rummy
