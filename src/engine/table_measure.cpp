#include "engine/table_measure.h"

#include <cmath>

#include "core/pile_spacing.h"

namespace rummy {

namespace {

int nearestTwips(double v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

void adoptTableMeasure(Game& g, const TableMeasure& m) {
    GameState& s = g.state;
    TableLayout& L = s.layout;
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
