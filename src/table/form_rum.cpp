/*
 * FormRum is the Qt graphics view the game plays on: a scene measured in twips, which the view's
 * transform scales to pixels, holding one pixmap item per image control, lazily made seat backs,
 * text labels, display shapes, two buttons and a painted texture background. The constructor
 * builds the scene, labels, menu and card table in a fixed order, and buildCardTable loads
 * pictures capped by the card_fit rules, records measure_ and the hand lift, and hands them to an
 * attached game before scaleFixedItems places the labels, meld area and F-key row. A resize only
 * paints and notes the new size; followWindowSize later rebuilds the geometry, cards and texture
 * and lays the hand out again. The remaining methods are the port the game calls to place cards,
 * set texts, play sounds and wait with events handled.
 */
#include "table/form_rum.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/cards.h"
#include "core/game_phase.h"
#include "sound/qt_sound_output.h"
#include "sound/sound_player.h"
#include "table/card_fit.h"
#include "table/texture_paste.h"
#include "windows/message_boxes.h"

namespace rummy {

namespace {

// Item data keys: what an item is and which control it shows.
constexpr int kKindKey = 0;
// The image control number a card item shows, read back by controlAt.
constexpr int kControlKey = 1;
// The label text before "&&" is collapsed, kept so a name can be elided afresh from the whole
// text.
constexpr int kRawTextKey = 2;
// Marks card items so controlAt can tell them from labels and backs.
constexpr int kKindCard = 1;

// Pixels per point at 96 dpi: 8.25 points become 11 pixels.
constexpr double kPointsToPixels = 96.0 / 72.0;
// The meld area's cards stack below every card raised elsewhere (a held or
// gliding card passes over them).
constexpr double kMeldAreaZ = -5e5;

// The low byte is red, the next green and the next blue, so 0xFF is red, 0xFFFF yellow and
// 0x800000 dark blue.
QColor vbColour(unsigned v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The faces the table is designed with, by their metric-compatible
// Liberation fonts, so texts are as wide as the layout expects.
void installFontSubstitutes() {
    // A function-local static runs its initialiser once per process, so later calls install
    // nothing.
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)done;
}

// Texture numbers in this list switch paintTexture to the dark label colours.
bool lightTexture(int t) {
    static constexpr int kLight[] = {1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14, 15, 16, 27, 30,
                                     37, 38, 40, 41, 42, 43, 44, 46, 49, 50, 51, 52, 53, 55, 57};
    return std::find(std::begin(kLight), std::end(kLight), t) != std::end(kLight);
}

}  // namespace

FormRum::FormRum(GameState& state, Settings& settings, TableInput& input,
                 const ScreenGeometry& geometry, TableOptions options, QWidget* parent)
    : QGraphicsView(parent),
      state_(state),
      rng_(state.rng),
      settings_(settings),
      input_(input),
      geo_(geometry),
      options_(std::move(options)),
      start_(std::chrono::steady_clock::now()) {
    setWindowTitle(QStringLiteral("Rummy From Vorlane"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On a screen wider than the capped layout the table stands in the
    // middle of a window painted all over.
    setAlignment(Qt::AlignCenter);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    setCacheMode(QGraphicsView::CacheBackground);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(std::lround(8.25 * kPointsToPixels)));
    setFont(font);

    // Installed before setUpScene creates the labels and their fonts.
    installFontSubstitutes();
    boxes_ = std::make_unique<MessageBoxes>(this, options_.autoplay, options_.autoplayDelayMs);
    sound_ = std::make_unique<SoundPlayer>(options_.programFolder.toStdString(),
                                           std::make_unique<QtSoundOutput>(), &std::cerr,
                                           settings_.prefs.soundChoice);
    boxes_->setFontScale(geo_.scaleFont);
    orientation_ = std::make_unique<OrientationWatch>(geo_);
    pictures_ = choosePictures(geo_);
    setScene(&scene_);
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_.setSceneRect(0, 0, geo_.tableWidth, geo_.tableHeight);
    // Scene coordinates are twips: at 15 twips per pixel a 1500-twip card row is 100 pixels on
    // screen.
    setTransform(QTransform::fromScale(1.0 / geo_.twipsPerPixelX, 1.0 / geo_.twipsPerPixelY));
    // The order matters: buildCardTable measures the F-key labels setUpScene creates, and
    // paintTexture comes last to colour the labels.
    setUpScene();
    setUpMarks();
    buildMenu();
    buildReplayFrame();
    buildCardTable();
    paintTexture();
}

void FormRum::attachGame(Game& game) {
    game_ = &game;
    // The game takes the card measure the table was built with, before the fixed items are placed
    // from the game's layout.
    adoptTableMeasure(game, measure_);
    // The meld area and the labels follow the game's layout.
    scaleFixedItems();
}

FormRum::~FormRum() {
    // The items belong to the scene; the scene goes before the view's base.
    setScene(nullptr);
}

QGraphicsSimpleTextItem* FormRum::makeLabel(double pointSize, bool bold, bool underline,
                                            const QString& family) {
    auto* label = scene_.addSimpleText(QString());
    QFont f(family);
    f.setBold(bold);
    f.setUnderline(underline);
    // Every label font is at least 6 pixels high.
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(pointSize * kPointsToPixels))));
    label->setFont(f);
    // Text is drawn in pixels: the item undoes the view's twips scale.
    label->setTransform(QTransform::fromScale(geo_.twipsPerPixelX, geo_.twipsPerPixelY));
    // A fixed high z keeps labels above cards, whose z counts up from zTop_.
    label->setZValue(1e8);
    return label;
}

