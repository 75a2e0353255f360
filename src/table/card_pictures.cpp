/*
 * Turns one card picture file into pixmaps for every card face and for the backs each seat shows,
 * or draws plain cards when the file is missing or too small. load reads the file, makes the grey
 * mask colour transparent, and cuts 60 cells from a 12-column grid plus five seat backs from
 * rectangles the picture set describes, scaling each to its shown size. On a high-density screen
 * it cuts from a larger set and tags each pixmap with the device ratio instead. drawPlain paints
 * rounded rectangles with rank and suit text. cellForControl maps an image control to a cell, both
 * for faceForControl and for FormRum's tool tips.
 */
#include "table/card_pictures.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace rummy {

namespace {

// Opaque grey; the mask test ORs full alpha into each pixel, so the grey matches whatever its
// alpha.
constexpr QRgb kMaskColour = 0xFF808080;

QPixmap scaled(const QImage& image, double sx, double sy) {
    // A unit scale keeps the picture's own pixels without resampling.
    if (sx == 1.0 && sy == 1.0) return QPixmap::fromImage(image);
    // A scaled side is at least one pixel, however small the factor.
    const int w = std::max(1, static_cast<int>(std::lround(image.width() * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(image.height() * sy)));
    return QPixmap::fromImage(image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Indexed by rank 2..14 (ace 14); entries 0 and 1 are unused.
const char* const kRankText[] = {"",  "",  "2",  "3", "4", "5", "6", "7",
                                 "8", "9", "10", "J", "Q", "K", "A"};
// Indexed by suit 1..4; drawPlain colours suits 3 and 4 red.
const char16_t kSuitSymbol[] = {u' ', u'\u2660', u'\u2663', u'\u2666', u'\u2665'};

}  // namespace

QImage maskedImage(const QImage& picture) {
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000) == kMaskColour) line[x] = 0;
    }
    return img;
}

int CardPictures::cellForControl(int control, bool useJokers) {
    // Controls start at 1; anything lower has no cell.
    if (control < 1) return -1;
    // Each pack takes 52 controls, or 54 with jokers, so with several packs the numbering repeats
    // per pack.
    const int block = 52 + (useJokers ? 2 : 0);
    const int within = (control - 1) % block;
    // The last two controls of a 54-control block are jokers.
    if (within >= 52) return 59;
    // Example: control 1 gives suit 1, rank 2, cell 8 + 1 - 5 = 4; control 52 gives suit 4, rank
    // 14, cell 56 + 4 - 5 = 55.
    const int suit = within / 13 + 1;
    const int rank = within % 13 + 2;  // the ace follows the king as 14
    return 4 * rank + suit - 5;
}

const QPixmap& CardPictures::cell(int c) const {
    // An out-of-range cell shows the back.
    if (c < 0 || c >= static_cast<int>(faces_.size())) return faces_[0];
    return faces_[static_cast<size_t>(c)];
}

const QPixmap& CardPictures::faceForControl(int control, bool useJokers) const {
    const int c = cellForControl(control, useJokers);
    return cell(c < 0 ? 0 : c);
}

const QPixmap& CardPictures::seatBack(int seat) const {
    // An unknown seat gets the card back rather than a seat back.
    if (seat < 0 || seat > 4) return faces_[0];
    return seatBacks_[static_cast<size_t>(seat)];
}

