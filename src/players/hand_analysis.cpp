#include "players/hand_analysis.h"

#include <array>

namespace rummy {

void SlotList::eraseAt(int i) {
    if (i < 0 || i >= size_) return;
    for (int k = i; k + 1 < size_; ++k)
        slots_[static_cast<std::size_t>(k)] = slots_[static_cast<std::size_t>(k + 1)];
    --size_;
}

bool SlotList::contains(int slot) const {
    return indexOf(slot) >= 0;
}

int SlotList::indexOf(int slot) const {
    for (int i = 0; i < size_; ++i)
        if (slots_[static_cast<std::size_t>(i)] == slot) return i;
    return -1;
}

bool SlotList::operator==(const SlotList& o) const {
    if (size_ != o.size_) return false;
    for (int i = 0; i < size_; ++i)
        if (slots_[static_cast<std::size_t>(i)] != o.slots_[static_cast<std::size_t>(i)])
            return false;
    return true;
}

namespace {

struct RunState {
    int lo = 0;
    int hi = 0;
    int cards = 0;  // the given card plus the cards appended
    SlotList slots;
    std::array<std::uint64_t, 4> inSlots{};  // bit set of `slots`

    void add(int slot) {
        if (slots.size() >= SlotList::kCapacity) return;  // the list keeps its first slots
        slots.push_back(slot);
        const auto bit = static_cast<unsigned>(slot) & 255u;
        inSlots[bit >> 6] |= std::uint64_t{1} << (bit & 63u);
    }
    bool has(int slot) const {
        const auto bit = static_cast<unsigned>(slot) & 255u;
        return ((inSlots[bit >> 6] >> (bit & 63u)) & 1u) != 0;
    }
};

constexpr int kMaxRun = 13;

// The slots of the cards of one suit in a hand, in slot order: the only
// cards a run of that suit can take, so the run scans go over them alone.
// Ranks are read from the hand as it is, so a slot emptied since the list
// was made (rank 0) is skipped.
struct SuitCards {
    const std::int16_t* ranks;
    const std::uint8_t* slot;
    int count = 0;
    std::array<std::uint8_t, 256> own;