void FormRum::setLabelText(QGraphicsSimpleTextItem* label, const std::string& text) {
    if (label == nullptr) return;
    QString raw = QString::fromStdString(text);
    // placeNameLabel elides from this whole text, not from a name already cut short.
    label->setData(kRawTextKey, raw);
    // "&&" shows one ampersand, as on a label with mnemonics.
    QString shown = raw;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    label->setText(shown);
}

void FormRum::setUpScene() {
    const double sx = geo_.scaleX;
    const double sf = geo_.scaleFont;
    const QString times = QStringLiteral("Times New Roman");

    // A 1 x 1 placeholder; scaleFixedItems sizes it from the layout. The pen is one pixel wide in
    // twips.
    meldArea_ = scene_.addRect(0, 0, 1, 1, QPen(QColor(0, 0, 0, 140), geo_.twipsPerPixelX));
    meldArea_->setZValue(-1e6);
    // Only shape 1, whose corner is the discard pile position, is shown; shape 0 gives the stock's
    // left edge.
    for (int i = 0; i < 4; ++i) {
        displayShape_[static_cast<size_t>(i)] =
            scene_.addRect(0, 0, 1, 1, QPen(QColor(0, 160, 0), 2.0 * geo_.twipsPerPixelX));
        displayShape_[static_cast<size_t>(i)]->setZValue(-1e6 + 1);
        displayShape_[static_cast<size_t>(i)]->setVisible(i == 1);
    }
    for (int s = 0; s < kSeats; ++s)
        // By scaleFont rather than scaleX: on a wide screen a name as tall
        // as scaleX makes it would reach down over its seat's backs.
        nameLabel_[static_cast<size_t>(s)] = makeLabel(11.25 * sf, true, false, times);
    for (int i = 0; i < 6; ++i)
        messageLabel_[static_cast<size_t>(i)] = makeLabel(15.75 * sf, true, true, times);
    for (int i = 0; i < 12; ++i) {
        auto* f = makeLabel(8.25 * sf, true, false, QStringLiteral("MS Sans Serif"));
        setLabelText(f, "F" + std::to_string(i + 1));
        fKeyLabel_[static_cast<size_t>(i)] = f;
    }
    for (int i = 0; i < 2; ++i)
        scoreLabel_[static_cast<size_t>(i)] =
            makeLabel(8.25 * sf, true, false, QStringLiteral("Courier New"));
    // The bid label follows scaleX where the other labels follow scaleFont, as scaleLabelFonts
    // repeats.
    bidLabel_ = makeLabel(8.25 * sx, true, false, QStringLiteral("MS Sans Serif"));

    scoreCard_ = scene_.addPixmap(QPixmap());
    scoreCard_->setTransform(QTransform::fromScale(geo_.twipsPerPixelX, geo_.twipsPerPixelY));
    scoreCard_->setVisible(false);
    scoreCard_->setZValue(2e8);

    // The buttons are child widgets in pixels, not scene items, so placeButtons places them
    // through toPixels.
    optionsButton_ = new QPushButton(QStringLiteral("&Options"), this);
    knockButton_ = new QPushButton(QString::fromLatin1(kKnockCaption), this);
    // Without focus the buttons leave the keyboard with the view, whose policy is strong focus.
    optionsButton_->setFocusPolicy(Qt::NoFocus);
    knockButton_->setFocusPolicy(Qt::NoFocus);
    // A right-button release on the options button opens the menu too.
    optionsButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(optionsButton_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { openOptionsMenu(optionsButton_->mapToGlobal(p)); });
    connect(optionsButton_, &QPushButton::clicked, this, [this] { optionsClicked(); });
    connect(knockButton_, &QPushButton::clicked, this, [this] { knockClicked(); });
    knockButton_->setVisible(false);

    // vcCard(0) exists but is never shown.
    cards_.push_back(nullptr);
}

// These sizes must match the ones setUpScene gives, or a resize changes the labels' look.
void FormRum::scaleLabelFonts() {
    const double sx = geo_.scaleX;
    const double sf = geo_.scaleFont;
    auto size = [](QGraphicsSimpleTextItem* l, double points) {
        QFont f = l->font();
        f.setPixelSize(std::max(6, static_cast<int>(std::lround(points * kPointsToPixels))));
        l->setFont(f);
    };
    for (auto* l : nameLabel_) size(l, 11.25 * sf);
    for (auto* l : messageLabel_) size(l, 15.75 * sf);
    for (auto* l : fKeyLabel_) size(l, 8.25 * sf);
    for (auto* l : scoreLabel_) size(l, 8.25 * sf);
    size(bidLabel_, 8.25 * sx);
}

