/*
 * Holds GameState helpers and table sizing. sizeTables must run before building or dealing, since
 * it sets the counts and allocates the 1-based arrays that buildDeck, shuffleAndDeal and the hand
 * accessors index.
 */
#include "core/game_state.h"

#include <cmath>

namespace rummy {

int GameState::cardsInHand(int p) const {
    int n = 0;
    const std::int16_t* ranks = handRank.row(p);
    for (int k = 1; k <= handSlots; ++k)
        if (ranks[k] != 0) ++n;
    return n;
}

void GameState::rememberPick(int p, int rank, int suit) {
    const int code = rank * 10 + suit;
    // Stores the short code rank·10 + suit in the first free slot. If every slot is taken, the
    // pick is not recorded.
    for (int i = 1; i <= pickedEntries; ++i) {
        if (pickedFromPile(p, i) == 0) {
            pickedFromPile(p, i) = static_cast<std::int16_t>(code);
            return;
        }
    }
}

void GameState::forgetPick(int p, int rank, int suit) {
    const int code = rank * 10 + suit;
    // Clears only the first matching entry, so with several packs a second identical card stays
    // remembered.
    for (int i = 1; i <= pickedEntries; ++i) {
        if (pickedFromPile(p, i) == code) {
            pickedFromPile(p, i) = 0;
            return;
        }
    }
}

int meldTableCapacity(int totalCards) {
    // One meld per three cards plus one, rounded to nearest: 52 cards give 18, 104 give 36.
    return static_cast<int>(std::nearbyint(totalCards / 3.0 + 1.0));
}

void sizeTables(GameState& s, Settings& settings, MessagePort& messages, const SaveSettings& save) {
    RuleSettings& r = settings.rules;
    // Adds packs until the deal leaves at least ten cards. Example: 6 players × 10 cards needs 70,
    // so 1 pack (52) becomes 2 (104), with a message and a save each step.
    while (r.packs * 52 < r.players * r.cardsDealt + 10) {
        messages.showMessage(
            "You do not have enough cards to play with this many players.   I will increase the "
            "number of packs.",
            "not much fun with no cards to pick up!", MsgIcon::Critical, MsgButtons::Ok);
        r.packs += 1;
        if (save) save();
    }

    s.players = r.players;
    s.totalCards = r.totalCards();
    s.handSlots = r.handSlots();
    s.meldCapacity = meldTableCapacity(s.totalCards);
    s.pickedEntries = r.cardsDealt + 1;

    s.deck.assign(static_cast<size_t>(s.totalCards) + 1, 0);
    s.stockCount = 0;
    // totalCards + 1 marks an empty discard pile.
    s.discardTop = s.totalCards + 1;
    s.handRank.resize(s.players, s.handSlots);
    s.handSuit.resize(s.players, s.handSlots);
    s.handPack.resize(s.players, s.handSlots);
    s.meldTable.assign(static_cast<size_t>(s.meldCapacity) + 1, std::string());
    s.meldCount = 0;
    s.scoreHistory.resize(kScoreHistoryEntries, s.players);
    s.pickedFromPile.resize(s.players, s.pickedEntries);
    s.moveHistory.assign(static_cast<size_t>(4 * s.totalCards) + 1, MoveEntry{});
    s.cardsPlayedCounter = 0;
    s.displayOrder.resize(1, s.handSlots);
}

int handPoints(const GameState& s, const RuleSettings& rules, int player) {
    int sum = 0;
    // Sums cardPoints over every slot, empty ones included, so the total depends on what
    // cardPoints gives rank 0.
    for (int k = 1; k <= s.handSlots; ++k) sum += cardPoints(rules, s.handRank(player, k));
    return sum;
}

}  // namespace rummy
