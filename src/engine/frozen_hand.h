// Self-play hands that can no longer change. With the computer in every
// seat a hand can settle into a loop: every player holds only low cards that
// meld with nothing, every card drawn outranks them and is thrown straight
// back, and since the stock and the pile always hold the same cards between
// them the stock never runs out. Such a hand is ended at a stock turn-over
// as if the stock had run out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/game_state.h"
#include "core/rules.h"

namespace rummy {

// Turn-overs with nothing changed after which a self-play hand is frozen.
constexpr int kFrozenTurnOvers = 25;
// Turn-overs without a meld made or changed, nor a hand grown or shrunk,
// after which a self-play hand that melds at any time is given up.
constexpr int kStalledTurnOvers = 50;

// The turns after which a self-play hand is ended as frozen whatever the
// watches below say: more than twice the longest hand that finished (a win,
// a knock or the stock run out) in the simulator's random-rules soak, 3606
// turns with four packs, so it only cuts hands that go round without end,
// and cuts them within a minute rather than hours.
constexpr int kSelfPlayTurnLimit = 8000;

// What the turn-overs of one hand have seen.
struct FrozenWatch {
    std::string lastTable;  // the hands and melds at the last turn-over
    int unchangedTurnOvers = 0;
    std::string lastMelds;  // the hand sizes and melds at the last turn-over
    int meldlessTurnOvers = 0;
    int longestMeldless = 0;
    int turnOvers = 0;
    // How often each table (hands and melds, by a hash) has been seen at a
    // turn-over.
    std::unordered_map<std::uint64_t, int> turnOverTables;
    // Turns in which nobody drew from the stock, and how often each whole
    // table (by a hash) has been seen in them.
    int lastStock = -1;
    int stocklessTurns = 0;
    std::unordered_map<std::uint64_t, int> seenTables;

    void reset() { *this = FrozenWatch{}; }
};

// True when no card outside the hands (stock and pile) can be laid off on a
// meld, nor melded with two cards of one hand, and every such card outranks
// every card held (so each is discarded as soon as it is drawn). Errs
// towards false where unsure.
bool handCannotChange(const GameState& state, const RuleSettings& rules);

// False when the natural card (rank, suit) surely does not lay off on meld
// string `meld`: a meld of natural cards takes a natural card only when all
// of them share its rank or all share its suit (a group, or a run of one
// suit); a meld with a wild card, only when one of its cards shares the
// rank or the suit (a wild card by what it stands for). A quick test before
// validWithCard, which is dear.
bool mayLayOff(std::string_view meld, int rank, int suit);

// The hands (each as a sorted set of cards) and the melds as one string.
std::string tableImage(const GameState& state);

// Called at every stock turn-over of a self-play hand, before the pile is
// turned: true when the hand is frozen, by handCannotChange or by
// kFrozenTurnOvers turn-overs in a row finding the hands and melds as they
// were, or kFrozenTurnOvers turn-overs in all finding one same table, or (melding at any time)
// kStalledTurnOvers finding the melds and the hand sizes as they were.
bool frozenAtTurnOver(const GameState& state, const RuleSettings& rules, FrozenWatch& watch);

// Called at the start of every turn of a self-play hand: true when the
// players take their cards only from the discard pile (the stock has not
// moved for a round) and the whole table (hands, melds, pile, the player to
// move) has come back to the same state kFrozenTurnOvers times. No stock
// turn-over ever comes in such a hand.
bool frozenWithoutStock(const GameState& state, FrozenWatch& watch);

}  // namespace rummy