void FormRum::placeButtons() {
    const double sx = geo_.scaleX;
    const double sy = geo_.scaleY;
    auto placeButton = [&](QPushButton* b, int left, int top, int w, int h) {
        // The design box is scaled to twips, then to viewport pixels: 975 twips at scaleX 1 and 15
        // twips per pixel make a button 65 pixels wide.
        const QPoint at = toPixels(nearestInt(left * sx), nearestInt(top * sy));
        b->setGeometry(at.x(), at.y(), std::max(1, int(nearestInt(w * sx / geo_.twipsPerPixelX))),
                       std::max(1, int(nearestInt(h * sy / geo_.twipsPerPixelY))));
        QFont f = font();
        f.setPixelSize(std::max(6, int(std::lround(8.25 * sx * kPointsToPixels))));
        b->setFont(f);
    };
    placeButton(optionsButton_, 8520, 960, 975, 375);
    placeButton(knockButton_, 8520, 1440, 975, 375);
}

void FormRum::scaleFixedItems() {
    const double sx = geo_.scaleX;
    const double sy = geo_.scaleY;
    const int cw = measure_.cardWidth;
    const int ch = measure_.cardHeight;

    // The six message label places depend on how many players sit at the table.
    const auto places = messageLabelPlaces(state_.players);
    for (int i = 0; i < 6; ++i)
        moveItem(messageLabel_[static_cast<size_t>(i)], places[static_cast<size_t>(i)].left * sx,
                 places[static_cast<size_t>(i)].top * sy);
    static constexpr DesignPoint kShapes[4] = {
        {3140, 2370}, {5040, 1560}, {5280, 2370}, {4185, 3240}};
    for (int i = 0; i < 4; ++i)
        displayShape_[static_cast<size_t>(i)]->setRect(nearestInt(kShapes[i].left * sx),
                                                       nearestInt(kShapes[i].top * sy), cw, ch);
    for (int s = 0; s < kSeats; ++s) placeNameLabel(s);

    moveItem(scoreLabel_[1], 6600 * sx, 245 * sy);
    // The text is set to " scores." only to measure it: the heading starts that width to the right
    // of the scores row's left edge.
    setLabelText(scoreLabel_[0], " scores.");
    moveItem(scoreLabel_[0],
             6600 * sx + scoreLabel_[0]->boundingRect().width() * geo_.twipsPerPixelX, 0);
    // The heading over the scores row: the names the main menu set.
    setLabelText(scoreLabel_[0], scoreHeading_);
    scoreLabel_[0]->setVisible(!scoreHeading_.empty());
    moveItem(bidLabel_, 100 * sx, 0);

    placeButtons();

    const TableLayout& L = state_.layout;
    // The meld area spans the table's width less 120 twips.
    meldArea_->setRect(L.meldAreaLeft, L.meldAreaTop, geo_.tableWidth - 120, L.meldAreaHeight);

    // One more hand slot than cards dealt: 10 dealt give a spread of 11.
    handSpread_ = settings_.rules.cardsDealt + 1;
    // placeFKeyLabels reads handSpread_, so it follows the line above.
    placeFKeyLabels();
    setToolTips();
}

void FormRum::fitBackSteps() {
    // The side hands run down towards the meld area and the right-hand ones
    // towards the table's right edge: where a full hand would pass either,
    // its backs stand just close enough together to stay clear.
    const int m = std::min(state_.handSlots - 1, kMaxBacks - 1);
    const double sx = geo_.scaleX, sy = geo_.scaleY;
    // One pixel above the meld area and one pixel inside the right edge.
    const double bottom = state_.layout.meldAreaTop - geo_.twipsPerPixelY;
    const double right = geo_.tableWidth - geo_.twipsPerPixelX;
    for (int s = 0; s < kSeats; ++s) {
        const auto i = static_cast<size_t>(s);
        backStepX_[i] = 90;
        backStepY_[i] = 50;
        // The top seat, and a hand of one back, keep the default steps.
        if (s == 1 || m < 1) continue;
        const QSize px = cardPictures_.seatBack(s).size();
        const double w = px.width() * geo_.twipsPerPixelX, h = px.height() * geo_.twipsPerPixelY;
        const double top0 = s == 0 || s == 2 ? 2150 : 600;
        // The room from the first back's design top down to the bottom, less one back's height,
        // shared over m steps: with scaleY 1, bottom 3345, backs 1000 high, top 2150 and m 10,
        // (3345 - 1000 - 2150) / 10 = 19.5 gives a step of 19.
        const double fitY = (bottom - h - sy * top0) / (sy * m);
        backStepY_[i] = std::clamp(std::floor(fitY), 0.0, 50.0);
        if (s == 2 || s == 4) {
            const double left0 = s == 2 ? 8400 : 7200;
            // The same sharing along the width for the two right-hand seats, capped at the default
            // 90.
            backStepX_[i] = std::clamp(std::floor((right - w - sx * left0) / (sx * m)), 0.0, 90.0);
        }
    }
}

