// The game's layout that follows from what the card table measured. The
// table only reports its size and the size of its card pictures (TableMeasure);
// the game decides where its meld area, meld columns and pile cards lie.
#pragma once

#include "engine/game.h"

namespace rummy {

// The game's layout follows the table: its size, scale and card size; the
// meld area 3360 design twips down and 2055 high; meld columns a card and
// 100 design twips wide; a spread discard pile closed up to stay on the
// table (the pile's place comes from the game's table port).
void adoptTableMeasure(Game& game, const TableMeasure& measure);

}  // namespace rummy
