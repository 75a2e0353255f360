// Bringing the card items in line with the game state, the human hand's
// places, computer hands face up, and the glide of a card.
#include <QApplication>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/cards.h"
#include "core/game_phase.h"
#include "core/pile_spacing.h"
#include "melds/meld_entry.h"
#include "table/form_rum.h"

namespace rummy {

int FormRum::meldRowTop(int row, int rows) const {
    return state_.layout.meldRowTop(row, rows);
}

// Seat 1 centres its n backs with topBackCentred and ignores m and the steps. Other seats use
// backPosition with per-seat steps from backStepX_ and backStepY_.
TablePoint FormRum::backPlace(int seat, int k, int n, int m) const {
    if (seat == 1) return topBackCentred(geo_, k, n);
    const auto i = static_cast<size_t>(seat);
    return backPosition(geo_, seat, k, m, backStepX_[i], backStepY_[i]);
}

// A single card keeps its raw place. Otherwise, when the first-to-last span crosses the table
// edge, the whole row is scaled inside it so the spacing stays in proportion.
TablePoint FormRum::faceUpPlace(int seat, int k, int b) const {
    const TablePoint at = faceUpPosition(geo_, seat, k, b, state_.players);
    if (b < 2) return at;
    const TablePoint first = faceUpPosition(geo_, seat, 1, b, state_.players);
    const TablePoint last = faceUpPosition(geo_, seat, b, b, state_.players);
    // The span from the first card to the last, fitted into [lo, hi].
    auto fit = [](int v, int a, int z, int lo, int hi) {
        const int a2 = std::clamp(a, lo, hi), z2 = std::clamp(z, lo, hi);
        if (a == z || (a2 == a && z2 == z)) return std::clamp(v, lo, hi);
        return static_cast<int>(std::lround(a2 + double(v - a) * (z2 - a2) / (z - a)));
    };
    // Zero at least, so the range stays valid for a card larger than the table.
    const int maxLeft = std::max(0, geo_.tableWidth - measure_.cardWidth);
    const int maxTop = std::max(0, geo_.tableHeight - measure_.cardHeight);
    return {fit(at.left, first.left, last.left, 0, maxLeft),
            fit(at.top, first.top, last.top, 0, maxTop)};
}

// 0 means no card: a player or slot out of range, or an empty slot (rank 0).
int FormRum::controlOfSlot(int player, int slot) const {
    if (player < 1 || player > state_.players || slot < 1 || slot > state_.handSlots) return 0;
    const int rank = state_.handRank(player, slot);
    if (rank == 0) return 0;
    return cardImageIndex(rank, state_.handSuit(player, slot), state_.handPack(player, slot),
                          settings_.rules.useJokers != 0);
}

// Index 0 of displayOrder is read here as slot to position, while redrawHumanHand reads index 1 as
// position to slot. A card with no display position yet goes last, at the hand's card count.
int FormRum::displayPositionOfSlot(int slot) const {
    int c = orderingOff() ? slot : state_.displayOrder(0, slot);
    if (c == 0) c = state_.cardsInHand(state_.humanPlayer());
    return c;
}

// Acts only under rules that let the hand grow. n is the highest filled slot with ordering off,
// else the card count. The spread becomes n + 2 when n exceeds it, or when five or more positions
// are spare and it exceeds cardsDealt + 1: spread 16, 10 cards and 10 dealt gives 12. The redraw
// calls back here, and n + 2 then passes both tests.
void FormRum::respreadIfNeeded() {
    const RuleSettings& r = settings_.rules;
    if (r.takeDiscardFirst != 1 && r.pickFromPile != 1) return;
    const int human = state_.humanPlayer();
    int n = 0;
    if (orderingOff()) {
        for (int k = 1; k <= state_.handSlots; ++k)
            if (state_.handRank(human, k) != 0) n = k;
    } else {
        n = state_.cardsInHand(human);
    }
    const int N = handSpread_;
    if (n > N || (n + 4 < N && r.cardsDealt + 1 < N)) {
        handSpread_ = n + 2;
        placeFKeyLabels();
        redrawTable(kRedrawHumanHand);
    }
}

// A computer player's card comes from the middle back of its hand, read off the item when shown,
// else computed; with 6 cards that is back 3. A player with no seat maps to the top centre.
TablePoint FormRum::handCardPosition(int player, int slot) {
    if (player != state_.humanPlayer()) {
        // A computer hand: the middle back of its hand.
        const int s = seatOfPlayer(state_.players, player);
        if (s < 0) return {geo_.tableWidth / 2, 0};
        const int n = std::min(state_.cardsInHand(player), kMaxBacks);
        const int k = std::min(static_cast<int>(nearestInt(n / 2.0)), kMaxBacks - 1);
        const int m = std::min(state_.handSlots - 1, kMaxBacks - 1);
        if (auto* b = backItem(s, k); b != nullptr && b->isVisible())
            return {static_cast<int>(b->pos().x()), static_cast<int>(b->pos().y())};
        return backPlace(s, k, n, m);
    }
    // A human slot out of range maps to the bottom centre.
    if (slot < 1 || slot > state_.handSlots)
        return {geo_.tableWidth / 2, geo_.tableHeight - measure_.cardHeight};
    respreadIfNeeded();
    return handPosition(geo_, displayPositionOfSlot(slot), handSpread_);
}

void FormRum::raiseHand(int startSlot) {
    // The cards are brought to the front left to right as they lie, from the
    // start slot's card on, so that each lies over the one on its left. That
    // is the display order once the hand is laid out; it also holds for the
    // cards taken since the last sort, which have no display position yet
    // and stand where they joined the hand.
    const int human = state_.humanPlayer();
    const int slotCount = state_.handSlots;
    if (human < 1 || slotCount < 1) return;
    struct Placed {
        double x;
        int position;
        int control;
    };
    std::vector<Placed> row;
    // With no usable start slot, -1e300 lets every card through.
    double from = -1e300;
    if (startSlot >= 1 && startSlot <= slotCount)
        if (const int c = controlOfSlot(human, startSlot)) from = cardItem(c)->pos().x();
    for (int k = 1; k <= slotCount; ++k) {
        const int c = controlOfSlot(human, k);
        if (c == 0 || cardItem(c) == nullptr) continue;
        const double x = cardItem(c)->pos().x();
        if (x < from) continue;
        const int d = orderingOff() ? k : state_.displayOrder(0, k);
        // A card with no display position gets slotCount + k, so at an equal x it sorts after the
        // placed ones.
        row.push_back({x, d != 0 ? d : slotCount + k, c});
    }
    std::sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) {
        return a.x != b.x ? a.x < b.x : a.position < b.position;
    });
    // Raised in sort order, the rightmost card ends on top.
    for (const Placed& p : row) bringToFront(p.control);
}

