// Table textures 1 to 31 (paper .. worm). Included from pictures_textures.h.
#pragma once

namespace pictures {

// Draws table textures 1 to 31 into a 120 x 100 tile: each function either fills every pixel from
// tileable noise or paints shapes over a noise ground. makeTexture hands drawTextureA a black
// tile, a random generator and a seed, both derived from the texture number; they are bundled here
// as references to the caller's objects, so the context must not outlive them. Every value a
// texture takes from the shared generator comes in a fixed order, so reordering calls changes the
// picture, though it stays the same from run to run. Pixel fills must come before paintOn, since
// fillPixels overwrites every pixel.
struct TileContext {
    QImage& tile;
    Rng& rng;
    std::uint32_t seed;
};

// The painter lives until this function returns, so everything drawn is finished before the caller
// reads or fills the tile again. Antialiasing is on unless a texture turns it off.
inline void paintOn(QImage& tile, const std::function<void(QPainter&)>& draw) {
    QPainter g(&tile);
    g.setRenderHint(QPainter::Antialiasing);
    draw(g);
}

// Cream ground at half contrast, then 70 short fibres: each is a quadratic curve of length 3 to 10
// whose control point sits at half length, turned 0.5 radians off the fibre's direction, giving a
// slight bend.
inline void texPaper(TileContext c) {
    noiseFill(c.tile, QColor(228, 224, 210), QColor(246, 244, 236), 4, 3, c.seed, 0.5);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 70; ++i) {
            double x = c.rng.range(0, tileW), y = c.rng.range(0, tileH), a = c.rng.range(0, 2 * pi);
            double l = c.rng.range(3, 10);
            g.setPen(QPen(QColor(190, 184, 168, 110), 0.5));
            QPainterPath f;
            f.moveTo(x, y);
            f.quadTo(x + l * 0.5 * std::cos(a + 0.5), y + l * 0.5 * std::sin(a + 0.5),
                     x + l * std::cos(a), y + l * std::sin(a));
            wrapped(g, [&] { g.drawPath(f); });
        }
    });
}

// Domain warp: x is shifted by up to 20 pixels by a second noise field before sampling. Both
// fields wrap with the tile, so the shifted lookup wraps too. Example: n = 0.2 gives 0.01, almost
// slate; n = 0.75 or more gives full white cloud.
inline void texStorm(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x + 20 * tileNoise(x, y, 1, 2, c.seed + 1), y, 1, 5, c.seed);
        return mix(QColor(120, 130, 150), QColor(236, 238, 244), smooth(clamp01(n * 1.8 - 0.35)));
    });
    paintOn(c.tile, [&](QPainter& g) {
        QPainterPath bolt;
        bolt.moveTo(70, 0);
        bolt.lineTo(62, 30);
        bolt.lineTo(72, 34);
        bolt.lineTo(58, 70);
        bolt.lineTo(66, 72);
        bolt.lineTo(54, 100);
        // A wide translucent stroke is drawn first as a glow, then a thin bright core on top of
        // it.
        g.setPen(QPen(QColor(255, 255, 220, 90), 4));
        g.drawPath(bolt);
        g.setPen(QPen(QColor(255, 255, 235), 1.2));
        g.drawPath(bolt);
    });
}

// Sixteen hearts of size 8 to 20, tilted up to 25 degrees either way, each coloured between deep
// red and pink by the next random value.
inline void texLove(TileContext c) {
    noiseFill(c.tile, QColor(246, 206, 218), QColor(252, 226, 234), 2, 3, c.seed, 0.5);
    paintOn(c.tile, [&](QPainter& g) {
        g.setPen(Qt::NoPen);
        for (int i = 0; i < 16; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            double s = c.rng.range(8, 20), a = c.rng.range(-25, 25);
            QColor col = mix(QColor(200, 20, 50), QColor(240, 110, 140), c.rng.next());
            g.setBrush(col);
            wrapped(g, [&] { g.drawPath(heartAt(p, s, a)); });
        }
    });
}

