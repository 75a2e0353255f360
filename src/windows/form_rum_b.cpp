/*
 * Builds and runs the "Choose a Rummy Game" dialog. It holds a painted panel with one radio button
 * and one clickable caption per variant, plus four buttons, all placed in twips scaled by the
 * table's geometry. Continue and Details compare the chosen variant with the stored one. A change
 * goes through `saveSettings`, which asks before applying that variant's defaults;
 * `chooseGameContinue` or `chooseGameDetails` then decide whether the running game can go on or
 * the program must restart through `restartNow`. Every question goes to the context's
 * `MessagePort` when one is given, else to the dialog's own boxes.
 */
#include "windows/form_rum_b.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>

#include "core/pile_spacing.h"
#include "core/rules.h"
#include "windows/form_rum_e.h"
#include "windows/help_page.h"
#include "windows/message_boxes.h"
#include "windows/rule_changes.h"
#include "windows/window_fit.h"

namespace rummy {

namespace {

// 96 pixels per inch over 72 points per inch: a 9.75-point font at font scale 1 is 13 pixels.
constexpr double kPointsToPixels = 96.0 / 72.0;

// The index is the `gameVariant` number. The leading spaces keep each caption clear of its radio
// button.
const char* const kCaptions[kVariantCount] = {"  Rummy",
                                              "  Gin Rummy",
                                              "  Oklahoma Gin",
                                              "  High - Low Rummy",
                                              "  Boat  House  Rummy",
                                              "  Five Hundred / Pinochle Rummy",
                                              "  One Meld Rummy",
                                              "  Michigan Rummy",
                                              "  Kaluki",
                                              "  Round The Corner Rummy",
                                              "  Wild Card Rummy",
                                              "  Indian Rummy"};
constexpr const char* kHeading = "Pick the game you want to play";

// The panel with its background: a painted felt, or "4.crd" on a screen of
// 256 colours or fewer.
class Panel : public QFrame {
  public:
    Panel(QWidget* parent, const QString& lowColourPicture) : QFrame(parent) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setLineWidth(2);
        QScreen* screen = QGuiApplication::primaryScreen();
        // The picture is loaded only on a screen of 8 bits or fewer. If the file cannot be read,
        // `picture_` stays null and the gradient felt is painted.
        if (screen != nullptr && screen->depth() <= 8) picture_.load(lowColourPicture);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter g(this);
        if (!picture_.isNull()) {
            g.drawPixmap(rect(), picture_);
        } else {
            QLinearGradient felt(0, 0, width(), height());
            felt.setColorAt(0, QColor(22, 96, 58));
            felt.setColorAt(1, QColor(8, 52, 30));
            g.fillRect(rect(), felt);
        }
        // The painter is ended before `QFrame::paintEvent` opens its own on the same widget, which
        // then draws the raised border over the background.
        g.end();
        QFrame::paintEvent(e);
    }

  private:
    QPixmap picture_;
};

}  // namespace