    SuitCards(const std::int16_t* handRanks, const std::int16_t* suits, int handSlots, int suit,
              const HandIndex* index)
        : ranks(handRanks), slot(nullptr) {
        slot = own.data();
        if (index != nullptr && suit >= 0 && suit < HandIndex::kSuits) {
            slot = index->suitSlots[static_cast<std::size_t>(suit)].data();
            count = index->suitCount[static_cast<std::size_t>(suit)];
            return;
        }
        for (int k = 1; k <= handSlots && count < 256; ++k) {
            if (ranks[k] == 0 || suits[k] != suit) continue;
            own[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(k);
        }
    }
};

// Appends to the run every card that joins it, one at a time, each time the
// first slot in slot order that passes a test. b: a lone ace turned high.
void extendRun(const SuitCards& cards, int aceRun, int excluded, bool allowLoneAceHigh,
               RunState& run) {
    while (run.cards < kMaxRun) {
        int taken = 0;
        for (int i = 0; i < cards.count && taken == 0; ++i) {
            const int k = cards.slot[i];
            const int r = cards.ranks[k];
            if (r == 0 || k == excluded || run.has(k)) continue;
            if (r + 1 == run.lo || (aceRun == 1 && r == 13 && run.lo == 1)) {
                run.lo = r;
            } else if (allowLoneAceHigh && run.lo == 1 && run.lo == run.hi && aceRun == 2 &&
                       r == 13) {
                run.lo = 13;
                run.hi = 20;
            } else if (r == run.hi + 1 || (aceRun == 1 && r == 1 && run.hi == 13)) {
                run.hi = r;
            } else if (run.hi == 13 && aceRun == 2 && r == 1) {
                run.hi = 20;
            } else {
                continue;
            }
            taken = k;
        }
        if (taken == 0) return;
        run.add(taken);
        ++run.cards;
    }
}

// The run through (rank, suit) with natural cards only.
RunState naturalRun(const std::int16_t* ranks, const std::int16_t* suits, int handSlots,
                    const SuitCards& cards, int rank, int suit, int aceRun, int excluded) {
    RunState run;
    run.lo = run.hi = rank;
    run.cards = 1;
    for (int k = 1; k <= handSlots; ++k) {
        if (ranks[k] == rank && suits[k] == suit && k != excluded) {
            run.add(k);
            break;
        }
    }
    extendRun(cards, aceRun, excluded, true, run);
    return run;
}

// Widens both ends of the run by one place for a wild card; the first card
// attaching at a widened end takes the gap and the other end comes back.
void extendRunWithWild(const SuitCards& cards, int aceRun, RunState& run) {
    const int lo0 = run.lo;
    const int hi0 = run.hi;
    int lo = lo0 - 1;
    if (lo0 == 1 && (aceRun == 1 || (aceRun == 2 && lo0 == hi0))) lo = 13;
    int hi = hi0 + 1;
    if (hi0 == 13 && aceRun == 1) hi = 1;
    bool gapPlaced = false;
    // The reserved wild card counts towards the thirteen places.
    while (run.cards + 1 < kMaxRun) {
        int taken = 0;
        bool atLow = false;
        for (int i = 0; i < cards.count && taken == 0; ++i) {
            const int k = cards.slot[i];
            const int r = cards.ranks[k];
            if (r == 0 || run.has(k)) continue;
            if (r + 1 == lo || (aceRun == 1 && r == 13 && lo == 1)) {
                lo = r;
                atLow = true;
            } else if (r == hi + 1 || (aceRun == 1 && r == 1 && hi == 13)) {
                hi = r;
            } else if (hi == 13 && aceRun == 2 && r == 1) {
                hi = 20;
            } else {
                continue;
            }
            taken = k;
        }
        if (taken == 0) break;
        if (!gapPlaced) {
            gapPlaced = true;
            // A lone ace below which the wild card took the king's place
            // under aceRun 2 is played high: the run is closed above.
            if (atLow)
                hi = (aceRun == 2 && lo0 == 1 && hi0 == 1) ? 20 : hi0;
            else
                lo = lo0;
        }
        run.add(taken);
        ++run.cards;
    }
    run.lo = lo;
    run.hi = hi;
}

int cardWeight(int rank) {
    return rank < 10 ? rank : 10;
}

}  // namespace

int nthWildIn(const std::int16_t* ranks, int handSlots, const RuleSettings& rules, int n) {
    int seen = 0;
    for (int k = 1; k <= handSlots; ++k) {
        if (ranks[k] != 0 && isWildRank(rules, ranks[k]) && ++seen == n) return k;
    }
    return 0;
}

MeldFind findMeld(GameState& state, const RuleSettings& rules, int rank, int suit, int player,
                  int mode, bool noRefine, const HandIndex* index) {
    MeldFind out = findMeldIn(state.handRank.row(player), state.handSuit.row(player),
                              state.handSlots, rules, rank, suit, mode, index);
    if (!noRefine && !isWildRank(rules, rank)) {
        out.meldSlots = refineMeld(state, rules, player, out.meldSlots);
        if (out.meldSlots.empty()) return MeldFind{};
    }
    return out;
}

void HandIndex::build(const std::int16_t* ranks, const std::int16_t* suits, int handSlots,
                      const RuleSettings& rules) {
    wilds = 0;
    rankCount.fill(0);
    suitCount.fill(0);
    for (int k = 1; k <= handSlots && k <= kMaxHandSlots; ++k) {
        const int r = ranks[k];
        if (r == 0) continue;
        if (r > 0 && r < kRanks) ++rankCount[static_cast<std::size_t>(r)];
        if (isWildRank(rules, r)) ++wilds;
        const int su = suits[k];
        if (su >= 0 && su < kSuits)
            suitSlots[static_cast<std::size_t>(su)]
                     [static_cast<std::size_t>(suitCount[static_cast<std::size_t>(su)]++)] =
                         static_cast<std::uint8_t>(k);
    }
}

void HandIndex::remove(int rank, const RuleSettings& rules) {
    if (rank > 0 && rank < kRanks) --rankCount[static_cast<std::size_t>(rank)];
    if (isWildRank(rules, rank)) --wilds;
}

void MeldOdds::build(const std::int16_t* ranks, const std::int16_t* suits, int handSlots,
                     const RuleSettings& rules) {
    index_.build(ranks, suits, handSlots, rules);
    for (auto& row : suitRank_) row.fill(0);
    suitRanks_.fill(0);
    for (int k = 1; k <= handSlots; ++k) {
        const int r = ranks[k];
        if (r == 0) continue;
        const auto su = static_cast<std::size_t>(suitIndex(suits[k]));
        ++suitRank_[su][static_cast<std::size_t>(rankIndex(r))];
        if (r >= kAce && r <= kKing)
            suitRanks_[su] = static_cast<std::uint16_t>(suitRanks_[su] | 1u << r);
    }
}

void MeldOdds::remove(int rank, int suit, const RuleSettings& rules) {
    index_.remove(rank, rules);
    const auto su = static_cast<std::size_t>(suitIndex(suit));
    if (--suitRank_[su][static_cast<std::size_t>(rankIndex(rank))] == 0 && rank >= kAce &&
        rank <= kKing)
        suitRanks_[su] = static_cast<std::uint16_t>(suitRanks_[su] & ~(1u << rank));
}

namespace {

// By rank 1..13: the ranks up to two away (the ace next to both the two
// and the king), bit r for rank r.
constexpr std::array<std::uint16_t, 14> kRanksNear = [] {
    std::array<std::uint16_t, 14> near{};
    for (int r = 1; r <= 13; ++r)
        for (int d : {-2, -1, 1, 2})
            near[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(
                near[static_cast<std::size_t>(r)] | 1u << ((r - 1 + d + 13) % 13 + 1));
    return near;
}();

}  // namespace

bool meldMayForm(const GameState& state, const RuleSettings& rules, int rank, int suit,
                 int player) {
    if (isWildRank(rules, rank)) return false;
    if (rank < kAce || rank > kKing) return true;  // not a card findMeldIn expects: let it decide
    const std::int16_t* ranks = state.handRank.row(player);
    const std::int16_t* suits = state.handSuit.row(player);
    int ofRank = 0;
    int wilds = 0;
    unsigned suitRanks = 0;  // bit r: a card of rank r and the suit
    for (int k = 1; k <= state.handSlots; ++k) {
        const int r = ranks[k];
        if (r == 0) continue;
        if (isWildRank(rules, r)) {
            ++wilds;
        } else if (r >= kAce && r <= kKing) {
            if (r == rank) ++ofRank;
            if (suits[k] == suit) suitRanks |= 1u << r;
        }
    }
    if (rules.sequencesOnly == 0 && (ofRank >= 2 || (ofRank == 1 && wilds >= 1))) return true;
    return (suitRanks & kRanksNear[static_cast<std::size_t>(rank)]) != 0;
}

bool MeldOdds::meldPossible(const RuleSettings& rules, int rank, int suit) const {
    if (isWildRank(rules, rank)) return false;
    if (rank < kAce || rank > kKing) return true;  // not a card findMeldIn expects: let it decide
    if (rules.sequencesOnly == 0 &&
        index_.rankCount[static_cast<std::size_t>(rank)] + index_.wilds >= 3)
        return true;
    return (suitRanks_[static_cast<std::size_t>(suitIndex(suit))] &
            kRanksNear[static_cast<std::size_t>(rank)]) != 0;
}

MeldFind findMeldIn(const std::int16_t* ranks, const std::int16_t* suits, int handSlots,
                    const RuleSettings& rules, int rank, int suit, int mode,
                    const HandIndex* index) {
    MeldFind out;
    if (isWildRank(rules, rank)) return out;

    int wilds = 0;
    if (index != nullptr) {
        wilds = index->wilds;
    } else {
        for (int k = 1; k <= handSlots; ++k)
            if (ranks[k] != 0 && isWildRank(rules, ranks[k])) ++wilds;
    }
    // With an index, a group that cannot reach three cards even with the
    // wild cards is not looked for: the caller only reads complete melds.
    const bool groupHopeless = index != nullptr && rank > 0 && rank < HandIndex::kRanks &&
                               index->rankCount[static_cast<std::size_t>(rank)] + wilds < 3;

    // Groups.
    SlotList& group = out.meldSlots;
    if (rules.sequencesOnly == 0 && mode != kFindRuns && !groupHopeless) {
        int count = 0;
        // The wild cards that may join the group: all of them, except that
        // under seriesDifferentSuits a wild two takes its own suit in a group
        // and so may not repeat a suit the group (or another wild) holds.
        std::array<int, 2> groupWild{};
        int groupWilds = wilds;
        unsigned groupSuits = 0;
        if (rules.seriesDifferentSuits == 0) {
            for (int k = 1; k <= handSlots; ++k) {
                if (ranks[k] == rank) {
                    group.push_back(k);
                    ++count;
                }
            }
        } else {
            // Sub-groups of different suits: a card joins the first one that
            // lacks its suit.
            std::array<SlotList, 4> subSlots;
            std::array<unsigned, 4> subSuits{};
            for (int k = 1; k <= handSlots; ++k) {
                if (ranks[k] != rank) continue;
                const unsigned bit = 1u << (suits[k] & 15);
                for (std::size_t g = 0; g < 4; ++g) {
                    if ((subSuits[g] & bit) == 0) {
                        subSuits[g] |= bit;
                        subSlots[g].push_back(k);
                        break;
                    }
                }
            }
            // Only a sub-group holding the given suit with two cards or more
            // counts; cards of no such sub-group are not counted at all, so
            // a group of one suit or of wild cards alone is never reported.
            const unsigned want = 1u << (suit & 15);
            for (int g = 3; g >= 0; --g) {
                const auto gi = static_cast<std::size_t>(g);
                if ((subSuits[gi] & want) != 0 && subSlots[gi].size() >= 2) {
                    group.append(subSlots[gi]);
                    count = subSlots[gi].size();
                    groupSuits = subSuits[gi];
                    break;
                }
            }
            if (count >= 1 && count <= 2) {
                groupWilds = 0;
                for (int k = 1; k <= handSlots && groupWilds < 2; ++k) {
                    if (ranks[k] == 0 || !isWildRank(rules, ranks[k])) continue;
                    const int su = suits[k];
                    const unsigned bit = 1u << (su & 15);
                    if (su >= 1 && su <= 4 && (groupSuits & bit) != 0) continue;
                    if (su >= 1 && su <= 4) groupSuits |= bit;
                    groupWild[static_cast<std::size_t>(groupWilds++)] = k;
                }
            }
        }
        if (count >= 3) out.completeKind = kKindGroup;
        if (count >= 2) out.result = 1;
        if (count >= 1 && count <= 2 && count + groupWilds >= 2) {
            if (count + groupWilds >= 3) {
                out.wildKind = kKindGroup;
                const bool anyWild = rules.seriesDifferentSuits == 0;
                group.push_back(anyWild ? nthWildIn(ranks, handSlots, rules, 1) : groupWild[0]);
                if (count == 1)
                    group.push_back(anyWild ? nthWildIn(ranks, handSlots, rules, 2) : groupWild[1]);
            }
            if (count == 1) out.result = 1;
        }
    }
    if (out.result == 0) {
        group.clear();
        group.push_back(0);  // the placeholder: no group
    }

    // Runs.
    if (mode != kFindGroups) {
        const SuitCards cards(ranks, suits, handSlots, suit, index);
        RunState run = naturalRun(ranks, suits, handSlots, cards, rank, suit, rules.aceRun, 0);
        if (rank == kAce && run.cards == 2 && rules.aceRun == 2) {
            // The ace may have joined the wrong way: try again without the
            // card it found.
            const int found = run.slots[run.slots.size() - 1];
            RunState second =
                naturalRun(ranks, suits, handSlots, cards, rank, suit, rules.aceRun, found);
            if (second.cards >= run.cards) run = second;
        }
        if (run.cards >= 3) {
            out.result = 1;
            out.completeKind = kKindRun;
        }
        if (wilds >= 1 && out.completeKind == kKindNone) {
            extendRunWithWild(cards, rules.aceRun, run);
            if (run.cards >= 2) {
                out.wildKind = kKindRun;
                out.result = 1;
                run.slots.push_back(nthWildIn(ranks, handSlots, rules, 1));
            }
        }
        if (out.completeKind == kKindRun ||
            (out.completeKind == kKindNone && out.wildKind == kKindRun))
            out.meldSlots = run.slots;
    }

    return out;
}

SlotList refineMeld(GameState& state, const RuleSettings& rules, int player,
                    const SlotList& slots) {
    if (slots.size() < 3 || rules.sequencesOnly != 0) return slots;
    std::int16_t* ranks = state.handRank.row(player);
    std::int16_t* suits = state.handSuit.row(player);
    const bool isGroup = ranks[slots[0]] == ranks[slots[1]];
    const int otherMode = isGroup ? kFindRuns : kFindGroups;
    const int otherKind = isGroup ? kKindRun : kKindGroup;

    int balance = 0;
    for (int i = 0; i < slots.size(); ++i) {
        const int c = slots[i];
        const int cRank = ranks[c];
        const int cSuit = suits[c];
        if (cRank == 0) continue;
        const MeldFind other = findMeld(state, rules, cRank, cSuit, player, otherMode, true);
        if (other.completeKind != otherKind) continue;

        // Take c out for a moment and see which cards lose their meld.
        ranks[c] = 0;
        suits[c] = static_cast<std::int16_t>(cRank * 10 + cSuit);
        for (int d : slots) {
            if (d == c) continue;
            if (findMeld(state, rules, ranks[d], suits[d], player, kFindBoth, true).completeKind ==
                kKindNone)
                balance += cardWeight(ranks[d]);
        }
        for (int e : other.meldSlots) {
            if (e == c) continue;
            if (findMeld(state, rules, ranks[e], suits[e], player, kFindBoth, true).completeKind ==
                kKindNone)
                balance -= cardWeight(ranks[e]);
        }
        ranks[c] = static_cast<std::int16_t>(cRank);
        suits[c] = static_cast<std::int16_t>(cSuit);

        if (balance < 0) {
            SlotList out = slots;
            if (isGroup) {
                if (slots.size() == 3)
                    out.clear();
                else
                    out.eraseAt(i);
            } else if (i < 3) {
                out.clear();
            } else {
                bool wildFollows = false;
                for (int k = i + 1; k < slots.size(); ++k)
                    if (ranks[slots[k]] == kWildRank) wildFollows = true;
                if (!wildFollows) out.truncate(i);
            }
            return out;
        }
    }
    return slots;
}

int nthWildSlot(const GameState& state, const RuleSettings& rules, int player, int n) {
    return nthWildIn(state.handRank.row(player), state.handSlots, rules, n);
}

int highestCardSlot(const GameState& state, const RuleSettings& rules, int player, bool allowWild) {
    return highestCardIn(state.handRank.row(player), state.handSlots, rules, allowWild);
}

int highestCardIn(const std::int16_t* ranks, int handSlots, const RuleSettings& rules,
                  bool allowWild) {
    static constexpr int aceNumbers[4] = {1, 11, 15, 10};
    const int ace = aceNumbers[rules.aceValue >= 0 && rules.aceValue <= 3 ? rules.aceValue : 0];
    int best = 0;
    int bestValue = 0;
    for (int k = 1; k <= handSlots; ++k) {
        const int r = ranks[k];
        if (r == 0 || r == kWildRank) continue;
        const int v = r == 1 ? ace : r;
        if (v > bestValue) {
            bestValue = v;
            best = k;
        }
    }
    if (best == 0 && allowWild) return nthWildIn(ranks, handSlots, rules, 1);
    return best;
}

}  // namespace rummy
