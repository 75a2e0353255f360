// FormRum: the card table window. Every card is its own item on a graphics
// scene measured in twips; the view maps twips to pixels. The window is the
// Qt implementation of the table port: game code moves, shows and hides the
// cards through it, and its mouse, key and menu handlers only write the
// table input record that the human turn polls.
//
// Typical use by the program's start-up:
//
//     ScreenGeometry geometry = ...;            // from the screen or RESOLUTION
//     TableOptions options;                     // folder, callbacks, autoplay
//     FormRum table(state, settings, input, geometry, options);
//     Game game(state, settings, table.port()); // the engine talks to the port
//     table.attachGame(game);                   // input is ignored until then
//     table.showTable();                        // maximised, or the forced size
//     table.newbackcolor();                     // lays out the computer hands
//
// The table reads the rules' sizes (players, totalCards, handSlots) from the
// state: call buildCardTable() and newbackcolor() after the tables were sized
// anew (a new game, changed rules, a loaded hand), paintTexture() and
// buildCardTable() after the preferences changed. The engine's redraws do
// the rest. The table changes nothing of the game: what it measures (its
// size, the card size) it hands to the attached game (adoptTableMeasure),
// which lays out its melds and pile from that; only the random copies of the
// texture come from the game's one generator.
#pragma once

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/human_options.h"
#include "engine/table_input.h"
#include "engine/table_measure.h"
#include "port/table_port.h"
#include "table/card_pictures.h"
#include "table/geometry.h"
#include "table/table_layout.h"

class QMenu;
class QAction;
class QLabel;

namespace rummy {

class MessageBoxes;
class SoundPlayer;
class ReplayFrame3D;

struct TableOptions {
    // Folder with the card pictures, texture strip and scroll outline.
    QString programFolder;
    // Every box answers itself with its default button after a short pause.
    bool autoplay = false;
    // The player agreed to restart for a turned screen: save the hand, start
    // the program again and end this instance.
    std::function<void()> restartForOrientation;
    // The close box of the table: the program ends.
    std::function<void()> closed;
    // The points of a player's melds on the table (variants 5 and 7 show
    // these as scores); without it the running game score is shown.
    std::function<int(int player)> meldPointsOf;
    // The screen's current size in pixels for the orientation watch; the
    // default asks the primary screen.
    std::function<QSize()> screenSize;
    // Autoplay: how long a box stays before it answers itself (ms).
    int autoplayDelayMs = 400;
    // The folder of saved hands ("saved games" in the data folder).
    QString savedGamesFolder;
    // Cards jump to the end of a glide without its frames (whole-game tests).
    bool quickGlides = false;
    // Marks moments for measuring (RUMMY_TIMING): the end-of-hand box
    // closed with OK, the prompt "Pick a card" shown.
    std::function<void(const char*)> timingMark;
};

class FormRum : public QGraphicsView, public TablePort {
    Q_OBJECT

  public:
    FormRum(GameState& state, Settings& settings, TableInput& input, const ScreenGeometry& geometry,
            TableOptions options, QWidget* parent = nullptr);
    ~FormRum() override;

    // The game whose input this window records (see TableInput); it adopts
    // the table's measure at once and again whenever buildCardTable runs.
    void attachGame(Game& game);
    // The table's size and scale and the size of its card pictures.
    const TableMeasure& measure() const { return measure_; }

