#include "windows/splash.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

#include "windows/message_boxes.h"
#include "windows/window_fit.h"

namespace rummy {

namespace {

// Design size 7365 x 4215 twips.
constexpr int kDesignWidth = 491;
constexpr int kDesignHeight = 281;
constexpr int kCornerRadius = 50;  // pixels (ellipses of 100 x 100)

QImage framedPicture(const QString& file) {
    QImage img(file);
    if (img.isNull()) {
        img = QImage(kDesignWidth, kDesignHeight, QImage::Format_RGB32);
        img.fill(QColor(232, 228, 214));
    }
    img = img.convertToFormat(QImage::Format_RGB32);
    // The blue frame, from the top-left corner to 2 pixels short of the
    // right and bottom edges, with quarter circles at the corners.
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 0, 255), 1));
    const QRectF r(0.5, 0.5, img.width() - 2.0, img.height() - 2.0);
    g.drawRoundedRect(r, kCornerRadius, kCornerRadius);
    return img;
}

}  // namespace

Splash::Splash(const QString& pictureFile, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(framedPicture(pictureFile)) {
    setWindowTitle(QStringLiteral("Rummy From Vorlane"));
    setFixedSize(picture_.size());
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width(), height()), kCornerRadius, kCornerRadius);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    // Centred in the screen's room, and inside it.
    const QRect room = screenRoom();
    move(room.center() - QPoint(width() / 2, height() / 2));
    keepInRoom(this, false);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    clock_.start();
}

void Splash::run(bool pressAtOnce) {
    startMs_ = clock_.elapsed();
    closed_ = false;
    timer_.start();
    if (pressAtOnce) press();
    setModal(true);
    show();
    // A loop of our own: the tick that closes the splash may come while the
    // menu is being prepared inside another wait.
    QEventLoop loop;
    loop_ = &loop;
    if (!closed_) loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    hide();
}

void Splash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (backgroundLoaded_) return;
    backgroundLoaded_ = true;
    // A screen of 128 colours or fewer.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() <= 7) {
        MessageBoxes boxes(this, false, 0);
        boxes.show("This game works best with 256 colours or more in your screen colour palette.",
                   "but you can still play with 16 colours", MsgIcon::Information, MsgButtons::Ok);
    }
    QTimer::singleShot(0, this, [this] {
        if (loadInBackground) loadInBackground();
    });
}

void Splash::tick() {
    ++ticks_;
    {
        QPainter g(&picture_);
        g.setRenderHint(QPainter::Antialiasing);
        // Twips scaled by twips-per-pixel / 15, shown in pixels: 1/15 of the design.
        const double k = 1.0 / 15;
        const double cx = 5700 * k, cy = 596 * k, radius = 380 * k;
        const QRectF box(cx - radius, cy - radius, 2 * radius, 2 * radius);
        for (int i = 0; i < 31; ++i) {
            const double start = 6.082 - 0.2 * i;
            const int red = static_cast<int>(std::lround(rng_.next() * 255));
            const int green = static_cast<int>(std::lround(rng_.next() * 200));
            const int blue = static_cast<int>(std::lround(rng_.next() * 200));
            g.setPen(QPen(QColor(red, green, blue), 2));
            g.drawArc(box, static_cast<int>(std::lround(start * 180 / M_PI * 16)),
                      static_cast<int>(std::lround(0.1 * 180 / M_PI * 16)));
        }
    }
    update();
    QApplication::processEvents();
    if (clock_.elapsed() - startMs_ > 4000) {
        timer_.stop();
        closed_ = true;
        hide();
        if (loop_ != nullptr) loop_->quit();
    }
}

void Splash::press() {
    startMs_ = clock_.elapsed() - 5000;
}

void Splash::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.drawImage(0, 0, picture_);
}

void Splash::keyPressEvent(QKeyEvent* event) {
    event->accept();
    press();
}

void Splash::mousePressEvent(QMouseEvent* event) {
    event->accept();
    press();
}

}  // namespace rummy
