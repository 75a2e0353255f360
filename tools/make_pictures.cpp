// make-pictures: draws the game's own pictures into the program folder.
//
//   make-pictures <folder>           write the card sets, the textures and the scroll
//   make-pictures --check <folder>   verify the files already written there
//
// The card sets "64.crd" "8.crd" "1.crd" "12.crd" "16.crd" and the textures "5.crd"
// are PNG pictures; "7.crd" is the scroll outline as text; "scroll0.crd",
// "scroll1.crd" and "scroll2.crd" are the scroll's top roll, body and bottom roll;
// "save.crd" is the background of the saved-hand dialog.
// Everything is drawn from constants, so every run writes the same bytes.

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <set>

#include "pictures_cards.h"
#include "pictures_common.h"
#include "pictures_dialog.h"
#include "pictures_menu.h"
#include "pictures_scroll.h"
#include "pictures_textures.h"
#include "table/texture_paste.h"

namespace {

// How much a pasted texture copy's outlines may stand out from the tiling
// (in mean steps between neighbouring pixels).
constexpr double kPasteContrastLimit = 0.3;

using namespace pictures;

// QSaveFile writes to a temporary file and only commit() replaces the target, so a failed write
// leaves any earlier file untouched. A failed write() is reported through commit()'s false result.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

// Encodes the whole PNG in memory first, so an encoding failure returns before the file on disk is
// opened.
bool writePng(const QString& path, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return false;
    return writeBytes(path, bytes);
}

// Keeps going after a failure so that one run reports every file it could not write. It returns
// the number of failures, with the menu pictures' own count added on top.
int writeAll(const QDir& dir) {
    int failures = 0;
    auto report = [&](bool ok, const QString& name) {
        if (!ok) {
            std::fprintf(stderr, "make-pictures: cannot write %s\n",
                         qPrintable(dir.filePath(name)));
            ++failures;
        }
    };
    for (const CardSet& set : cardSets())
        report(writePng(dir.filePath(set.file), makeCardSet(set)), set.file);
    report(writePng(dir.filePath("5.crd"), makeTextureStrip()), "5.crd");
    report(writePng(dir.filePath("save.crd"), dialogBoard()), "save.crd");
    report(writeBytes(dir.filePath("7.crd"), scrollOutlineText()), "7.crd");
    for (int part = 0; part < 3; ++part) {
        QString name = QString("scroll%1.crd").arg(part);
        report(writePng(dir.filePath(name), scrollPicture(part)), name);
    }
    failures += writeMenuPictures(dir.path());
    return failures;
}

// ---------------------------------------------------------------- checks

struct Checker {
    // Counts every failed check. checkAll returns this count, and main turns any nonzero value
    // into exit code 1.
    int errors = 0;
    void fail(const QString& what) {
        std::fprintf(stderr, "check: %s\n", qPrintable(what));
        ++errors;
    }
};

// A missing file gives a null image, and converting it leaves it null, so callers still test
// isNull(). Converting every picture to RGB32 means all later pixel() reads compare values of one
// format against maskColour.
QImage loadPicture(Checker& c, const QDir& dir, const QString& name) {
    QImage img(dir.filePath(name), "PNG");
    if (img.isNull()) c.fail(name + ": missing or not a picture");
    return img.convertToFormat(QImage::Format_RGB32);
}

bool isMask(const QImage& img, int x, int y) {
    return img.pixel(x, y) == maskColour;
}

// A card or back at r: its four corner pixels are transparent, and nothing away
// from the rounded corners is.
void checkMaskedRect(Checker& c, const QImage& img, const QString& what, int x0, int y0, int w,
                     int h) {
    // Pixels within r of two edges at once are exempt from the stray count, one pixel wider than
    // the rounded radius. For example, a radius of 4.2 gives ceil 5 plus 1, so r is 6.
    const int r = static_cast<int>(std::ceil(cornerRadius(w, h))) + 1;
    if (!isMask(img, x0, y0) || !isMask(img, x0 + w - 1, y0) || !isMask(img, x0, y0 + h - 1) ||
        !isMask(img, x0 + w - 1, y0 + h - 1))
        c.fail(what + ": a corner pixel is not the mask colour");
    int stray = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both coordinates must be near an edge. The straight edges between the corners
            // therefore must hold no mask colour.
            bool inCorner = (x < r || x >= w - r) && (y < r || y >= h - r);
            if (!inCorner && isMask(img, x0 + x, y0 + y)) ++stray;
        }
    if (stray) c.fail(what + QString(": %1 mask-coloured pixels inside").arg(stray));
}

