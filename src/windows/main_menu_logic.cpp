/*
 * Turns design rectangles in twips into a menu laid out for a given table, maps points to hot
 * spots and captions, arranges the start-of-game name labels and score heading, and draws the
 * buttons' leaving steps. The functions share no state. hotSpotAt reads the rectangles that
 * menuLayout produced, and movebuttonsMoves takes the eight steps that movebuttonsSteps drew from
 * its seeded generator.
 */
#include "windows/main_menu_logic.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"

namespace rummy {

MenuLayout menuLayout(const ScreenGeometry& g) {
    MenuLayout m;
    const double sx = g.scaleX;
    const double sy = g.scaleY;
    // Both dimensions use scaleX, so the painting keeps its aspect ratio.
    m.painting = {0, 0, kPaintingDesign.width * sx, kPaintingDesign.height * sx};
    const bool portrait = g.tableHeight > 0 && double(g.tableWidth) / g.tableHeight < 1.0;
    // A portrait table (narrower than tall) centres the painting vertically. For example, a table
    // height of 9000 and a scaled painting height of 6780 give a shift of 1110. The hot spots move
    // with the painting; the buttons do not.
    if (portrait) m.shift = (g.tableHeight - sx * kPaintingDesign.height) / 2;
    m.painting.top = m.shift;
    for (int k = 0; k < kHotSpots; ++k) {
        const TwipRect& d = kHotSpotDesign[static_cast<size_t>(k)];
        m.hotSpots[static_cast<size_t>(k)] = {d.left * sx, d.top * sx + m.shift, d.width * sx,
                                              d.height * sx};
    }
    const double f = std::max(sx, sy);
    m.buttonFontFactor = f;
    m.labelFontFactor = sx;
    const double width = kButtonDesign[0].width;
    double left = sx * kButtonDesign[0].left;
    // All buttons share button 0's left edge. When sy exceeds sx the width grows by (sy - sx) *
    // width, so half of that growth moves the left edge to keep the centre. With sx 1 and sy 1.5:
    // left 3416.25, width 2542.5, centre 4687.5, the same centre as the design.
    if (sy > sx) left -= (sy - sx) * width / 2;
    for (int b = 0; b < kMenuButtons; ++b) {
        const TwipRect& d = kButtonDesign[static_cast<size_t>(b)];
        m.buttons[static_cast<size_t>(b)] = {left, d.top * sy, d.width * f, d.height * sy};
    }
    return m;
}

int hotSpotAt(const MenuLayout& m, double x, double y) {
    // Spot 2 has no area and is skipped. The first spot containing the point wins; left and top
    // edges count as inside, right and bottom edges as outside.
    for (int k : {0, 1, 3, 4, 5, 6}) {
        const TwipRect& r = m.hotSpots[static_cast<size_t>(k)];
        if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) return k;
    }
    return -1;
}

std::string hotSpotCaption(int hotSpot, const std::string& startCaption) {
    switch (hotSpot) {
        case 0:
        case 1: {
            std::string s = startCaption;
            // Strips the accelerator marker, so "&Start Game" becomes "Start Game".
            s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
            return s;
        }
        case 3:
            return "Preferences";
        case 4:
            return "Choose Game";
        case 5:
            return "Help";
        case 6:
            return "Quit";
        default:
            return {};
    }
}

std::array<std::string, 5> startNameLabels(int players, const std::array<std::string, 7>& names) {
    std::array<std::string, 5> label{};
    // Counts outside 2..6 are treated as the nearest end of that range.
    players = std::clamp(players, 2, 6);
    auto name = [&](int p) { return names[static_cast<size_t>(p)]; };
    // Fills seats 0 onward with names 1..players-1 in order; the cases below then rearrange the
    // seats for each count.
    for (int i = 0; i <= players - 2; ++i) label[static_cast<size_t>(i)] = name(i + 1);
    switch (players) {
        case 2:
            label = {"", name(1), "", "", ""};
            break;
        case 3:
            label[2] = label[3] = label[4] = "";
            break;
        case 4:
            label[3] = label[4] = "";
            break;
        // With five players the seats read name 1, empty, then names 4, 2 and 3. With six they
        // read names 1, 3, 5, 2 and 4.
        case 5:
            label[1] = "";
            label[2] = name(4);
            label[3] = name(2);
            label[4] = name(3);
            break;
        case 6:
            label[1] = name(3);
            label[2] = name(5);
            label[3] = name(2);
            label[4] = name(4);
            break;
        default:
            break;
    }
    return label;
}

std::string startScoreHeading(int players, const std::array<std::string, 7>& names) {
    if (players <= 2) {
        // With two players: the opponent's name cut to 5 characters, padded to 7, then "   You".
        std::string s = names[1].substr(0, std::min<size_t>(5, names[1].size()));
        s.resize(7, ' ');
        return s + "   You";
    }
    if (players <= 4) {
        std::string s;
        for (int p = 1; p < players; ++p) {
            const std::string& n = names[static_cast<size_t>(p)];
            // Each opponent contributes the first three characters, right-aligned in three. A
            // one-character name gets its spare space after, so "X" gives "  X " while "Jo" gives
            // "  Jo".
            std::string three = n.substr(0, std::min<size_t>(3, n.size()));
            three.insert(0, 3 - three.size(), ' ');
            s += n.size() < 2 ? three + " " : " " + three;
        }
        return s + " You";
    }
    // Five or six players get no names in the heading.
    return "     You";
}

std::array<ButtonStep, 8> movebuttonsSteps(int tableWidth, int tableHeight, std::uint64_t seed) {
    Random rng(seed);
    std::array<ButtonStep, 8> steps{};
    // Draws one signed step: size * r / 20, rounded, with a random sign. A zero step stays zero. A
    // nonzero step smaller than least is raised to least with the same sign: a width of 9600 sets
    // least to 80, so 45 becomes 80 and -45 becomes -80.
    auto step = [&](int size, double least) {
        const double r = rng.next();
        const double sign = rng.next() - 0.5 < 0 ? -1.0 : 1.0;
        double v = static_cast<double>(nearestInt(size * r / 20 * sign));
        if (v != 0 && std::abs(v) < least) v = std::copysign(least, v);
        return static_cast<int>(std::lround(v));
    };
    for (auto& s : steps) {
        s.dx = step(tableWidth, tableWidth / 120.0);
        s.dy = step(tableHeight, tableHeight / 60.0);
    }
    return steps;
}

std::array<ButtonStep, kMenuButtons> movebuttonsMoves(const std::array<ButtonStep, 8>& s) {
    std::array<ButtonStep, kMenuButtons> m{};
    // The game button always gets a positive dy, and quit always gets a negative one, whatever
    // sign was drawn. Choose copies quit's move exactly. Preferences and help take steps 4 and 5
    // as drawn.
    m[kGameButton] = {s[0].dx, std::abs(s[0].dy)};
    m[kPreferencesButton] = s[4];
    m[kHelpButton] = s[5];
    m[kQuitButton] = {s[7].dx, -std::abs(s[7].dy)};
    m[kChooseButton] = m[kQuitButton];
    return m;
}

}  // namespace rummy
