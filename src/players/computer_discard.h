// A computer player's knock, its first meld under the 51-point rule, the
// choice of the card to throw away and the discard itself.
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "players/computer_turn.h"
#include "port/table_port.h"

namespace rummy {

// The knock limit of a play style: knockThreshold - 2 * playStyle when that
// is more than 1, otherwise knockThreshold.
int knockLimit(int knockThreshold, int playStyle);

// Games that meld at the end of the hand: knocks (knockRequest = the plan's
// discard slot, or kKnockWithoutDiscard) and carries out the plan, or leaves
// the turn to the discard decision.
void knockDecision(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                   ComputerTurn& turn);

// Under firstMeld51 before the player's first meld: melds by plan when the
// plan puts down more than 50 points (or a discard was taken for it), else
// leaves the turn to the discard decision.
void firstMeldDecision(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                       ComputerTurn& turn);

// The slot the discard decision throws away, 0 for none: the knock's slot,
// nothing on a lay-off turn after another player's knock, otherwise the
// arrangement's discard or chooseDiscard.
int discardDecision(GameState& state, const RuleSettings& rules, int player);

// Hand slot of the card to throw away (0 for an empty hand).
int chooseDiscard(GameState& state, const RuleSettings& rules, int player);

// Moves the card of `slot` to the discard pile with its glide and its move.
void discardCard(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                 int slot);

}  // namespace rummy