FormRumB::FormRumB(RuleWindowContext context, QWidget* parent)
    : QDialog(parent), c_(std::move(context)) {
    boxes_ = std::make_unique<MessageBoxes>(this, c_.autoplay, 400);
    setWindowTitle(QStringLiteral("Choose a Rummy Game"));
    // Dark around the panel, so the heading above it reads.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(24, 20, 18));
    setPalette(dark);
    setAutoFillBackground(true);
    const ScreenGeometry& g = c_.geometry;
    const double sx = g.scaleX, sy = g.scaleY, sf = g.scaleFont;
    // Turns twips into pixels at a given scale. Values that are already scaled pass 1, as the
    // panel's left and top do.
    auto px = [&](double twips, double scale) {
        return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
    };
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    // Font sizes have a floor: 8 pixels for captions and 9 for the heading, however small the font
    // scale.
    font.setPixelSize(std::max(8, static_cast<int>(std::lround(9.75 * sf * kPointsToPixels))));
    setFont(font);
    QFont big = font;
    big.setPixelSize(std::max(9, static_cast<int>(std::lround(13.5 * sf * kPointsToPixels))));

    // The window takes the table's size, as far as the screen's room allows;
    // the panel is centred on it.
    const QSize room = clientRoom(true);
    const int windowWidth = std::min(g.pixelWidth, room.width());
    const int windowHeight = std::min(g.pixelHeight, room.height());
    resize(windowWidth, windowHeight);
    auto* panel = new Panel(this, QDir(c_.programFolder).filePath(QStringLiteral("4.crd")));
    const int panelW = px(6600, sx), panelH = px(6300, sy);
    // The panel is centred in the window's width less 60 twips. It is clamped at 0, so in a window
    // narrower than the panel it starts at the left edge.
    int panelLeft = std::max(0, px(((windowWidth * kTwipsPerPixel - 60) - 6600 * sx) / 2, 1));
    double topTwips = ((windowHeight * kTwipsPerPixel - 400) - 6300 * sy) / 2;
    int optionsDown = 0;
    // When centring would put the panel's top more than 600 twips above the window, the panel is
    // held at -600. The option rows are pushed down by the excess instead: a `topTwips` of -900
    // gives `optionsDown` of `px(300, 1)`.
    if (topTwips < -600) {
        optionsDown = px(-600 - topTwips, 1);
        topTwips = -600;
    }
    panel->setGeometry(panelLeft, px(topTwips, 1), panelW, panelH);

    // Index 0 is made inside the panel and index 1 on the dialog above it; only one of them is
    // shown.
    for (int i = 0; i < 2; ++i) {
        auto* h =
            new QLabel(QString::fromLatin1(kHeading), i == 0 ? static_cast<QWidget*>(panel) : this);
        h->setFont(big);
        h->setStyleSheet(QStringLiteral("color: #ffff80; background: transparent;"));
        h->adjustSize();
        heading_[static_cast<size_t>(i)] = h;
    }
    heading_[0]->move((panelW - heading_[0]->width()) / 2, px(150, sy));
    heading_[1]->move(panelLeft + (panelW - heading_[1]->width()) / 2,
                      panel->y() - heading_[1]->height() - px(60, sy));
    // When the heading above the panel would start above the window, that copy is hidden and the
    // copy inside the panel is shown.
    const bool overlaps = heading_[1]->y() < 0;
    heading_[1]->setVisible(!overlaps);
    heading_[0]->setVisible(overlaps);

    for (int i = 0; i < kVariantCount; ++i) {
        auto* o = new QRadioButton(panel);
        // Rows start 900 twips down and are 380 twips apart, before scaling, plus the shift from a
        // panel held at -600.
        const int top = px(900 + 380 * i, sy) + optionsDown;
        o->setGeometry(px(700, sx), top, px(300, sx) + 6, px(300, sy) + 6);
        auto* l = new QLabel(QString::fromLatin1(kCaptions[i]), panel);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->adjustSize();
        // The caption sits just right of its button. It is lowered by two thirds of the height
        // difference: a 26-pixel button and a 17-pixel label put the label 6 pixels down.
        l->move(o->x() + o->width(), static_cast<int>(top + (o->height() - l->height()) / 1.5));
        // The filter lets a click on the caption choose that variant, as `eventFilter` does.
        l->installEventFilter(this);
        options_[static_cast<size_t>(i)] = o;
        labels_[static_cast<size_t>(i)] = l;
    }

    // All four buttons share one row at 5550 twips, are 1350 twips wide and start 1560 twips
    // apart. Auto-default is off so that Enter keeps going to Continue, whichever button has
    // focus.
    auto makeButton = [&](const char* caption, const char* tip, double left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), panel);
        b->setGeometry(px(left, sx), px(5550, sy), px(1350, sx), px(480, sy));
        if (tip != nullptr) b->setToolTip(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        return b;
    };
    cancel_ = makeButton("Cance&l", "Do not make any changes", 300);
    details_ = makeButton(" &Details",
                          "Change the number of players and specific playing conditions", 1860);
    continue_ = makeButton("&Continue", "Back to the game", 3420);
    help_ = makeButton("&Help", nullptr, 4980);
    continue_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(continue_, &QPushButton::clicked, this, [this] { continueClicked(); });
    connect(details_, &QPushButton::clicked, this, [this] { detailsClicked(); });
    // The page of the game chosen in the window (not yet the one stored).
    connect(help_, &QPushButton::clicked, this, [this] { openHelp(variantHelpPage(selected())); });

    // A stored variant outside 0..`kVariantCount`-1 leaves no button checked. `selected` then
    // falls back to the stored value.
    select(c_.settings.rules.gameVariant);
    scaleIndicators(this, sf);
    // A panel taller than the room (a small screen with a panel of its own):
    // the window scrolls.
    const QRect used = childrenRect();
    // `childrenRect` covers the widgets as placed. The fix-up runs only when some widget lies past
    // the window's right or bottom edge, or above its top.
    if (used.right() >= width() || used.bottom() >= height() || used.top() < 0) {
        const int top = std::min(0, used.top());
        // Widgets above the top are brought into view by moving every direct child down by the
        // same amount, which keeps them in line with one another.
        if (top < 0)
            for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                child->move(child->pos() - QPoint(0, top));
        // The window is first grown to hold every child, then `shrinkToRoom` fits it into the
        // screen's room.
        resize(std::max(width(), used.right() + 1), std::max(height(), used.bottom() + 1 - top));
        shrinkToRoom(this, true);
    }
    // The default action runs the real Card Options window. Tests replace the member after
    // construction.
    showCardOptions = [](RuleWindowContext& ctx) { return showCardOptionsWindow(ctx); };
    // Over the table, which starts at the top left corner of the screen's room.
    move(screenRoom().topLeft());
}

