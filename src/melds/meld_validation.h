// Whether a meld is legal, and what its wild cards stand for.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy {

// meldType values.
constexpr int kMeldInvalid = 0;
constexpr int kMeldGroup = 1;
constexpr int kMeldSequence = 2;
constexpr int kMeldUndetermined = 3;  // meldInfo only: fewer than two natural cards
// highEnd of a sequence closed above by an ace played high (aceRun 2).
constexpr int kClosedAboveAce = 20;

// Sorts meld m (mode 2) and classifies it: 0 invalid, 1 group, 2 sequence.
// lowEnd/highEnd receive the run's ends (a group's rank for both). With
// partialCheck, fewer than three placed cards are accepted when consistent.
int validateMeld(GameState& state, const RuleSettings& rules, int m, int& lowEnd, int& highEnd,
                 bool partialCheck);
int validateMeldString(std::string& meld, const RuleSettings& rules, int& lowEnd, int& highEnd,
                       bool partialCheck);

// Gives every wild card of meld m the card it stands for (rewriting it as a
// valued wild entry). A meld without wild cards is left untouched. A wild
// card that has no legal place (it would become rank 0) stays unvalued.
// Mode 0 re-sorts the meld with display at the end.
void valueWildCards(GameState& state, const RuleSettings& rules, TablePort& port, int m, int mode);
// Mode 2 on a bare meld string.
void valueWildCardsString(std::string& meld, const RuleSettings& rules);

// Sum of meldPoints of `player` over every meld on the table.
int firstMeldValue(GameState& state, const RuleSettings& rules, int player);
// The 51-point first meld is met.
bool firstMeld51Met(GameState& state, const RuleSettings& rules, int player);

// The two-series rule: at least two groups (series melds), at least one of
// them natural (without a wild card).
bool twoSeriesMet(int groups, int naturalGroups);
// True when the meld string holds no wild card, valued or not.
bool isNaturalMeld(const std::string& meld);

}  // namespace rummy
