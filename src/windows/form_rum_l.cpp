/*
 * Builds the modal discard-pile window: a heading, a boxed plain-text listing and a continue
 * button, placed from design twips times the screen's font scale, with the window widened when the
 * heading would not fit. The listing text and the place of every suit symbol come from
 * discardPileListing; each symbol is a small picture cut from a card picture file chosen by table
 * width, set just right of its column's measured edge on its row. Once laid out, the window is
 * shrunk to the screen's room, set over the parent at a scaled offset and kept inside the room.
 */
#include "windows/form_rum_l.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <cmath>

#include "table/card_pictures.h"
#include "windows/window_fit.h"

namespace rummy {

namespace {

// Twips to whole pixels, rounded to the nearest pixel rather than truncated.
int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QFont courier(double points, bool bold, double scale) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setBold(bold);
    // Points become pixels at 96 per inch, then scale; for example 9 points at scale 1 gives 12
    // px, while scale 0.5 gives 6 px, which is raised to the 7 px floor.
    f.setPixelSize(std::max(7, static_cast<int>(std::lround(points * 96 / 72 * scale))));
    return f;
}

}  // namespace

// Each bound is inclusive: a width of 700 takes the first file, 800 the second (cells of 11 px
// starting at 670, 422), and anything wider than 1400 takes the last.
SuitSymbolCells suitSymbolCellsFor(int w) {
    if (w <= 700) return {"64.crd", 9, 530, 337};
    if (w <= 900) return {"8.crd", 11, 670, 422};
    if (w <= 1100) return {"1.crd", 13, 850, 540};
    if (w <= 1400) return {"12.crd", 15, 1060, 673};
    return {"16.crd", 22, 1340, 844};
}

