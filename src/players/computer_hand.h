// Small operations on a computer player's hand shared by the draw, meld and
// discard decisions: reading a slot's card, emptying a slot, saving and
// restoring a hand, and putting one card down on a meld with its glide and
// its entry in the move history.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_state.h"
#include "core/hand_slots.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy {

// Image control of the card in a hand slot.
int slotControl(const GameState& state, const RuleSettings& rules, int player, int slot);

// Number of cards in the smallest hand among the players other than `player`.
int smallestOtherHand(const GameState& state, int player);

// True while a knock or going out is being settled or declared.
inline bool knockUnderWay(const GameState& state) {
    return state.knocker != 0 || state.knockRequest != 0;
}

// One player's three hand rows, for trying something and undoing it.
struct SavedHand {
    std::vector<std::int16_t> rank, suit, pack;
};
SavedHand saveHand(const GameState& state, int player);
void restoreHand(GameState& state, int player, const SavedHand& saved);

// The meld table with its count.
struct SavedMelds {
    std::vector<std::string> table;
    int count = 0;
};
inline SavedMelds saveMelds(const GameState& state) {
    return {state.meldTable, state.meldCount};
}
inline void restoreMelds(GameState& state, const SavedMelds& saved) {
    state.meldTable = saved.table;
    state.meldCount = saved.count;
}

// Where a card leaves or joins the player's hand on the table.
TablePoint handOriginOf(TablePort& table, int player);

// Puts the card of a hand slot onto meld `meld` the way a computer player
// does: its entry goes in front of the meld string, the slot is emptied, the
// move is recorded and the card glides to row `row` of the meld's column.
// The caller brings the meld in order afterwards.
void cardToMeld(GameState& state, const RuleSettings& rules, TablePort& table, int player, int slot,
                int meld, int row);

}  // namespace rummy
