#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include "core/cards.h"
#include "core/game_phase.h"
#include "players/hand_order.h"
#include "table/table_fixture.h"

namespace rummy::test {
namespace {

class TableInputTest : public TableFixture {
  protected:
    void SetUp() override {
        makeTable(4);
        table->redrawTable(kRedrawAll);
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* vp = table->viewport();
        QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    void press(QPoint at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void moveTo(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    }
    void rightClick(QPoint at) {
        mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        release(at, Qt::RightButton);
    }
    // A key pressed and released on the table.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(table.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(table.get(), &up);
    }

    int handControl(int slot) {
        const int h = state.humanPlayer();
        return cardImageIndex(state.handRank(h, slot), state.handSuit(h, slot),
                              state.handPack(h, slot), false);
    }
    QPointF itemPos(int control) { return table->cardItem(control)->pos(); }
};

TEST_F(TableInputTest, MovesOfFourPixelsOrLessNeverMoveTheCard) {
    const int c = handControl(3);
    const QPointF start = itemPos(c);
    const QPoint at = pixelOf(c, 4, 4);  // a part of the card no other card covers
    press(at);
    moveTo(at + QPoint(4, 0));
    moveTo(at + QPoint(-4, 4));
    EXPECT_EQ(itemPos(c), start);
    moveTo(at + QPoint(0, -5));
    EXPECT_EQ(itemPos(c), start + QPointF(0, -5 * kTwipsPerPixel));
    release(at + QPoint(0, -5));
    EXPECT_EQ(input.pickedCard, c);
    EXPECT_EQ(input.origin(), (TablePoint{int(start.x()), int(start.y())}));
    EXPECT_EQ(input.drop().top, int(start.y()) - 5 * kTwipsPerPixel);
}

TEST_F(TableInputTest, AClickChoosesTheCardWithoutMovingIt) {
    const int c = handControl(1);
    const QPointF start = itemPos(c);
    press(pixelOf(c));
    release(pixelOf(c));
    EXPECT_EQ(input.pickedCard, c);
    EXPECT_EQ(itemPos(c), start);
}

TEST_F(TableInputTest, ACardCannotBeDraggedOntoTheFKeyRow) {
    const int c = handControl(2);
    const QPoint at = pixelOf(c, 4, 4);
    press(at);
    moveTo(at + QPoint(0, -40));
    const QPointF up = itemPos(c);
    moveTo(at + QPoint(0, 400));  // far below the F-key row
    EXPECT_EQ(itemPos(c), up);
    EXPECT_LT(itemPos(c).y(), table->fKeyLabel(0)->pos().y());
    release(at + QPoint(0, 400));
}

TEST_F(TableInputTest, LockedInputAndTheStockStayPut) {
    game->inputLocked = true;
    const int c = handControl(1);
    press(pixelOf(c));
    release(pixelOf(c));
    EXPECT_EQ(input.pickedCard, 0);
    game->inputLocked = false;
    const int stock = state.totalCards + 1;
    const QPointF start = itemPos(stock);
    press(pixelOf(stock));
    moveTo(pixelOf(stock) + QPoint(30, 30));
    EXPECT_EQ(itemPos(stock), start);
    release(pixelOf(stock));
    EXPECT_EQ(input.pickedCard, stock);
    // While the stock card is carried out, a press on a hand card neither
    // lifts that card over its neighbours nor moves the origin the turn
    // puts a refused card back to.
    input.cardInProgress = true;
    const TablePoint origin = input.origin();
    const double z = table->cardItem(c)->zValue();
    press(pixelOf(c));
    release(pixelOf(c));
    EXPECT_EQ(table->cardItem(c)->zValue(), z);
    EXPECT_EQ(input.origin(), origin);
    EXPECT_EQ(input.pickedCard, stock);
}

TEST_F(TableInputTest, TheClickThatClosesTheMenuIsNotAMove) {
    const int c = handControl(4);
    rightClick(pixelOf(c));  // opens the menu; autoplay closes it
    EXPECT_TRUE(input.popupShown);
    press(pixelOf(c));
    release(pixelOf(c));
    EXPECT_EQ(input.pickedCard, 0);
    EXPECT_FALSE(input.popupShown);
    press(pixelOf(c));
    release(pixelOf(c));
    EXPECT_EQ(input.pickedCard, c);
}

TEST_F(TableInputTest, FunctionKeysChooseByDisplayPosition) {
    settings.prefs.moveSpeed = 20;
    key(Qt::Key_F12);  // 11 slots: position 12 holds nothing
    EXPECT_EQ(input.pickedCard, 0);
    key(Qt::Key_F5);
    const int c = handControl(5);
    EXPECT_EQ(input.pickedCard, c);
    const TablePoint pile = table->discardPilePosition();
    EXPECT_EQ(itemPos(c), QPointF(pile.left, pile.top));
    input.pickedCard = 0;
    key(Qt::Key_S);
    EXPECT_EQ(input.pickedCard, state.totalCards + 1);
    input.pickedCard = 0;
    key(Qt::Key_D);
    const int top = state.deck[static_cast<size_t>(state.discardTop)];
    EXPECT_EQ(input.pickedCard, cardImageIndex(codeRank(top), codeSuit(top), codePack(top), false));
}

// The context-menu keys open the options menu and never discard; the release
// of a key whose press went elsewhere (it answered a box) does nothing.
TEST_F(TableInputTest, MenuKeysOpenTheOptionsMenuAndLeaveTheHand) {
    settings.prefs.moveSpeed = 20;
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
                 {"the Menu key", Qt::Key_Menu, Qt::NoModifier},
                 {"Alt+O", Qt::Key_O, Qt::AltModifier}};
    const int h = state.humanPlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ranks = state.handRank;
        const QPointF f10Card = itemPos(handControl(10));
        bool menuOpen = false;
        // The menu runs its own loop: it is closed from inside that loop as
        // soon as it shows. Alt+O may also reach the button's own mnemonic,
        // which clicks a moment later.
        QMenu* menu = table->optionsMenu();
        const auto shown = QObject::connect(menu, &QMenu::aboutToShow, table.get(), [&] {
            menuOpen = true;
            QTimer::singleShot(0, menu, [menu] { menu->close(); });
        });
        key(c.key, c.modifiers);
        for (int i = 0; i < 100 && !menuOpen; ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        // A menu opened by the mnemonic closes before the next case.
        for (int i = 0; i < 100 && menu->isVisible(); ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        QObject::disconnect(shown);
        EXPECT_TRUE(menuOpen);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(input.pickedCard, 0);
        EXPECT_TRUE(state.handRank == ranks);
        EXPECT_EQ(itemPos(handControl(10)), f10Card);
        EXPECT_GT(state.handRank(h, 10), 0);
    }
    // A release without its press on the table (the press closed a box).
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(table.get(), &up);
    EXPECT_EQ(input.pickedCard, 0);
}

TEST_F(TableInputTest, CursorAndMarksFollowTheKeys) {
    state.gamePhase = kPhasePlaying;
    state.currentPlayer = state.humanPlayer();
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    const int slot = state.displayOrder(1, 3);
    ASSERT_EQ(input.keys.marked.size(), 1u);
    EXPECT_EQ(input.keys.marked[0], handControl(slot));
    table->idle();
    // The cursor's outline stands around the card under it.
    ASSERT_TRUE(table->handCursor()->isVisible());
    EXPECT_TRUE(table->handCursor()->sceneBoundingRect().contains(
        table->cardItem(handControl(slot))->sceneBoundingRect().center()));
    key(Qt::Key_Return);  // unmarks
    EXPECT_TRUE(input.keys.marked.empty());
}

TEST_F(TableInputTest, SortItemsChangeTheHandOrderAndSaveIt) {
    int saved = 0;
    makeTable(4);
    game->save = [&] { ++saved; };  // the game writes the settings file
    table->menuAction(MenuItem::NoSort)->trigger();
    EXPECT_EQ(settings.prefs.handOrder & 7, kOrderNone);
    EXPECT_TRUE(table->menuAction(MenuItem::NoSort)->isChecked());
    // By SUIT while "Do NOT Sort" is ticked: high cards on the left.
    table->menuAction(MenuItem::SortBySuit)->trigger();
    EXPECT_EQ(settings.prefs.handOrder & 7, kOrderHighLeft);
    EXPECT_TRUE(table->menuAction(MenuItem::SortBySuit)->isChecked());
    EXPECT_FALSE(table->menuAction(MenuItem::SortLeft)->isChecked());
    EXPECT_FALSE(table->menuAction(MenuItem::NoSort)->isChecked());
    table->menuAction(MenuItem::SortLeft)->trigger();
    EXPECT_EQ(settings.prefs.handOrder & 7, 0);
    EXPECT_TRUE(table->menuAction(MenuItem::SortLeft)->isChecked());
    EXPECT_EQ(saved, 3);
    // The hand is laid out by suit, low on the left.
    const int h = state.humanPlayer();
    const int first = state.displayOrder(1, 1);
    const int second = state.displayOrder(1, 2);
    EXPECT_LE(state.handSuit(h, first), state.handSuit(h, second));
}

TEST_F(TableInputTest, MenuRequestsAndReviewItemsEnabled) {
    // Every item works.
    for (MenuItem m :
         {MenuItem::ReviewCards, MenuItem::ReviewLastSix, MenuItem::ReviewDiscardPile,
          MenuItem::ScoreCard, MenuItem::SuggestMeld, MenuItem::SaveHand, MenuItem::LoadHand,
          MenuItem::ReplayHand, MenuItem::AbortHand, MenuItem::Help})
        EXPECT_TRUE(table->menuAction(m)->isEnabled());
    // While a review runs the menu offers no second review and no sorting.
    input.reviewRunning = true;
    Q_EMIT table->optionsMenu()->aboutToShow();
    EXPECT_FALSE(table->menuAction(MenuItem::ReviewCards)->isEnabled());
    EXPECT_FALSE(table->menuAction(MenuItem::SortByValue)->isEnabled());
    EXPECT_TRUE(table->menuAction(MenuItem::ScoreCard)->isEnabled());
    input.reviewRunning = false;
    Q_EMIT table->optionsMenu()->aboutToShow();
    EXPECT_TRUE(table->menuAction(MenuItem::ReviewCards)->isEnabled());
    // "Return to MAIN menu" asks the main loop for the menu.
    ASSERT_TRUE(table->menuAction(MenuItem::Main)->isEnabled());
    table->menuAction(MenuItem::Main)->trigger();
    EXPECT_TRUE(input.menuRequest);
    EXPECT_EQ(table->optionsMenu()->title().toStdString(), "Review Options");
    state.knocker = 2;
    table->menuAction(MenuItem::AbortHand)->trigger();  // autoplay answers Yes
    EXPECT_TRUE(input.abortRequest);
    EXPECT_FALSE(input.loadRequest);
    EXPECT_EQ(state.knocker, 0);
}

TEST_F(TableInputTest, KnockButtonGoesToTheKnockRules) {
    makeTable(4);
    table->setPrompt("Pick a card");
    table->knockButton()->click();  // not after a draw: refused, nothing requested
    EXPECT_EQ(state.knockRequest, 0);
    state.knocker = 1;
    table->setKnockCaption(kFinishCaption);
    table->knockButton()->click();  // Finish in a lay-off turn
    EXPECT_EQ(state.knockRequest, kKnockFinishPressed);
}

}  // namespace
}  // namespace rummy::test
