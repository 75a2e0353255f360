// What the lay-off and swap tests need to know about one meld on the table,
// read once from its string so that the search can test many cards against
// it without parsing the string again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/rules.h"
#include "melds/meld_table.h"

namespace rummy {

struct MeldSummary {
    static constexpr int kMaxValuedWilds = 32;

    MeldInfo info;
    bool hasWild = false;   // a wild entry, valued or not
    unsigned suitMask = 0;  // suit digits of all entries (a valued wild by its represented suit)
    int valuedWilds = 0;
    // Valued wild cards in meld order: represented rank and suit, own code.
    std::array<std::uint8_t, kMaxValuedWilds> wildRank{};
    std::array<std::uint8_t, kMaxValuedWilds> wildSuit{};
    std::array<std::int16_t, kMaxValuedWilds> wildCode{};
};

// Reads meld string `meld` (meldInfo sorts it, as it always does).
void summarizeMeld(std::string& meld, const RuleSettings& rules, MeldSummary& out);

// Whether a natural card (rank, suit) can be laid off on the meld.
bool acceptsLayOff(const MeldSummary& meld, const RuleSettings& rules, int rank, int suit);

// The own code of the valued wild card a natural card (rank, suit) may
// replace in the meld, 0 when none.
int swapTargetCode(const MeldSummary& meld, const RuleSettings& rules, int rank, int suit);

}  // namespace rummy
