// How a card of a hand relates to the rest of the table: melds it can be laid
// off on, wild cards it can win back, its neighbours in the hand, the copies
// still to be had, and whether the discard pile would meld it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/rules.h"
#include "players/meld_summary.h"

namespace rummy {

// Number of the first meld on the table that the card in the slot can be laid
// off on, 0 when none. What reading each meld string gave is kept for the
// next call while the string stays the same (reading sorts the string; a
// meld read before is left as that read left it). A wild card goes to the first meld that stays
// valid with it (meld 1 whenever that holds; a wild two repeats a suit in a group under
// seriesDifferentSuits, and a run from Ace to King has no room).
int findLayOffMeld(GameState& state, const RuleSettings& rules, int player, int slot);

// findLayOffMeld for many cards of a hand in a row: each meld's string is
// compared with its last reading once until tableChanged(), not once per
// card asked. Call tableChanged() whenever a meld string may have changed
// (a card laid off, a meld made).
class LayOffFinder {
  public:
    LayOffFinder(GameState& state, const RuleSettings& rules);
    // findLayOffMeld(state, rules, player, slot).
    int find(int player, int slot);
    // meldInfo of meld m (1..meldCount), kept like find's readings while
    // the meld's text stays the same.
    const MeldInfo& info(int m);
    void tableChanged();

    struct Cache;  // the readings of the thread, kept by the implementation

  private:
    // Meld m's summary, its string compared at most once per finder and
    // table change.
    const MeldSummary& current(int m);

    GameState& state_;
    const RuleSettings& rules_;
    Cache& cache_;
    std::uint32_t epoch_ = 0;
};

// The wild card's part of findLayOffMeld.
int wildLayOffMeld(const GameState& state, const RuleSettings& rules, int player, int slot);

// Card code of the valued wild card in meld m that the card in the slot may
// replace (the wild card's own code: a joker or a wild two), 0 when none.
int wildSwapTarget(GameState& state, const RuleSettings& rules, int player, int slot, int m);

class LiveCards;

// Other cards of the hand that are neighbours of the card in the slot (same
// rank, or same suit one rank apart) while copies of what it needs are live.
int connections(const GameState& state, const RuleSettings& rules, int player, int slot);
// The same with the live counts of a LiveCards of the same state.
int connections(const GameState& state, const RuleSettings& rules, int player, int slot,
                const LiveCards& live);

// Copies of card (rank, suit) not yet seen on the table or taken from the
// pile by another player: packs minus those seen. With rank 0 the short codes
// 10 + suit, 20 + suit, 30 + suit and 40 + suit are counted (the aces to
// fours of that suit), against 4 * packs.
int liveCount(const GameState& state, const RuleSettings& rules, int rank, int suit, int player);

// liveCount for many cards while the table and the picks stay as they are:
// the codes seen are counted once.
class LiveCards {
  public:
    LiveCards(const GameState& state, const RuleSettings& rules, int player);
    // liveCount(state, rules, rank, suit, player).
    int count(int rank, int suit) const;

  private:
    static constexpr int kCodes = 256;  // short codes rank * 10 + suit counted
    const GameState& state_;
    const RuleSettings& rules_;
    int player_;
    std::array<int, kCodes> seen_{};
};

// Nonzero when the card in the slot would form a meld, or the start of one,
// with the cards of the discard pile (only under pickFromPile). The hand is
// replaced for a moment by the pile and restored.
int pileMeld(GameState& state, const RuleSettings& rules, int player, int slot);

}  // namespace rummy
