#include "players/deadwood_floor.h"

#include <algorithm>

namespace rummy {

namespace {

// Work past the step limit ends the search; its floor is then 0.
constexpr int kGaveUp = -1;
constexpr int kNone = 1 << 30;  // no plan found yet

}  // namespace

void DeadwoodFloor::addCard(int rank, int suit, int points, int free) {
    const auto s = static_cast<std::size_t>(suit);
    const auto r = static_cast<std::size_t>(rank);
    ++count_[s][r];
    ++rankCount_[r];
    rankSuits_[r] = static_cast<std::uint8_t>(rankSuits_[r] | 1u << suit);
    points_[s][r] = static_cast<std::uint8_t>(std::clamp(points, 0, 255));
    free_[s][r] = static_cast<std::uint8_t>(std::clamp(free, 0, 255));
    present_[s] = static_cast<std::uint16_t>(present_[s] | 1u << rank);
}

void DeadwoodFloor::addFixed(int points) {
    fixedPoints_ += points;
    fixedDearest_ = std::max(fixedDearest_, points);
}

int DeadwoodFloor::least(int below) {
    steps_ = 0;
    mustKept_ = 0;
    if (mustSuit_ >= 0) {
        mustKeepMost_ =
            count_[static_cast<std::size_t>(mustSuit_)][static_cast<std::size_t>(mustRank_)] - 1;
        if (mustKeepMost_ < 0) mustSuit_ = -1;  // no such card: nothing to place
    }
    if (twoSeries_ || mustSuit_ >= 0) {
        // The two groups first, then the rest as it may be melded. (With a
        // card to place, keeping everything is no plan either.)
        best_ = std::min(below, kNone);
        steps_ = 0;
        if (twoSeries_)
            seriesGroups(0, fixedPoints_, fixedDearest_);
        else
            search(fixedPoints_, fixedDearest_);
        if (steps_ == kGaveUp) return 0;
        return best_ == kNone ? kNoPlan : best_;
    }
    // Everything left is a plan; the search looks for fewer points.
    int sum = fixedPoints_;
    int dearest = fixedDearest_;
    for (std::size_t s = 0; s < kSuits; ++s)
        for (std::uint16_t b = present_[s]; b != 0; b &= b - 1) {
            const auto r = static_cast<std::size_t>(__builtin_ctz(b));
            const int paid = count_[s][r] - free_[s][r];
            if (paid <= 0) continue;
            sum += paid * points_[s][r];
            dearest = std::max<int>(dearest, points_[s][r]);
        }
    best_ = std::min(sum - dearest, below);
    search(fixedPoints_, fixedDearest_);
    return steps_ == kGaveUp ? 0 : best_;
}

// Stage 0 picks the natural group (three cards or more of a rank), stage 1
// the second one (two cards of a rank or more, a wild card making up
// three).
void DeadwoodFloor::seriesGroups(int stage, int sum, int dearest) {
    for (int r = 1; r <= 13; ++r)
        if (rankCount_[static_cast<std::size_t>(r)] >= (stage == 0 ? 3 : 2))
            chooseGroup(stage, r, 0, 0, sum, dearest);
}

// Every choice of the cards of `rank` from suit `suit` on, `chosen` taken
// so far.
void DeadwoodFloor::chooseGroup(int stage, int rank, int suit, int chosen, int sum, int dearest) {
    if (steps_ == kGaveUp) return;
    while (suit < kSuits &&
           count_[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)] == 0)
        ++suit;
    if (suit == kSuits) {
        if (stage == 0) {
            if (chosen >= 3) seriesGroups(1, sum, dearest);
        } else if (chosen >= 2) {
            const int fill = chosen >= 3 ? 0 : 1;
            if (fill <= wilds_) {
                wilds_ -= fill;
                search(sum, dearest);
                wilds_ += fill;
            }
        }
        return;
    }
    const int have = count_[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)];
    const int most = differentSuits_ ? std::min(have, 1) : have;
    // The bigger groups first: they leave fewer points.
    for (int k = most; k >= 0; --k) {
        take(suit, rank, k);
        chooseGroup(stage, rank, suit + 1, chosen + k, sum, dearest);
        give(suit, rank, k);
    }
}