inline void texPond(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 4, c.seed);
        return mix(QColor(120, 180, 190), QColor(190, 228, 230), n);
    });
    paintOn(c.tile, [&](QPainter& g) {
        g.setBrush(Qt::NoBrush);
        // Four ripple sets of four rings, radii 5k by 3k; alpha 200 - 40k fades them outwards,
        // from 160 at k = 1 to 40 at k = 4.
        for (int i = 0; i < 4; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            for (int k = 1; k <= 4; ++k) {
                g.setPen(QPen(QColor(235, 250, 250, 200 - 40 * k), 1.0));
                wrapped(g, [&] { g.drawEllipse(p, 5.0 * k, 3.0 * k); });
            }
        }
        // The pad centre stays 20 pixels inside the tile and its half size is 12 by 9, so it never
        // crosses an edge and needs no wrapping.
        QPointF pad(c.rng.range(20, 100), c.rng.range(20, 80));
        g.setPen(QPen(QColor(40, 100, 40), 0.8));
        g.setBrush(QColor(90, 160, 70));
        // Qt pie angles are in sixteenths of a degree: 320 degrees starting at 30 leaves a
        // 40-degree notch in the leaf.
        g.drawPie(QRectF(pad.x() - 12, pad.y() - 9, 24, 18), 30 * 16, 320 * 16);
    });
}

// 420 blades, each a quadratic curve rising from its root (y decreasing) by 6 to 14 pixels and
// leaning up to 4 pixels sideways; later blades cover earlier ones.
inline void texGrass(TileContext c) {
    noiseFill(c.tile, QColor(150, 200, 100), QColor(190, 225, 130), 2, 3, c.seed, 0.6);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 420; ++i) {
            double x = c.rng.range(0, tileW), y = c.rng.range(0, tileH);
            double l = c.rng.range(6, 14), lean = c.rng.range(-4, 4);
            QColor col = mix(QColor(100, 160, 60), QColor(215, 240, 150), c.rng.next());
            g.setPen(QPen(col, c.rng.range(0.6, 1.3), Qt::SolidLine, Qt::RoundCap));
            QPainterPath blade;
            blade.moveTo(x, y);
            blade.quadTo(x + lean * 0.3, y - l * 0.6, x + lean, y - l);
            wrapped(g, [&] { g.drawPath(blade); });
        }
    });
}

inline void texBlizzard(TileContext c) {
    noiseFill(c.tile, QColor(200, 212, 228), QColor(240, 244, 250), 1, 4, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 160; ++i) {
            double x = c.rng.range(0, tileW), y = c.rng.range(0, tileH), l = c.rng.range(2, 9);
            g.setPen(QPen(QColor(255, 255, 255, 150 + c.rng.below(100)), c.rng.range(0.6, 1.8),
                          Qt::SolidLine, Qt::RoundCap));
            // Each streak runs down and to the left, ending l pixels left and l/2 lower, so the
            // snow seems driven by wind.
            wrapped(g, [&] { g.drawLine(QPointF(x, y), QPointF(x - l, y + l * 0.5)); });
        }
    });
}

// Forty pebbles: radii 5 to 11, the short axis 60 to 95 percent of the long, and about three in
// ten tinted towards brown.
inline void texPebbles(TileContext c) {
    noiseFill(c.tile, QColor(200, 184, 156), QColor(226, 212, 186), 4, 2, c.seed, 0.6);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 40; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            double rx = c.rng.range(5, 11), ry = rx * c.rng.range(0.6, 0.95);
            double a = c.rng.range(0, 180);
            QColor base = mix(QColor(150, 140, 130), QColor(236, 226, 210), c.rng.next());
            if (c.rng.next() < 0.3) base = mix(base, QColor(190, 140, 100), 0.5);
            // The gradient lives in the pebble's own coordinates with its focus up and left, so
            // each pebble is lit from its upper left, from 1.18 down to 0.8 of its base tone at
            // 1.3 times its radius.
            QRadialGradient grad(QPointF(-rx * 0.3, -ry * 0.4), rx * 1.3);
            grad.setColorAt(0, shade(base, 1.18));
            grad.setColorAt(1, shade(base, 0.8));
            wrapped(g, [&] {
                // Translate and rotate are undone per copy, so the nine wrapped copies do not
                // stack their transforms.
                g.save();
                g.translate(p);
                g.rotate(a);
                g.setPen(QPen(QColor(120, 105, 90, 120), 0.6));
                g.setBrush(grad);
                g.drawEllipse(QPointF(0, 0), rx, ry);
                g.restore();
            });
        }
    });
}

