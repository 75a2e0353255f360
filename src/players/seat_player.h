// How the turn cycle hands a turn to the player in a seat. A computer turn is
// three steps (draw, meld, discard) with the engine's pause between the draw
// and the meld step; after another player's knock the seat gets one lay-off
// step instead. The computer players implement this; the human seat is a
// separate hook (HumanTurn in engine/game.h).
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy {

class SeatPlayer {
  public:
    virtual ~SeatPlayer() = default;

    // Takes the turn's card(s) from the stock or the discard pile: the card
    // goes into the lowest empty slot, is glided and recorded. Called after
    // the stock check; never when the stock is empty. Any per-turn values of
    // the draw (such as the takeDiscardFirst second draw) start fresh here.
    virtual void draw(GameState& state, const RuleSettings& rules, TablePort& table) = 0;

    // After the pause that follows the draw: the knock and first-meld
    // decisions, melding and laying off. A knock is declared by setting
    // state.knockRequest (a hand slot, or kKnockWithoutDiscard).
    virtual void meld(GameState& state, const RuleSettings& rules, TablePort& table) = 0;

    // Ends the turn: discards the card in knockRequest when knocking (none
    // for kKnockWithoutDiscard), otherwise the chosen card. A hand emptied by
    // melding discards nothing.
    virtual void discard(GameState& state, const RuleSettings& rules, TablePort& table) = 0;

    // The last turn after another player's knock: melds and lays off only.
    // The engine has already set the player's bit in layOffDone and shown
    // the hand face up.
    virtual void layOff(GameState& state, const RuleSettings& rules, TablePort& table) = 0;
};

}  // namespace rummy
