// A floor under the deadwood of any plan for a hand: the least points a
// hand could keep if its cards could be melded by looser rules than any
// variant has. No plan the arrangement search makes keeps fewer points, so
// once the search holds a plan at the floor, no other ordering can win and
// the rest of the search would only confirm it.
//
// The looser rules: a group is three or more cards of one rank, of any
// suits; a run is three or more cards of one suit in a row of ranks (the
// ace where the rules let it stand, or everywhere); a wild card fills any
// place; the cards that could be laid off or swapped onto the table cost
// nothing (as many of a rank and suit as the table could take); a wild
// card left over costs nothing; and the discard is the dearest card left.
// Where the rules ask for two groups to go out, the plans hold them; where
// they ask for groups of different suits, a group holds each suit once.
#pragma once

#include <array>
#include <cstdint>

namespace rummy {

class DeadwoodFloor {
  public:
    static constexpr int kSuits = 8;  // suits 0..7
    // No floor (0) is given for hands whose melding would take more than
    // this many steps to work out.
    static constexpr int kMaxSteps = 20000;

    // aceRun as in the rules: 0 ace low, 1 around the corner, 2 low or
    // high (any other value is taken as around the corner, the loosest).
    DeadwoodFloor(int aceRun, bool groups)
        : cyclic_(aceRun != 0 && aceRun != 2), aceHigh_(aceRun == 2), groups_(groups) {}

    // A natural card (rank 1..13, suit 0..7) that may be melded, worth
    // `points` left in the hand. `free` of the cards of its rank and suit
    // may leave the hand another way (laid off or swapped onto the table)
    // and cost nothing left; the last figure given for a rank and suit holds.
    void addCard(int rank, int suit, int points, int free = 0);
    // A wild card that may fill any place in a meld.
    void addWild() { ++wilds_; }
    // A card that stays in the hand whatever happens.
    void addFixed(int points);
    // Plans must place one card of this rank and suit (added before): meld
    // it, or let it leave the hand another way, but not keep or discard it.
    void mustPlace(int rank, int suit) {
        mustRank_ = rank;
        mustSuit_ = suit;
    }
    // Groups hold each suit once.
    void groupsOfDifferentSuits() { groupSuitsDiffer_ = true; }
    // Plans must hold a natural group and a second group (two cards of one
    // rank or more), each of different suits when `differentSuits`.
    void needTwoSeries(bool differentSuits) {
        twoSeries_ = true;
        differentSuits_ = differentSuits;
    }

    // The least deadwood: the points of the cards left after the melds,
    // less the dearest of them (the discard). 0 when no floor is known;
    // kNoPlan when the two groups asked for cannot be made. Plans that keep
    // `below` points or more are not looked for: when none keeps fewer, the
    // answer is `below` (for the least of several floors).
    static constexpr int kNoPlan = 1 << 30;
    int least(int below = kNoPlan);
    // The steps the last least() took.
    int steps() const { return steps_ < 0 ? kMaxSteps : steps_; }

  private:
    void search(int sum, int dearest);
    void seriesGroups(int stage, int sum, int dearest);
    void chooseGroup(int stage, int rank, int suit, int chosen, int sum, int dearest);
    void placeFirst(int sum, int dearest);
    std::uint16_t meldable(std::uint16_t held) const;
    bool take(int suit, int rank, int n);
    void give(int suit, int rank, int n);
    void groupsWith(int suit, int rank, int sum, int dearest);
    void runsWith(int suit, int rank, int sum, int dearest);
    void runChoices(int suit, std::uint16_t once, std::uint16_t twice, int missing, int sum,
                    int dearest);
    int rankAt(int start, int offset) const;

    bool cyclic_;   // runs around the corner
    bool aceHigh_;  // the ace also above the king
    bool groups_;
    bool twoSeries_ = false;
    bool differentSuits_ = false;
    bool groupSuitsDiffer_ = false;
    int wilds_ = 0;
    int fixedPoints_ = 0;
    int fixedDearest_ = 0;
    // Cards by suit and rank (index 1..13); bit r of present_[s]: some left.
    std::array<std::array<std::uint8_t, 14>, kSuits> count_{};
    std::array<std::array<std::uint8_t, 14>, kSuits> points_{};
    std::array<std::array<std::uint8_t, 14>, kSuits> free_{};  // still free to leave
    std::array<std::uint16_t, kSuits> present_{};
    std::array<int, 14> rankCount_{};           // cards still to place by rank
    std::array<std::uint8_t, 14> rankSuits_{};  // by rank: bit s, some of suit s still to place
    int best_ = 0;
    int steps_ = 0;
    // The card to place (suit -1: none), how many of its rank and suit a
    // plan may keep, and how many the plan in the making keeps.
    int mustRank_ = 0;
    int mustSuit_ = -1;
    int mustKeepMost_ = 0;
    int mustKept_ = 0;
};

}  // namespace rummy
