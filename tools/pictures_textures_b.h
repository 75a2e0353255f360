// Table textures 32 to 62 (tart .. wall). Included from pictures_textures.h.
#pragma once

namespace pictures {

// Builds a plaid by reading one colour band down the tile (from y) and one across it (from x),
// then letting the pixel's diagonal position decide which of the two shows more.
inline void texTartan(TileContext c) {
    // one sett across the tile: bands of navy, green, red and a fine yellow line
    auto band = [](double p, double size) {
        // Bands are picked from the fraction of size covered; p = 32 with size 100 gives f = 0.32,
        // which lands in the 0.30–0.34 red band. The thresholds must stay ascending, since the
        // first test that matches wins.
        double f = p / size;
        if (f < 0.30) return QColor(22, 32, 72);
        if (f < 0.34) return QColor(180, 24, 32);
        if (f < 0.62) return QColor(18, 72, 38);
        if (f < 0.64) return QColor(210, 180, 60);
        if (f < 0.90) return QColor(22, 32, 72);
        return QColor(150, 20, 28);
    };
    fillPixels(c.tile, [&](double x, double y) {
        QColor h = band(y, tileH), v = band(x, tileW);
        // Alternates along lines of constant x + y with period 4, so the horizontal band dominates
        // on half of each diagonal step and the vertical band on the other half.
        bool twill = fract((x + y) / 4) < 0.5;
        // A weight of 0.3 keeps the dominant thread clearly visible while tinting it with the
        // crossing one.
        QColor col = mix(twill ? h : v, twill ? v : h, 0.3);
        return shade(col, 0.9 + 0.15 * tileNoise(x, y, 4, 2, c.seed));
    });
}

// Dark grey smoke made only from one smoothed noise field, with no drawn shapes.
inline void texShadow(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 4, c.seed);
        return mix(QColor(20, 20, 24), QColor(88, 88, 96), smooth(n));
    });
}

// Pixels are filled first (a blue field for x below 56 and ten alternating stripes elsewhere),
// then stars are painted on top, so the two passes must run in this order.
inline void texUsa(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = 0.92 + 0.12 * tileNoise(x, y, 4, 2, c.seed);
        if (x < 56) return shade(QColor(20, 34, 90), n);
        // Splits the tile height into ten equal stripes; stripe 0 at the top is red because even
        // indices take the red colour.
        int stripe = static_cast<int>(y / (tileH / 10.0));
        return shade(stripe % 2 ? QColor(196, 196, 200) : QColor(156, 24, 40), n);
    });
    paintOn(c.tile, [&](QPainter& g) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(240, 240, 240));
        // Eighteen stars in six rows of three; odd rows shift right by 8.5, half the 17-unit
        // column pitch, which staggers the grid.
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 3; ++col)
                g.drawPath(
                    starPath(QPointF(10 + col * 17 + (row % 2) * 8.5, 9 + row * 16.66), 4.5));
    });
}

// Planks every 25 units in y, each with a dark gap and a light edge under it, then two nail heads
// per plank.
inline void texBench(TileContext c) {
    woodFill(c.tile, QColor(66, 38, 18), QColor(118, 74, 40), c.seed, false, 12);
    paintOn(c.tile, [&](QPainter& g) {
        // Antialiasing is off so the 3- and 1-unit seams land as hard edges, and it is turned back
        // on before the round nail heads are drawn.
        g.setRenderHint(QPainter::Antialiasing, false);
        for (int y = 0; y < tileH; y += 25) {
            g.fillRect(0, y, tileW, 3, QColor(10, 6, 4));
            g.fillRect(0, y + 3, tileW, 1, QColor(140, 96, 60));
        }
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(Qt::NoPen);
        for (int y = 0; y < tileH; y += 25)
            for (double x : {20.0, 80.0}) {
                g.setBrush(QColor(40, 40, 44));
                // Each nail sits 14 below its seam; the smaller light dot, offset up and left by
                // 0.6, is its highlight.
                g.drawEllipse(QPointF(x, y + 14), 2.2, 2.2);
                g.setBrush(QColor(150, 150, 156));
                g.drawEllipse(QPointF(x - 0.6, y + 13.4), 0.8, 0.8);
            }
    });
}