void FormRum::placeNameLabel(int seat) {
    auto* label = nameLabel_[static_cast<size_t>(seat)];
    const auto& p = kNameLabelPlaces[seat];
    // A name longer than its seat's box is cut off at the box's edge.
    const double box = 1200 * geo_.scaleX;
    const QString full = label->data(kRawTextKey).toString();
    const QFontMetricsF metrics(label->font());
    const double boxPixels = box / geo_.twipsPerPixelX;
    // Elided only when too wide; a name that fits keeps the text setLabelText gave it.
    if (metrics.horizontalAdvance(full) > boxPixels)
        label->setText(metrics.elidedText(full, Qt::ElideRight, boxPixels));
    double left = p.left * geo_.scaleX;
    double top = p.top * geo_.scaleY;
    const double width = label->boundingRect().width() * geo_.twipsPerPixelX;
    const double height = label->boundingRect().height() * geo_.twipsPerPixelY;
    if (seat != 0) {
        // Right-aligned within the label's box, which ends inside the table.
        const double right = std::min(left + box, geo_.tableWidth - 60.0);
        left = right - width;
    }
    // The name stands above its seat's hand, not over it.
    const int m = std::min(state_.handSlots - 1, kMaxBacks - 1);
    if (m >= 0) {
        int backsTop = geo_.tableHeight;
        // Every back of this seat is scanned for the highest top.
        for (int k = 0; k <= m; ++k)
            backsTop = std::min(backsTop, backPlace(seat, k, m + 1, m).top);
        // The top seat centres its backs by count, so every count from one to m + 1 is checked and
        // the name clears the hand whatever it holds.
        if (seat == 1)
            for (int n = 1; n <= m + 1; ++n)
                for (int k = 0; k < n; ++k)
                    backsTop = std::min(backsTop, topBackCentred(geo_, k, n).top);
        // The name's bottom stops at the backs' top, and its top stays at 0 or below it.
        top = std::max(0.0, std::min(top, backsTop - height));
    }
    moveItem(label, std::max(0.0, left), top);
}

void FormRum::placeFKeyLabels() {
    const int slotCount = state_.handSlots;
    // There are only twelve F-keys, so slots past twelve get no label.
    const int shown = std::min(slotCount, 12);
    for (int i = 0; i < 12; ++i) {
        auto* f = fKeyLabel_[static_cast<size_t>(i)];
        bool inside = false;
        if (i < slotCount) {
            // Under its card, but never below the table's bottom edge; a
            // position right of the table's edge shows no label.
            const TablePoint p = handPosition(geo_, i + 1, handSpread_);
            const QRectF r = f->boundingRect();
            const double w = r.width() * geo_.twipsPerPixelX, h = r.height() * geo_.twipsPerPixelY;
            // A label that would end below the table moves up to end at its bottom edge.
            const double top = std::min<double>(p.top + measure_.cardHeight, geo_.tableHeight - h);
            const double left = p.left + 0.35 * measure_.cardWidth;
            moveItem(f, left, top);
            inside = left + w <= geo_.tableWidth;
        }
        f->setVisible(i < shown && inside);
    }
}

QPoint FormRum::toPixels(int left, int top) const {
    // The scene may stand centred in a larger window.
    const QPointF origin = viewportTransform().map(QPointF(0, 0));
    // The origin accounts for a table centred in a larger window; floor rounds towards the top
    // left.
    return QPoint(static_cast<int>(std::floor(origin.x() + double(left) / geo_.twipsPerPixelX)),
                  static_cast<int>(std::floor(origin.y() + double(top) / geo_.twipsPerPixelY)));
}

void FormRum::moveItem(QGraphicsItem* item, double left, double top) {
    if (item != nullptr) item->setPos(left, top);
}

void FormRum::raise(QGraphicsItem* item) {
    if (item != nullptr) item->setZValue(++zTop_);
}

void FormRum::stackInMeldArea(QGraphicsItem* item) {
    if (item == nullptr) return;
    const TableLayout& L = state_.layout;
    const QPointF at = item->pos();
    // A card above or below the meld area, or with no meld area, simply goes to the top.
    if (at.y() < L.meldAreaTop || at.y() >= L.meldAreaBottom() || L.meldAreaHeight <= 0) {
        raise(item);
        return;
    }
    // In the meld area a card lies over every card left of it and, in the
    // same column, over the rows above it: the right-hand cards cover only
    // the right-hand part of their neighbours and every corner stays seen.
    item->setZValue(kMeldAreaZ + at.x() + (at.y() - L.meldAreaTop) / (L.meldAreaHeight + 1.0));
}

QGraphicsPixmapItem* FormRum::makeCardItem(int control) {
    auto* item = scene_.addPixmap(QPixmap());
    item->setData(kKindKey, kKindCard);
    item->setData(kControlKey, control);
    // Hits count anywhere in the card's rectangle, masked corners included.
    item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    item->setTransform(QTransform::fromScale(geo_.twipsPerPixelX, geo_.twipsPerPixelY));
    item->setVisible(false);
    item->setZValue(++zTop_);
    return item;
}

double FormRum::fKeyLabelHeight() const {
    // Measures the label as created, unlike the free function in card_fit, which works it out from
    // the font.
    return fKeyLabel_[0]->boundingRect().height() * geo_.twipsPerPixelY;
}

