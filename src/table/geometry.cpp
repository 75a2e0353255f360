/*
 * Works out the card table's size and scale factors from a window size in pixels, parses the
 * RESOLUTION switch, picks a card picture set for the table, and watches for the screen being
 * turned. geometryForSize yields a ScreenGeometry; choosePictures reads its pixel size and scale
 * factors to pick a picture resolution, and pictureSetFor turns that resolution and a card size
 * into one row of kSets. OrientationWatch keeps one refusal flag across calls to check and answer.
 */
#include "table/geometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace rummy {

// std::nearbyint rounds in the current rounding mode, so under the default mode a half goes to the
// even integer (2.5 gives 2, 3.5 gives 4); llround then only converts the already whole value.
long long nearestInt(double x) {
    return std::llround(std::nearbyint(x));
}

// A non-positive twips-per-pixel falls back to 15, and sizes below 1 pixel count as 1. For 1024 x
// 768 at 15: table 15360 x 11520 twips, W 1024, H 768, both scales 1.6, scaleFont 1.6. For a width
// of 3000 the table is capped at 32746 twips, W becomes 2183 and windowWidth stays 3000.
ScreenGeometry geometryForSize(int widthPixels, int heightPixels, bool forced, int tX, int tY) {
    ScreenGeometry g;
    g.forcedSize = forced;
    g.twipsPerPixelX = tX > 0 ? tX : kTwipsPerPixel;
    g.twipsPerPixelY = tY > 0 ? tY : kTwipsPerPixel;
    const long long w = static_cast<long long>(std::max(widthPixels, 1)) * g.twipsPerPixelX;
    const long long h = static_cast<long long>(std::max(heightPixels, 1)) * g.twipsPerPixelY;
    g.tableWidth = static_cast<int>(std::min<long long>(w, kMaxTableTwips));
    g.tableHeight = static_cast<int>(std::min<long long>(h, kMaxTableTwips));
    const int W = static_cast<int>(nearestInt(double(g.tableWidth) / g.twipsPerPixelX));
    const int H = static_cast<int>(nearestInt(double(g.tableHeight) / g.twipsPerPixelY));
    g.pixelWidth = W;
    g.pixelHeight = H;
    g.windowWidth = std::max(widthPixels, W);
    g.windowHeight = std::max(heightPixels, H);
    // A table within about 20 pixels of 640 x 480 uses the design scale unchanged, with no stretch
    // to its exact size.
    if (W >= 621 && W <= 659 && H >= 461 && H <= 499) {
        g.scaleX = g.twipsPerPixelX / 15.0;
        g.scaleY = g.twipsPerPixelY / 15.0;
    } else {
        g.scaleX = W / 640.0 * g.twipsPerPixelX / 15.0;
        g.scaleY = H / 480.0 * g.twipsPerPixelY / 15.0;
    }
    // Only scaleX is capped; at 2183 pixels wide it would be about 3.41.
    g.scaleX = std::min(g.scaleX, 3.4);
    g.scaleFont = std::min(g.scaleX, g.scaleY);
    // On a table that is not clearly wider than tall, the font follows scaleX plus an eighth of
    // the gap. At 768 x 1024: scaleX 1.2, scaleY 2.133, font 1.317.
    if (g.tableHeight * 1.1 > g.tableWidth) g.scaleFont = g.scaleX + (g.scaleY - g.scaleX) / 8;
    g.portrait = W < H;
    return g;
}

namespace {

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// A whole positive number of at most five digits, blanks around allowed.
std::optional<int> positiveNumber(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // At most five digits keeps the value within 99999, so the int cannot overflow; "0" and "00"
    // end as 0 and are rejected below.
    if (s.empty() || s.size() > 5) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v <= 0) return std::nullopt;
    return v;
}

constexpr const char* kResolutionError =
    "The RESOLUTION switch needs a width and a height in pixels, whole numbers from 1 to 99999, "
    "for example RESOLUTION1024X768 (a size below 640 x 480 is raised to it, one larger than "
    "the screen is cut down to it).";

}  // namespace

// The argument is upper-cased, so case does not matter, and any text before the word, such as a
// slash, is ignored. The 10 skips the word itself; the first X splits width from height, so
// "/resolution1024x768" gives 1024 and 768. Without an X both numbers stay empty and the error is
// set.
ResolutionSwitch parseResolutionSwitch(std::string_view argument) {
    ResolutionSwitch r;
    const std::string u = upper(argument);
    const auto p = u.find("RESOLUTION");
    if (p == std::string::npos) return r;
    r.present = true;
    const std::string_view rest = std::string_view(u).substr(p + 10);
    const auto x = rest.find('X');
    std::optional<int> w, h;
    if (x != std::string_view::npos) {
        w = positiveNumber(rest.substr(0, x));
        h = positiveNumber(rest.substr(x + 1));
    }
    if (!w || !h) {
        r.error = kResolutionError;
        return r;
    }
    r.valid = true;
    r.width = *w;
    r.height = *h;
    return r;
}

// The first argument holding the word ends the search even when it is invalid.
ResolutionSwitch findResolutionSwitch(const std::vector<std::string>& arguments) {
    for (const auto& a : arguments) {
        ResolutionSwitch r = parseResolutionSwitch(a);
        if (r.present) return r;
    }
    return {};
}

