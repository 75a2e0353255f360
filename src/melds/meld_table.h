// The table of melds on the table (state.meldTable, 1..meldCount) and the
// operations that build, change, order and measure one meld string.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy {

// Display modes of sortMeld and valueWildCards.
constexpr int kMeldLayOut = 0;      // order, lay the cards out, compress the columns
constexpr int kMeldToFront = 1;     // order, bring the cards to the front in entry order
constexpr int kMeldStringOnly = 2;  // order the string only

// Opens a new meld at `position` (twips): meldCount rises by one and the new
// index receives "#position", or ",CCCC;o#position" when a first card is
// given (code != 0, owner = player). Returns the new index, 0 when the table
// is full.
int createMeld(GameState& state, int position, int code = 0, int player = 0);

// Puts a card's entry into meld m: the human player's entries go just before
// "#", a computer player's in front of the string. The caller sorts after.
void addCardToMeld(GameState& state, int m, int code, int player);

// Rewrites the number after "#" of meld m (e.g. replacing "#1111").
void setMeldPosition(GameState& state, int m, int position);

// Takes the entry of card `code` out of meld m: a natural or unvalued wild
// entry by its code, a valued wild entry by its wild code. A meld left with
// no entry is removed and the later melds move down one index.
void removeFromMeld(GameState& state, int m, int code);

// The same on a bare string, without touching the table; returns whether an
// entry was removed. The string may be left as "#position".
bool removeEntry(std::string& meld, int code);

// Orders meld m's entries (bubble ordering, then the ace rotation when
// aceRun != 0). Mode 0 also places the cards in the meld's column and
// compresses the columns when the table is crowded; mode 1 only brings the
// cards to the front in entry order; mode 2 changes the string only.
// Returns the column shift compression applied to this meld (0 otherwise).
int sortMeld(GameState& state, const RuleSettings& rules, TablePort& port, int m, int mode);

// Mode 2 ordering of a bare meld string; allocates nothing.
void sortMeldString(std::string& meld, const RuleSettings& rules);

struct MeldInfo {
    int cards = 0;
    int position = 0;
    int meldType = 0;  // 0 invalid, 1 group, 2 sequence, 3 fewer than two natural cards
    int lowEnd = 0;
    int highEnd = 0;
    int suit = 0;  // suit digit of the first entry
};

// Card count, position, type and ends of meld m. Sorts the meld (mode 2).
MeldInfo meldInfo(GameState& state, const RuleSettings& rules, int m);
MeldInfo meldInfoString(std::string& meld, const RuleSettings& rules);

// Points of the cards in meld m laid by `player`. With wildAsReplaced an
// unvalued wild card makes the meld's wild cards be valued (mode 2) once.
int meldPoints(GameState& state, const RuleSettings& rules, int m, int player);
int meldPointsString(std::string& meld, const RuleSettings& rules, int player);

}  // namespace rummy