// Hides the backs, then lays each filled slot at the next face-up place. k counts only filled
// slots, so empty slots leave no gap, while b sets the spacing.
void FormRum::layOutFaceUp(int player) {
    if (player == state_.humanPlayer() || player < 1 || player > state_.players) return;
    const int s = seatOfPlayer(state_.players, player);
    if (s < 0) return;
    const int b = state_.cardsInHand(player);
    const int m = std::min(state_.handSlots - 1, kMaxBacks - 1);
    for (int h = 0; h <= m; ++h)
        if (auto* back = backItem(s, h)) back->setVisible(false);
    for (int k = 1; k <= state_.handSlots; ++k)
        if (int c = controlOfSlot(player, k)) bringToFront(c);
    int k = 0;
    for (int slot = 1; slot <= state_.handSlots; ++slot) {
        const int c = controlOfSlot(player, slot);
        if (c == 0) continue;
        ++k;
        const TablePoint at = faceUpPlace(s, k, b);
        placeCard(c, at.left, at.top);
    }
    processEvents();
}

void FormRum::redrawScores() {
    const int players = state_.players;
    // Index 0 is unused; a player missing from row 1 of the history scores 0.
    std::vector<int> scores(static_cast<size_t>(std::max(players, 0) + 1), 0);
    const bool meldScores = settings_.rules.gameVariant == kVariantFiveHundred ||
                            settings_.rules.gameVariant == kVariantMichigan;
    for (int p = 1; p <= players; ++p) {
        if (state_.scoreHistory.maxRow() >= 1 && state_.scoreHistory.maxCol() >= p)
            scores[static_cast<size_t>(p)] = state_.scoreHistory(1, p);
    }
    // For Five Hundred and Michigan the figure comes from meldPointsOf when set. The human, player
    // players, is passed as you and player 1 as opp.
    auto shown = [&](int p) {
        if (meldScores && options_.meldPointsOf) return options_.meldPointsOf(p);
        return p >= 1 && p <= players ? scores[static_cast<size_t>(p)] : 0;
    };
    setLabelText(scoreLabel_[1], scoreCaption(players, scores, shown(players), shown(1)));
    const int v = settings_.rules.gameVariant;
    setLabelText(bidLabel_, v >= 0 && v < kVariantCount
                                ? "  " + std::string(variantNames[static_cast<size_t>(v)])
                                : "");
}