void CardPictures::load(const QString& folder, const PictureSet& set, double sx, double sy,
                        double deviceRatio, const PictureSet* sharpSet) {
    // Sharp pictures are used only with a ratio clearly above 1 and a larger set supplied.
    const bool sharp = deviceRatio > 1.01 && sharpSet != nullptr;
    const PictureSet& source = sharp ? *sharpSet : set;
    QImage picture(QDir(folder).filePath(QString::fromLatin1(source.file)));
    const int w = source.cellWidth;
    const int h = source.cellHeight;
    // The file must hold a full 12 x 5 grid of the source's cells, or plain cards are drawn at the
    // shown set's size.
    if (picture.isNull() || picture.width() < 12 * w || picture.height() < 5 * h) {
        drawPlain(set, sx, sy);
        return;
    }
    fromFile_ = true;
    const QImage masked = maskedImage(picture);
    // A rectangle of the source picture shown as `logicalW` x `logicalH`
    // pixels of the table (the size `set` gives).
    auto make = [&](int x, int y, int cw, int ch, int logicalW, int logicalH) {
        const QImage part = masked.copy(x, y, cw, ch);
        if (!sharp) return scaled(part, sx, sy);
        // Sharp: the target is the logical size times the scale times the device ratio, so 71
        // pixels at scale 1 and ratio 2 become 142 device pixels, which setDevicePixelRatio shows
        // as 71 again.
        const int dw = std::max(1, static_cast<int>(std::lround(logicalW * sx * deviceRatio)));
        const int dh = std::max(1, static_cast<int>(std::lround(logicalH * sy * deviceRatio)));
        QPixmap p = QPixmap::fromImage(
            part.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.setDevicePixelRatio(deviceRatio);
        return p;
    };
    // Cell c lies in column c % 12 and row c / 12, so cell 59 is column 11, row 4.
    for (int c = 0; c < 60; ++c)
        faces_[static_cast<size_t>(c)] =
            make((c % 12) * w, (c / 12) * h, w, h, set.cellWidth, set.cellHeight);
    // Each rectangle array holds its width and height in [0] and [1], then an x,y pair for each
    // variant; `own` gives the size that rectangle is shown at.
    auto cut = [&](const int* src, const int* own, int which) {
        const int x = src[2 + 2 * which], y = src[3 + 2 * which];
        return make(x, y, src[0], src[1], own[0], own[1]);
    };
    // The top seat takes the top back, seats 0 and 2 the two side variants, and seats 3 and 4 the
    // two corner variants.
    seatBacks_[1] = cut(source.backTop, set.backTop, 0);
    seatBacks_[0] = cut(source.backSide, set.backSide, 0);
    seatBacks_[2] = cut(source.backSide, set.backSide, 1);
    seatBacks_[3] = cut(source.backCorner, set.backCorner, 0);
    seatBacks_[4] = cut(source.backCorner, set.backCorner, 1);
    // Measured device-independently, so sharp and plain pictures report the same card size.
    cardSize_ = faces_[0].deviceIndependentSize().toSize();
}

void CardPictures::drawPlain(const PictureSet& set, double sx, double sy) {
    fromFile_ = false;
    // Plain cards are at least 8 x 8 pixels.
    const int w = std::max(8, static_cast<int>(std::lround(set.cellWidth * sx)));
    const int h = std::max(8, static_cast<int>(std::lround(set.cellHeight * sy)));
    cardSize_ = QSize(w, h);
    auto blank = [&](int bw, int bh, QColor fill) {
        QImage img(bw, bh, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fill);
        // The half-pixel inset lands the one-pixel outline on whole pixels inside the image.
        p.drawRoundedRect(QRectF(0.5, 0.5, bw - 1, bh - 1), 3, 3);
        return img;
    };
    faces_[0] = QPixmap::fromImage(blank(w, h, QColor(30, 60, 150)));
    QFont font("Sans Serif");
    // The text is a fifth of the card's height, at least 8 pixels.
    font.setPixelSize(std::max(8, h / 5));
    font.setBold(true);
    for (int c = 1; c < 60; ++c) {
        QImage img = blank(w, h, Qt::white);
        QPainter p(&img);
        p.setFont(font);
        QString text;
        QColor colour = Qt::black;
        // Cells outside 4..55 and 59 stay white cards without text.
        if (c == 59) {
            text = QStringLiteral("JOKER");
        } else if (c >= 4 && c <= 55) {
            // The inverse of 4 * rank + suit - 5: cell 4 gives rank 2, suit 1, and cell 55 gives
            // rank 14, suit 4.
            const int rank = (c + 4) / 4;
            const int suit = c + 5 - 4 * rank;
            text = QString::fromLatin1(kRankText[rank]) + QChar(kSuitSymbol[suit]);
            if (suit >= 3) colour = QColor(200, 0, 0);
        }
        p.setPen(colour);
        p.drawText(QRect(3, 2, w - 6, h - 4), Qt::AlignLeft | Qt::AlignTop, text);
        faces_[static_cast<size_t>(c)] = QPixmap::fromImage(img);
    }
    // The factors the faces actually got, the 8-pixel floor included, so the backs keep their
    // proportion to the faces.
    const double fx = double(w) / set.cellWidth;
    const double fy = double(h) / set.cellHeight;
    auto backOf = [&](int bw, int bh) {
        return QPixmap::fromImage(blank(std::max(4, int(std::lround(bw * fx))),
                                        std::max(4, int(std::lround(bh * fy))),
                                        QColor(30, 60, 150)));
    };
    seatBacks_[1] = backOf(set.backTop[0], set.backTop[1]);
    // The two side seats share one pixmap, as do the two corner seats.
    seatBacks_[0] = seatBacks_[2] = backOf(set.backSide[0], set.backSide[1]);
    seatBacks_[3] = seatBacks_[4] = backOf(set.backCorner[0], set.backCorner[1]);
}

}  // namespace rummy