void FormRum::buildCardTable() {
    const RuleSettings& rules = settings_.rules;
    // The state's card count is used once set; before that the rules give it.
    const int total = state_.totalCards > 0 ? state_.totalCards : rules.totalCards();
    const bool jokers = rules.useJokers != 0;
    const PictureSet* set = pictureSetFor(pictures_.width, settings_.prefs.cardSize);
    if (set != nullptr) {
        double sx = pictures_.stretchApplies ? pictures_.stretchX : 1.0;
        double sy = pictures_.stretchApplies ? pictures_.stretchY : 1.0;
        // No card taller than the table has room for: the hand and its
        // F-key labels end inside the table, and the prompt under the pile
        // stays clear of the upcard.
        const double tallest = cardHeightRoom(geo_, fKeyLabelHeight());
        const double height = set->cellHeight * sy * geo_.twipsPerPixelY;
        // Both axes shrink by the same factor, keeping the card's proportions: a 1440-twip card
        // with 1200 twips of room is drawn at five sixths.
        if (tallest > 0 && height > tallest) {
            sx *= tallest / height;
            sy *= tallest / height;
        }
        const double ratio = devicePixelRatioF();
        // On a high-density screen the sharp pictures come from the 1600-wide set at card size 1.
        cardPictures_.load(options_.programFolder, *set, sx, sy, ratio,
                           ratio > 1.01 ? pictureSetFor(1600, 1) : nullptr);
    }
    // The stock's two controls sit after the cards; a deck of another size
    // renumbers them, so every control gets its picture again.
    const int needed = total + 2;
    // Items are added up to the two stock controls and are never removed; the ones past `needed`
    // are hidden below.
    while (static_cast<int>(cards_.size()) <= needed)
        cards_.push_back(makeCardItem(static_cast<int>(cards_.size())));
    for (int c = 1; c < static_cast<int>(cards_.size()); ++c) {
        auto* item = cards_[static_cast<size_t>(c)];
        if (c > needed) {
            item->setVisible(false);
            continue;
        }
        // Controls past the deck are the stock's and show the back.
        item->setPixmap(c > total ? cardPictures_.back() : cardPictures_.faceForControl(c, jokers));
    }
    builtTotalCards_ = total;
    builtJokers_ = jokers;
    const QSize size = cardPictures_.cardSize();
    measure_ = {geo_.tableWidth,
                geo_.tableHeight,
                geo_.scaleX,
                geo_.scaleY,
                size.width() * geo_.twipsPerPixelX,
                size.height() * geo_.twipsPerPixelY};
    // The lift is worked out from the card height actually loaded.
    geo_.handLift = static_cast<int>(handLiftFor(geo_, measure_.cardHeight, fKeyLabelHeight()));
    if (game_ != nullptr) adoptTableMeasure(*game_, measure_);
    for (int i = 0; i < 4; ++i) {
        QRectF r = displayShape_[static_cast<size_t>(i)]->rect();
        r.setSize(QSizeF(measure_.cardWidth, measure_.cardHeight));
        displayShape_[static_cast<size_t>(i)]->setRect(r);
    }
    // Hidden backs drop their old pictures; layOutBacks gives them new ones.
    for (auto& seat : backs_)
        for (auto* b : seat)
            if (b != nullptr && !b->isVisible()) b->setPixmap(QPixmap());
    // Labels, the meld area and the F-key row follow the players and slots.
    scaleFixedItems();
    placeReplayFrame();
}

void FormRum::setToolTips() {
    const bool on = settings_.prefs.toolTipsOn != 0;
    const bool jokers = settings_.rules.useJokers != 0;
    // Tips follow the deck buildCardTable last built, so they are set after it.
    const int total = builtTotalCards_;
    for (int c = 1; c < static_cast<int>(cards_.size()); ++c) {
        QString tip;
        if (on) {
            if (c > total) {
                tip = QStringLiteral("Stockpile");
            } else {
                const int cell = CardPictures::cellForControl(c, jokers);
                if (cell == 59) {
                    tip = QStringLiteral("Joker");
                } else {
                    const int rank = (cell + 4) / 4;
                    const int suit = cell + 5 - 4 * rank;
                    // fullCardName gets an ace as rank 1 where the cells count it as 14.
                    tip = QString::fromStdString(fullCardName(rank == 14 ? 1 : rank, suit));
                }
            }
        }
        cards_[static_cast<size_t>(c)]->setToolTip(tip);
    }
    optionsButton_->setToolTip(
        on ? QStringLiteral("Show the OPTIONS available, or press the right mouse button"
                            " (keys: Alt+O, Shift+F10 or the Menu key)")
           : QString());
    knockButton_->setToolTip(
        on ? QStringLiteral("Knock to go out (keys: k or Alt+K).  Playing by keys: Left/Right"
                            " move the cursor, Space marks, m melds, Up/Down choose a meld,"
                            " l lays off, Backspace takes back, Delete discards, S and D draw")
           : QString());
}

void FormRum::ensureFramePool() {
    const int speed = settings_.prefs.moveSpeed;
    // The pool is sized for the slowest move speed seen so far.
    const int v = poolSpeed_ < 0 ? speed : std::min(speed, poolSpeed_);
    poolSpeed_ = v;
    // Frames per move: 22 - speed below 17, else 6; speed 10 gives 12 frames and a pool of 37. The
    // pool only grows.
    const int f = v < 17 ? 22 - v : 6;
    const int count = 3 * f + 1;
    const QSize size = cardPictures_.cardSize();
    while (static_cast<int>(frames_.size()) < count) {
        auto* frame = scene_.addPixmap(QPixmap());
        frame->setTransform(QTransform::fromScale(geo_.twipsPerPixelX, geo_.twipsPerPixelY));
        frame->setVisible(false);
        // Frames stack below the meld area and everything else, each lower than the last.
        frame->setZValue(-(++zBottom_) - 1e6);
        frames_.push_back(frame);
    }
    (void)size;
}