bool DeadwoodFloor::take(int suit, int rank, int n) {
    std::uint8_t& c = count_[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)];
    if (c < n) return false;
    c = static_cast<std::uint8_t>(c - n);
    rankCount_[static_cast<std::size_t>(rank)] -= n;
    if (c == 0) {
        present_[static_cast<std::size_t>(suit)] =
            static_cast<std::uint16_t>(present_[static_cast<std::size_t>(suit)] & ~(1u << rank));
        if (groupSuitsDiffer_)
            rankSuits_[static_cast<std::size_t>(rank)] = static_cast<std::uint8_t>(
                rankSuits_[static_cast<std::size_t>(rank)] & ~(1u << suit));
    }
    return true;
}

void DeadwoodFloor::give(int suit, int rank, int n) {
    std::uint8_t& c = count_[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)];
    c = static_cast<std::uint8_t>(c + n);
    rankCount_[static_cast<std::size_t>(rank)] += n;
    if (c != 0) {
        present_[static_cast<std::size_t>(suit)] =
            static_cast<std::uint16_t>(present_[static_cast<std::size_t>(suit)] | 1u << rank);
        if (groupSuitsDiffer_)
            rankSuits_[static_cast<std::size_t>(rank)] =
                static_cast<std::uint8_t>(rankSuits_[static_cast<std::size_t>(rank)] | 1u << suit);
    }
}

// The cards still to place are count_; `sum` is the points of those left so
// far (the fixed ones included) and `dearest` the dearest of them. Leaving a
// card never lowers sum - dearest, so a branch already at the best is cut.
void DeadwoodFloor::search(int sum, int dearest) {
    if (steps_ == kGaveUp) return;
    if (++steps_ > kMaxSteps) {
        steps_ = kGaveUp;
        return;
    }
    if (sum - dearest >= best_) return;
    // Cards that no meld of the cards still to place could hold stay, in
    // every plan from here on.
    std::array<std::uint16_t, kSuits> lone{};
    for (int s = 0; s < kSuits; ++s) {
        const std::uint16_t held = present_[static_cast<std::size_t>(s)];
        if (held == 0) continue;
        lone[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(held & ~meldable(held));
        for (std::uint16_t b = lone[static_cast<std::size_t>(s)]; b != 0; b &= b - 1) {
            const auto r = static_cast<std::size_t>(__builtin_ctz(b));
            const int paid =
                count_[static_cast<std::size_t>(s)][r] - free_[static_cast<std::size_t>(s)][r];
            if (paid <= 0) continue;
            const int points = points_[static_cast<std::size_t>(s)][r];
            sum += paid * points;
            dearest = std::max(dearest, points);
        }
    }
    // The card to place cannot stay among them.
    int mustKeep = 0;
    if (mustSuit_ >= 0 && (lone[static_cast<std::size_t>(mustSuit_)] >> mustRank_ & 1u) != 0) {
        const auto s = static_cast<std::size_t>(mustSuit_);
        const auto r = static_cast<std::size_t>(mustRank_);
        mustKeep = std::max(0, count_[s][r] - free_[s][r]);
        if (mustKept_ + mustKeep > mustKeepMost_) return;
    }
    if (sum - dearest < best_) {
        mustKept_ += mustKeep;
        std::array<std::array<std::uint8_t, 14>, kSuits> kept{};
        for (int s = 0; s < kSuits; ++s) {
            for (std::uint16_t b = lone[static_cast<std::size_t>(s)]; b != 0; b &= b - 1) {
                const int r = __builtin_ctz(b);
                kept[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)] =
                    count_[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)];
                take(s, r, kept[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)]);
            }
        }
        placeFirst(sum, dearest);
        for (int s = 0; s < kSuits; ++s)
            for (std::uint16_t b = lone[static_cast<std::size_t>(s)]; b != 0; b &= b - 1) {
                const int r = __builtin_ctz(b);
                give(s, r, kept[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)]);
            }
        mustKept_ -= mustKeep;
    }
}

// The first card still to place: melded with others, or left.
void DeadwoodFloor::placeFirst(int sum, int dearest) {
    int suit = 0;
    while (suit < kSuits && present_[static_cast<std::size_t>(suit)] == 0) ++suit;
    if (suit == kSuits) {
        best_ = std::min(best_, sum - dearest);
        return;
    }
    const int rank = __builtin_ctz(present_[static_cast<std::size_t>(suit)]);
    take(suit, rank, 1);
    // Left: free while a card of its rank and suit may still leave another
    // way (which of the alike cards is melded does not matter). A free card
    // is left first: that finds cheap plans early and bounds the rest.
    std::uint8_t& free = free_[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)];
    if (free > 0) {
        --free;
        search(sum, dearest);
        ++free;
    }
    runsWith(suit, rank, sum, dearest);
    if (groups_) groupsWith(suit, rank, sum, dearest);
    const bool must = suit == mustSuit_ && rank == mustRank_;
    if (free == 0 && !(must && mustKept_ == mustKeepMost_)) {
        const int points = points_[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank)];
        if (must) ++mustKept_;
        search(sum + points, std::max(dearest, points));
        if (must) --mustKept_;
    }
    give(suit, rank, 1);
}

