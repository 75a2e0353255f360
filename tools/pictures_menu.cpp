/*
 * Draws the game's menu-side pictures with QPainter and writes them as PNG data, including into
 * files named ".crd". The main-menu painting is built by `drawScene` from one `draw…` routine per
 * object, each placed by its entry in `kSpots`. `scene` renders that painting unlit at scale 2 for
 * "menu.crd", and lit at scale 3 for `makeHighlights`, which cuts each spot's area down into its
 * piece of "9.crd". `checkMenuPictures` reloads the files and relies on the same constants: a
 * change to `kSpots` or the sizes must keep the writer and the checker in step.
 */
#include "pictures_menu.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <cstdio>
#include <vector>

#include "pictures_cards.h"
#include "pictures_common.h"

namespace pictures {

namespace {

// The painting's design size in pixels (9660 x 6780 twips) and the hot spots
// (twips / 15), as the main menu places them.
constexpr int kPaintW = 644;
constexpr int kPaintH = 452;
// So "menu.crd" comes out 1288 x 904 pixels, the size `checkMenuPictures` expects.
constexpr int kPaintScale = 2;  // the painting is drawn at twice the design size

// One clickable object: where it sits in the painting and where its lit copy goes in the highlight
// sheet. Each drawing routine takes a fixed index into `kSpots`, so reordering the entries moves
// objects.
struct Spot {
    double x, y, w, h;   // design pixels
    int px, py, pw, ph;  // its piece in "9.crd"
};
// Pieces must not overlap in "9.crd" and must stay inside `kHighlightW` x `kHighlightH`. For
// example, the exit sign's piece ends at x 492 + 87 = 579 and y 84 + 87 = 171.
const Spot kSpots[] = {
    {357, 97.2, 75, 84, 492, 0, 75, 84},      // 0 start (lamp)
    {300, 172, 187, 171, 0, 0, 187, 171},     // 1 start (table)
    {21, 59, 74, 118, 418, 0, 74, 118},       // 3 preferences (easel)
    {432, 0, 90.667, 153, 257, 0, 91, 153},   // 4 choose game (board)
    {199.667, 11, 70, 147, 348, 0, 70, 147},  // 5 help (book)
    {557, 0, 87, 78, 492, 84, 87, 78},        // 6 quit (exit sign)
};
// The smallest sheet holding every piece: the right-most edge is 579 and the lowest is 171 (the
// table's piece, 0 + 171).
constexpr int kHighlightW = 579;
constexpr int kHighlightH = 171;

// ------------------------------------------------------------ stroke letters

struct Glyph {
    // Matched against `QChar::toLatin1()`, so only the characters listed in `letters` can be
    // drawn.
    char c;
    // The glyph's width in units of the letter height; `wordWidth` and `word` add a 0.22 gap after
    // it.
    double advance;
    // Open polylines in units of the letter height, with x from 0 across and y from 0 at the top
    // to 1 at the bottom.
    std::vector<std::vector<QPointF>> strokes;
};

// A function-local static, so the table is built on first use and shared by every call. Only
// upper-case letters, '?' and space exist, so lower-case text draws nothing.
const std::vector<Glyph>& letters() {
    static const std::vector<Glyph> g = {
        {'A', 0.6, {{{0, 1}, {0.3, 0}, {0.6, 1}}, {{0.12, 0.6}, {0.48, 0.6}}}},
        {'C',
         0.6,
         {{{0.6, 0.15},
           {0.45, 0},
           {0.15, 0},
           {0, 0.2},
           {0, 0.8},
           {0.15, 1},
           {0.45, 1},
           {0.6, 0.85}}}},
        {'E', 0.55, {{{0.55, 0}, {0, 0}, {0, 1}, {0.55, 1}}, {{0, 0.5}, {0.42, 0.5}}}},
        {'F', 0.55, {{{0.55, 0}, {0, 0}, {0, 1}}, {{0, 0.5}, {0.42, 0.5}}}},
        {'G',
         0.6,
         {{{0.6, 0.15},
           {0.45, 0},
           {0.15, 0},
           {0, 0.2},
           {0, 0.8},
           {0.15, 1},
           {0.45, 1},
           {0.6, 0.85},
           {0.6, 0.55},
           {0.35, 0.55}}}},
        {'H', 0.6, {{{0, 0}, {0, 1}}, {{0.6, 0}, {0.6, 1}}, {{0, 0.5}, {0.6, 0.5}}}},
        {'I', 0.3, {{{0.15, 0}, {0.15, 1}}}},
        {'L', 0.55, {{{0, 0}, {0, 1}, {0.55, 1}}}},
        {'M', 0.7, {{{0, 1}, {0, 0}, {0.35, 0.6}, {0.7, 0}, {0.7, 1}}}},
        {'N', 0.6, {{{0, 1}, {0, 0}, {0.6, 1}, {0.6, 0}}}},
        {'O',
         0.6,
         {{{0.15, 0},
           {0.45, 0},
           {0.6, 0.2},
           {0.6, 0.8},
           {0.45, 1},
           {0.15, 1},
           {0, 0.8},
           {0, 0.2},
           {0.15, 0}}}},
        {'P', 0.6, {{{0, 1}, {0, 0}, {0.45, 0}, {0.6, 0.13}, {0.6, 0.37}, {0.45, 0.5}, {0, 0.5}}}},
        {'R',
         0.6,
         {{{0, 1}, {0, 0}, {0.45, 0}, {0.6, 0.13}, {0.6, 0.37}, {0.45, 0.5}, {0, 0.5}},
          {{0.3, 0.5}, {0.6, 1}}}},
        {'S',
         0.6,
         {{{0.6, 0.12},
           {0.45, 0},
           {0.15, 0},
           {0, 0.12},
           {0, 0.38},
           {0.15, 0.5},
           {0.45, 0.5},
           {0.6, 0.62},
           {0.6, 0.88},
           {0.45, 1},
           {0.15, 1},
           {0, 0.88}}}},
        {'T', 0.6, {{{0, 0}, {0.6, 0}}, {{0.3, 0}, {0.3, 1}}}},
        {'U', 0.6, {{{0, 0}, {0, 0.8}, {0.15, 1}, {0.45, 1}, {0.6, 0.8}, {0.6, 0}}}},
        {'V', 0.6, {{{0, 0}, {0.3, 1}, {0.6, 0}}}},
        {'X', 0.6, {{{0, 0}, {0.6, 1}}, {{0.6, 0}, {0, 1}}}},
        {'Y', 0.6, {{{0, 0}, {0.3, 0.5}, {0.6, 0}}, {{0.3, 0.5}, {0.3, 1}}}},
        {'?',
         0.6,
         {{{0, 0.2}, {0.15, 0}, {0.45, 0}, {0.6, 0.15}, {0.6, 0.35}, {0.3, 0.55}, {0.3, 0.72}},
          {{0.3, 0.94}, {0.3, 0.97}}}},
        {' ', 0.35, {}},
    };
    return g;
}

// Sums advance plus gap for each character that has a glyph and drops the final gap. "EXIT" at
// height 10 gives (0.55 + 0.6 + 0.3 + 0.6 + 4 × 0.22) × 10 − 2.2 = 27.1. Unknown characters add
// nothing, and an empty or unmatched string gives 0.
double wordWidth(const QString& s, double height) {
    double w = 0;
    for (QChar ch : s)
        for (const Glyph& gl : letters())
            if (gl.c == ch.toLatin1()) w += (gl.advance + 0.22) * height;
    return w > 0 ? w - 0.22 * height : 0;
}

// Letters `height` high, centred on cx, top at `top`.
void word(QPainter& g, const QString& s, double cx, double top, double height, const QColor& colour,
          double pen = 0.13) {
    double x = cx - wordWidth(s, height) / 2;
    g.save();
    // The stroke width scales with the letter height, and round caps and joins keep the strokes'
    // ends and corners smooth. save/restore keeps the caller's pen and brush.
    g.setPen(QPen(colour, pen * height, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::NoBrush);
    for (QChar ch : s) {
        for (const Glyph& gl : letters()) {
            if (gl.c != ch.toLatin1()) continue;
            for (const auto& stroke : gl.strokes) {
                QPainterPath p;
                for (size_t i = 0; i < stroke.size(); ++i) {
                    const QPointF pt(x + stroke[i].x() * height, top + stroke[i].y() * height);
                    if (i == 0)
                        p.moveTo(pt);
                    else
                        p.lineTo(pt);
                }
                g.drawPath(p);
            }
            // Advances only when a glyph matched, so characters missing from the table take no
            // space, as in `wordWidth`.
            x += (gl.advance + 0.22) * height;
        }
    }
    g.restore();
}

// Applies `shade` with factor `f` only when `lit`; an unlit object keeps its base colour, so both
// renders share one drawing routine.
QColor lighten(const QColor& c, bool lit, double f = 1.45) {
    return lit ? shade(c, f) : c;
}

// A soft golden glow behind a lit object.
void glow(QPainter& g, QRectF r) {
    // The radius is 0.62 of the longer side, but the fill is limited to `r`. For the lamp's 75 x
    // 84 spot the radius is about 52, so the corners, about 56 from the centre, get the
    // transparent end colour.
    QRadialGradient halo(r.center(), std::max(r.width(), r.height()) * 0.62);
    halo.setColorAt(0, QColor(255, 236, 140, 190));
    halo.setColorAt(0.7, QColor(255, 210, 80, 90));
    halo.setColorAt(1, QColor(255, 200, 60, 0));
    g.fillRect(r, halo);
}

// One small card face at (x, y), w x h, turned by `angle` degrees.
void card(QPainter& g, double x, double y, double w, double h, double angle, int rank, int suit) {
    // Rotates about (x, y), so that point is the face's pivot and `drawFace` draws from it in the
    // turned frame.
    g.save();
    g.translate(x, y);
    g.rotate(angle);
    drawFace(g, w, h, rank, suit);
    g.restore();
}

// ------------------------------------------------------------ the painting

void drawRoom(QPainter& g) {
    // Wall: panelled wood, darker towards the top.
    QLinearGradient wall(0, 0, 0, 330);
    wall.setColorAt(0, QColor(58, 30, 22));
    wall.setColorAt(1, QColor(120, 66, 40));
    g.fillRect(QRectF(0, 0, kPaintW, 330), wall);
    g.setPen(QPen(QColor(40, 20, 14, 160), 1.5));
    for (int x = 0; x < kPaintW; x += 46) g.drawLine(QPointF(x, 0), QPointF(x, 330));
    g.setPen(QPen(QColor(170, 110, 60, 90), 1));
    for (int x = 2; x < kPaintW; x += 46) g.drawLine(QPointF(x, 0), QPointF(x, 330));
    // Wainscot rail and floor.
    g.fillRect(QRectF(0, 300, kPaintW, 10), QColor(82, 44, 26));
    QLinearGradient floor(0, 330, 0, kPaintH);
    floor.setColorAt(0, QColor(74, 40, 24));
    floor.setColorAt(1, QColor(36, 18, 10));
    g.fillRect(QRectF(0, 310, kPaintW, kPaintH - 310), floor);
    g.setPen(QPen(QColor(20, 10, 6, 120), 1));
    // Floor lines run from x = 322 + 40i at the bottom to 322 + 9i at the rail, so they fan out
    // from near x 322. i = 0 is vertical, and the range from −20 to 29 reaches past both edges.
    for (int i = -20; i < 30; ++i)
        g.drawLine(QPointF(322 + i * 40, kPaintH), QPointF(322 + i * 9, 310));
    // A framed window with the moon, between the book and the board.
    g.setPen(QPen(QColor(60, 34, 20), 4));
    g.setBrush(QColor(24, 34, 70));
    g.drawRect(QRectF(290, 20, 120, 62));
    g.setBrush(QColor(240, 236, 200));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPointF(385, 40), 9, 9);
    g.setBrush(QColor(255, 255, 255, 160));
    // Nine stars across the window. `i * 37 % 40` scatters their heights between 30 and 69 without
    // any random source.
    for (int i = 0; i < 9; ++i)
        g.drawEllipse(QPointF(300 + i * 12.7, 30 + (i * 37 % 40)), 0.9, 0.9);
    g.setPen(QPen(QColor(60, 34, 20), 3));
    g.drawLine(QPointF(350, 20), QPointF(350, 82));
    // A second, empty chair at the right.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(70, 36, 20));
    g.drawRect(QRectF(540, 250, 60, 12));
    g.drawRect(QRectF(545, 262, 8, 90));
    g.drawRect(QRectF(587, 262, 8, 90));
    g.drawRect(QRectF(590, 170, 8, 82));
}

// Uses `kSpots[2]`, the easel. All its coordinates are offsets from the spot, so moving the spot
// moves the drawing.
void drawEasel(QPainter& g, bool lit) {
    const Spot& s = kSpots[2];
    if (lit) glow(g, QRectF(s.x, s.y, s.w, s.h));
    const QColor wood = lighten(QColor(150, 96, 50), lit);
    g.setPen(QPen(wood, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(s.x + 14, s.y + s.h - 2), QPointF(s.x + 37, s.y + 6));
    g.drawLine(QPointF(s.x + 60, s.y + s.h - 2), QPointF(s.x + 37, s.y + 6));
    g.drawLine(QPointF(s.x + 37, s.y + 60), QPointF(s.x + 44, s.y + s.h - 2));
    // The canvas with a painted table, and colour swatches.
    g.setPen(QPen(lighten(QColor(90, 60, 30), lit), 2));
    g.setBrush(lighten(QColor(240, 232, 210), lit, 1.08));
    g.drawRect(QRectF(s.x + 9, s.y + 18, 56, 44));
    // Six swatches fill a 3 x 2 grid on the canvas; the palette reuses the first five.
    const QColor swatch[] = {QColor(200, 30, 30),  QColor(30, 130, 60),   QColor(30, 60, 180),
                             QColor(230, 190, 40), QColor(127, 255, 130), QColor(120, 60, 150)};
    g.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        g.setBrush(lighten(swatch[i], lit, 1.15));
        g.drawRect(QRectF(s.x + 13 + (i % 3) * 17, s.y + 23 + (i / 3) * 18, 14, 14));
    }
    // The palette on the easel's foot.
    g.setBrush(lighten(QColor(196, 150, 90), lit));
    g.drawEllipse(QRectF(s.x + 10, s.y + 80, 54, 26));
    for (int i = 0; i < 5; ++i) {
        g.setBrush(lighten(swatch[i], lit, 1.15));
        g.drawEllipse(QPointF(s.x + 20 + i * 8.5, s.y + 88 + (i % 2) * 8), 3.5, 3.5);
    }
    g.setBrush(QColor(60, 34, 20));
    g.drawEllipse(QPointF(s.x + 52, s.y + 98), 3.5, 3.0);
}

// Uses `kSpots[4]`, the book. The pages rectangle is drawn first and sits slightly right of the
// cover, so the cover hides most of it.
void drawBook(QPainter& g, bool lit) {
    const Spot& s = kSpots[4];
    if (lit) glow(g, QRectF(s.x, s.y, s.w, s.h));
    // A tall book leaning on the wall, "HELP" and a question mark on its cover.
    g.setPen(QPen(QColor(40, 14, 10), 1.5));
    g.setBrush(lighten(QColor(230, 222, 196), lit, 1.05));
    g.drawRect(QRectF(s.x + 14, s.y + 10, 48, 130));  // the pages
    g.setBrush(lighten(QColor(40, 78, 140), lit));
    g.drawRoundedRect(QRectF(s.x + 8, s.y + 6, 48, 134), 3, 3);
    g.setBrush(lighten(QColor(24, 48, 100), lit));
    g.drawRect(QRectF(s.x + 8, s.y + 6, 8, 134));
    // The "HELP" letters are 11 high and centred at x + 36; the "?" is 44 high with a slightly
    // thinner pen factor.
    word(g, QStringLiteral("HELP"), s.x + 36, s.y + 18, 11, lighten(QColor(236, 196, 80), lit));
    word(g, QStringLiteral("?"), s.x + 36, s.y + 52, 44, lighten(QColor(236, 196, 80), lit), 0.12);
}

// Uses `kSpots[3]`. Its y is 0, so the cords start at the painting's top edge.
void drawBoard(QPainter& g, bool lit) {
    const Spot& s = kSpots[3];
    if (lit) glow(g, QRectF(s.x, s.y, s.w, s.h));
    // A board hanging from two cords: the games, with a card beside each line.
    g.setPen(QPen(QColor(30, 20, 10), 1.5));
    g.drawLine(QPointF(s.x + 20, 0), QPointF(s.x + 14, s.y + 18));
    g.drawLine(QPointF(s.x + 70, 0), QPointF(s.x + 76, s.y + 18));
    g.setBrush(lighten(QColor(28, 60, 36), lit));
    g.setPen(QPen(lighten(QColor(140, 90, 44), lit), 4));
    g.drawRect(QRectF(s.x + 5, s.y + 16, s.w - 10, s.h - 22));
    word(g, QStringLiteral("GAMES"), s.x + s.w / 2, s.y + 24, 10,
         lighten(QColor(240, 236, 220), lit));
    g.setPen(Qt::NoPen);
    // Six rows 15.5 apart. Suits cycle 1 to 4 with `1 + i % 4`, and `(i * 13) % 25` varies the
    // text-bar lengths as 28, 41, 29, 42, 30 and 43.
    for (int i = 0; i < 6; ++i) {
        const double y = s.y + 44 + i * 15.5;
        g.setBrush(lighten(QColor(250, 248, 240), lit, 1.05));
        g.drawRect(QRectF(s.x + 12, y, 8, 11));
        drawSuit(g, 1 + i % 4, QPointF(s.x + 16, y + 5.5), 5);
        g.setBrush(lighten(QColor(200, 200, 190), lit, 1.2));
        g.drawRect(QRectF(s.x + 25, y + 4, 28 + (i * 13) % 25, 3));
    }
}

// Uses `kSpots[5]`. The sign's green is lightened more (1.6) than the door.
void drawExit(QPainter& g, bool lit) {
    const Spot& s = kSpots[5];
    if (lit) glow(g, QRectF(s.x, s.y, s.w, s.h));
    // A door under an EXIT sign, the way out.
    g.setPen(QPen(QColor(40, 20, 10), 2));
    g.setBrush(lighten(QColor(96, 54, 28), lit));
    g.drawRect(QRectF(s.x + 22, s.y + 26, 44, 52));
    g.setBrush(lighten(QColor(120, 70, 36), lit));
    g.drawRect(QRectF(s.x + 27, s.y + 31, 34, 18));
    g.setBrush(lighten(QColor(220, 180, 60), lit));
    g.drawEllipse(QPointF(s.x + 58, s.y + 60), 2.5, 2.5);
    g.setBrush(lighten(QColor(20, 110, 40), lit, 1.6));
    g.setPen(QPen(QColor(230, 230, 220), 1.5));
    g.drawRect(QRectF(s.x + 16, s.y + 4, 56, 18));
    // The sign text isn't passed through `lighten`, so it looks the same lit or unlit.
    word(g, QStringLiteral("EXIT"), s.x + 44, s.y + 8, 10, QColor(245, 245, 235));
}

// Uses `kSpots[0]`. The cord runs from the painting's top to the top of the shade at y + 22.
void drawLamp(QPainter& g, bool lit) {
    const Spot& s = kSpots[0];
    if (lit) glow(g, QRectF(s.x, s.y, s.w, s.h));
    const double cx = s.x + s.w / 2;
    g.setPen(QPen(QColor(30, 20, 10), 1.5));
    g.drawLine(QPointF(cx, 0), QPointF(cx, s.y + 22));
    // The shade over the card table, its light falling on the table below.
    QPainterPath shade;
    shade.moveTo(cx - 9, s.y + 22);
    shade.lineTo(cx + 9, s.y + 22);
    shade.lineTo(cx + 30, s.y + 58);
    shade.lineTo(cx - 30, s.y + 58);
    shade.closeSubpath();
    g.setBrush(lighten(QColor(30, 100, 60), lit));
    g.drawPath(shade);
    g.setPen(Qt::NoPen);
    // The bulb switches to a fixed brighter colour instead of going through `lighten`.
    g.setBrush(lit ? QColor(255, 250, 190) : QColor(240, 214, 120));
    g.drawEllipse(QPointF(cx, s.y + 60), 10, 5);
    // The beam fades from the bulb down to the spot's bottom edge; its starting alpha is 150 when
    // lit and 70 otherwise.
    QLinearGradient beam(cx, s.y + 60, cx, s.y + s.h);
    beam.setColorAt(0, QColor(255, 240, 170, lit ? 150 : 70));
    beam.setColorAt(1, QColor(255, 240, 170, 0));
    QPainterPath cone;
    cone.moveTo(cx - 26, s.y + 58);
    cone.lineTo(cx + 26, s.y + 58);
    cone.lineTo(cx + 37, s.y + s.h);
    cone.lineTo(cx - 37, s.y + s.h);
    cone.closeSubpath();
    g.fillPath(cone, beam);
}

// Uses `kSpots[1]`. The pedestal and foot are drawn before the top, so the top ellipse covers the
// pedestal's upper end.
void drawTable(QPainter& g, bool lit) {
    const Spot& s = kSpots[1];
    if (lit) glow(g, QRectF(s.x, s.y, s.w, s.h));
    // A round card table with a hand dealt and the stock waiting: the game.
    const double cx = s.x + s.w / 2;
    g.setPen(Qt::NoPen);
    g.setBrush(lighten(QColor(60, 30, 16), lit));
    g.drawRect(QRectF(cx - 8, s.y + 96, 16, 66));
    g.drawEllipse(QRectF(cx - 40, s.y + 154, 80, 14));
    g.setBrush(lighten(QColor(96, 52, 26), lit));
    g.drawEllipse(QRectF(s.x + 4, s.y + 40, s.w - 8, 70));
    g.setBrush(lighten(QColor(22, 110, 56), lit, 1.3));
    g.drawEllipse(QRectF(s.x + 12, s.y + 44, s.w - 24, 58));
    // The stock and a fan of cards.
    g.save();
    g.translate(s.x + 40, s.y + 52);
    drawBack(g, 20, 28);
    g.restore();
    const int ranks[] = {14, 13, 12, 11, 10};
    // Five cards 13 apart, turned −16 to +16 degrees. `abs(i − 2) × 2.5` drops the outer cards by
    // up to 5, so the middle card sits highest.
    for (int i = 0; i < 5; ++i)
        card(g, s.x + 74 + i * 13, s.y + 50 + std::abs(i - 2) * 2.5, 20, 28, -16 + i * 8, ranks[i],
             1 + (i + 3) % 4);
    // The "START" label exists only in the lit render, so it appears only in the table's piece of
    // "9.crd".
    if (lit) word(g, QStringLiteral("START"), cx, s.y + 14, 16, QColor(255, 236, 120), 0.16);
    // Two chairs drawn up to it.
    g.setPen(Qt::NoPen);
    g.setBrush(lighten(QColor(70, 36, 20), lit));
    g.drawRect(QRectF(s.x + 2, s.y + 108, 28, 8));
    g.drawRect(QRectF(s.x + 4, s.y + 116, 5, 50));
    g.drawRect(QRectF(s.x + 23, s.y + 116, 5, 50));
    g.drawRect(QRectF(s.x + s.w - 30, s.y + 108, 28, 8));
    g.drawRect(QRectF(s.x + s.w - 28, s.y + 116, 5, 50));
    g.drawRect(QRectF(s.x + s.w - 9, s.y + 116, 5, 50));
}

// The whole scene in design pixels; `lit` draws every object lit.
void drawScene(QPainter& g, bool lit) {
    g.setRenderHint(QPainter::Antialiasing);
    // The room goes first because it covers the whole 644 x 452 area; every object then paints
    // over it.
    drawRoom(g);
    drawEasel(g, lit);
    drawBook(g, lit);
    drawBoard(g, lit);
    drawExit(g, lit);
    drawTable(g, lit);
    // The lamp comes last, so its shade and beam lie over the table's spot where the two meet (y
    // 172 to about 181).
    drawLamp(g, lit);
}

// The size is truncated to whole pixels. The painter is scaled, so every routine keeps working in
// design pixels whatever `scale` is.
QImage scene(double scale, bool lit) {
    QImage img(static_cast<int>(kPaintW * scale), static_cast<int>(kPaintH * scale),
               QImage::Format_RGB32);
    // `Format_RGB32` starts with undefined contents, so the image is cleared before painting.
    img.fill(Qt::black);
    QPainter g(&img);
    g.scale(scale, scale);
    drawScene(g, lit);
    return img;
}

// The unlit painting at `kPaintScale`, which is the size `checkMenuPictures` checks.
QImage makePainting() {
    return scene(kPaintScale, false);
}

QImage makeHighlights() {
    // Each hot spot's area of the lit scene, cut to its piece.
    const double k = 3;
    const QImage lit = scene(k, true);
    QImage out(kHighlightW, kHighlightH, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter g(&out);
    // Smooth filtering averages pixels as the cuts shrink by about three.
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Spot& s : kSpots) {
        // Each cut is the spot's rectangle of the composed lit scene, so a piece also holds any
        // neighbour drawn inside that rectangle.
        const QRectF from(s.x * k, s.y * k, s.w * k, s.h * k);
        g.drawImage(QRectF(s.px, s.py, s.pw, s.ph), lit, from);
    }
    return out;
}

// ------------------------------------------------------------ the splash

QImage makeSplash() {
    // No fill is needed because the felt gradient covers the whole rectangle.
    const int w = 491, h = 281;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient felt(0, 0, w, h);
    felt.setColorAt(0, QColor(24, 104, 62));
    felt.setColorAt(1, QColor(10, 56, 34));
    g.fillRect(img.rect(), felt);
    // A fan of the four aces and a joker's place: the game's cards.
    const int suits[] = {1, 4, 2, 3};
    // Four faces 34 apart, turned −18, −6, 6 and 18 degrees. `abs(i − 1.5) × 6` lowers the outer
    // two by 9 and the inner two by 3.
    for (int i = 0; i < 4; ++i)
        card(g, 40 + i * 34, 92 + std::abs(i - 1.5) * 6, 66, 92, -18 + i * 12, 14, suits[i]);
    g.save();
    g.translate(196, 96);
    g.rotate(20);
    drawBack(g, 66, 92);
    g.restore();
    // Both lines are centred on x 370, right of the card fan.
    word(g, QStringLiteral("RUMMY"), 370, 92, 40, QColor(250, 232, 150), 0.14);
    word(g, QStringLiteral("FROM VORLANE"), 370, 150, 16, QColor(236, 236, 226), 0.14);
    // The ring where the splash draws its turning arcs.
    g.setPen(QPen(QColor(8, 40, 24), 6));
    g.setBrush(QColor(12, 60, 36));
    g.drawEllipse(QPointF(380, 39.7), 25.3, 25.3);
    // One suit of each kind, 38 apart along y 224.
    for (int i = 0; i < 4; ++i) drawSuit(g, i + 1, QPointF(312 + i * 38, 224), 18);
    return img;
}

// ------------------------------------------------------------ "4.crd", the icon

QImage makeLowColourPanel() {
    // The choose-game panel for a screen of 256 colours or fewer: flat
    // colours only, stored with a 16-colour table.
    const int w = 440, h = 420;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0, 96, 48));
    QPainter g(&img);
    g.setPen(Qt::NoPen);
    // Rows 60 apart, with every second row shifted 30 to the right, so the suits are staggered.
    for (int y = 0; y < h; y += 60)
        for (int x = ((y / 60) % 2) * 30; x < w; x += 60) {
            // `(x + y) / 60` alternates the two greens, and the suit index moves with the grid
            // cell.
            const QColor c = ((x + y) / 60) % 2 ? QColor(0, 128, 64) : QColor(0, 80, 40);
            drawSuit(g, 1 + (x / 60 + y / 60) % 4, QPointF(x + 15, y + 15), 12, false, &c);
        }
    // Painting is ended before the conversion, so the conversion reads the finished pixels.
    g.end();
    QVector<QRgb> table = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 96, 48),   qRgb(0, 80, 40)};
    // `ThresholdDither` maps each pixel to a colour from `table` without scattering error, so flat
    // areas stay flat. The background green (0, 96, 48) is an exact table entry.
    return img.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

