// The table column of a new meld.
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy {

// placeNewMeld modes: 4 opens the new meld, 3 only finds its column.
constexpr int kNewMeldColumnOnly = 3;
constexpr int kNewMeldOpen = 4;

// Finds the first free column from the left (a column is taken when a meld
// stands within 100 * scaleX of it), pushes the melds that would overlap the
// new column to the right as a cascade (moving their cards), and with mode 4
// opens the new, empty meld entry meldCount + 1. Returns the column's left.
int placeNewMeld(GameState& state, const RuleSettings& rules, TablePort& table, int mode);

// The number after "#" of a meld string, or -1 when it has none.
int meldPosition(const std::string& meld);

// Moves every meld column of a table `fromWidth` twips wide to its place on
// one `toWidth` wide (the same share of the width); the cards are not moved.
void rescaleMeldColumns(GameState& state, int fromWidth, int toWidth);

}  // namespace rummy
