/*
 * Checks the table's screen geometry and layout helpers by passing in fixed screen sizes, switch
 * strings, seat numbers and scores and comparing each result with a hand-worked value. Most tests
 * walk a table of cases. Each case streams its size or argument into the failure message, so a
 * broken row names itself.
 */
#include "table/geometry.h"

#include <gtest/gtest.h>

#include "table/table_layout.h"
#include "table/table_start.h"

namespace rummy {
namespace {

TEST(Geometry, ScaleFactorsBySize) {
    struct Case {
        int w, h;
        double sx, sy, sf;
        bool portrait;
    };
    // In these landscape rows the font scale equals scaleY: 1920x1080 gives 3 across (1920 / 640),
    // 2.25 down and a font scale of 2.25. At 2560 wide the scale across would be 4, but the row
    // expects 3.4. The portrait row expects a font scale one eighth of the way from scaleX to
    // scaleY: 1.6 + (2.667 - 1.6) / 8 ≈ 1.733.
    const Case cases[] = {
        {640, 480, 1, 1, 1, false},
        {650, 490, 1, 1, 1, false},  // near 640 x 480 counts as it
        {800, 600, 1.25, 1.25, 1.25, false},
        {1920, 1080, 3, 2.25, 2.25, false},
        {2560, 1440, 3.4, 3, 3, false},  // scaleX capped
        {1024, 1280, 1.6, 1280 / 480.0, 1.6 + (1280 / 480.0 - 1.6) / 8, true},
    };
    for (const Case& c : cases) {
        const ScreenGeometry g = geometryForSize(c.w, c.h);
        EXPECT_NEAR(g.scaleX, c.sx, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(g.scaleY, c.sy, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(g.scaleFont, c.sf, 1e-9) << c.w << "x" << c.h;
        EXPECT_EQ(g.portrait, c.portrait) << c.w << "x" << c.h;
    }
}

TEST(Geometry, TableSizeIsCutAt32746Twips) {
    // The height shows 15 twips per pixel (2000 × 15 = 30000). The width would be 60000 twips but
    // is cut to 32746, and pixelWidth follows the cut width, since 32746 / 15 rounds down to 2183.
    const ScreenGeometry g = geometryForSize(4000, 2000);
    EXPECT_EQ(g.tableWidth, 32746);
    EXPECT_EQ(g.tableHeight, 30000);
    EXPECT_EQ(g.pixelWidth, 2183);
}

TEST(Geometry, ResolutionSwitch) {
    struct Case {
        const char* arg;
        bool present, valid;
        int w, h;
    };
    // The word is matched in any letter case, with or without a leading slash, and the X may be
    // either case. A zero, a negative number, a missing height, non-digits or an oversized width
    // still count as present but invalid and must carry an error. An argument without the word is
    // not present at all.
    const Case cases[] = {
        {"RESOLUTION1024X768", true, true, 1024, 768},
        {"/resolution800x600", true, true, 800, 600},
        {"/Resolution640X480", true, true, 640, 480},
        {"RESOLUTION0X768", true, false, 0, 0},
        {"RESOLUTION1024X0", true, false, 0, 0},
        {"RESOLUTION-5X600", true, false, 0, 0},
        {"RESOLUTION1024", true, false, 0, 0},
        {"RESOLUTIONX", true, false, 0, 0},
        {"RESOLUTIONabcXdef", true, false, 0, 0},
        {"RESOLUTION99999999X600", true, false, 0, 0},
        {"--seed=3", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        const ResolutionSwitch r = parseResolutionSwitch(c.arg);
        EXPECT_EQ(r.present, c.present) << c.arg;
        EXPECT_EQ(r.valid, c.valid) << c.arg;
        if (c.valid) {
            EXPECT_EQ(r.width, c.w) << c.arg;
            EXPECT_EQ(r.height, c.h) << c.arg;
        }
        if (c.present && !c.valid) {
            EXPECT_FALSE(r.error.empty()) << c.arg;
        }
    }
    // findResolutionSwitch scans the whole argument list and skips the program name and unrelated
    // flags.
    const ResolutionSwitch found =
        findResolutionSwitch({"rummy", "--autoplay", "/RESOLUTION1366X768"});
    EXPECT_TRUE(found.valid);
    EXPECT_EQ(found.width, 1366);
}

TEST(Geometry, ChooseTableSizeRefusesABadSwitch) {
    const TableSizeChoice bad = chooseTableSize({"rummy", "/RESOLUTION0X0"});
    EXPECT_FALSE(bad.error.empty());
    // A forced 800x600 yields the same scale as geometryForSize(800, 600), 1.25, and a table 800 ×
    // 15 = 12000 twips wide.
    const TableSizeChoice forced = chooseTableSize({"rummy", "resolution800x600"});
    EXPECT_TRUE(forced.error.empty());
    EXPECT_TRUE(forced.geometry.forcedSize);
    EXPECT_EQ(forced.geometry.tableWidth, 12000);
    EXPECT_DOUBLE_EQ(forced.geometry.scaleX, 1.25);
}

TEST(Geometry, PictureChoice) {
    struct Case {
        int w, h, cardSize;
        int resW;
        const char* file;
        int lift;
    };
    // Screens without a matching picture width fall back to a smaller width (1366 → 1280, 1920 →
    // 1600) and get a nonzero wideScreenLift. cardSize then picks the file within that width, so
    // 1366 itself has no picture set.
    const Case cases[] = {
        {640, 480, 0, 640, "64.crd", 0},      {1024, 768, 1, 1024, "12.crd", 0},
        {1366, 768, 0, 1280, "12.crd", 480},  {1024, 600, 0, 1024, "1.crd", 510},
        {1920, 1080, 0, 1600, "16.crd", 570}, {768, 1024, 0, 1024, "1.crd", 0},
        {900, 700, 2, 800, "64.crd", 0},
    };
    for (const Case& c : cases) {
        const PictureChoice p = choosePictures(geometryForSize(c.w, c.h));
        EXPECT_EQ(p.width, c.resW) << c.w << "x" << c.h;
        EXPECT_EQ(p.wideScreenLift, c.lift) << c.w << "x" << c.h;
        const PictureSet* set = pictureSetFor(p.width, c.cardSize);
        ASSERT_NE(set, nullptr);
        EXPECT_STREQ(set->file, c.file) << c.w << "x" << c.h;
    }
    EXPECT_EQ(pictureSetFor(1366, 0), nullptr);
}

TEST(Geometry, OrientationAskedOncePerTurn) {
    // A 0x0 reading is ignored. A turn to portrait asks once; after a refusal it does not ask
    // again until the screen has turned back. A forced-size geometry never asks and reports
    // refused().
    OrientationWatch watch(geometryForSize(1366, 768));
    EXPECT_EQ(watch.check(1366, 768), OrientationWatch::Action::None);
    EXPECT_EQ(watch.check(0, 0), OrientationWatch::Action::None);  // unreadable: no change
    EXPECT_EQ(watch.check(768, 1366), OrientationWatch::Action::Ask);
    watch.answer(false);
    EXPECT_EQ(watch.check(768, 1366), OrientationWatch::Action::None);
    EXPECT_EQ(watch.check(1366, 768), OrientationWatch::Action::None);  // turned back
    EXPECT_EQ(watch.check(768, 1366), OrientationWatch::Action::Ask);   // and again

    OrientationWatch forced(geometryForSize(800, 600, true));
    EXPECT_EQ(forced.check(600, 800), OrientationWatch::Action::None);
    EXPECT_TRUE(forced.refused());
}

TEST(TableLayout, SeatsByPlayers) {
    EXPECT_EQ(seatOfPlayer(2, 1), 1);
    EXPECT_EQ(seatOfPlayer(3, 1), 0);
    EXPECT_EQ(seatOfPlayer(3, 2), 1);
    EXPECT_EQ(seatOfPlayer(5, 4), 2);
    EXPECT_EQ(seatOfPlayer(6, 3), 1);
    EXPECT_EQ(seatOfPlayer(6, 5), 2);
    EXPECT_EQ(seatOfPlayer(4, 4), -1);  // the human player has no seat
    EXPECT_EQ(seatOfPlayer(7, 1), -1);
}

TEST(TableLayout, HandArc) {
    const ScreenGeometry g = geometryForSize(640, 480);
    // On 640x480 the 13 cards spread over 8400 twips from left 300. The 13th card sits at 300 + 12
    // × 8400 / 13 ≈ 8054, and at scale 3 the first card moves to 900.
    EXPECT_EQ(handPosition(g, 1, 13).left, 300);
    EXPECT_EQ(handPosition(g, 13, 13).left, static_cast<int>(nearestInt(300 + 12 * 8400 / 13.0)));
    // The middle of the arc is highest.
    EXPECT_LT(handPosition(g, 7, 13).top, handPosition(g, 1, 13).top);
    EXPECT_LT(handPosition(g, 7, 13).top, handPosition(g, 13, 13).top);
    const ScreenGeometry big = geometryForSize(1920, 1080);
    EXPECT_EQ(handPosition(big, 1, 11).left, 900);
}

TEST(TableLayout, ScoreCaptions) {
    // The expected strings pin the exact dot padding and column widths for each player count. With
    // six players the caption holds a single number, 77.
    EXPECT_EQ(scoreCaption(2, {0, 12, 34}, 34, 12), " scores...   12    34");
    EXPECT_EQ(scoreCaption(4, {0, 5, 120, -7, 40}, 40, 5), " scores..  5 120  -7  40");
    EXPECT_EQ(scoreCaption(3, {0, -150, 3, 9}, 9, -150), " scores.-150   3   9");
    EXPECT_EQ(scoreCaption(6, {0, 1, 2, 3, 4, 5, 77}, 77, 1), " scores....   77");
}

}  // namespace
}  // namespace rummy
