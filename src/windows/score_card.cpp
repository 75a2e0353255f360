/*
 * Builds the score card in two steps. scoreCardText turns the state's names and score history into
 * fixed-width lines plus the column geometry. drawScoreCardImage paints those lines on a rounded
 * card whose size and divider lines come from the same margin, column width and player count.
 * Columns are measured as the width of one character, so they line up only because the font is
 * fixed-pitch.
 */
#include "windows/score_card.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace rummy {

namespace {

// A string already at least `width` long comes back unchanged, so a five-character total is not
// cut.
std::string rightAlign(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

ScoreCardText scoreCardText(const GameState& s) {
    ScoreCardText t;
    const int players = std::clamp(s.players, 0, 6);
    t.players = players;
    // Column width is leadIn, the separator, a blank and three name characters: 2 players give
    // 6+1+1+3 = 11, 3 give 7, 4 give 6, and 5 or 6 give 4 with a margin of 1.
    if (players <= 2) {
        t.separator = true;
        t.leadIn = 6;
    } else if (players <= 4) {
        t.separator = true;
        t.leadIn = 5 - players;
    }
    t.columnWidth = t.leadIn + (t.separator ? 1 : 0) + 1 + 3;
    t.margin = players > 4 ? 1 : 2;

    t.lines.push_back(std::string(6, ' ') + "Score Card");
    std::string heading(static_cast<size_t>(t.margin), ' ');
    for (int p = 1; p <= players; ++p) {
        // Names come from row 1 of playerNames, cut to three characters and right-aligned, so each
        // heading fills exactly one column width.
        std::string name = s.playerNames[1][static_cast<size_t>(p)].substr(0, 3);
        heading += std::string(static_cast<size_t>(t.leadIn), ' ') + (t.separator ? " " : "") +
                   " " + rightAlign(name, 3);
    }
    t.lines.push_back(heading);

    const Grid<int>& h = s.scoreHistory;
    const int lastRow = std::min(19, h.maxRow());
    // Rows run from row 19, or the last row of the history if that is lower, down to row 1.
    for (int row = lastRow; row >= 1; --row) {
        bool any = false;
        for (int p = 1; p <= std::min(players, h.maxCol()); ++p) any = any || h(row, p) != 0;
        if (!any) continue;
        if (h(row, 1) == 999) {
            t.lines.push_back(std::string(static_cast<size_t>(t.margin), ' ') +
                              std::string(25, '-'));
            continue;
        }
        // Each total right-aligned in four characters at the start of its
        // player's column.
        std::string line(static_cast<size_t>(t.margin + players * t.columnWidth), ' ');
        for (int p = 1; p <= std::min(players, h.maxCol()); ++p) {
            const std::string v = rightAlign(std::to_string(h(row, p)), 4);
            const size_t start = static_cast<size_t>(t.margin + (p - 1) * t.columnWidth);
            // A total longer than the space left on the line, as in the last column, grows the
            // line instead of being cut.
            if (line.size() < start + v.size()) line.resize(start + v.size(), ' ');
            line.replace(start, v.size(), v);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        t.lines.push_back(line);
    }
    return t;
}

QImage drawScoreCardImage(const ScoreCardText& t, double scaleFont) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(true);
    // 8.25 points at 96 pixels per inch, times the scale: at scale 1 this is 11 pixels, and never
    // fewer than 8.
    font.setPixelSize(std::max(8, static_cast<int>(std::lround(8.25 * 96 / 72 * scaleFont))));
    const QFontMetrics fm(font);
    const int cw = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    const int lh = fm.height();
    size_t columns = 0;
    for (const auto& l : t.lines) columns = std::max(columns, l.size());
    columns = std::max(columns, static_cast<size_t>(t.margin + t.players * t.columnWidth));
    const int padX = cw * 2;
    const int padY = lh;
    // The card keeps a card's proportions unless the text needs more room.
    const int designW = static_cast<int>(std::lround(180 * scaleFont / 1.25));
    const int designH = static_cast<int>(std::lround(250 * scaleFont / 1.25));
    const int w = std::max(designW, static_cast<int>(columns) * cw + 2 * padX);
    const int h = std::max(designH, static_cast<int>(t.lines.size()) * lh + 2 * padY);

    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = std::max(6.0, w / 14.0);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::white);
    // Inset by half the 3-pixel pen so the black outline stays inside the image; outside the
    // rounded rectangle the image stays transparent.
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), radius, radius);
    p.setPen(QPen(QColor(0, 0, 160), 1));
    p.drawRoundedRect(QRectF(cw * 0.8, lh * 0.5, w - cw * 1.6, h - lh), radius * 0.6, radius * 0.6);

    p.setFont(font);
    p.setPen(Qt::black);
    for (size_t i = 0; i < t.lines.size(); ++i)
        p.drawText(padX, padY + static_cast<int>(i) * lh + fm.ascent(),
                   QString::fromStdString(t.lines[i]));

    // A line under the headings and lines between the player columns.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    // kHeaderLines covers the title and the heading line, so this rule sits one pixel below the
    // names.
    const int headBottom = padY + ScoreCardText::kHeaderLines * lh + 1;
    const int textRight = padX + (t.margin + t.players * t.columnWidth) * cw;
    p.drawLine(padX + t.margin * cw - cw / 2, headBottom, textRight, headBottom);
    const int bodyBottom = padY + static_cast<int>(t.lines.size()) * lh;
    // Between two player columns: a column's total and heading both start
    // at its left edge.
    for (int j = 1; j < t.players; ++j) {
        const int x = padX + (t.margin + j * t.columnWidth) * cw;
        // Dividers start at the heading line, under the title, and end below the last text line.
        p.drawLine(x, padY + lh, x, bodyBottom);
    }
    return img;
}

}  // namespace rummy
