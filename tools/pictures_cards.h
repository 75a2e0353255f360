// The card picture sets: a 12 x 5 grid of cells (back, 52 faces, joker) with the
// seat backs, the replay icons and the small suit symbols in the spare cells.
#pragma once

#include <array>

#include "pictures_common.h"

namespace pictures {

// A pixel rectangle on the card sheet: x, y is the top-left corner and w, h the size the small
// picture is drawn at.
struct PictureRect {
    int x, y, w, h;
};

// One card picture set: its cell size and the places of the small pictures.
struct CardSet {
    const char* file;
    // Size of one grid cell and of every full card drawn into it, so the sheet is 12 cellW wide
    // and 5 cellH high; for the first set that is 636 x 365 pixels.
    int cellW, cellH;
    PictureRect seatTop;               // seat 1
    PictureRect seatSide[2];           // seats 0 and 2
    PictureRect seatUpper[2];          // seats 3 and 4
    PictureRect forward, back, stop;   // replay icons
    // The four symbols sit side by side in one row, starting at symbolX, each one symbolSize
    // square.
    int symbolSize, symbolX, symbolY;  // suit symbols Spades, Clubs, Diamonds, Hearts
};

// Five sets, ordered from the smallest cell (53 x 73) to the largest (134 x 182). The
// function-local static array is built on the first call, and every call returns a reference to
// that same array.
inline const std::array<CardSet, 5>& cardSets() {
    // Each entry lists the CardSet fields in declaration order. The small rectangles lie in cells
    // the faces leave free (1 to 3 and 56 to 58). For the first set, seatTop at (435, 301) falls
    // in column 8 of row 4, which is cell 56.
    static const std::array<CardSet, 5> sets{{
        {"64.crd",
         53,
         73,
         {435, 301, 31, 36},
         {{472, 301, 11, 46}, {485, 301, 11, 46}},
         {{55, 0, 20, 42}, {77, 0, 20, 42}},
         {530, 292, 24, 22},
         {556, 292, 24, 22},
         {530, 314, 24, 22},
         9,
         530,
         337},
        {"8.crd",
         67,
         91,
         {549, 379, 42, 48},
         {{599, 379, 14, 58}, {619, 379, 14, 58}},
         {{68, 0, 26, 53}, {95, 0, 26, 53}},
         {670, 364, 32, 29},
         {704, 364, 32, 29},
         {670, 393, 32, 29},
         11,
         670,
         422},
        {"1.crd",
         85,
         116,
         {689, 478, 53, 61},
         {{748, 478, 17, 74}, {769, 478, 17, 74}},
         {{87, 0, 32, 68}, {121, 0, 32, 68}},
         {893, 464, 41, 38},
         {850, 464, 41, 38},
         {850, 502, 41, 38},
         13,
         850,
         540},
        {"12.crd",
         106,
         146,
         {858, 604, 62, 72},
         {{932, 604, 22, 92}, {960, 604, 22, 92}},
         {{108, 0, 40, 84}, {150, 0, 40, 84}},
         {1060, 584, 48, 44},
         {1112, 584, 48, 44},
         {1060, 628, 48, 44},
         15,
         1060,
         673},
        {"16.crd",
         134,
         182,
         {1098, 758, 84, 96},
         {{1198, 758, 28, 116}, {1238, 758, 28, 116}},
         {{136, 0, 52, 106}, {190, 0, 52, 106}},
         {1340, 728, 64, 58},
         {1408, 728, 64, 58},
         {1340, 786, 64, 58},
         22,
         1340,
         844},
    }};
    return sets;
}

// Ranks run 2 to 14 and suits 1 to 4, so the faces fill cells 4 to 55, four suits per rank. For
// example, the two of spades gives 4*2+1-5 = 4, and the ace of hearts gives 4*14+4-5 = 55.
inline int cardCell(int rank, int suit) {
    return 4 * rank + suit - 5;
}  // rank 2..14
// Cell 0 is the top-left cell, at sheet position (0, 0).
constexpr int backCell = 0;
// The last of the 60 cells: column 59 % 12 = 11 in row 59 / 12 = 4.
constexpr int jokerCell = 59;

// Corner radius of a card or back of the given size.
inline double cornerRadius(double w, double h) {
    // The radius is 8.5% of the shorter side, but never below 2 px. For a 53 x 73 card it is 53 *
    // 0.085 = 4.5; for an 11 x 46 side back the 0.94 is raised to 2.
    return std::max(2.0, std::min(w, h) * 0.085);
}

// The rectangle is inset half a pixel and shrunk by one, so a 1 px pen centred on the outline
// stays inside the w x h image and is not clipped.
inline QPainterPath cardOutline(double w, double h) {
    QPainterPath p;
    double r = cornerRadius(w, h);
    p.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), r, r);
    return p;
}