// Shared by the night, space and hope textures: discs of radius 0.3 to maxSize at random places,
// with random alpha from 120 upwards.
inline void stars(QPainter& g, Rng& rng, int count, double maxSize) {
    g.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        QPointF p(rng.range(0, tileW), rng.range(0, tileH));
        double s = rng.range(0.3, maxSize);
        int a = 120 + rng.below(136);
        g.setBrush(QColor(255, 255, 240, a));
        wrapped(g, [&] { g.drawEllipse(p, s, s); });
        // Only stars above 80 percent of maxSize get a cross of arms three radii long; with
        // maxSize 1.2 that means radius over 0.96 and arms up to 3.6 pixels. The cross is drawn
        // once, not through wrapped.
        if (s > maxSize * 0.8) {
            g.setPen(QPen(QColor(255, 255, 255, 140), 0.5));
            g.drawLine(p - QPointF(s * 3, 0), p + QPointF(s * 3, 0));
            g.drawLine(p - QPointF(0, s * 3), p + QPointF(0, s * 3));
            // The pen goes back to none so the next star's disc has no outline.
            g.setPen(Qt::NoPen);
        }
    }
}

inline void texNight(TileContext c) {
    noiseFill(c.tile, QColor(6, 10, 34), QColor(26, 38, 86), 1, 4, c.seed, 0.7);
    paintOn(c.tile, [&](QPainter& g) { stars(g, c.rng, 45, 1.2); });
}

// The bat outline is built one unit wide, symmetric about x = 0 from -0.5 to 0.5, with an ellipse
// for the head.
inline void texBat(TileContext c) {
    noiseFill(c.tile, QColor(30, 14, 46), QColor(64, 34, 84), 1, 3, c.seed, 0.7);
    paintOn(c.tile, [&](QPainter& g) {
        QPainterPath bat;  // wings spread, unit size
        bat.moveTo(0, -0.1);
        bat.cubicTo(0.15, -0.35, 0.35, -0.4, 0.5, -0.3);
        bat.cubicTo(0.45, -0.15, 0.42, -0.05, 0.44, 0.05);
        bat.cubicTo(0.35, -0.02, 0.3, 0.02, 0.28, 0.1);
        bat.cubicTo(0.2, 0.02, 0.12, 0.04, 0.08, 0.12);
        bat.lineTo(0, 0.2);
        bat.lineTo(-0.08, 0.12);
        bat.cubicTo(-0.12, 0.04, -0.2, 0.02, -0.28, 0.1);
        bat.cubicTo(-0.3, 0.02, -0.35, -0.02, -0.44, 0.05);
        bat.cubicTo(-0.42, -0.05, -0.45, -0.15, -0.5, -0.3);
        bat.cubicTo(-0.35, -0.4, -0.15, -0.35, 0, -0.1);
        bat.closeSubpath();
        bat.addEllipse(QPointF(0, -0.08), 0.07, 0.09);
        g.setPen(Qt::NoPen);
        // Each place is x, y and wingspan in pixels; the bat at (14, 80) with span 20 covers x 4
        // to 24.
        const double places[5][3] = {
            {30, 28, 34}, {88, 20, 24}, {64, 66, 40}, {14, 80, 20}, {104, 78, 26}};
        for (const auto& p : places) {
            // Translate, rotate, scale: points are scaled first, then turned up to 15 degrees
            // either way, then moved into place.
            QTransform t;
            t.translate(p[0], p[1]);
            t.rotate(c.rng.range(-15, 15));
            t.scale(p[2], p[2]);
            g.setBrush(QColor(8, 4, 12));
            QPainterPath b = t.map(bat);
            wrapped(g, [&] { g.drawPath(b); });
        }
    });
}