inline void texSerge(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // A sine of (x + y) gives diagonal ribs with period 5 along x + y; 0.5 + 0.5·sin moves it
        // from -1..1 into 0..1 before it is blended with noise.
        double rib = 0.5 + 0.5 * std::sin(2 * pi * (x + y) / 5);
        double n = tileNoise(x, y, 4, 3, c.seed);
        return mix(QColor(18, 22, 48), QColor(52, 60, 102), 0.55 * rib + 0.45 * n);
    });
}

inline void texWeave(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // Cuts the tile into 20 by 25 blocks whose strands run one way or the other like a
        // checkerboard, since (bx + by) changes parity between neighbours.
        int bx = static_cast<int>(x / 20), by = static_cast<int>(y / 25);
        bool across = (bx + by) % 2 == 0;
        double along = across ? fract(y / 25 * 3) : fract(x / 20 * 3);  // three strands a block
        double ends = across ? fract(x / 20) : fract(y / 25);
        // round peaks in the middle of each strand and falls to zero at its sides, giving each
        // strand a rounded profile.
        double round = std::sin(pi * along);
        // tuck darkens strands near the ends of a block, where they pass under the crossing block;
        // for ends = 0.05, 3·sin(0.05π) ≈ 0.47, while from about ends = 0.11 the cap of 1 is
        // reached and no darkening applies.
        double tuck = std::min(1.0, std::sin(pi * ends) * 3);
        QColor straw = across ? QColor(232, 204, 146) : QColor(218, 186, 124);
        return shade(straw, 0.62 + 0.42 * round * tuck + 0.06 * tileNoise(x, y, 4, 2, c.seed));
    });
}

inline void texSkin(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // Two noise layers with different settings: n sets the base tone, and p, with the seed
        // offset by 8, marks sparse pores.
        double n = tileNoise(x, y, 1, 3, c.seed), p = tileNoise(x, y, 12, 1, c.seed + 8);
        QColor col = mix(QColor(226, 182, 150), QColor(244, 206, 178), n);
        // Only pixels where p exceeds 0.86 are darkened, which keeps the pores small and
        // scattered.
        return p > 0.86 ? shade(col, 0.93) : col;
    });
}

inline void texTable(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // Mixes a broad noise layer with a finer one, seeded 4 apart, so the felt varies at two
        // scales.
        double n = tileNoise(x, y, 2, 3, c.seed), f = tileNoise(x, y, 12, 1, c.seed + 4);
        return mix(QColor(14, 80, 38), QColor(34, 116, 58), 0.6 * n + 0.4 * f);
    });
}

// Noise ground first, then 26 stalks with rng-chosen place, lean and colour; each stalk's ear is
// twelve small ellipses stepping down from its top.
inline void texWheat(TileContext c) {
    noiseFill(c.tile, QColor(220, 186, 110), QColor(240, 214, 150), 2, 3, c.seed, 0.6);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 26; ++i) {
            // Each stalk draws from rng in a fixed order (position, lean, colour), so adding or
            // moving a draw changes every later stalk for the same rng state.
            QPointF base(c.rng.range(0, tileW), c.rng.range(0, tileH));
            double lean = c.rng.range(-0.25, 0.25);
            // Stalks are 40 units tall, and lean shifts the top sideways by up to ±10.
            QPointF top = base + QPointF(lean * 40, -40);
            QColor gold = mix(QColor(190, 140, 50), QColor(236, 196, 110), c.rng.next());
            wrapped(g, [&] {
                g.setPen(QPen(shade(gold, 0.85), 0.8));
                g.drawLine(base, top);
                g.setPen(QPen(shade(gold, 0.7), 0.4));
                g.setBrush(gold);
                for (int k = 0; k < 6; ++k) {
                    // Grains step 2.2 down the stalk and shift by -lean·2.2 per step so the ear
                    // follows the stalk's slant; of the two ellipses per step, the right one sits
                    // 0.8 lower.
                    QPointF p = top + QPointF(-lean * 2.2 * k, 2.2 * k);
                    g.drawEllipse(p + QPointF(-1.4, 0), 1.4, 2.2);
                    g.drawEllipse(p + QPointF(1.4, 0.8), 1.4, 2.2);
                }
            });
        }
    });
}

