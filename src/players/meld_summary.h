// What the lay-off and swap tests need to know about one meld on the table,
// read once from its string so that the search can test many cards against
// it without parsing the string again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/cards.h"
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

// What summarizeMeld gives for a string: the summary and the string as
// reading leaves it.
struct MeldReading {
    MeldSummary summary;
    std::string after;
};
// summarizeMeld of `text`, kept by the thread for the rules of its last
// call: the searches of every player and the lay-off tests read the same
// new melds. Valid until the next call.
const MeldReading& readMeld(const std::string& text, const RuleSettings& rules);

// Whether a natural card (rank, suit) can be laid off on the meld. Inline:
// the arrangement search asks it for every card and meld of every ordering.
inline bool acceptsLayOff(const MeldSummary& meld, const RuleSettings& rules, int rank, int suit) {
    const MeldInfo& m = meld.info;
    if ((m.meldType == 2 || m.meldType == 3) && m.suit == suit) {
        if (rank + 1 == m.lowEnd || (rules.aceRun == 1 && m.lowEnd == kAce && rank == kKing))
            return true;
        if (rank == m.highEnd + 1 || (rules.aceRun != 0 && m.highEnd == kKing && rank == kAce))
            return true;
        if (rules.swapWildCard == 1) {
            for (int i = 0; i < meld.valuedWilds; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (meld.wildRank[k] == rank && meld.wildSuit[k] == suit) return true;
            }
        }
    }
    if ((m.meldType == 1 || m.meldType == 3) && rank == m.lowEnd && rules.sequencesOnly == 0) {
        if (rules.seriesDifferentSuits == 0) return true;
        if ((meld.suitMask & (1u << (suit & 15))) == 0) return true;
    }
    return false;
}

// The own code of the valued wild card a natural card (rank, suit) may
// replace in the meld, 0 when none.
int swapTargetCode(const MeldSummary& meld, const RuleSettings& rules, int rank, int suit);

}  // namespace rummy