// Two noise fields: m picks the nebula colour between purple and blue, n decides how much nebula
// shows. Below n = 0.3 the sky is near black; from n = 0.8 it is full nebula. Then 70 small stars.
inline void texSpace(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 5, c.seed), m = tileNoise(x, y, 1, 4, c.seed + 9);
        QColor neb = mix(QColor(40, 10, 70), QColor(20, 60, 110), m);
        return mix(QColor(2, 2, 8), neb, smooth(clamp01(n * 2 - 0.6)));
    });
    paintOn(c.tile, [&](QPainter& g) { stars(g, c.rng, 70, 1.1); });
}

// Example: n below about 0.4 stays clear blue, n above about 0.81 is white cloud, and the cloud
// edges ease in between.
inline void texSky(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 5, c.seed);
        return mix(QColor(120, 172, 232), QColor(252, 252, 255), smooth(clamp01(n * 2.4 - 0.95)));
    });
}

inline void texWood(TileContext c) {
    // Grain runs along x, with seven rings across the tile's height.
    woodFill(c.tile, QColor(186, 136, 86), QColor(232, 196, 146), c.seed, false, 7);
}

inline void texMarble(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 5, c.seed);
        // The sine runs along the diagonal x/W + y/H, whose phase changes by whole turns across
        // the tile, so the veins wrap; 6n bends them.
        double v = std::abs(std::sin(2 * pi * (x / tileW + y / tileH) + 6 * n));
        double fine = std::abs(std::sin(2 * pi * (2 * x / tileW - y / tileH) + 9 * n));
        // A vein shows where the sine nears zero: the fifth power narrows the main veins and the
        // fourteenth power makes the finer set, along 2x/W - y/H, thinner still.
        double vein = 0.75 * std::pow(1 - v, 5) + 0.35 * std::pow(1 - fine, 14);
        double cloud = tileNoise(x, y, 2, 3, c.seed + 3);
        QColor base = mix(QColor(222, 220, 216), QColor(250, 250, 248), cloud);
        return mix(base, QColor(104, 108, 118), clamp01(vein));
    });
}

inline void texMud(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 5, c.seed);
        double blot = tileNoise(x, y, 2, 2, c.seed + 4);
        QColor col = mix(QColor(150, 118, 82), QColor(206, 180, 142), n);
        // Where the second noise passes 0.66 the mud darkens to 86 percent, in hard-edged patches.
        return blot > 0.66 ? shade(col, 0.86) : col;
    });
}

inline void texStream(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 3, c.seed);
        // Eight bands per tile height and a side wave of period W/2 both repeat across the tile,
        // so the flow wraps; 2n makes the bands wander.
        double f = std::sin(2 * pi * (y / tileH * 8 + 0.3 * wave(x, tileW / 2.0) + 2 * n));
        QColor col = mix(QColor(150, 194, 230), QColor(210, 234, 250), 0.5 + 0.5 * f);
        // Crests where f exceeds 0.93 turn to foam white.
        return f > 0.93 ? QColor(246, 252, 255) : col;
    });
}

inline void texBluePoles(TileContext c) {
    noiseFill(c.tile, QColor(226, 214, 186), QColor(244, 236, 214), 2, 3, c.seed, 0.6);
    paintOn(c.tile, [&](QPainter& g) {
        const QColor drips[4] = {QColor(20, 20, 20), QColor(230, 140, 40), QColor(255, 255, 250),
                                 QColor(200, 170, 60)};
        // Forty drips cycle through the four colours by index; each is a four-step random walk of
        // up to 14 pixels sideways and 10 up or down.
        for (int i = 0; i < 40; ++i) {
            g.setPen(QPen(drips[i % 4], c.rng.range(0.4, 1.6), Qt::SolidLine, Qt::RoundCap));
            QPainterPath d;
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            d.moveTo(p);
            for (int k = 0; k < 4; ++k) {
                p += QPointF(c.rng.range(-14, 14), c.rng.range(-10, 10));
                d.lineTo(p);
            }
            wrapped(g, [&] { g.drawPath(d); });
        }
        g.setPen(QPen(QColor(30, 50, 140), 4, Qt::SolidLine, Qt::FlatCap));
        // Three poles lean 12 pixels left over their length and run from 5 above to 5 below the
        // tile, so their flat caps leave no gap at the edges.
        for (double x0 : {18.0, 62.0, 100.0}) g.drawLine(QPointF(x0, -5), QPointF(x0 - 12, 105));
    });
}