void FormRum::layOutBacks() {
    ensureFramePool();
    // Seats left empty by fewer players show nothing.
    for (auto& seat : backs_)
        for (auto* b : seat)
            if (b != nullptr) b->setVisible(false);
    const int m = std::min(state_.handSlots - 1, kMaxBacks - 1);
    fitBackSteps();
    // Player numbers start at 1 here; a player with no seat (negative) gets no backs.
    for (int p = 1; p < state_.players; ++p) {
        const int s = seatOfPlayer(state_.players, p);
        if (s < 0) continue;
        for (int h = 0; h <= m; ++h) {
            auto*& b = backs_[static_cast<size_t>(s)][static_cast<size_t>(h)];
            // Back items are made the first time a seat slot is needed and reused after that.
            if (b == nullptr) {
                b = scene_.addPixmap(QPixmap());
                b->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
                b->setTransform(QTransform::fromScale(geo_.twipsPerPixelX, geo_.twipsPerPixelY));
            }
            b->setPixmap(cardPictures_.seatBack(s));
            b->setVisible(false);
            raise(b);
            const TablePoint at = backPlace(s, h, m + 1, m);
            moveItem(b, at.left, at.top);
        }
    }
    for (int s = 0; s < kSeats; ++s) {
        // The player at seat s, or 0 when no player sits there, giving an empty name.
        const int p = [&] {
            for (int q = 1; q < state_.players; ++q)
                if (seatOfPlayer(state_.players, q) == s) return q;
            return 0;
        }();
        std::string name;
        if (p > 0 && p < static_cast<int>(state_.playerNames[1].size()))
            name = state_.playerNames[1][static_cast<size_t>(p)];
        setLabelText(nameLabel_[static_cast<size_t>(s)], name);
        nameLabel_[static_cast<size_t>(s)]->setVisible(true);
        placeNameLabel(s);
    }
    const int meldAtEnd = settings_.rules.meldAtEnd;
    // The knock button shows for every meld-at-end rule except meld any time and meld at end
    // without knocking.
    knockButton_->setVisible(meldAtEnd != kMeldAnyTime && meldAtEnd != kMeldAtEndNoKnock);
    viewport()->update();
    unsetCursor();
}

void FormRum::paintTexture() {
    const int W = std::max(1, geo_.pixelWidth);
    const int H = std::max(1, geo_.pixelHeight);
    const int t = settings_.prefs.tableTexture;
    textureCopies_.clear();
    if (t > 0) {
        if (textureStrip_.isNull())
            textureStrip_.load(QDir(options_.programFolder).filePath(QStringLiteral("5.crd")));
        // Tile t is the t-th 120 x 100 block of the strip; the numbers excluded here get tiling
        // but no random copies.
        if (!textureStrip_.isNull() && textureStrip_.width() >= 120 * t &&
            textureStrip_.height() >= 100 && !(t > 18 || t == 9 || t == 11)) {
            // Random copies break up the tiling's regular pattern. Their
            // places are kept as fractions of the free room, so a window of
            // another size paints them again without new random numbers.
            for (int k = 0; k < 40; ++k) {
                int x = 0, y = 0;
                // x runs from 1 to W - 120; values of 1 or less are drawn again on windows wider
                // than 122, keeping copies off the first column.
                do x = static_cast<int>((W - 120) * rng_.next() + 1);
                while (x <= 1 && W > 122);
                do y = static_cast<int>((H - 100) * rng_.next() + 1);
                while (y <= 1 && H > 102);
                // Kept as fractions of the free room: x 900 in a window 1920 wide is 0.5, which a
                // 1320-wide window paints at 600.
                textureCopies_.emplace_back(W > 120 ? double(x) / (W - 120) : 0.0,
                                            H > 100 ? double(y) / (H - 100) : 0.0);
            }
        }
    }
    renderTexture();
    // The dark colours apply only when a light texture was actually loaded.
    if (t > 0 && lightTexture(t) && !textureStrip_.isNull()) {
        nameColour_ = vbColour(0x80);
        bidColour_ = vbColour(0x800000);
        labelColour_ = vbColour(0);
    } else {
        nameColour_ = vbColour(0xFF);
        bidColour_ = vbColour(0xCC00);
        labelColour_ = vbColour(0xFFFF);
    }
    updateLabelColours();
    setSortTicks();
}

QSize FormRum::textureSize() const {
    const QSize window = isVisible() ? viewport()->size() : QSize();
    // The larger of the laid-out table and the window, so a window wider than the capped layout is
    // painted all over.
    return {std::max({1, geo_.pixelWidth, window.width()}),
            std::max({1, geo_.pixelHeight, window.height()})};
}