FormRumL::FormRumL(const GameState& state, const ScreenGeometry& g, const QString& programFolder,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FormRumL"));
    setWindowTitle(QStringLiteral("Discard Pile"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    const double sf = g.scaleFont;
    setFont(courier(8.25, false, sf));

    labelPlayer_ = new QLabel(this);
    labelPlayer_->setObjectName(QStringLiteral("LabelPlayer"));
    labelPlayer_->setFont(courier(9, true, sf));
    labelHand_ = new QLabel(this);
    labelHand_->setObjectName(QStringLiteral("LabelHand"));
    labelHand_->setFont(courier(9, false, sf));
    labelHand_->setFrameShape(QFrame::Box);
    labelHand_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelHand_->setTextFormat(Qt::PlainText);
    labelHand_->setWordWrap(true);
    labelHand_->setIndent(0);
    labelHand_->setMargin(0);
    continue_ = new QPushButton(QStringLiteral("&Click To Continue"), this);
    continue_->setObjectName(QStringLiteral("CommandContinue"));
    QFont buttonFont(QStringLiteral("Sans Serif"));
    buttonFont.setPixelSize(std::max(7, static_cast<int>(std::lround(8.25 * 96 / 72 * sf))));
    continue_->setFont(buttonFont);
    continue_->setDefault(true);
    continue_->setAutoDefault(true);
    connect(continue_, &QPushButton::clicked, this, &QDialog::accept);

    // Design places (twips) times scaleFont.
    QRect hand(0, px(480 * sf), px(2265 * sf), px(2955 * sf));
    QRect head(px(60 * sf), px(120 * sf), px(2205 * sf), px(300 * sf));
    QRect button(px(300 * sf), px(3525 * sf), px(1665 * sf), px(375 * sf));
    int width = hand.width() + px(100 * sf);
    // bottom() is the last pixel row inside the rectangle, so one is added before the bottom
    // margin.
    const int height = button.bottom() + 1 + px(120 * sf);

    labelPlayer_->setText(QStringLiteral("Discard Pile Cards"));
    const QFontMetrics headMetrics(labelPlayer_->font());
    // The heading is measured with a leading blank, plus the left margin counted on both sides.
    const int headWidth =
        headMetrics.horizontalAdvance(QStringLiteral(" Discard Pile Cards")) + 2 * head.left();
    // When the heading is wider, the window grows and the listing and the button keep px(200) less
    // than it; this px(200) is not multiplied by the scale.
    if (headWidth > width) {
        width = headWidth + px(200);
        hand.setWidth(width - px(200));
        button.setWidth(width - px(200));
    }

    // Column right edges and the line height, measured in the listing font.
    const QFontMetrics m(labelHand_->font());
    const int inset = labelHand_->frameWidth();
    // rightEdge[k-1] is the width of the probe up to column k's number: "  1" for the first
    // column, "  1    2" for the second, and so on. In the fixed-pitch font this falls where each
    // column's rank ends, and the symbol is set just after it.
    int rightEdge[kPileListColumns];
    QString probe = QStringLiteral("  1");
    rightEdge[0] = m.horizontalAdvance(probe);
    for (int k = 2; k <= kPileListColumns; ++k) {
        probe += QStringLiteral("    ") + QString::number(k);
        rightEdge[k - 1] = m.horizontalAdvance(probe);
    }
    const int lineHeight = m.lineSpacing();

    listing_ = discardPileListing(state);
    // Each row ends with LF CR; shown here as one line break, every row
    // starting one blank in from the frame.
    QStringList rows = QString::fromStdString(listing_.text).split(QStringLiteral("\n\r"));
    for (int r = 1; r < rows.size(); ++r)
        if (rows[r].startsWith(QLatin1Char(' '))) rows[r].remove(0, 1);
    while (!rows.isEmpty() && rows.back().isEmpty()) rows.pop_back();
    labelHand_->setText(rows.join(QLatin1Char('\n')));

    const int textWidth =
        QFontMetrics(continue_->font()).horizontalAdvance(QStringLiteral("Click To Continue")) + 24;
    // The button must fit its caption plus 24 px; when it is narrower, it is widened to that,
    // capped at the window width, and centred.
    if (button.width() < textWidth) {
        button.setLeft(std::max(0, (width - textWidth) / 2));
        button.setWidth(std::min(textWidth, width));
    }
    labelPlayer_->setGeometry(head);
    labelHand_->setGeometry(hand);
    continue_->setGeometry(button);
    setFixedSize(width, height);

    // The symbols: cut from the picture file that suits the table width.
    const SuitSymbolCells cells = suitSymbolCellsFor(g.pixelWidth);
    // Only the strip of the four symbols is read from the picture.
    QImageReader reader(QDir(programFolder).filePath(QString::fromLatin1(cells.file)));
    // Only the four cells lying side by side from (x, y) are decoded.
    reader.setClipRect(QRect(cells.x, cells.y, 4 * cells.size, cells.size));
    const QImage strip = reader.read();
    // When the picture cannot be read, the listing still shows, but without symbols.
    if (!strip.isNull()) {
        const QImage masked = maskedImage(strip);
        // Slot 0 stays empty, so suit numbers 1 to 4 index the array directly.
        QPixmap suit[5];
        for (int k = 1; k <= 4; ++k)
            suit[k] =
                QPixmap::fromImage(masked.copy((k - 1) * cells.size, 0, cells.size, cells.size));
        for (const PileListing::Symbol& s : listing_.symbols) {
            auto* l = new QLabel(this);
            l->setPixmap(suit[s.suit]);
            l->setFixedSize(cells.size, cells.size);
            const int x = hand.left() + inset + rightEdge[s.column] + 1;
            // The symbol sits 0.3 of a line below its row's top; with a 14 px line, row 2 gives
            // lround(32.2), which is 32 px below the frame's inner edge.
            const int y =
                hand.top() + inset + static_cast<int>(std::lround(lineHeight * (s.row + 0.3)));
            l->move(x, y);
            symbols_.push_back(l);
        }
    }

    // The window is shrunk to fit first, then placed relative to the parent, then kept in the
    // room, so the final check sees the final size and place.
    shrinkToRoom(this);
    if (parent != nullptr) {
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
        move(origin + QPoint(px(160 * g.scaleX), px(560 * g.scaleY)));
    }
    keepInRoom(this);
}

}  // namespace rummy