// A cream card with a thin dark border. Every face and the joker start from this before their own
// art is painted on top.
inline void drawCardBlank(QPainter& g, double w, double h) {
    g.setPen(QPen(QColor(48, 48, 52), 1.0));
    g.setBrush(QColor(253, 252, 246));
    g.drawPath(cardOutline(w, h));
}

// ---------------------------------------------------------------- the back

inline void drawBack(QPainter& g, double w, double h) {
    // Layers are painted back to front: the white card, the blue inner panel, then the lattice and
    // medallion clipped to that panel, and finally a gold edge over the panel border.
    const QColor edge(30, 34, 60), white(250, 248, 240), blue(28, 58, 140), light(74, 110, 196),
        gold(222, 178, 60);
    double r = cornerRadius(w, h);
    g.setPen(QPen(edge, 1.0));
    g.setBrush(white);
    g.drawPath(cardOutline(w, h));
    // The margin is 7% of the shorter side, at least 1.5 px. The inner radius is reduced by 0.6 of
    // the margin so the panel's corners follow the outer ones.
    double m = std::max(1.5, std::min(w, h) * 0.07);
    QRectF inner(m, m, w - 2 * m, h - 2 * m);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, std::max(1.0, r - m * 0.6), std::max(1.0, r - m * 0.6));
    g.setPen(Qt::NoPen);
    g.setBrush(blue);
    g.drawPath(innerPath);
    // The clip keeps the lattice and medallion off the white border. The restore below removes the
    // clip before the gold edge is drawn over the panel's outline.
    g.save();
    g.setClipPath(innerPath);
    // a lattice of diagonal lines with small dots at the crossings
    double step = std::max(3.5, std::min(w, h) * 0.11);
    double pw = std::max(0.6, step * 0.12);
    g.setPen(QPen(light, pw));
    // Each pass draws one 45-degree line each way. Starting at -h and running to w+h makes the
    // lines cover the corners as well as the middle.
    for (double d = -h; d < w + h; d += step) {
        g.drawLine(QPointF(d, 0), QPointF(d + h, h));
        g.drawLine(QPointF(d, h), QPointF(d + h, 0));
    }
    // Dots appear only when the spacing exceeds 6 px. A 53 x 73 card gives 5.83 and gets none; a
    // 67 x 91 card gives 7.37 and gets dots.
    if (step > 6) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(190, 206, 240));
        for (double d = -h; d < w + h; d += step)
            for (double y = 0; y < h + step; y += step)
                g.drawEllipse(QPointF(d + y, y), pw * 1.1, pw * 1.1);
    }
    // central medallion
    if (w > 16) {
        QPointF c(w / 2, h / 2);
        double rx = inner.width() * 0.3, ry = inner.height() * 0.22;
        g.setPen(QPen(gold, std::max(1.0, w * 0.025)));
        g.setBrush(blue);
        g.drawEllipse(c, rx, ry);
        g.setPen(Qt::NoPen);
        g.setBrush(gold);
        double s = std::min(rx, ry) * 1.25;
        for (int k = 0; k < 4; ++k) {
            // At angles 0, 90, 180 and 270 degrees, sin and -cos place spade at the top, heart on
            // the right, club at the bottom and diamond on the left.
            static const int suitOrder[4] = {1, 4, 2, 3};
            double a = k * pi / 2;
            QPointF q(c.x() + std::sin(a) * rx * 0.52, c.y() - std::cos(a) * ry * 0.52);
            // Passing the gold colour overrides the suit's own red or black.
            drawSuit(g, suitOrder[k], q, s * 0.42, false, &gold);
        }
    }
    g.restore();
    // The gold edge is drawn after the restore, so it is not clipped and can straddle the panel's
    // border.
    g.setPen(QPen(gold, std::max(0.8, m * 0.3)));
    g.setBrush(Qt::NoBrush);
    g.drawPath(innerPath);
}