// Three bolts, each starting at a random x on the top edge and stepping 6 to 14 pixels down and up
// to 12 sideways until it passes the bottom edge.
inline void texElectric(TileContext c) {
    noiseFill(c.tile, QColor(2, 2, 18), QColor(16, 18, 50), 1, 3, c.seed, 0.7);
    paintOn(c.tile, [&](QPainter& g) {
        for (int b = 0; b < 3; ++b) {
            QPainterPath bolt;
            QPointF p(c.rng.range(0, tileW), 0);
            bolt.moveTo(p);
            while (p.y() < tileH) {
                p += QPointF(c.rng.range(-12, 12), c.rng.range(6, 14));
                bolt.lineTo(p);
            }
            for (double width : {6.0, 3.0})
                g.setPen(QPen(QColor(80, 180, 255, 60), width)), g.drawPath(bolt);
            g.setPen(QPen(QColor(220, 245, 255), 1.0));
            g.drawPath(bolt);
        }
    });
}

inline void texJapan(TileContext c) {
    c.tile.fill(QColor(20, 30, 80));
    paintOn(c.tile, [&](QPainter& g) {
        // seigaiha: rows of overlapping wave circles
        const double r = 20;
        // Centres sit 20 pixels apart in a row and rows 10 apart, every other row shifted by 10;
        // rows -1 to 11 and columns -1 to 7 run past the tile so the edges are filled. In C++, -1
        // % 2 is -1, which counts as true, so row -1 is shifted like the odd rows.
        for (int row = -1; row <= 11; ++row)
            for (int col = -1; col <= 7; ++col) {
                QPointF centre(col * 20 + (row % 2 ? 10 : 0), row * 10);
                // Four discs of radius 20, 15.2, 10.4 and 5.6 alternate light and dark; each later
                // row covers the lower half of the one above.
                for (int k = 0; k < 4; ++k) {
                    double rr = r * (1 - k * 0.24);
                    g.setPen(Qt::NoPen);
                    g.setBrush(k % 2 ? QColor(20, 30, 80) : QColor(44, 66, 140));
                    g.drawEllipse(centre, rr, rr);
                }
                g.setPen(QPen(QColor(200, 170, 90), 0.7));
                g.setBrush(Qt::NoBrush);
                g.drawEllipse(centre, r, r);
            }
    });
}

inline void texJungle(TileContext c) {
    noiseFill(c.tile, QColor(6, 30, 10), QColor(20, 60, 24), 1, 3, c.seed, 0.7);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 60; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            // Sixty leaves, 14 to 30 long, at any angle, each a shade between dark and mid green.
            double l = c.rng.range(14, 30), a = c.rng.range(0, 360);
            QColor col = mix(QColor(16, 70, 24), QColor(70, 140, 50), c.rng.next());
            QPainterPath leaf = leafPath(p, l, l * 0.3, a);
            // QLineF::fromPolar counts angles anticlockwise while QTransform::rotate turns
            // clockwise on screen, so the negated angle lines the rib up with the leaf; the rib
            // then runs from one tip to the other through p.
            QLineF rib = QLineF::fromPolar(l / 2, -a).translated(p);
            wrapped(g, [&] {
                g.setPen(QPen(shade(col, 0.6), 0.6));
                g.setBrush(col);
                g.drawPath(leaf);
                g.setPen(QPen(shade(col, 1.4), 0.5));
                g.drawLine(p - (rib.p2() - p), rib.p2());
            });
        }
    });
}