// The ranks among `held` (one suit) that some meld of the cards still to
// place could hold: a run of three places with at most wilds_ of them
// empty, or a group.
std::uint16_t DeadwoodFloor::meldable(std::uint16_t held) const {
    std::uint32_t runs = held;
    if (wilds_ < 2) {
        // The line of places: the ace also above the king, or the ranks
        // twice over for runs around the corner.
        std::uint32_t line = held;
        if (aceHigh_) line |= (held & 2u) << 13;
        if (cyclic_) line |= static_cast<std::uint32_t>(held) << 13;
        const std::uint32_t a = line, b = line >> 1, c = line >> 2;
        // Bit p: places p, p + 1, p + 2 hold enough cards for a run.
        const std::uint32_t three = wilds_ == 0 ? (a & b & c) : ((a & b) | (a & c) | (b & c));
        const std::uint32_t covered = (three | three << 1 | three << 2) & line;
        runs = (covered | covered >> 13) & held;
    }
    std::uint32_t groups = 0;
    if (groups_)
        for (std::uint32_t b = held; b != 0; b &= b - 1) {
            const int r = __builtin_ctz(b);
            const int cards = groupSuitsDiffer_
                                  ? __builtin_popcount(rankSuits_[static_cast<std::size_t>(r)])
                                  : rankCount_[static_cast<std::size_t>(r)];
            if (cards + wilds_ >= 3) groups |= 1u << r;
        }
    return static_cast<std::uint16_t>((runs | groups) & held);
}

// Groups of the card (taken) with other cards of its rank. A wild card only
// fills a group that already holds every card of the rank still to place:
// a wild card in place of a card that is left, or melded elsewhere, can swap
// places with it at no cost.
void DeadwoodFloor::groupsWith(int suit, int rank, int sum, int dearest) {
    std::array<int, kSuits> avail{};
    std::array<int, kSuits> chosen{};
    int total = 0;
    for (int s = 0; s < kSuits; ++s) {
        const int have = count_[static_cast<std::size_t>(s)][static_cast<std::size_t>(rank)];
        // Groups of different suits: one card of each suit, none of the
        // card's own.
        avail[static_cast<std::size_t>(s)] =
            !groupSuitsDiffer_ ? have : (s == suit ? 0 : std::min(have, 1));
        total += avail[static_cast<std::size_t>(s)];
    }
    if (total + wilds_ < 2) return;
    // Every choice of how many of each suit join, as a counter.
    for (;;) {
        int i = 0;
        while (i < kSuits &&
               chosen[static_cast<std::size_t>(i)] == avail[static_cast<std::size_t>(i)]) {
            chosen[static_cast<std::size_t>(i)] = 0;
            ++i;
        }
        if (i == kSuits) break;
        ++chosen[static_cast<std::size_t>(i)];
        int joined = 0;
        for (int c : chosen) joined += c;
        const int fill = joined >= 2 ? 0 : 2 - joined;
        if (fill > wilds_ || (fill > 0 && joined < total)) continue;
        for (int s = 0; s < kSuits; ++s) take(s, rank, chosen[static_cast<std::size_t>(s)]);
        wilds_ -= fill;
        search(sum, dearest);
        wilds_ += fill;
        for (int s = 0; s < kSuits; ++s) give(s, rank, chosen[static_cast<std::size_t>(s)]);
        if (steps_ == kGaveUp) return;
    }
    // Two wild cards and the card alone.
    if (total == 0 && wilds_ >= 2) {
        wilds_ -= 2;
        search(sum, dearest);
        wilds_ += 2;
    }
}

// The rank at `offset` places after `start` on the line of ranks a run may
// follow (0: off the line).
int DeadwoodFloor::rankAt(int start, int offset) const {
    const int p = start + offset;
    if (cyclic_) return (p - 1) % 13 + 1;  // around the corner
    if (p >= 1 && p <= 13) return p;
    if (aceHigh_ && p == 14) return 1;  // the ace above the king
    return 0;
}