// Stops at the first mask-coloured pixel, so each rectangle adds at most one error.
void checkOpaqueRect(Checker& c, const QImage& img, const QString& what, const PictureRect& r) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (isMask(img, r.x + x, r.y + y)) {
                c.fail(what + ": mask-coloured pixel inside");
                return;
            }
}

void checkCardSet(Checker& c, const QDir& dir, const CardSet& set) {
    const QString name = set.file;
    QImage img = loadPicture(c, dir, name);
    if (img.isNull()) return;
    const int w = set.cellW, h = set.cellH;
    // Each card set is a grid of 12 columns by 5 rows of equal cells. A wrong size returns early,
    // because every cell offset below would be wrong.
    if (img.width() != 12 * w || img.height() != 5 * h) {
        c.fail(name + QString(": size %1 x %2, expected %3 x %4")
                          .arg(img.width())
                          .arg(img.height())
                          .arg(12 * w)
                          .arg(5 * h));
        return;
    }
    // Holds one SHA-1 digest per card cell's pixels. A digest that is already present means two
    // cells are pixel-identical.
    std::set<QByteArray> seen;
    // The back, the joker and ranks 2 to 14 in each of 4 suits make 54 cells to check.
    std::vector<int> cards{backCell, jokerCell};
    for (int rank = 2; rank <= 14; ++rank)
        for (int suit = 1; suit <= 4; ++suit) cards.push_back(cardCell(rank, suit));
    for (int cell : cards) {
        // Cells are numbered row by row. For example, cell 25 is column 1, row 2, so x0 = w and y0
        // = 2h.
        const int x0 = (cell % 12) * w, y0 = (cell / 12) * h;
        checkMaskedRect(c, img, name + QString(" cell %1").arg(cell), x0, y0, w, h);
        QImage copy = img.copy(x0, y0, w, h);
        QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(copy.constBits(), copy.sizeInBytes()), QCryptographicHash::Sha1);
        if (!seen.insert(digest).second)
            c.fail(name + QString(" cell %1 repeats a card").arg(cell));
    }
    for (const PictureRect* r :
         {&set.seatTop, &set.seatSide[0], &set.seatSide[1], &set.seatUpper[0], &set.seatUpper[1]})
        checkMaskedRect(c, img, name + QString(" seat back at %1,%2").arg(r->x).arg(r->y), r->x,
                        r->y, r->w, r->h);
    checkOpaqueRect(c, img, name + " forward icon", set.forward);
    checkOpaqueRect(c, img, name + " back icon", set.back);
    checkOpaqueRect(c, img, name + " stop icon", set.stop);
    checkOpaqueRect(c, img, name + " suit symbols",
                    {set.symbolX, set.symbolY, 4 * set.symbolSize, set.symbolSize});
    // the small pictures stay inside the cells that hold no card
    const std::set<int> spare{1, 2, 3, 56, 57, 58};
    // Only the four corner pixels of each small picture are mapped to a cell, as (cy / h) * 12 +
    // cx / w. For example, a corner at (w + 3, 2) falls in cell 1, which is spare.
    for (const PictureRect& r :
         {set.seatTop, set.seatSide[0], set.seatSide[1], set.seatUpper[0], set.seatUpper[1],
          set.forward, set.back, set.stop,
          PictureRect{set.symbolX, set.symbolY, 4 * set.symbolSize, set.symbolSize}}) {
        for (int cy : {r.y, r.y + r.h - 1})
            for (int cx : {r.x, r.x + r.w - 1})
                if (!spare.count((cy / h) * 12 + cx / w))
                    c.fail(name + QString(" small picture at %1,%2 leaves the spare cells")
                                      .arg(r.x)
                                      .arg(r.y));
    }
}