// ---------------------------------------------------------------- faces

inline QString rankText(int rank) {
    // Ranks 11 to 14 become letters; any other number prints as its digits, so 10 gives "10".
    switch (rank) {
        case 14:
            return "A";
        case 13:
            return "K";
        case 12:
            return "Q";
        case 11:
            return "J";
        default:
            return QString::number(rank);
    }
}

// Rank and suit in the top-left corner (and, turned, in the bottom-right one).
inline void drawIndex(QPainter& g, double w, double h, int rank, int suit) {
    // The glyph height is 12.5% of the card height, and the column is centred at 11.5% of the
    // width. "10" gets a tighter gap so its two glyphs fit in the corner.
    QColor colour = suitColour(suit);
    double gh = h * 0.125;
    double cx = w * 0.115;
    QString text = rankText(rank);
    double gap = rank == 10 ? 0.02 : 0.12;
    double top = h * 0.045;
    // This squeezes the text horizontally only when it would be wider than 20% of the card;
    // otherwise the scale stays at 1.
    double scale = std::min(1.0, (w * 0.2) / (textAdvance(text, gap) * gh));
    for (int turn = 0; turn < 2; ++turn) {
        g.save();
        // The second pass maps (x, y) to (w-x, h-y), a 180-degree turn about the card centre. This
        // draws the same index in the bottom-right corner, upside down.
        if (turn == 1) {
            g.translate(w, h);
            g.rotate(180);
        }
        g.save();
        g.translate(cx, top);
        g.scale(scale, 1.0);
        drawTextCentred(g, text, 0, 0, gh, colour, 0.17, gap);
        g.restore();
        double s = gh * 0.92;
        // The suit symbol is centred below the rank: glyph height, plus a small gap, plus half the
        // symbol's size.
        drawSuit(g, suit, QPointF(cx, top + gh + s * 0.22 + s / 2), s);
        g.restore();
    }
}

// Pip places of the number cards: column (-1 left, 0 middle, 1 right) and row (0 top .. 1 bottom).
struct Pip {
    double col, row;
};

// For 9, the rows use thirds. For 10, they use thirds plus the sixths 1/6 and 5/6 for the middle
// pips. Any other rank returns an empty list, because aces and court cards are drawn elsewhere.
inline std::vector<Pip> pipLayout(int rank) {
    const double t = 1.0 / 3, s = 1.0 / 6;
    switch (rank) {
        case 2:
            return {{0, 0}, {0, 1}};
        case 3:
            return {{0, 0}, {0, 0.5}, {0, 1}};
        case 4:
            return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
        case 5:
            return {{-1, 0}, {1, 0}, {0, 0.5}, {-1, 1}, {1, 1}};
        case 6:
            return {{-1, 0}, {1, 0}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
        case 7:
            return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
        case 8:
            return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {0, 0.75}, {-1, 1}, {1, 1}};
        case 9:
            return {{-1, 0},     {1, 0},     {-1, t}, {1, t}, {0, 0.5},
                    {-1, 2 * t}, {1, 2 * t}, {-1, 1}, {1, 1}};
        case 10:
            return {{-1, 0},     {1, 0},     {0, s},     {-1, t}, {1, t},
                    {-1, 2 * t}, {1, 2 * t}, {0, 5 * s}, {-1, 1}, {1, 1}};
        default:
            return {};
    }
}

