#include "players/compact_hand.h"

#include <bit>

namespace rummy {

namespace {

constexpr int kMaxRun = 13;

// Bits set, without the library call std::popcount becomes on a plain
// x86-64 target.
inline int bitCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

}  // namespace

void CompactHand::build(const std::int16_t* ranks, const std::int16_t* suits, int n,
                        const RuleSettings& rules) {
    ranks_ = ranks;
    suits_ = suits;
    differentSuits_ = rules.seriesDifferentSuits != 0;
    rules_ = &rules;
    aceRun_ = rules.aceRun;
    inHand_ = 0;
    wild_ = 0;
    byRank_.fill(0);
    bySuit_.fill(0);
    rankCount_.fill(0);
    wildCount_ = 0;
    for (int pos = 1; pos <= n; ++pos) {
        const int r = ranks[pos];
        if (r == 0) continue;
        const std::uint64_t b = bit(pos);
        inHand_ |= b;
        if (r <= 13) {
            byRank_[static_cast<std::size_t>(r)] |= b;
            ++rankCount_[static_cast<std::size_t>(r)];
        }
        bySuit_[static_cast<std::size_t>(suits[pos])] |= b;
        if (isWildRank(rules, r)) {
            wild_ |= b;
            ++wildCount_;
        }
    }
}

int CompactHand::nthWild(int n) const {
    std::uint64_t w = wild_ & inHand_;
    for (int i = 1; i < n && w != 0; ++i) w &= w - 1;
    return w == 0 ? 0 : std::countr_zero(w);
}

// The run through (rank, suit) with natural cards only: each time the card
// of the lowest position that joins at either end (a lone ace may turn high
// under aceRun 2).
CompactHand::Run CompactHand::naturalRun(int rank, std::uint64_t suitCards, int excluded) const {
    Run run;
    run.lo = run.hi = rank;
    run.cards = 1;
    const std::uint64_t excludedBit = excluded != 0 ? bit(excluded) : 0;
    const std::uint64_t first = rankSet(rank) & suitCards & ~excludedBit;
    if (first != 0) run.add(std::countr_zero(first));
    while (run.cards < kMaxRun) {
        const int lo = run.lo;
        const int hi = run.hi;
        std::uint64_t want = rankSet(lo - 1) | rankSet(hi + 1);
        if ((aceRun_ == 1 || (aceRun_ == 2 && hi == 1)) && lo == 1) want |= rankSet(13);
        if (aceRun_ != 0 && hi == 13) want |= rankSet(1);
        want &= suitCards & ~run.taken & ~excludedBit;
        if (want == 0) break;
        const int pos = std::countr_zero(want);
        const int r = ranks_[pos];
        if (r + 1 == lo || (aceRun_ == 1 && r == 13 && lo == 1)) {
            run.lo = r;
        } else if (lo == 1 && lo == hi && aceRun_ == 2 && r == 13) {
            run.lo = 13;
            run.hi = 20;
        } else if (r == hi + 1 || (aceRun_ == 1 && r == 1 && hi == 13)) {
            run.hi = r;
        } else {  // hi 13, aceRun 2 and an ace
            run.hi = 20;
        }
        run.add(pos);
        ++run.cards;
    }
    return run;
}

// Widens both ends of the run by one place for a wild card; the first card
// attaching at a widened end takes the gap and the other end comes back.
void CompactHand::extendWithWild(std::uint64_t suitCards, Run& run) const {
    const int lo0 = run.lo;
    const int hi0 = run.hi;
    int lo = lo0 - 1;
    if (lo0 == 1 && (aceRun_ == 1 || (aceRun_ == 2 && lo0 == hi0))) lo = 13;
    int hi = hi0 + 1;
    if (hi0 == 13 && aceRun_ == 1) hi = 1;
    bool gapPlaced = false;
    while (run.cards + 1 < kMaxRun) {
        std::uint64_t want = rankSet(lo - 1) | rankSet(hi + 1);
        if (aceRun_ == 1 && lo == 1) want |= rankSet(13);
        if (aceRun_ != 0 && hi == 13) want |= rankSet(1);
        want &= suitCards & ~run.taken;
        if (want == 0) break;
        const int pos = std::countr_zero(want);
        const int r = ranks_[pos];
        bool atLow = false;
        if (r + 1 == lo || (aceRun_ == 1 && r == 13 && lo == 1)) {
            lo = r;
            atLow = true;
        } else if (r == hi + 1 || (aceRun_ == 1 && r == 1 && hi == 13)) {
            hi = r;
        } else {  // hi 13, aceRun 2 and an ace
            hi = 20;
        }
        if (!gapPlaced) {
            gapPlaced = true;
            if (atLow)
                hi = (aceRun_ == 2 && lo0 == 1 && hi0 == 1) ? 20 : hi0;
            else
                lo = lo0;
        }
        run.add(pos);
        ++run.cards;
    }
    run.lo = lo;
    run.hi = hi;
}

// Groups: every card of the rank, with wild cards when short.
void CompactHand::findGroup(int rank, int wilds, MeldFind& out) const {
    SlotList& group = out.meldSlots;
    std::uint64_t same = rankSet(rank) & inHand_;
    const int count =
        rank >= kAce && rank <= kKing ? rankCount_[static_cast<std::size_t>(rank)] : 0;
    if (count + wilds >= 3) {
        for (; same != 0; same &= same - 1) group.push_back(std::countr_zero(same));
        if (count >= 3) out.completeKind = kKindGroup;
        if (count >= 2) out.result = 1;
        if (count >= 1 && count <= 2) {
            out.wildKind = kKindGroup;
            group.push_back(nthWild(1));
            if (count == 1) {
                group.push_back(nthWild(2));
                out.result = 1;
            }
        }
    }
}

// Groups under seriesDifferentSuits: the cards of the rank form sub-groups of
// different suits (each card joins the first that lacks its suit); only the
// last sub-group holding the given suit with two cards or more counts, and
// a wild two may not repeat a suit the group holds.
void CompactHand::findSuitedGroup(int rank, int suit, MeldFind& out) const {
    const std::uint64_t same = rankSet(rank) & inHand_;
    // A group that cannot reach three cards even with the wild cards is not
    // looked for.
    const int ofRank =
        rank >= kAce && rank <= kKing ? rankCount_[static_cast<std::size_t>(rank)] : 0;
    if (ofRank + wildCount_ < 3) return;
    std::array<unsigned, 4> subSuits{};
    std::array<std::uint64_t, 4> subCards{};
    for (std::uint64_t s = same; s != 0; s &= s - 1) {
        const int pos = std::countr_zero(s);
        const unsigned b = 1u << (suits_[pos] & 15);
        for (std::size_t g = 0; g < 4; ++g) {
            if ((subSuits[g] & b) == 0) {
                subSuits[g] |= b;
                subCards[g] |= bit(pos);
                break;
            }
        }
    }
    const unsigned want = 1u << (suit & 15);
    std::uint64_t chosen = 0;
    unsigned groupSuits = 0;
    for (int g = 3; g >= 0; --g) {
        const auto gi = static_cast<std::size_t>(g);
        if ((subSuits[gi] & want) != 0 && bitCount(subCards[gi]) >= 2) {
            chosen = subCards[gi];
            groupSuits = subSuits[gi];
            break;
        }
    }
    const int count = bitCount(chosen);
    SlotList& group = out.meldSlots;
    for (std::uint64_t s = chosen; s != 0; s &= s - 1) group.push_back(std::countr_zero(s));
    if (count >= 3) out.completeKind = kKindGroup;
    if (count >= 2) out.result = 1;
    if (count >= 1 && count <= 2) {
        std::array<int, 2> groupWild{};
        int groupWilds = 0;
        for (std::uint64_t w = wild_ & inHand_; w != 0 && groupWilds < 2; w &= w - 1) {
            const int pos = std::countr_zero(w);
            const int su = suits_[pos];
            const unsigned b = 1u << (su & 15);
            if (su >= 1 && su <= 4 && (groupSuits & b) != 0) continue;
            if (su >= 1 && su <= 4) groupSuits |= b;
            groupWild[static_cast<std::size_t>(groupWilds++)] = pos;
        }
        if (count + groupWilds >= 3) {
            out.wildKind = kKindGroup;
            group.push_back(groupWild[0]);
            if (count == 1) group.push_back(groupWild[1]);
        }
        if (count == 1 && count + groupWilds >= 2) out.result = 1;
    }
}

MeldFind CompactHand::find(int rank, int suit) const {
    MeldFind out;
    const RuleSettings& rules = *rules_;
    if (isWildRank(rules, rank)) return out;
    const int wilds = wildCount_;
    const std::uint64_t suitCards =
        suit >= 0 && suit <= 7 ? bySuit_[static_cast<std::size_t>(suit)] & inHand_ : 0;

    // Most cards of a hand meld with nothing at all: too few of the rank
    // for a group, and no card of the suit near enough for a run (a rank
    // away, or two with a wild card for the gap; either way round the
    // corner, which only ever finds more). Those are answered at once.
    if (rank >= kAce && rank <= kKing &&
        (rules.sequencesOnly != 0 || rankCount_[static_cast<std::size_t>(rank)] + wilds < 3)) {
        auto around = [](int r) { return r < kAce ? r + kKing : (r > kKing ? r - kKing : r); };
        std::uint64_t near = rankSet(around(rank - 1)) | rankSet(around(rank + 1));
        if (wilds >= 1) near |= rankSet(around(rank - 2)) | rankSet(around(rank + 2));
        if ((near & suitCards) == 0) {
            out.meldSlots.push_back(0);  // the placeholder: no group
            return out;
        }
    }

    if (rules.sequencesOnly == 0) {
        if (differentSuits_)
            findSuitedGroup(rank, suit, out);
        else
            findGroup(rank, wilds, out);
    }
    if (out.result == 0) {
        SlotList& group = out.meldSlots;
        group.clear();
        group.push_back(0);  // the placeholder: no group
    }

    // Runs.
    Run run = naturalRun(rank, suitCards, 0);
    if (rank == kAce && run.cards == 2 && aceRun_ == 2) {
        // The ace may have joined the wrong way: try again without the card
        // it found.
        const Run second = naturalRun(rank, suitCards, run.slots[run.slots.size() - 1]);
        if (second.cards >= run.cards) run = second;
    }
    if (run.cards >= 3) {
        out.result = 1;
        out.completeKind = kKindRun;
    }
    if (wilds >= 1 && out.completeKind == kKindNone) {
        extendWithWild(suitCards, run);
        if (run.cards >= 2) {
            out.wildKind = kKindRun;
            out.result = 1;
            run.slots.push_back(nthWild(1));
        }
    }
    if (out.completeKind == kKindRun || (out.completeKind == kKindNone && out.wildKind == kKindRun))
        out.meldSlots = run.slots;
    return out;
}

}  // namespace rummy
