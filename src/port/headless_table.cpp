// The headless table's record of what it shows: places, visibility, faces
// and front order of the card controls, and the backs of the computer hands.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/cards.h"
#include "core/game_phase.h"
#include "core/pile_spacing.h"
#include "port/table_port.h"

namespace rummy {

namespace {

// Returned for controls never recorded: invisible, face up, at (0, 0), front 0.
const ShownControl kNeverShown{};

}  // namespace

// Grows the record so its index equals the control number; index 0 stays unused, as every caller
// passes 1 or more.
ShownControl& HeadlessTable::control(int c) {
    if (c >= static_cast<int>(controls_.size())) controls_.resize(static_cast<size_t>(c) + 1);
    return controls_[static_cast<size_t>(c)];
}

const ShownControl& HeadlessTable::shown(int c) const {
    if (c < 0 || c >= static_cast<int>(controls_.size())) return kNeverShown;
    return controls_[static_cast<size_t>(c)];
}

// The arrays hold seven entries so a player number indexes them directly; other numbers read as 0
// backs and not face up.
int HeadlessTable::backsShown(int player) const {
    return player >= 1 && player <= 6 ? backs_[static_cast<size_t>(player)] : 0;
}

bool HeadlessTable::faceUpHand(int player) const {
    return player >= 1 && player <= 6 && faceUp_[static_cast<size_t>(player)];
}

std::vector<int> HeadlessTable::visibleCards() const {
    // While following a game only controls 1..totalCards count, which leaves out the stock
    // controls; otherwise every recorded control does.
    const int n = state_ != nullptr ? state_->totalCards : static_cast<int>(controls_.size()) - 1;
    std::vector<int> out;
    for (int c = 1; c <= n && c < static_cast<int>(controls_.size()); ++c)
        if (controls_[static_cast<size_t>(c)].visible) out.push_back(c);
    // Stable, so controls never brought forward (front 0) keep ascending number order behind the
    // rest.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        return controls_[static_cast<size_t>(a)].front < controls_[static_cast<size_t>(b)].front;
    });
    return out;
}

void HeadlessTable::placeCard(int c, int left, int top) {
    if (c < 1) return;
    ShownControl& shown = control(c);
    // (0, 0) hides the control and keeps its last place.
    if (left == 0 && top == 0) {
        shown.visible = false;
        return;
    }
    shown.at = {left, top};
    shown.visible = true;
    // The two stock controls after the cards show a back.
    shown.faceUp = state_ == nullptr || c <= state_->totalCards;
}

void HeadlessTable::hideCard(int c) {
    if (c >= 1) control(c).visible = false;
}

void HeadlessTable::bringToFront(int c) {
    if (c >= 1) control(c).front = ++frontCounter_;
}

void HeadlessTable::glideCard(int c, int left, int top, int steps) {
    // Logged before the range check, so control numbers below 1 appear in glides too.
    if (keepGlides) glides.push_back({c, {left, top}, steps});
    if (c < 1) return;
    // The glide ends at once: the control comes forward and shows at the destination.
    bringToFront(c);
    ShownControl& shown = control(c);
    shown.at = {left, top};
    shown.visible = true;
    shown.faceUp = state_ == nullptr || c <= state_->totalCards;
    // A card that has come into the human hand: the hand is stacked again.
    if (state_ != nullptr && top >= state_->layout.meldAreaBottom())
        for (int k = 1; k <= state_->handSlots; ++k)
            if (controlOfSlot(state_->humanPlayer(), k) == c) {
                // One restack from the first card is enough once the glided control is found in a
                // human slot.
                raiseHand(0);
                break;
            }
}

// Needs follow(), as it reads both the state and the rules; an empty or out-of-range slot gives
// control 0.
int HeadlessTable::controlOfSlot(int player, int slot) const {
    const GameState& s = *state_;
    if (player < 1 || player > s.players || slot < 1 || slot > s.handSlots) return 0;
    const int rank = s.handRank(player, slot);
    if (rank == 0) return 0;
    return cardImageIndex(rank, s.handSuit(player, slot), s.handPack(player, slot),
                          rules_->useJokers != 0);
}