    // Shows the table full screen (the window manager keeps its title bar
    // and panels out of the way), or at the forced size, lets it draw and
    // lays it out for the client size it was given.
    void showTable();
    // When the window's client area is no longer the size the table was
    // laid out for (a tiling window manager, a panel, a forced size the
    // desktop would not give), lays the table out again for the real size
    // and shows the hand in progress there. Returns whether it did. Call it
    // between two steps of the game (never inside a glide).
    bool followWindowSize();
    // The size the table was last laid out for wants changing.
    bool windowSizeChanged() const { return windowSizeChanged_; }
    // Cuts the card pictures again, sizes the card items and lays out the
    // labels and the F-key row for the current rules (after a new game or a
    // change of rules or preferences).
    void buildCardTable();
    // Lays out the computer hands' backs and prepares the moving-card pool.
    void newbackcolor();
    // Paints the texture and sets the label colours and the sort ticks.
    void paintTexture();
    // Asks about a turned screen when it has been turned.
    void checkOrientation();
    // The hand order changed elsewhere (preferences): set the tick marks.
    void setSortTicks();
    // The tool tips preference changed: cards, stock and buttons follow it.
    void setToolTips();
    // "Return to MAIN menu": hides the score card, shows the main menu
    // through `showMainMenu` (modal) and lays the table out again for the
    // hand in progress (melds, pile, hand, computer hands). The table only
    // shows: what the menu changed is settled by the game inside
    // `showMainMenu` (settleAfterMainMenu), and the game sets its phase.
    void restoreTable(const std::function<void()>& showMainMenu);
    // Where the 40 random texture copies lie, as fractions of the free room
    // (drawn from the game's generator once per paintTexture).
    const std::vector<QPointF>& textureCopies() const { return textureCopies_; }
    const QPixmap& paintedTable() const { return texture_; }

    // scorelabel(0): the names over the scores row (the main menu's Start
    // Game sets it; empty hides it).
    void setScoreHeading(const std::string& heading);

    TablePort& port() { return *this; }
    // The sound devices: closed when the program ends (nothing plays after).
    SoundPlayer& sound() { return *sound_; }
    MessageBoxes& boxes() { return *boxes_; }
    const ScreenGeometry& geometry() const { return geo_; }
    const PictureChoice& pictureChoice() const { return pictures_; }
    const CardPictures& cardPictures() const { return cardPictures_; }
    QMenu* optionsMenu() const { return menu_; }
    QAction* menuAction(MenuItem item) const;
    QPushButton* knockButton() const { return knockButton_; }
    // What the keys and the turn show (tests).
    QGraphicsRectItem* handCursor() const { return handCursor_; }
    QGraphicsRectItem* turnMarker() const { return turnMarker_; }
    QGraphicsSimpleTextItem* countLabel(int seat) const {
        return seat >= 0 && seat < kSeats ? countLabel_[static_cast<size_t>(seat)] : nullptr;
    }
    QLabel* knockValueLabel() const { return knockValue_; }
    QPushButton* optionsButton() const { return optionsButton_; }
    // The spread of the human hand (positions).
    int handSpread() const { return handSpread_; }

    // --- For tests and the review code: the items on the scene.
    QGraphicsPixmapItem* cardItem(int control) const;
    QGraphicsPixmapItem* backItem(int seat, int k) const;
    QGraphicsSimpleTextItem* fKeyLabel(int i) const;
    QGraphicsSimpleTextItem* messageLabel(int i) const;
    QGraphicsSimpleTextItem* nameLabel(int seat) const;
    QGraphicsSimpleTextItem* scoreLabel() const { return scoreLabel_[1]; }
    QGraphicsSimpleTextItem* gameNameLabel() const { return bidLabel_; }
    QGraphicsPixmapItem* scoreCardPanel() const { return scoreCard_; }
    int movingFrameCount() const { return static_cast<int>(frames_.size()); }
    // Card control under a point of the viewport (pixels), 0 when none.
    int controlAt(QPoint viewportPixel) const;
    QPoint toPixels(int left, int top) const;

