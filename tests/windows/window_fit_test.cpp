// Every top-level window and box, and the dealt table of Kaluki with six
// players, fits the screen's available area at every screen size a player
// may have (a panel taking 40 pixels too): nothing outside the room, nothing
// cut off by its window, no text cut.
#include "windows/window_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/rules.h"
#include "engine/game.h"
#include "support/recording_messages.h"
#include "support/temp_dir.h"
#include "table/form_rum.h"
#include "windows/form_rum_b.h"
#include "windows/form_rum_c.h"
#include "windows/form_rum_d.h"
#include "windows/form_rum_e.h"
#include "windows/form_rum_g.h"
#include "windows/form_rum_l.h"
#include "windows/form_save2.h"
#include "windows/form_scroll.h"
#include "windows/help_page.h"
#include "windows/message_boxes.h"
#include "windows/qt_app.h"
#include "windows/splash.h"

namespace rummy {
namespace {

using test::qtApp;
using testing::RecordingMessages;

// One screen to test, given in device pixels, with how much of its height the desktop's panels
// take.
struct Screen {
    int width, height;  // device pixels
    int scale;          // device pixels per device-independent pixel
    int panel;          // pixels the desktop's panels take
};

// Builds the test's parameter name from digits, letters and underscores, e.g. {2560, 1440, 2, 40}
// gives "2560x1440_scale2_panel40".
std::string screenName(const Screen& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) +
           (s.scale > 1 ? "_scale" + std::to_string(s.scale) : "") +
           (s.panel > 0 ? "_panel" + std::to_string(s.panel) : "");
}

// Eight sizes, including portrait 768x1024 and a 2560x1440 screen at scale 2. Each is run once
// without a panel and once with a 40-pixel panel, giving 16 cases.
std::vector<Screen> screens() {
    const Screen sizes[] = {{800, 600, 1, 0},   {1024, 768, 1, 0},  {1366, 768, 1, 0},
                            {768, 1024, 1, 0},  {1920, 1080, 1, 0}, {2560, 1440, 1, 0},
                            {3840, 2160, 1, 0}, {2560, 1440, 2, 0}};
    std::vector<Screen> all;
    for (const Screen& s : sizes) {
        all.push_back(s);
        all.push_back({s.width, s.height, s.scale, 40});
    }
    return all;
}

class WindowFit : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        qtApp();
        const Screen& s = GetParam();
        // Qt works in device-independent pixels: a scale of 2 halves the screen.
        width_ = s.width / s.scale;
        height_ = s.height / s.scale;
        room_ = QRect(0, 0, width_, height_ - s.panel / s.scale);
        // Every window is fitted to this room instead of the real screen. TearDown clears it with
        // nullopt so later tests see the real screen again.
        setScreenRoomForTests(room_);
        geometry_ = geometryForSize(width_, height_);
        settings_.rules.players = 4;
        // Tables are sized for four players before any window reads state_.
        sizeTables(state_, settings_, messages_, nullptr);
    }
    void TearDown() override { setScreenRoomForTests(std::nullopt); }

    // Shows a window as the game does, then checks it.
    void expectFits(QWidget& window, const std::string& what) {
        window.show();
        QApplication::processEvents();
        const auto problems = checkWindowFits(window, room_);
        EXPECT_TRUE(problems.empty()) << screenName(GetParam()) << ", " << what << ":\n"
                                      << join(problems);
        window.hide();
    }
    static std::string join(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines) all += "  " + l + "\n";
        return all;
    }
    // A table frame filling the room, with the meld area ending at 75% of the room's height; for
    // example, a 700-pixel room gives 525.
    TableFrame frame() const {
        TableFrame f;
        f.origin = room_.topLeft();
        f.width = width_;
        f.height = room_.height();
        f.meldAreaBottom = static_cast<int>(room_.height() * 0.75);
        f.scaleX = geometry_.scaleX;
        f.scaleY = geometry_.scaleY;
        return f;
    }

    int width_ = 0, height_ = 0;
    QRect room_;
    ScreenGeometry geometry_;
    GameState state_{3};
    Settings settings_;
    RecordingMessages messages_;
};

