/*
 * Applies a card move to the hand slots and deck array only; moveCard adds the history and the
 * display.
 */
#include "port/card_move.h"

#include <cstdint>

#include "core/hand_slots.h"

namespace rummy {

void moveInTables(GameState& s, const CardMove& m) {
    // Emptied only while the slot still holds this card.
    if (m.from.inHand() && slotCode(s, m.from.location, m.from.index) == m.code)
        emptySlot(s, m.from.location, m.from.index);
    const auto cell = static_cast<size_t>(m.to.index);
    if (m.to.inHand()) {
        fillSlot(s, m.to.location, m.to.index, m.code);
    } else if (m.to.location == kPlaceDiscard && cell < s.deck.size()) {
        s.deck[cell] = static_cast<std::int16_t>(m.code);
        // The pile's top is its lowest deck index, so a lower position becomes the new top.
        if (m.to.index < s.discardTop) s.discardTop = m.to.index;
    } else if (m.to.location == kPlaceStock && cell < s.deck.size()) {
        s.deck[cell] = static_cast<std::int16_t>(m.code);
        if (m.to.index > s.stockCount) s.stockCount = m.to.index;
    }
}

}  // namespace rummy
