// A computer player putting cards down: the slot walk of an ordinary turn
// (and of its last turn after another player's knock) and the execution of a
// meld plan made by the arrangement search.
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "players/computer_turn.h"
#include "players/meld_plan.h"
#include "port/table_port.h"

namespace rummy {

// Melds what the hand completes, holding wild-card melds back early in the
// hand by play style, lays off, and places the last wild cards at the end of
// the hand. Leaves in turn.end how the turn ends.
void computerMeld(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                  ComputerTurn& turn);

// Carries out a meld plan step by step (swaps, new melds, lay-offs), then
// settles how the turn ends: gone out, a knock without a discard, the knock's
// slot or chooseDiscard. After a pick from within the pile the rest of the
// hand is planned and carried out once more.
void executePlan(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                 const MeldPlan& plan, ComputerTurn& turn);

// True when the hand should hold a meld that needs wild cards back: early in
// the hand (roundNumber < playStyle + 2), without firstMeld51, with more than
// 4 cards, while nobody is close to going out (the player below 8 cards or
// another player below 6).
bool holdBackWildMeld(const GameState& state, const RuleSettings& rules, int player);

// True when a wild card may be laid off: at the end of the hand, or when the
// player or any other player holds fewer than 6 - playStyle cards.
bool mayLayOffWild(const GameState& state, const RuleSettings& rules, int player);

}  // namespace rummy
