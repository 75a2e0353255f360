// The table textures: one row of 62 tiles of 120 x 100 pixels, each drawn to look
// like its name in the preferences list. Most tiles wrap at their edges so the
// table can be covered with them seamlessly.
#pragma once

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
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

// The table paints 40 copies of these tiles at random places over the tiling.
inline bool pastedAtRandom(int t) {
    return t <= 18 && t != 9 && t != 11;
}

inline double luma(QRgb p) {
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
}

// How a tile meets its neighbours when tiled, in each direction: the mean
// brightness jump across its right/left (top/bottom) edge, against the mean
// step between neighbouring pixels inside it in the same direction.
struct TileSeams {
    double jumpX = 0, stepX = 0;
    double jumpY = 0, stepY = 0;
    bool periodic() const { return jumpX <= stepX && jumpY <= stepY; }
};
inline TileSeams tileSeams(const QImage& tile) {
    const int w = tile.width(), h = tile.height();
    TileSeams s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double l = luma(tile.pixel(x, y));
            const double right = std::abs(luma(tile.pixel((x + 1) % w, y)) - l);
            const double down = std::abs(luma(tile.pixel(x, (y + 1) % h)) - l);
            (x == w - 1 ? s.jumpX : s.stepX) += right;
            (y == h - 1 ? s.jumpY : s.stepY) += down;
        }
    s.jumpX /= h;
    s.stepX /= (w - 1) * h;
    s.jumpY /= w;
    s.stepY /= w * (h - 1);
    return s;
}

// Mean brightness of the tile and of its rim (the outer `band` pixels).
inline std::pair<double, double> tileAndRimTone(const QImage& tile, int band = 4) {
    const int w = tile.width(), h = tile.height();
    double all = 0, rim = 0;
    int rimN = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double l = luma(tile.pixel(x, y));
            all += l;
            if (std::min({x, y, w - 1 - x, h - 1 - y}) < band) {
                rim += l;
                ++rimN;
            }
        }
    return {all / (w * h), rim / std::max(rimN, 1)};
}

// Makes a tile periodic: towards its edges it fades into a copy of itself
// shifted by about half a tile, whose pixels meet across the opposite edges.
// The shift is chosen where the tile itself changes least from one column
// (row) to the next, since that step becomes the step across the edge.
inline void makePeriodic(QImage& tile) {
    const int w = tile.width(), h = tile.height();
    const QImage src = tile.copy();
    auto columnStep = [&](int x) {
        double d = 0;
        for (int y = 0; y < h; ++y)
            d += std::abs(luma(src.pixel(x, y)) - luma(src.pixel(x - 1, y)));
        return d;
    };
    auto rowStep = [&](int y) {
        double d = 0;
        for (int x = 0; x < w; ++x)
            d += std::abs(luma(src.pixel(x, y)) - luma(src.pixel(x, y - 1)));
        return d;
    };
    int sx = w / 2, sy = h / 2;
    for (int x = w / 3; x <= 2 * w / 3; ++x)
        if (columnStep(x) < columnStep(sx)) sx = x;
    for (int y = h / 3; y <= 2 * h / 3; ++y)
        if (rowStep(y) < rowStep(sy)) sy = y;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 0 on the edge pixels, 1 from a sixth of the tile inwards.
            const double wx = std::min(x, w - 1 - x) / (w / 2.0);
            const double wy = std::min(y, h - 1 - y) / (h / 2.0);
            const double a = std::clamp(std::min(wx, wy) * 3, 0.0, 1.0);
            const QRgb p = src.pixel(x, y), q = src.pixel((x + sx) % w, (y + sy) % h);
            auto blend = [&](int u, int v) {
                return static_cast<int>(std::lround(a * u + (1 - a) * v));
            };
            tile.setPixel(x, y,
                          qRgb(blend(qRed(p), qRed(q)), blend(qGreen(p), qGreen(q)),
                               blend(qBlue(p), qBlue(q))));
        }
}

