/*
 * Works out how tall cards may be drawn on a table from fixed design positions in twips, scaled by
 * the screen geometry. cardHeightRoom takes the smaller of two rooms: the room under the human
 * hand, which counts the F-key label and the lift the hand may take, and the room between the pile
 * and the prompt. handLiftFor then gives how much of that lift a given card height uses.
 * shownCardHeight combines the picture set chosen for the screen with that cap, and
 * sameCardSizeNote compares the three card sizes through it.
 */
#include "table/card_fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace rummy {

namespace {

// The design places the fit works from (twips): the top of the human hand's
// middle card and the most its ends hang lower, the meld area's bottom, the
// pile's top and the prompt label's top under it.
constexpr double kHandTop = 5550;
constexpr double kHandArcDrop = 245;
// 3360 + 2055 = 5415, so the hand's design top lies 135 twips below the meld area's bottom.
constexpr double kMeldAreaBottom = 3360 + 2055;
constexpr double kPileTop = 1560;
constexpr double kPromptTop = 3000;

}  // namespace

double fKeyLabelHeight(const ScreenGeometry& g) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setBold(true);
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(8.25 * g.scaleFont * 96.0 / 72.0))));
    return QFontMetricsF(f).height() * g.twipsPerPixelY;
}

double handLiftRoom(const ScreenGeometry& g) {
    // The 135-twip gap, scaled, less one pixel so the hand stops short of the meld area. With
    // scaleY 1 and 15 twips per pixel this gives 120 twips; a negative result becomes 0.
    return std::max(0.0, g.scaleY * (kHandTop - kMeldAreaBottom) - g.twipsPerPixelY);
}

double cardHeightRoom(const ScreenGeometry& g, double labelHeight) {
    // The table height left below the hand's lowest point (its middle top plus the drop of its
    // ends), less the label, plus the lift the hand may still take.
    const double underHand =
        g.tableHeight - g.scaleY * (kHandTop + kHandArcDrop) - labelHeight + handLiftRoom(g);
    const double underPile = g.scaleY * (kPromptTop - kPileTop);
    // The result is at least eight pixels high, even when both rooms come out smaller or negative.
    return std::max(g.twipsPerPixelY * 8.0, std::min(underHand, underPile));
}

double handLiftFor(const ScreenGeometry& g, double cardHeight, double labelHeight) {
    // How far the hand's bottom plus its label would pass the table's bottom. With scaleY 1, a
    // table 7000 high, cards 1000 and a label 200: 5795 + 1000 + 200 - 7000 = -5, so no lift.
    const double over =
        g.scaleY * (kHandTop + kHandArcDrop) + cardHeight + labelHeight - g.tableHeight;
    // The lift is held to the room before the meld area and rounded up to whole twips.
    return std::ceil(std::clamp(over, 0.0, handLiftRoom(g)));
}

int shownCardHeight(const ScreenGeometry& g, int cardSize) {
    const PictureChoice pictures = choosePictures(g, true);
    const PictureSet* set = pictureSetFor(pictures.width, cardSize);
    // A card size with no picture set on this screen reports height 0.
    if (set == nullptr) return 0;
    const double sy = pictures.stretchApplies ? pictures.stretchY : 1.0;
    double height = set->cellHeight * sy * g.twipsPerPixelY;
    // Capped the same way buildCardTable in FormRum caps the loaded pictures, so this matches what
    // the table shows.
    height = std::min(height, cardHeightRoom(g, fKeyLabelHeight(g)));
    return static_cast<int>(std::lround(height / g.twipsPerPixelY));
}

std::string sameCardSizeNote(const ScreenGeometry& g, int cardSize) {
    static const char* const kNames[3] = {"standard size", "EXTRA LARGE", "extra small"};
    // Sizes outside 0..2 get no note.
    if (cardSize < 0 || cardSize > 2) return {};
    const int mine = shownCardHeight(g, cardSize);
    // The sizes are compared in the order 0, 1, 2, and the first other size with the same pixel
    // height is the one named.
    for (int other : {0, 1, 2})
        if (other != cardSize && shownCardHeight(g, other) == mine)
            return std::string("On this screen the same cards as ") + kNames[other] + ".";
    return {};
}

}  // namespace rummy
