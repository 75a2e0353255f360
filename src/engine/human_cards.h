// Small operations on the human player's cards shared by the parts of the
// human turn: reading and filling slots, image controls, table places and
// the sound cues chosen at random.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy::human {

inline int controlOf(const RuleSettings& rules, int code) {
    return cardImageIndex(codeRank(code), codeSuit(code), codePack(code), rules.useJokers != 0);
}

inline int slotCode(const GameState& s, int player, int slot) {
    const int rank = s.handRank(player, slot);
    return rank == 0 ? 0 : makeCode(rank, s.handSuit(player, slot), s.handPack(player, slot));
}

inline void fillSlot(GameState& s, int player, int slot, int code) {
    s.handRank(player, slot) = static_cast<std::int16_t>(codeRank(code));
    s.handSuit(player, slot) = static_cast<std::int16_t>(codeSuit(code));
    s.handPack(player, slot) = static_cast<std::int16_t>(codePack(code));
}

// The slot keeps the card's short code in handSuit (and its pack digit), so
// that a card taken back finds its way home.
inline void emptySlot(GameState& s, int player, int slot) {
    const int rank = s.handRank(player, slot);
    if (rank == 0) return;
    s.handSuit(player, slot) = static_cast<std::int16_t>(shortCode(rank, s.handSuit(player, slot)));
    s.handRank(player, slot) = 0;
}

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

// Top of row `row` of a meld column of `rows` cards.
inline int meldRowTop(const GameState& s, int row, int rows) {
    return s.layout.meldRowTop(row, rows);
}

// Steps of a glide of the human player's cards.
inline int humanSteps(TablePort& table) {
    return 3 * (22 - table.preferences().moveSpeed);
}

// Lines joined with CR LF, as the scroll box shows them.
inline std::string scrollText(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace rummy::human
