// The order in which the human player's cards are laid out.
#pragma once

#include "core/game_state.h"
#include "core/settings.h"
#include "port/table_port.h"

namespace rummy {

// Recomputes displayOrder for the human hand from `handOrder` and redraws the
// hand (mode 4); with no ordering the order is the slot order, no redraw.
void sortHand(GameState& state, TablePort& table, int handOrder);

}  // namespace rummy