TEST_P(WindowFit, MenuSplashAndTheRuleAndPreferenceWindows) {
    Splash splash(QStringLiteral(RUMMY_PROGRAM_DIR "/splash.crd"));
    expectFits(splash, "the splash");

    for (bool buttons : {false, true}) {
        // The buttons pass turns on 8 together with 2 in handOrder; the other pass uses 2 alone
        // and shows the painting.
        settings_.prefs.handOrder = buttons ? 2 | 8 : 2;
        MainMenuOptions options;
        options.programFolder = RUMMY_PROGRAM_DIR;
        FormRumD menu(state_, settings_, geometry_, options, MainMenuActions{}, nullptr,
                      &messages_);
        menu.showMenu();
        expectFits(menu, buttons ? "the main menu with buttons" : "the main menu's painting");
        // Hot spots are checked only when the painting was loaded, since without it there is
        // nothing to point at.
        if (!buttons && menu.paintingLoaded()) {
            // The painting sits in the middle of a window wider than it: every
            // hot spot can be pointed at.
            for (int k : {0, 1, 3, 4, 5, 6})
                EXPECT_TRUE(menu.rect().contains(menu.hotSpotPixels(k).center()))
                    << screenName(GetParam()) << " hot spot " << k;
        }
        menu.hide();
    }

    // The messages pointer is set after aggregate initialisation, so the recording sink receives
    // whatever these windows tell.
    RuleWindowContext rules{state_, settings_, geometry_, RUMMY_PROGRAM_DIR,
                            false,  nullptr,   nullptr,   nullptr};
    rules.messages = &messages_;
    FormRumB choose(rules);
    expectFits(choose, "Choose Game");
    FormRumE options(rules);
    expectFits(options, "Card Options");

    PreferencesContext prefs{settings_, geometry_, RUMMY_PROGRAM_DIR, false,     nullptr, {},
                             {},        {},        nullptr,           &messages_};
    FormRumC preferences(prefs);
    expectFits(preferences, "Preferences");
    // Fitting must not leave the Continue button hidden within the preferences window.
    EXPECT_TRUE(preferences.continueButton()->isVisibleTo(&preferences));

    openHelp(variantHelpPage(8));
    ASSERT_NE(helpBrowser(), nullptr);
    expectFits(*helpBrowser()->window(), "help");
    // Closes the help browser so it does not carry over to the next screen size.
    closeHelp();
}

TEST_P(WindowFit, BoxesAndDialogsOverTheTable) {
    // The table the dialogs stand over.
    QWidget table;
    // A parent covering the room, so that dialogs given it as parent stand over the table as they
    // do in the game.
    table.setGeometry(room_);
    MessageBoxes boxes(&table, false, 0);
    testing::TempDir dir;
    FormSave2 save(HandDialog::Save, dir.path(), geometry_, boxes, &table);
    expectFits(save, "the save dialog");

    GameState pile;
    // 208 cards with discardTop 128; the loop fills indices 208 down to 128, giving 81 cards, for
    // a long listing. Ranks cycle 1..13 and suits cycle 1..4.
    pile.totalCards = 208;
    pile.deck.assign(209, 0);
    pile.discardTop = 208 - 80;
    for (int i = 0; i <= 80; ++i)
        pile.deck[static_cast<size_t>(208 - i)] =
            static_cast<std::int16_t>(makeCode(i % 13 + 1, i % 4 + 1, i % 2));
    FormRumL listing(pile, geometry_, RUMMY_PROGRAM_DIR, &table);
    expectFits(listing, "the discard pile listing");

    TableFrame over = frame();
    over.scoreCardShown = true;
    // A score card a quarter of the width and a third of the height near the top-left, for the
    // end-of-hand box to sit beside.
    over.scoreCard = QRect(10, 10, width_ / 4, height_ / 3);
    FormRumG endOfHand(
        QStringLiteral("You went out and scored 125 points.\nBilbo 34, Gandalf 56, FRODO 12 "
                       "points in their hands, all of them yours now."),
        QStringLiteral("well done, mate"), over);
    expectFits(endOfHand, "the end-of-hand box");

    QString manyLines;
    for (int i = 1; i <= 60; ++i)
        manyLines += QStringLiteral("  %1. Bilbo laid off the 7 of Hearts on meld %1\r\n").arg(i);
    FormScroll scroll(manyLines, frame(), RUMMY_PROGRAM_DIR);
    expectFits(scroll, "a long scroll box");

    // A long ordinary box, checked while it is open.
    std::string longText;
    for (int i = 1; i <= 120; ++i)
        longText += "Line " + std::to_string(i) + " of a very long message about the game. ";
    MessageBoxes ordinary(&table, false, 0);
    ordinary.setFontScale(geometry_.scaleFont);
    std::vector<std::string> problems;
    bool seen = false;
    // show() blocks until the box is answered, so the check runs from a timer inside its modal
    // loop: it finds the open QMessageBox, lets it lay out, checks it and then clicks OK to end
    // show().
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = true;
            QApplication::processEvents();
            problems = checkWindowFits(*box, room_);
            box->button(QMessageBox::Ok)->click();
        }
    });
    ordinary.show(longText, "A long message", MsgIcon::Information, MsgButtons::Ok);
    // seen proves the check actually ran on a message box; otherwise an empty problems list would
    // pass by default.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(problems.empty()) << screenName(GetParam()) << ", a long message box:\n"
                                  << join(problems);
}

