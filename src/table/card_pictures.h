// The card faces and backs cut out of one card picture file (a 12 x 5 grid
// of cells, grey #808080 transparent), kept as pixmaps at the size they are
// shown. A missing or damaged file gives plainly drawn cards instead.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>

#include "table/geometry.h"

namespace rummy {

class CardPictures {
  public:
    // Cuts the picture set from `folder`; `scale` stretches every picture
    // (1 keeps the picture's own pixels).
    // On a high-density screen (`deviceRatio` above 1) the pictures are cut
    // from `sharpSet` (a larger set) and drawn at the device's pixels, at
    // the same size on the table: crisp rather than stretched.
    void load(const QString& folder, const PictureSet& set, double scaleX = 1.0,
              double scaleY = 1.0, double deviceRatio = 1.0, const PictureSet* sharpSet = nullptr);

    bool loaded() const { return !faces_[0].isNull(); }
    bool fromFile() const { return fromFile_; }
    // Size of a card in (device-independent) pixels as shown.
    QSize cardSize() const { return cardSize_; }

    // Cell 0 is the back, 59 the joker, 4 * rank + suit - 5 the card of that
    // rank (2..14, ace 14) and suit.
    const QPixmap& cell(int c) const;
    // The face for an image control 1..totalCards (pack blocks of 52 or 54).
    const QPixmap& faceForControl(int control, bool useJokers) const;
    const QPixmap& back() const { return cell(0); }
    // The back a computer hand shows at a seat 0..4.
    const QPixmap& seatBack(int seat) const;

    // The cell of an image control, or -1.
    static int cellForControl(int control, bool useJokers);

  private:
    void drawPlain(const PictureSet& set, double scaleX, double scaleY);

    std::array<QPixmap, 60> faces_;
    std::array<QPixmap, 5> seatBacks_;
    QSize cardSize_;
    bool fromFile_ = false;
};

// Turns every #808080 pixel transparent.
QImage maskedImage(const QImage& picture);

}  // namespace rummy
