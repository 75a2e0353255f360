/*
 * Lays a card off on a meld held as a string in state.meldTable, tests a lay-off on a copy, and
 * swaps a hand card for a meld's wild card. layOffCard edits the table entry, values the wild
 * cards again and then sorts in the caller's mode. validWithCard builds and validates a trial
 * string and leaves the meld untouched. swapForWild finds the wild card's entry, optionally glides
 * both cards through moveCard, then replaces the wild entry with the natural card's entry and
 * re-sorts.
 */
#include "melds/lay_off.h"

#include <cmath>
#include <string>

#include "core/cards.h"
#include "core/hand_slots.h"
#include "melds/meld_entry.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"
#include "port/card_move.h"

namespace rummy {

namespace {

// Meld numbers run from 1, so m = 0 is always rejected, as is any m beyond meldCount or the
// table's storage.
bool meldInUse(const GameState& state, int m) {
    return m >= 1 && m <= state.meldCount && static_cast<std::size_t>(m) < state.meldTable.size();
}

}  // namespace

void layOffCard(GameState& state, const RuleSettings& rules, TablePort& port, int player, int m,
                int code, int mode) {
    if (!meldInUse(state, m)) return;
    addCardToMeld(state, m, code, player);
    // Wild cards are valued before sorting because sorting orders entries by their rank field,
    // which a valued wild entry fills with the rank it stands for.
    valueWildCards(state, rules, port, m, kMeldStringOnly);
    sortMeld(state, rules, port, m, mode);
}

bool validWithCard(const std::string& meld, const RuleSettings& rules, int code, int player) {
    std::string trial;
    trial.reserve(meld.size() + kValuedWildEntryLength);
    // The new card goes in front of a copy; the low and high ends filled by validateMeldString are
    // discarded.
    appendEntry(trial, code, player);
    trial += meld;
    valueWildCardsString(trial, rules);
    int low = 0;
    int high = 0;
    return validateMeldString(trial, rules, low, high, false) != kMeldInvalid;
}

int swapForWild(GameState& state, const RuleSettings& rules, TablePort& port, int p, int k, int m,
                int w, bool animate) {
    // Any bad meld, player or slot, or a w that is not of wild rank, returns 0 before anything
    // changes.
    if (!meldInUse(state, m) || p < 1 || p > state.players || k < 1 || k > state.handSlots ||
        k > state.handRank.maxCol() || p > state.handRank.maxRow() || codeRank(w) != kWildRank)
        return 0;
    const int rank = state.handRank(p, k);
    // A rank outside Ace..King means the slot holds no natural card to swap in.
    if (rank < kAce || rank > kKing) return 0;
    const int suit = state.handSuit(p, k);
    const int pack = state.handPack(p, k);
    const int natural = makeCode(rank, suit, pack);

    std::string& s = state.meldTable[static_cast<std::size_t>(m)];
    const MeldEntries e(s);
    int row = -1;
    // entryCardCode yields a valued wild entry's own code, so w matches that entry rather than the
    // card it represents.
    for (int i = 0; i < e.count && row < 0; ++i)
        if (entryCardCode(s, e.at(i)) == w) row = i;
    if (row < 0) return 0;  // the wild card is not in this meld

    const bool jokers = rules.useJokers != 0;
    const int naturalControl = cardImageIndex(rank, suit, pack, jokers);
    const int wildControl = cardImageIndex(kWildRank, codeSuit(w), codePack(w), jokers);
    const int meldLeft = meldPosition(s);
    // While the cards glide, the meld is laid out for count + 1 rows, and the natural card takes
    // the new last row.
    const int naturalTop = state.layout.meldRowTop(e.count, e.count + 1);
    const int wildTop = state.layout.meldRowTop(row, e.count + 1);
    const int naturalLeft = state.layout.meldCardLeft(meldLeft, e.count, e.count + 1);
    const int wildLeft = state.layout.meldCardLeft(meldLeft, row, e.count + 1);
    if (animate) {
        const bool human = p == state.humanPlayer();
        const int speed = port.preferences().moveSpeed;
        const int steps = human ? humanGlideSteps(speed) : computerGlideSteps(speed);
        const TablePoint hand = port.handCardPosition(p, k);
        const CardMove toMeld{natural,
                              naturalControl,
                              CardSpot::handSlot(p, k),
                              CardSpot::meld(m),
                              {naturalLeft, naturalTop}};
        moveCard(state, port, toMeld, [&] {
            // For a computer, the face image is first put on the hand slot, so it glides from
            // there.
            if (!human) port.placeCard(naturalControl, hand.left, hand.top);
            port.glideCard(naturalControl, naturalLeft, naturalTop, steps);
        });
        const CardMove toHand{
            w, wildControl, CardSpot::meld(m), CardSpot::handSlot(p, k), {wildLeft, wildTop}};
        moveCard(state, port, toHand, [&] {
            port.glideCard(wildControl, hand.left, hand.top, steps);
            // In a computer's hand the wild card is one of its backs, not a face.
            if (!human) port.hideCard(wildControl);
        });
        port.showScrollMessage(state.playerNames[1][static_cast<std::size_t>(p)] +
                               " has chosen\r\n to swap a card\r\n    for the Melded\r\n"
                               "     Wild Card.");
    } else {
        // Without animation, the wild card goes straight into the hand slot.
        fillSlot(state, p, k, w);
    }

    // The wild entry is removed and the natural card's entry is put at the front, ahead of "#";
    // sortMeld then moves it to its rank's place.
    removeEntry(s, w);
    std::string entry;  // seven characters: no heap allocation
    appendEntry(entry, natural, p);
    s.insert(0, entry);

    // Cards are laid out and columns may be compressed only when animating; sortMeld's shift
    // result is ignored.
    sortMeld(state, rules, port, m, animate ? kMeldLayOut : kMeldStringOnly);
    return 1;
}

}  // namespace rummy
