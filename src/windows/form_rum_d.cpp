/*
 * Runs the main menu window, which shows a painting (menu.crd) whose hot spots light up from
 * pieces of a second image (9.crd), or a set of push buttons when the buttons preference bit is
 * set or either image is missing. Mouse moves, clicks, Tab and arrow keys and Alt with a letter
 * all light a hot spot and then hand its number to runHotSpot, which calls startGame, chooseGame,
 * preferences, help or quit, and these call the injected MainMenuActions. The methods share lit_
 * (0 when nothing is lit, kStartPair for the two start pieces together), buttonsMode_ and busy_,
 * which blocks presses while an action runs. Layout rectangles are kept in twips, turned into
 * pixels by dividing by twipsPerPixel and moved by paintingOffset so the painting sits centred.
 */
#include "windows/form_rum_d.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "core/game_phase.h"
#include "core/random.h"
#include "engine/game.h"
#include "port/table_port.h"
#include "windows/message_boxes.h"
#include "windows/preferences_logic.h"
#include "windows/window_fit.h"

namespace rummy {

namespace {

// Font points to pixels at 96 pixels per inch: 9.75 points become 13 pixels before the layout's
// font factor.
constexpr double kPointsToPixels = 96.0 / 72.0;

// Divides each twip value by tpp and rounds; width and height are kept at least 1, so a very thin
// layout rectangle still gives a real rectangle. Example: left 1500 at 15 twips a pixel gives x
// 100.
QRect toPixels(const TwipRect& r, int tpp) {
    return QRect(static_cast<int>(std::lround(r.left / tpp)),
                 static_cast<int>(std::lround(r.top / tpp)),
                 std::max(1, static_cast<int>(std::lround(r.width / tpp))),
                 std::max(1, static_cast<int>(std::lround(r.height / tpp))));
}

// Captions in button index order; the letter after the ampersand is the one paintingKey matches
// for Alt. The first caption is later swapped by setStartCaption.
const char* const kButtonCaptions[kMenuButtons] = {kStartCaption, "&Choose Game", "&Preferences",
                                                   "&Help", "&Quit the game"};

}  // namespace

// Any exception while building the menu is shown in an error box and then ends the program through
// actions_.ended, leaving the window only partly built.
FormRumD::FormRumD(GameState& state, Settings& settings, const ScreenGeometry& geometry,
                   MainMenuOptions options, MainMenuActions actions, TablePort* sound,
                   MessagePort* messages, QWidget* parent)
    : QWidget(parent),
      state_(state),
      settings_(settings),
      geo_(geometry),
      options_(std::move(options)),
      actions_(std::move(actions)),
      sound_(sound),
      messages_(messages) {
    // Made before anything that can throw, so ask can still show the error box in the catch below.
    boxes_ = std::make_unique<MessageBoxes>(this, options_.autoplay, options_.autoplayDelayMs);
    setWindowTitle(QStringLiteral("Main Menu"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The table's colour around the painting when the window is larger.
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The colour keeps red in the low byte, green in the next and blue in the third: 0x00FF8000
    // gives red 0, green 0x80, blue 0xFF.
    const unsigned colour = static_cast<unsigned>(settings_.prefs.tableColour);
    pal.setColor(QPalette::Window,
                 QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    setPalette(pal);
    try {
        layout_ = menuLayout(geo_);
        const QDir folder(options_.programFolder);
        // A painting that fails to load stays null, which makes showMenuButtons use the buttons
        // mode.
        painting_.load(folder.filePath(QStringLiteral("menu.crd")));
        QFont buttonFont(QStringLiteral("Sans Serif"));
        buttonFont.setBold(true);
        // 9.75 points times the layout factor, in pixels, and never under 6: a factor of 1 gives
        // 13 pixels.
        buttonFont.setPixelSize(std::max(
            6, static_cast<int>(std::lround(9.75 * layout_.buttonFontFactor * kPointsToPixels))));
        for (int b = 0; b < kMenuButtons; ++b) {
            auto* button = new QPushButton(QString::fromLatin1(kButtonCaptions[b]), this);
            button->setFont(buttonFont);
            button->setAutoDefault(false);
            // Kept hidden here; showMenuButtons shows them only in the buttons mode.
            button->setVisible(false);
            buttons_[static_cast<size_t>(b)] = button;
        }
        connect(button(kGameButton), &QPushButton::clicked, this, [this] { startGame(); });
        connect(button(kChooseButton), &QPushButton::clicked, this, [this] { chooseGame(); });
        connect(button(kPreferencesButton), &QPushButton::clicked, this, [this] { preferences(); });
        connect(button(kHelpButton), &QPushButton::clicked, this, [this] { help(); });
        connect(button(kQuitButton), &QPushButton::clicked, this, [this] { quit(); });

        labelOption_ = new QLabel(this);
        QFont labelFont(QStringLiteral("Times New Roman"));
        labelFont.setBold(true);
        // 13.5 points times the factor, at least 8 pixels: a factor of 1 gives 18.
        labelFont.setPixelSize(std::max(
            8, static_cast<int>(std::lround(13.5 * layout_.labelFontFactor * kPointsToPixels))));
        labelOption_->setFont(labelFont);
        labelOption_->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
        labelOption_->setAttribute(Qt::WA_TranslucentBackground);
        // The caption floats over the painting and would take clicks meant for the hot spot; the
        // filter turns a click on it into pressLit.
        labelOption_->installEventFilter(this);
        labelOption_->hide();

        // Must come before showMenuButtons, whose choice of mode depends on whether highlight_ is
        // null.
        loadHighlight();
        showMenuButtons((settings_.prefs.handOrder & kMenuButtonsBit) != 0);
    } catch (const std::exception& e) {
        ask("error 5 (" + std::string(e.what()) + ") at line 1 of FormRumD_load",
            "Nobody's Perfect", MsgIcon::Critical, MsgButtons::Ok);
        if (actions_.ended) actions_.ended();
    }
}

FormRumD::~FormRumD() = default;

MsgAnswer FormRumD::ask(const std::string& text, const std::string& title, MsgIcon icon,
                        MsgButtons buttons) {
    if (messages_ != nullptr) return messages_->showMessage(text, title, icon, buttons);
    return boxes_->show(text, title, icon, buttons);
}

// Lets repaints, cursor changes and queued clicks happen during the longer steps and waits.
void FormRumD::letEventsRun() {
    QApplication::processEvents();
}

void FormRumD::loadHighlight() {
    QImage img(QDir(options_.programFolder).filePath(QStringLiteral("9.crd")));
    // An image smaller than kHighlightWidth by kHighlightHeight is dropped, so paintEvent never
    // copies pieces from outside it; a null highlight forces the buttons mode.
    if (!img.isNull() && (img.width() < kHighlightWidth || img.height() < kHighlightHeight))
        img = QImage();
    highlight_ = img;
}

void FormRumD::showMenuButtons(bool on) {
    // Without the painting or its highlights the buttons are the menu.
    const bool mode = on || painting_.isNull() || highlight_.isNull();
    buttonsMode_ = mode;
    // Clearing hides the caption label, which would otherwise be left over the buttons.
    if (mode) clearLit();
    placeButtons();
    for (QPushButton* button : buttons_)
        if (button != nullptr) button->setVisible(mode);
    update();
}

// QRect's right is left plus width minus 1, so left+right+1 is twice the left margin plus the
// width; halving the rest centres the painting with its own margin. Example: window 1200 wide,
// painting left 0 and width 1000, offset 100. A window too small gives 0.
QPoint FormRumD::paintingOffset() const {
    const QRect p = toPixels(layout_.painting, geo_.twipsPerPixelX);
    return QPoint(std::max(0, (width() - (p.left() + p.right() + 1)) / 2),
                  std::max(0, (height() - (p.top() + p.bottom() + 1)) / 2));
}

void FormRumD::placeButtons() {
    // Sideways the buttons follow the painting; a window shorter or
    // narrower than the table draws their places together.
    const double fx = std::min(1.0, width() / double(std::max(1, geo_.pixelWidth)));
    const double fy = std::min(1.0, height() / double(std::max(1, geo_.pixelHeight)));
    const int dx = paintingOffset().x();
    for (int b = 0; b < kMenuButtons; ++b) {
        QPushButton* button = buttons_[static_cast<size_t>(b)];
        if (button == nullptr) continue;
        const QRect r = toPixels(layout_.buttons[static_cast<size_t>(b)], geo_.twipsPerPixelX);
        // Clamped so each button stays whole inside the window.
        const int x = std::clamp(static_cast<int>(std::lround(r.x() * fx)) + dx, 0,
                                 std::max(0, width() - r.width()));
        const int y = std::clamp(static_cast<int>(std::lround(r.y() * fy)), 0,
                                 std::max(0, height() - r.height()));
        button->setGeometry(x, y, r.width(), r.height());
    }
}

void FormRumD::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

void FormRumD::setStartCaption(const char* caption) {
    if (QPushButton* b = button(kGameButton)) b->setText(QString::fromLatin1(caption));
}

QString FormRumD::startCaption() const {
    QPushButton* b = button(kGameButton);
    return b != nullptr ? b->text() : QString::fromLatin1(kStartCaption);
}

QRect FormRumD::hotSpotPixels(int k) const {
    return toPixels(layout_.hotSpots[static_cast<size_t>(k)], geo_.twipsPerPixelX)
        .translated(paintingOffset());
}

void FormRumD::showMenu() {
    // Cleared so a later close box runs the full closing steps in closeEvent.
    closing_ = false;
    if (geo_.forcedSize) {
        resize(geo_.pixelWidth, geo_.pixelHeight);
        move(0, 0);
        show();
    } else {
        const QRect room = screenRoom();
        setGeometry(room);
        if (screenRoomIsForTests()) {
            // A test's own screen: the window with its frame takes the room,
            // as a maximised window does.
            show();
            // The frame's size is what frameGeometry adds to the client size; subtracting it lets
            // the framed window fill the room exactly.
            const QSize frame = frameGeometry().size() - size();
            resize(room.size() - frame);
            move(room.topLeft());
        } else {
            // Maximised by the window manager inside the room its panels
            // leave.
            showMaximized();
        }
    }
    raise();
    activateWindow();
    letEventsRun();
    activate();
    if (options_.handRestart) {
        // Restarted after a turned screen: the game starts by itself.
        options_.handRestart = false;
        state_.gamePhase = kPhaseStarting;
        QTimer::singleShot(0, this, [this] { startGame(); });
    } else if (options_.autoplay) {
        QTimer::singleShot(options_.autoplayDelayMs, this, [this] {
            // The delayed autoplay start is dropped if the window has been hidden or an action is
            // running by then.
            if (isVisible() && !busy_) startGame();
        });
    }
}

// Runs its own loop, handling events and calling poll every 10 ms until something hides the window
// (startGame or quit), then drops the modality again.
void FormRumD::showModal(const std::function<void()>& poll) {
    setStartCaption(kContinueCaption);
    setWindowModality(Qt::ApplicationModal);
    showMenu();
    while (isVisible()) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (poll) poll();
        QThread::msleep(10);
    }
    setWindowModality(Qt::NonModal);
}

void FormRumD::activate() {
    update();
    // In the buttons mode nothing is lit, so focus and the mouse go to the game button; otherwise
    // the mouse goes to hot spot 0 and, over the painting, lights it.
    if (lit_ == 0 && button(kGameButton) != nullptr && button(kGameButton)->isVisible()) {
        button(kGameButton)->setFocus();
        QCursor::setPos(button(kGameButton)->mapToGlobal(button(kGameButton)->rect().center()));
    } else {
        const QPoint centre = hotSpotPixels(0).center();
        QCursor::setPos(mapToGlobal(centre));
        if (!buttonsMode_) light(0, centre);
    }
    if (firstActivation_) {
        firstActivation_ = false;
        setBusy(true);
        if (sound_ != nullptr) {
            // Only the first activation plays a greeting: sample 17 when soundChoice is above 1
            // and this is not a rules restart, otherwise 101 and 102 for any non-zero choice; 0
            // stays silent. busy_ meanwhile makes presses ignored.
            if (settings_.prefs.soundChoice > 1 && !options_.rulesRestart)
                sound_->playSound(17);
            else if (settings_.prefs.soundChoice != 0)
                sound_->playSound(101, 102);
        }
        letEventsRun();
        setBusy(false);
    }
    loadHighlight();
}

void FormRumD::setBusy(bool on) {
    busy_ = on;
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void FormRumD::clearLit() {
    lit_ = 0;
    if (labelOption_ != nullptr) labelOption_->hide();
    update();
}

void FormRumD::light(int k, QPoint mouse) {
    if (buttonsMode_ || k < 0) return;
    // Hot spots 0 and 1 are the two pieces of the start spot and light together as kStartPair.
    const int spot = k <= 1 ? kStartPair : k;
    lit_ = spot;
    const std::string caption = hotSpotCaption(k, startCaption().toStdString());
    labelOption_->setText(QString::fromStdString(caption));
    labelOption_->adjustSize();
    // 100 twips scaled into pixels: scaleY 1 at 15 twips a pixel puts the caption about 7 pixels
    // above the mouse.
    const int above = static_cast<int>(std::lround(100 * geo_.scaleY / geo_.twipsPerPixelY));
    // Inside the window, even over a hot spot at its edge.
    labelOption_->move(std::clamp(mouse.x() - labelOption_->width() / 2, 0,
                                  std::max(0, width() - labelOption_->width())),
                       std::clamp(mouse.y() - labelOption_->height() - above, 0,
                                  std::max(0, height() - labelOption_->height())));
    labelOption_->show();
    labelOption_->raise();
    update();
}

void FormRumD::hover(QPoint at) {
    if (buttonsMode_) return;
    const int tpp = geo_.twipsPerPixelX;
    const QPoint inPainting = at - paintingOffset();
    // The mouse is taken relative to the painting and turned back into twips; hotSpotAt gives a
    // negative number when no spot is under it.
    const int k = hotSpotAt(layout_, inPainting.x() * tpp, inPainting.y() * geo_.twipsPerPixelY);
    if (k < 0) {
        if (lit_ != 0) clearLit();
        return;
    }
    light(k, at);
}

void FormRumD::pressLit() {
    // Ignored while busy, so an action is never started inside another.
    if (busy_ || buttonsMode_ || lit_ == 0) return;
    runHotSpot(lit_);
}

void FormRumD::runHotSpot(int k) {
    setBusy(true);
    // Hot spot numbers 0 and 1 start the game, 3 to 6 the other actions; any number not listed
    // does nothing. busy_ is cleared afterwards whatever the action did.
    switch (k) {
        case 0:
        case 1:
            startGame();
            break;
        case 3:
            preferences();
            break;
        case 4:
            chooseGame();
            break;
        case 5:
            help();
            break;
        case 6:
            quit();
            break;
        default:
            break;
    }
    setBusy(false);
}

void FormRumD::startGame() {
    letEventsRun();
    // The caption reads the continue text once a game is under way, and only then is the table
    // hidden first.
    const bool continuing = startCaption() == QString::fromLatin1(kContinueCaption);
    if (continuing && actions_.hideTable) actions_.hideTable();
    setBusy(true);
    if (actions_.beforeStart) actions_.beforeStart();
    seatPlayerNames(state_, settings_);
    // A hand left at its end-of-hand box moves on to the phase after it.
    if (state_.gamePhase == kPhaseEndOfHandBox) state_.gamePhase = kPhaseAfterEndOfHand;
    // The display time as the preferences slider holds it (quarters).
    settings_.prefs.displayTime =
        static_cast<double>(nearestInt(settings_.prefs.displayTime * 4)) / 4;
    const std::string heading = startScoreHeading(state_.players, state_.playerNames[1]);
    letEventsRun();
    if (actions_.showTable) actions_.showTable(heading);
    QElapsedTimer wait;
    wait.start();
    // Half a second with events running, so the table is drawn before the menu disappears.
    while (wait.elapsed() < 500) {
        letEventsRun();
        QThread::msleep(10);
    }
    clearLit();
    setBusy(false);
    hide();
}

void FormRumD::chooseGame() {
    setBusy(true);
    if (actions_.chooseGame) actions_.chooseGame();
    setBusy(false);
    activate();
}

void FormRumD::preferences() {
    if (actions_.preferences) actions_.preferences();
    setBusy(false);
    // The buttons mode may have changed.
    showMenuButtons((settings_.prefs.handOrder & kMenuButtonsBit) != 0);
    activate();
}

void FormRumD::help() {
    if (actions_.help) actions_.help();
    setBusy(false);
}

void FormRumD::quit() {
    setBusy(false);
    // Only a Yes answer goes on; anything else leaves the menu as it was.
    if (ask("Really Quit?", "Rummy From Vorlane", MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    if (sound_ != nullptr && settings_.prefs.soundChoice > 1)
        sound_->playSound(Random().next() < 0.5 ? 16 : 19);
    if (actions_.closeHelp) actions_.closeHelp();
    letEventsRun();
    movebuttons();
    // Set so the closeEvent that may follow only accepts, without running the closing steps a
    // second time.
    closing_ = true;
    hide();
    // The farewell is heard to its end before the sound devices close.
    if (sound_ != nullptr) sound_->waitForSound();
    if (actions_.ended) actions_.ended();
}

void FormRumD::movebuttons() {
    // Only the visible buttons fly; in the painting mode nothing moves.
    if (!buttonsMode_) return;
    // Seeded from the clock, so the flight differs from one run to the next.
    const auto steps = movebuttonsSteps(geo_.tableWidth, geo_.tableHeight, Random::clockSeed());
    const auto moves = movebuttonsMoves(steps);
    QElapsedTimer frame;
    // Each frame moves every button by its step, converted from twips to pixels, and lasts at
    // least 20 ms with events running.
    for (int n = 0; n < kMovebuttonsFrames; ++n) {
        frame.start();
        for (int b = 0; b < kMenuButtons; ++b) {
            QPushButton* button = buttons_[static_cast<size_t>(b)];
            const ButtonStep m = moves[static_cast<size_t>(b)];
            button->move(button->pos() +
                         QPoint(m.dx / geo_.twipsPerPixelX, m.dy / geo_.twipsPerPixelY));
        }
        do {
            letEventsRun();
            QThread::msleep(5);
        } while (frame.elapsed() < 20);
    }
}

void FormRumD::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (!painting_.isNull())
        g.drawPixmap(toPixels(layout_.painting, geo_.twipsPerPixelX).translated(paintingOffset()),
                     painting_);
    // Pieces are drawn only when a spot is lit over the painting and the highlight image loaded.
    if (lit_ == 0 || buttonsMode_ || highlight_.isNull()) return;
    auto piece = [&](int k) {
        const PixelRect& p = kHotSpotPieces[static_cast<size_t>(k)];
        // Copies the source rectangle kHotSpotPieces[k] of the highlight image onto hot spot k's
        // place in the window.
        g.drawImage(hotSpotPixels(k), highlight_, QRect(p.x, p.y, p.width, p.height));
    };
    if (lit_ == kStartPair) {
        piece(0);
        piece(1);
    } else {
        piece(lit_);
    }
}

void FormRumD::mouseMoveEvent(QMouseEvent* event) {
    hover(event->position().toPoint());
}

void FormRumD::mousePressEvent(QMouseEvent* event) {
    // Only a left press in the painting mode while nothing is busy.
    if (event->button() != Qt::LeftButton || busy_ || buttonsMode_) return;
    const QPoint at = event->position().toPoint();
    const QPoint inPainting = at - paintingOffset();
    const int k = hotSpotAt(layout_, inPainting.x() * geo_.twipsPerPixelX,
                            inPainting.y() * geo_.twipsPerPixelY);
    if (k < 0) return;
    light(k, at);
    runHotSpot(k <= 1 ? kStartPair : k);
}

bool FormRumD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == labelOption_ && event->type() == QEvent::MouseButtonPress) {
        pressLit();
        // The press is consumed so the label itself does nothing with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The hot spots in the order of the buttons: start, choose game,
// preferences, help, quit.
constexpr int kHotSpotOrder[kMenuButtons] = {kStartPair, 4, 3, 5, 6};

}  // namespace

bool FormRumD::paintingKey(QKeyEvent* event) {
    if (buttonsMode_ || busy_) return false;
    const int key = event->key();
    // Alt and a button's underlined letter, as in the buttons mode.
    if ((event->modifiers() & Qt::AltModifier) != 0) {
        for (int b = 0; b < kMenuButtons; ++b) {
            const QPushButton* button = buttons_[static_cast<size_t>(b)];
            if (button == nullptr) continue;
            const QString text = button->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            // The letter after the first ampersand, upper-cased, is compared with the key code;
            // Qt's letter keys use the upper-case character codes, so "&Help" matches Qt::Key_H.
            if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1).toUpper().unicode() == key) {
                runHotSpot(kHotSpotOrder[b]);
                return true;
            }
        }
        return false;
    }
    int step = 0;
    if (key == Qt::Key_Tab || key == Qt::Key_Right || key == Qt::Key_Down) step = 1;
    if (key == Qt::Key_Backtab || key == Qt::Key_Left || key == Qt::Key_Up) step = -1;
    if (step == 0) return false;
    int at = 0;
    for (int i = 0; i < kMenuButtons; ++i)
        if (kHotSpotOrder[i] == lit_) at = i;
    // With nothing lit the first key lights the start spot instead of stepping. Example: quit lit
    // (index 4) and Tab gives (4+1+5)%5 = 0, the start spot.
    if (lit_ != 0) at = (at + step + kMenuButtons) % kMenuButtons;
    const int spot = kHotSpotOrder[at];
    // The start pair is lit at the centre of its first piece.
    light(spot, hotSpotPixels(spot == kStartPair ? 0 : spot).center());
    return true;
}

void FormRumD::keyPressEvent(QKeyEvent* event) {
    if (paintingKey(event)) return;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (buttonsMode_) {
                // In the buttons mode Return clicks whichever button has the focus; over the
                // painting it runs the lit spot.
                if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
            } else {
                pressLit();
            }
            return;
        case Qt::Key_Escape:
            if (buttonsMode_ && !busy_) button(kQuitButton)->click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

bool FormRumD::event(QEvent* e) {
    // Tab moves over the painting's hot spots, not the hidden buttons.
    if (e->type() == QEvent::KeyPress && !buttonsMode_) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && paintingKey(k)) return true;
    }
    // Each later activation reloads the highlight, but not during the first activation or while an
    // action runs.
    if (e->type() == QEvent::WindowActivate && isVisible() && !firstActivation_ && !busy_)
        loadHighlight();
    return QWidget::event(e);
}

void FormRumD::closeEvent(QCloseEvent* event) {
    // Set by quit, which has already closed help and flown the buttons.
    if (closing_) {
        event->accept();
        return;
    }
    // The close box: help and sounds go, the buttons fly, the program ends.
    if (actions_.closeHelp) actions_.closeHelp();
    movebuttons();
    event->accept();
    if (actions_.ended) actions_.ended();
}

}  // namespace rummy
