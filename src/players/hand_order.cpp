#include "players/hand_order.h"

#include <algorithm>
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
    // The held cards by key, as picking the next larger (or smaller) key
    // again and again from -1 (or 99999) places them: a key met twice (no
    // two cards have one) counts once, in its first slot.
    const bool highLeft = (handOrder & kOrderHighLeft) != 0;
    thread_local std::vector<std::pair<int, int>> held;  // (key, slot)
    held.clear();
    for (int k = 1; k <= slots; ++k) {
        if (s.handRank(p, k) == 0) continue;
        const int v = key(k);
        if (highLeft ? v < 99999 : v > -1) held.emplace_back(v, k);
    }
    std::sort(held.begin(), held.end(), [highLeft](const auto& a, const auto& b) {
        if (a.first != b.first) return highLeft ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    });
    held.erase(std::unique(held.begin(), held.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               held.end());
    int d = 0;
    for (const auto& entry : held) {
        s.displayOrder(0, entry.second) = ++d;
        s.displayOrder(1, d) = entry.second;
    }
    table.redrawTable(kRedrawSorted);
}

}  // namespace rummy