inline void texBusiness(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        QColor col =
            mix(QColor(206, 208, 214), QColor(226, 228, 232), tileNoise(x, y, 4, 2, c.seed));
        // Pinstripes repeat every 12 units of x.
        double stripe = fract(x / 12);
        // The first 9 percent of each period, about 1.1 units, is the solid stripe; it is tested
        // first, so it wins over the dashed line.
        if (stripe < 0.09) return QColor(150, 156, 176);
        // A thinner line at mid-period, 0.06 of the period wide, is broken into dashes by the y
        // test: on for half of every 3 units.
        if (std::abs(stripe - 0.5) < 0.03 && fract(y / 3) < 0.5) return QColor(176, 180, 196);
        return col;
    });
}

// Pale noise ground with fifty small, nearly opaque white flakes placed by rng.
inline void texSnow(TileContext c) {
    noiseFill(c.tile, QColor(214, 224, 240), QColor(252, 253, 255), 1, 5, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        g.setPen(Qt::NoPen);
        for (int i = 0; i < 50; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            g.setBrush(QColor(255, 255, 255, 220));
            g.drawEllipse(p, 0.8, 0.8);
        }
    });
}

inline void texStraw(TileContext c) {
    noiseFill(c.tile, QColor(200, 166, 80), QColor(226, 196, 112), 2, 3, c.seed, 0.6);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 160; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            // Every third straw (i % 3 == 0) is turned a quarter-turn so some lie across the rest;
            // all the others stay within ±0.5 radians of horizontal.
            double a = c.rng.range(-0.5, 0.5) + (i % 3 == 0 ? pi / 2 : 0);
            double l = c.rng.range(15, 40);
            QColor col = mix(QColor(176, 136, 50), QColor(250, 228, 150), c.rng.next());
            // d is half the straw's length along its angle, so the line from p - d to p + d is
            // centred on p.
            QPointF d(l * std::cos(a) / 2, l * std::sin(a) / 2);
            wrapped(g, [&] {
                g.setPen(QPen(col, c.rng.range(0.8, 1.8), Qt::SolidLine, Qt::RoundCap));
                g.drawLine(p - d, p + d);
            });
        }
    });
}

// A 12 by 10 grid of rng digits; each column gets a random head row, and the other rows fade away
// from it.
inline void texMatrix(TileContext c) {
    noiseFill(c.tile, QColor(200, 232, 200), QColor(224, 244, 222), 2, 2, c.seed, 0.5);
    paintOn(c.tile, [&](QPainter& g) {
        for (int col = 0; col < 12; ++col) {
            int head = c.rng.below(10);
            for (int row = 0; row < 10; ++row) {
                // Adding 10 before % keeps age within 0..9 when row exceeds head; for head = 3 and
                // row = 5, age = 8, so that digit gets weight 0.8 in mix, close to the background
                // colour.
                int age = (head - row + 10) % 10;
                QColor ink = mix(QColor(10, 110, 30), QColor(200, 232, 200), age / 10.0);
                QString digit = QString::number(c.rng.below(10));
                drawTextCentred(g, digit, col * 10 + 5, row * 10 + 1.5, 7, ink, 0.16);
            }
        }
    });
}

inline void texCurtain(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 2, c.seed);
        // Folds repeat every 20 units of x; wave and noise shift their position slightly so they
        // are not perfectly regular.
        double fold = 0.5 + 0.5 * std::sin(2 * pi * (x / 20 + 0.15 * wave(x, tileW) + 0.2 * n));
        // Raising fold to 1.4 pulls mid values toward the dark colour (0.5 becomes about 0.38), so
        // shadows come out wider than highlights.
        return mix(QColor(70, 4, 12), QColor(200, 34, 52), std::pow(fold, 1.4));
    });
}

