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
// right edge closes up a tenth at a time (a step at least) until that card
// stays on the table. True when it did (the pile is then drawn again). The
// game calls this as a card goes on the pile and when the table's size or
// the cards' size changes; the table draws the pile as it is.
inline bool narrowPileSpacing(TableLayout& layout, int pileLeft, int above) {
    bool narrowed = false;
    while (layout.pileSpacing > 0 &&
           pileLeft + layout.cardWidth + above * layout.pileSpacing > layout.tableWidth) {
        const int closer = static_cast<int>(std::nearbyint(0.9 * layout.pileSpacing));
        layout.pileSpacing = closer < layout.pileSpacing ? closer : layout.pileSpacing - 1;
        narrowed = true;
    }
    return narrowed;
}

// A review spreads the pile it replays: as in play when any card of the pile
// may be picked up, 150 design twips apart otherwise.
inline int reviewPileSpacing(const TableLayout& layout, bool pickFromPile) {
    return pickFromPile ? layout.pileSpacing
                        : static_cast<int>(std::nearbyint(150.0 * layout.scaleY));
}

}  // namespace rummy
