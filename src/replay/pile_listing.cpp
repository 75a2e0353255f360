/*
 * Turns the discard pile into rows of rank text, plus the grid places of the suit symbols that the
 * listing window draws beside them.
 */
#include "replay/pile_listing.h"

#include "core/cards.h"

namespace rummy {

std::string pileRankText(int rank) {
    switch (rank) {
        case 1:
            return " A";
        case 11:
            return " J";
        case 12:
            return " Q";
        case 13:
            return " K";
        case kWildRank:
            return "Jo";
        default:
            break;
    }
    std::string t = std::to_string(rank);
    // Ranks 2..10 are padded to two characters: 7 gives " 7" and 10 gives "10".
    return t.size() < 2 ? " " + t : t;
}

PileListing discardPileListing(const GameState& s) {
    PileListing out;
    const int n = s.totalCards;
    const int top = s.discardTop;
    // Nothing is listed when the count is below 1 or the deck has no entry at index totalCards.
    if (n < 1 || static_cast<int>(s.deck.size()) <= n) return out;
    for (int r = 0; r < kPileListRows; ++r) {
        for (int i = 0; i < kPileListColumns; ++i) {
            // Column i of row r shows deck position n - r - 13i. With n = 40, row 0 lists 40, 27,
            // 14, 1, and positions below discardTop or 1 are left out.
            const int p = n - r - kPileListRows * i;
            if (p < top || p < 1) continue;
            const int code = s.deck[static_cast<size_t>(p)];
            if (i == 0)
                out.text += r == 0 ? " " : "  ";
            else
                out.text += "   ";
            out.text += pileRankText(codeRank(code));
            const int suit = codeSuit(code);
            // A suit outside 1..4 gets no symbol, but its card is still listed and counted.
            if (suit >= 1 && suit <= 4) out.symbols.push_back({r, i, suit});
            ++out.cards;
        }
        out.text += "\n\r";
    }
    return out;
}

}  // namespace rummy
