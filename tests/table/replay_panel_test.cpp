// The replay panel on the card table: its place, its buttons and speed bar
// (which change only the replay values), its drag, and the cards ignored
// while it is shown.
#include "replay/replay_panel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "table/replay_frame.h"
#include "table/table_fixture.h"

namespace rummy::test {
namespace {

class ReplayPanelTest : public TableFixture {};

TEST_F(ReplayPanelTest, ButtonsAndBarChangeOnlyTheReplayValues) {
    makeTable(4, 1366, 768);
    ReplayFrame3D* panel = table->replayFrame();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    table->setReplayBar(80);  // set without a change reported
    EXPECT_DOUBLE_EQ(input.replaySpeed, 2.1);
    table->showReplayPanel(true);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(input.replayShown);
    // Scaled from (2720,4400) 3975 x 975 twips.
    const ScreenGeometry& g = table->geometry();
    EXPECT_NEAR(panel->x(), 2720 * g.scaleX / 15, 1);
    EXPECT_NEAR(panel->y(), 4400 * g.scaleY / 15, 1);
    EXPECT_NEAR(panel->width(), 3975 * g.scaleX / 15, 1);
    EXPECT_EQ(panel->backButton()->toolTip().toStdString(), "Reverse one trick");
    EXPECT_EQ(panel->stopButton()->toolTip().toStdString(), "Stop");
    EXPECT_EQ(panel->forwardButton()->toolTip().toStdString(), "Forward");
    EXPECT_FALSE(panel->backButton()->icon().isNull());  // cut from the card pictures
    EXPECT_EQ(panel->speedLabel()->text().toStdString(), "Replay Speed");
    EXPECT_FALSE(panel->trickLabel()->isVisible());
    EXPECT_EQ(panel->replayScroll()->minimum(), -20);
    EXPECT_EQ(panel->replayScroll()->maximum(), 100);
    EXPECT_EQ(panel->replayScroll()->pageStep(), 10);

    const auto deck = state.deck;
    const auto ranks = state.handRank;
    const int phase = state.gamePhase;
    panel->stopButton()->click();
    EXPECT_DOUBLE_EQ(input.replaySpeed, 2.1 + kReplayStopped);
    panel->stopButton()->click();  // already stopped
    EXPECT_DOUBLE_EQ(input.replaySpeed, 2.1 + kReplayStopped);
    panel->backButton()->click();
    EXPECT_NEAR(input.replaySpeed, 2.1, 1e-9);
    EXPECT_EQ(input.rewindSteps, -1);
    panel->forwardButton()->click();
    EXPECT_EQ(input.rewindSteps, 0);
    panel->replayScroll()->setValue(-20);
    EXPECT_DOUBLE_EQ(input.replaySpeed, 12.1);
    EXPECT_EQ(state.deck, deck);
    EXPECT_EQ(state.handRank, ranks);
    EXPECT_EQ(state.gamePhase, phase);

    // Cards do not respond while the panel is shown.
    EXPECT_FALSE(cardPressed(input, *game, 10, 10, 0, 0));

    // Dragged by its label, the panel follows the mouse.
    const QPoint before = panel->pos();
    QLabel* label = panel->speedLabel();
    const QPoint at = label->rect().center();
    const QPoint global = label->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, -20), global + QPoint(30, -20),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(30, -20), global + QPoint(30, -20),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    EXPECT_EQ(panel->pos(), before + QPoint(30, -20));

    table->showReplayPanel(false);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(input.replayShown);
    // Without tool tips the buttons carry none.
    settings.prefs.toolTipsOn = 0;
    table->showReplayPanel(true);
    EXPECT_TRUE(panel->stopButton()->toolTip().isEmpty());
}

}  // namespace
}  // namespace rummy::test
