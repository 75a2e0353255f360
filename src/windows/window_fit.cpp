/*
 * Fits windows to the screen's available area and checks that they fit. screenRoom gives that
 * area, or a fixed rectangle once tests set one. clientRoom, shrinkToRoom and keepInRoom size and
 * place a window from that area, with shrinkToRoom moving an oversized window's content into a
 * scroll area. checkWindowFits walks the widget tree and returns one readable line for each widget
 * that is cut off, lies outside its window or the area, or has text that does not fit.
 * scaledIndicatorStyle and scaleIndicators enlarge check and radio indicators when fonts are
 * scaled up.
 */
#include "windows/window_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace rummy {

namespace {

// A function-local static, so setScreenRoomForTests and screenRoom share one value for the whole
// program.
std::optional<QRect>& testRoom() {
    static std::optional<QRect> room;
    return room;
}

// Written as width x height at x,y, for example "200x100 at 5,10".
std::string rectText(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + "," + std::to_string(r.y());
}

std::string nameOf(const QWidget& w) {
    std::string name = w.metaObject()->className();
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) text = b->text();
    if (auto* l = qobject_cast<const QLabel*>(&w)) text = l->text();
    // A window's title wins over any button or label text; the text shown is cut to 40 characters.
    if (!w.windowTitle().isEmpty() && w.isWindow()) text = w.windowTitle();
    if (!text.isEmpty()) name += " \"" + text.left(40).toStdString() + "\"";
    return name;
}

// The child is the widget a scroll area scrolls: it may reach beyond what
// shows of it.
bool isScrolledContent(const QWidget& w) {
    const QWidget* parent = w.parentWidget();
    if (parent == nullptr) return false;
    auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    // A scroll area's widget sits in the area's viewport, so the child matches when its parent is
    // the viewport of its grandparent.
    return area != nullptr && area->viewport() == parent;
}

bool insideScrolledContent(const QWidget& w, const QWidget& window) {
    for (const QWidget* p = &w; p != nullptr && p != &window; p = p->parentWidget())
        if (isScrolledContent(*p)) return true;
    return false;
}

// The text of a button or a label that its box cuts off.
std::optional<std::string> cutText(const QWidget& w) {
    const QFontMetrics fm = w.fontMetrics();
    if (auto* check = qobject_cast<const QCheckBox*>(&w)) {
        // The one-pixel slack keeps widths that differ only by rounding from counting as cut off.
        if (!check->text().isEmpty() && check->width() + 1 < check->sizeHint().width())
            return "its text needs " + std::to_string(check->sizeHint().width()) + " pixels";
    } else if (auto* radio = qobject_cast<const QRadioButton*>(&w)) {
        if (!radio->text().isEmpty() && radio->width() + 1 < radio->sizeHint().width())
            return "its text needs " + std::to_string(radio->sizeHint().width()) + " pixels";
    } else if (auto* button = qobject_cast<const QPushButton*>(&w)) {
        QString text = button->text();
        // The ampersand only marks a mnemonic and takes no width when drawn.
        text.remove(QLatin1Char('&'));
        if (text.isEmpty()) return std::nullopt;
        const int need = fm.horizontalAdvance(text);
        if (need > button->width() || fm.height() > button->height() + 2)
            return "its text needs " + std::to_string(need) + " x " + std::to_string(fm.height()) +
                   " pixels";
    } else if (auto* label = qobject_cast<const QLabel*>(&w)) {
        const QString text = label->text();
        // Rich text is left unmeasured, since fm.size would count its markup as characters.
        if (text.isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return std::nullopt;
        const QRect room = label->contentsRect();
        QSize need;
        // Wrapped text is laid out at the label's own width in a box 100000 pixels tall, so the
        // box never limits the height it needs.
        if (label->wordWrap())
            need =
                fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).size();
        else
            need = fm.size(Qt::TextExpandTabs, text);
        if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
            return "its text needs " + std::to_string(need.width()) + " x " +
                   std::to_string(need.height()) + " pixels, it has " +
                   std::to_string(room.width()) + " x " + std::to_string(room.height());
    }
    return std::nullopt;
}

