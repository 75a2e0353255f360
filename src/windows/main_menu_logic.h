// The main menu's decisions without a window: where the painting, the hot
// spots and the buttons stand on a table of a given size, which piece of
// "9.crd" lights each hot spot, what the hot-spot caption reads, the names
// and the score heading the table shows when a game starts, and the steps of
// the buttons' leaving flight.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "table/geometry.h"

namespace rummy {

struct TwipRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipRect&) const = default;
};

// Hot spots Image1(k): 0 and 1 start the game, 3 preferences, 4 choose
// game, 5 help, 6 quit; 2 does not exist.
constexpr int kHotSpots = 7;
constexpr int kStartPair = 1;  // litHotSpot for the pair 0 and 1
enum MenuButton : int { kGameButton, kChooseButton, kPreferencesButton, kHelpButton, kQuitButton };
constexpr int kMenuButtons = 5;

// Design places, twips.
constexpr TwipRect kPaintingDesign{0, 0, 9660, 6780};
inline constexpr std::array<TwipRect, kHotSpots> kHotSpotDesign = {{
    {5355, 1458, 1125, 1260},
    {4500, 2580, 2805, 2565},
    {0, 0, 0, 0},
    {315, 885, 1110, 1770},
    {6480, 0, 1360, 2295},
    {2995, 165, 1050, 2205},
    {8355, 0, 1305, 1170},
}};
inline constexpr std::array<TwipRect, kMenuButtons> kButtonDesign = {{
    {3840, 600, 1695, 650},
    {3840, 1680, 1695, 650},
    {3840, 2760, 1695, 650},
    {3840, 3840, 1695, 650},
    {3840, 6090, 1695, 650},
}};
// The menu window's design size.
constexpr int kMenuDesignWidth = 10320;
constexpr int kMenuDesignHeight = 7335;

// Pieces of "9.crd" (pixels x, y, width, height) that light each hot spot.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};
inline constexpr std::array<PixelRect, kHotSpots> kHotSpotPieces = {{
    {492, 0, 75, 84},
    {0, 0, 187, 171},
    {0, 0, 0, 0},
    {418, 0, 74, 118},
    {257, 0, 91, 153},
    {348, 0, 70, 147},
    {492, 84, 87, 78},
}};
// "9.crd" must hold every piece: at least this size.
constexpr int kHighlightWidth = 579;
constexpr int kHighlightHeight = 171;

struct MenuLayout {
    TwipRect painting;
    std::array<TwipRect, kHotSpots> hotSpots{};
    std::array<TwipRect, kMenuButtons> buttons{};
    double shift = 0;             // the portrait shift of painting and hot spots
    double buttonFontFactor = 1;  // the larger of scaleX and scaleY
    double labelFontFactor = 1;   // LabelOption: scaleX
};

// The menu laid out for a table: the painting keeps its proportions (scaleX)
// and sits in the middle of a portrait table; the buttons grow by the larger
// factor and stay centred on their scaled design place.
MenuLayout menuLayout(const ScreenGeometry& geometry);

// The hot spot (0, 1, 3..6) under a point of the table (twips), -1 for none.
// Hot spot 0 and 1 both count as the start pair.
int hotSpotAt(const MenuLayout& layout, double x, double y);

// LabelOption's caption for a lit hot spot; the pair shows the start
// button's caption without its "&".
std::string hotSpotCaption(int hotSpot, const std::string& startCaption);

constexpr const char* kStartCaption = "&Start Game";
constexpr const char* kContinueCaption = "Continue &Game";

// Start Game: namelabel(0..4) by seat for the names at the table
// (`namesAtTable[p]`, p = 1..players).
std::array<std::string, 5> startNameLabels(int players,
                                           const std::array<std::string, 7>& namesAtTable);
// Start Game: the score heading scorelabel(0).
std::string startScoreHeading(int players, const std::array<std::string, 7>& namesAtTable);

// movebuttons: eight steps (dx, dy) in twips, drawn from the menu's own
// generator so the game's deals never depend on the menu.
struct ButtonStep {
    int dx = 0;
    int dy = 0;
};
std::array<ButtonStep, 8> movebuttonsSteps(int tableWidth, int tableHeight, std::uint64_t seed);
// How far each of the five buttons moves per frame for those steps.
std::array<ButtonStep, kMenuButtons> movebuttonsMoves(const std::array<ButtonStep, 8>& steps);
constexpr int kMovebuttonsFrames = 61;

}  // namespace rummy