    // --- TablePort.
    MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                          MsgButtons buttons) override;
    void placeCard(int control, int left, int top) override;
    void hideCard(int control) override;
    void bringToFront(int control) override;
    void glideCard(int control, int left, int top, int steps) override;
    void raiseHand(int startSlot) override;
    void misscrn(int player) override;
    void redrawTable(int mode, int arg = 0) override;
    TablePoint handCardPosition(int player, int slot) override;
    TablePoint stockPosition() override;
    TablePoint discardPilePosition() override;
    void setMessageLabel(int index, const std::string& text) override;
    void setKnockCaption(const std::string& caption) override;
    void setPointer(Pointer pointer) override;
    void showScrollMessage(const std::string& text) override;
    EndOfHandChoice showEndOfHand(const std::string& text, const std::string& title) override;
    void drawScoreCard(int mode) override;
    void hideScoreCard() override;
    void playSound(int a, int b = 0) override;
    void waitForSound() override;
    double now() override;
    void processEvents() override;
    void idle() override;
    void waitUntil(double time) override;
    const Preferences& preferences() const override { return settings_.prefs; }
    // Reviews (table_review.cpp).
    void showReplayPanel(bool shown) override;
    void setReplayBar(int value) override;
    bool cardShown(int control) override;
    TablePoint cardPlace(int control) override;
    int handSpread() override { return handSpread_; }
    void setHandSpread(int positions) override;
    void showDiscardPile() override;
    std::string askHandName(HandDialog mode) override;
    ReplayFrame3D* replayFrame() const { return replayFrame_; }

    // Opens the options menu at a point of the screen and returns when it
    // has closed.
    void openOptionsMenu(QPoint globalPos);

  protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class FormRumTestAccess;
    friend std::vector<std::string> checkTableMatchesState(const FormRum& table);
    friend std::vector<std::string> checkTableFitsWindow(const FormRum& table);
    friend std::string tableReport(const FormRum& table);

    // The top of row `row` of a meld column of `rows` cards: rows 150 design
    // twips apart, closer when a long column would run out of the meld area.
    int meldRowTop(int row, int rows) const;
    // Back k of the hand at `seat` showing n backs (the top hand centred),
    // laid out for m = min(slots - 1, 12).
    TablePoint backPlace(int seat, int k, int n, int m) const;
    // Card k (1-based) of a computer hand of b cards laid face up at `seat`,
    // its staircase squeezed to stay on the table.
    TablePoint faceUpPlace(int seat, int k, int b) const;

    void setUpScene();
    void scaleFixedItems();
    void placeButtons();
    // The height of an F-key label as laid out (twips).
    double fKeyLabelHeight() const;
    void buildMenu();
    void placeFKeyLabels();
    void updateLabelColours();
    QGraphicsPixmapItem* makeCardItem(int control);
    QGraphicsSimpleTextItem* makeLabel(double pointSize, bool bold, bool underline,
                                       const QString& family);
    void setLabelText(QGraphicsSimpleTextItem* label, const std::string& text);
    void placeNameLabel(int seat);
    void fitBackSteps();
    void ensureFramePool();
    void moveItem(QGraphicsItem* item, double left, double top);
    void raise(QGraphicsItem* item);
    // Raises the item, or in the meld area gives it its place in the
    // area's stacking (left to right, top to bottom).
    void stackInMeldArea(QGraphicsItem* item);
    // Redraw parts.
    void redrawScores();
    void redrawBacks(int player, int count);
    void redrawHumanHand();
    void redrawPileAndStock();
    void redrawMelds();
    void respreadIfNeeded();
    int displayPositionOfSlot(int slot) const;
    int controlOfSlot(int player, int slot) const;
    bool orderingOff() const { return !settings_.prefs.handKeptInOrder(); }
    bool abortPending() const;
    void menuChosen(MenuItem item);
    void knockClicked();
    void optionsClicked();
    void chooseCardByKey(int key);
    // The keys beyond the F-keys, S and D: the options menu, the cursor,
    // marks, melds and Knock. Returns true when the key was one of them.
    bool playByKey(int key, Qt::KeyboardModifiers modifiers);
    // The keyboard's cursors and marks, the turn marker, the card counts and
    // the knock value (table_marks.cpp).
    void setUpMarks();
    void refreshMarks();
    void placeRect(QGraphicsRectItem* item, const QRectF& rect);
    void buildReplayFrame();
    void placeReplayFrame();
    // Label fonts for the current scale.
    void scaleLabelFonts();
    // The table painted from the tile and the stored copy places, as large
    // as the window (the laid-out table is centred in it).
    QSize textureSize() const;  // the whole window or the table, the larger
    void renderTexture();
    // Melds, pile, hands and backs laid out again for the hand in progress.
    void layOutHandAgain();
    // The unguarded bodies of glideCard, misscrn and newbackcolor; the
    // public procedures report their failures and go on.
    void glideFrames(int control, int left, int top, int steps);
    void restackHandAfterGlide(int control, int top);
    void layOutFaceUp(int player);
    void layOutBacks();

