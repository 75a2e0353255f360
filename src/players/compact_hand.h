// The working form of a hand inside the arrangement search: the cards by
// position (at most 63), with bit sets of the positions by rank and by suit,
// so that the groups and runs findMeldIn looks for are found with a few bit
// operations instead of scans of the hand.
#pragma once

#include <array>
#include <cstdint>

#include "core/cards.h"
#include "core/rules.h"
#include "players/hand_analysis.h"

namespace rummy {

class CompactHand {
  public:
    static constexpr int kMaxCards = 63;

    // A hand fits when it holds at most kMaxCards cards, each of a natural
    // rank or 17 and of a suit 0 to 7.

    // The cards of positions 1..n (rank 0: no card).
    void build(const std::int16_t* ranks, const std::int16_t* suits, int n,
               const RuleSettings& rules);
    // The card at `pos` leaves the hand.
    void remove(int pos) {
        if ((inHand_ & bit(pos)) == 0) return;
        inHand_ &= ~bit(pos);
        const int r = ranks_[pos];
        if (r >= kAce && r <= kKing) --rankCount_[static_cast<std::size_t>(r)];
        if ((wild_ & bit(pos)) != 0) --wildCount_;
    }

    // findMeldIn(ranks, suits, n, rules, rank, suit, kFindBoth, index) for
    // the hand as it stands: the same completeKind, wildKind and, for a meld
    // of those kinds, the same slots in the same order.
    MeldFind find(int rank, int suit) const;

  private:
    static constexpr std::uint64_t bit(int pos) { return std::uint64_t{1} << pos; }
    std::uint64_t rankSet(int rank) const {
        return rank >= kAce && rank <= kKing ? byRank_[static_cast<std::size_t>(rank)] : 0;
    }
    int nthWild(int n) const;
    void findGroup(int rank, int wilds, MeldFind& out) const;
    void findSuitedGroup(int rank, int suit, MeldFind& out) const;

    struct Run {
        int lo = 0;
        int hi = 0;
        int cards = 0;
        std::uint64_t taken = 0;
        SlotList slots;
        void add(int pos) {
            taken |= bit(pos);
            slots.push_back(pos);
        }
    };
    Run naturalRun(int rank, std::uint64_t suitCards, int excluded) const;
    void extendWithWild(std::uint64_t suitCards, Run& run) const;

    const std::int16_t* ranks_ = nullptr;
    const std::int16_t* suits_ = nullptr;
    bool differentSuits_ = false;  // seriesDifferentSuits
    const RuleSettings* rules_ = nullptr;
    int aceRun_ = 0;
    std::uint64_t inHand_ = 0;
    std::uint64_t wild_ = 0;
    std::array<std::uint64_t, 14> byRank_{};  // ranks 1..13
    std::array<std::uint64_t, 8> bySuit_{};   // suits 0..7
    // Cards in the hand: by rank 1..13, and the wild cards.
    std::array<int, 14> rankCount_{};
    int wildCount_ = 0;
};

}  // namespace rummy
