/*
 * Builds a fixed-size message dialog that sits over the card table: a word-wrapped plain-text
 * label with Review and OK buttons to its right. The constructor sizes the label to the text,
 * grows the box and moves the buttons to match. It then places the box just right of the score
 * card when one is shown and clamps it inside the table frame. OK accepts; Review ends the dialog
 * with kReview.
 */
#include "windows/form_rum_g.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "windows/window_fit.h"

namespace rummy {

namespace {
// Converts twips to pixels at 15 twips per pixel; px(4890) is 326.
int px(double twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}
}  // namespace

FormRumG::FormRumG(const QString& text, const QString& title, const TableFrame& frame,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    const double sx = frame.scaleX;
    const double sy = frame.scaleY;
    setWindowTitle(title);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(std::max(8, static_cast<int>(std::lround(9.75 * 96 / 72 * sx))));
    setFont(f);

    int left = frame.scoreCardShown ? frame.scoreCard.right() + 1 + px(100 * sx) : px(3345 * sx);
    int top = px(2715 * sy);
    int width = px(4890 * sx);

    review_ = new QPushButton(QStringLiteral("&Review"), this);
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    QRect reviewRect(px(3960 * sx), px(240 * sy), px(750 * sx), px(375 * sy));
    QRect okRect(px(3960 * sx), px(720 * sy), px(750 * sx), px(375 * sy));

    label_ = new QLabel(this);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    label_->setText(text);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QRect labelRect(px(240 * sx), px(120 * sy), px(3285 * sx), px(225 * sy));

    // A text wider than the label widens the box on both sides; a taller
    // one lengthens it upwards and downwards alike.
    const QFontMetrics fm(f);
    // The text is measured wrapped at the label's width with an unbounded height; it comes out
    // wider only when a single word does not fit on a line.
    const QRect textRect =
        fm.boundingRect(QRect(0, 0, labelRect.width(), 100000), Qt::TextWordWrap, text);
    const int d = textRect.width() - labelRect.width();
    if (d > 0) {
        labelRect.setWidth(labelRect.width() + d);
        width += d;
        left -= d / 2;
        reviewRect.translate(d, 0);
        okRect.translate(d, 0);
    }
    const int e = textRect.height() - labelRect.height();
    if (e > 0) {
        labelRect.setHeight(labelRect.height() + e);
        top -= e / 2;
        reviewRect.translate(0, e);
        okRect.translate(0, e);
    }
    const int height = std::max(labelRect.bottom(), okRect.bottom()) + 1 + px(240 * sy);
    // With a score card shown, the centring shift from above is dropped and the box stays just
    // right of the card.
    if (frame.scoreCardShown) left = frame.scoreCard.right() + 1 + px(100 * sx);
    if (left + width > frame.width) left = frame.width - width;
    left = std::max(left, 0);
    top = std::max(top, 0);

    label_->setGeometry(labelRect);
    review_->setGeometry(reviewRect);
    ok_->setGeometry(okRect);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    review_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(review_, &QPushButton::clicked, this, [this] { done(kReview); });
    setFixedSize(width, height);
    shrinkToRoom(this);
    // tableRect_ is taken after shrinkToRoom, so it holds the final size, in table coordinates.
    tableRect_ = QRect(left, top, this->width(), this->height());
    move(frame.origin + QPoint(left, top));
    keepInRoom(this);
}

void FormRumG::setReviewEnabled(bool on) {
    review_->setEnabled(on);
}

}  // namespace rummy