// Rows spread from 20% to 80% of the height, and the columns sit 19.5% of the width either side of
// the centre. On a 53 x 73 card, row 0.5 lands at y = 14.6 + 0.5 * 43.8 = 36.5. Pips below the
// middle are drawn upside down.
inline void drawPips(QPainter& g, double w, double h, int rank, int suit) {
    double size = w * 0.19;
    double top = h * 0.2, bottom = h * 0.8;
    double colStep = w * 0.195;
    for (const Pip& p : pipLayout(rank)) {
        QPointF c(w / 2 + p.col * colStep, top + p.row * (bottom - top));
        drawSuit(g, suit, c, size, p.row > 0.5);
    }
}

// The ace of spades gets a ring, a large spade and a small gold spade inside it. Every other ace
// is one symbol 34% of the card width.
inline void drawAce(QPainter& g, double w, double h, int suit) {
    QPointF c(w / 2, h / 2);
    if (suit == 1) {
        // the ace of spades: a large spade in a decorated ring
        g.setPen(QPen(QColor(20, 20, 24), std::max(0.8, w * 0.012)));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(c, w * 0.3, w * 0.3);
        drawSuit(g, suit, c, w * 0.44);
        QColor gold(200, 156, 40);
        drawSuit(g, 1, c + QPointF(0, -w * 0.01), w * 0.12, false, &gold);
    } else {
        drawSuit(g, suit, c, w * 0.34);
    }
}

