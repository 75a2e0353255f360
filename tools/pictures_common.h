// Shared drawing helpers of the picture generator: a seeded random source,
// tileable noise, the suit symbols and a small stroke font. Everything here is
// deterministic, so every build writes the same bytes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace pictures {

// This opaque grey marks the see-through pixels. blitMasked writes it for uncovered pixels and
// keeps drawn pixels from ever equalling it.
constexpr QRgb maskColour = 0xFF808080u;  // transparent where the table shows a picture
constexpr double pi = 3.14159265358979323846;

// splitmix64: small, fast and the same on every platform.
class Rng {
  public:
    // The same seed always yields the same sequence of values.
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // Each call advances the state by a fixed step and scrambles the result, so consecutive
    // outputs look unrelated.
    std::uint64_t bits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits times 2^-53 give a double in [0, 1) that converts exactly.
    double next() { return static_cast<double>(bits() >> 11) * (1.0 / 9007199254740992.0); }
    // The result lies in [a, b), since next() never reaches 1.
    double range(double a, double b) { return a + (b - a) * next(); }
    // The result is in 0..n-1 for a positive n.
    int below(int n) { return static_cast<int>(next() * n); }

  private:
    std::uint64_t state_;
};

// This is stateless, so the same (x, y, seed) always gives the same value in [0, 1). The casts let
// negative coordinates wrap to unsigned values.
inline double hash01(int x, int y, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343ull ^
                      static_cast<std::uint32_t>(y) * 0xD8163841ull ^ seed * 0xCB1AB31Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// C++ % keeps the sign of i, so adding n fixes negatives. For example, wrapIndex(-1, 4) = ((-1 %
// 4) + 4) % 4 = 3.
inline int wrapIndex(int i, int n) {
    return ((i % n) + n) % n;
}
// This is 3t^2 - 2t^3, which has zero slope at 0 and 1, so neighbouring lattice cells join without
// creases. It maps 0.5 to 0.5.
inline double smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

// Value noise on a px x py lattice that wraps, sampled at u, v in [0,1): it tiles.
inline double periodicNoise(double u, double v, int px, int py, std::uint32_t seed) {
    // For example, u = 0.9 with px = 4 gives x = 3.6: ix = 3, the blend weight is smooth(0.6) =
    // 0.648, and x1 wraps to 0. The right edge therefore blends into the left edge's values, which
    // is what makes the noise tile.
    double x = u * px, y = v * py;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = smooth(x - ix), fy = smooth(y - iy);
    int x0 = wrapIndex(ix, px), x1 = wrapIndex(ix + 1, px);
    int y0 = wrapIndex(iy, py), y1 = wrapIndex(iy + 1, py);
    double a = hash01(x0, y0, seed), b = hash01(x1, y0, seed);
    double c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
    // A bilinear blend of the four corner values, first along x and then along y.
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal noise in [0,1] over a tile: base lattice px x py, doubling per octave.
inline double fbm(double u, double v, int px, int py, int octaves, std::uint32_t seed,
                  double gain = 0.5) {
    // Octave o samples a lattice 2^o times finer at amplitude gain^o. With 3 octaves and gain 0.5,
    // the weights 1, 0.5 and 0.25 sum to 1.75.
    double sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so the finer layers do not repeat the coarse pattern.
        sum += amp * periodicNoise(u, v, px << o, py << o, seed + 977u * o);
        total += amp;
        amp *= gain;
    }
    // Dividing by the summed weights keeps the result in [0, 1].
    return sum / total;
}

inline double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// t is clamped, so values outside [0, 1] give a or b. The result is always fully opaque, because
// alpha is not blended.
inline QColor mix(const QColor& a, const QColor& b, double t) {
    t = clamp01(t);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A factor below 1 darkens and above 1 lightens. Each channel is clamped, so bright colours
// saturate instead of wrapping.
inline QColor shade(const QColor& c, double f) {
    return QColor::fromRgbF(static_cast<float>(clamp01(c.redF() * f)),
                            static_cast<float>(clamp01(c.greenF() * f)),
                            static_cast<float>(clamp01(c.blueF() * f)));
}

// Suit numbers as the cards use them: 1 Spades, 2 Clubs, 3 Diamonds, 4 Hearts.
inline bool redSuit(int suit) {
    // Diamonds (3) and hearts (4) are red; every other number counts as black.
    return suit == 3 || suit == 4;
}
inline QColor suitColour(int suit) {
    return redSuit(suit) ? QColor(206, 18, 34) : QColor(20, 20, 24);
}

// Suit symbol in a unit box centred on (0,0), y down, point of a heart downwards.
inline QPainterPath suitPath(int suit) {
    // Each path fits the box from -0.5 to 0.5 on both axes, so scaling by size gives a symbol size
    // pixels tall.
    QPainterPath p;
    // The winding fill paints the club's overlapping circles and stem as one solid shape, instead
    // of leaving holes where they overlap.
    p.setFillRule(Qt::WindingFill);
    switch (suit) {
        case 4:  // heart
            p.moveTo(0, 0.48);
            p.cubicTo(-0.16, 0.3, -0.5, 0.08, -0.5, -0.2);
            p.cubicTo(-0.5, -0.4, -0.36, -0.5, -0.25, -0.5);
            p.cubicTo(-0.12, -0.5, -0.03, -0.42, 0, -0.3);
            p.cubicTo(0.03, -0.42, 0.12, -0.5, 0.25, -0.5);
            p.cubicTo(0.36, -0.5, 0.5, -0.4, 0.5, -0.2);
            p.cubicTo(0.5, 0.08, 0.16, 0.3, 0, 0.48);
            p.closeSubpath();
            break;
        case 3:  // diamond
            p.moveTo(0, -0.5);
            p.cubicTo(0.12, -0.3, 0.26, -0.14, 0.39, 0);
            p.cubicTo(0.26, 0.14, 0.12, 0.3, 0, 0.5);
            p.cubicTo(-0.12, 0.3, -0.26, 0.14, -0.39, 0);
            p.cubicTo(-0.26, -0.14, -0.12, -0.3, 0, -0.5);
            p.closeSubpath();
            break;
        case 2:  // club
            p.addEllipse(QPointF(0, -0.25), 0.235, 0.235);
            p.addEllipse(QPointF(-0.255, 0.07), 0.235, 0.235);
            p.addEllipse(QPointF(0.255, 0.07), 0.235, 0.235);
            p.addEllipse(QPointF(0, 0.0), 0.14, 0.14);
            p.moveTo(-0.04, 0.05);
            p.cubicTo(-0.04, 0.3, -0.1, 0.44, -0.2, 0.5);
            p.lineTo(0.2, 0.5);
            p.cubicTo(0.1, 0.44, 0.04, 0.3, 0.04, 0.05);
            p.closeSubpath();
            break;
        default:  // spade
            p.moveTo(0, -0.5);
            p.cubicTo(-0.16, -0.3, -0.5, -0.12, -0.5, 0.12);
            p.cubicTo(-0.5, 0.3, -0.37, 0.38, -0.25, 0.38);
            p.cubicTo(-0.15, 0.38, -0.07, 0.33, -0.03, 0.26);
            p.cubicTo(-0.04, 0.38, -0.1, 0.45, -0.2, 0.5);
            p.lineTo(0.2, 0.5);
            p.cubicTo(0.1, 0.45, 0.04, 0.38, 0.03, 0.26);
            p.cubicTo(0.07, 0.33, 0.15, 0.38, 0.25, 0.38);
            p.cubicTo(0.37, 0.38, 0.5, 0.3, 0.5, 0.12);
            p.cubicTo(0.5, -0.12, 0.16, -0.3, 0, -0.5);
            p.closeSubpath();
            break;
    }
    return p;
}

// Fills a suit symbol of the given height centred on c; rotated 180 degrees when flipped.
inline void drawSuit(QPainter& g, int suit, QPointF c, double size, bool flipped = false,
                     const QColor* colour = nullptr) {
    // Save and restore leave the caller's pen, brush and transform unchanged.
    g.save();
    g.translate(c);
    if (flipped) g.rotate(180);
    // The translate, rotate, scale order turns and scales the symbol about c, not about the
    // origin.
    g.scale(size, size);
    g.setPen(Qt::NoPen);
    g.setBrush(colour ? *colour : suitColour(suit));
    g.drawPath(suitPath(suit));
    g.restore();
}

// A five-pointed star centred on c with outer radius r.
inline QPainterPath starPath(QPointF c, double r, double inner = 0.42) {
    // Ten vertices alternate between the outer radius and inner * r.
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        // Starting at -pi/2 puts the first point straight up, because y points down.
        double a = -pi / 2 + i * pi / 5;
        double rr = (i % 2 == 0) ? r : r * inner;
        QPointF q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

// The stroke font: glyphs drawn with a round pen in a box one unit high (y down);
// no system font is involved, so the pictures look alike on every machine.
inline double glyphAdvance(QChar ch) {
    // Widths are in units of the glyph height. Only '1', '0', 'I' and space differ from the common
    // 0.62.
    if (ch == '1') return 0.34;
    if (ch == '0') return 0.56;
    if (ch == 'I') return 0.2;
    if (ch == ' ') return 0.4;
    return 0.62;
}

inline QPainterPath glyphPath(QChar ch) {
    QPainterPath p;
    // Characters without a case here, including any not in Latin-1, give an empty path but still
    // take the default advance.
    switch (ch.toLatin1()) {
        case 'A':
            p.moveTo(0, 1);
            p.lineTo(0.3, 0);
            p.lineTo(0.6, 1);
            p.moveTo(0.11, 0.64);
            p.lineTo(0.49, 0.64);
            break;
        case '0':
        case 'O':
            // '0' is a narrower ellipse than 'O' so it matches its smaller advance.
            p.addEllipse(QPointF(ch == '0' ? 0.26 : 0.3, 0.5), ch == '0' ? 0.24 : 0.29, 0.5);
            break;
        case '1':
            p.moveTo(0.02, 0.2);
            p.lineTo(0.2, 0);
            p.lineTo(0.2, 1);
            break;
        case '2':
            p.moveTo(0.03, 0.24);
            p.cubicTo(0.06, -0.05, 0.57, -0.06, 0.56, 0.27);
            p.cubicTo(0.55, 0.5, 0.12, 0.68, 0.02, 1);
            p.lineTo(0.6, 1);
            break;
        case '3':
            p.moveTo(0.04, 0.12);
            p.cubicTo(0.18, -0.05, 0.56, -0.03, 0.54, 0.23);
            p.cubicTo(0.52, 0.43, 0.32, 0.46, 0.22, 0.46);
            p.cubicTo(0.5, 0.46, 0.6, 0.58, 0.58, 0.74);
            p.cubicTo(0.56, 1.04, 0.14, 1.04, 0.02, 0.86);
            break;
        case '4':
            p.moveTo(0.45, 1);
            p.lineTo(0.45, 0);
            p.lineTo(0.0, 0.68);
            p.lineTo(0.6, 0.68);
            break;
        case '5':
            p.moveTo(0.54, 0);
            p.lineTo(0.1, 0);
            p.lineTo(0.06, 0.44);
            p.cubicTo(0.3, 0.32, 0.6, 0.38, 0.58, 0.68);
            p.cubicTo(0.56, 1.03, 0.14, 1.04, 0.02, 0.87);
            break;
        case '6':
            p.moveTo(0.52, 0.05);
            p.cubicTo(0.14, -0.05, 0.03, 0.3, 0.04, 0.7);
            p.addEllipse(QPointF(0.31, 0.71), 0.27, 0.28);
            break;
        case '7':
            p.moveTo(0, 0);
            p.lineTo(0.6, 0);
            p.lineTo(0.2, 1);
            break;
        case '8':
            p.addEllipse(QPointF(0.3, 0.245), 0.22, 0.235);
            p.addEllipse(QPointF(0.3, 0.73), 0.27, 0.27);
            break;
        case '9':
            p.addEllipse(QPointF(0.29, 0.29), 0.27, 0.28);
            p.moveTo(0.56, 0.3);
            p.cubicTo(0.57, 0.7, 0.46, 1.05, 0.08, 0.95);
            break;
        case 'J':
            p.moveTo(0.18, 0);
            p.lineTo(0.58, 0);
            p.moveTo(0.46, 0);
            p.lineTo(0.46, 0.72);
            p.cubicTo(0.46, 1.04, 0.04, 1.04, 0.02, 0.74);
            break;
        case 'Q':
            p.addEllipse(QPointF(0.3, 0.47), 0.29, 0.47);
            p.moveTo(0.34, 0.7);
            p.lineTo(0.62, 1.02);
            break;
        case 'K':
            p.moveTo(0.04, 0);
            p.lineTo(0.04, 1);
            p.moveTo(0.58, 0);
            p.lineTo(0.04, 0.62);
            p.moveTo(0.22, 0.42);
            p.lineTo(0.6, 1);
            break;
        case 'E':
            p.moveTo(0.56, 0);
            p.lineTo(0.04, 0);
            p.lineTo(0.04, 1);
            p.lineTo(0.56, 1);
            p.moveTo(0.04, 0.5);
            p.lineTo(0.46, 0.5);
            break;
        case 'R':
            p.moveTo(0.04, 1);
            p.lineTo(0.04, 0);
            p.lineTo(0.32, 0);
            p.cubicTo(0.64, 0, 0.64, 0.5, 0.32, 0.5);
            p.lineTo(0.04, 0.5);
            p.moveTo(0.28, 0.5);
            p.lineTo(0.58, 1);
            break;
        case 'I':
            p.moveTo(0.1, 0);
            p.lineTo(0.1, 1);
            break;
        case 'U':
            p.moveTo(0.04, 0);
            p.lineTo(0.04, 0.7);
            p.cubicTo(0.04, 1.06, 0.56, 1.06, 0.56, 0.7);
            p.lineTo(0.56, 0);
            break;
        default:
            break;
    }
    return p;
}

// The gap is added between glyphs, not after the last one. For example, "10" with gap 0.02 gives
// 0.34 + 0.02 + 0.56 = 0.92.
inline double textAdvance(const QString& s, double gap = 0.12) {
    double w = 0;
    for (int i = 0; i < s.size(); ++i) w += glyphAdvance(s[i]) + (i + 1 < s.size() ? gap : 0);
    return w;
}

// Draws s with its top-left corner at pos, glyphs `height` high, pen width in units of height.
inline void drawText(QPainter& g, const QString& s, QPointF pos, double height,
                     const QColor& colour, double weight = 0.15, double gap = 0.12) {
    // After the scale, one unit is one glyph height, so positions, advances and the pen width are
    // all in glyph heights.
    g.save();
    g.translate(pos);
    g.scale(height, height);
    // A weight of 0.15 means the stroke is 15% of the glyph height. The round caps and joins
    // soften the stroke ends.
    QPen pen(colour, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    double x = 0;
    for (QChar ch : s) {
        g.drawPath(glyphPath(ch).translated(x, 0));
        x += glyphAdvance(ch) + gap;
    }
    g.restore();
}

// Same, centred horizontally on cx.
inline void drawTextCentred(QPainter& g, const QString& s, double cx, double top, double height,
                            const QColor& colour, double weight = 0.15, double gap = 0.12) {
    // The left edge is moved back by half the text width in pixels (the advance times the height).
    drawText(g, s, QPointF(cx - textAdvance(s, gap) * height / 2, top), height, colour, weight,
             gap);
}

// A premultiplied format is the one QPainter draws into most directly. Filling it with transparent
// leaves every untouched pixel at alpha 0.
inline QImage transparentImage(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Copies a drawn sprite into a picture with a hard mask edge: pixels at least half
// covered become opaque, the rest take the mask colour. No opaque pixel is ever
// exactly the mask colour.
inline void blitMasked(QImage& dest, const QImage& sprite, int left, int top) {
    // Converting to non-premultiplied ARGB32 lets the colour channels be read as drawn, without
    // dividing by alpha.
    QImage src = sprite.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        // This writes 32-bit pixels straight into dest, starting at column left of row top + y.
        QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(top + y)) + left;
        for (int x = 0; x < src.width(); ++x) {
            QRgb c = row[x];
            // Pixels less than half covered become mask. Antialiased edges therefore become a hard
            // edge, and no partly blended colour is left for the table to show.
            if (qAlpha(c) < 128) {
                out[x] = maskColour;
            } else {
                QRgb o = qRgb(qRed(c), qGreen(c), qBlue(c));
                // A drawn pixel that happens to equal the mask grey is moved one step lighter, so
                // it stays visible.
                out[x] = (o == maskColour) ? qRgb(0x81, 0x81, 0x81) : o;
            }
        }
    }
}

}  // namespace pictures