    Game* game_ = nullptr;
    const GameState& state_;
    Random& rng_;  // the game's generator (texture copies)
    Settings& settings_;
    TableInput& input_;
    ScreenGeometry geo_;
    TableMeasure measure_;
    TableOptions options_;
    PictureChoice pictures_;
    CardPictures cardPictures_;
    std::unique_ptr<MessageBoxes> boxes_;
    std::unique_ptr<OrientationWatch> orientation_;
    std::unique_ptr<SoundPlayer> sound_;

    QGraphicsScene scene_;
    // vcCard 0..N+2; card items are created once per control and kept.
    std::vector<QGraphicsPixmapItem*> cards_;
    int builtTotalCards_ = 0;
    bool builtJokers_ = false;
    std::array<std::array<QGraphicsPixmapItem*, kMaxBacks>, kSeats> backs_{};
    std::vector<QGraphicsPixmapItem*> frames_;
    int poolSpeed_ = -1;  // the speed the pool was laid out for

    std::array<QGraphicsSimpleTextItem*, kSeats> nameLabel_{};
    std::array<QGraphicsSimpleTextItem*, 6> messageLabel_{};
    std::array<QGraphicsSimpleTextItem*, 12> fKeyLabel_{};
    std::array<QGraphicsSimpleTextItem*, 2> scoreLabel_{};
    QGraphicsSimpleTextItem* bidLabel_ = nullptr;
    std::string scoreHeading_;
    std::array<QGraphicsRectItem*, 4> displayShape_{};
    QGraphicsRectItem* meldArea_ = nullptr;
    QGraphicsPixmapItem* scoreCard_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
    QPushButton* knockButton_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<QAction*> menuActions_;
    ReplayFrame3D* replayFrame_ = nullptr;

    QPixmap texture_;  // the painted window, at least W x H pixels
    // The chosen texture's tile and its feathered copy, cut once.
    int textureTileNumber_ = 0;
    QImage textureTile_, textureCopy_;
    std::vector<QPointF> textureCopies_;
    bool windowSizeChanged_ = false;
    QImage textureStrip_;  // "5.crd"
    QColor nameColour_, bidColour_, labelColour_;

    int handSpread_ = 13;
    // Design twips from back to back of each seat's hand (squeezed when the
    // hand would leave the table or cross into the meld area).
    std::array<double, kSeats> backStepX_{90, 90, 90, 90, 90};
    std::array<double, kSeats> backStepY_{50, 50, 50, 50, 50};
    double zTop_ = 10;
    double zBottom_ = 0;
    bool moveBusy_ = false;
    int pressedControl_ = 0;
    QPointF grabPixel_;  // mouse position at the press, viewport pixels
    bool swallowRelease_ = false;
    qint64 menuClosedAt_ = 0;
    // Keys pressed on the table and not yet released: a release whose press
    // went to a box or the menu (it answered or closed it) does nothing.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keysDown_;
    bool keysUsed_ = false;  // a playing key was pressed: the hand cursor shows
    QGraphicsRectItem* handCursor_ = nullptr;
    QGraphicsRectItem* tableCursor_ = nullptr;
    QGraphicsRectItem* turnMarker_ = nullptr;
    std::vector<QGraphicsRectItem*> markItems_;
    std::array<QGraphicsSimpleTextItem*, kSeats> countLabel_{};
    QLabel* knockValue_ = nullptr;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace rummy