// One half of a court figure, drawn into the upper half of the picture frame.
inline void drawCourtHalf(QPainter& g, QRectF f, int rank, int suit) {
    // P maps x in 0..1 of the frame width and y in 0..1 of the upper half frame height to pixels.
    // The parts are painted back to front, so each later part covers the earlier ones.
    const QColor skin(246, 214, 176), ink(40, 30, 30), gold(232, 186, 48), blue(46, 82, 170);
    QColor robe = redSuit(suit) ? QColor(196, 26, 40) : QColor(30, 30, 40);
    double fw = f.width(), hh = f.height() / 2;
    auto P = [&](double x, double y) { return QPointF(f.left() + x * fw, f.top() + y * hh); };
    double pw = std::max(0.7, fw * 0.018);
    QPen outline(ink, pw);

    // hair behind the face (the queen's falls to the shoulders)
    g.setPen(outline);
    // The queen's hair is drawn before the robe and the face so that both cover it, leaving only
    // the locks at the sides.
    if (rank == 12) {
        g.setBrush(QColor(236, 196, 70));
        QPainterPath hair;
        hair.moveTo(P(0.28, 0.4));
        hair.cubicTo(P(0.24, 0.7), P(0.2, 0.85), P(0.24, 0.95));
        hair.lineTo(P(0.76, 0.95));
        hair.cubicTo(P(0.8, 0.85), P(0.76, 0.7), P(0.72, 0.4));
        hair.closeSubpath();
        g.drawPath(hair);
    }
    // robe with a gold band
    QPainterPath body;
    body.moveTo(P(0.08, 1.0));
    body.lineTo(P(0.14, 0.78));
    body.cubicTo(P(0.3, 0.66), P(0.7, 0.66), P(0.86, 0.78));
    body.lineTo(P(0.92, 1.0));
    body.closeSubpath();
    g.setBrush(robe);
    g.drawPath(body);
    g.setBrush(gold);
    QPainterPath band;
    band.moveTo(P(0.44, 0.69));
    band.lineTo(P(0.56, 0.69));
    band.lineTo(P(0.58, 1.0));
    band.lineTo(P(0.42, 1.0));
    band.closeSubpath();
    g.drawPath(band);
    g.setBrush(blue);
    g.drawEllipse(P(0.5, 0.84), fw * 0.035, fw * 0.035);
    // what each figure holds: the king a sceptre, the queen a rose, the jack a spear
    if (rank == 13) {
        g.setPen(QPen(ink, pw));
        g.setBrush(gold);
        // The king's sceptre stands at x 0.81, the right side of the frame; the queen's rose and
        // the jack's spear sit at x 0.19 on the left.
        g.drawRect(QRectF(P(0.79, 0.28), P(0.83, 0.97)));
        g.drawEllipse(P(0.81, 0.24), fw * 0.05, fw * 0.05);
        g.setBrush(robe);
        g.drawEllipse(P(0.81, 0.24), fw * 0.02, fw * 0.02);
    } else if (rank == 12) {
        g.setPen(QPen(QColor(30, 110, 40), std::max(1.0, fw * 0.03)));
        g.drawLine(P(0.2, 0.95), P(0.19, 0.42));
        g.setPen(QPen(ink, pw * 0.8));
        g.setBrush(QColor(226, 60, 110));
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * pi / 5;
            g.drawEllipse(P(0.19 + 0.045 * std::cos(a), 0.36 + 0.09 * std::sin(a)), fw * 0.04,
                          fw * 0.04);
        }
        g.setBrush(gold);
        g.drawEllipse(P(0.19, 0.36), fw * 0.025, fw * 0.025);
    } else {
        g.setPen(QPen(ink, pw));
        g.setBrush(QColor(140, 96, 50));
        g.drawRect(QRectF(P(0.17, 0.2), P(0.2, 0.97)));
        QPainterPath blade;
        blade.moveTo(P(0.185, 0.02));
        blade.lineTo(P(0.24, 0.22));
        blade.lineTo(P(0.13, 0.22));
        blade.closeSubpath();
        g.setBrush(QColor(200, 206, 216));
        g.drawPath(blade);
    }
    g.setPen(outline);
    g.setBrush(skin);  // the hand holding it
    // The hand is placed over the held item: on the right for the king, on the left for the other
    // figures.
    g.drawEllipse(P(rank == 13 ? 0.815 : 0.195, 0.8), fw * 0.045, fw * 0.045);
    // white collar
    g.setBrush(QColor(250, 250, 250));
    g.drawEllipse(P(0.5, 0.7), fw * 0.16, hh * 0.06);
    // face
    g.setBrush(skin);
    g.drawEllipse(P(0.5, 0.5), fw * 0.17, hh * 0.19);
    if (rank == 13) {  // beard
        g.setBrush(QColor(150, 110, 70));
        QPainterPath beard;
        beard.moveTo(P(0.35, 0.5));
        beard.cubicTo(P(0.36, 0.78), P(0.64, 0.78), P(0.65, 0.5));
        beard.cubicTo(P(0.6, 0.62), P(0.4, 0.62), P(0.35, 0.5));
        g.drawPath(beard);
    }
    // A pen is not wanted for the eyes, so only their ink fill is drawn.
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    double eye = std::max(0.6, fw * 0.022);
    g.drawEllipse(P(0.44, 0.47), eye, eye);
    g.drawEllipse(P(0.56, 0.47), eye, eye);
    g.setPen(QPen(QColor(170, 40, 40), pw));
    g.drawLine(P(0.46, 0.59), P(0.54, 0.59));

    // headgear
    g.setPen(outline);
    if (rank == 13) {  // crown of three points
        QPainterPath crown;
        crown.moveTo(P(0.32, 0.34));
        crown.lineTo(P(0.3, 0.1));
        crown.lineTo(P(0.4, 0.22));
        crown.lineTo(P(0.5, 0.04));
        crown.lineTo(P(0.6, 0.22));
        crown.lineTo(P(0.7, 0.1));
        crown.lineTo(P(0.68, 0.34));
        crown.closeSubpath();
        g.setBrush(gold);
        g.drawPath(crown);
        g.setBrush(robe);
        g.drawEllipse(P(0.5, 0.27), fw * 0.03, fw * 0.03);
    } else if (rank == 12) {  // tiara with pearls
        QPainterPath tiara;
        tiara.moveTo(P(0.33, 0.36));
        tiara.cubicTo(P(0.36, 0.18), P(0.64, 0.18), P(0.67, 0.36));
        tiara.closeSubpath();
        g.setBrush(gold);
        g.drawPath(tiara);
        g.setBrush(QColor(250, 250, 250));
        for (double x : {0.38, 0.5, 0.62})
            g.drawEllipse(P(x, x == 0.5 ? 0.17 : 0.22), fw * 0.03, fw * 0.03);
        g.setBrush(blue);
        g.drawEllipse(P(0.5, 0.29), fw * 0.028, fw * 0.028);
    } else {  // the jack's cap with a feather
        g.setBrush(QColor(120, 80, 40));
        g.drawEllipse(P(0.5, 0.38), fw * 0.17, hh * 0.07);
        QPainterPath cap;
        cap.moveTo(P(0.3, 0.38));
        cap.cubicTo(P(0.3, 0.14), P(0.72, 0.12), P(0.72, 0.36));
        cap.closeSubpath();
        g.setBrush(robe);
        g.drawPath(cap);
        QPainterPath feather;
        feather.moveTo(P(0.62, 0.26));
        feather.cubicTo(P(0.76, 0.04), P(0.9, 0.06), P(0.92, 0.02));
        feather.cubicTo(P(0.86, 0.16), P(0.74, 0.24), P(0.64, 0.3));
        feather.closeSubpath();
        g.setBrush(QColor(250, 236, 200));
        g.drawPath(feather);
    }
    // a small suit symbol in the frame corner
    drawSuit(g, suit, P(rank == 13 ? 0.13 : 0.87, rank == 11 ? 0.48 : 0.13), fw * 0.14);
}