void FormRum::renderTexture() {
    const int W = textureSize().width();
    const int H = textureSize().height();
    // A table of the same size is painted over in place: a new picture of
    // a whole 4K screen costs more than painting it.
    if (texture_.size() != QSize(W, H)) texture_ = QPixmap(W, H);
    texture_.fill(vbColour(static_cast<unsigned>(settings_.prefs.tableColour)));
    const int t = settings_.prefs.tableTexture;
    if (t > 0 && !textureStrip_.isNull() && textureStrip_.width() >= 120 * t &&
        textureStrip_.height() >= 100) {
        // A tile and its feathered copy are made again only when the texture number changes.
        if (textureTileNumber_ != t) {
            textureTile_ = textureStrip_.copy(120 * (t - 1), 0, 120, 100)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            textureCopy_ = featheredTextureCopy(textureTile_)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            textureTileNumber_ = t;
        }
        QPainter p(&texture_);
        for (int y = 0; y < H; y += 100)
            for (int x = 0; x < W; x += 120) p.drawImage(x, y, textureTile_);
        for (const QPointF& f : textureCopies_)
            p.drawImage(static_cast<int>(f.x() * std::max(0, W - 120)),
                        static_cast<int>(f.y() * std::max(0, H - 100)), textureCopy_);
    }
    // The view caches its background, so the cache must be dropped for the new texture to show.
    resetCachedContent();
    viewport()->update();
}

void FormRum::updateLabelColours() {
    for (auto* l : nameLabel_) l->setBrush(nameColour_);
    bidLabel_->setBrush(bidColour_);
    for (auto* l : messageLabel_) l->setBrush(labelColour_);
    for (auto* l : fKeyLabel_) l->setBrush(labelColour_);
    for (auto* l : scoreLabel_) l->setBrush(labelColour_);
}

void FormRum::drawBackground(QPainter* painter, const QRectF& rect) {
    // The whole window, not only the laid-out table, shows the table's
    // colour and texture.
    painter->fillRect(rect, vbColour(static_cast<unsigned>(settings_.prefs.tableColour)));
    if (texture_.isNull()) return;
    painter->save();
    // The texture is in viewport pixels, so the twips transform is reset before drawing it at the
    // corner.
    painter->resetTransform();
    painter->drawPixmap(0, 0, texture_);
    painter->restore();
}

void FormRum::showTable() {
    QSize wanted(geo_.windowWidth, geo_.windowHeight);
    if (geo_.forcedSize) {
        resize(wanted);
        show();
    } else {
        // Full screen: a window manager keeps its title bar and panels out
        // of the way; without one the window takes the screen itself.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            setGeometry(screen->geometry());
            wanted = screen->size();
        }
        showFullScreen();
    }
    // The window manager settles the size in its own time: wait a little
    // for the size asked for, then take whatever size the window has.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    do {
        QApplication::processEvents();
        if (viewport()->size() == wanted) break;
        QThread::msleep(10);
    } while (std::chrono::steady_clock::now() < until);
    QApplication::processEvents();
    // When no new layout was made, the texture and buttons still follow the window's final size.
    if (!followWindowSize()) {
        if (texture_.size() != textureSize()) renderTexture();
        placeButtons();
        placeReplayFrame();
    }
}

bool FormRum::followWindowSize() {
    // Clears the size change resizeEvent noted, whatever happens below.
    windowSizeChanged_ = false;
    if (!isVisible() || isMinimized()) return false;
    const QSize client = viewport()->size();
    // A window being set up or rolled up is no size to lay a table out for.
    if (client.width() < 160 || client.height() < 120) return false;
    const ScreenGeometry g = geometryForSize(client.width(), client.height(), geo_.forcedSize,
                                             geo_.twipsPerPixelX, geo_.twipsPerPixelY);
    // A window that keeps the same table size in pixels needs no new layout.
    if (g.pixelWidth == geo_.pixelWidth && g.pixelHeight == geo_.pixelHeight) return false;
    geo_ = g;
    pictures_ = choosePictures(geo_);
    boxes_->setFontScale(geo_.scaleFont);
    scene_.setSceneRect(0, 0, geo_.tableWidth, geo_.tableHeight);
    scaleLabelFonts();
    // buildCardTable resets handSpread_ through scaleFixedItems, so the spread in use is saved
    // first.
    const int spread = handSpread_;
    // Only in these three phases is there no hand on the table to lay out again.
    const bool handOnTable = game_ != nullptr && state_.gamePhase != kPhaseStarting &&
                             state_.gamePhase != kPhaseNewGame && state_.gamePhase != kPhaseDealing;
    buildCardTable();
    renderTexture();
    if (handOnTable) {
        // The hand keeps the wider spread, so cards already spread out do not close up.
        handSpread_ = std::max(spread, handSpread_);
        placeFKeyLabels();
        layOutHandAgain();
    } else if (game_ != nullptr) {
        newbackcolor();
    }
    return true;
}

void FormRum::checkOrientation() {
    QSize s;
    if (options_.screenSize) {
        s = options_.screenSize();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        s = screen->size();
    }
    // Only an Ask from the watch brings the question; the answer goes back to it, and Ok restarts
    // when a restart callback is given.
    if (orientation_->check(s.width(), s.height()) != OrientationWatch::Action::Ask) return;
    const MsgAnswer a = showMessage(kOrientationQuestion, kOrientationTitle, MsgIcon::Question,
                                    MsgButtons::OkCancel);
    orientation_->answer(a == MsgAnswer::Ok);
    if (a == MsgAnswer::Ok && options_.restartForOrientation) options_.restartForOrientation();
}

QGraphicsPixmapItem* FormRum::cardItem(int control) const {
    if (control < 1 || control >= static_cast<int>(cards_.size())) return nullptr;
    return cards_[static_cast<size_t>(control)];
}

