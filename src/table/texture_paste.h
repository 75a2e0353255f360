// The random copies of a texture tile pasted over the tiled table, and the
// measure of how well they blend in. Header-only: the picture tool checks
// its textures with the same code the table paints with.
#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rummy {

// A copy of a texture tile to paste over the tiled table: its edges fade out
// so that no straight edge or cut-off motif shows where it was pasted.
inline QImage featheredTextureCopy(const QImage& tile) {
    QImage copy = tile.convertToFormat(QImage::Format_ARGB32);
    const int w = copy.width(), h = copy.height();
    // Opacity rises smoothly from nothing at the edge to full a third of
    // the way in, on each axis.
    auto ramp = [](double d) {
        const double t = std::clamp(d / 0.34, 0.0, 1.0);
        return t * t * (3 - 2 * t);
    };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        const double fy = ramp(std::min(y + 0.5, h - y - 0.5) / h);
        for (int x = 0; x < w; ++x) {
            const double fx = ramp(std::min(x + 0.5, w - x - 0.5) / w);
            const int a = static_cast<int>(std::lround(qAlpha(line[x]) * fx * fy));
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), a);
        }
    }
    return copy;
}

// How far a pasted copy's outline stands out: the mean colour step across
// an outline of the copy's rectangle in `table` (its rim and every smaller
// rectangle inside it, the worst of them), divided by the mean step between
// neighbouring pixels over the whole table. About 1 when the copy blends
// in; a hard edge through the motif gives clearly more.
inline double pastedEdgeContrast(const QImage& table, QRect copy) {
    const QImage img = table.convertToFormat(QImage::Format_RGB32);
    auto step = [&](int x0, int y0, int x1, int y1) {
        const QRgb a = img.pixel(x0, y0), b = img.pixel(x1, y1);
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    double all = 0;
    long long n = 0;
    for (int y = 0; y + 1 < img.height(); ++y)
        for (int x = 0; x + 1 < img.width(); ++x) {
            all += step(x, y, x + 1, y) + step(x, y, x, y + 1);
            n += 2;
        }
    if (n == 0 || all <= 0) return 0;
    // Every outline from the copy's rim inwards: a feathered copy shows no
    // hard edge on any of them.
    double worst = 0;
    for (int inset = 0; 2 * inset + 2 < std::min(copy.width(), copy.height()); ++inset) {
        const QRect r = copy.adjusted(inset, inset, -inset, -inset)
                            .intersected(img.rect().adjusted(1, 1, -1, -1));
        if (r.isEmpty()) continue;
        double edge = 0;
        long long m = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            edge += step(r.left() - 1, y, r.left(), y) + step(r.right(), y, r.right() + 1, y);
            m += 2;
        }
        for (int x = r.left(); x <= r.right(); ++x) {
            edge += step(x, r.top() - 1, x, r.top()) + step(x, r.bottom(), x, r.bottom() + 1);
            m += 2;
        }
        if (m > 0) worst = std::max(worst, (edge / m) / (all / n));
    }
    return worst;
}

}  // namespace rummy
