// The boxes the table shows over itself: the scroll, the end-of-hand box and
// the score card.
#include <QApplication>

#include "table/form_rum.h"
#include "windows/message_boxes.h"
#include "windows/score_card.h"

namespace rummy {

namespace {

TableFrame frameOf(const FormRum& table, const GameState& state, const QGraphicsPixmapItem* card) {
    TableFrame f;
    const ScreenGeometry& g = table.geometry();
    f.origin = table.viewport()->mapToGlobal(QPoint(0, 0));
    f.width = g.pixelWidth;
    f.height = g.pixelHeight;
    f.meldAreaBottom = state.layout.meldAreaBottom() / g.twipsPerPixelY;
    f.scaleX = g.scaleX;
    f.scaleY = g.scaleY;
    if (card != nullptr && card->isVisible()) {
        f.scoreCardShown = true;
        const QPoint at =
            table.toPixels(static_cast<int>(card->pos().x()), static_cast<int>(card->pos().y()));
        f.scoreCard = QRect(at, card->pixmap().size());
    }
    return f;
}

}  // namespace

void FormRum::showScrollMessage(const std::string& text) {
    boxes_->setProgramFolder(options_.programFolder);
    boxes_->scroll(text, frameOf(*this, state_, nullptr));
}

EndOfHandChoice FormRum::showEndOfHand(const std::string& text, const std::string& title) {
    if (input_.prompt.rfind("Review", 0) == 0) setMessageLabel(kPromptLabel, "");
    const bool cardShown = settings_.prefs.showScoreCard != 0 && scoreCard_->isVisible();
    const EndOfHandChoice choice = boxes_->endOfHand(
        text, title, frameOf(*this, state_, cardShown ? scoreCard_ : nullptr), false);
    processEvents();
    if (choice == EndOfHandChoice::Ok) {
        state_.gamePhase = 0;
        return choice;
    }
    // Review: the table's menu opens where the box's Review button was; the
    // chosen review runs before the box comes back.
    state_.gamePhase = 3;
    setMessageLabel(kPromptLabel, "Choose a menu item to continue");
    hideScoreCard();
    redrawTable(kRedrawHandPile);
    openOptionsMenu(optionsButton_->mapToGlobal(QPoint(optionsButton_->width(), 0)));
    state_.gamePhase = 4;
    setMessageLabel(kPromptLabel, "");
    return choice;
}

void FormRum::drawScoreCard(int mode) {
    setPointer(Pointer::Hourglass);
    const ScoreCardText text = scoreCardText(state_);
    const QImage image = drawScoreCardImage(text, geo_.scaleFont);
    scoreCard_->setPixmap(QPixmap::fromImage(image));
    scoreCard_->setPos(nearestInt(720 * geo_.scaleX), nearestInt(500 * geo_.scaleY));
    scoreCard_->setVisible(true);
    scoreCard_->setZValue(++zTop_ + 1e8);
    setPointer(Pointer::Normal);
    processEvents();
    if (mode != 0) return;
    showMessage("      click to continue", "score card review", MsgIcon::None, MsgButtons::Ok);
    hideScoreCard();
}

void FormRum::hideScoreCard() {
    scoreCard_->setVisible(false);
    scoreCard_->setPixmap(QPixmap());
}

}  // namespace rummy
