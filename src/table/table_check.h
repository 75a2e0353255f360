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

}  // namespace rummy
