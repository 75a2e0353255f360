// The listing of the discard pile that FormRumL shows: every card now in the
// pile, oldest first, down four columns of thirteen rows.
#pragma once

#include <string>
#include <vector>

#include "core/game_state.h"

namespace rummy {

constexpr int kPileListRows = 13;
constexpr int kPileListColumns = 4;

struct PileListing {
    // Rows joined as the window receives them: each row ends with LF CR.
    std::string text;
    // Where a small suit symbol goes: after the rank text of a card.
    struct Symbol {
        int row = 0;     // 0..12
        int column = 0;  // 0..3
        int suit = 0;    // 1 Spades .. 4 Hearts
        bool operator==(const Symbol&) const = default;
    };
    std::vector<Symbol> symbols;
    int cards = 0;  // cards listed (at most 52)
};

// " A", " 2".."10", " J", " Q", " K", and "Jo" for a wild card.
std::string pileRankText(int rank);

// The listing of the pile in deck positions discardTop..totalCards.
PileListing discardPileListing(const GameState& state);

}  // namespace rummy
