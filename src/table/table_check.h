// The table checks itself against the game: every card where the game holds
// it, face up only where the player may see it, every item inside the table.
#pragma once

#include <string>
#include <vector>

namespace rummy {

class FormRum;

// The mismatches between what the table shows and what the game holds, in
// words ("control 23 (7♥) shown at the meld area but held in player 2's
// hand"); empty when the table shows exactly the game. Meant for the moments
// between turns and after a deal, when no card is in flight.
std::vector<std::string> checkTableMatchesState(const FormRum& table);

// The table against its window: every shown card, label and button inside
// the window's client area (none cut off at its edge), and the table laid
// out for that client area (the capped width of a very wide screen centred
// in it). Empty when all is well.
std::vector<std::string> checkTableFitsWindow(const FormRum& table);

// What a test on a real desktop reads back after the deal: the window's
// client size and place, the screen's size and free area, the size the
// table was laid out for, then the findings of the two checks above, one a
// line ("key value ...").
std::string tableReport(const FormRum& table);

}  // namespace rummy