// The frame covers the middle 56% x 78% of the card, centred, so the 180-degree turn maps it onto
// itself. Each pass draws one half figure clipped to the frame's upper half; the mid line and the
// outline are drawn last, over both halves.
inline void drawCourt(QPainter& g, double w, double h, int rank, int suit) {
    QRectF frame(w * 0.22, h * 0.11, w * 0.56, h * 0.78);
    QColor colour = suitColour(suit);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(252, 240, 204));
    g.drawRect(frame);
    for (int turn = 0; turn < 2; ++turn) {
        g.save();
        if (turn == 1) {
            g.translate(w, h);
            g.rotate(180);
        }
        // The clip is set after the turn, so on the second pass it covers the card's lower half.
        // This stops each half figure from spilling past the mid line.
        g.setClipRect(QRectF(frame.left(), frame.top(), frame.width(), frame.height() / 2));
        drawCourtHalf(g, frame, rank, suit);
        g.restore();
    }
    g.setPen(QPen(colour, std::max(0.8, w * 0.012)));
    g.drawLine(QPointF(frame.left(), frame.center().y()),
               QPointF(frame.right(), frame.center().y()));
    g.setBrush(Qt::NoBrush);
    g.drawRect(frame);
}

// The index is painted last so the corners stay readable over any art.
inline void drawFace(QPainter& g, double w, double h, int rank, int suit) {
    drawCardBlank(g, w, h);
    if (rank == 14)
        drawAce(g, w, h, suit);
    else if (rank >= 11)
        drawCourt(g, w, h, rank, suit);
    else
        drawPips(g, w, h, rank, suit);
    drawIndex(g, w, h, rank, suit);
}

