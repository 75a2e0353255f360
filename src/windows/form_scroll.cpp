/*
 * Shows a message on a frameless, scroll-shaped dialog. The constructor measures the text,
 * shrinking the font one pixel at a time until the scroll fits the screen's room. It then lays out
 * three bands (top roll, body as tall as the text, bottom roll) and sets the window centred over
 * the table, with its bottom on the meld area's bottom. Outline points read from "7.crd" by
 * readScrollOutline are stretched to these bands by stretchScrollOutline and become the window
 * mask when there are at least three. paintEvent draws the three scroll pictures when all have
 * loaded, a drawn gradient scroll otherwise, and the text in textRect_; the mouse handlers drag
 * the window.
 */
#include "windows/form_scroll.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <cmath>

#include "windows/window_fit.h"

namespace rummy {

// Digits build a number; any other character ends it and sets the sign for the next one, so a
// minus counts only when it comes right before the digits: "-7" gives -7, but "- 7" gives 7.
std::vector<QPoint> readScrollOutline(const QByteArray& text) {
    std::vector<QPoint> points;
    std::vector<long> numbers;
    long value = 0;
    bool inNumber = false;
    bool negative = false;
    auto flush = [&] {
        if (inNumber) numbers.push_back(negative ? -value : value);
        inNumber = false;
        negative = false;
        value = 0;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Once the value reaches 100000, further digits are dropped, which bounds every
            // number.
            if (value < 100000) value = value * 10 + (c - '0');
            inNumber = true;
        } else {
            flush();
            negative = c == '-';
        }
        // A pair is complete only after the non-digit that ends its second number; a number that
        // runs to the end of the text is completed by the flush after the loop, and an odd last
        // number is dropped.
        if (numbers.size() >= 2) {
            const QPoint p(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]));
            numbers.clear();
            points.push_back(p);
            // (0, 0) is kept as the last point, and reading also stops at 151 points.
            if ((p.x() == 0 && p.y() == 0) || points.size() >= 151) return points;
        }
    }
    flush();
    if (numbers.size() >= 2)
        points.emplace_back(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]));
    return points;
}

// x scales across the window's width. y is split into three parts: the top roll scales by scaleY,
// design rows 55 to 207 stretch to bodyHeight, and the bottom roll scales by scaleY after the
// body. For example, design y 130 with bodyHeight 318 and scaleY 1 gives 54 + 76 * 318 / 159 =
// 206.
QPolygon stretchScrollOutline(const std::vector<QPoint>& design, int width, int bodyHeight,
                              double scaleY) {
    QPolygon out;
    const double m = ScrollDesign::bodyTop;
    const double o = ScrollDesign::bottomTop;
    for (const QPoint& p : design) {
        const double x = double(p.x()) * width / ScrollDesign::width;
        double y;
        if (p.y() <= m)
            y = scaleY * p.y();
        else if (p.y() <= o)
            y = scaleY * m + (p.y() - m) * bodyHeight / ScrollDesign::bodyHeight;
        else
            y = scaleY * m + bodyHeight + scaleY * (p.y() - o);
        out << QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    return out;
}

FormScroll::FormScroll(const QString& text, const TableFrame& frame, const QString& folder,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), text_(text) {
    setAttribute(Qt::WA_TranslucentBackground, false);
    // CRLF becomes one line break, so each break is measured and drawn once.
    text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    textFont_ = QFont(QStringLiteral("Times New Roman"));
    textFont_.setBold(true);
    textFont_.setPixelSize(
        std::max(8, static_cast<int>(std::lround(8.25 * 96 / 72 * frame.scaleX))));
    topHeight_ = static_cast<int>(std::lround(ScrollDesign::topHeight * frame.scaleY));
    bodyTop_ = static_cast<int>(std::lround(ScrollDesign::bodyTop * frame.scaleY));
    bottomHeight_ = static_cast<int>(std::lround(ScrollDesign::bottomHeight * frame.scaleY));
    // The text's size in the box's font; a text too long for the screen's
    // room is written smaller until the scroll fits.
    const QSize room = clientRoom(false);
    // b is the text width (at least 40), a its height (at least one line), and the window is twice
    // the text width; a text 300 px wide asks for a 600 px window. The loop stops when the scroll
    // fits or the font has reached 6 px.
    int b = 0, a = 0, w = 0, h = 0;
    for (;;) {
        const QFontMetrics fm(textFont_);
        const QRect tr =
            fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::TextExpandTabs, text_);
        b = std::max(tr.width(), 40);
        a = std::max(tr.height(), fm.height());
        w = 2 * b;
        h = bodyTop_ + a + bottomHeight_;
        if ((w <= room.width() && h <= room.height()) || textFont_.pixelSize() <= 6) break;
        textFont_.setPixelSize(textFont_.pixelSize() - 1);
    }
    // Beyond that the body keeps the room's height and the text its end.
    w = std::min(w, room.width());
    // The clamps keep the text at most half the window wide and the body at least 1 px high.
    b = std::min(b, w / 2);
    a = std::min(a, std::max(1, room.height() - bodyTop_ - bottomHeight_));
    bodyHeight_ = a;
    bottomTop_ = bodyTop_ + a;
    h = bottomTop_ + bottomHeight_;
    setFixedSize(w, h);
    // Centred across the table frame, with the scroll's bottom on the meld area's bottom.
    move(frame.origin.x() + (frame.width - w) / 2, frame.origin.y() + frame.meldAreaBottom - h);
    keepInRoom(this, false);
    // The text is centred in the left 0.8 of the width: with w 600 and b 300, the left edge is
    // (480 - 300) / 2 = 90; its top is 0.8 of the body's top.
    textRect_ = QRect(static_cast<int>(std::lround((0.8 * w - b) / 2)),
                      static_cast<int>(std::lround(0.8 * bodyTop_)), b, a);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    // Design twips over 15, times scale: at scale 1 the button is 36 by 17 px, centred across the
    // window and lowered into the bottom roll by the spare height over 1.5.
    const int bw = static_cast<int>(std::lround(535 * frame.scaleX / 15));
    const int bh = static_cast<int>(std::lround(260 * frame.scaleY / 15));
    ok_->setGeometry((w - bw) / 2,
                     bottomTop_ + static_cast<int>(std::lround((bottomHeight_ - bh) / 1.5)), bw,
                     bh);
    QFont bf = font();
    bf.setPixelSize(std::max(8, static_cast<int>(std::lround(8.25 * 96 / 72 * frame.scaleX))));
    ok_->setFont(bf);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // The scroll's three pictures: top roll, body, bottom roll.
    for (int i = 0; i < 3; ++i)
        parts_[static_cast<size_t>(i)].load(
            QDir(folder).filePath(QStringLiteral("scroll%1.crd").arg(i)));

    QFile file(QDir(folder).filePath(QStringLiteral("7.crd")));
    if (file.open(QIODevice::ReadOnly)) {
        // At most 64 KiB of the outline file is read.
        const auto design = readScrollOutline(file.read(64 * 1024));
        const QPolygon outline = stretchScrollOutline(design, w, a, frame.scaleY);
        // With fewer than three points no mask is set; the window stays rectangular and
        // outlineApplied_ stays false.
        if (outline.size() >= 3) {
            setMask(QRegion(outline, Qt::WindingFill));
            outlineApplied_ = true;
        }
    }
}