// A plain noise blend between two pale greys, with no drawn shapes.
inline void texMist(TileContext c) {
    noiseFill(c.tile, QColor(190, 198, 210), QColor(238, 240, 244), 1, 5, c.seed);
}

inline void texDust(TileContext c) {
    noiseFill(c.tile, QColor(44, 40, 36), QColor(84, 78, 70), 1, 4, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        g.setPen(Qt::NoPen);
        // 260 specks, each with an rng-chosen place, an alpha of 40 plus below(120), and separate
        // radii in x and y.
        for (int i = 0; i < 260; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            g.setBrush(QColor(190, 180, 160, 40 + c.rng.below(120)));
            g.drawEllipse(p, c.rng.range(0.3, 0.9), c.rng.range(0.3, 0.9));
        }
    });
}

inline void texSea(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        double n = tileNoise(x, y, 1, 4, c.seed);
        // Six wave bands span the tile height, with wave and noise distorting them sideways; w
        // stays within -1..1 as a sine.
        double w = std::sin(2 * pi * (y / tileH * 6 + 0.4 * wave(x, tileW / 2.0) + 1.5 * n));
        QColor col = mix(QColor(8, 36, 84), QColor(28, 88, 150), 0.5 + 0.5 * w);
        // Only crests where w exceeds 0.96 become foam; everything else blends between the two
        // blues with weight 0.5 + 0.5·w.
        return w > 0.96 ? QColor(200, 226, 240) : col;
    });
}

// A plain beige noise blend, with no drawn shapes.
inline void texBeige(TileContext c) {
    noiseFill(c.tile, QColor(218, 202, 172), QColor(232, 218, 190), 2, 4, c.seed, 0.5);
}

inline void texGhost(TileContext c) {
    noiseFill(c.tile, QColor(198, 198, 214), QColor(226, 226, 236), 1, 4, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        // Four fixed ghost centres; each body is 22 wide and runs from about 12.75 above its
        // centre down to a hem 14 below.
        const double places[4][2] = {{28, 34}, {88, 22}, {64, 76}, {8, 82}};
        for (const auto& p : places) {
            QPainterPath ghost;
            double x = p[0], y = p[1];
            ghost.moveTo(x - 11, y + 14);
            ghost.lineTo(x - 11, y);
            // The cubic rises to y - 12.75 at its middle: (y + 3(y - 17) + 3(y - 17) + y) / 8.
            ghost.cubicTo(x - 11, y - 17, x + 11, y - 17, x + 11, y);
            ghost.lineTo(x + 11, y + 14);
            // The hem walks right to left in four 5.5-wide arcs whose control points alternate
            // between y + 10 and y + 18; for k = 0 the arc runs from x + 11 to x + 5.5 with its
            // control at (x + 8.25, y + 10).
            for (int k = 0; k < 4; ++k)
                ghost.quadTo(x + 11 - 5.5 * k - 2.75, y + (k % 2 ? 18 : 10), x + 11 - 5.5 * (k + 1),
                             y + 14);
            ghost.closeSubpath();
            wrapped(g, [&] {
                g.setPen(QPen(QColor(170, 170, 190), 0.7));
                g.setBrush(QColor(255, 255, 255, 200));
                g.drawPath(ghost);
                g.setPen(Qt::NoPen);
                g.setBrush(QColor(90, 90, 110));
                // Eyes are drawn after the body so they sit over its translucent fill.
                g.drawEllipse(QPointF(x - 4, y - 2), 2, 3);
                g.drawEllipse(QPointF(x + 4, y - 2), 2, 3);
            });
        }
    });
}

inline void texBlind(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // Slats are 10 units tall, and within each one the shade darkens from top to bottom as s
        // grows.
        double s = fract(y / 10);
        // The last tenth of each slat, one unit, becomes the gap line between slats.
        if (s > 0.9) return QColor(150, 146, 136);
        QColor col = mix(QColor(248, 246, 238), QColor(198, 194, 184), s);
        // Two vertical cords at x = 30 and x = 90, each 1.6 wide, darken any slat they cross.
        if (std::abs(x - 30) < 0.8 || std::abs(x - 90) < 0.8) col = shade(col, 0.8);
        return shade(col, 0.97 + 0.05 * tileNoise(x, y, 4, 1, c.seed));
    });
}