inline void texLava(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 5, c.seed);
        // The ridge peaks at 1 where n = 0.5; the seventh power keeps only thin cracks lit: ridge
        // 0.9 gives 0.48, ridge 0.7 gives 0.08. Glow from 0.625 up is fully hot.
        double ridge = 1 - std::abs(2 * n - 1);
        double glow = std::pow(ridge, 7);
        QColor rock = mix(QColor(24, 8, 4), QColor(60, 18, 8), tileNoise(x, y, 3, 2, c.seed + 2));
        QColor hot = mix(QColor(200, 40, 0), QColor(255, 210, 60), glow);
        return mix(rock, hot, clamp01(glow * 1.6));
    });
}

// Each crater is a dark filled ellipse squashed to 0.9 in height, with a rim pen 0.18 of its
// radius but never under 0.6: r = 9 gives 1.62, r = 2 gives 0.6.
inline void craters(QPainter& g, Rng& rng, int count, QColor dark, QColor rim, double maxR) {
    for (int i = 0; i < count; ++i) {
        QPointF p(rng.range(0, tileW), rng.range(0, tileH));
        double r = rng.range(2, maxR);
        wrapped(g, [&] {
            g.setPen(QPen(rim, std::max(0.6, r * 0.18)));
            g.setBrush(dark);
            g.drawEllipse(p, r, r * 0.9);
        });
    }
}

inline void texMars(TileContext c) {
    noiseFill(c.tile, QColor(110, 44, 22), QColor(170, 82, 44), 1, 5, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        craters(g, c.rng, 14, QColor(96, 36, 18, 200), QColor(190, 110, 70, 160), 9);
    });
}

inline void texHope(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // The glow centres on the tile's middle; twelve rays come from sin(12a). At distance 50
        // the core adds about 0.03 and the rays about 0.05, so the rim is almost pure night sky.
        double dx = x - 60, dy = y - 50;
        double d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
        double rays = 0.5 + 0.5 * std::sin(a * 12);
        double glow = std::exp(-d / 14) + 0.25 * rays * std::exp(-d / 30);
        QColor sky = mix(QColor(10, 16, 52), QColor(30, 40, 96), tileNoise(x, y, 1, 3, c.seed));
        return mix(sky, QColor(255, 220, 130), clamp01(glow));
    });
    paintOn(c.tile, [&](QPainter& g) { stars(g, c.rng, 14, 1.0); });
}

inline void texMoon(TileContext c) {
    noiseFill(c.tile, QColor(62, 62, 66), QColor(118, 118, 120), 1, 5, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        craters(g, c.rng, 22, QColor(50, 50, 54, 200), QColor(150, 150, 150, 150), 10);
    });
}

// Hue is the fractional part of three times the noise plus two waves, so it cycles through the
// spectrum several times; since hues 0 and 1 are both red, the wrap leaves no seam. Brightness
// swings between 0.25 and 0.65 in diagonal bands 30 pixels apart along x + y.
inline void texPsycho(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 3, c.seed);
        double h = fract(n * 3 + 0.5 * wave(x, tileW) + 0.5 * wave(y, tileH / 2.0));
        return QColor::fromHsvF(static_cast<float>(h), 0.9f,
                                static_cast<float>(0.45 + 0.2 * wave(x + y, 30)));
    });
}

inline void texVert(TileContext c) {
    // These nine widths add up to 120, so the loop makes exactly nine stripes ending on the tile's
    // right edge.
    const double widths[] = {12, 6, 20, 4, 14, 8, 24, 10, 22};
    std::vector<std::pair<double, QColor>> stripes;
    double x0 = 0;
    for (int i = 0; x0 < tileW; ++i) {
        double w = widths[i % 9];
        QColor col = mix(QColor(8, 50, 20), QColor(40, 120, 50), c.rng.next());
        stripes.push_back({x0 + w, col});
        x0 += w;
    }
    fillPixels(c.tile, [&](double x, double y) {
        // Each pixel takes the first stripe whose right end lies past x; the last stripe is the
        // fallback.
        QColor col = stripes.back().second;
        for (const auto& s : stripes)
            if (x < s.first) {
                col = s.second;
                break;
            }
        return shade(col, 0.9 + 0.2 * tileNoise(x, y, 4, 2, c.seed));
    });
}

