// The discard pile window and the saved-hand name dialog, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/cards.h"
#include "support/temp_dir.h"
#include "windows/form_rum_l.h"
#include "windows/form_save2.h"
#include "windows/message_boxes.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;
using rummy::testing::TempDir;
using rummy::testing::writeWhole;

// Sends only a key press, through sendEvent, so the widget handles it before this returns. The
// tests call it from a zero-delay timer so that it lands inside the dialog's running exec() loop.
void key(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Same as rummy::test::qtApp: it picks the offscreen platform unless QT_QPA_PLATFORM is already
// set, and it reuses an application another test file already made. argc and argv are static
// because QApplication keeps referring to them for as long as it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_windows";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
    return *a;
}

TEST(FormRumL, ListsThePileWithItsSymbolsAndCloses) {
    app();
    GameState s;
    s.totalCards = 104;
    // 105 entries, so index 104 (totalCards) can be written. The pile runs from discardTop 91 up
    // to 104, which is 14 cards.
    s.deck.assign(105, 0);
    s.discardTop = 104 - 13;  // 14 cards
    // Ranks run i % 13 + 1, so i 0..12 give 1..13 and i 13 gives 1 again. That fourteenth card
    // starts a second column, which is why row 0 reads "  A    A" and there are still 13 rows.
    for (int i = 0; i < 14; ++i)
        s.deck[static_cast<size_t>(104 - i)] =
            static_cast<std::int16_t>(makeCode(i % 13 + 1, 2, 0));
    // Three widths at a 4:3 height, so the symbol size and its file are checked on both sides of
    // the width thresholds tested below.
    for (int width : {640, 1366, 1920}) {
        const ScreenGeometry g = geometryForSize(width, width * 3 / 4, true);
        FormRumL w(s, g, RUMMY_PROGRAM_DIR);
        EXPECT_EQ(w.windowTitle().toStdString(), "Discard Pile");
        EXPECT_EQ(w.heading()->text().toStdString(), "Discard Pile Cards");
        EXPECT_EQ(w.continueButton()->text().toStdString(), "&Click To Continue");
        EXPECT_TRUE(w.continueButton()->isDefault());
        EXPECT_EQ(w.pileListing().cards, 14);
        const QStringList rows = w.listing()->text().split('\n');
        ASSERT_EQ(rows.size(), 13);
        EXPECT_EQ(rows[0].toStdString(), "  A    A");
        EXPECT_EQ(rows[12].toStdString(), "  K");
        // One symbol a card, each right of its rank text, one size by width.
        ASSERT_EQ(w.symbols().size(), 14u) << width;
        EXPECT_EQ(w.symbols()[0]->width(), suitSymbolCellsFor(g.pixelWidth).size);
        // The second symbol lies to the right of the first and the third lies below it. This
        // matches row 0 holding the two aces when symbols are kept row by row.
        EXPECT_GT(w.symbols()[1]->x(), w.symbols()[0]->x());
        EXPECT_GT(w.symbols()[2]->y(), w.symbols()[0]->y());
        // Escape closes it too.
        QTimer::singleShot(0, &w, [&w] { key(&w, Qt::Key_Escape); });
        EXPECT_EQ(w.exec(), QDialog::Rejected);
    }
    // Threshold checks: a width of 700 still gives "64.crd", 701 switches to "8.crd", and 1401
    // switches to "16.crd".
    EXPECT_EQ(std::string(suitSymbolCellsFor(700).file), "64.crd");
    EXPECT_EQ(std::string(suitSymbolCellsFor(701).file), "8.crd");
    EXPECT_EQ(std::string(suitSymbolCellsFor(1401).file), "16.crd");
}

// Each test gets a fresh temporary data folder. "saved games" is only a path here; the first test
// expects the dialog itself to create it.
struct Save2 : ::testing::Test {
    TempDir data;
    fs::path folder = data / "saved games";
    ScreenGeometry g = geometryForSize(1366, 768, true);
    // Built with true, as in the autoplay test of windows_test.cpp, so the messages the dialog
    // tells are answered without a click.
    MessageBoxes boxes{nullptr, true, 5};
    void SetUp() override { app(); }
};

