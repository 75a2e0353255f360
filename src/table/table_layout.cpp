/*
 * Turns fixed design coordinates in twips into table positions scaled by ScreenGeometry.
 * seatOfPlayer picks one of five seats for a computer player, and that seat selects the formula in
 * backPosition and faceUpPosition. The human hand lies on the arc of handPosition. Every function
 * reads only its arguments and the constant tables.
 */
#include "table/table_layout.h"

#include <algorithm>
#include <cmath>

namespace rummy {

const DesignPoint kNameLabelPlaces[5] = {
    {120, 1950}, {4575, 0}, {9375, 1950}, {1800, 300}, {9000, 600}};
const DesignPoint kMessageLabelPlaces[6] = {{0, 1515},   {5655, 0},   {9420, 1515},
                                            {1000, 600}, {7000, 800}, {4710, 3000}};

// Row is the player count, column the computer player; with six players, players 1 to 5 sit at
// seats 0, 3, 1, 4 and 2.
int seatOfPlayer(int players, int player) {
    static constexpr int kSeatTable[7][6] = {
        {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {-1, 1, -1, -1, -1, -1},
        {-1, 0, 1, -1, -1, -1},   {-1, 0, 1, 2, -1, -1},    {-1, 0, 3, 4, 2, -1},
        {-1, 0, 3, 1, 4, 2},
    };
    // player == players, the human, gets -1.
    if (players < 2 || players > 6 || player < 1 || player >= players) return -1;
    return kSeatTable[players][player];
}

// Left spreads over 8400 design twips, and top is a parabola lowest at the ends. With spread 10,
// card 1 has d = -6.3 and design top 5748.45, while card 5 has d = -0.7 and 5552.45.
TablePoint handPosition(const ScreenGeometry& g, int c, int spread) {
    const double n = std::max(spread, 1);
    double left = g.scaleX * ((c - 1) * (8400 / n) + 300);
    const double d = (c - n / 2 - 0.5) * 14 / n;
    double top = g.scaleY * (5550 + 5 * d * d) - g.handLift;
    left = std::min(left, 32766.0);
    top = std::min(top, 32766.0);
    return {static_cast<int>(nearestInt(left)), static_cast<int>(nearestInt(top))};
}

// Seat 1 lies on an arc. For m = 12 the integer offset (14 - m) / 2 is 1 and d = h - 6, so back 6
// sits at 270 and back 0 at 630. Seats above 3 take the seat-4 formula.
TablePoint backPosition(const ScreenGeometry& g, int seat, int h, int m, double stepX,
                        double stepY) {
    double x = 0, y = 0;
    switch (seat) {
        case 0:
            x = 1200 - stepX * h;
            y = 2150 + stepY * h;
            break;
        case 1: {
            const int d = h - (m + 1) / 2;
            x = 3750 + 130 * (h + (14 - m) / 2);
            y = 270 + 10 * d * d;
            break;
        }
        case 2:
            x = 8400 + stepX * h;
            y = 2150 + stepY * h;
            break;
        case 3:
            x = 2000 - stepX * h;
            y = 600 + stepY * h;
            break;
        default:
            x = 7200 + stepX * h;
            y = 600 + stepY * h;
            break;
    }
    return {snapToPixel(g.scaleX * x, g.twipsPerPixelX),
            snapToPixel(g.scaleY * y, g.twipsPerPixelY)};
}

TablePoint topBackCentred(const ScreenGeometry& g, int i, int n) {
    const double d = i - n / 2 + 0.25;
    const double x = 3750 + 130 * (i + (13 - n) / 2);
    const double y = 270 + 10 * d * d;
    return {snapToPixel(g.scaleX * x, g.twipsPerPixelX),
            snapToPixel(g.scaleY * y, g.twipsPerPixelY)};
}

// o, half the cards short of 13, centres the row. With four or fewer players the side seats also
// move down 300 * o. For b = 7 at seat 0, card 1 lands at 900, 1815. Positions are rounded, not
// snapped like the backs.
TablePoint faceUpPosition(const ScreenGeometry& g, int seat, int k, int b, int players) {
    const double o = (13 - b) / 2.0;
    const double side = players <= 4 ? 300 * o : 0;
    double x = 0, y = 0;
    switch (seat) {
        case 0:
            x = 1300 - 100 * k - 100 * o;
            y = 615 + 300 * k + side;
            break;
        case 1: {
            const int d = k - b / 2;
            x = 2300 + 300 * k + 300 * o;
            y = 270 + 20 * d * d;
            break;
        }
        case 2:
            x = 7500 + 100 * k + 100 * o;
            y = 615 + 300 * k + side;
            break;
        case 3:
            x = 2100 - 100 * k;
            y = 115 + 100 * k;
            break;
        default:
            x = 6700 + 100 * k + 100 * o;
            y = 115 + 100 * k;
            break;
    }
    return {static_cast<int>(nearestInt(g.scaleX * x)), static_cast<int>(nearestInt(g.scaleY * y))};
}

namespace {

std::string pad(int n) {
    return std::string(static_cast<size_t>(std::max(n, 0)), ' ');
}
int len(const std::string& s) {
    return static_cast<int>(s.size());
}
// A space before a non-negative number lines up the sign column: " 5" against "-5".
std::string str(int x) {
    return (x < 0 ? "" : " ") + std::to_string(x);
}

}  // namespace

std::string scoreCaption(int players, const std::vector<int>& scores, int you, int opp) {
    auto score = [&](int p) {
        return p >= 0 && p < static_cast<int>(scores.size()) ? scores[static_cast<size_t>(p)] : 0;
    };
    if (players <= 2)
        return " scores..." + pad(5 - len(str(opp))) + str(opp) + pad(6 - len(str(you))) + str(you);
    if (players <= 4) {
        std::string s;
        const std::string f1 = std::to_string(score(1));
        // From -100 down the number fills four columns, so one dot is dropped and no padding is
        // added.
        if (score(1) < -99)
            s = " scores." + f1;
        else
            s = " scores.." + pad(3 - len(f1)) + f1;
        for (int i = 2; i <= players; ++i) {
            const std::string fi = std::to_string(score(i));
            s += pad(4 - len(fi)) + fi;
        }
        return s;
    }
    const std::string f = std::to_string(you);
    return " scores....  " + pad(3 - len(f)) + f;
}

std::vector<DesignPoint> messageLabelPlaces(int players) {
    std::vector<DesignPoint> p(std::begin(kMessageLabelPlaces), std::end(kMessageLabelPlaces));
    // Assignments read the untouched copy, so each takes an original place; three or four players
    // keep the defaults.
    const auto old = p;
    if (players == 2) {
        p[0] = old[1];
    } else if (players == 5) {
        p[1] = old[3];
        p[2] = old[5];
        p[3] = old[2];
    } else if (players == 6) {
        p[1] = old[3];
        p[2] = old[1];
        p[3] = old[5];
        p[4] = old[2];
    }
    return p;
}

}  // namespace rummy
