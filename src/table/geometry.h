// The size of the card table and the factors that scale the 640 x 480 design
// to it; the picture set that suits the table; the RESOLUTION switch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rummy {

// Twips are 1/1440 inch; a 96-dpi screen has 15 of them per pixel. Qt
// reports logical pixels, so the table always works at 15.
constexpr int kTwipsPerPixel = 15;
constexpr int kMaxTableTwips = 32746;

struct ScreenGeometry {
    int tableWidth = 9600;  // twips, at most kMaxTableTwips
    int tableHeight = 7200;
    int twipsPerPixelX = kTwipsPerPixel;
    int twipsPerPixelY = kTwipsPerPixel;
    int pixelWidth = 640;  // W, H
    int pixelHeight = 480;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleFont = 1.0;
    bool portrait = false;
    bool forcedSize = false;  // a RESOLUTION switch fixed the size
    // The window asked for, in pixels: the table's size, or more where the
    // table is capped (the table then stands centred in it).
    int windowWidth = 640;
    int windowHeight = 480;
    // Twips the human hand stands higher than its design place, so that
    // its cards and the F-key labels under them end inside the table (set
    // by the table for its card size; never into the meld area).
    int handLift = 0;
};

// The table size (pixels) and the scale factors derived from it.
ScreenGeometry geometryForSize(int widthPixels, int heightPixels, bool forced = false,
                               int twipsPerPixelX = kTwipsPerPixel,
                               int twipsPerPixelY = kTwipsPerPixel);

// The "RESOLUTION" switch: "RESOLUTION1024X768", also "/resolution1024x768"
// (any case). `present` is false when no argument holds the word; with
// `present` and not `valid`, `error` is the message to show the player.
struct ResolutionSwitch {
    bool present = false;
    bool valid = false;
    int width = 0;  // pixels
    int height = 0;
    std::string error;
};
ResolutionSwitch parseResolutionSwitch(std::string_view argument);
// Searches every argument; the first one that holds the word counts.
ResolutionSwitch findResolutionSwitch(const std::vector<std::string>& arguments);

// The card picture set chosen for the table: the resolution it was drawn for,
// the card stretch and the lift for wide screens.
struct PictureChoice {
    int width = 640;  // picture resolution
    int height = 480;
    double stretchX = 1.0;
    double stretchY = 1.0;
    int wideScreenLift = 0;  // twips
    // The stretch is only applied on very small or very large screens.
    bool stretchApplies = false;
};
PictureChoice choosePictures(const ScreenGeometry& geometry, bool forPreferences = false);

// One card picture file: cell size, and the seat backs' rectangles (pixels).
struct PictureSet {
    const char* file;
    int cellWidth;
    int cellHeight;
    int backTop[4];     // seat 1: w, h, x, y
    int backSide[6];    // seats 0 / 2: w, h, x0, y0, x2, y2
    int backCorner[6];  // seats 3 / 4: w, h, x3, y3, x4, y4
};
// The set for a picture resolution width and cardSize (0 standard,
// 1 extra large, 2 extra small); nullptr for a width that is none of the five.
const PictureSet* pictureSetFor(int resolutionWidth, int cardSize);

// nearest(x): halves go to the even integer.
long long nearestInt(double x);

// Screen orientation watch: asks once per turn of the screen.
class OrientationWatch {
  public:
    explicit OrientationWatch(const ScreenGeometry& geometry)
        : tablePortrait_(geometry.pixelWidth < geometry.pixelHeight),
          forced_(geometry.forcedSize) {}

    enum class Action { None, Ask };
    // The screen's current size in pixels (0 when unreadable). Returns Ask
    // when the player should be asked; the answer goes to `answer`.
    Action check(int screenWidth, int screenHeight);
    void answer(bool restart) {
        if (!restart) refused_ = true;
    }
    bool refused() const { return refused_; }

  private:
    bool tablePortrait_;
    bool forced_;
    bool refused_ = false;
};

inline constexpr const char* kOrientationQuestion =
    "It looks like you have turned your screen to a different orientation.   Do you want this "
    "game to change as well (you will have to start a new game)?";
inline constexpr const char* kOrientationTitle =
    "You can also choose 'cancel' and turn your screen around again";

}  // namespace rummy