// The letters of the word run down the top-left corner, alternating ink and red, and the turned
// pass repeats them in the bottom-right corner. The jester is centred on the card at a scale of
// 60% of the width.
inline void drawJoker(QPainter& g, double w, double h) {
    drawCardBlank(g, w, h);
    const QColor ink(40, 30, 30), red(206, 18, 34), green(30, 140, 60), purple(110, 40, 150),
        gold(232, 186, 48), skin(246, 214, 176);
    double pw = std::max(0.7, w * 0.015);
    // the word down the corners
    for (int turn = 0; turn < 2; ++turn) {
        g.save();
        if (turn == 1) {
            g.translate(w, h);
            g.rotate(180);
        }
        double gh = h * 0.075;
        const QString word = "JOKER";
        for (int i = 0; i < word.size(); ++i)
            drawTextCentred(g, QString(word[i]), w * 0.105, h * 0.04 + i * gh * 1.28, gh,
                            i % 2 ? red : ink, 0.17);
        g.restore();
    }
    // jester: a three-pointed cap with bells over a grinning face
    QPointF c(w / 2, h * 0.5);
    double s = w * 0.6;
    // Coordinates are offsets from the card centre in units of s, so (0, -0.62) is the tip of the
    // middle cap point.
    auto P = [&](double x, double y) { return QPointF(c.x() + x * s, c.y() + y * s); };
    g.setPen(QPen(ink, pw));
    const QColor capColours[3] = {red, purple, green};
    // Each cap point curves from its base on the brim up to its tip, where a gold bell is drawn.
    const double tips[3][2] = {{-0.5, -0.42}, {0.0, -0.62}, {0.5, -0.42}};
    const double bases[3][2] = {{-0.32, -0.08}, {-0.1, -0.1}, {0.12, -0.1}};
    for (int k = 0; k < 3; ++k) {
        QPainterPath point;
        point.moveTo(P(bases[k][0], bases[k][1]));
        point.cubicTo(P(bases[k][0] - 0.05, -0.3), P(tips[k][0] * 0.6, tips[k][1]),
                      P(tips[k][0], tips[k][1]));
        point.cubicTo(P(tips[k][0] * 0.5, tips[k][1] + 0.12), P(bases[k][0] + 0.25, -0.25),
                      P(bases[k][0] + 0.22, bases[k][1]));
        point.closeSubpath();
        g.setBrush(capColours[k]);
        g.drawPath(point);
        g.setBrush(gold);
        g.drawEllipse(P(tips[k][0], tips[k][1]), s * 0.05, s * 0.05);
    }
    g.setBrush(gold);
    // The gold brim is drawn after the three points so it covers where they join.
    g.drawRoundedRect(QRectF(P(-0.36, -0.12), P(0.36, -0.02)), s * 0.03, s * 0.03);
    g.setBrush(skin);
    g.drawEllipse(P(0, 0.14), s * 0.26, s * 0.17);
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    g.drawEllipse(P(-0.1, 0.09), s * 0.03, s * 0.03);
    g.drawEllipse(P(0.1, 0.09), s * 0.03, s * 0.03);
    g.setBrush(red);
    g.drawEllipse(P(0, 0.15), s * 0.035, s * 0.035);
    g.setPen(QPen(ink, pw));
    g.setBrush(Qt::NoBrush);
    QPainterPath grin;
    grin.moveTo(P(-0.14, 0.19));
    grin.quadTo(P(0, 0.3), P(0.14, 0.19));
    g.drawPath(grin);
    // ruff collar
    g.setBrush(QColor(250, 250, 250));
    // Seven small ellipses make the collar. The outer ones rise slightly (0.02 per step from the
    // centre) so the collar curves.
    for (int k = -3; k <= 3; ++k)
        g.drawEllipse(P(k * 0.085, 0.36 - 0.02 * std::abs(k)), s * 0.06, s * 0.05);
    // the word under the figure
    double gh = h * 0.07;
    // The word is centred across the card at 76% of its height.
    drawTextCentred(g, "JOKER", w / 2, h * 0.76, gh, purple, 0.17);
}

// ---------------------------------------------------------------- small pictures

