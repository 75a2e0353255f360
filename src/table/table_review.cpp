// The table's side of the reviews and of saved hands: the replay panel, a
// card control's place, the hand spread, the discard pile listing and the
// name dialog.
#include <QDir>
#include <exception>
#include <new>

#include "replay/hand_names.h"
#include "storage/error_kinds.h"
#include "storage/error_report.h"
#include "table/form_rum.h"
#include "table/replay_frame.h"
#include "windows/form_rum_l.h"
#include "windows/form_save2.h"
#include "windows/message_boxes.h"

namespace rummy {

// Failures of the card animation, the face-up hands and the back layout are
// told in their own shapes; the table then goes on.
void FormRum::glideCard(int control, int left, int top, int steps) {
    // Only `std::bad_alloc` is caught, so any other failure of the glide leaves this method. After
    // the message, `placeCard` puts the card straight at (`left`, `top`), so it still ends where
    // the glide would have taken it.
    try {
        glideFrames(control, left, top, steps);
    } catch (const std::bad_alloc&) {
        showMessage(animationMemoryMessage(10), std::string(kNobodysPerfectTitle),
                    MsgIcon::Critical, MsgButtons::Ok);
        placeCard(control, left, top);
    }
}

void FormRum::misscrn(int player) {
    try {
        layOutFaceUp(player);
    } catch (...) {
        // Any exception is caught here and sorted by `classifyError` into a number and a
        // description. These are reported together with 20 and the procedure's name. The table
        // goes on with whatever part of the face-up layout was done.
        const ErrorKind kind = classifyError(std::current_exception());
        showMessage(procedureErrorMessage(kind.number, kind.description, 20, kInMisscrn),
                    std::string(kNobodysPerfectTitle), MsgIcon::Critical, MsgButtons::Ok);
    }
}

void FormRum::newbackcolor() {
    try {
        layOutBacks();
    } catch (const std::bad_alloc&) {
        // The `bad_alloc` handler must stay ahead of `catch (...)`, or memory failures would get
        // the font hint below instead of the memory message.
        showMessage(animationMemoryMessage(5), std::string(kNobodysPerfectTitle), MsgIcon::Critical,
                    MsgButtons::Ok);
    } catch (...) {
        const ErrorKind kind = classifyError(std::current_exception());
        showMessage(newBackColorErrorMessage(kind.number, kind.description, 5),
                    "This is sometimes caused by using large screen FONTS.", MsgIcon::Information,
                    MsgButtons::Ok);
    }
}

void FormRum::buildReplayFrame() {
    replayFrame_ = new ReplayFrame3D(input_, viewport());
}

void FormRum::placeReplayFrame() {
    // Called before `buildReplayFrame`, or with no frame, this does nothing.
    if (replayFrame_ == nullptr) return;
    // `scaleTo` sets the panel's place in table pixels first. Adding `toPixels(0, 0)` then shifts
    // it by the table's own offset: with the table's corner at (80, 0), a panel at (10, 20) goes
    // to (90, 20).
    replayFrame_->scaleTo(geo_);
    // The panel's place is in table pixels; the table may stand centred.
    replayFrame_->move(replayFrame_->pos() + toPixels(0, 0));
    const PictureSet* set = pictureSetFor(pictures_.width, settings_.prefs.cardSize);
    // When no picture set matches the current picture width and card size, the panel keeps the
    // icons it already had.
    if (set != nullptr)
        replayFrame_->setIcons(
            QDir(options_.programFolder).filePath(QString::fromLatin1(set->file)),
            replayIconsFor(pictures_.width, settings_.prefs.cardSize));
}

void FormRum::showReplayPanel(bool shown) {
    if (replayFrame_ == nullptr) return;
    // The shown state is recorded in `input_` even when the panel is being hidden.
    input_.replayShown = shown;
    if (!shown) {
        replayFrame_->setVisible(false);
        return;
    }
    replayFrame_->setToolTipsOn(settings_.prefs.toolTipsOn != 0);
    replayFrame_->setVisible(true);
    // Raised so that the cards do not cover it; `processEvents` lets it paint before the caller
    // goes on.
    replayFrame_->raise();
    processEvents();
}

void FormRum::setReplayBar(int value) {
    if (replayFrame_ != nullptr) replayFrame_->setBar(value);
}

bool FormRum::cardShown(int control) {
    const auto* item = cardItem(control);
    return item != nullptr && item->isVisible();
}

TablePoint FormRum::cardPlace(int control) {
    const auto* item = cardItem(control);
    // An unknown control gives a default-constructed `TablePoint`.
    if (item == nullptr) return {};
    // The item's position can be fractional; `lround` takes the nearest pixel, so 12.5 becomes 13.
    return {static_cast<int>(std::lround(item->pos().x())),
            static_cast<int>(std::lround(item->pos().y()))};
}

void FormRum::setHandSpread(int positions) {
    // Zero or a negative count becomes 1. The F-key labels are placed again because their places
    // follow the spread.
    handSpread_ = std::max(positions, 1);
    placeFKeyLabels();
}

void FormRum::showDiscardPile() {
    FormRumL window(state_, geo_, options_.programFolder, this);
    // In autoplay the window is answered with `Accepted` later, so `exec` does not wait for a
    // player.
    if (options_.autoplay) boxes_->answerLater(&window, QDialog::Accepted);
    window.exec();
}

std::string FormRum::askHandName(HandDialog mode) {
    FormSave2 dialog(mode, options_.savedGamesFolder.toStdString(), geo_, *boxes_, this);
    // In autoplay the dialog is rejected. Whatever name it holds then is still trimmed and
    // returned.
    if (options_.autoplay) boxes_->answerLater(&dialog, QDialog::Rejected);
    dialog.exec();
    return trimmedName(dialog.chosenName().toStdString());
}

}  // namespace rummy
