// How far apart the discard pile's cards lie: spread out when any card of
// the pile may be picked up, one on another otherwise. The engine places
// and glides pile cards with these; the tables draw them the same way.
#pragma once

#include <cmath>

#include "core/game_state.h"

namespace rummy {

// The spacing at the start of a hand or after a rule change.
inline int startPileSpacing(bool pickFromPile, double scaleX) {
    return pickFromPile ? static_cast<int>(std::nearbyint(200.0 * scaleX)) : 0;
}

// Left of the pile card lying `above` places above the bottom card of the
// pile whose outline starts at `pileLeft`; an unspread pile stacks them.
inline int pileCardLeft(const TableLayout& layout, int pileLeft, int above, bool spread = true) {
    return pileLeft + above * layout.pileSpacing * (spread ? 1 : 0);
}

// A spread pile whose card `above` places up would run past the table's
// right edge closes up by a tenth. True when it did (the pile is then drawn
// again).
inline bool narrowPileSpacing(TableLayout& layout, int pileLeft, int above) {
    if (layout.pileSpacing <= 0 ||
        pileLeft + layout.cardWidth + above * layout.pileSpacing <= layout.tableWidth)
        return false;
    layout.pileSpacing = static_cast<int>(std::nearbyint(0.9 * layout.pileSpacing));
    return true;
}

}  // namespace rummy
