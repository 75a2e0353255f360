#include "windows/message_boxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "windows/form_rum_g.h"
#include "windows/form_scroll.h"

namespace rummy {

void MessageBoxes::answerLater(QDialog* dialog, int result) const {
    if (!autoplay_) return;
    QPointer<QDialog> d(dialog);
    QTimer::singleShot(delayMs_, dialog, [d, result] {
        if (d) d->done(result);
    });
}

MsgAnswer MessageBoxes::show(const std::string& text, const std::string& title, MsgIcon icon,
                             MsgButtons buttons) {
    QMessageBox box(table_);
    if (fontScale_ > 1.0) {
        // 8.25 points at 640 x 480, grown as the table's own labels grow.
        QFont f = box.font();
        f.setPixelSize(static_cast<int>(std::lround(8.25 * fontScale_ * 96.0 / 72.0)));
        box.setFont(f);
    }
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    switch (icon) {
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            first = QMessageBox::Yes;
            break;
    }
    box.setDefaultButton(first);
    if (autoplay_) {
        QPointer<QMessageBox> b(&box);
        QTimer::singleShot(delayMs_, &box, [b, first] {
            if (b) b->button(first)->click();
        });
    }
    const int result = box.exec();
    switch (result) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        default:
            break;
    }
    // A box closed by its close box answers like Cancel / No.
    if (box.clickedButton() == nullptr) {
        if (buttons == MsgButtons::YesNo) return MsgAnswer::No;
        if (buttons == MsgButtons::OkCancel) return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}

void MessageBoxes::scroll(const std::string& text, const TableFrame& frame) {
    FormScroll box(QString::fromStdString(text), frame, folder_, table_);
    answerLater(&box, QDialog::Accepted);
    box.exec();
}

EndOfHandChoice MessageBoxes::endOfHand(const std::string& text, const std::string& title,
                                        const TableFrame& frame, bool reviewEnabled) {
    FormRumG box(QString::fromStdString(text), QString::fromStdString(title), frame, table_);
    box.setReviewEnabled(reviewEnabled);
    answerLater(&box, QDialog::Accepted);
    return box.exec() == FormRumG::kReview ? EndOfHandChoice::Review : EndOfHandChoice::Ok;
}

}  // namespace rummy