inline void texRaindeer(TileContext c) {
    noiseFill(c.tile, QColor(100, 12, 20), QColor(130, 24, 30), 4, 2, c.seed, 0.5);
    paintOn(c.tile, [&](QPainter& g) {
        const QColor wool(236, 230, 216);
        g.setPen(Qt::NoPen);
        g.setBrush(wool);
        // Bands at y = 6 and y = 94; each chevron is 8 pixels wide and 120 is a multiple of 8, so
        // the zigzag meets itself across the side edges.
        for (double y : {6.0, 94.0})  // knitted zigzag bands
            for (int x = 0; x < tileW; x += 8) {
                QPolygonF v;
                v << QPointF(x, y - 3) << QPointF(x + 4, y + 3) << QPointF(x + 8, y - 3)
                  << QPointF(x + 8, y - 1) << QPointF(x + 4, y + 5) << QPointF(x, y - 1);
                g.drawPolygon(v);
            }
        // the reindeer, walking left
        QPainterPath deer;
        deer.addRoundedRect(QRectF(44, 44, 36, 16), 7, 7);  // body
        deer.addRect(QRectF(47, 56, 4, 18));                // legs
        deer.addRect(QRectF(55, 56, 4, 18));
        deer.addRect(QRectF(68, 56, 4, 18));
        deer.addRect(QRectF(75, 56, 4, 18));
        QPainterPath neck;
        neck.moveTo(48, 48);
        neck.lineTo(36, 30);
        neck.lineTo(30, 34);
        neck.lineTo(28, 38);
        neck.lineTo(38, 40);
        neck.lineTo(44, 54);
        neck.closeSubpath();
        deer.addPath(neck);
        g.setBrush(wool);
        // simplified merges the overlapping body, legs and neck into one outline before filling.
        g.drawPath(deer.simplified());
        g.setPen(QPen(wool, 2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(36, 30), QPointF(34, 16));  // antlers
        g.drawLine(QPointF(35, 22), QPointF(28, 16));
        g.drawLine(QPointF(39, 30), QPointF(44, 18));
        g.drawLine(QPointF(42, 23), QPointF(48, 19));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(230, 30, 30));
        g.drawEllipse(QPointF(28, 37), 2.5, 2.5);
    });
}

inline void texPage(TileContext c) {
    noiseFill(c.tile, QColor(244, 244, 238), QColor(254, 254, 250), 4, 2, c.seed, 0.4);
    paintOn(c.tile, [&](QPainter& g) {
        // Antialiasing is off so the one-pixel rules land crisply on whole pixels.
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(QColor(150, 180, 228));
        // Rules at y = 9, 19, up to 99; the next tile's first rule comes 10 pixels later, so the
        // spacing holds across the bottom edge.
        for (int y = 9; y < tileH; y += 10) g.drawLine(0, y, tileW, y);
        g.setPen(QColor(224, 120, 120));
        g.drawLine(16, 0, 16, tileH);
    });
}

inline void texLink(TileContext c) {
    noiseFill(c.tile, QColor(16, 16, 20), QColor(34, 34, 40), 2, 2, c.seed, 0.6);
    paintOn(c.tile, [&](QPainter& g) {
        g.setBrush(Qt::NoBrush);
        for (int row = 0; row <= 5; ++row)
            for (int col = 0; col <= 6; ++col) {
                QPointF p(col * 20 + (row % 2 ? 10 : 0), row * 20);
                // Each ring's pen is a gradient from light upper left to dark lower right, giving
                // a steel sheen.
                QLinearGradient steel(p - QPointF(8, 8), p + QPointF(8, 8));
                steel.setColorAt(0, QColor(220, 222, 228));
                steel.setColorAt(1, QColor(90, 92, 100));
                g.setPen(QPen(QBrush(steel), 2.4));
                wrapped(g, [&] { g.drawEllipse(p, 9, 7); });
            }
    });
}