void checkTextures(Checker& c, const QDir& dir) {
    QImage img = loadPicture(c, dir, "5.crd");
    if (img.isNull()) return;
    // The textures lie side by side in one strip. Texture t is the 120 by 100 block starting at x
    // = 120 * (t - 1).
    if (img.width() != 120 * textureCount || img.height() != 100) {
        c.fail(QString("5.crd: size %1 x %2, expected %3 x 100")
                   .arg(img.width())
                   .arg(img.height())
                   .arg(120 * textureCount));
        return;
    }
    for (int t = 1; t <= textureCount; ++t) {
        double sum = 0, sum2 = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) {
                QRgb p = img.pixel(120 * (t - 1) + x, y);
                // Brightness uses the BT.601 luma weights, on the same 0 to 255 scale as the mean
                // limits below.
                double l = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
                sum += l;
                sum2 += l * l;
            }
        // Takes the mean and standard deviation over the 12000 pixels of one tile. std::max keeps
        // a tiny negative rounding result out of sqrt.
        double mean = sum / 12000, spread = std::sqrt(std::max(0.0, sum2 / 12000 - mean * mean));
        // A tile whose brightness varies by under 2 grey levels counts as flat.
        if (spread < 2) c.fail(QString("5.crd texture %1 is flat").arg(t));
        // the table's label colours assume light textures are light and the rest dark
        if (lightTexture(t) && mean < 140)
            c.fail(QString("5.crd texture %1 should be light (mean %2)").arg(t).arg(mean));
        // Light textures need a mean of at least 140 and dark ones at most 125, so a mean in
        // between fails either way.
        if (!lightTexture(t) && mean > 125)
            c.fail(QString("5.crd texture %1 should be dark (mean %2)").arg(t).arg(mean));
        // Tiled, no grid shows; pasted at random, no rim shows.
        const QImage tile = img.copy(120 * (t - 1), 0, 120, 100);
        const TileSeams seams = tileSeams(tile);
        if (!seams.periodic())
            c.fail(QString("5.crd texture %1 is not periodic (edge jumps %2, %3; inner steps %4, "
                           "%5)")
                       .arg(t)
                       .arg(seams.jumpX, 0, 'f', 2)
                       .arg(seams.jumpY, 0, 'f', 2)
                       .arg(seams.stepX, 0, 'f', 2)
                       .arg(seams.stepY, 0, 'f', 2));
        // Only textures that the table pastes at random get the outline test and the rim tone
        // test.
        if (pastedAtRandom(t)) {
            // Pasted as the table pastes its random copies: no outline of
            // the copy stands out from the tiling around it.
            const double contrast =
                rummy::pastedEdgeExcess(tile, {157, 143}, rummy::featheredTextureCopy(tile));
            // The pasted copy's outline may stand out by at most kPasteContrastLimit, measured in
            // mean steps between neighbouring pixels.
            if (contrast > kPasteContrastLimit)
                c.fail(QString("5.crd texture %1: a pasted copy's outline stands out (%2)")
                           .arg(t)
                           .arg(contrast, 0, 'f', 2));
            const auto [all, rim] = tileAndRimTone(tile);
            // The tile's rim tone may differ from the whole tile's tone by at most 3.
            if (std::abs(all - rim) > 3)
                c.fail(QString("5.crd texture %1: rim tone %2, tile tone %3")
                           .arg(t)
                           .arg(rim, 0, 'f', 1)
                           .arg(all, 0, 'f', 1));
        }
    }
}