// Play triangles and the stop square of the replay buttons, on a light panel.
inline void drawReplayIcon(QPainter& g, double w, double h, int kind) {
    // Kind 0 is forward, 1 is back, and anything else is stop, matching the order of the icons
    // array in makeCardSet.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(212, 212, 204));
    g.drawRect(QRectF(0, 0, w, h));
    QPen pen(QColor(30, 30, 30), std::max(0.8, w * 0.03), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    g.setPen(pen);
    double cy = h / 2, th = h * 0.56, tw = w * 0.28;
    if (kind == 0) {  // forward: two triangles pointing right
        g.setBrush(QColor(40, 150, 60));
        // The two triangles sit side by side, starting at 20% of the width, with each one 28%
        // wide, so together they span 20% to 76%.
        for (double x0 : {w * 0.2, w * 0.2 + tw}) {
            QPolygonF t;
            t << QPointF(x0, cy - th / 2) << QPointF(x0 + tw, cy) << QPointF(x0, cy + th / 2);
            g.drawPolygon(t);
        }
    } else if (kind == 1) {  // back: two triangles pointing left
        g.setBrush(QColor(40, 90, 190));
        // These mirror the forward triangles, pointing left from 80% of the width.
        for (double x0 : {w * 0.8, w * 0.8 - tw}) {
            QPolygonF t;
            t << QPointF(x0, cy - th / 2) << QPointF(x0 - tw, cy) << QPointF(x0, cy + th / 2);
            g.drawPolygon(t);
        }
    } else {  // stop
        g.setBrush(QColor(200, 30, 40));
        double s = std::min(w, h) * 0.5;
        g.drawRect(QRectF(w / 2 - s / 2, cy - s / 2, s, s));
    }
}

// The painter is ended before the image is returned, so every stroke is finished in it.
inline QImage drawSprite(int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage img = transparentImage(w, h);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    draw(g);
    g.end();
    return img;
}

// The sheet starts as all mask colour. Each picture is drawn on its own transparent image at its
// own size, then copied with blitMasked so its antialiased edge becomes a hard edge against the
// mask.
inline QImage makeCardSet(const CardSet& set) {
    const int w = set.cellW, h = set.cellH;
    QImage sheet(12 * w, 5 * h, QImage::Format_RGB32);
    sheet.fill(maskColour);
    // Cell n goes to column n % 12 and row n / 12. For example, the joker's cell 59 lands at (11 *
    // w, 4 * h).
    auto place = [&](int cell, const QImage& sprite) {
        blitMasked(sheet, sprite, (cell % 12) * w, (cell / 12) * h);
    };
    place(backCell, drawSprite(w, h, [&](QPainter& g) { drawBack(g, w, h); }));
    // 13 ranks times 4 suits gives the 52 faces in cells 4 to 55.
    for (int rank = 2; rank <= 14; ++rank)
        for (int suit = 1; suit <= 4; ++suit)
            place(cardCell(rank, suit),
                  drawSprite(w, h, [&](QPainter& g) { drawFace(g, w, h, rank, suit); }));
    place(jokerCell, drawSprite(w, h, [&](QPainter& g) { drawJoker(g, w, h); }));

    // Seat backs are drawn at their own rectangle size, not the cell size, so small backs follow
    // drawBack's small-size branches (no dots, and for the narrowest no medallion).
    auto back = [&](const PictureRect& r) {
        blitMasked(sheet, drawSprite(r.w, r.h, [&](QPainter& g) { drawBack(g, r.w, r.h); }), r.x,
                   r.y);
    };
    back(set.seatTop);
    for (const PictureRect& r : set.seatSide) back(r);
    for (const PictureRect& r : set.seatUpper) back(r);

    // The array index k is passed as the icon kind: forward 0, back 1, stop 2.
    const PictureRect icons[3] = {set.forward, set.back, set.stop};
    for (int k = 0; k < 3; ++k) {
        const PictureRect& r = icons[k];
        blitMasked(sheet,
                   drawSprite(r.w, r.h, [&](QPainter& g) { drawReplayIcon(g, r.w, r.h, k); }), r.x,
                   r.y);
    }
    // suit symbols on the grey of the discard pile window
    const int s = set.symbolSize;
    // The grey fill makes each symbol sprite fully opaque, so the whole square is copied, not just
    // the symbol. The grey 0xC0C0C0 also differs from the mask grey. Suit k lands at symbolX +
    // (k-1) * symbolSize.
    for (int suit = 1; suit <= 4; ++suit) {
        QImage sym = drawSprite(s, s, [&](QPainter& g) {
            g.fillRect(QRectF(0, 0, s, s), QColor(0xC0, 0xC0, 0xC0));
            drawSuit(g, suit, QPointF(s / 2.0, s / 2.0), s * 0.9);
        });
        blitMasked(sheet, sym, set.symbolX + (suit - 1) * s, set.symbolY);
    }
    return sheet;
}

}  // namespace pictures