// With the hand-order preference, a slot with no display order takes the last position, the hand's
// card count: with 10 cards its left is 1000 + 150 * 10 = 2500.
int HeadlessTable::displayPosition(int slot) const {
    if (!prefs.handKeptInOrder()) return slot;
    const int d = state_->displayOrder(0, slot);
    return d != 0 ? d : state_->cardsInHand(state_->humanPlayer());
}

TablePoint HeadlessTable::handCardPosition(int player, int slot) {
    // Unfollowed, slots stand in a row; each computer seat's cards share one point, and an
    // out-of-range human slot gets a fixed spot.
    if (state_ == nullptr) return {1000 + 150 * slot, 5800};
    if (player != state_->humanPlayer()) return {600, 600 * player};
    if (slot < 1 || slot > state_->handSlots) return {4800, 5800};
    return {1000 + 150 * displayPosition(slot), 5800};
}

void HeadlessTable::raiseHand(int startSlot) {
    // As the card table: left to right as the cards lie, from the start
    // slot's card on, the cards taken since the last sort included.
    if (state_ == nullptr) return;
    const GameState& s = *state_;
    const int human = s.humanPlayer();
    struct Placed {
        int left, position, control;
    };
    std::vector<Placed> row;
    // Cards left of the start slot's card are skipped; startSlot 0, or an empty start slot, keeps
    // them all.
    int from = std::numeric_limits<int>::min();
    if (startSlot >= 1 && startSlot <= s.handSlots)
        if (const int c = controlOfSlot(human, startSlot)) from = shown(c).at.left;
    for (int k = 1; k <= s.handSlots; ++k) {
        const int c = controlOfSlot(human, k);
        if (c == 0 || shown(c).at.left < from) continue;
        const int d = !prefs.handKeptInOrder() ? k : s.displayOrder(0, k);
        // Slots without a display order get handSlots + k, so at an equal left they sort after
        // every ordered card.
        row.push_back({shown(c).at.left, d != 0 ? d : s.handSlots + k, c});
    }
    std::sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) {
        return a.left != b.left ? a.left < b.left : a.position < b.position;
    });
    // Brought forward left to right, so the rightmost card ends up on top.
    for (const Placed& p : row) bringToFront(p.control);
}

void HeadlessTable::showBacks(int player, int count) {
    // While following, seats numbered from s.players up are left alone; a count of 15 is clamped
    // to 13, and the hand is marked face down.
    if (player < 1 || player > 6 || (state_ != nullptr && player >= state_->players)) return;
    backs_[static_cast<size_t>(player)] = std::clamp(count, 0, 13);
    faceUp_[static_cast<size_t>(player)] = false;
}

void HeadlessTable::misscrn(int player) {
    if (state_ == nullptr || player < 1 || player >= state_->players) return;
    backs_[static_cast<size_t>(player)] = 0;
    faceUp_[static_cast<size_t>(player)] = true;
    for (int k = 1; k <= state_->handSlots; ++k)
        if (int c = controlOfSlot(player, k)) bringToFront(c);
    // Cards take consecutive places, skipping empty slots: cards in slots 1 and 3 of player 2 go
    // to (750, 1200) and (900, 1200).
    int k = 0;
    for (int slot = 1; slot <= state_->handSlots; ++slot)
        if (int c = controlOfSlot(player, slot)) placeCard(c, 600 + 150 * ++k, 600 * player);
}

void HeadlessTable::redrawHumanHand() {
    const GameState& s = *state_;
    const int human = s.humanPlayer();
    for (int d = 1; d <= s.handSlots; ++d) {
        // Row 1 of displayOrder maps a display position to its slot (row 0 maps the other way), so
        // each card lands at its display position.
        const int slot = !prefs.handKeptInOrder() ? d : s.displayOrder(1, d);
        if (slot < 1 || slot > s.handSlots) continue;
        if (int c = controlOfSlot(human, slot)) placeCard(c, 1000 + 150 * d, 5800);
    }
    // Front order comes after every card has its place, since raiseHand sorts by left.
    raiseHand(0);
}