// `Format_ARGB32` filled transparent, so the area outside the rounded felt stays see-through.
QImage makeIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    // Everything is drawn on a 256-unit grid; a `size` of 48 scales it by 0.1875.
    g.scale(size / 256.0, size / 256.0);
    g.setPen(Qt::NoPen);
    QLinearGradient felt(0, 0, 256, 256);
    felt.setColorAt(0, QColor(30, 124, 72));
    felt.setColorAt(1, QColor(12, 64, 38));
    g.setBrush(felt);
    // The felt sits 8 units in from each edge, leaving a transparent margin.
    g.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    const int suits[] = {1, 4, 3};
    for (int i = 0; i < 3; ++i)
        card(g, 58 + i * 44, 58 + std::abs(i - 1) * 8, 88, 124, -20 + i * 20, 14, suits[i]);
    return img;
}

// Returns false if encoding or opening fails, and otherwise whatever `commit` reports.
bool writePng(const QString& path, const QImage& image) {
    QByteArray bytes;
    // Encodes into memory first, so an encoding failure returns before the target file is touched.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return false;
    // `QSaveFile` writes to a temporary file and replaces `path` only on a successful `commit`, so
    // a failure leaves any old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

}  // namespace

// The ".crd" names still hold PNG data, because every file goes through `writePng`.
int writeMenuPictures(const QString& folder) {
    const QDir dir(folder);
    int failures = 0;
    // Logs and counts a failure but doesn't stop, so every file is attempted and the result is 0
    // to 6.
    auto put = [&](const char* name, const QImage& img) {
        if (!writePng(dir.filePath(QString::fromLatin1(name)), img)) {
            std::fprintf(stderr, "make-pictures: cannot write %s\n",
                         qPrintable(dir.filePath(QString::fromLatin1(name))));
            ++failures;
        }
    };
    // Written in a fixed order, each image built just before it is saved.
    put("menu.crd", makePainting());
    put("9.crd", makeHighlights());
    put("splash.crd", makeSplash());
    put("4.crd", makeLowColourPanel());
    put("rummy-from-vorlane.png", makeIcon(256));
    put("rummy-from-vorlane-48.png", makeIcon(48));
    return failures;
}

