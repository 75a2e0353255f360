// The boxes the table shows over itself: the scroll, the end-of-hand box and
// the score card.
#include <QApplication>
#include <algorithm>

#include "core/cards.h"
#include "core/game_phase.h"
#include "core/pile_spacing.h"
#include "table/form_rum.h"
#include "windows/message_boxes.h"
#include "windows/score_card.h"

namespace rummy {

namespace {

// Describes the table to the message boxes: the global screen point of table point 0,0, the
// table's size in pixels, the meld area bottom in pixels, and the scale factors. The score card's
// rectangle is included only when a visible card item is given. The meld area bottom is converted
// by integer division, so it is truncated.
TableFrame frameOf(const FormRum& table, const GameState& state, const QGraphicsPixmapItem* card) {
    TableFrame f;
    const ScreenGeometry& g = table.geometry();
    f.origin = table.viewport()->mapToGlobal(table.toPixels(0, 0));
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
    // rfind at position 0 tests whether the prompt starts with "Review".
    if (input_.prompt.rfind("Review", 0) == 0) setMessageLabel(kPromptLabel, "");
    // The card is reported only when the preference is on and it is showing.
    const bool cardShown = settings_.prefs.showScoreCard != 0 && scoreCard_->isVisible();
    const EndOfHandChoice choice = boxes_->endOfHand(
        text, title, frameOf(*this, state_, cardShown ? scoreCard_ : nullptr), true);
    // The timing callback is optional and is called only when set.
    if (options_.timingMark) options_.timingMark("end-of-hand OK");
    processEvents();
    // Any choice other than Ok is handled as Review.
    if (choice == EndOfHandChoice::Ok) return choice;
    // Review: the table's menu opens where the box's Review button was; the
    // chosen review runs before the box comes back.
    setMessageLabel(kPromptLabel, "Choose a menu item to continue");
    hideScoreCard();
    redrawTable(kRedrawHandPile);
    // The menu's point is the top-right corner of the options button, in screen coordinates.
    openOptionsMenu(optionsButton_->mapToGlobal(QPoint(optionsButton_->width(), 0)));
    setMessageLabel(kPromptLabel, "");
    return choice;
}

void FormRum::drawScoreCard(int mode) {
    setPointer(Pointer::Hourglass);
    const ScoreCardText text = scoreCardText(state_);
    const QImage image = drawScoreCardImage(text, geo_.scaleFont);
    scoreCard_->setPixmap(QPixmap::fromImage(image));
    // The position is in design twips, scaled: at scale 1.6 it is 1152, 800.
    scoreCard_->setPos(nearestInt(720 * geo_.scaleX), nearestInt(500 * geo_.scaleY));
    scoreCard_->setVisible(true);
    // The 1e8 offset puts the card above the ordinary stacking values taken from zTop_.
    scoreCard_->setZValue(++zTop_ + 1e8);
    setPointer(Pointer::Normal);
    processEvents();
    // Mode 0 waits for the player's click and then hides the card; other modes leave it shown.
    if (mode != 0) return;
    showMessage("      click to continue", "score card review", MsgIcon::None, MsgButtons::Ok);
    hideScoreCard();
}

void FormRum::hideScoreCard() {
    scoreCard_->setVisible(false);
    // Clearing the pixmap drops the image as well as hiding the card.
    scoreCard_->setPixmap(QPixmap());
}

}  // namespace rummy

namespace rummy {

void FormRum::restoreTable(const std::function<void()>& showMainMenu) {
    input_.menuRequest = false;
    // The caption is copied first and set again last, so whatever the steps in between leave in it
    // is replaced.
    const std::string knockCaption = input_.knockCaption;
    setPointer(Pointer::Normal);
    if (voiceOn()) playSound(0, 2200);
    // A negative pool speed means none is set yet and takes the preference; otherwise the smaller
    // of the two is kept.
    poolSpeed_ = poolSpeed_ < 0 ? settings_.prefs.moveSpeed
                                : std::min(poolSpeed_, settings_.prefs.moveSpeed);
    hideScoreCard();

    // An empty callback skips the main menu.
    if (showMainMenu) showMainMenu();

    paintTexture();
    show();
    processEvents();
    // A window that changed size meanwhile is laid out for its new size,
    // the hand with it.
    // (newbackcolor runs first there, so a card size changed in the
    // preferences is laid out too.)
    if (!followWindowSize()) layOutHandAgain();
    setKnockCaption(knockCaption);
}

void FormRum::layOutHandAgain() {
    newbackcolor();
    redrawTable(kRedrawMelds);
    // The pile again from the bottom card to the top.
    const int N = state_.totalCards;
    const bool spread = settings_.rules.pickFromPile != 0;
    const bool jokers = settings_.rules.useJokers != 0;
    const TablePoint pile = discardPilePosition();
    // Runs from the bottom card, at deck index N, up to the top, never below index 1, so each
    // later card is raised over the one before. The offset N - idx spaces them out: with N 52 and
    // discardTop 50, indexes 52, 51 and 50 take places 0, 1 and 2.
    for (int idx = N; idx >= state_.discardTop && idx >= 1; --idx) {
        // Indexes past the deck and empty codes of 0 are skipped.
        if (idx >= static_cast<int>(state_.deck.size())) continue;
        const int code = state_.deck[static_cast<size_t>(idx)];
        if (code == 0) continue;
        const int c = cardImageIndex(codeRank(code), codeSuit(code), codePack(code), jokers);
        const int x = pileCardLeft(state_.layout, pile.left, N - idx, spread);
        if (auto* item = cardItem(c)) {
            item->setPos(x, pile.top);
            // When the pile is not spread, only the top card and the one under it are shown.
            if (spread || idx <= state_.discardTop + 1) item->setVisible(true);
            raise(item);
        }
    }
    if (state_.gamePhase == kPhaseReviewInHand)
        redrawTable(kRedrawAll5, 1);
    else if (state_.gamePhase == kPhaseAfterEndOfHand)
        redrawTable(kRedrawAll5, 0);
    else
        redrawTable(kRedrawAll, 1);
    // Seat 0 is skipped; bit p of layOffDone chooses between misscrn and redrawing that seat's
    // backs.
    for (int p = 1; p < state_.players; ++p) {
        if ((state_.layOffDone & (1 << p)) != 0)
            misscrn(p);
        else
            redrawTable(kRedrawBacks, p);
    }
}

void FormRum::setScoreHeading(const std::string& heading) {
    scoreHeading_ = heading;
    setLabelText(scoreLabel_[0], heading);
    // An empty heading hides the label.
    scoreLabel_[0]->setVisible(!heading.empty());
}

}  // namespace rummy
