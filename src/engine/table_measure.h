// What the card table measured, and the game's layout that follows from it.
// The table only reports its size and the size of its card pictures; the
// game decides where its meld area, meld columns and pile cards lie.
#pragma once

#include "engine/game.h"

namespace rummy {

// The card table's size and scale, and the size of one card picture (twips).
struct TableMeasure {
    int tableWidth = 9600;
    int tableHeight = 7200;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int cardWidth = 795;
    int cardHeight = 1095;

    bool operator==(const TableMeasure&) const = default;
};

// The game's layout follows the table: its size, scale and card size; the
// meld area 3360 design twips down and 2055 high; meld columns a card and
// 100 design twips wide; a spread discard pile closed up to stay on the
// table (the pile's place comes from the game's table port).
void adoptTableMeasure(Game& game, const TableMeasure& measure);

}  // namespace rummy
