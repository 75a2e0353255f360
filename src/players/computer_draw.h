// A computer player's draw: the top of the discard pile, a card deep in the
// pile with every card above it (pickFromPile), or the stock. pilePick, the
// evaluation of every pick from within the pile that the human player's picks
// use too, is declared with the human player's advice (players/human_advice.h)
// and defined in computer_draw.cpp.
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "players/computer_turn.h"
#include "port/table_port.h"

namespace rummy {

// Takes the turn's card or cards into the hand (lowest empty slots), with
// their glides and moves, and prepares the forced use of a card picked from
// within the pile in turn.forcedPlan.
void computerDraw(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                  ComputerTurn& turn);

// Whether the top card of the discard pile has a use the player can see:
// a meld on the table takes it, it fills the gap to a run on the table with a
// hand card, it forms a meld with the hand, it is wild, or the pile
// evaluation of this turn found a wild card it wins back.
bool topDiscardWanted(GameState& state, const RuleSettings& rules, int player,
                      const ComputerTurn& turn);

// True when the player may take the top discard without a use forced on it:
// no picks from within the pile, no first meld of 51 points still to make,
// a card on the pile and an empty slot for it.
bool freeChoiceOfSource(const GameState& state, const RuleSettings& rules, int player);

// A draw decided by the seat itself (only under freeChoiceOfSource when
// `topDiscard`): the top discard or the stock card goes into the lowest empty
// slot with its glide and its move. Under takeDiscardFirst a top discard is
// followed by a card from the stock.
void drawChosenSource(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                      ComputerTurn& turn, bool topDiscard);

}  // namespace rummy
