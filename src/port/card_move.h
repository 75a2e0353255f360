// One way to move a card: from a hand slot, a meld, the discard pile or the
// stock to another of them. A move changes the tables, then the move history
// keeps it, then the table shows it; every card move of the game goes
// through moveCard, so the three never drift apart.
#pragma once

#include "core/game_state.h"
#include "core/move_history.h"
#include "port/table_port.h"

namespace rummy {

// A place a card can be. `location` is the move history's: a player 1..6
// (index: the hand slot), kPlaceMeld (the meld number), kPlaceDiscard or
// kPlaceStock (the deck position).
struct CardSpot {
    int location = 0;
    int index = 0;

    static constexpr CardSpot handSlot(int player, int slot) { return {player, slot}; }
    static constexpr CardSpot meld(int m) { return {kPlaceMeld, m}; }
    static constexpr CardSpot pile(int position) { return {kPlaceDiscard, position}; }
    static constexpr CardSpot stock(int position) { return {kPlaceStock, position}; }

    constexpr bool inHand() const { return location >= kPlaceHandFirst && location < kPlaceMeld; }
};

struct CardMove {
    int code = 0;     // the card
    int control = 0;  // its picture (a computer's stock card travels as the face-down card)
    CardSpot from;
    CardSpot to;
    TablePoint kept{};  // the point the move history keeps (a meld row, the drag origin)
};

// The tables' part of a move: the card leaves its hand slot (when the slot
// still holds it: a swap may already have put the won card there) and goes
// into the hand slot, or onto the deck position of the pile or the stock,
// it is moved to. A meld's string and the cards lifted off the pile or the
// stock are the caller's: a meld orders its own entries, and a take from
// within the pile lifts several cards at once.
void moveInTables(GameState& state, const CardMove& move);

// Moves the card in the tables, keeps the move in the history, then lets
// `show` bring the table in line (a glide, a place, a hide). The picture comes
// last because where a card joins the human hand follows the display order
// the history gives it. `handKeptInOrder`: the player's hand-order preference.
template <class Show>
void moveCard(GameState& state, bool handKeptInOrder, const CardMove& move, Show&& show) {
    moveInTables(state, move);
    recordMove(state, move.control, move.to.location, move.to.index, move.from.location,
               move.from.index, move.kept.left, move.kept.top, handKeptInOrder);
    show();
}

// The same with the hand order the table shows with.
template <class Show>
void moveCard(GameState& state, TablePort& port, const CardMove& move, Show&& show) {
    moveCard(state, port.preferences().handKeptInOrder(), move, show);
}

}  // namespace rummy
