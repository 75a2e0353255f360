// FormRumD, the main menu: a painting with hot spots that light up under the
// mouse, or five large buttons (bit 3 of handOrder). The window only runs
// the commands; the program supplies what they do to the table and the game
// through MainMenuActions.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/game_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "table/geometry.h"
#include "windows/main_menu_logic.h"

class QLabel;
class QPushButton;

namespace rummy {

class TablePort;
class MessageBoxes;

struct MainMenuActions {
    // Start Game step 2: hide the table before a game continues.
    std::function<void()> hideTable;
    // Before the names are seated: the tables are sized anew when a new game
    // is being prepared (the rules may have changed in the menu's windows).
    std::function<void()> beforeStart;
    // Start Game steps 7 to 10 on the table: its colour, the score heading,
    // the texture, the table shown.
    std::function<void(const std::string& scoreHeading)> showTable;
    // Choose Game and Preferences (modal windows of their own), Help.
    std::function<void()> chooseGame;
    std::function<void()> preferences;
    std::function<void()> help;
    // Closes every help window.
    std::function<void()> closeHelp;
    // The program ends (after Quit or the close box).
    std::function<void()> ended;
};

struct MainMenuOptions {
    QString programFolder;
    bool autoplay = false;
    int autoplayDelayMs = 400;
    // The command line held the rules-restart token (the greeting differs).
    bool rulesRestart = false;
    // The hand-restart token: the menu starts the game by itself.
    bool handRestart = false;
};

class FormRumD : public QWidget {
    Q_OBJECT
  public:
    // `sound` plays the greeting and the farewell (may be null); `messages`
    // shows the boxes (null: the menu's own boxes).
    FormRumD(GameState& state, Settings& settings, const ScreenGeometry& geometry,
             MainMenuOptions options, MainMenuActions actions, TablePort* sound = nullptr,
             MessagePort* messages = nullptr, QWidget* parent = nullptr);
    ~FormRumD() override;

    // Shows the menu (maximised or at the table's size) and activates it.
    void showMenu();
    // Shows the menu and waits until it closes ("Return to MAIN menu"); the
    // start button then reads "Continue &Game". `poll` runs every 10 ms.
    void showModal(const std::function<void()>& poll);
    // The start caption ("&Start Game" or "Continue &Game").
    void setStartCaption(const char* caption);
    QString startCaption() const;

    // Shows or hides the five buttons (the buttons mode).
    void showMenuButtons(bool on);
    bool buttonsMode() const { return buttonsMode_; }
    // The leaving flight of the buttons (buttons mode only).
    void movebuttons();

    // Activation: pointer to the start button or hot spot 0 lit, the
    // greeting the first time, "9.crd" again.
    void activate();

    // Mouse over the painting at a point of the window (pixels).
    void hover(QPoint at);
    // Runs the command of the lit hot spot (click on it, on the caption, or
    // Enter).
    void pressLit();
    int litHotSpot() const { return lit_; }
    const MenuLayout& layout() const { return layout_; }
    QRect hotSpotPixels(int k) const;

    // The commands.
    void startGame();
    void chooseGame();
    void preferences();
    void help();
    void quit();

    QPushButton* button(MenuButton b) const { return buttons_[static_cast<size_t>(b)]; }
    QLabel* labelOption() const { return labelOption_; }
    bool highlightLoaded() const { return !highlight_.isNull(); }
    bool paintingLoaded() const { return !painting_.isNull(); }
    bool busy() const { return busy_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Where the painting (with its hot spots) is moved to sit in the middle
    // of a window larger than it.
    QPoint paintingOffset() const;
    // The buttons at their places, kept inside a window smaller than the
    // table the menu was laid out for.
    void placeButtons();
    void loadHighlight();
    void light(int k, QPoint mouse);
    void clearLit();
    void runHotSpot(int k);
    // Tab, the arrows and the Alt letters on the painting (not the buttons
    // mode). Returns true when the key was taken.
    bool paintingKey(QKeyEvent* event);
    void setBusy(bool on);
    MsgAnswer ask(const std::string& text, const std::string& title, MsgIcon icon,
                  MsgButtons buttons);
    void letEventsRun();

    GameState& state_;
    Settings& settings_;
    ScreenGeometry geo_;
    MainMenuOptions options_;
    MainMenuActions actions_;
    TablePort* sound_;
    MessagePort* messages_;
    std::unique_ptr<MessageBoxes> boxes_;
    MenuLayout layout_;
    QPixmap painting_;
    QImage highlight_;  // "9.crd"
    std::array<QPushButton*, kMenuButtons> buttons_{};
    QLabel* labelOption_ = nullptr;
    int lit_ = 0;
    bool buttonsMode_ = false;
    bool busy_ = false;
    bool firstActivation_ = true;
    bool closing_ = false;
};

}  // namespace rummy