// The application's style with indicators `scale` times their usual size.
class ScaledIndicatorStyle : public QProxyStyle {
  public:
    explicit ScaledIndicatorStyle(double scale) : scale_(scale) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                // Rounded to nearest: a base of 13 at scale 1.5 gives 19.5 + 0.5, so 20.
                return static_cast<int>(base * scale_ + 0.5);
            default:
                return base;
        }
    }

  private:
    double scale_;
};

void checkGraphicsItems(const QGraphicsView& view, const std::string& where,
                        std::vector<std::string>& problems) {
    if (view.scene() == nullptr) return;
    const QRect shown = view.viewport()->rect();
    for (const QGraphicsItem* item : view.scene()->items()) {
        // Only visible items without a parent item are tested, and items with empty bounds are
        // ignored.
        if (!item->isVisible() || item->parentItem() != nullptr) continue;
        if (item->boundingRect().isEmpty()) continue;
        const QRect at = view.mapFromScene(item->sceneBoundingRect()).boundingRect();
        // One pixel of slack on each side lets an item that just touches the edge pass.
        if (!shown.adjusted(-1, -1, 1, 1).contains(at))
            problems.push_back(where + ": an item of the table (" + rectText(at) +
                               ") lies outside the view (" + rectText(shown) + ")");
    }
}

void checkChildren(const QWidget& window, const QWidget& parent,
                   std::vector<std::string>& problems) {
    const QRect windowRect = window.rect();
    for (QObject* o : parent.children()) {
        if (!o->isWidgetType()) continue;
        const QWidget& child = *static_cast<QWidget*>(o);
        // Separate windows, and widgets hidden within this window, are skipped together with their
        // children.
        if (child.isWindow() || !child.isVisibleTo(&window)) continue;
        // Scroll bars of a scroll area belong to it; they are inside it.
        if (qobject_cast<const QScrollBar*>(&child) != nullptr) continue;
        const std::string name = nameOf(child);
        // A scroll area's content may be larger than what shows, so it is checked neither against
        // its parent nor against the window; its descendants are checked against their parents
        // only.
        if (!isScrolledContent(child)) {
            const QRect inParent = child.geometry();
            if (!parent.rect().contains(inParent))
                problems.push_back(name + " (" + rectText(inParent) + ") is cut off by " +
                                   nameOf(parent) + " (" + rectText(parent.rect()) + ")");
            if (!insideScrolledContent(child, window)) {
                const QRect inWindow(child.mapTo(&window, QPoint(0, 0)), child.size());
                if (!windowRect.contains(inWindow))
                    problems.push_back(name + " (" + rectText(inWindow) +
                                       ") lies outside its window (" + rectText(windowRect) + ")");
            }
        }
        if (auto cut = cutText(child)) problems.push_back(name + ": text cut off, " + *cut);
        if (auto* view = qobject_cast<const QGraphicsView*>(&child))
            checkGraphicsItems(*view, name, problems);
        // Descends into every widget except scroll areas other than QScrollArea, so a
        // QGraphicsView's own children are not walked; its items were checked just above.
        if (qobject_cast<const QAbstractScrollArea*>(&child) == nullptr ||
            qobject_cast<const QScrollArea*>(&child) != nullptr)
            checkChildren(window, child, problems);
    }
}

}  // namespace

QStyle* scaledIndicatorStyle(QObject* owner, double scaleFont) {
    // Nothing is made for a scale of 1 or less; the owner becomes the style's QObject parent and
    // so deletes it with itself.
    if (scaleFont <= 1.0) return nullptr;
    auto* style = new ScaledIndicatorStyle(scaleFont);
    style->setParent(owner);
    return style;
}

void scaleIndicators(QWidget* window, double scaleFont) {
    QStyle* style = scaledIndicatorStyle(window, scaleFont);
    if (style == nullptr) return;
    // Only check boxes and radio buttons present at this call get the style; ones added later keep
    // the application style.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) != nullptr || qobject_cast<QRadioButton*>(b) != nullptr)
            b->setStyle(style);
}

QRect screenRoom() {
    if (testRoom()) return *testRoom();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    // Without a screen, a 640 x 480 area at the origin is assumed.
    return QRect(0, 0, 640, 480);
}

void setScreenRoomForTests(std::optional<QRect> room) {
    testRoom() = room;
}

bool screenRoomIsForTests() {
    return testRoom().has_value();
}

