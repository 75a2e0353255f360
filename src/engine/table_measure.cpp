#include "engine/table_measure.h"

#include <cmath>
#include <string>

#include "core/pile_spacing.h"
#include "melds/place_new_meld.h"

namespace rummy {

namespace {

int nearestTwips(double v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

void adoptTableMeasure(Game& g, const TableMeasure& m) {
    GameState& s = g.state;
    TableLayout& L = s.layout;
    // A table laid out again at another width during a hand (its window
    // changed size) keeps every meld in its column: the columns' places
    // follow the width.
    rescaleMeldColumns(s, L.tableWidth, m.tableWidth);
    static_cast<TableMeasure&>(L) = m;
    L.meldAreaLeft = 50;
    L.meldAreaTop = nearestTwips(3360 * m.scaleY);
    L.meldAreaHeight = nearestTwips(2055 * m.scaleY);
    L.meldColumnWidth = nearestTwips(100 * m.scaleX) + L.cardWidth;
    const int N = s.totalCards;
    if (s.discardTop >= 1 && s.discardTop <= N)
        narrowPileSpacing(L, g.table.discardPilePosition().left, N - s.discardTop);
}

}  // namespace rummy