// Runs of the card (taken) in its suit: every stretch of the line through
// it, each other place filled by a card of the hand when one is still to
// place (as with groups, a wild card there could swap with it) and by a
// wild card otherwise.
void DeadwoodFloor::runsWith(int suit, int rank, int sum, int dearest) {
    const auto s = static_cast<std::size_t>(suit);
    // The runs differ only in the cards they take and the wild cards they
    // need: of runs taking the same cards only the one needing the fewest
    // wild cards is followed (the others leave the same cards to place with
    // fewer wild cards).
    struct Choice {
        std::uint16_t once;   // ranks of which the run takes a card
        std::uint16_t twice;  // ranks of which it takes two (around the corner)
        int missing;
    };
    std::array<Choice, 64> choices;  // 0..count - 1 written before read
    int count = 0;
    // Where the card stands on the line: its rank, and for an ace that may
    // stand high also 14.
    const int places = rank == 1 && aceHigh_ ? 2 : 1;
    for (int k = 0; k < places; ++k) {
        const int at = k == 0 ? rank : 14;
        // start = at - below; the run holds `length` places from start.
        for (int below = 0; below < 14; ++below) {
            const int start = at - below;
            if (!cyclic_ && start < 1) break;
            const int first = cyclic_ ? (start + 12 * 13 - 1) % 13 + 1 : start;
            // Places the hand cannot fill among those below the card.
            std::array<int, 14> need{};
            std::uint32_t ranks = 0;  // the ranks of the run
            int missing = 0;
            for (int i = 0; i < below; ++i) {
                const int q = rankAt(first, i);
                ranks |= 1u << q;
                if (++need[static_cast<std::size_t>(q)] > count_[s][static_cast<std::size_t>(q)])
                    ++missing;
            }
            if (missing > wilds_) break;
            for (int length = below + 1; length <= 14; ++length) {
                if (length > below + 1) {
                    const int q = rankAt(first, length - 1);
                    if (q == 0) break;
                    ranks |= 1u << q;
                    if (++need[static_cast<std::size_t>(q)] >
                        count_[s][static_cast<std::size_t>(q)])
                        ++missing;
                    if (missing > wilds_) break;
                }
                if (length < 3) continue;
                // The card and wild cards alone: a group does the same.
                if (groups_ && missing == length - 1) continue;
                std::uint16_t once = 0;
                std::uint16_t twice = 0;
                for (std::uint32_t b = ranks; b != 0; b &= b - 1) {
                    const auto q = static_cast<std::size_t>(__builtin_ctz(b));
                    const int took = std::min<int>(need[q], count_[s][q]);
                    if (took >= 1) once = static_cast<std::uint16_t>(once | 1u << q);
                    if (took >= 2) twice = static_cast<std::uint16_t>(twice | 1u << q);
                }
                int c = 0;
                while (c < count && (choices[static_cast<std::size_t>(c)].once != once ||
                                     choices[static_cast<std::size_t>(c)].twice != twice))
                    ++c;
                if (c < count) {
                    int& m = choices[static_cast<std::size_t>(c)].missing;
                    m = std::min(m, missing);
                } else if (count < static_cast<int>(choices.size())) {
                    choices[static_cast<std::size_t>(count++)] = Choice{once, twice, missing};
                } else {
                    runChoices(suit, once, twice, missing, sum, dearest);
                }
            }
        }
    }
    for (int c = 0; c < count && steps_ != kGaveUp; ++c) {
        const Choice& ch = choices[static_cast<std::size_t>(c)];
        runChoices(suit, ch.once, ch.twice, ch.missing, sum, dearest);
    }
}

// The run of `suit` taking a card of each rank in `once` (two of those in
// `twice`) and `missing` wild cards.
void DeadwoodFloor::runChoices(int suit, std::uint16_t once, std::uint16_t twice, int missing,
                               int sum, int dearest) {
    for (std::uint32_t b = once; b != 0; b &= b - 1)
        take(suit, __builtin_ctz(b), (twice >> __builtin_ctz(b) & 1u) != 0 ? 2 : 1);
    wilds_ -= missing;
    search(sum, dearest);
    wilds_ += missing;
    for (std::uint32_t b = once; b != 0; b &= b - 1)
        give(suit, __builtin_ctz(b), (twice >> __builtin_ctz(b) & 1u) != 0 ? 2 : 1);
}

}  // namespace rummy
