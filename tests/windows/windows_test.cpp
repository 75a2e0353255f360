/*
 * Tests the score card's text layout and its drawn image, the reading and stretching of the scroll
 * box's outline, how FormScroll and FormRumG size and place themselves on the table, and the
 * answers MessageBoxes gives in autoplay. scoresFor builds a GameState with named seats and a
 * score history. Each score card test then checks the lines of scoreCardText against that history.
 * The widget tests first make the shared offscreen QApplication through qtApp.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "core/game_state.h"
#include "windows/form_rum_g.h"
#include "windows/form_scroll.h"
#include "windows/message_boxes.h"
#include "windows/qt_app.h"
#include "windows/score_card.h"

namespace rummy {
namespace {

using test::qtApp;

// Seats 1..players-1 take the listed names and the last seat is "You"; for example, 3 players
// gives Bilbo, Gandalf, You. The name list allows at most six players, and each row must hold at
// least as many totals as there are players.
GameState scoresFor(int players, const std::vector<std::vector<int>>& rowsOldestFirst) {
    GameState s;
    s.players = players;
    s.scoreHistory.resize(kScoreHistoryEntries, players);
    const char* names[] = {"", "Bilbo", "Gandalf", "FRODO", "Gollum", "Aragorn"};
    for (int p = 1; p < players; ++p) s.playerNames[1][static_cast<size_t>(p)] = names[p];
    s.playerNames[1][static_cast<size_t>(players)] = "You";
    // The newest row is entry 1.
    int row = static_cast<int>(rowsOldestFirst.size());
    for (const auto& r : rowsOldestFirst) {
        for (int p = 1; p <= players; ++p) s.scoreHistory(row, p) = r[static_cast<size_t>(p - 1)];
        --row;
    }
    return s;
}

TEST(ScoreCard, EmptyHistoryShowsOnlyTheHeader) {
    const ScoreCardText t = scoreCardText(scoresFor(4, {}));
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0], "      Score Card");
    // Four players: one lead-in blank, the separator, a blank, three letters.
    EXPECT_EQ(t.lines[1], "     Bil   Gan   FRO   You");
    EXPECT_EQ(t.columnWidth, 6);
}

TEST(ScoreCard, ColumnsByNumberOfPlayers) {
    struct Case {
        int players, width, margin;
        const char* heading;
    };
    const Case cases[] = {
        {2, 11, 2, "          Bil        You"},
        {3, 7, 2, "      Bil    Gan    You"},
        {6, 4, 1, "  Bil Gan FRO Gol Ara You"},
    };
    for (const Case& c : cases) {
        const ScoreCardText t = scoreCardText(scoresFor(c.players, {}));
        EXPECT_EQ(t.columnWidth, c.width) << c.players;
        EXPECT_EQ(t.margin, c.margin) << c.players;
        EXPECT_EQ(t.lines[1], c.heading) << c.players;
    }
}

TEST(ScoreCard, RowsOldestFirstWithTheGameSeparator) {
    // One finished game (two hands), its closing row, one hand of the next;
    // all-zero rows are skipped.
    const ScoreCardText t =
        scoreCardText(scoresFor(2, {{12, 0}, {0, 0}, {57, 104}, {999, 999}, {-8, 1234}}));
    ASSERT_EQ(t.lines.size(), 6u);
    EXPECT_EQ(t.lines[2], "    12          0");
    EXPECT_EQ(t.lines[3], "    57        104");
    EXPECT_EQ(t.lines[4], "  -------------------------");
    // A negative total keeps its sign within four characters.
    EXPECT_EQ(t.lines[5], "    -8       1234");
}

// Player j's total starts at column margin + (j - 1) x column width.
TEST(ScoreCard, TotalsStartAtTheirPlayersColumn) {
    // 998 and 1234 are the widest totals, filling all four characters.
    const std::vector<int> totals = {7, -15, 999 - 1, 1234};
    for (int players : {2, 3, 4}) {
        const std::vector<int> row(totals.begin(), totals.begin() + players);
        const ScoreCardText t = scoreCardText(scoresFor(players, {row}));
        ASSERT_EQ(t.lines.size(), 3u) << players;
        const std::string& line = t.lines[2];
        for (int j = 1; j <= players; ++j) {
            // For example, 3 players have width 7 and margin 2, so player 2's total starts at
            // column 9.
            const size_t start = static_cast<size_t>(t.margin + (j - 1) * t.columnWidth);
            std::string want = std::to_string(row[static_cast<size_t>(j - 1)]);
            // Right-aligns to four characters, so 7 becomes "   7".
            want.insert(0, 4 - want.size(), ' ');
            ASSERT_GE(line.size(), start + 4) << players << " players: " << line;
            EXPECT_EQ(line.substr(start, 4), want) << players << " players, player " << j;
            // Nothing but blanks between two totals.
            const size_t next = start + 4;
            const size_t end =
                j < players ? static_cast<size_t>(t.margin + j * t.columnWidth) : line.size();
            EXPECT_EQ(line.substr(next, end - next), std::string(end - next, ' '));
        }
    }
}

TEST(ScoreCard, SixPlayersFitWithoutLeadIn) {
    const ScoreCardText t = scoreCardText(scoresFor(6, {{1, 22, 333, 4444, -5, 66}}));
    // With a column width of 4, four-digit totals touch their neighbours: 333 followed by 4444
    // reads "3334444".
    EXPECT_EQ(t.lines[2], "    1  22 3334444  -5  66");
    // The comma operator makes sure the application exists before the image is drawn.
    const QImage img = (qtApp(), drawScoreCardImage(t, 1.0));
    EXPECT_FALSE(img.isNull());
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);  // outside the rounded corner
    EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() - 5)), 255);  // inside the card
}

TEST(ScrollOutline, ReadsPairsUntilZeroZero) {
    // Pairs may be split by CR LF or LF and padded with blanks. Reading stops at 0,0, which is
    // kept, so 99,99 is never read.
    const auto p = readScrollOutline("10, 20\r\n30,40\n  0, 0\n 99, 99\n");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1], QPoint(30, 40));
    EXPECT_EQ(p[2], QPoint(0, 0));
    EXPECT_EQ(readScrollOutline("1,2,3").size(), 1u);  // an odd number is left
    EXPECT_TRUE(readScrollOutline("garbage only").empty());
    QByteArray many;
    for (int i = 1; i <= 200; ++i)
        many += QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
    // 200 pairs without a closing 0,0 give no more than 151 points.
    EXPECT_EQ(readScrollOutline(many).size(), 151u);
}

TEST(ScrollOutline, OnlyTheBodyStretches) {
    const std::vector<QPoint> design = {{0, 10}, {289, 54}, {100, 130}, {289, 207}, {50, 250}};
    // Traced from these expectations: points above design y 54 are doubled (10 becomes 20, 289
    // becomes 578). The bottom roll is placed below the 318-pixel body: 250 maps to 108 + 318 + 2
    // × 43 = 512.
    const QPolygon out = stretchScrollOutline(design, 578, 318, 2.0);
    EXPECT_EQ(out[0], QPoint(0, 20));     // top roll: scaled
    EXPECT_EQ(out[1], QPoint(578, 108));  // the body's top
    EXPECT_EQ(out[2].y(), 108 + (130 - 54) * 2);
    EXPECT_EQ(out[3].y(), 108 + 153 * 2);
    EXPECT_EQ(out[4].y(), 108 + 318 + 2 * (250 - 207));  // bottom roll keeps its shape
}

TEST(FormScroll, OneLineGivesATextHighBodyTwiceTheTextWide) {
    qtApp();
    TableFrame frame;
    frame.width = 640;
    frame.meldAreaBottom = 361;
    // With a folder that does not exist, no outline file is found, so the window keeps its plain
    // rectangle.
    FormScroll one(QStringLiteral("A short message."), frame, QStringLiteral("/nonexistent"));
    FormScroll many(QStringLiteral("A short message.\r\nline two\r\nline three\r\nline four"),
                    frame, QStringLiteral("/nonexistent"));
    EXPECT_EQ(one.width(), 2 * one.textRect().width());
    EXPECT_EQ(one.bodyHeight(), one.textRect().height());
    // The later lines are all shorter than the first, so the width is unchanged.
    EXPECT_EQ(many.width(), one.width());  // the first line is the widest
    EXPECT_GT(many.bodyHeight(), 3 * one.bodyHeight());
    EXPECT_EQ(many.topRollHeight(), one.topRollHeight());
    EXPECT_EQ(many.bottomRollHeight(), one.bottomRollHeight());
    // Over the meld area: centred, its bottom level with the area's bottom.
    EXPECT_EQ(one.x(), (640 - one.width()) / 2);
    EXPECT_EQ(one.y() + one.height(), 361);
    EXPECT_FALSE(one.outlineApplied());  // no outline file: the whole window
}

TEST(FormRumG, WideTextWidensSymmetricallyAndStaysOnTheTable) {
    qtApp();
    TableFrame frame;
    frame.width = 640;
    const FormRumG narrow(QStringLiteral("You won."), QStringLiteral("well done, mate"), frame);
    const FormRumG wide(
        QStringLiteral("Averyveryveryveryveryveryveryveryveryverylongwordthatcannotwrap"),
        QStringLiteral("well done, mate"), frame);
    const int d = wide.tableRect().width() - narrow.tableRect().width();
    EXPECT_GT(d, 0);
    // The box widens evenly: it moves left by half the extra width d.
    EXPECT_EQ(wide.tableRect().left(), narrow.tableRect().left() - d / 2);
    EXPECT_GT(wide.okButton()->x(), narrow.okButton()->x());
    EXPECT_EQ(narrow.windowTitle().toStdString(), "well done, mate");

    frame.scoreCardShown = true;
    frame.scoreCard = QRect(48, 33, 200, 250);
    const FormRumG beside(QStringLiteral("You won."), QStringLiteral("t"), frame);
    // The score card's right edge is 48 + 200 = 248, and the box starts 7 pixels past it.
    EXPECT_EQ(beside.tableRect().left(), 248 + 7);  // 100 design twips to the right
    frame.scoreCard = QRect(400, 33, 200, 250);
    const FormRumG edge(QStringLiteral("You won."), QStringLiteral("t"), frame);
    // A card at x 400..600 leaves no room to its right within 640, so the box ends at the table's
    // last column, 639.
    EXPECT_EQ(edge.tableRect().right(), 639);
}

TEST(MessageBoxes, AutoplayAnswersWithTheDefaultButton) {
    qtApp();
    // With true, show() returns the default button without waiting: Yes for YesNo and Ok for
    // OkCancel.
    MessageBoxes boxes(nullptr, true, 10);
    EXPECT_EQ(
        boxes.show("Are you sure?", "last chance here!", MsgIcon::Question, MsgButtons::YesNo),
        MsgAnswer::Yes);
    EXPECT_EQ(boxes.show("Turned?", "t", MsgIcon::Question, MsgButtons::OkCancel), MsgAnswer::Ok);
    TableFrame frame;
    boxes.scroll("You have knocked.", frame);
    // The scroll box and the end-of-hand box are also answered without a click, and the latter
    // yields Ok.
    EXPECT_EQ(boxes.endOfHand("text", "well done, mate", frame, false), EndOfHandChoice::Ok);
}

}  // namespace
}  // namespace rummy