// The count is clamped to 0..13. The visibility loop runs to max(m, n - 1) so every back past the
// count hides: with 8 slots m is 7, and 3 cards show backs 0..2 and hide 3..7.
void FormRum::redrawBacks(int player, int count) {
    const int s = seatOfPlayer(state_.players, player);
    if (s < 0) return;
    const int n = std::clamp(count, 0, kMaxBacks);
    const int m = std::min(state_.handSlots - 1, kMaxBacks - 1);
    for (int i = 0; i < n; ++i) {
        const TablePoint at = backPlace(s, i, n, m);
        moveItem(backItem(s, i), at.left, at.top);
    }
    for (int k = 0; k <= std::max(m, n - 1); ++k)
        if (auto* b = backItem(s, k)) b->setVisible(k < n);
    processEvents();
}

// Walks display positions, mapping each to its slot. Portrait raises cards as it goes, and
// raiseHand(0) then restacks the whole hand by x.
void FormRum::redrawHumanHand() {
    const int human = state_.humanPlayer();
    if (human < 1) return;
    respreadIfNeeded();
    const int slotCount = state_.handSlots;
    for (int d = 1; d <= slotCount; ++d) {
        const int slot = orderingOff() ? d : state_.displayOrder(1, d);
        if (slot < 1 || slot > slotCount) continue;
        const int c = controlOfSlot(human, slot);
        if (c == 0) continue;
        const TablePoint at = handPosition(geo_, d, handSpread_);
        placeCard(c, at.left, at.top);
        if (geo_.portrait) bringToFront(c);
    }
    raiseHand(0);
}

void FormRum::redrawPileAndStock() {
    const int N = state_.totalCards;
    const bool jokers = settings_.rules.useJokers != 0;
    // The pile runs in deck from discardTop up to N, its bottom; the size check keeps deck[N] in
    // range.
    if (state_.discardTop >= 1 && state_.discardTop <= N &&
        static_cast<int>(state_.deck.size()) > N) {
        // A spread pile from its bottom card up; otherwise its top card.
        const bool spread = settings_.rules.pickFromPile != 0;
        const int first = spread ? N : state_.discardTop;
        const TablePoint pile = discardPilePosition();
        // Bottom up, each card raised, so the top card lies over the rest: N = 52 and discardTop
        // 50 give cards 52, 51 and 50 offsets 0, 1 and 2.
        for (int idx = first; idx >= state_.discardTop; --idx) {
            const int code = state_.deck[static_cast<size_t>(idx)];
            if (code == 0) continue;
            const int c = cardImageIndex(codeRank(code), codeSuit(code), codePack(code), jokers);
            placeCard(c, pileCardLeft(state_.layout, pile.left, N - idx, spread), pile.top);
            bringToFront(c);
        }
    }
    const TablePoint stock = stockPosition();
    placeCard(N + 1, stock.left, stock.top);
}

void FormRum::redrawMelds() {
    const bool jokers = settings_.rules.useJokers != 0;
    // Index 0 of meldTable is unused, so the count is capped at its size less one.
    const int count = std::min(state_.meldCount, static_cast<int>(state_.meldTable.size()) - 1);
    for (int m = 1; m <= count; ++m) {
        const std::string& meld = state_.meldTable[static_cast<size_t>(m)];
        const MeldEntries entries(meld);
        const int x = meldPosition(meld);
        for (int k = 0; k < entries.count; ++k) {
            const int code = entryCardCode(meld, entries.at(k));
            const int c = cardImageIndex(codeRank(code), codeSuit(code), codePack(code), jokers);
            if (auto* item = cardItem(c)) {
                item->setPos(state_.layout.meldCardLeft(x, k, entries.count),
                             meldRowTop(k, entries.count));
                stackInMeldArea(item);
                item->setVisible(true);
            }
        }
    }
}