void FormScroll::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    // The grey fill shows wherever the pictures or the drawn scroll leave gaps.
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    if (!parts_[0].isNull() && !parts_[1].isNull() && !parts_[2].isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The body is drawn first, so the rolls lie over its ends.
        p.drawPixmap(QRect(0, bodyTop_, w, bodyHeight_), parts_[1]);
        p.drawPixmap(QRect(0, 0, w, topHeight_), parts_[0]);
        p.drawPixmap(QRect(0, bottomTop_, w, bottomHeight_), parts_[2]);
        p.setFont(textFont_);
        p.setPen(QColor(0x40, 0, 0));
        p.drawText(textRect_, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text_);
        return;
    }
    // The body: old paper, darker towards the edges.
    QLinearGradient paper(0, 0, w, 0);
    paper.setColorAt(0, QColor(214, 186, 130));
    paper.setColorAt(0.15, QColor(245, 228, 186));
    paper.setColorAt(0.85, QColor(245, 228, 186));
    paper.setColorAt(1, QColor(214, 186, 130));
    // The paper is inset by a twentieth of the width on each side and runs from the middle of the
    // top roll to the middle of the bottom roll, so the rolls drawn next cover its ends.
    p.fillRect(
        QRect(w / 20, topHeight_ / 2, w - w / 10, bottomTop_ + bottomHeight_ / 2 - topHeight_ / 2),
        paper);
    // The two rolls: cylinders across the top and the bottom.
    auto roll = [&](int top, int height) {
        QLinearGradient g(0, top, 0, top + height);
        g.setColorAt(0, QColor(150, 110, 60));
        g.setColorAt(0.35, QColor(240, 215, 160));
        g.setColorAt(1, QColor(120, 85, 45));
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(g);
        // A corner radius of half the height gives each roll rounded ends.
        p.drawRoundedRect(QRectF(1, top + 1, w - 2, height - 2), height / 2.0, height / 2.0);
    };
    roll(0, topHeight_);
    roll(bottomTop_, bottomHeight_);
    p.setFont(textFont_);
    p.setPen(QColor(0x40, 0, 0));
    p.drawText(textRect_, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text_);
}

void FormScroll::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // The offset is taken from the frame's top-left corner, so the window keeps its place under
    // the cursor while dragged.
    grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void FormScroll::mouseMoveEvent(QMouseEvent* event) {
    // The window moves only while the left button stays held after a left press.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    move(event->globalPosition().toPoint() - grab_);
}

void FormScroll::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

}  // namespace rummy
