// What the table shows beyond the cards themselves: the keyboard's cursor on
// the hand with the marked cards, its cursor over the melds (or down the
// discard pile), the marker of the player to move, each computer seat's card
// count and the hand's knock value beside the Knock button. They are drawn
// over the cards from the state and the keys' record at every poll and never
// move a card.
#include <QLabel>
#include <algorithm>
#include <string>

#include "core/game_phase.h"
#include "engine/keyboard_play.h"
#include "melds/meld_entry.h"
#include "table/form_rum.h"

namespace rummy {

namespace {

constexpr double kMarkZ = 9e7;  // over the cards, under the labels and boxes

QGraphicsRectItem* addMark(QGraphicsScene& scene, QColor colour, double width, double z) {
    auto* item = scene.addRect(0, 0, 1, 1, QPen(colour, width));
    item->setZValue(z);
    item->setVisible(false);
    return item;
}

}  // namespace

void FormRum::setUpMarks() {
    const double pen = 3.0 * geo_.twipsPerPixelX;
    handCursor_ = addMark(scene_, QColor(255, 215, 0), pen, kMarkZ + 2);
    tableCursor_ = addMark(scene_, QColor(0, 200, 255), pen, kMarkZ + 2);
    turnMarker_ = addMark(scene_, QColor(255, 215, 0), pen, 1e8 - 1);
    turnMarker_->setBrush(QColor(255, 215, 0, 90));
    const double sf = geo_.scaleFont;
    for (auto*& label : countLabel_) {
        label = makeLabel(9.75 * sf, true, false, QStringLiteral("Times New Roman"));
        label->setVisible(false);
    }
    knockValue_ = new QLabel(this);
    knockValue_->setAttribute(Qt::WA_TransparentForMouseEvents);
    knockValue_->setVisible(false);
}

void FormRum::placeRect(QGraphicsRectItem* item, const QRectF& r) {
    const double pad = 2.0 * geo_.twipsPerPixelX;
    item->setRect(r.adjusted(-pad, -pad, pad, pad));
    item->setVisible(true);
}

void FormRum::refreshMarks() {
    if (handCursor_ == nullptr) return;
    const bool playing = game_ != nullptr && state_.gamePhase == kPhasePlaying;
    const bool humanToMove = playing && !game_->inputLocked && !input_.replayShown &&
                             !input_.reviewRunning && state_.currentPlayer == state_.humanPlayer();
    const int human = state_.humanPlayer();
    const bool jokers = settings_.rules.useJokers != 0;
    auto controlOfSlot = [&](int slot) {
        return cardImageIndex(state_.handRank(human, slot), state_.handSuit(human, slot),
                              state_.handPack(human, slot), jokers);
    };
    auto cardRect = [&](int control) {
        const QGraphicsPixmapItem* card = cardItem(control);
        return card != nullptr && card->isVisible() ? card->sceneBoundingRect() : QRectF();
    };

    // The hand cursor, once a key has moved it, and the marked cards.
    handCursor_->setVisible(false);
    tableCursor_->setVisible(false);
    if (playing) pruneMarks(input_, *game_);
    const auto& marked = input_.keys.marked;
    while (markItems_.size() < marked.size())
        markItems_.push_back(
            addMark(scene_, QColor(0, 120, 255), 4.0 * geo_.twipsPerPixelX, kMarkZ + 1));
    for (size_t i = 0; i < markItems_.size(); ++i) {
        const QRectF r = i < marked.size() && playing ? cardRect(marked[i]) : QRectF();
        if (r.isEmpty()) {
            markItems_[i]->setVisible(false);
        } else {
            // A wider frame than the cursor's, so that a marked card under
            // the cursor shows both.
            const double pad = 4.0 * geo_.twipsPerPixelX;
            placeRect(markItems_[i], r.adjusted(-pad, -pad, pad, pad));
        }
    }
    if (humanToMove && keysUsed_) {
        const int slot = cursorSlot(input_, *game_);
        const QRectF r = slot != 0 ? cardRect(controlOfSlot(slot)) : QRectF();
        if (!r.isEmpty()) placeRect(handCursor_, r);
        // Over a meld: the bounds of its cards; down the pile: that card.
        QRectF over;
        if (drawExpected(input_) && settings_.rules.pickFromPile != 0 && !state_.discardEmpty()) {
            const int position =
                std::min(state_.totalCards, state_.discardTop + input_.keys.pileDepth);
            over = cardRect(codeImageIndex(state_.deck[static_cast<size_t>(position)], jokers));
        } else if (input_.keys.meld >= 1 && input_.keys.meld <= state_.meldCount) {
            const std::string& meld = state_.meldTable[static_cast<size_t>(input_.keys.meld)];
            size_t c = 0;
            for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len))
                over = over.united(cardRect(codeImageIndex(entryCardCode(meld, c), jokers)));
        }
        if (!over.isEmpty()) placeRect(tableCursor_, over);
    }

    // Whose turn, and what each computer seat holds.
    const bool shown = playing && settings_.extras.showTurnAndCounts;
    turnMarker_->setVisible(false);
    for (int seat = 0; seat < kSeats; ++seat)
        countLabel_[static_cast<size_t>(seat)]->setVisible(false);
    if (shown) {
        for (int p = 1; p < state_.players; ++p) {
            const int seat = seatOfPlayer(state_.players, p);
            if (seat < 0) continue;
            const auto* name = nameLabel_[static_cast<size_t>(seat)];
            if (!name->isVisible()) continue;
            auto* count = countLabel_[static_cast<size_t>(seat)];
            const int cards = state_.cardsInHand(p);
            setLabelText(count, std::to_string(cards) + (cards == 1 ? " card" : " cards"));
            count->setBrush(nameColour_);
            const QRectF n = name->sceneBoundingRect();
            const double w = count->sceneBoundingRect().width();
            const double gap = 120 * geo_.scaleX;
            // Beside the name: on its left, or on its right where the left has no room.
            const double left = n.left() - gap - w >= 0 ? n.left() - gap - w : n.right() + gap;
            moveItem(count, left, n.bottom() - count->sceneBoundingRect().height());
            count->setVisible(true);
            if (p == state_.currentPlayer) placeRect(turnMarker_, n);
        }
        if (state_.currentPlayer == human) {
            const auto* prompt = messageLabel_[5];
            if (prompt->isVisible() && !prompt->text().isEmpty())
                placeRect(turnMarker_, prompt->sceneBoundingRect());
        }
    }

    // The knock value beside the Knock button.
    const bool knockShown = shown && knockButton_->isVisible();
    if (knockShown) {
        const QString text = QStringLiteral("Knock at %1 or less").arg(state_.knockThreshold);
        const QString style =
            QStringLiteral("color: %1; background: transparent;").arg(labelColour_.name());
        if (knockValue_->text() != text || knockValue_->styleSheet() != style ||
            knockValue_->font() != knockButton_->font()) {
            knockValue_->setText(text);
            knockValue_->setFont(knockButton_->font());
            knockValue_->setStyleSheet(style);
            knockValue_->adjustSize();
        }
        const QRect b = knockButton_->geometry();
        // Under the button, its right edges in line, kept inside the table.
        const int x = std::max(0, b.right() + 1 - knockValue_->width());
        knockValue_->move(x, b.bottom() + 4);
    }
    knockValue_->setVisible(knockShown);
}

}  // namespace rummy
