// The table in its window: painted all over and centred where the window is
// wider than the capped layout, laid out again when the window changes size,
// cards fitted to the table whatever their size preference, and random
// texture copies that blend into the tiling.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "core/rules.h"
#include "table/card_fit.h"
#include "table/table_check.h"
#include "table/texture_paste.h"
#include "table_fixture.h"

namespace rummy::test {
namespace {

class TableWindow : public TableFixture {};

// 2560 x 1440 lays the table out 2183 pixels wide (the cap of scaleX): the
// window is as wide as asked, the table stands in the middle and the texture
// fills the strips beside it.
TEST_F(TableWindow, WideScreenIsPaintedAllOverWithTheTableCentred) {
    makeTable(4, 2560, 1440);
    QApplication::processEvents();
    EXPECT_EQ(table->viewport()->size(), QSize(2560, 1440));
    settings.prefs.tableTexture = 4;
    table->paintTexture();
    ASSERT_EQ(table->geometry().pixelWidth, 2183);
    EXPECT_EQ(table->toPixels(0, 0).x(), (2560 - 2183) / 2);
    const QImage shot = table->viewport()->grab().toImage();
    ASSERT_GE(shot.width(), 2560);
    for (int x : {2, 150, 2400, 2557}) {
        const QColor c = shot.pixelColor(x, 700);
        EXPECT_FALSE(c.red() > 245 && c.green() > 245 && c.blue() > 245)
            << "blank at x " << x << ": " << c.name().toStdString();
    }
    EXPECT_TRUE(checkTableFitsWindow(*table).empty()) << checkTableFitsWindow(*table).front();
}

// A window given another size (a tiling window manager) gets a table laid
// out for it, the hand in progress with it.
TEST_F(TableWindow, LaidOutAgainForTheWindowsRealSize) {
    makeTable(4, 1366, 768);
    game->state.gamePhase = kPhasePlaying;
    table->redrawTable(kRedrawAll, 1);
    table->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_TRUE(table->windowSizeChanged());
    ASSERT_TRUE(table->followWindowSize());
    EXPECT_EQ(table->geometry().pixelWidth, 1000);
    EXPECT_EQ(table->geometry().pixelHeight, 700);
    EXPECT_EQ(checkTableMatchesState(*table), std::vector<std::string>{});
    EXPECT_EQ(checkTableFitsWindow(*table), std::vector<std::string>{});
    EXPECT_FALSE(table->followWindowSize()) << "nothing more to follow";
}

// Every card size on the screens where the largest ones ran off the table:
// the hand and its F-key labels end inside it, no label over a card face.
TEST_F(TableWindow, EveryCardSizeFitsTheTable) {
    struct Case {
        int width, height;
    };
    for (const Case z : {Case{1366, 768}, Case{1280, 720}, Case{1024, 768}, Case{800, 600},
                         Case{768, 1024}, Case{640, 480}}) {
        for (int cardSize : {0, 1, 2}) {
            settings = Settings{};
            settings.prefs.cardSize = cardSize;
            makeTable(4, z.width, z.height, 13);
            game->state.gamePhase = kPhasePlaying;
            table->redrawTable(kRedrawAll, 1);
            const std::string where = std::to_string(z.width) + "x" + std::to_string(z.height) +
                                      " card size " + std::to_string(cardSize);
            EXPECT_EQ(checkTableMatchesState(*table), std::vector<std::string>{}) << where;
            EXPECT_EQ(checkTableFitsWindow(*table), std::vector<std::string>{}) << where;
            const int ch = table->measure().cardHeight;
            for (int i = 0; i < 12; ++i) {
                auto* f = table->fKeyLabel(i);
                if (!f->isVisible()) continue;
                const TablePoint p = table->handCardPosition(state.humanPlayer(), i + 1);
                EXPECT_GE(f->pos().y() + 1, p.top + ch)
                    << where << " F" << i + 1 << " over its card";
            }
            TearDown();
        }
    }
}

// Preferences name a size that shows the same cards as another here.
TEST(CardFit, SameCardsAreNamedForTheScreen) {
    qtApp();
    // 1600 x 1200 pictures for both standard and extra large at 1920 x 1080.
    const ScreenGeometry wide = geometryForSize(1920, 1080, true);
    EXPECT_EQ(sameCardSizeNote(wide, 1), "On this screen the same cards as standard size.");
    EXPECT_EQ(sameCardSizeNote(wide, 2), "");
    const ScreenGeometry small = geometryForSize(1024, 768, true);
    for (int size : {0, 1, 2}) EXPECT_EQ(sameCardSizeNote(small, size), "") << size;
}

constexpr double kLimit = 0.3;

// The random copies of a texture blend in: no outline of a copy stands out
// from the tiling, for every texture the table pastes; a copy pasted with
// its hard edges would.
TEST(TexturePaste, FeatheredCopiesShowNoOutline) {
    qtApp();
    const QImage strip(QString::fromLatin1(RUMMY_PROGRAM_DIR) + "/5.crd");
    ASSERT_FALSE(strip.isNull());
    for (int t = 1; t <= 18; ++t) {
        if (t == 9 || t == 11) continue;
        const QImage tile = strip.copy(120 * (t - 1), 0, 120, 100);
        auto pasted = [&](const QImage& copy) { return pastedEdgeExcess(tile, {157, 143}, copy); };
        const double feathered = pasted(featheredTextureCopy(tile));
        const double hard = pasted(tile);
        EXPECT_LE(feathered, kLimit) << "texture " << t;
        if (t == 4) {
            EXPECT_GT(hard, kLimit) << "the default texture pasted with hard edges";
        }
    }
}

}  // namespace
}  // namespace rummy::test
