/*
 * Builds the grey replay panel with three buttons, a speed bar and two labels, and sends each
 * click or bar change to a replay handler with the table input. scaleTo places every widget from
 * design twips times the table scales. setIcons cuts the button pictures using rectangles from
 * replayIconsFor. The event filter lets the player drag the panel by its background or labels.
 */
#include "table/replay_frame.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "replay/replay_panel.h"
#include "table/card_pictures.h"

namespace rummy {

namespace {

// Rounds half away from zero: 2720 twips gives 181.33 and then 181.
int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// Design places inside the panel (twips).
struct DesignRect {
    int left, top, width, height;
};
// kPanel is the panel's place on the table; the other rectangles are relative to the panel.
constexpr DesignRect kPanel{2720, 4400, 3975, 975};
constexpr DesignRect kBack{120, 165, 615, 585};
constexpr DesignRect kStop{795, 165, 615, 585};
constexpr DesignRect kForward{1470, 165, 615, 585};
constexpr DesignRect kSpeedLabel{2235, 90, 1620, 285};
constexpr DesignRect kScroll{2235, 435, 1620, 315};
constexpr DesignRect kTrickLabel{2235, 750, 1620, 195};

}  // namespace

// Rectangles come in the order forward, back, stop, chosen by the name of the set's file. For
// example, 800 at standard size gives "8.crd", with forward at 670,364, 32 x 29.
ReplayIcons replayIconsFor(int resolutionWidth, int cardSize) {
    const PictureSet* set = pictureSetFor(resolutionWidth, cardSize);
    if (set == nullptr) return {};
    const QString file = QString::fromLatin1(set->file);
    // Forward, Back, Stop in each picture file.
    if (file == QLatin1String("64.crd"))
        return {{530, 292, 24, 22}, {556, 292, 24, 22}, {530, 314, 24, 22}};
    if (file == QLatin1String("8.crd"))
        return {{670, 364, 32, 29}, {704, 364, 32, 29}, {670, 393, 32, 29}};
    if (file == QLatin1String("1.crd"))
        return {{893, 464, 41, 38}, {850, 464, 41, 38}, {850, 502, 41, 38}};
    if (file == QLatin1String("12.crd"))
        return {{1060, 584, 48, 44}, {1112, 584, 48, 44}, {1060, 628, 48, 44}};
    if (file == QLatin1String("16.crd"))
        return {{1340, 728, 64, 58}, {1408, 728, 64, 58}, {1340, 786, 64, 58}};
    return {};
}

ReplayFrame3D::ReplayFrame3D(TableInput& input, QWidget* parent) : QFrame(parent), input_(input) {
    setObjectName(QStringLiteral("ReplayFrame3D"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    back_ = new QPushButton(this);
    back_->setObjectName(QStringLiteral("BackCommand3D"));
    stop_ = new QPushButton(this);
    stop_->setObjectName(QStringLiteral("StopCommand3D"));
    forward_ = new QPushButton(this);
    forward_->setObjectName(QStringLiteral("ForwardCommand3D"));
    // Clicking these controls does not take the keyboard focus.
    for (QPushButton* b : {back_, stop_, forward_}) b->setFocusPolicy(Qt::NoFocus);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("ReplayScroll"));
    scroll_->setRange(kReplayBarMin, kReplayBarMax);
    scroll_->setPageStep(kReplayBarLargeStep);
    scroll_->setSingleStep(1);
    scroll_->setFocusPolicy(Qt::NoFocus);
    label1_ = new QLabel(QStringLiteral("Replay Speed"), this);
    label1_->setObjectName(QStringLiteral("Label2(1)"));
    label1_->setAlignment(Qt::AlignCenter);
    label0_ = new QLabel(QStringLiteral("Trick No."), this);
    label0_->setObjectName(QStringLiteral("Label2(0)"));
    label0_->setVisible(false);

    connect(stop_, &QPushButton::clicked, this, [this] { stopPressed(input_); });
    connect(forward_, &QPushButton::clicked, this, [this] { forwardPressed(input_); });
    connect(back_, &QPushButton::clicked, this, [this] { backPressed(input_); });
    connect(scroll_, &QScrollBar::valueChanged, this,
            [this](int v) { replayBarChanged(input_, v); });

    // Only the panel and its labels are filtered, so pressing on them drags, while the buttons and
    // the bar keep their own mouse handling.
    installEventFilter(this);
    label1_->installEventFilter(this);
    label0_->installEventFilter(this);
    setVisible(false);
}

void ReplayFrame3D::scaleTo(const ScreenGeometry& g) {
    const double sx = g.scaleX;
    const double sy = g.scaleY;
    auto place = [&](QWidget* w, const DesignRect& r) {
        // Every size is at least 1 pixel, so no widget collapses at a tiny scale.
        w->setGeometry(px(r.left * sx), px(r.top * sy), std::max(1, px(r.width * sx)),
                       std::max(1, px(r.height * sy)));
    };
    place(this, kPanel);
    place(back_, kBack);
    place(stop_, kStop);
    place(forward_, kForward);
    place(label1_, kSpeedLabel);
    place(scroll_, kScroll);
    place(label0_, kTrickLabel);
    QFont f = label1_->font();
    // 8.25 points at 96 per inch is 11 pixels at scale 1. At sx 1.6 it is 17.6, rounded to 18, and
    // never below 7.
    f.setPixelSize(std::max(7, static_cast<int>(std::lround(8.25 * 96 / 72 * sx))));
    f.setBold(true);
    label1_->setFont(f);
    label0_->setFont(f);
    // The icon is 6 pixels smaller than the button in each direction.
    for (QPushButton* b : {back_, stop_, forward_}) b->setIconSize(b->size() - QSize(6, 6));
}

void ReplayFrame3D::setIcons(const QString& pictureFile, const ReplayIcons& icons) {
    const QImage picture(pictureFile);
    const QImage masked = picture.isNull() ? QImage() : maskedImage(picture);
    auto iconOf = [&](const QRect& r, const char* fallback) -> QIcon {
        // A rectangle must lie wholly inside the picture; otherwise, or when the file did not
        // load, the icon stays empty and the text below is shown instead.
        if (!masked.isNull() && !r.isEmpty() && masked.rect().contains(r))
            return QIcon(QPixmap::fromImage(masked.copy(r)));
        (void)fallback;
        return QIcon();
    };
    back_->setIcon(iconOf(icons.back, "<<"));
    stop_->setIcon(iconOf(icons.stop, "[]"));
    forward_->setIcon(iconOf(icons.forward, ">>"));
    // Without the pictures the buttons still say what they do.
    back_->setText(back_->icon().isNull() ? QStringLiteral("<<") : QString());
    stop_->setText(stop_->icon().isNull() ? QStringLiteral("[]") : QString());
    forward_->setText(forward_->icon().isNull() ? QStringLiteral(">>") : QString());
}

void ReplayFrame3D::setToolTipsOn(bool on) {
    back_->setToolTip(on ? QStringLiteral("Reverse one trick") : QString());
    stop_->setToolTip(on ? QStringLiteral("Stop") : QString());
    forward_->setToolTip(on ? QStringLiteral("Forward") : QString());
}

void ReplayFrame3D::setBar(int value) {
    // Blocks valueChanged, so setting the bar here does not call replayBarChanged.
    const QSignalBlocker quiet(scroll_);
    scroll_->setValue(value);
}

bool ReplayFrame3D::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() != Qt::LeftButton) return false;
            // The global position is used because the panel moves under the mouse, which would
            // shift its local coordinates.
            grab_ = m->globalPosition().toPoint();
            dragging_ = true;
            // Pressed, the panel goes behind the other controls.
            lower();
            // The press is consumed, so a label never acts on it.
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (!dragging_ || moving_ || !(m->buttons() & Qt::LeftButton)) return false;
            // processEvents can deliver further moves during this one; moving_ makes those nested
            // moves pass through unhandled instead of moving the panel twice.
            moving_ = true;
            const QPoint now = m->globalPosition().toPoint();
            move(pos() + (now - grab_));
            grab_ = now;
            QApplication::processEvents();
            moving_ = false;
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The release is not consumed, so the watched widget still receives it.
            dragging_ = false;
            return false;
        default:
            return false;
    }
}

}  // namespace rummy