void FormRum::redrawTable(int mode, int arg) {
    const int N = state_.totalCards;
    switch (mode) {
        case kRedrawAll:
        case kRedrawAll5:
        case kRedrawHandPile:
        case kRedrawSorted:
            redrawScores();
            // Backs are redrawn for computer players 1..players - 1, except during the end-of-hand
            // box and after it.
            if ((mode == kRedrawAll || mode == kRedrawAll5) &&
                state_.gamePhase != kPhaseEndOfHandBox &&
                state_.gamePhase != kPhaseAfterEndOfHand) {
                for (int p = 1; p < state_.players; ++p) redrawBacks(p, state_.cardsInHand(p));
            }
            redrawHumanHand();
            redrawPileAndStock();
            break;
        case kRedrawHideCards: {
            for (int c = 1; c <= N; ++c) hideCard(c);
            redrawScores();
            const TablePoint stock = stockPosition();
            placeCard(N + 1, stock.left, stock.top);
            break;
        }
        case kRedrawScores:
            redrawScores();
            break;
        case kRedrawMelds:
            redrawMelds();
            break;
        case kRedrawBacks:
            if (arg >= 1 && arg < state_.players) redrawBacks(arg, state_.cardsInHand(arg));
            break;
        case kRedrawBacksCount:
            // Player in the ones digit, count in the tens: arg 73 redraws player 3 with 7 backs.
            redrawBacks(arg % 10, arg / 10);
            break;
        case kRedrawHideAll:
            for (auto& seat : backs_)
                for (auto* b : seat)
                    if (b != nullptr) b->setVisible(false);
            for (int c = 1; c <= std::min(324, static_cast<int>(cards_.size()) - 1); ++c)
                hideCard(c);
            for (auto* l : nameLabel_) l->setVisible(false);
            break;
        case kRedrawHumanHand:
            redrawHumanHand();
            break;
        default:
            break;
    }
    processEvents();
}

// A menu, abort or load request cuts short a glide's waits.
bool FormRum::abortPending() const {
    return input_.menuRequest || input_.abortRequest || input_.loadRequest;
}

// Shows copies of the card at every other step, each for about 20 ms, then the card itself at the
// end. With fewer than two steps or quick glides on, the card jumps. The frame pool grows when
// steps exceeds it.
void FormRum::glideFrames(int control, int left, int top, int steps) {
    auto* card = cardItem(control);
    if (card == nullptr) return;
    raise(card);
    if (steps < 2 || options_.quickGlides) {
        card->setPos(left, top);
        card->setVisible(true);
        restackHandAfterGlide(control, top);
        processEvents();
        return;
    }
    ensureFramePool();
    while (static_cast<int>(frames_.size()) < steps) {
        // A slower speed than the pool was laid out for: grow it.
        poolSpeed_ = -1;
        auto* frame = scene_.addPixmap(QPixmap());
        frame->setTransform(card->transform());
        frame->setVisible(false);
        frames_.push_back(frame);
    }
    const double c = std::round(card->pos().x());
    const double e = std::round(card->pos().y());
    const float dx = static_cast<float>((left - c) / steps);
    const float dy = static_cast<float>((top - e) / steps);
    // Frames sit at odd steps: with steps 6, frames 0, 2 and 4 stand at 1/6, 3/6 and 5/6 of the
    // way.
    for (int i = 0; i <= steps - 2; i += 2) {
        auto* f = frames_[static_cast<size_t>(i)];
        f->setPixmap(card->pixmap());
        raise(f);
        f->setPos(c + (i + 1) * dx, e + (i + 1) * dy);
    }
    processEvents();
    // Hidden and moved before the frames run, so only the frames show until the card reappears at
    // the target.
    card->setVisible(false);
    card->setPos(left, top);
    using clock = std::chrono::steady_clock;
    int last = -1;
    for (int i = 0; i <= steps - 2; i += 2) {
        const auto t0 = clock::now();
        frames_[static_cast<size_t>(i)]->setVisible(true);
        if (i >= 2) frames_[static_cast<size_t>(i - 2)]->setVisible(false);
        last = i;
        processEvents();
        // Polls events for the rest of 20 ms, sleeping 1 ms only while more than 2 ms remain. An
        // abort skips the waits, but the remaining frames still flash through.
        while (!abortPending()) {
            const auto left_ms =
                20 -
                std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t0).count();
            if (left_ms <= 0) break;
            checkOrientation();
            processEvents();
            if (left_ms > 2) QThread::msleep(1);
        }
    }
    if (last >= 0) frames_[static_cast<size_t>(last)]->setVisible(false);
    stackInMeldArea(card);
    card->setVisible(true);
    restackHandAfterGlide(control, top);
    processEvents();
}

void FormRum::restackHandAfterGlide(int control, int top) {
    // A card that has just come into the human hand (drawn, won back from a
    // meld, taken back, put back) lies over every card; the hand is stacked
    // again so that each card lies over the one on its left. A review lays
    // out its own hand and keeps it.
    if (input_.reviewRunning || top < state_.layout.meldAreaBottom()) return;
    const int human = state_.humanPlayer();
    // Only a card now in the human hand restacks it; a glide to anywhere else leaves the stacking
    // alone.
    for (int k = 1; k <= state_.handSlots; ++k)
        if (controlOfSlot(human, k) == control) {
            raiseHand(0);
            return;
        }
}

}  // namespace rummy