PictureChoice choosePictures(const ScreenGeometry& g, bool forPreferences) {
    PictureChoice c;
    const int W = g.pixelWidth;
    const int H = g.pixelHeight;
    const double ratio = H > 0 ? double(W) / H : 0.0;
    const int t = g.twipsPerPixelX;
    double base = 0;  // 0: stretch = the scale factors
    auto set = [&](int w, int h, double b, int lift) {
        c.width = w;
        c.height = h;
        base = b;
        c.wideScreenLift = lift;
    };
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    // Tables within a few pixels of a standard size use that set with the plain scale factors.
    // Wider than 1.4 to 1 uses base 2 and a lift in twips. For example, 1280 x 800 picks the 1280
    // set with a lift of 480 and stretch 1.0 x 0.917.
    if (within(W, 636, 644) && within(H, 476, 484)) {
        set(640, 480, 0, 0);
    } else if (within(W, 796, 804) && within(H, 596, 604)) {
        set(800, 600, 0, 0);
    } else if (within(W, 1020, 1028) && within(H, 764, 772)) {
        set(1024, 768, 0, 0);
    } else if (within(W, 1276, 1284) && within(H, 1020, 1028)) {
        set(1280, 1024, 0, 0);
    } else if (within(W, 1591, 1609) && within(H, 1191, 1209)) {
        set(1600, 1200, 0, 0);
    } else if ((within(W, 1000, 1049) && within(H, 600, 770) && ratio > 1.4) ||
               (W >= 1000 && H == 600)) {
        set(1024, 768, 2, static_cast<int>(nearestInt(34.0 * t)));
    } else if (within(H, 700, 1034) && W >= 1034 && ratio > 1.4) {
        set(1280, 1024, 2, static_cast<int>(nearestInt(32.0 * t)));
    } else if (W >= 1501 && H >= 1014 && ratio > 1.4) {
        set(1600, 1200, 2, static_cast<int>(nearestInt(38.0 * t)));
    } else if (within(W, 700, 800) && W > 0 && double(H) / W >= 1.2 && double(H) / W <= 2) {
        set(1024, 768, 1.6, 0);
    } else if (W >= 791 && H >= 591) {
        // The height needed for the 1280 set is 955 in the preferences and 951 otherwise, so a
        // 1280 x 953 table picks different sets in the two places.
        const int h1280 = forPreferences ? 955 : 951;
        if (W >= 1015 && H >= 759) {
            if (W >= 1275 && H >= h1280) {
                if (W >= 1591 && H >= 1191)
                    set(1600, 1200, 2.5, 0);
                else
                    set(1280, 1024, 2, 0);
            } else {
                set(1024, 768, 1.6, 0);
            }
        } else {
            set(800, 600, 1.25, 0);
        }
    } else {
        set(640, 480, 0, 0);
    }
    // With a base, the stretch is halfway between 1 and scale / base. At scale 2 and base 2 the
    // stretch is 1.0.
    if (base > 0) {
        c.stretchX = 0.5 + (g.scaleX / base) / 2;
        c.stretchY = 0.5 + (g.scaleY / base) / 2;
    } else {
        c.stretchX = g.scaleX;
        c.stretchY = g.scaleY;
    }
    c.stretchApplies = W < 533 || H < 400 || W > 1999 || H > 1499;
    return c;
}

namespace {

// clang-format off
constexpr PictureSet kSets[] = {
    {"64.crd", 53, 73, {31, 36, 435, 301}, {11, 46, 472, 301, 485, 301}, {20, 42, 55, 0, 77, 0}},
    {"8.crd", 67, 91, {42, 48, 549, 379}, {14, 58, 599, 379, 619, 379}, {26, 53, 68, 0, 95, 0}},
    {"1.crd", 85, 116, {53, 61, 689, 478}, {17, 74, 748, 478, 769, 478}, {32, 68, 87, 0, 121, 0}},
    {"12.crd", 106, 146, {62, 72, 858, 604}, {22, 92, 932, 604, 960, 604}, {40, 84, 108, 0, 150, 0}},
    {"16.crd", 134, 182, {84, 96, 1098, 758}, {28, 116, 1198, 758, 1238, 758}, {52, 106, 136, 0, 190, 0}},
};
// clang-format on

}  // namespace

const PictureSet* pictureSetFor(int resolutionWidth, int cardSize) {
    int row;
    switch (resolutionWidth) {
        case 640:
            row = 0;
            break;
        case 800:
            row = 1;
            break;
        case 1024:
            row = 2;
            break;
        case 1280:
            row = 3;
            break;
        case 1600:
            row = 4;
            break;
        default:
            return nullptr;
    }
    // Columns: extra small, standard, extra large as indexes into kSets.
    static constexpr int kChoice[5][3] = {{0, 0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 4}};
    // Card size 2 takes the set one smaller and 1 one larger, clamped at both ends; any other
    // value is standard. For example, 1024 extra large gives kSets[3].
    const int column = cardSize == 2 ? 0 : cardSize == 1 ? 2 : 1;
    return &kSets[kChoice[row][column]];
}

OrientationWatch::Action OrientationWatch::check(int screenWidth, int screenHeight) {
    // A forced size never asks, and it counts as refused.
    if (forced_) {
        refused_ = true;
        return Action::None;
    }
    // An unreadable size, or one matching the table's orientation, clears the refusal so that the
    // next turn asks again. While the screen stays turned after a refusal, check keeps returning
    // None.
    if (screenWidth <= 0 || screenHeight <= 0 || (screenWidth < screenHeight) == tablePortrait_) {
        refused_ = false;
        return Action::None;
    }
    if (refused_) return Action::None;
    return Action::Ask;
}

}  // namespace rummy