void HeadlessTable::redrawPileAndStock() {
    const GameState& s = *state_;
    const int N = s.totalCards;
    // Drawn only when the top lies within 1..N and the deck array reaches index N.
    if (s.discardTop >= 1 && s.discardTop <= N && static_cast<int>(s.deck.size()) > N) {
        // When picking from within the pile is allowed, every card from the bottom (index N) up is
        // drawn spread out; otherwise only the top card is. Walking down brings the top card
        // forward last.
        const int first = rules_->pickFromPile != 0 ? N : s.discardTop;
        const TablePoint pile = discardPilePosition();
        for (int idx = first; idx >= s.discardTop; --idx) {
            const int code = s.deck[static_cast<size_t>(idx)];
            if (code == 0) continue;
            const int c = codeImageIndex(code, rules_->useJokers != 0);
            placeCard(c, pileCardLeft(s.layout, pile.left, N - idx), pile.top);
            bringToFront(c);
        }
    }
    const TablePoint stock = stockPosition();
    // The stock control N + 1 is placed even when the pile is empty.
    placeCard(N + 1, stock.left, stock.top);
}

void HeadlessTable::redrawMelds() {
    const GameState& s = *state_;
    // Meld 0 is unused, and the count is capped by the table's size.
    const int count = std::min(s.meldCount, static_cast<int>(s.meldTable.size()) - 1);
    for (int m = 1; m <= count; ++m) {
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        const auto hash = meld.find('#');
        // The number after '#' is the meld's column; without '#' the column is 0 and the whole
        // string holds entries.
        const int x = hash != std::string::npos ? std::atoi(meld.c_str() + hash + 1) : 0;
        const std::string entries = meld.substr(0, hash);
        int k = 0;
        // Each entry is a four-digit code after a comma; fewer than four characters left ends the
        // meld.
        for (size_t at = 0; (at = entries.find(',', at)) != std::string::npos;) {
            ++at;
            if (at + 4 > entries.size()) break;
            int code = std::atoi(entries.substr(at, 4).c_str());
            const auto star = entries.find('*', at);
            const auto next = entries.find(',', at);
            // A pack-9 code followed by '*' within the same entry is replaced by the four digits
            // after the '*'.
            if (codePack(code) == 9 && star != std::string::npos && star < next)
                code = std::atoi(entries.substr(star + 1, 4).c_str());
            const int c = codeImageIndex(code, rules_->useJokers != 0);
            // Each card stands 150 twips below the last: with column 2400 the third card goes to
            // (2400, meldAreaTop + 300).
            placeCard(c, x, s.layout.meldAreaTop + 150 * k++);
            bringToFront(c);
        }
    }
}

void HeadlessTable::redrawTable(int mode, int arg) {
    if (state_ == nullptr) return;
    const GameState& s = *state_;
    const int N = s.totalCards;
    switch (mode) {
        case kRedrawAll:
        case kRedrawAll5:
        case kRedrawHandPile:
        case kRedrawSorted:
            // Computer backs are redrawn only outside the end-of-hand phases, so hands laid face
            // up there stay shown.
            if ((mode == kRedrawAll || mode == kRedrawAll5) && s.gamePhase != kPhaseEndOfHandBox &&
                s.gamePhase != kPhaseAfterEndOfHand)
                for (int p = 1; p < s.players; ++p) showBacks(p, s.cardsInHand(p));
            redrawHumanHand();
            redrawPileAndStock();
            break;
        case kRedrawHideCards:
            for (int c = 1; c <= N; ++c) hideCard(c);
            placeCard(N + 1, stockPosition().left, stockPosition().top);
            break;
        case kRedrawMelds:
            redrawMelds();
            break;
        case kRedrawBacks:
            if (arg >= 1 && arg < s.players) showBacks(arg, s.cardsInHand(arg));
            break;
        case kRedrawBacksCount:
            // arg holds the player in its last digit and the count above it: 53 shows 5 backs for
            // player 3.
            showBacks(arg % 10, arg / 10);
            break;
        case kRedrawHideAll:
            backs_.fill(0);
            faceUp_.fill(false);
            // Hides at most controls 1..324 of those recorded, after clearing every seat's backs
            // and face-up mark.
            for (int c = 1; c < static_cast<int>(controls_.size()) && c <= 324; ++c) hideCard(c);
            break;
        case kRedrawHumanHand:
            redrawHumanHand();
            break;
        // kRedrawScores and any unknown mode change nothing here.
        default:
            break;
    }
}

}  // namespace rummy
