// Consistency checks of a game in progress, run by the simulator after every
// turn: every card in exactly one place, the deck's regions, the hands'
// bounds, the totals' range, and the melds on the table.
#pragma once

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/rules.h"

namespace rummy {

// One line per fault found; empty when the state is sound. builtDeck, when
// given, is the deck as buildDeck makes it under these rules (entries
// 0..totalCards), so that a caller checking every turn builds it once; it is
// built here when null or of another size.
std::vector<std::string> checkInvariants(const GameState& state, const RuleSettings& rules,
                                         const std::vector<std::int16_t>* builtDeck = nullptr);

// What countInvalidMelds found for each meld of the table last time, for a
// caller that checks every turn under the same rules: a meld whose text has
// not changed is not validated again.
struct MeldCheckMemo {
    std::vector<std::string> texts;  // by meld
    std::vector<char> valid;
};

// Melds on the table that validateMeld rejects (an empty meld counts); with
// `faults`, one line per such meld is added there.
int countInvalidMelds(const GameState& state, const RuleSettings& rules,
                      std::vector<std::string>* faults = nullptr, MeldCheckMemo* memo = nullptr);

}  // namespace rummy