// A cell pattern on the wrapping tile from 22 random sites. A pixel whose two nearest sites are
// within 1.6 pixels of each other in distance lies on a wall and is drawn dark; within 3 pixels of
// its site it is the purple nucleus.
inline void texCell(TileContext c) {
    std::vector<QPointF> pts;
    std::vector<QColor> cols;
    for (int i = 0; i < 22; ++i) {
        pts.push_back({c.rng.range(0, tileW), c.rng.range(0, tileH)});
        cols.push_back(mix(QColor(30, 70, 50), QColor(80, 40, 90), c.rng.next()));
    }
    fillPixels(c.tile, [&](double x, double y) {
        double second = 0;
        auto [d, i] = nearestWrapped(pts, x, y, &second);
        // Cells brighten towards their site: d = 0 gives 1.3 times the colour, d = 20 about 0.87.
        QColor col = shade(cols[i], 0.8 + 0.5 * std::exp(-d / 10));
        if (second - d < 1.6) return QColor(12, 20, 14);
        if (d < 3) return QColor(140, 90, 150);
        return col;
    });
}

inline void texPad(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // a and b run along two diagonals: 120/30 and 100/25 are both 4, so both repeat whole
        // across the tile.
        double a = fract(x / 30 + y / 25), b = fract(x / 30 - y / 25);
        // The puff is 0 on the diamond borders and 1 at their centres; the square root flattens
        // the tops.
        double puff = std::sin(pi * a) * std::sin(pi * b);
        QColor col = mix(QColor(196, 184, 160), QColor(242, 234, 216), std::sqrt(puff));
        // Stitches follow the borders where a or b is under 0.03, dashed every 2 pixels along x +
        // y.
        bool stitch = (a < 0.03 || b < 0.03) && fract((x + y) / 4) < 0.5;
        return stitch ? QColor(150, 130, 100) : col;
    });
}

inline void texWorm(TileContext c) {
    noiseFill(c.tile, QColor(36, 24, 16), QColor(72, 52, 36), 2, 4, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        for (int w = 0; w < 7; ++w) {
            QPainterPath worm;
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            double a = c.rng.range(0, 2 * pi);
            worm.moveTo(p);
            // Twelve steps of 3 pixels, each turning the heading by up to 0.7 radians, so each
            // worm is 36 pixels long.
            for (int k = 0; k < 12; ++k) {
                a += c.rng.range(-0.7, 0.7);
                p += QPointF(3 * std::cos(a), 3 * std::sin(a));
                worm.lineTo(p);
            }
            // A thick dark stroke under a thinner pink one gives each worm an outline; round joins
            // keep the bends smooth.
            wrapped(g, [&] {
                g.setPen(
                    QPen(QColor(120, 60, 60), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                g.drawPath(worm);
                g.setPen(
                    QPen(QColor(206, 128, 124), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                g.drawPath(worm);
            });
        }
    });
}

// makeTexture sends numbers up to 31 here; 31, and any number without its own case, falls to the
// worm texture.
inline void drawTextureA(QImage& tile, int t, Rng& rng, std::uint32_t seed) {
    TileContext c{tile, rng, seed};
    switch (t) {
        case 1:
            return texPaper(c);
        case 2:
            return texStorm(c);
        case 3:
            return texLove(c);
        case 4:
            return texPond(c);
        case 5:
            return texGrass(c);
        case 6:
            return texBlizzard(c);
        case 7:
            return texPebbles(c);
        case 8:
            return texNight(c);
        case 9:
            return texBat(c);
        case 10:
            return texSpace(c);
        case 11:
            return texSky(c);
        case 12:
            return texWood(c);
        case 13:
            return texMarble(c);
        case 14:
            return texMud(c);
        case 15:
            return texStream(c);
        case 16:
            return texBluePoles(c);
        case 17:
            return texElectric(c);
        case 18:
            return texJapan(c);
        case 19:
            return texJungle(c);
        case 20:
            return texLava(c);
        case 21:
            return texMars(c);
        case 22:
            return texHope(c);
        case 23:
            return texMoon(c);
        case 24:
            return texPsycho(c);
        case 25:
            return texVert(c);
        case 26:
            return texRaindeer(c);
        case 27:
            return texPage(c);
        case 28:
            return texLink(c);
        case 29:
            return texCell(c);
        case 30:
            return texPad(c);
        default:
            return texWorm(c);
    }
}

}  // namespace pictures
