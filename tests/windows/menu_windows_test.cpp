// The main menu, the splash, the rule windows, the preferences and the help
// window, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include "core/game_state.h"
#include "support/recording_messages.h"
#include "windows/form_rum_b.h"
#include "windows/form_rum_c.h"
#include "windows/form_rum_d.h"
#include "windows/form_rum_e.h"
#include "windows/help_page.h"
#include "windows/qt_app.h"
#include "windows/splash.h"

namespace rummy {
namespace {

using test::qtApp;
using testing::RecordingMessages;

// Builds a main menu whose callbacks only record what they were asked to do, so each test can
// check the fields below.
class MenuFixture : public ::testing::Test {
  protected:
    std::unique_ptr<FormRumD> makeMenu(bool buttons, bool handRestart = false,
                                       const char* folder = RUMMY_PROGRAM_DIR) {
        qtApp();
        // Bit 8 of handOrder puts the menu in buttons mode, and bit 2 is set either way.
        settings.prefs.handOrder = buttons ? 2 | 8 : 2;
        settings.rules.players = 4;
        sizeTables(state, settings, messages, nullptr);
        MainMenuOptions o;
        o.programFolder = folder;
        o.handRestart = handRestart;
        MainMenuActions a;
        // Records the game phase at the moment a start begins; the hand restart test expects 1.
        a.beforeStart = [this] { phaseAtStart = state.gamePhase; };
        a.showTable = [this](const std::string& h) { heading = h; };
        a.chooseGame = [this] { ++chosen; };
        a.preferences = [this] { ++preferred; };
        a.ended = [this] { ended = true; };
        // The 640 x 480 design geometry makes hot spot pixels line up with the design layout.
        return std::make_unique<FormRumD>(state, settings, geometryForSize(640, 480, true), o, a,
                                          nullptr, &messages);
    }
    GameState state{7};
    Settings settings;
    RecordingMessages messages;
    // Receives the score heading passed to showTable when a game starts.
    std::string heading;
    int chosen = 0;
    int preferred = 0;
    int phaseAtStart = -1;
    bool ended = false;
};

// Sends a left press and release straight to the widget at a local point, by default (2, 2), with
// no event loop needed.
void click(QWidget* w, QPoint at = QPoint(2, 2)) {
    const QPointF global = w->mapToGlobal(QPointF(at));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

// Sends only the key press with no release, which is enough for the handlers tested here.
void press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

TEST_F(MenuFixture, ButtonsModeLightsNothingAndEscapeQuits) {
    auto menu = makeMenu(true);
    menu->showMenu();
    EXPECT_TRUE(menu->buttonsMode());
    EXPECT_TRUE(menu->button(kGameButton)->isVisible());
    // In buttons mode, hovering a hot spot lights nothing and shows no caption.
    menu->hover(menu->hotSpotPixels(4).center());
    EXPECT_EQ(menu->litHotSpot(), 0);
    EXPECT_FALSE(menu->labelOption()->isVisible());
    // Escape asks "Really Quit?"; No stays.
    messages.answers = {MsgAnswer::No};
    press(menu.get(), Qt::Key_Escape);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Really Quit?");
    EXPECT_EQ(messages.shown[0].title, "Rummy From Vorlane");
    EXPECT_FALSE(ended);
}

TEST_F(MenuFixture, HotSpotsLightEnterRunsTheLitOneEscapeDoesNothing) {
    auto menu = makeMenu(false);
    ASSERT_TRUE(menu->paintingLoaded());
    ASSERT_TRUE(menu->highlightLoaded());
    menu->showMenu();
    EXPECT_FALSE(menu->buttonsMode());
    EXPECT_FALSE(menu->button(kGameButton)->isVisible());
    // Activation lit the start pair (so Enter starts the game); off the
    // hot spots nothing is lit and Enter does nothing.
    EXPECT_EQ(menu->litHotSpot(), kStartPair);
    // A point outside every hot spot turns the light off, so Enter then runs nothing.
    menu->hover(QPoint(5, 440));
    EXPECT_EQ(menu->litHotSpot(), 0);
    press(menu.get(), Qt::Key_Return);
    EXPECT_EQ(chosen + preferred, 0);
    EXPECT_TRUE(menu->isVisible());
    press(menu.get(), Qt::Key_Escape);
    // On the painting, Escape asks no question, unlike buttons mode.
    EXPECT_TRUE(messages.shown.empty());

    menu->hover(menu->hotSpotPixels(4).center());
    EXPECT_EQ(menu->litHotSpot(), 4);
    EXPECT_EQ(menu->labelOption()->text(), "Choose Game");
    press(menu.get(), Qt::Key_Return);
    EXPECT_EQ(chosen, 1);
    menu->hover(menu->hotSpotPixels(3).center());
    EXPECT_EQ(menu->labelOption()->text(), "Preferences");
    // A click runs the hot spot under the pointer, whichever one is lit.
    click(menu.get(), menu->hotSpotPixels(3).center());
    EXPECT_EQ(preferred, 1);
}

// On the painting, Tab and the arrows light one hot spot after another in the
// buttons' order and Alt with a button's letter runs its command.
TEST_F(MenuFixture, KeysWalkTheHotSpotsAndAltLettersRunThem) {
    auto menu = makeMenu(false);
    menu->showMenu();
    ASSERT_FALSE(menu->buttonsMode());
    const struct {
        int key;
        int lit;
        const char* caption;
    } walk[] = {{Qt::Key_Tab, 4, "Choose Game"},
                {Qt::Key_Tab, 3, "Preferences"},
                {Qt::Key_Right, 5, "Help"},
                {Qt::Key_Down, 6, "Quit"},
                {Qt::Key_Tab, kStartPair, "Start Game"},
                {Qt::Key_Backtab, 6, "Quit"},
                {Qt::Key_Up, 5, "Help"},
                {Qt::Key_Left, 3, "Preferences"}};
    // Starting from the start pair, the walk goes 4, 3, 5, 6 and wraps from 6 back to the start
    // pair. Backtab and Up or Left go the other way.
    for (const auto& step : walk) {
        QKeyEvent down(QEvent::KeyPress, step.key, Qt::NoModifier);
        QApplication::sendEvent(menu.get(), &down);
        EXPECT_EQ(menu->litHotSpot(), step.lit);
        EXPECT_EQ(menu->labelOption()->text().toStdString(), step.caption);
    }
    // Enter runs the lit spot 3, which is Preferences. Alt+C then runs Choose Game whatever is
    // lit.
    press(menu.get(), Qt::Key_Return);
    EXPECT_EQ(preferred, 1);
    QKeyEvent altC(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier);
    QApplication::sendEvent(menu.get(), &altC);
    EXPECT_EQ(chosen, 1);
}

TEST_F(MenuFixture, StartGameSeatsTheNamesAndContinueAfterReturn) {
    auto menu = makeMenu(false);
    menu->showMenu();
    menu->hover(menu->hotSpotPixels(1).center());
    EXPECT_EQ(menu->labelOption()->text(), "Start Game");
    // Starting hides the menu and passes showTable the same four-player heading that
    // startScoreHeading gives. The human's name "You" lands in seat 4 of playerNames[1].
    menu->pressLit();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(heading, " Bil Gan FRO You");
    EXPECT_EQ(state.playerNames[1][4], "You");

    // "Return to MAIN menu": the menu waits, its start button reads
    // "Continue &Game"; the start pair's caption follows.
    bool polled = false;
    // The timer fires inside showModal's event loop. Its pressLit ends the modal wait, and polled
    // proves the timer ran before showModal returned.
    QTimer::singleShot(50, menu.get(), [&] {
        polled = true;
        EXPECT_EQ(menu->startCaption(), QString::fromLatin1(kContinueCaption));
        menu->hover(menu->hotSpotPixels(0).center());
        EXPECT_EQ(menu->labelOption()->text(), "Continue Game");
        menu->pressLit();
    });
    menu->showModal(nullptr);
    EXPECT_TRUE(polled);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(MenuFixture, WithoutItsPicturesTheMenuShowsItsButtons) {
    // With no pictures the menu falls back to buttons mode even though handOrder lacks bit 8.
    auto menu = makeMenu(false, false, "/nonexistent-folder");
    EXPECT_FALSE(menu->paintingLoaded());
    menu->showMenu();
    EXPECT_TRUE(menu->buttonsMode());
    EXPECT_TRUE(menu->button(kQuitButton)->isVisible());
}

TEST_F(MenuFixture, AfterAHandRestartTheMenuStartsTheGameByItself) {
    auto menu = makeMenu(false, true);
    menu->showMenu();
    // Polls for up to 100 rounds of 10 ms while the menu starts the game on its own and hides.
    for (int i = 0; i < 100 && menu->isVisible(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(phaseAtStart, 1);
    EXPECT_EQ(heading, " Bil Gan FRO You");
}

TEST(Splash, AClickClosesItAtTheNextTick) {
    qtApp();
    Splash splash(QString::fromLatin1(RUMMY_PROGRAM_DIR) + "/splash.crd");
    EXPECT_EQ(splash.picture().size(), QSize(491, 281));
    splash.show();
    // A tick before any click leaves the splash up, and a click alone does not close it; only the
    // tick after the click does.
    splash.tick();
    EXPECT_TRUE(splash.isVisible());
    click(&splash);
    EXPECT_TRUE(splash.isVisible());
    splash.tick();
    EXPECT_FALSE(splash.isVisible());

    // Without its picture: a plain frame of the design size.
    Splash plain(QStringLiteral("/nonexistent/splash.crd"));
    // A missing picture still gives a picture of the design size, 491 x 281.
    EXPECT_EQ(plain.picture().size(), QSize(491, 281));
}

class RulesFixture : public ::testing::Test {
  protected:
    RuleWindowContext context() {
        qtApp();
        // Fields are filled in order: state, settings, geometry, program folder, a flag, the save
        // counter and two empty callbacks. The counters and messages are then set by name.
        RuleWindowContext c{state,
                            settings,
                            geometryForSize(640, 480, true),
                            RUMMY_PROGRAM_DIR,
                            false,
                            [this] { ++saves; },
                            nullptr,
                            nullptr};
        c.rebuildLayout = [this] { ++rebuilds; };
        c.restart = [this] { ++restarts; };
        c.messages = &messages;
        return c;
    }
    // Each test starts in four-player Rummy (variant 0) with a hand being played.
    void SetUp() override {
        settings.rules.players = 4;
        applyVariantDefaults(settings.rules, 0, nullptr);
        state.gamePhase = kPhasePlaying;
    }
    GameState state{3};
    Settings settings;
    RecordingMessages messages;
    int saves = 0, rebuilds = 0, restarts = 0;
};

TEST_F(RulesFixture, GinRummyInAFourPlayerGameRestartsWithTwo) {
    FormRumB b(context());
    // Option 1 is Gin Rummy. In a four-player game it first shows the variant note, then the
    // restart notice chooseGameContinue gives for a change of players, and it stores two players,
    // saves and restarts once.
    b.option(1)->setChecked(true);
    b.continueClicked();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].title, "You can customise it with the 'Details' button.");
    EXPECT_EQ(messages.shown[1].text,
              "You have changed the number of players, so I will have to start a new game.");
    EXPECT_EQ(messages.shown[1].title, "Dem's Da Brakes");
    EXPECT_EQ(settings.rules.gameVariant, 1);
    EXPECT_EQ(settings.rules.players, 2);
    EXPECT_GE(saves, 1);
    EXPECT_EQ(restarts, 1);
}

// Help in Choose Game: the page of the game chosen in the window.
TEST_F(RulesFixture, ChooseGameHelpOpensTheChosenGamesPage) {
    FormRumB b(context());
    // Variant 8 then 1, so the page must follow a change of choice while the help window stays
    // open.
    for (int variant : {8, 1}) {
        b.option(variant)->setChecked(true);
        b.helpButton()->click();
        ASSERT_NE(helpBrowser(), nullptr);
        EXPECT_EQ(helpBrowser()->source().fileName(),
                  QStringLiteral("variant-%1.html").arg(variant));
    }
    // Closing help and letting events run clears the window before the next test.
    closeHelp();
    QApplication::processEvents();
}

TEST_F(RulesFixture, NoToTheDefaultsChangesNothing) {
    const RuleSettings before = settings.rules;
    FormRumB b(context());
    b.option(8)->setChecked(true);
    messages.answers = {MsgAnswer::No};
    // With No, the rules stay as they were and the window reselects option 0. No restart follows,
    // though the layout is rebuilt once.
    b.continueClicked();
    EXPECT_EQ(settings.rules, before);
    EXPECT_TRUE(b.option(0)->isChecked());
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(rebuilds, 1);
    // A label selects its option.
    click(b.optionLabel(5));
    EXPECT_TRUE(b.option(5)->isChecked());
    EXPECT_EQ(b.optionLabel(5)->text(), "  Five Hundred / Pinochle Rummy");
}

// The wheel over a number slider changes it only when the slider has the
// keyboard's focus; otherwise it scrolls the list of rules.
TEST_F(RulesFixture, WheelOverANumberSliderScrollsTheListUnlessFocused) {
    RuleWindowContext c = context();
    FormRumE e(c);
    e.show();
    QApplication::setActiveWindow(&e);
    QApplication::processEvents();
    // Sends one downward wheel notch, an angle delta of -120, at the widget's centre.
    auto wheel = [](QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent down(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &down);
    };
    // The list must be scrollable, or the unfocused case would prove nothing.
    ASSERT_GT(e.vscroll1()->maximum(), e.vscroll1()->minimum());
    for (int i = 0; i < 4; ++i) {
        QScrollBar* slider = e.hscroll1(i);
        const int value = slider->value();
        // Each round starts with the list at the top and focus on another control.
        e.vscroll1()->setValue(e.vscroll1()->minimum());
        e.continueButton()->setFocus();
        wheel(slider);
        EXPECT_EQ(slider->value(), value) << "slider " << i << " changed without focus";
        EXPECT_GT(e.vscroll1()->value(), e.vscroll1()->minimum()) << "the list did not scroll";
        slider->setFocus();
        ASSERT_TRUE(slider->hasFocus());
        const int scrolled = e.vscroll1()->value();
        wheel(slider);
        EXPECT_NE(slider->value(), value) << "slider " << i << " took no wheel with focus";
        EXPECT_EQ(e.vscroll1()->value(), scrolled);
        // Restores the slider so the next round starts from the stored value.
        slider->setValue(value);
    }
}

TEST_F(RulesFixture, CardOptionsNumbersAndTheRestartQuestion) {
    RuleWindowContext c = context();
    FormRumE e(c);
    e.text1(1)->setText("7");
    // 7 players is out of range: a message is shown and the box goes back to the stored 4. The
    // packs box below does the same, going back to 1.
    e.numberTyped(1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Sorry, there must be between 2 and 6 players.");
    EXPECT_EQ(e.text1(1)->text(), "4");
    e.text1(0)->setText("0");
    e.numberTyped(0);
    EXPECT_EQ(messages.shown.back().text, "Sorry, you must use between 1 and 4 packs.");
    EXPECT_EQ(e.text1(0)->text(), "1");
    e.text1(3)->setText("250");
    e.numberTyped(3);
    // Box and slider follow each other both ways: typed 250 moves slider 3, and slider 1 set to 3
    // writes "3".
    EXPECT_EQ(e.hscroll1(3)->value(), 250);
    e.hscroll1(1)->setValue(3);
    EXPECT_EQ(e.text1(1)->text(), "3");

    // "Yeh or Nah" answered No: the window stays, nothing is applied.
    const RuleSettings before = settings.rules;
    messages.shown.clear();
    messages.answers = {MsgAnswer::No};
    // The players changed from 4 to 3 during a hand, so Continue asks first. Answered No, it
    // returns false.
    EXPECT_FALSE(e.continueClicked());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Yeh or Nah");
    EXPECT_EQ(settings.rules, before);
    EXPECT_FALSE(e.restartDue());
    // Yes: stored, a new game is marked and the restart is due.
    EXPECT_TRUE(e.continueClicked());
    EXPECT_EQ(settings.rules.players, 3);
    EXPECT_EQ(settings.rules.winningScore, 250);
    // Phase 5 marks the new game.
    EXPECT_EQ(state.gamePhase, 5);
    EXPECT_TRUE(e.restartDue());
}

// "Play like an expert" shows the stored choice and stores the new one on
// Continue, leaving the classic play style as it was.
TEST_F(RulesFixture, CardOptionsExpertCheckBox) {
    state.gamePhase = kPhaseNewGame;
    // Runs once with each stored choice, and each time flips it before Continue.
    for (const bool stored : {false, true}) {
        settings.extras.expertPlayer = stored;
        const int style = settings.rules.playStyle;
        RuleWindowContext c = context();
        FormRumE e(c);
        ASSERT_NE(e.expertCheck(), nullptr);
        EXPECT_EQ(e.expertCheck()->isChecked(), stored);
        EXPECT_EQ(e.expertCheck()->text(), "Play like an expert");
        e.expertCheck()->setChecked(!stored);
        EXPECT_TRUE(e.continueClicked());
        EXPECT_EQ(settings.extras.expertPlayer, !stored);
        EXPECT_EQ(settings.rules.playStyle, style);
    }
}

TEST_F(RulesFixture, CardsDealtOfTwoBecomeThreeWithAMessage) {
    state.gamePhase = kPhaseNewGame;  // before the first hand: no question
    RuleWindowContext c = context();
    FormRumE e(c);
    e.text1(2)->setText("2");
    e.numberTyped(2);
    EXPECT_TRUE(messages.shown.empty());  // 1 to 20 are typed without a warning
    // Continue raises the typed 2 to 3 with the same notice raiseCardsDealt gives. Before the
    // first hand this only rebuilds the layout once, with no restart due.
    EXPECT_TRUE(e.continueClicked());
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown[0].text.find("3 cards"), std::string::npos);
    EXPECT_EQ(settings.rules.cardsDealt, 3);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(e.restartDue());
}

class PreferencesFixture : public ::testing::Test {
  protected:
    PreferencesContext context() {
        qtApp();
        // Fields are filled in order: settings, geometry, program folder, a flag, the save counter
        // and five empty callbacks. The card size counter and messages are then set by name.
        PreferencesContext c{settings,
                             geometryForSize(640, 480, true),
                             RUMMY_PROGRAM_DIR,
                             false,
                             [this] { ++saves; },
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr};
        c.cardSizeChanged = [this] { ++rebuilds; };
        c.messages = &messages;
        return c;
    }
    Settings settings;
    RecordingMessages messages;
    int saves = 0, rebuilds = 0;
};

TEST_F(PreferencesFixture, ContinueStoresWhatWasSet) {
    settings.prefs.tableTexture = 0;
    settings.gamesWon = {0, 3, 1, 0, 0, 0, 5};
    PreferencesContext c = context();
    FormRumC w(c);
    // The default display time shows as slider 5, which is 1.25 seconds by the quarter-second
    // steps.
    EXPECT_EQ(w.timeSlider()->value(), 5);
    EXPECT_EQ(w.timeLabel()->text(), "5");
    EXPECT_EQ(w.textureCombo()->count(), 63);
    w.timeSlider()->setValue(6);
    w.colourSlider(0)->setValue(10);
    w.colourSlider(1)->setValue(20);
    w.colourSlider(2)->setValue(30);
    EXPECT_TRUE(messages.shown.empty());  // no texture: the colour shows at once
    // Name box 0 becomes playerNames[1], trimmed of spaces and commas. Box 1, left empty, becomes
    // "2".
    w.nameBox(0)->setText(" Merry, ");
    w.nameBox(1)->setText("");
    w.cardSizeOption(0)->setChecked(true);  // the same size
    // The options of their own group: both on by default.
    EXPECT_TRUE(w.turnAndCountsCheck()->isChecked());
    EXPECT_TRUE(w.continueHandCheck()->isChecked());
    w.turnAndCountsCheck()->setChecked(false);
    // Reset answered Cancel keeps the counts.
    messages.answers = {MsgAnswer::Cancel};
    w.resetClicked();
    EXPECT_EQ(settings.gamesWon[6], 5);
    w.continueClicked();
    EXPECT_DOUBLE_EQ(settings.prefs.displayTime, 1.5);
    // 10 + 256 * 20 + 65536 * 30 = 10 + 5120 + 1966080.
    EXPECT_EQ(settings.prefs.tableColour, 10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(settings.playerNames[1], "Merry");
    EXPECT_EQ(settings.playerNames[2], "2");
    // The first field follows the unchecked turn-and-counts box; the other two keep their
    // defaults.
    EXPECT_EQ(settings.extras, (ExtraOptions{false, true, false}));
    // The card size was not changed, so there is no rebuild, and there is exactly one save.
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(saves, 1);
}

TEST_F(PreferencesFixture, TextureReminderToolTipQuestionAndNewCardSize) {
    settings.prefs.tableTexture = 4;
    PreferencesContext c = context();
    FormRumC w(c);
    // With a texture chosen, moving a colour slider shows the reminder that the texture hides the
    // colour.
    w.colourSlider(0)->setValue(0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title,
              "Choose 'no texture' from the list just below the scroll bars");
    // Tool tips off: the question, No keeps them.
    messages.answers = {MsgAnswer::No};
    // Clicking the box asks first, and No leaves it checked.
    w.toolTipsCheck()->click();
    EXPECT_TRUE(w.toolTipsCheck()->isChecked());
    EXPECT_EQ(messages.shown.back().title, "I recommend choosing 'No' to keep them ");
    // A different card size calls cardSizeChanged once on Continue, and the texture is kept.
    w.cardSizeOption(1)->setChecked(true);
    w.continueClicked();
    EXPECT_EQ(settings.prefs.cardSize, 1);
    EXPECT_EQ(settings.prefs.tableTexture, 4);
    EXPECT_EQ(rebuilds, 1);
}

TEST(Help, EveryLinkResolvesAndEveryVariantShowsItsDefaults) {
    qtApp();
    const QStringList pages = helpPages();
    ASSERT_TRUE(pages.contains(QString::fromLatin1(kHelpContents)));
    ASSERT_TRUE(pages.contains(QString::fromLatin1(kHelpCardOptions)));
    ASSERT_TRUE(pages.contains(QString::fromLatin1(kHelpResolution)));
    // Each capture stops at a quote or '#', so links to places within a page are checked only by
    // the page they name.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
        const QString html = helpPageHtml(page);
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(pages.contains(target))
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
    // The contents reaches every page.
    const QString contents = helpPageHtml(QString::fromLatin1(kHelpContents));
    // Every page other than the contents must be linked from the contents by its file name.
    for (const QString& page : pages)
        if (page != QString::fromLatin1(kHelpContents)) {
            EXPECT_TRUE(contents.contains("href=\"" + page + "\"")) << page.toStdString();
        }

    // Each variant page must show its two-player default winning score and packs, and no HTML
    // comment must be left in.
    for (int v = 0; v < kVariantCount; ++v) {
        const QString html = helpPageHtml(QStringLiteral("variant-%1.html").arg(v));
        RuleSettings r;
        r.players = 2;
        applyVariantDefaults(r, v, nullptr);
        EXPECT_TRUE(
            html.contains(QStringLiteral("<td>Winning score</td><td>%1</td>").arg(r.winningScore)))
            << v;
        EXPECT_TRUE(html.contains(QStringLiteral("<td>Packs</td><td>%1</td>").arg(r.packs))) << v;
        EXPECT_FALSE(html.contains(QStringLiteral("<!--"))) << v;
    }
    EXPECT_TRUE(helpPageHtml(QStringLiteral("variant-8.html"))
                    .contains(QStringLiteral("4 players: 15; 5 players: 13; 6 players: 11")));

    openHelp(QString::fromLatin1(kHelpCardOptions));
    ASSERT_NE(helpBrowser(), nullptr);
    EXPECT_TRUE(helpBrowser()->toPlainText().contains(QStringLiteral("Card options")));
    closeHelp();
    QApplication::processEvents();

    // The table's Help: the page of the game being played, the contents one
    // click away.
    showHelpPage(nullptr, false, 11);
    ASSERT_NE(helpBrowser(), nullptr);
    EXPECT_EQ(helpBrowser()->source().fileName(), "variant-11.html");
    QPushButton* contentsButton = nullptr;
    for (auto* b : helpBrowser()->window()->findChildren<QPushButton*>())
        if (b->text() == "&Contents") contentsButton = b;
    ASSERT_NE(contentsButton, nullptr);
    contentsButton->click();
    EXPECT_EQ(helpBrowser()->source().fileName(), "contents.html");
    // Variant number 12 maps to the contents page.
    EXPECT_EQ(variantHelpPage(12), "contents.html");
    closeHelp();
    QApplication::processEvents();
    // After close and an event round, no help browser is left.
    EXPECT_EQ(helpBrowser(), nullptr);
}

}  // namespace
}  // namespace rummy
