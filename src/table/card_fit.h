// How tall the cards may be on a table: the human hand and the F-key labels
// under it end inside the table (the hand may rise a little, never into the
// meld area), and the prompt under the discard pile stays clear of the
// upcard. A card size that would break these is drawn smaller; where two
// card sizes come out the same on a screen, the preferences say so.
#pragma once

#include <string>

#include "table/geometry.h"

namespace rummy {

// The height of an F-key label (twips) in the table's font for `g`.
double fKeyLabelHeight(const ScreenGeometry& g);
// How far the hand may rise before it reaches the meld area (twips).
double handLiftRoom(const ScreenGeometry& g);
// The tallest card the table has room for (twips), given the label height.
double cardHeightRoom(const ScreenGeometry& g, double labelHeight);
// The lift the hand needs with cards `cardHeight` twips tall.
double handLiftFor(const ScreenGeometry& g, double cardHeight, double labelHeight);

// The height in pixels of the cards shown for `cardSize` (0 standard,
// 1 extra large, 2 extra small) on a table of geometry `g`.
int shownCardHeight(const ScreenGeometry& g, int cardSize);
// For the preferences: "Here the same cards as standard size." when
// `cardSize` gives the same pictures as another size on this screen, else "".
std::string sameCardSizeNote(const ScreenGeometry& g, int cardSize);

}  // namespace rummy