TEST_F(Save2, ProposesEnablesAndAnswersEnterAndEscape) {
    FormSave2 save(HandDialog::Save, folder, g, boxes);
    EXPECT_TRUE(fs::is_directory(folder));  // made when the dialog loads
    EXPECT_EQ(save.windowTitle().toStdString(), "Save Game");
    EXPECT_EQ(save.label1()->text().toStdString(), "Enter A Name");
    EXPECT_FALSE(save.okButton()->isEnabled());
    EXPECT_FALSE(save.deleteButton()->isEnabled());
    // activate() proposes "my game" fully selected, so typing replaces it. That proposal is what
    // enables OK.
    ASSERT_TRUE(save.activate());
    EXPECT_EQ(save.text1()->text().toStdString(), "my game");
    EXPECT_EQ(save.text1()->selectedText().toStdString(), "my game");
    EXPECT_TRUE(save.okButton()->isEnabled());
    // A name of blanks only counts as empty: both OK and Delete go back to disabled.
    save.text1()->setText("   ");
    EXPECT_FALSE(save.okButton()->isEnabled());
    EXPECT_FALSE(save.deleteButton()->isEnabled());
    // Enter presses OK: a good name closes the dialog with it.
    save.text1()->setText(" first hand ");
    QTimer::singleShot(0, &save, [&save] { key(&save, Qt::Key_Return); });
    EXPECT_EQ(save.exec(), QDialog::Accepted);
    EXPECT_EQ(save.chosenName().toStdString(), "first hand");

    // Escape cancels with a blank name.
    FormSave2 again(HandDialog::Save, folder, g, boxes);
    QTimer::singleShot(0, &again, [&again] { key(&again, Qt::Key_Escape); });
    EXPECT_EQ(again.exec(), QDialog::Rejected);
    EXPECT_TRUE(again.chosenName().isEmpty());
    EXPECT_TRUE(again.text1()->text().isEmpty());

    // A refused name empties the box and keeps the dialog open.
    FormSave2 bad(HandDialog::Save, folder, g, boxes);
    bad.activate();
    bad.text1()->setText("my.game");
    bad.okPressed();
    EXPECT_TRUE(bad.text1()->text().isEmpty());
    EXPECT_TRUE(bad.chosenName().isEmpty());
}

TEST_F(Save2, LoadListsProposesDeletesAndRefusesAnEmptyFolder) {
    // The folder exists but holds nothing, so Load has no game to offer.
    fs::create_directories(folder);
    {
        FormSave2 empty(HandDialog::Load, folder, g, boxes);
        // activate() returns false when there is nothing to load, and no name is chosen.
        EXPECT_FALSE(empty.activate());  // "no Saved Games" told; closes blank
        EXPECT_TRUE(empty.chosenName().isEmpty());
    }
    writeWhole(folder / "alpha", "x");
    writeWhole(folder / "My Game", "x");
    // This file sits one level above the saved-games folder. Only the two files inside the folder
    // are listed, and "../scores.rum" must not reach this file.
    writeWhole(data / "scores.rum", "keep");
    FormSave2 load(HandDialog::Load, folder, g, boxes);
    EXPECT_EQ(load.windowTitle().toStdString(), "Load Game");
    EXPECT_EQ(load.label1()->text().toStdString(), "Choose A Game");
    ASSERT_TRUE(load.activate());
    EXPECT_EQ(load.file1()->count(), 2);
    // Of "alpha" and "My Game", the proposal is "My Game".
    EXPECT_EQ(load.text1()->text().toStdString(), "My Game");
    // Delete of a path outside the folder is refused; the file stays.
    load.text1()->setText("../scores.rum");
    load.deletePressed();
    EXPECT_TRUE(fs::exists(data / "scores.rum"));
    // Delete refreshes the list and proposes again.
    load.text1()->setText("My Game");
    load.deletePressed();
    EXPECT_FALSE(fs::exists(folder / "My Game"));
    EXPECT_EQ(load.file1()->count(), 1);
    // After a delete the list is read again, and its remaining entry "alpha" is proposed.
    EXPECT_EQ(load.text1()->text().toStdString(), "alpha");
    // A missing name is told and the box emptied; a click fills the box and
    // a double-click in Load mode presses OK.
    load.text1()->setText("gone");
    load.okPressed();
    EXPECT_TRUE(load.text1()->text().isEmpty());
    QListWidgetItem* item = load.file1()->item(0);
    // Emitting itemDoubleClicked directly stands in for a mouse double-click. In Load mode this
    // presses OK with that item's name.
    QTimer::singleShot(0, &load, [&] { Q_EMIT load.file1()->itemDoubleClicked(item); });
    EXPECT_EQ(load.exec(), QDialog::Accepted);
    EXPECT_EQ(load.chosenName().toStdString(), "alpha");
}

}  // namespace
}  // namespace rummy
