// The paper scroll of the message box: top roll, stretching body and bottom roll,
// and the outline the window is cut to.
#pragma once

#include <QByteArray>
#include <QPolygon>
#include <vector>

#include "pictures_common.h"

namespace pictures {

// The scroll in design pixels: 289 wide; top roll 56 high, body 159 high from y 54,
// bottom roll 59 high from y 207. The pictures are drawn at twice that size.
constexpr int scrollWidth = 289;
constexpr int scrollTopHeight = 56, scrollBodyHeight = 159, scrollBottomHeight = 59;
constexpr int scrollScale = 2;
constexpr int paperLeft = 12, paperRight = 277;          // the body's paper edges
constexpr int topRollBottom = 46;                        // the top roll covers y 0..46
constexpr int bottomRollTop = 6, bottomRollBottom = 52;  // in the bottom roll picture

inline QColor parchment(double u, double v, std::uint32_t seed) {
    double n = fbm(u, v, 6, 5, 4, seed);
    return mix(QColor(226, 200, 146), QColor(248, 236, 200), 0.35 + 0.9 * (n - 0.3));
}

inline void drawRoll(QPainter& g, double top, double bottom) {
    const double h = bottom - top;
    QLinearGradient shading(0, top, 0, bottom);
    shading.setColorAt(0.0, QColor(186, 156, 98));
    shading.setColorAt(0.3, QColor(250, 238, 202));
    shading.setColorAt(0.55, QColor(234, 212, 162));
    shading.setColorAt(1.0, QColor(146, 114, 66));
    g.setPen(QPen(QColor(92, 66, 32), 0.8));
    g.setBrush(shading);
    g.drawRoundedRect(QRectF(0.4, top + 0.4, scrollWidth - 0.8, h - 0.8), 2, 2);
    // rolled-up ends showing the paper's spiral
    for (double cx : {5.0, scrollWidth - 5.0}) {
        g.setBrush(QColor(200, 168, 108));
        g.drawEllipse(QPointF(cx, top + h / 2), 4.2, h / 2 - 1);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(110, 80, 40), 0.6));
        QPainterPath spiral;
        for (int i = 0; i <= 80; ++i) {
            double t = i / 80.0, a = t * 3 * 2 * pi;
            double k = 1 - 0.85 * t;
            QPointF p(cx + 3.4 * k * std::cos(a), top + h / 2 + (h / 2 - 2) * k * std::sin(a));
            if (i == 0)
                spiral.moveTo(p);
            else
                spiral.lineTo(p);
        }
        g.drawPath(spiral);
        g.setPen(QPen(QColor(92, 66, 32), 0.8));
    }
    // a few fibres along the roll
    Rng rng(7001 + static_cast<std::uint64_t>(top));
    g.setPen(QPen(QColor(150, 118, 66, 90), 0.5));
    for (int i = 0; i < 24; ++i) {
        double x = rng.range(14, scrollWidth - 30), y = rng.range(top + 4, bottom - 4);
        g.drawLine(QPointF(x, y), QPointF(x + rng.range(6, 20), y + rng.range(-0.6, 0.6)));
    }
}

// The paper between the rolls, from design y0 to y1 of a picture. `v0` and `v1` give
// the paper's mottling along its length; both ends match the strips under the rolls.
inline void drawPaper(QImage& img, double y0, double y1, double v0, double v1) {
    const int first = static_cast<int>(y0 * scrollScale);
    const int last = std::min(img.height(), static_cast<int>(y1 * scrollScale));
    for (int py = first; py < last; ++py) {
        double v = v0 + (v1 - v0) * (py - first) / std::max(1, last - first);
        for (int px = paperLeft * scrollScale; px < paperRight * scrollScale; ++px) {
            double x = px / double(scrollScale);
            double u = (x - paperLeft) / (paperRight - paperLeft);
            QColor c = parchment(u, v, 41);
            double edge = std::min(x - paperLeft, paperRight - x);
            if (edge < 6) c = shade(c, 0.8 + 0.2 * edge / 6);
            img.setPixel(px, py, c.rgb());
        }
    }
}

inline QImage scrollPicture(int part) {
    const int heights[3] = {scrollTopHeight, scrollBodyHeight, scrollBottomHeight};
    QImage img = transparentImage(scrollWidth * scrollScale, heights[part] * scrollScale);
    if (part == 0) drawPaper(img, topRollBottom - 4, scrollTopHeight, 0, 0);
    if (part == 1) drawPaper(img, 0, scrollBodyHeight, 0, 1);
    if (part == 2) drawPaper(img, 0, bottomRollTop + 4, 0, 0);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(scrollScale, scrollScale);
    if (part == 0) {
        drawRoll(g, 0, topRollBottom);
        // shadow the roll casts on the paper
        QLinearGradient s(0, topRollBottom, 0, topRollBottom + 6);
        s.setColorAt(0, QColor(80, 50, 20, 110));
        s.setColorAt(1, QColor(80, 50, 20, 0));
        g.fillRect(QRectF(paperLeft, topRollBottom, paperRight - paperLeft, 6), s);
    } else if (part == 2) {
        drawRoll(g, bottomRollTop, bottomRollBottom);
    }
    g.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Outline points in design pixels. Points of the bottom roll are offset so that they
// fall on the bottom roll picture where the message box places it.
inline std::vector<QPoint> scrollOutline() {
    const int w = scrollWidth;
    const int b = 209;  // outline y of the bottom roll picture's first row
    const int rt = b + bottomRollTop, rb = b + bottomRollBottom;
    return {{2, 0},
            {w - 2, 0},
            {w, 2},
            {w, topRollBottom - 2},
            {w - 2, topRollBottom},
            {paperRight, topRollBottom},
            {paperRight, rt + 1},
            {w - 2, rt},
            {w, rt + 2},
            {w, rb - 2},
            {w - 2, rb},
            {2, rb},
            {0, rb - 2},
            {0, rt + 2},
            {2, rt},
            {paperLeft, rt + 1},
            {paperLeft, topRollBottom},
            {2, topRollBottom},
            {0, topRollBottom - 2},
            {0, 2}};
}

// "x, y" lines ended by the pair 0, 0.
inline QByteArray scrollOutlineText() {
    QByteArray text;
    for (const QPoint& p : scrollOutline())
        text += QByteArray::number(p.x()) + ", " + QByteArray::number(p.y()) + "\n";
    text += "0, 0\n";
    return text;
}

}  // namespace pictures