FormRumB::~FormRumB() = default;

MsgAnswer FormRumB::ask(const std::string& text, const std::string& title, MsgIcon icon,
                        MsgButtons buttons) {
    if (c_.messages != nullptr) return c_.messages->showMessage(text, title, icon, buttons);
    return boxes_->show(text, title, icon, buttons);
}

int FormRumB::selected() const {
    // The first checked button wins. With none checked, the stored variant is returned, so
    // Continue then sees no change.
    for (int i = 0; i < kVariantCount; ++i)
        if (options_[static_cast<size_t>(i)]->isChecked()) return i;
    return c_.settings.rules.gameVariant;
}

void FormRumB::select(int variant) {
    if (variant >= 0 && variant < kVariantCount)
        options_[static_cast<size_t>(variant)]->setChecked(true);
}

bool FormRumB::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < kVariantCount; ++i)
            if (watched == labels_[static_cast<size_t>(i)]) {
                select(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void FormRumB::saveSettings() {
    const int chosen = selected();
    // On Yes the chosen variant's defaults are applied to the stored rules and `c_.save` is passed
    // on to write them. On No the radio buttons go back to the stored variant, so the rules stay
    // as they were.
    if (ask("I am now going to select all the default settings for playing the game you chose.   "
            "You can change individual settings manually.   Do you want to continue?",
            "You can customise it with the 'Details' button.", MsgIcon::Question,
            MsgButtons::YesNo) == MsgAnswer::Yes) {
        applyVariantDefaults(c_.settings.rules, chosen, c_.save);
    } else {
        select(c_.settings.rules.gameVariant);
    }
}

void FormRumB::restartNow() {
    if (c_.restart) c_.restart();
    // Still here: the program could not start again and goes on with a new
    // game for the saved rules.
    accept();
}

void FormRumB::continueClicked() {
    // An unchanged choice closes the window without a question.
    if (selected() == c_.settings.rules.gameVariant) {
        accept();
        return;
    }
    // The rule sizes are taken before `saveSettings` so that the restart decision compares the old
    // rules with the new.
    const RuleSizes before = ruleSizes(c_.settings.rules);
    saveSettings();
    // The pile spacing is worked out again from whatever rules are stored now. After a No answer
    // these are the unchanged ones.
    c_.state.layout.pileSpacing =
        startPileSpacing(c_.settings.rules.pickFromPile != 0, c_.geometry.scaleX);
    const RestartDecision d = chooseGameContinue(before, c_.settings.rules, c_.state.gamePhase);
    // A notice means the change needs a new game: it is shown, then the restart is tried. Without
    // one, the layout is rebuilt for the new rules and the window closes.
    if (d.notice) {
        ask(d.notice->text, d.notice->title, MsgIcon::Information, MsgButtons::Ok);
        restartNow();
        return;
    }
    if (c_.rebuildLayout) c_.rebuildLayout();
    accept();
}

void FormRumB::detailsClicked() {
    const RuleSizes before = ruleSizes(c_.settings.rules);
    // Details first applies the defaults of a newly chosen variant, so the card options start from
    // them.
    if (selected() != c_.settings.rules.gameVariant) saveSettings();
    const RestartDecision d = chooseGameDetails(before, c_.settings.rules, c_.state.gamePhase);
    if (d.notice) ask(d.notice->text, d.notice->title, MsgIcon::Information, MsgButtons::Ok);
    bool restart = d.restart;
    // A restart follows when either the rule decision or the Card Options window asks for one.
    if (showCardOptions && showCardOptions(c_)) restart = true;
    // The buttons are set back to the stored variant, since the defaults question or the card
    // options may have left them different.
    select(c_.settings.rules.gameVariant);
    if (restart) {
        restartNow();
        return;
    }
    // With no restart the window stays open, with focus on Continue.
    continue_->setFocus();
}

void showChooseGame(RuleWindowContext& context) {
    // The wait cursor covers only the construction, which builds and scales every widget. It is
    // restored before the modal loop starts.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FormRumB window(context);
    QApplication::restoreOverrideCursor();
    if (context.autoplay) {
        MessageBoxes boxes(&window, true, 400);
        boxes.answerLater(&window, QDialog::Rejected);
    }
    window.exec();
}

}  // namespace rummy