inline void texLove2(TileContext c) {
    noiseFill(c.tile, QColor(232, 214, 240), QColor(244, 232, 248), 2, 2, c.seed, 0.5);
    paintOn(c.tile, [&](QPainter& g) {
        g.setBrush(Qt::NoBrush);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                // Hearts sit on a 30 by 25 grid, and odd rows shift by 15 (half a column), so the
                // last heart of an odd row lands at x = 112.5.
                QPointF p(col * 30 + (row % 2 ? 15 : 0) + 7.5, row * 25 + 12.5);
                // Colour alternates by row, so hearts in adjacent rows differ.
                g.setPen(QPen(row % 2 ? QColor(170, 60, 150) : QColor(210, 60, 100), 1.4));
                wrapped(g, [&] { g.drawPath(heartAt(p, 14)); });
            }
    });
}

inline void texPole(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // Diagonal stripes repeat 6 times across x and 4 times down y; both multipliers are whole
        // numbers, so moving by tileW or tileH shifts the argument by a whole number.
        double f = fract(x / tileW * 6 + y / tileH * 4);
        double n = 0.96 + 0.05 * tileNoise(x, y, 4, 1, c.seed);
        // Each repeat is red for its first 26 percent, blue from 0.5 to 0.58, and white elsewhere,
        // with noise changing brightness by a few percent.
        if (f < 0.26) return shade(QColor(196, 30, 44), n);
        if (f > 0.5 && f < 0.58) return shade(QColor(40, 70, 170), n);
        return shade(QColor(250, 250, 248), n);
    });
}

// Three layers are painted in order (holly, baubles, stars), so later ones cover earlier ones;
// their rng draws follow that same order.
inline void texChristmas(TileContext c) {
    noiseFill(c.tile, QColor(8, 46, 22), QColor(20, 76, 36), 1, 3, c.seed, 0.7);
    paintOn(c.tile, [&](QPainter& g) {
        for (int i = 0; i < 8; ++i) {  // holly
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            double a = c.rng.range(0, 360);
            wrapped(g, [&] {
                g.setPen(QPen(QColor(10, 50, 20), 0.6));
                g.setBrush(QColor(30, 110, 40));
                g.drawPath(leafPath(p + QPointF(-6, 0), 12, 4, a));
                // The second leaf uses -a, mirroring the first leaf's angle.
                g.drawPath(leafPath(p + QPointF(6, 0), 12, 4, -a));
                g.setPen(Qt::NoPen);
                g.setBrush(QColor(210, 20, 30));
                g.drawEllipse(p, 2, 2);
                g.drawEllipse(p + QPointF(3, 1.5), 2, 2);
            });
        }
        const QColor baubles[3] = {QColor(200, 20, 30), QColor(220, 170, 40),
                                   QColor(190, 196, 210)};
        for (int i = 0; i < 7; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            double r = c.rng.range(4, 7);
            // Baubles cycle through the three colours by index, so of the seven, the first colour
            // is used three times.
            QColor col = baubles[i % 3];
            // The gradient's centre moves up and left by 0.35·r and its radius is 1.4·r, so the
            // bright spot sits off-centre like a reflection.
            QRadialGradient shine(p - QPointF(r * 0.35, r * 0.35), r * 1.4);
            shine.setColorAt(0, shade(col, 1.5));
            shine.setColorAt(1, shade(col, 0.6));
            wrapped(g, [&] {
                g.setPen(Qt::NoPen);
                g.setBrush(shine);
                g.drawEllipse(p, r, r);
                g.setBrush(QColor(200, 180, 90));
                // The cap is a 3 by 2.5 rectangle placed just above the bauble's top edge at p.y()
                // - r.
                g.drawRect(QRectF(p.x() - 1.5, p.y() - r - 2, 3, 2.5));
            });
        }
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 230, 120));
        for (int i = 0; i < 10; ++i)
            g.drawPath(starPath(QPointF(c.rng.range(4, 116), c.rng.range(4, 96)), 2.2));
    });
}

