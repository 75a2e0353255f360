// Reading and filling the slots of a player's hand (handRank, handSuit,
// handPack), shared by the computer players, the human turn and the reviews.
#pragma once

#include <cstdint>

#include "core/cards.h"
#include "core/game_state.h"

namespace rummy {

// Card code of the card in a hand slot (0 for an empty slot).
inline int slotCode(const GameState& s, int player, int slot) {
    const int rank = s.handRank(player, slot);
    return rank == 0 ? 0 : makeCode(rank, s.handSuit(player, slot), s.handPack(player, slot));
}

// Puts a card code into a slot.
inline void fillSlot(GameState& s, int player, int slot, int code) {
    s.handRank(player, slot) = static_cast<std::int16_t>(codeRank(code));
    s.handSuit(player, slot) = static_cast<std::int16_t>(codeSuit(code));
    s.handPack(player, slot) = static_cast<std::int16_t>(codePack(code));
}

// Empties a slot: its rank becomes 0 and handSuit keeps the card's short
// code (with its pack digit), so that a card taken back finds its way home.
inline void emptySlot(GameState& s, int player, int slot) {
    const int rank = s.handRank(player, slot);
    if (rank == 0) return;
    s.handSuit(player, slot) = static_cast<std::int16_t>(shortCode(rank, s.handSuit(player, slot)));
    s.handRank(player, slot) = 0;
}

// Lowest empty slot of the hand, 0 when every slot holds a card.
inline int lowestEmptySlot(const GameState& s, int player) {
    for (int k = 1; k <= s.handSlots; ++k)
        if (s.handRank(player, k) == 0) return k;
    return 0;
}

inline int emptySlotCount(const GameState& s, int player) {
    int n = 0;
    for (int k = 1; k <= s.handSlots; ++k)
        if (s.handRank(player, k) == 0) ++n;
    return n;
}

// The empty slot that remembers the card (its short code and pack digit),
// 0 when none does.
inline int rememberedSlot(const GameState& s, int player, int code) {
    const int sc = shortCode(codeRank(code), codeSuit(code));
    for (int k = 1; k <= s.handSlots; ++k)
        if (s.handRank(player, k) == 0 && s.handSuit(player, k) == sc &&
            s.handPack(player, k) == codePack(code))
            return k;
    return 0;
}

}  // namespace rummy
