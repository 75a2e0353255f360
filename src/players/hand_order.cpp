#include "players/hand_order.h"

#include <utility>
#include <vector>

namespace rummy {

void sortHand(GameState& s, TablePort& table, int handOrder) {
    const int p = s.humanPlayer();
    const int slots = s.handSlots;
    if ((handOrder & kOrderNone) != 0) {
        for (int k = 1; k <= slots; ++k) {
            s.displayOrder(0, k) = k;
            s.displayOrder(1, k) = k;
        }
        return;
    }
    for (int k = 1; k <= slots; ++k) {
        s.displayOrder(0, k) = 0;
        s.displayOrder(1, k) = 0;
    }
    auto key = [&](int k) {
        const int rank = s.handRank(p, k);
        const int suit = s.handSuit(p, k);
        const int pack = s.handPack(p, k);
        if ((handOrder & kOrderByValue) != 0) return rank * 100 + suit * 10 + pack;
        return suit * 1000 + rank * 10 + pack;
    };
    // The occupied slots in slot order with their keys: the picks below
    // look at these only, not at every empty slot of a wide hand.
    thread_local std::vector<std::pair<int, int>> held;  // (slot, key)
    held.clear();
    for (int k = 1; k <= slots; ++k)
        if (s.handRank(p, k) != 0) held.emplace_back(k, key(k));
    const bool highLeft = (handOrder & kOrderHighLeft) != 0;
    int previous = highLeft ? 99999 : -1;
    for (int d = 1; d <= slots; ++d) {
        int pick = 0;
        int pickKey = 0;
        for (const auto& [k, v] : held) {
            if (highLeft ? (v < previous && (pick == 0 || v > pickKey))
                         : (v > previous && (pick == 0 || v < pickKey))) {
                pick = k;
                pickKey = v;
            }
        }
        if (pick == 0) break;
        s.displayOrder(0, pick) = d;
        s.displayOrder(1, d) = pick;
        previous = pickKey;
    }
    table.redrawTable(kRedrawSorted);
}

}  // namespace rummy