// Draws one eye at fixed coordinates: an almond lid, then the iris, pupil and highlight clipped to
// it, then lashes.
inline void texEye(TileContext c) {
    noiseFill(c.tile, QColor(226, 222, 214), QColor(242, 240, 234), 2, 3, c.seed, 0.5);
    paintOn(c.tile, [&](QPainter& g) {
        QPainterPath lid;
        lid.moveTo(22, 50);
        lid.cubicTo(44, 22, 76, 22, 98, 50);
        lid.cubicTo(76, 76, 44, 76, 22, 50);
        lid.closeSubpath();
        g.setPen(QPen(QColor(60, 40, 36), 1.6));
        g.setBrush(QColor(252, 250, 248));
        g.drawPath(lid);
        // save and restore bound the clip to the iris, pupil and highlight, so the lashes drawn
        // after restore are not clipped by the lid.
        g.save();
        g.setClipPath(lid);
        QRadialGradient iris(QPointF(60, 50), 15);
        iris.setColorAt(0, QColor(70, 140, 190));
        iris.setColorAt(0.8, QColor(40, 90, 150));
        iris.setColorAt(1, QColor(20, 40, 80));
        g.setPen(Qt::NoPen);
        g.setBrush(iris);
        g.drawEllipse(QPointF(60, 50), 15, 15);
        g.setBrush(QColor(10, 10, 14));
        g.drawEllipse(QPointF(60, 50), 6, 6);
        g.setBrush(QColor(255, 255, 255, 230));
        g.drawEllipse(QPointF(55, 45), 2.6, 2.6);
        g.restore();
        g.setPen(QPen(QColor(60, 40, 36), 1.0, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 9; ++k) {  // lashes along the upper lid
            double t = 0.1 + 0.1 * k;
            // Lash bases follow a parabola across x, from 29.6 at t = 0.1 to 90.4 at t = 0.9, and
            // are highest at t = 0.5.
            QPointF p(22 + 76 * t, 50 - 4 * 27 * t * (1 - t) * 0.98);
            // Each lash leans outward by (t - 0.5)·10, from -4 at the left end to +4 at the right,
            // and reaches 7 units up.
            g.drawLine(p, p + QPointF((t - 0.5) * 10, -7));
        }
    });
}

inline void texOz(TileContext c) {
    fillPixels(c.tile, [&](double x, double y) {
        // a and b are diagonal coordinates with period 20 that split each cell into four
        // triangular facets.
        double a = fract(x / 20 + y / 20), b = fract(x / 20 - y / 20);
        // facet combines which half of a (0 or 1) and which half of b (0 or 2); a = 0.7 and b =
        // 0.2 gives facet 1, lit at 0.95.
        int facet = (a < 0.5 ? 0 : 1) + (b < 0.5 ? 0 : 2);
        const double light[4] = {1.25, 0.95, 0.75, 1.05};
        QColor col = shade(QColor(20, 116, 62), light[facet] + 0.1 * tileNoise(x, y, 4, 1, c.seed));
        // Pixels within 0.03 of any cell edge become gold seams; this test runs after the facet
        // colour and overrides it.
        if (std::min({a, b, 1 - a, 1 - b}) < 0.03) return QColor(220, 190, 60);
        return col;
    });
}

inline void texPinyin(TileContext c) {
    noiseFill(c.tile, QColor(232, 222, 198), QColor(246, 238, 220), 4, 3, c.seed, 0.5);
    paintOn(c.tile, [&](QPainter& g) {
        const QString vowels = "AOEUI";
        const QColor ink(60, 56, 52);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col) {
                // Letters cycle through the five vowels by grid position, so each row of six
                // starts one letter later than the row above.
                QString v(vowels[(row * 6 + col) % 5]);
                double x = col * 20 + 10, y = row * 25 + 10;
                drawTextCentred(g, v, x, y, 10, ink, 0.14);
                g.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                switch ((row + col) % 4) {  // the four tone marks
                    // The mark is chosen by (row + col) % 4: a flat bar, a rising stroke, a V and,
                    // by default, a falling stroke, each drawn above the letter since y grows
                    // downward.
                    case 0:
                        g.drawLine(QPointF(x - 3, y - 4), QPointF(x + 3, y - 4));
                        break;
                    case 1:
                        g.drawLine(QPointF(x - 2, y - 3), QPointF(x + 2, y - 6));
                        break;
                    case 2:
                        g.drawPolyline(QPolygonF{{x - 3, y - 6}, {x, y - 3}, {x + 3, y - 6}});
                        break;
                    default:
                        g.drawLine(QPointF(x - 2, y - 6), QPointF(x + 2, y - 3));
                        break;
                }
            }
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(190, 30, 30, 200));
        // A small translucent red square in the lower right, drawn last so it sits over the grid.
        g.drawRoundedRect(QRectF(100, 80, 14, 14), 2, 2);
    });
}

