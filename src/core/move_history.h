// The move history: one entry per card movement of the hand.
#pragma once

#include "core/game_state.h"

namespace rummy {

// Appends one entry (ignored once the history is full). A move into the
// human hand also puts the card's slot at the end of the display order;
// `handOrdering` says whether the human hand is kept ordered.
void recordMove(GameState& state, int card, int toLocation, int toPlace, int fromLocation,
                int fromPlace, int left, int top, bool handOrdering);

// Takes back the latest move of `card` (a meld recalled to the hand before
// the turn ends): its entry goes and the later ones close up.
void forgetLatestMove(GameState& state, int card);

// Meld m has gone and the melds above it have moved down one place: the
// moves to and from them follow.
void meldsMovedDown(GameState& state, int m);

// True when the card is in the unbroken run of latest entries whose source or
// destination is the human hand.
bool movedThisTurn(const GameState& state, int card);

// A place in the history: location + placeIndexStep * index.
constexpr int placeIndexStep = 100;
constexpr int placeCode(int location, int index) {
    return location + placeIndexStep * index;
}
constexpr int placeLocation(int code) {
    return code % placeIndexStep;
}
constexpr int placeIndex(int code) {
    return code / placeIndexStep;
}

}  // namespace rummy