QGraphicsPixmapItem* FormRum::backItem(int seat, int k) const {
    if (seat < 0 || seat >= kSeats || k < 0 || k >= kMaxBacks) return nullptr;
    return backs_[static_cast<size_t>(seat)][static_cast<size_t>(k)];
}

QGraphicsSimpleTextItem* FormRum::fKeyLabel(int i) const {
    return i >= 0 && i < 12 ? fKeyLabel_[static_cast<size_t>(i)] : nullptr;
}
QGraphicsSimpleTextItem* FormRum::messageLabel(int i) const {
    return i >= 0 && i < 6 ? messageLabel_[static_cast<size_t>(i)] : nullptr;
}
QGraphicsSimpleTextItem* FormRum::nameLabel(int seat) const {
    return seat >= 0 && seat < kSeats ? nameLabel_[static_cast<size_t>(seat)] : nullptr;
}

int FormRum::controlAt(QPoint viewportPixel) const {
    // Items come topmost first, so the first visible card is the one on top.
    for (QGraphicsItem* item : items(viewportPixel)) {
        if (!item->isVisible()) continue;
        if (item->data(kKindKey).toInt() == kKindCard) return item->data(kControlKey).toInt();
        // The score card over a card takes the click, so no card is hit.
        if (item == scoreCard_) return 0;
    }
    return 0;
}

// --- Simple port methods.

MsgAnswer FormRum::showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                               MsgButtons buttons) {
    return boxes_->show(text, title, icon, buttons);
}

void FormRum::placeCard(int control, int left, int top) {
    auto* item = cardItem(control);
    if (item == nullptr) return;
    // A place of (0, 0) hides the card.
    if (left == 0 && top == 0) {
        item->setVisible(false);
        return;
    }
    item->setPos(left, top);
    item->setVisible(true);
    // The card being held keeps its raised z; others placed in the meld area take their stacking
    // place.
    if (control != pressedControl_ && top >= state_.layout.meldAreaTop &&
        top < state_.layout.meldAreaBottom())
        stackInMeldArea(item);
}

void FormRum::hideCard(int control) {
    if (auto* item = cardItem(control)) item->setVisible(false);
}

void FormRum::bringToFront(int control) {
    // A card in the meld area keeps its place in the area's stacking, but
    // the card the player holds comes over everything.
    if (control == pressedControl_)
        raise(cardItem(control));
    else
        stackInMeldArea(cardItem(control));
}

TablePoint FormRum::stockPosition() {
    const QRectF r = displayShape_[0]->rect();
    // The stock stands at shape 0's left edge and the discard pile's top.
    return {static_cast<int>(r.left()), static_cast<int>(displayShape_[1]->rect().top())};
}

TablePoint FormRum::discardPilePosition() {
    const QRectF r = displayShape_[1]->rect();
    return {static_cast<int>(r.left()), static_cast<int>(r.top())};
}

void FormRum::setMessageLabel(int index, const std::string& text) {
    if (index < 0 || index > 5) return;
    // The prompt text is mirrored into the input state.
    if (index == kPromptLabel) input_.prompt = text;
    setLabelText(messageLabel_[static_cast<size_t>(index)], text);
    if (options_.timingMark && index == kPromptLabel && text == "Pick a card") {
        // Events are handled so the prompt is drawn before the timing mark.
        QApplication::processEvents();  // drawn
        options_.timingMark("Pick a card shown");
    }
}

void FormRum::setKnockCaption(const std::string& caption) {
    input_.knockCaption = caption;
    knockButton_->setText(QString::fromStdString(caption));
}

void FormRum::setPointer(Pointer pointer) {
    if (pointer == Pointer::Hourglass)
        viewport()->setCursor(Qt::WaitCursor);
    else
        viewport()->unsetCursor();
}

void FormRum::playSound(int a, int b) {
    sound_->play(*this, a, b);
}

void FormRum::waitForSound() {
    sound_->waitForSound(*this);
}

double FormRum::now() {
    // Seconds since the view was constructed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void FormRum::processEvents() {
    QApplication::processEvents();
}

void FormRum::idle() {
    // Events, mark refresh, then 10 ms of sleep, so waitUntil polls about every 10 ms without
    // spinning.
    QApplication::processEvents();
    refreshMarks();
    QThread::msleep(10);
}

void FormRum::waitUntil(double time) {
    while (now() < time) idle();
}

void FormRum::closeEvent(QCloseEvent* event) {
    event->accept();
    if (options_.closed) options_.closed();
}

void FormRum::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // The taskbar is the desktop's own business here; nothing to hide. The
    // window is painted all over at once; the table is laid out for the new
    // size at the game's next checkpoint.
    if (!isVisible()) return;
    renderTexture();
    placeButtons();
    placeReplayFrame();
    const QSize client = viewport()->size();
    const ScreenGeometry g = geometryForSize(client.width(), client.height(), geo_.forcedSize,
                                             geo_.twipsPerPixelX, geo_.twipsPerPixelY);
    // Only noted here; followWindowSize lays the table out for the new size and clears the flag.
    windowSizeChanged_ = g.pixelWidth != geo_.pixelWidth || g.pixelHeight != geo_.pixelHeight;
}

}  // namespace rummy