// Only a wood fill, with darker colours and a different last argument than the bench.
inline void texTable2(TileContext c) {
    woodFill(c.tile, QColor(62, 24, 12), QColor(116, 52, 28), c.seed, false, 10);
}

inline void texTop(TileContext c) {
    noiseFill(c.tile, QColor(14, 14, 24), QColor(30, 30, 46), 1, 3, c.seed, 0.6);
    paintOn(c.tile, [&](QPainter& g) {
        const QColor rings[6] = {QColor(200, 40, 40), QColor(240, 190, 40), QColor(40, 140, 60),
                                 QColor(40, 90, 190), QColor(150, 50, 160), QColor(230, 120, 30)};
        g.setPen(QPen(QColor(10, 10, 10), 0.8));
        for (int k = 0; k < 6; ++k) {
            g.setBrush(rings[k]);
            // Discs shrink by 5.5 per step from radius 36 to 8.5; drawing the largest first lets
            // each smaller disc cover the middle of the one before, which leaves rings.
            g.drawEllipse(QPointF(60, 50), 36 - 5.5 * k, 36 - 5.5 * k);
        }
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(255, 255, 255, 140), 1.2));
        QPainterPath spiral;
        for (int i = 0; i <= 60; ++i) {
            // 61 points spaced 0.35 radians and 0.55 units apart make about 3.3 turns and reach
            // radius 33.
            double a = i * 0.35, r = i * 0.55;
            QPointF p(60 + r * std::cos(a), 50 + r * std::sin(a));
            // The first point opens the path with moveTo, and every later one adds a segment.
            if (i == 0)
                spiral.moveTo(p);
            else
                spiral.lineTo(p);
        }
        g.drawPath(spiral);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(60, 40, 20));
        g.drawEllipse(QPointF(60, 50), 3, 3);
    });
}

inline void texGarden(TileContext c) {
    noiseFill(c.tile, QColor(14, 54, 18), QColor(34, 90, 30), 2, 4, c.seed);
    paintOn(c.tile, [&](QPainter& g) {
        const QColor petals[4] = {QColor(230, 110, 160), QColor(240, 210, 60),
                                  QColor(240, 240, 240), QColor(150, 90, 200)};
        // Sixteen flowers cycle through the four petal colours by index.
        for (int i = 0; i < 16; ++i) {
            QPointF p(c.rng.range(0, tileW), c.rng.range(0, tileH));
            double r = c.rng.range(2, 3.5);
            QColor col = petals[i % 4];
            wrapped(g, [&] {
                g.setPen(Qt::NoPen);
                g.setBrush(col);
                for (int k = 0; k < 5; ++k) {
                    double a = k * 2 * pi / 5;
                    // Five petals at 72-degree steps, each r from the centre with radius 0.75·r,
                    // so neighbouring petals overlap; the yellow centre is drawn after them.
                    g.drawEllipse(p + QPointF(r * std::cos(a), r * std::sin(a)), r * 0.75,
                                  r * 0.75);
                }
                g.setBrush(QColor(250, 190, 40));
                g.drawEllipse(p, r * 0.5, r * 0.5);
            });
        }
    });
}

