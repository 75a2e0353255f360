// The reviews of the cards played: the whole hand again from the deal, or
// the last moves wound back and played again. A review moves only card
// pictures through the table port; the game state is left as it was found
// and the table is laid out from it again at the end.
#pragma once

#include "engine/game.h"
#include "engine/table_input.h"

namespace rummy {

enum class ReviewMode {
    All,   // "Review CARDS played": from the deal
    Last,  // "Review LAST 6 Cards": rewind the last seven moves, play them again
};

// The scroll shown when no card of the hand has been played yet.
extern const char* const kNoCardsPlayedMessage;

// Runs a review until it ends. The caller sets the game phase around it
// (reviewFromMenu does). Throws only what the port throws; the temporary
// changes (hand order, panel, prompt) are undone first.
void reviewHand(Game& game, TableInput& input, ReviewMode mode);

// Lays out again the column of every meld standing at `left`: the cards of
// the meld that are shown at that left edge inside the meld area go to
// successive rows in meld order and come to the front. A card of none of
// these melds is only brought to the front.
void restackMeld(Game& game, int left, int card);

// Lays the whole table out from the game state: every card hidden, then the
// hands, pile, stock and melds drawn, the computer hands shown face up where
// the hand has revealed them and as backs elsewhere.
void relayTable(Game& game);

}  // namespace rummy