// Evens out the tile's broad tone: every pixel is lifted or lowered by how
// far the blurred tile around it (a wrapping box blur, so a periodic tile
// stays periodic) lies from the tile's mean. The pattern stays; a lighter
// middle or a darker rim goes, so a copy pasted anywhere shows no frame.
inline void evenTone(QImage& tile, int radius = 14) {
    const int w = tile.width(), h = tile.height();
    std::vector<double> l(static_cast<size_t>(w * h)), tmp(l.size()), blur(l.size());
    double mean = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mean += l[static_cast<size_t>(y * w + x)] = luma(tile.pixel(x, y));
    mean /= w * h;
    const int n = 2 * radius + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int d = -radius; d <= radius; ++d)
                sum += l[static_cast<size_t>(y * w + (x + d + w) % w)];
            tmp[static_cast<size_t>(y * w + x)] = sum / n;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int d = -radius; d <= radius; ++d)
                sum += tmp[static_cast<size_t>(((y + d + h) % h) * w + x)];
            blur[static_cast<size_t>(y * w + x)] = sum / n;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int o =
                static_cast<int>(std::lround(mean - blur[static_cast<size_t>(y * w + x)]));
            if (o == 0) continue;
            const QRgb p = tile.pixel(x, y);
            tile.setPixel(x, y,
                          qRgb(std::clamp(qRed(p) + o, 0, 255), std::clamp(qGreen(p) + o, 0, 255),
                               std::clamp(qBlue(p) + o, 0, 255)));
        }
}

// Evens out the tone towards the rim: each ring of pixels at the same
// distance from the edge is brought to the tile's mean brightness (a smooth
// correction that fades out inwards), so a copy pasted anywhere shows no
// lighter or darker frame. Rings at equal distance from opposite edges get
// the same correction, so a periodic tile stays periodic.
inline void evenRimTone(QImage& tile) {
    const int w = tile.width(), h = tile.height();
    const int rings = std::min(w, h) / 2;
    std::vector<double> sum(static_cast<size_t>(rings), 0.0);
    std::vector<int> count(static_cast<size_t>(rings), 0);
    double all = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = std::min({x, y, w - 1 - x, h - 1 - y, rings - 1});
            const double l = luma(tile.pixel(x, y));
            sum[static_cast<size_t>(d)] += l;
            ++count[static_cast<size_t>(d)];
            all += l;
        }
    const double mean = all / (w * h);
    std::vector<double> offset(static_cast<size_t>(rings), 0.0);
    constexpr int kReach = 16;  // rings corrected
    for (int d = 0; d < rings && d < kReach; ++d) {
        // The ring's deviation, averaged with its neighbours to stay smooth.
        double dev = 0;
        int n = 0;
        for (int e = std::max(0, d - 2); e <= std::min(rings - 1, d + 2); ++e, ++n)
            dev += sum[static_cast<size_t>(e)] / count[static_cast<size_t>(e)] - mean;
        const double fade = d < kReach / 2 ? 1.0 : 2.0 * (kReach - d) / kReach;
        offset[static_cast<size_t>(d)] = -dev / n * fade;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = std::min({x, y, w - 1 - x, h - 1 - y, rings - 1});
            const int o = static_cast<int>(std::lround(offset[static_cast<size_t>(d)]));
            if (o == 0) continue;
            const QRgb p = tile.pixel(x, y);
            tile.setPixel(x, y,
                          qRgb(std::clamp(qRed(p) + o, 0, 255), std::clamp(qGreen(p) + o, 0, 255),
                               std::clamp(qBlue(p) + o, 0, 255)));
        }
}

inline QImage makeTexture(int t) {
    QImage tile(tileW, tileH, QImage::Format_RGB32);
    tile.fill(Qt::black);
    Rng rng(0x5EED0000u + static_cast<std::uint64_t>(t) * 7919u);
    const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(t) * 31u;
    if (t <= 31)
        drawTextureA(tile, t, rng, seed);
    else
        drawTextureB(tile, t, rng, seed);
    // Every tile tiles without a grid; the ones pasted at random show no rim.
    if (!tileSeams(tile).periodic()) makePeriodic(tile);
    if (pastedAtRandom(t)) {
        evenTone(tile);
        for (int pass = 0; pass < 3; ++pass) {
            const auto [all, rim] = tileAndRimTone(tile);
            if (std::abs(all - rim) <= 1.5) break;
            evenRimTone(tile);
        }
    }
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