inline void texPanel(TileContext c) {
    woodFill(c.tile, QColor(70, 40, 20), QColor(118, 76, 42), c.seed, true, 14);
    paintOn(c.tile, [&](QPainter& g) {
        // Antialiasing is off so the 1- to 3-unit strips stay sharp.
        g.setRenderHint(QPainter::Antialiasing, false);
        // Each 30-unit column gets a lit left edge, a dark groove at 27..30, and a panel outline
        // from x + 7 to x + 22 and from y 10 to 90.
        for (int x = 0; x < tileW; x += 30) {
            g.fillRect(x, 0, 2, tileH, QColor(150, 104, 64));    // lit edge
            g.fillRect(x + 27, 0, 3, tileH, QColor(28, 14, 6));  // shadowed groove
            g.fillRect(x + 7, 10, 1, 80, QColor(40, 22, 10));    // raised panel
            g.fillRect(x + 7, 10, 14, 1, QColor(40, 22, 10));
            // The right and bottom edges use the lit colour and the top and left ones the dark
            // colour, so the two pairs read as opposite sides of the bevel.
            g.fillRect(x + 21, 10, 1, 80, QColor(150, 104, 64));
            g.fillRect(x + 7, 90, 15, 1, QColor(150, 104, 64));
        }
    });
}

inline void texWall(TileContext c) {
    // Fifty brick colours are drawn from rng before the pixel pass, so they depend only on the rng
    // state at entry.
    std::vector<QColor> bricks;
    for (int i = 0; i < 50; ++i)
        bricks.push_back(mix(QColor(110, 36, 24), QColor(160, 70, 44), c.rng.next()));
    fillPixels(c.tile, [&](double x, double y) {
        // Bricks are 30 by 10 and odd rows shift by 15; for y = 13 and x = 20, row = 1, bx = 35,
        // col = 1, giving index 5.
        int row = static_cast<int>(y / 10);
        double bx = x + (row % 2 ? 15 : 0);
        // % 4 keeps col within 0..3, so each row uses four consecutive entries of bricks.
        int col = static_cast<int>(bx / 30) % 4;
        double fy = fract(y / 10), fx = fract(bx / 30);
        double n = tileNoise(x, y, 4, 3, c.seed);
        // Mortar takes 2 of every 10 units in y (fy < 0.2) and about 2 of every 30 in x (fx <
        // 0.067).
        if (fy < 0.2 || fx < 0.067) return mix(QColor(96, 92, 84), QColor(130, 126, 116), n);
        return shade(bricks[row * 4 + col], 0.85 + 0.3 * n);
    });
}

// Builds one TileContext from the tile, rng and seed and hands it to the texture chosen by t.
// Cases 32..61 each map to one texture, and every other value, including 62, negatives and
// anything larger, falls to texWall.
inline void drawTextureB(QImage& tile, int t, Rng& rng, std::uint32_t seed) {
    TileContext c{tile, rng, seed};
    switch (t) {
        case 32:
            return texTartan(c);
        case 33:
            return texShadow(c);
        case 34:
            return texUsa(c);
        case 35:
            return texBench(c);
        case 36:
            return texSerge(c);
        case 37:
            return texWeave(c);
        case 38:
            return texSkin(c);
        case 39:
            return texTable(c);
        case 40:
            return texWheat(c);
        case 41:
            return texBusiness(c);
        case 42:
            return texSnow(c);
        case 43:
            return texStraw(c);
        case 44:
            return texMatrix(c);
        case 45:
            return texCurtain(c);
        case 46:
            return texMist(c);
        case 47:
            return texDust(c);
        case 48:
            return texSea(c);
        case 49:
            return texBeige(c);
        case 50:
            return texGhost(c);
        case 51:
            return texBlind(c);
        case 52:
            return texLove2(c);
        case 53:
            return texPole(c);
        case 54:
            return texChristmas(c);
        case 55:
            return texEye(c);
        case 56:
            return texOz(c);
        case 57:
            return texPinyin(c);
        case 58:
            return texTable2(c);
        case 59:
            return texTop(c);
        case 60:
            return texGarden(c);
        case 61:
            return texPanel(c);
        default:
            return texWall(c);
    }
}

}  // namespace pictures
