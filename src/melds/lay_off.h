// Laying a card off on a meld, and swapping a natural card for a meld's
// wild card.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy {

// Adds card `code` of `player` to meld m (before "#" for the human player, in
// front for a computer player), values the meld's wild cards again and
// re-sorts it in display mode `mode` (0, 1 or 2). The hand is not touched.
void layOffCard(GameState& state, const RuleSettings& rules, TablePort& port, int player, int m,
                int code, int mode);

// Whether meld string `meld` is still a valid meld once card `code` of
// `player` is added to it and its wild cards are valued again (the meld
// itself is not changed). A computer player lays off only where this holds.
bool validWithCard(const std::string& meld, const RuleSettings& rules, int code, int player);

// Replaces wild card `wildCode` in meld m by the card in slot `slot` of
// `player` and puts the wild card into that slot. With animate the two cards
// glide, the scroll message announces the swap and both moves are recorded.
// Returns 1 when swapped, 0 when the slot holds no natural card or the wild
// card is not in the meld (nothing changes then).
int swapForWild(GameState& state, const RuleSettings& rules, TablePort& port, int player, int slot,
                int m, int wildCode, bool animate);

}  // namespace rummy