// The 48-pixel icon is written but not checked here.
int checkMenuPictures(const QString& folder) {
    const QDir dir(folder);
    int errors = 0;
    auto expect = [&](const char* name, int w, int h) {
        // The format is given explicitly because ".crd" names don't let the reader tell the file
        // type.
        const QImage img(dir.filePath(QString::fromLatin1(name)), "PNG");
        if (img.isNull() || img.width() != w || img.height() != h) {
            std::fprintf(stderr, "check: %s: missing or not %d x %d\n", name, w, h);
            ++errors;
        }
        return img;
    };
    expect("menu.crd", kPaintW * kPaintScale, kPaintH * kPaintScale);
    // A missing file gives a null image; its conversion is null too, and the piece test below is
    // skipped.
    const QImage lit =
        expect("9.crd", kHighlightW, kHighlightH).convertToFormat(QImage::Format_RGB32);
    expect("splash.crd", 491, 281);
    expect("4.crd", 440, 420);
    expect("rummy-from-vorlane.png", 256, 256);
    // Every piece holds a drawing (not the black of an empty corner).
    if (!lit.isNull())
        for (const Spot& s : kSpots) {
            // Samples only the centre pixel of each piece. For the lamp that is (492 + 37, 0 + 42)
            // = (529, 42).
            const QRgb c = lit.pixel(s.px + s.pw / 2, s.py + s.ph / 2);
            // A channel sum under 30 counts as the black fill of `makeHighlights`, meaning nothing
            // was drawn there.
            if (qRed(c) + qGreen(c) + qBlue(c) < 30) {
                std::fprintf(stderr, "check: 9.crd: the piece at %d,%d is empty\n", s.px, s.py);
                ++errors;
            }
        }
    return errors;
}

}  // namespace pictures