QSize clientRoom(bool framed) {
    const QRect room = screenRoom();
    if (!framed) return room.size();
    // At least 1 x 1, even when the allowance is larger than the screen.
    return QSize(std::max(1, room.width() - kFrameAllowanceWidth),
                 std::max(1, room.height() - kFrameAllowanceHeight));
}

bool shrinkToRoom(QWidget* window, bool framed, QWidget* keepBelow) {
    const QSize room = clientRoom(framed);
    // A window that was resized explicitly uses its current size as the need; otherwise its size
    // hint counts.
    const QSize need = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    if (need.width() <= room.width() && need.height() <= room.height()) return false;

    auto* content = new QWidget;
    if (QLayout* layout = window->layout()) {
        // keepBelow leaves the layout first, so it is not carried into the scroll area and can be
        // placed under it.
        if (keepBelow != nullptr) layout->removeWidget(keepBelow);
        content->setLayout(layout);  // takes the layout and its widgets over
    } else {
        const QList<QWidget*> children =
            window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            if (child->isWindow() || child == keepBelow) continue;
            const bool shown = !child->isHidden();
            const QPoint at = child->pos();
            // Reparenting hides a widget, so each child keeps its position and only those shown
            // before are shown again.
            child->setParent(content);
            child->move(at);
            if (shown) child->show();
        }
        // Without a layout nothing sizes the content, so it is fixed at the window's needed size.
        content->setFixedSize(need);
    }
    content->setAutoFillBackground(false);
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    // With a layout the content follows the scroll area's size, down to the layout's minimum set
    // below.
    scroll->setWidgetResizable(content->layout() != nullptr);
    scroll->setWidget(content);
    if (QLayout* layout = content->layout()) {
        // Measured in the window's fonts: scrolled rather than squeezed below
        // what the controls ask for.
        layout->invalidate();
        layout->activate();
        content->setMinimumSize(layout->sizeHint());
    }
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    outer->addWidget(scroll, 1);
    int below = 0;
    if (keepBelow != nullptr) {
        keepBelow->setParent(window);
        outer->addWidget(keepBelow, 0, Qt::AlignRight);
        keepBelow->show();
        // The kept widget's height, the spacing and 4 more pixels are added to the height the
        // window asks for.
        below = keepBelow->sizeHint().height() + outer->spacing() + 4;
    }
    // Room for the scroll bars the shrunk content now needs.
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    // Each scroll bar that will show widens the other dimension: room 800 x 600 and need 900 x 500
    // give width min(800, 900) = 800 and height min(600, 500 + below + bar).
    const int width =
        std::min(room.width(), need.width() + (need.height() > room.height() ? bar : 0));
    const int height =
        std::min(room.height(), need.height() + below + (need.width() > room.width() ? bar : 0));
    // Earlier minimum and maximum sizes are cleared first so that they cannot clash with the fixed
    // size.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setFixedSize(width, height);
    // The property marks the window as shrunk for any code that looks it up by name.
    window->setProperty("shrunkToFit", true);
    return true;
}

void keepInRoom(QWidget* window, bool framed) {
    const QRect room = screenRoom();
    QSize frame(0, 0);
    if (framed) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        frame = outer.size() - inner.size();
        // A window not yet shown may report no frame; in that case the allowance constants are
        // used.
        if (frame.width() <= 0 && frame.height() <= 0)
            frame = QSize(kFrameAllowanceWidth, kFrameAllowanceHeight);
    }
    const QSize whole = window->size() + frame;
    const QPoint at = window->pos();
    const int x =
        std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - whole.width()));
    const int y =
        std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - whole.height()));
    // Placed explicitly, so that the window system does not place it anew.
    window->move(x, y);
}

std::vector<std::string> checkWindowFits(const QWidget& window, const QRect& area) {
    std::vector<std::string> problems;
    // A child widget has no frame of its own, so its rectangle is taken in global coordinates from
    // its top-left corner.
    const QRect frame = window.isWindow() ? window.frameGeometry()
                                          : QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    if (!area.contains(frame))
        problems.push_back(nameOf(window) + " (" + rectText(frame) +
                           ") is not inside the screen's available area (" + rectText(area) + ")");
    if (auto* view = qobject_cast<const QGraphicsView*>(&window))
        checkGraphicsItems(*view, nameOf(window), problems);
    // Passing the window as its own parent checks every direct child against the window's
    // rectangle.
    checkChildren(window, window, problems);
    return problems;
}

}  // namespace rummy
