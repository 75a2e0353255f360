// The table textures: one row of 62 tiles of 120 x 100 pixels, each drawn to look
// like its name in the preferences list. Most tiles wrap at their edges so the
// table can be covered with them seamlessly.
#pragma once

#include <QLinearGradient>
#include <QRadialGradient>
#include <vector>

#include "pictures_common.h"

namespace pictures {

constexpr int textureCount = 62;
constexpr int tileW = 120, tileH = 100;

// Light textures get dark labels on the table; the rest get bright ones.
inline bool lightTexture(int t) {
    static const int light[] = {1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14, 15, 16, 27, 30,
                                37, 38, 40, 41, 42, 43, 44, 46, 49, 50, 51, 52, 53, 55, 57};
    return std::find(std::begin(light), std::end(light), t) != std::end(light);
}

using PixelFunction = std::function<QColor(double x, double y)>;

inline void fillPixels(QImage& tile, const PixelFunction& f) {
    for (int y = 0; y < tile.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x) row[x] = f(x + 0.5, y + 0.5).rgb();
    }
}

// Tileable fractal noise over a tile, x and y in pixels; `base` sets the feature size.
inline double tileNoise(double x, double y, int base, int octaves, std::uint32_t seed) {
    return fbm(x / tileW, y / tileH, 6 * base, 5 * base, octaves, seed);
}

// Draws something and its copies one tile away, so shapes crossing an edge wrap round.
inline void wrapped(QPainter& g, const std::function<void()>& draw) {
    for (int dy = -tileH; dy <= tileH; dy += tileH)
        for (int dx = -tileW; dx <= tileW; dx += tileW) {
            g.save();
            g.translate(dx, dy);
            draw();
            g.restore();
        }
}

inline double wave(double x, double period) {
    return std::sin(2 * pi * x / period);
}
inline double fract(double v) {
    return v - std::floor(v);
}

// Distances to the nearest and second nearest of the points, on the wrapping tile.
inline std::pair<double, int> nearestWrapped(const std::vector<QPointF>& pts, double x, double y,
                                             double* second = nullptr) {
    double best = 1e9, next = 1e9;
    int index = 0;
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        double dx = std::abs(x - pts[i].x()), dy = std::abs(y - pts[i].y());
        dx = std::min(dx, tileW - dx);
        dy = std::min(dy, tileH - dy);
        double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
            next = best;
            best = d;
            index = i;
        } else if (d < next) {
            next = d;
        }
    }
    if (second) *second = next;
    return {best, index};
}

inline QPainterPath heartAt(QPointF c, double size, double angle = 0) {
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(angle);
    t.scale(size, size);
    return t.map(suitPath(4));
}

inline QPainterPath leafPath(QPointF c, double length, double width, double angle) {
    QPainterPath p;
    p.moveTo(-length / 2, 0);
    p.cubicTo(-length / 4, -width, length / 4, -width, length / 2, 0);
    p.cubicTo(length / 4, width, -length / 4, width, -length / 2, 0);
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(angle);
    return t.map(p);
}

inline void noiseFill(QImage& tile, QColor a, QColor b, int base, int octaves, std::uint32_t seed,
                      double contrast = 1.0) {
    fillPixels(tile, [&](double x, double y) {
        double n = tileNoise(x, y, base, octaves, seed);
        return mix(a, b, 0.5 + (n - 0.5) * 2.2 * contrast);
    });
}

// Wood grain running along x (or along y when `vertical`): rings bent by noise that is
// stretched along the grain, with fine streaks.
inline void woodFill(QImage& tile, QColor dark, QColor light, std::uint32_t seed, bool vertical,
                     double rings = 9) {
    fillPixels(tile, [&](double x, double y) {
        double u = x / tileW, v = y / tileH;
        double across = vertical ? u : v;
        double bend = vertical ? fbm(u, v, 6, 1, 4, seed) : fbm(u, v, 1, 6, 4, seed);
        double fine = vertical ? fbm(u, v, 40, 2, 2, seed + 5) : fbm(u, v, 2, 40, 2, seed + 5);
        double grain = fract(across * rings + bend * 2.2);
        double t = 0.65 * std::pow(std::abs(grain * 2 - 1), 0.7) + 0.35 * fine;
        return mix(dark, light, t);
    });
}

}  // namespace pictures

#include "pictures_textures_a.h"
#include "pictures_textures_b.h"

namespace pictures {

inline QImage makeTexture(int t) {
    QImage tile(tileW, tileH, QImage::Format_RGB32);
    tile.fill(Qt::black);
    Rng rng(0x5EED0000u + static_cast<std::uint64_t>(t) * 7919u);
    const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(t) * 31u;
    if (t <= 31)
        drawTextureA(tile, t, rng, seed);
    else
        drawTextureB(tile, t, rng, seed);
    return tile;
}

inline QImage makeTextureStrip() {
    QImage strip(tileW * textureCount, tileH, QImage::Format_RGB32);
    QPainter g(&strip);
    for (int t = 1; t <= textureCount; ++t) g.drawImage(tileW * (t - 1), 0, makeTexture(t));
    g.end();
    return strip;
}

}  // namespace pictures
