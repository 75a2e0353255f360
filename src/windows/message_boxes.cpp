/*
 * Shows the game's modal boxes over the table widget and turns their outcomes into the game's
 * answer types. show builds a QMessageBox with the requested icon and buttons, grows its font by
 * fontScale_, makes an overlong text scroll, keeps the box in the screen's room and, under
 * autoplay, clicks the default button after delayMs_. scroll and endOfHand run their own dialogs
 * and use answerLater to answer themselves the same way. Every call blocks in exec until its box
 * closes.
 */
#include "windows/message_boxes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <cmath>

#include "windows/form_rum_g.h"
#include "windows/form_scroll.h"
#include "windows/window_fit.h"

namespace rummy {

// Does nothing without autoplay. The timer is tied to the dialog and the QPointer is checked as
// well, so a dialog destroyed before the delay is never touched. done(result) ends the dialog's
// exec with that result.
void MessageBoxes::answerLater(QDialog* dialog, int result) const {
    if (!autoplay_) return;
    QPointer<QDialog> d(dialog);
    QTimer::singleShot(delayMs_, dialog, [d, result] {
        if (d) d->done(result);
    });
}

namespace {

// A text taller than the screen's room scrolls inside the box, so that the
// box and its buttons stay on the screen.
void fitLongText(QMessageBox& box) {
    // Finds QMessageBox's own text label by its object name; if the label is absent, the box is
    // left unchanged.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || box.layout() == nullptr) return;
    const QSize room = clientRoom(true);
    // Within the box's own limit for its width (the screen's width less 480,
    // at most 1000; the whole width of a small screen).
    const int screenWidth =
        box.screen() != nullptr ? box.screen()->availableGeometry().width() : room.width();
    // For example, a 1920-wide screen allows min(1440, 1000) = 1000, while a 1024-wide screen
    // allows all 1024.
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    // Subtracts 160 from the narrower of the room and the box limit, so a limit of 1000 gives 840
    // pixels for the text.
    const int textWidth = std::min(room.width(), boxLimit) - 160;
    // Height of the text word-wrapped at that width (at least 100), measured in an effectively
    // unbounded rectangle.
    const int textHeight = label->fontMetrics()
                               .boundingRect(QRect(0, 0, std::max(100, textWidth), 1000000),
                                             Qt::TextWordWrap, label->text())
                               .height();
    // Room for the buttons, the margins and the frame.
    const int most = room.height() - 4 * label->fontMetrics().height() - 60;
    if (textHeight <= most) return;
    // replaceWidget returns the layout item that held the label, and that item is deleted; the
    // label itself moves into the scroll area.
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    delete box.layout()->replaceWidget(label, scroll);
    label->setWordWrap(true);
    scroll->setWidget(label);
    // Width is the text plus the scroll bar and 4 pixels; height is the room left, at least 40.
    scroll->setFixedSize(std::max(100, textWidth) + bar + 4, std::max(40, most));
}

}  // namespace

MsgAnswer MessageBoxes::show(const std::string& text, const std::string& title, MsgIcon icon,
                             MsgButtons buttons) {
    QMessageBox box(table_);
    // Only grows the font: a scale of 1 or less keeps the style's font.
    if (fontScale_ > 1.0) {
        // 8.25 points at 640 x 480, grown as the table's own labels grow.
        QFont f = box.font();
        // Converts points to pixels at 96 per 72. A scale of 1.5 gives 8.25 * 1.5 * 4/3 = 16.5,
        // rounded to 17.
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
            // Escape answers Cancel for OkCancel and No for YesNo.
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            first = QMessageBox::Yes;
            break;
    }
    // Yes for YesNo, Ok for the others; autoplay clicks this same button.
    box.setDefaultButton(first);
    fitLongText(box);
    // Inside the screen's room once the box has placed itself.
    QTimer::singleShot(0, &box, [&box] { keepInRoom(&box); });
    if (autoplay_) {
        QPointer<QMessageBox> b(&box);
        QTimer::singleShot(delayMs_, &box, [b, first] {
            // Clicks the default button, which ends exec as a user's click would.
            if (b) b->button(first)->click();
        });
    }
    const int result = box.exec();
    // exec returns the clicked standard button; Ok and any other value fall through.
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
    // Under autoplay the scroll box accepts itself after the delay.
    answerLater(&box, QDialog::Accepted);
    box.exec();
}

EndOfHandChoice MessageBoxes::endOfHand(const std::string& text, const std::string& title,
                                        const TableFrame& frame, bool reviewEnabled) {
    FormRumG box(QString::fromStdString(text), QString::fromStdString(title), frame, table_);
    box.setReviewEnabled(reviewEnabled);
    answerLater(&box, QDialog::Accepted);
    // Review only when the dialog returns kReview; any other result, including autoplay's
    // Accepted, gives Ok.
    return box.exec() == FormRumG::kReview ? EndOfHandChoice::Review : EndOfHandChoice::Ok;
}

}  // namespace rummy
