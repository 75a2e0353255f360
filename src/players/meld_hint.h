// The "Suggest a Meld" hint: the best plan for the human hand, in words.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/rules.h"
#include "players/arrangement.h"
#include "port/table_port.h"

namespace rummy {

struct MeldHint {
    std::string text;
    std::string title;
};

// The message for an arrangement of the human player's hand (pure text work;
// the hand is read as it stands).
MeldHint meldHintText(const GameState& state, const RuleSettings& rules,
                      const Arrangement& arrangement);

// Runs the search for the human player (mustDiscardToEnd, no card of
// interest, mode 0) and builds the message. Nothing in the game changes.
MeldHint meldHint(GameState& state, const RuleSettings& rules, TablePort* port = nullptr);

}  // namespace rummy