void checkScroll(Checker& c, const QDir& dir) {
    // These heights are in layout units. The files themselves are drawn scrollScale times larger,
    // and the size check below expects exactly that.
    const int heights[3] = {scrollTopHeight, scrollBodyHeight, scrollBottomHeight};
    QImage parts[3];
    for (int part = 0; part < 3; ++part) {
        QString name = QString("scroll%1.crd").arg(part);
        parts[part] = QImage(dir.filePath(name), "PNG");
        if (parts[part].isNull()) {
            c.fail(name + ": missing or not a picture");
            // Stops at the first missing part, because the layout test below draws all three.
            return;
        }
        if (parts[part].width() != scrollWidth * scrollScale ||
            parts[part].height() != heights[part] * scrollScale)
            c.fail(name + ": wrong size");
    }
    QFile file(dir.filePath("7.crd"));
    if (!file.open(QIODevice::ReadOnly)) {
        c.fail("7.crd: missing");
        return;
    }
    // Each non-blank line must be exactly "x, y" with two integers. Any other line stops the check
    // with one error.
    QList<QByteArray> lines = file.readAll().split('\n');
    QPolygonF outline;
    bool ended = false;
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        QList<QByteArray> xy = line.split(',');
        bool okX = false, okY = false;
        int x = xy.size() == 2 ? xy[0].trimmed().toInt(&okX) : 0;
        int y = xy.size() == 2 ? xy[1].trimmed().toInt(&okY) : 0;
        if (!okX || !okY) {
            c.fail("7.crd: bad line " + QString::fromLatin1(line));
            return;
        }
        outline << QPointF(x, y);
        // The closing 0, 0 pair is kept as the outline's last point, and any lines after it are
        // ignored.
        if (x == 0 && y == 0) {
            ended = true;
            break;
        }
    }
    // Up to 151 pairs are allowed, counting the closing 0, 0.
    if (!ended || outline.size() > 151) c.fail("7.crd: not ended by 0, 0 within 151 pairs");
    // Lay the scroll out as the message box does (body 100 pixels high) and make sure
    // the region cut by the outline shows the pictures, not the window behind them.
    const double body = 100, m = 54, o = 207;
    QPolygonF placed;
    for (QPointF p : outline) {
        double y = p.y();
        // Outline y values up to 54 keep their place. Values from 54 to 207 are squeezed into the
        // 100-pixel body, and values past 207 move up by 53. For example, y 130.5 maps to 54 +
        // 76.5 * 100 / 153 = 104, and y 250 maps to 197.
        double yy = y <= m ? y : (y <= o ? m + (y - m) * body / (o - m) : m + body + (y - o));
        placed << QPointF(p.x(), yy);
    }
    const int totalH = scrollTopHeight + static_cast<int>(body) + scrollBottomHeight;
    // The scene is built at layout size, so each scaled-up part is shrunk into its rectangle with
    // smooth scaling.
    QImage scene = transparentImage(scrollWidth, totalH);
    {
        QPainter g(&scene);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRectF(0, 0, scrollWidth, scrollTopHeight), parts[0]);
        g.drawImage(QRectF(0, scrollTopHeight, scrollWidth, body), parts[1]);
        g.drawImage(QRectF(0, scrollTopHeight + body, scrollWidth, scrollBottomHeight), parts[2]);
    }
    QImage region(scrollWidth, totalH, QImage::Format_Grayscale8);
    // The region starts black everywhere. The polygon is then painted white with winding fill, so
    // the white pixels are those the outline encloses.
    region.fill(0);
    {
        QPainter g(&region);
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::white);
        g.drawPolygon(placed, Qt::WindingFill);
    }
    int inside = 0, holes = 0;
    for (int y = 0; y < totalH; ++y)
        for (int x = 0; x < scrollWidth; ++x)
            if (qGray(region.pixel(x, y)) > 128) {
                ++inside;
                if (qAlpha(scene.pixel(x, y)) < 128) ++holes;
            }
    // The check fails if the outline encloses nothing, or if more than 1 in 100 enclosed pixels
    // are mostly transparent in the scene. For example, 201 holes out of 20000 fails, because
    // 20100 > 20000.
    if (inside == 0 || holes * 100 > inside)
        c.fail(QString("7.crd: %1 of %2 pixels inside the outline show no picture")
                   .arg(holes)
                   .arg(inside));
}

// Runs every check even after failures, so one run lists all problems. The menu pictures' error
// count is added to the total.
int checkAll(const QDir& dir) {
    Checker c;
    for (const CardSet& set : cardSets()) checkCardSet(c, dir, set);
    checkTextures(c, dir);
    checkScroll(c, dir);
    c.errors += checkMenuPictures(dir.path());
    if (c.errors == 0)
        std::printf("make-pictures: all pictures in %s are fine\n", qPrintable(dir.path()));
    return c.errors;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no screen; run headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program name. Check mode therefore means exactly three entries,
    // with "--check" second.
    const bool check = args.size() == 3 && args[1] == "--check";
    if (args.size() != 2 && !check) {
        std::fprintf(stderr, "usage: make-pictures [--check] <program folder>\n");
        return 2;
    }
    // In both modes the folder is the last argument.
    QDir dir(args.last());
    // The folder is created only when writing. In check mode a missing folder is left alone, and
    // each load reports its file as missing.
    if (!dir.exists() && !check && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "make-pictures: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    // Exit codes are 0 when everything passes, 1 when any file fails to write or check, and 2 for
    // a usage error.
    if (check) return checkAll(dir) == 0 ? 0 : 1;
    if (writeAll(dir) != 0) return 1;
    return 0;
}
