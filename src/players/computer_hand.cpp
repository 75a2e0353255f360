/*
 * Reads and rewrites one computer player's hand rows in GameState, and moves one hand card onto a
 * meld. saveHand and restoreHand copy slots 0 through handSlots of the rank, suit and pack rows,
 * so a hand can be changed while a plan is tried and then put back. cardToMeld puts the card's
 * entry in front of the meld string, shows the card at the hand origin, clears its pick record,
 * and passes the move to moveCard with a glide to the meld column.
 */
#include "players/computer_hand.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cards.h"
#include "melds/meld_entry.h"
#include "players/hand_order.h"
#include "port/card_move.h"

namespace rummy {

int slotControl(const GameState& s, const RuleSettings& rules, int player, int slot) {
    return cardImageIndex(s.handRank(player, slot), s.handSuit(player, slot),
                          s.handPack(player, slot), rules.useJokers != 0);
}

int smallestOtherHand(const GameState& s, int player) {
    // With no other player the result stays 999.
    int smallest = 999;
    for (int p = 1; p <= s.players; ++p)
        if (p != player) smallest = std::min(smallest, s.cardsInHand(p));
    return smallest;
}

SavedHand saveHand(const GameState& s, int player) {
    // The row is copied from index 0, so handSlots + 1 entries cover slot 0 through the last slot.
    const size_t n = static_cast<size_t>(s.handSlots) + 1;
    SavedHand h;
    h.rank.assign(s.handRank.row(player), s.handRank.row(player) + n);
    h.suit.assign(s.handSuit.row(player), s.handSuit.row(player) + n);
    h.pack.assign(s.handPack.row(player), s.handPack.row(player) + n);
    return h;
}

void restoreHand(GameState& s, int player, const SavedHand& h) {
    // This writes back exactly the entries saveHand took, starting at slot 0.
    std::copy(h.rank.begin(), h.rank.end(), s.handRank.row(player));
    std::copy(h.suit.begin(), h.suit.end(), s.handSuit.row(player));
    std::copy(h.pack.begin(), h.pack.end(), s.handPack.row(player));
}

TablePoint handOriginOf(TablePort& table, int player) {
    return table.handCardPosition(player, 0);
}

void cardToMeld(GameState& s, const RuleSettings& rules, TablePort& table, int player, int slot,
                int meld, int row) {
    const int rank = s.handRank(player, slot);
    // An empty slot (rank 0) or a meld number outside 1..meldCount leaves everything unchanged.
    if (rank == 0 || meld < 1 || meld > s.meldCount) return;
    const int suit = s.handSuit(player, slot);
    const int code = slotCode(s, player, slot);
    const int control = slotControl(s, rules, player, slot);

    std::string& m = s.meldTable[static_cast<size_t>(meld)];
    m.insert(0, "," + fourDigit(code) + ";" + std::to_string(player));
    s.meldedThisTurn = 1;

    const TablePoint origin = handOriginOf(table, player);
    table.placeCard(control, origin.left, origin.top);

    s.forgetPick(player, rank, suit);

    const int left = meldPosition(std::string_view(m));
    // The row sets the height: for example row 2 with scaleY 0.5 gives meldAreaTop + round(0.5 *
    // 350) = meldAreaTop + 175.
    const int top = s.layout.meldAreaTop +
                    static_cast<int>(std::nearbyint(s.layout.scaleY * (150.0 * row + 50.0)));
    const CardMove move{
        code, control, CardSpot::handSlot(player, slot), CardSpot::meld(meld), {left, top}};
    moveCard(s, table, move, [&] {
        // While a knock is being settled the backs are not redrawn before the glide.
        if (!knockUnderWay(s)) table.redrawTable(kRedrawBacks, player);
        table.glideCard(control, left, top, computerGlideSteps(table.preferences().moveSpeed));
    });
}

}  // namespace rummy