TEST_P(WindowFit, DealtTableOfKalukiWithSixPlayers) {
    Settings settings;
    // Variant 8 defaults, which this test names Kaluki, then six players, with texture and sound
    // both set to 0.
    applyVariantDefaults(settings.rules, 8, nullptr);
    settings.rules.players = 6;
    settings.prefs.tableTexture = 0;
    settings.prefs.soundChoice = 0;
    GameState state(11);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, [] {});
    seatPlayerNames(state, settings);
    TableInput input;
    TableOptions options;
    options.programFolder = RUMMY_PROGRAM_DIR;
    // Autoplay with no delay and quick glides, so that startHand deals within the test.
    options.autoplay = true;
    options.autoplayDelayMs = 0;
    options.quickGlides = true;
    const int w = width_, h = height_;
    // Captured by value, so the table takes the test screen's size instead of the real one.
    options.screenSize = [w, h] { return QSize(w, h); };
    FormRum table(state, settings, input, geometry_, options);
    // The Game is built on the table's port and then attached back to the table, so the table must
    // exist first.
    Game game(state, settings, table.port());
    table.attachGame(game);
    table.newbackcolor();
    state.gamePhase = kPhasePlaying;
    // The window with its frame takes the room, as a maximised window does.
    table.show();
    // The frame's thickness is the frame geometry minus the client size. Resizing the client to
    // the room minus that thickness makes the whole window fill the room, as a maximised window
    // does.
    const QSize frame = table.frameGeometry().size() - table.size();
    table.resize(room_.size() - frame);
    table.move(room_.topLeft());
    QApplication::processEvents();
    // The table is laid out for the client size it was given.
    table.followWindowSize();
    startHand(game);
    // The score card over the table, as after a hand.
    table.drawScoreCard(1);
    QApplication::processEvents();
    const auto problems = checkWindowFits(table, room_);
    table.hide();
    const std::string name = screenName(GetParam());
    EXPECT_TRUE(problems.empty()) << name << ", the dealt table:\n" << join(problems);
}

// Each instance is named with screenName, e.g.
// Screens/WindowFit.DealtTableOfKalukiWithSixPlayers/800x600_panel40.
INSTANTIATE_TEST_SUITE_P(Screens, WindowFit, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return screenName(info.param); });

// The fit check itself finds a child outside its window, a cut text and a
// window outside the room.
TEST(WindowFitCheck, FindsWhatDoesNotFit) {
    qtApp();
    QWidget window;
    window.setGeometry(10, 10, 200, 100);
    auto* inside = new QPushButton(QStringLiteral("OK"), &window);
    inside->setGeometry(10, 10, 80, 30);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(checkWindowFits(window, QRect(0, 0, 800, 600)).empty());
    // The window spans x 10..210 but the room is only 150 wide, so the window itself is the one
    // problem reported.
    EXPECT_EQ(checkWindowFits(window, QRect(0, 0, 150, 600)).size(), 1u) << "outside the room";

    auto* outside = new QPushButton(QStringLiteral("Continue"), &window);
    outside->setGeometry(150, 80, 80, 30);
    auto* cut = new QLabel(QStringLiteral("A caption far too long for its little box"), &window);
    // A 30-pixel-wide label cannot hold its caption, so the check must report "text cut off".
    cut->setGeometry(10, 50, 30, 20);
    // Children created after their parent is shown stay hidden until shown, and a hidden child
    // would not be checked.
    outside->show();
    cut->show();
    const auto problems = checkWindowFits(window, QRect(0, 0, 800, 600));
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("Continue"), std::string::npos) << all;
    EXPECT_NE(all.find("text cut off"), std::string::npos) << all;

    // Content that a scroll area scrolls may reach beyond it.
    QWidget scrolled;
    scrolled.setGeometry(0, 0, 200, 100);
    auto* area = new QScrollArea(&scrolled);
    area->setGeometry(0, 0, 200, 100);
    auto* content = new QWidget;
    content->resize(400, 800);
    (new QPushButton(QStringLiteral("Far down"), content))->setGeometry(10, 700, 100, 30);
    area->setWidget(content);
    scrolled.show();
    QApplication::processEvents();
    // Comparing against an empty vector prints every reported problem if the test fails.
    EXPECT_EQ(checkWindowFits(scrolled, QRect(0, 0, 800, 600)), std::vector<std::string>{});
}

// A window larger than the room is shrunk into it, its content scrolled and
// the button kept below still reachable.
TEST(WindowFitCheck, ShrinkToRoomScrollsTheContent) {
    qtApp();
    setScreenRoomForTests(QRect(0, 0, 400, 300));
    QDialog window;
    auto* big = new QLabel(QStringLiteral("Big"), &window);
    big->setGeometry(0, 0, 900, 900);
    auto* button = new QPushButton(QStringLiteral("&Continue"), &window);
    button->setGeometry(800, 850, 90, 30);
    window.setFixedSize(900, 900);
    // The fixed 900x900 window must be shrunk to a 400x300 room, and shrinkToRoom reports that it
    // did so.
    EXPECT_TRUE(shrinkToRoom(&window, true, button));
    // The room less the allowance kept for the window frame, so the framed window fits.
    EXPECT_LE(window.width(), 400 - kFrameAllowanceWidth);
    EXPECT_LE(window.height(), 300 - kFrameAllowanceHeight);
    window.move(0, 0);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(checkWindowFits(window, QRect(0, 0, 400, 300)), std::vector<std::string>{});
    // The button must still belong to this window and lie inside its visible area: it stays
    // reachable without scrolling.
    EXPECT_EQ(button->window(), &window);
    EXPECT_TRUE(QRect(QPoint(), window.size()).contains(button->geometry()));
    setScreenRoomForTests(std::nullopt);
}

}  // namespace
}  // namespace rummy
