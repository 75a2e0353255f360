// Building the deck and dealing a hand.
#pragma once

#include "core/game_state.h"
#include "core/rules.h"

namespace rummy {

// Fills deck(1..totalCards) in pack order.
void buildDeck(GameState& state, const RuleSettings& rules);

// Builds the deck, deals cardsDealt cards to every player from random deck
// positions, turns up one card and scatters the rest into the stock. The
// upcard ends as the only card of the discard pile. The hands must be empty.
void shuffleAndDeal(GameState& state, const RuleSettings& rules);

}  // namespace rummy
