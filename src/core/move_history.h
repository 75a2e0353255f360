// The move history: one entry per card movement of the hand.
#pragma once

#include "core/game_state.h"

namespace rummy {

// Appends one entry (ignored once the history is full). A move into the
// human hand also puts the card's slot at the end of the display order;
// `handOrdering` says whether the human hand is kept ordered.
void recordMove(GameState& state, int card, int toLocation, int toPlace, int fromLocation,
                int fromPlace, int left, int top, bool handOrdering);

// True when the card is in the unbroken run of latest entries whose source or
// destination is the human hand.
bool movedThisTurn(const GameState& state, int card);

constexpr int placeLocation(int code) {
    return code % 100;
}
constexpr int placeIndex(int code) {
    return code / 100;
}

}  // namespace rummy
