// The random copies of a texture tile pasted over the tiled table, and the
// measure of how well they blend in. Header-only: the picture tool checks
// its textures with the same code the table paints with.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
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

// How far a copy pasted over the tiled table stands out: `copy` (made from
// `tile`) pasted at `at` over a 480 x 400 table tiled from (0, 0). For the
// outline of the copy's rectangle and every smaller rectangle inside it,
// the mean colour step across the outline against the steps across the
// outlines beside it; from that is taken what the texture's own lines give
// there (in the table tiled from (0, 0) and in one tiled from `at`, as the
// copy is). In units of the mean step between neighbouring pixels; about 0
// when the copy blends in, clearly more for a hard edge through the motif.
inline double pastedEdgeExcess(const QImage& tile, QPoint at, const QImage& copy) {
    if (tile.isNull() || copy.isNull()) return 0;
    auto tiled = [&](QPoint origin) {
        QImage img(480, 400, QImage::Format_RGB32);
        QPainter p(&img);
        const int tw = tile.width(), th = tile.height();
        const int x0 = origin.x() % tw - tw, y0 = origin.y() % th - th;
        for (int y = y0; y < img.height(); y += th)
            for (int x = x0; x < img.width(); x += tw) p.drawImage(x, y, tile);
        return img;
    };
    const QImage plain = tiled(QPoint(0, 0));
    const QImage shifted = tiled(at);
    QImage pasted = plain;
    {
        QPainter p(&pasted);
        p.drawImage(at, copy);
    }
    const QRect rect(at, copy.size());
    auto step = [](const QImage& img, int x0, int y0, int x1, int y1) {
        const QRgb p = img.pixel(x0, y0), q = img.pixel(x1, y1);
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    };
    double all = 0;
    long long n = 0;
    for (int y = 0; y + 1 < plain.height(); ++y)
        for (int x = 0; x + 1 < plain.width(); ++x) {
            all += step(plain, x, y, x + 1, y) + step(plain, x, y, x, y + 1);
            n += 2;
        }
    if (all <= 0) return 0;
    const double mean = all / n;
    auto across = [&](const QImage& img, int inset) {
        const QRect r = rect.adjusted(inset, inset, -inset, -inset)
                            .intersected(img.rect().adjusted(1, 1, -1, -1));
        double sum = 0;
        long long m = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            sum +=
                step(img, r.left() - 1, y, r.left(), y) + step(img, r.right(), y, r.right() + 1, y);
            m += 2;
        }
        for (int x = r.left(); x <= r.right(); ++x) {
            sum +=
                step(img, x, r.top() - 1, x, r.top()) + step(img, x, r.bottom(), x, r.bottom() + 1);
            m += 2;
        }
        return m > 0 ? sum / m : 0.0;
    };
    auto standsOut = [&](const QImage& img, int inset) {
        const double beside = (across(img, inset - 2) + across(img, inset - 1) +
                               across(img, inset + 1) + across(img, inset + 2)) /
                              4;
        return across(img, inset) - beside;
    };
    double worst = 0;
    for (int inset = 0; 2 * inset + 6 < std::min(rect.width(), rect.height()); ++inset) {
        const double own = std::max(standsOut(plain, inset), standsOut(shifted, inset));
        worst = std::max(worst, (standsOut(pasted, inset) - std::max(own, 0.0)) / mean);
    }
    return worst;
}

}  // namespace rummy
