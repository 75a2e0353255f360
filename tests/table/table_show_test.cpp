// Looking at the real window: with RUMMY_SHOW_TABLE set (seconds), the table
// is shown on the real display with a dealt hand for that long, so that a
// screenshot can be taken; RUMMY_SHOW_TABLE_PNG also saves the window's own
// picture. Skipped otherwise.
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>

#include "core/cards.h"
#include "table/table_fixture.h"
#include "windows/message_boxes.h"

namespace rummy::test {
namespace {

using TableShow = TableFixture;

TEST_F(TableShow, DealtHandOnTheRealDisplay) {
    const QByteArray seconds = qgetenv("RUMMY_SHOW_TABLE");
    if (seconds.isEmpty()) GTEST_SKIP() << "set RUMMY_SHOW_TABLE to look at the table";
    QElapsedTimer clock;
    clock.start();
    qtApp();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    makeTable(qEnvironmentVariableIsSet("RUMMY_SHOW_PLAYERS")
                  ? qEnvironmentVariableIntValue("RUMMY_SHOW_PLAYERS")
                  : 4,
              screen.width(), screen.height());
    settings.prefs.tableTexture = qEnvironmentVariableIntValue("RUMMY_SHOW_TEXTURE");
    table->paintTexture();
    table->redrawTable(kRedrawAll);
    table->setPrompt("Pick a card");
    table->setMessageLabel(1, "Gandalf picked up");
    std::printf("dealt hand on screen after %lld ms\n", static_cast<long long>(clock.elapsed()));
    // A box stays up for the whole look (autoplay closes it afterwards).
    const QByteArray box = qgetenv("RUMMY_SHOW_BOX");
    table->boxes().setAutoplayDelay(static_cast<int>(seconds.toDouble() * 1000));
    if (box == "scorecard" || box == "endofhand") {
        state.scoreHistory(3, 1) = 40;
        state.scoreHistory(3, 2) = 12;
        state.scoreHistory(2, 1) = 999;
        state.scoreHistory(1, 3) = -7;
        table->drawScoreCard(1);
    }
    if (box == "scroll")
        table->showScrollMessage(
            "You have knocked.\r\n\r\n   Other players can throw\r\n        off cards now.");
    if (box == "endofhand")
        table->showEndOfHand("Bilbo has 23 points left.\nGandalf has 7 points left.",
                             "well done, mate");
    if (qEnvironmentVariableIsSet("RUMMY_SHOW_GLIDE")) {
        // Speed 14: 24 steps, 12 frames of at least 20 ms each.
        const int h = state.humanPlayer();
        const int c =
            cardImageIndex(state.handRank(h, 1), state.handSuit(h, 1), state.handPack(h, 1), false);
        const TablePoint pile = table->discardPilePosition();
        const double t0 = table->now();
        table->glideCard(c, pile.left, pile.top, humanGlideSteps(14));
        const double t = table->now() - t0;
        std::printf("glide of 24 steps: %.1f ms, %.1f ms a frame\n", t * 1000, t * 1000 / 12);
    }
    const double until = table->now() + seconds.toDouble();
    while (table->now() < until) table->idle();
    const QByteArray png = qgetenv("RUMMY_SHOW_TABLE_PNG");
    if (!png.isEmpty()) table->grab().save(QString::fromLocal8Bit(png));
    SUCCEED();
}

}  // namespace
}  // namespace rummy::test
