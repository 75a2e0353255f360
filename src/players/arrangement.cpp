#include "players/arrangement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "melds/lay_off.h"
#include "melds/meld_entry.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"
#include "players/compact_hand.h"
#include "players/deadwood_floor.h"
#include "players/hand_analysis.h"
#include "players/meld_summary.h"
#include "players/search_melds.h"

namespace rummy {

namespace {

using Items = std::vector<std::int16_t>;

// The rank a plan's slot stands for: the hand's card, or the won-back wild
// card when a swap step names the slot.
int plannedRank(const std::int16_t* ranks, const Items& items, int slot) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == MeldPlan::kSwapMark) {
            if (i + 1 < items.size() && items[i + 1] == slot) return kWildRank;
            i += 3;
        } else if (items[i] == MeldPlan::kLayOffMark) {
            i += 1;
        }
    }
    return ranks[slot];
}

// The slots the swap steps of a plan name, as plannedRank finds them.
class SwappedSlots {
  public:
    explicit SwappedSlots(const Items& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == MeldPlan::kSwapMark) {
                if (i + 1 < items.size()) mark(items[i + 1]);
                i += 3;
            } else if (items[i] == MeldPlan::kLayOffMark) {
                i += 1;
            }
        }
    }
    bool has(int slot) const {
        return slot >= 0 && slot < kSlots &&
               (bits_[static_cast<std::size_t>(slot) >> 6] >> (slot & 63) & 1u) != 0;
    }
    bool overflow() const { return overflow_; }

  private:
    static constexpr int kSlots = 128;
    void mark(int slot) {
        if (slot < 0 || slot >= kSlots) {
            overflow_ = true;
            return;
        }
        bits_[static_cast<std::size_t>(slot) >> 6] |= std::uint64_t{1} << (slot & 63);
    }
    std::array<std::uint64_t, 2> bits_{};
    bool overflow_ = false;
};

bool twoSeriesOk(const RuleSettings& rules, const std::int16_t* ranks, int handSlots,
                 const Items& items) {
    // Under sequencesOnly no series meld can be made at all: the two-series
    // rule would keep a computer player from ever melding or going out (a
    // human player is not held to it), so it does not apply then.
    if (rules.twoSeriesToGoOut == 0 || rules.sequencesOnly != 0) return true;
    const SwappedSlots swapped(items);
    int series = 0;
    int naturalSeries = 0;
    std::size_t i = 0;
    const std::size_t n = items.size();
    while (i < n) {
        const int mark = items[i++];
        if (mark == MeldPlan::kLayOffMark) break;
        if (mark == MeldPlan::kSwapMark) {
            i += 3;
            continue;
        }
        int meldRank = 0;
        bool isSeries = false;
        bool natural = true;
        for (; i < n && items[i] >= 0; ++i) {
            const int slot = items[i];
            const int r = slot < 1 || slot > handSlots ? 0
                          : swapped.overflow()         ? plannedRank(ranks, items, slot)
                          : swapped.has(slot)          ? kWildRank
                                                       : ranks[slot];
            if (r == kWildRank) {
                natural = false;
            } else if (meldRank == 0) {
                meldRank = r;
            } else if (r == meldRank) {
                isSeries = true;
            }
        }
        if (isSeries) {
            ++series;
            if (natural) ++naturalSeries;
        }
    }
    return naturalSeries >= 1 && series >= 2;
}

// The flat plan with every slot number passed through `map`.
void mapSlots(Items& items, const std::vector<int>& map) {
    std::size_t i = 0;
    while (i < items.size()) {
        const int mark = items[i++];
        if (mark == MeldPlan::kSwapMark) {
            if (i < items.size())
                items[i] = static_cast<std::int16_t>(map[static_cast<std::size_t>(items[i])]);
            i += 3;
        } else if (mark == MeldPlan::kLayOffMark) {
            if (i < items.size())
                items[i] = static_cast<std::int16_t>(map[static_cast<std::size_t>(items[i])]);
            i += 1;
        } else {
            for (; i < items.size() && items[i] >= 0; ++i)
                items[i] = static_cast<std::int16_t>(map[static_cast<std::size_t>(items[i])]);
        }
    }
}

// Removes slot `slot` from the new-meld steps of the plan.
void removeFromNewMelds(Items& items, int slot) {
    std::size_t i = 0;
    while (i < items.size()) {
        const int mark = items[i++];
        if (mark == MeldPlan::kSwapMark) {
            i += 3;
        } else if (mark == MeldPlan::kLayOffMark) {
            i += 1;
        } else {
            for (; i < items.size() && items[i] >= 0; ++i) {
                if (items[i] == slot) {
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            }
        }
    }
}

// Odd constants that mix the active cards' order into one number (each
// position's home slot times its own constant).
// Hands of more cards than this (far more than any dealt: a deep pick from
// the pile under pickFromPile brings them) are searched over a bounded number
// of rotations and exchanges and without a floor (see evaluate).
constexpr int kLargeHand = 24;
constexpr int kLargeHandRotations = 6;
constexpr std::size_t kLargeHandExchanges = 6;

constexpr std::array<std::uint64_t, 64> kOrderMix = [] {
    std::array<std::uint64_t, 64> mix{};
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& m : mix) {
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        m = x | 1;
    }
    return mix;
}();

// By rank 1..13: the ranks next to it, the ace next to the king (bit r for
// rank r), and those up to two away.
constexpr std::array<std::uint16_t, 14> ranksAround(int reach) {
    std::array<std::uint16_t, 14> around{};
    for (int r = 1; r <= 13; ++r)
        for (int d = -reach; d <= reach; ++d)
            if (d != 0)
                around[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(
                    around[static_cast<std::size_t>(r)] | 1u << ((r - 1 + d + 13) % 13 + 1));
    return around;
}
constexpr std::array<std::uint16_t, 14> kNextRanks = ranksAround(1);
constexpr std::array<std::uint16_t, 14> kNearRanks = ranksAround(2);

int suitIndex(int suit) {
    return suit >= 0 && suit < 16 ? suit : 0;
}

// The discard value of an ace (highestCardSlot).
int aceDiscardValue(const RuleSettings& rules) {
    static constexpr int aceNumbers[4] = {1, 11, 15, 10};
    return aceNumbers[rules.aceValue >= 0 && rules.aceValue <= 3 ? rules.aceValue : 0];
}

// A card of the hand (by home slot) that may take the place of a meld's
// valued wild card, with that wild card's code.
struct SwapChoice {
    int home = 0;
    int wild = 0;
};

// cardPoints by rank 0..17, worked out again only for other rules than the
// last ones of the thread.
const std::array<int, 18>& pointsByRank(const RuleSettings& rules) {
    struct Points {
        bool known = false;
        RuleSettings rules;
        std::array<int, 18> byRank{};
    };
    thread_local Points last;
    if (!last.known || !sameRules(last.rules, rules)) {
        last.known = true;
        last.rules = rules;
        for (int r = 0; r < 18; ++r)
            last.byRank[static_cast<std::size_t>(r)] = cardPoints(rules, r);
    }
    return last.byRank;
}

// The buffers of a search, kept by the thread from one search to the next
// so that a search allocates only while they grow. A search started inside
// another one takes a set of its own.
struct SearchBuffers {
    std::vector<std::int16_t> shorts;
    std::vector<int> ints;
    std::vector<int> leftAfter, exchange;
    std::string scratch;
    MeldPlan work;
    Arrangement best;
    std::vector<std::int16_t> candidatePlan, keyBuffer, seenKeys;
    std::vector<std::uint64_t> seenHash;
    CodeCache spareCache, wildCache;
    std::vector<std::vector<SwapChoice>> swapChoices;  // by meld
    std::vector<int> meldsInitial, meldsCurrent;       // the table's melds (TableMelds)
    MeldOdds odds;                                     // built by each ordering before use
    // bestArrangement's: the hand's rows as they were, the permutation.
    std::vector<std::int16_t> savedHand;
    std::vector<int> homeOfSlot;
    std::vector<char> taken;
};

class BufferLease {
  public:
    BufferLease() {
        std::vector<std::unique_ptr<SearchBuffers>>& free = spare();
        if (free.empty()) {
            buffers_ = std::make_unique<SearchBuffers>();
        } else {
            buffers_ = std::move(free.back());
            free.pop_back();
        }
        // What the caches hold belongs to the last search's rules and player.
        buffers_->spareCache.clear();
        buffers_->wildCache.clear();
    }
    ~BufferLease() { spare().push_back(std::move(buffers_)); }
    BufferLease(const BufferLease&) = delete;
    BufferLease& operator=(const BufferLease&) = delete;
    SearchBuffers* operator->() const { return buffers_.get(); }

  private:
    static std::vector<std::unique_ptr<SearchBuffers>>& spare() {
        thread_local std::vector<std::unique_ptr<SearchBuffers>> buffers;
        return buffers;
    }
    std::unique_ptr<SearchBuffers> buffers_;
};

// One search over a player's hand: the saved hand and table, the working
// buffers, and the best plan so far. Every ordering loads the hand from the
// saved one and puts back the melds it changed, so nothing is copied whole
// per ordering and nothing allocates once the buffers have grown.
//
// The working hand holds only the occupied slots, in their order: every
// step of an ordering skips empty slots and only ever compares slots by
// their order, so a hand of many empty slots (a pile variant) is searched
// as fast as a full one and with the same result.
class Searcher {
  public:
    Searcher(GameState& state, const RuleSettings& rules, int player, bool mustDiscard)
        : s_(state),
          rules_(rules),
          player_(player),
          mustDiscard_(mustDiscard),
          melds_(state, rules, player, lease_->meldsInitial, lease_->meldsCurrent) {
        n_ = state.handSlots;
        const auto size = static_cast<std::size_t>(n_) + 1;
        // The slot tables in two blocks.
        shorts_.assign(7 * size, 0);
        ints_.assign(7 * size, 0);
        std::int16_t* sp = shorts_.data();
        for (Slots<std::int16_t>* t :
             {&homeRank_, &homeSuit_, &homePack_, &ranks_, &suits_, &packs_, &isActive_}) {
            t->p = sp;
            sp += size;
        }
        int* ip = ints_.data();
        for (Slots<int>* t : {&homeOf_, &occupied_, &rotationStart_, &activeHome_, &activeFull_,
                              &activePosOfHome_}) {
            t->p = ip;
            ip += size;
        }
        leftAfter_.reserve(size);
        points_ = &pointsByRank(rules);
        meldCount_ = melds_.count();
        work_.items().reserve(4 * size);
        best_.plan.items().reserve(4 * size);
        candidatePlan_.reserve(4 * size);
    }

    SearchBuffers& buffers() const { return *lease_.operator->(); }

    // Takes the hand as it stands now as the home hand; `sameCards`: the
    // cards of the last load, in another order.
    void loadHome(bool sameCards = false) {
        const std::int16_t* r = s_.handRank.row(player_);
        const std::int16_t* su = s_.handSuit.row(player_);
        const std::int16_t* p = s_.handPack.row(player_);
        std::copy(r, r + n_ + 1, homeRank_.data());
        std::copy(su, su + n_ + 1, homeSuit_.data());
        std::copy(p, p + n_ + 1, homePack_.data());
        cards_ = 0;
        for (int k = 1; k <= n_; ++k) {
            if (homeRank_[static_cast<std::size_t>(k)] == 0) continue;
            ++cards_;
            occupied_[static_cast<std::size_t>(cards_)] = k;
            rotationStart_[static_cast<std::size_t>(k)] = cards_;
        }
        markActiveCards(sameCards);
    }

    // The search changes neither the hand nor the table in the game state.
    void restore() {}

    // The best plan of this hand; valid until the next evaluate.
    const Arrangement& evaluate(int slotOfInterest);

    // No ordering of these cards keeps fewer points than this: worked out
    // once a plan keeps some (0 until then). The same for every order of
    // the same cards.
    int floor() const { return floor_; }
    bool floorKnown() const { return floorKnown_; }
    // Orderings evaluated so far, and a floor's search as one ordering per
    // ten of its steps.
    int work() const { return orderings_ + floorSteps_ / 10; }
    // The floor as an earlier search of the same cards worked it out.
    void adoptFloor(int floor, bool known) {
        floor_ = floor;
        floorKnown_ = known;
    }

  private:
    struct SpareEnds {
        int first = -1;        // index in the meld of the card its sorted form begins with
        int lastNatural = -1;  // and of its last natural card
    };
    SpareEnds spareEnds();
    bool validWithWild();
    void settleFloor();
    int workOutFloor(int below);
    bool twoSeriesPossible() const;
    void markActiveCards(bool sameCards);
    void findSwapChoices();
    bool seenBefore(std::uint64_t hash);
    bool evaluateOrdering(int slotOfInterest);
    std::size_t newMeldTakingWild(int wildPos);
    void groupCleanUp();

    // The working order that starts at home slot `first` and runs through
    // the occupied slots cyclically.
    void rotateFrom(int first) {
        const auto start =
            static_cast<std::size_t>(rotationStart_[static_cast<std::size_t>(first)]);
        const auto cards = static_cast<std::size_t>(cards_);
        std::copy(occupied_.p + start, occupied_.p + cards + 1, homeOf_.p + 1);
        std::copy(occupied_.p + 1, occupied_.p + start, homeOf_.p + (cards - start + 2));
    }

    int pointsOf(int rank) const {
        return rank >= 0 && rank < 18 ? (*points_)[static_cast<std::size_t>(rank)]
                                      : cardPoints(rules_, rank);
    }

    BufferLease lease_;  // first: the buffers below live in it
    GameState& s_;
    const RuleSettings& rules_;
    const std::array<int, 18>* points_ = nullptr;  // cardPoints by rank
    int player_;
    bool mustDiscard_;
    int n_ = 0;
    int cards_ = 0;  // occupied slots of the home hand
    int meldCount_ = 0;
    int floor_ = 0;
    bool floorKnown_ = false;
    int orderings_ = 0;
    int floorSteps_ = 0;
    int interest_ = 0;  // the home slot every accepted plan must use (0: none)

    // A table by slot or position, 0..handSlots, inside shorts_ or ints_.
    template <class T>
    struct Slots {
        T* p = nullptr;
        T& operator[](std::size_t i) const { return p[i]; }
        T* data() const { return p; }
    };
    std::vector<std::int16_t>& shorts_ = lease_->shorts;
    std::vector<int>& ints_ = lease_->ints;
    Slots<std::int16_t> homeRank_, homeSuit_, homePack_;
    Slots<int> homeOf_;                          // position in the working hand -> home slot
    Slots<int> occupied_;                        // 1..cards_: the occupied home slots in order
    Slots<int> rotationStart_;                   // home slot -> its index in occupied_
    Slots<std::int16_t> ranks_, suits_, packs_;  // the working hand, 1..activeCount_
    MeldOdds& odds_ = lease_->odds;              // of the working hand while new melds are found
    CompactHand compact_;                        // the same, when the hand fits it
    bool compactFits_ = false;
    std::vector<int>& leftAfter_ = lease_->leftAfter;  // home slots left after the last ordering
    std::vector<int>& exchange_ = lease_->exchange;
    TableMelds melds_;
    std::string& scratch_ = lease_->scratch;

    MeldPlan& work_ = lease_->work;
    Arrangement& best_ = lease_->best;
    Items& candidatePlan_ = lease_->candidatePlan;

    // Cards that no ordering can meld, lay off or swap (inert cards) only
    // ever stay in the hand: an ordering is evaluated over the active cards
    // alone, and the inert ones are added back to its count, points and
    // discard. The working hand ranks_/suits_/packs_ holds the active cards
    // 1..activeCount_ in working order; activeHome_ and activeFull_ give
    // each one's home slot and position in the whole working order.
    Slots<std::int16_t> isActive_;  // by home slot
    // The marks by suit and rank for the cards the last full marking saw.
    bool activeKnown_ = false;
    std::array<std::array<std::int16_t, 18>, 16> activeByCard_{};
    int activeCount_ = 0;
    int inertCount_ = 0;
    int inertPoints_ = 0;
    Slots<int> activeHome_, activeFull_, activePosOfHome_;
    // The orderings of the active cards evaluated so far in this search: an
    // ordering seen before cannot beat the best plan (it gave the same
    // deadwood and the same plan then), so it is not evaluated again.
    // By meld: the active cards that may replace one of its valued wild
    // cards as it lies on the table, with that wild card's code.
    std::vector<std::vector<SwapChoice>>& swapChoices_ = lease_->swapChoices;
    std::vector<std::int16_t>& keyBuffer_ = lease_->keyBuffer;
    CodeCache& spareCache_ = lease_->spareCache;
    CodeCache& wildCache_ = lease_->wildCache;
    std::vector<std::uint64_t>& seenHash_ = lease_->seenHash;
    std::vector<std::int16_t>& seenKeys_ = lease_->seenKeys;
};

// The ends of the long meld of the cards in keyBuffer_ (in meld order) once
// put in order by sortMeldString.
Searcher::SpareEnds Searcher::spareEnds() {
    const std::uint64_t h = CodeCache::hashOf(keyBuffer_);
    const int hit = spareCache_.find(keyBuffer_, h);
    if (hit >= 0)
        return SpareEnds{spareCache_.a[static_cast<std::size_t>(hit)],
                         spareCache_.b[static_cast<std::size_t>(hit)]};
    scratch_.clear();
    for (int code : keyBuffer_) appendEntry(scratch_, code, player_);
    scratch_ += "#1111";
    sortMeldString(scratch_, rules_);
    // Entries back to the meld's cards by their card codes.
    auto indexOfEntry = [&](std::size_t c) {
        const int code = entryCardCode(scratch_, c);
        for (std::size_t i = 0; i < keyBuffer_.size(); ++i)
            if (keyBuffer_[i] == code) return static_cast<int>(i);
        return -1;
    };
    SpareEnds ends;
    ends.first = indexOfEntry(0);
    std::size_t c = 0;
    for (int len = entryLength(scratch_, c); len > 0;
         c += static_cast<std::size_t>(len), len = entryLength(scratch_, c)) {
        if (!entryIsUnvaluedWild(scratch_, c) && !entryIsValuedWild(len))
            ends.lastNatural = indexOfEntry(c);
    }
    spareCache_.add(keyBuffer_, h, ends.first, ends.lastNatural);
    return ends;
}

// Whether the cards in keyBuffer_, the last a wild card, make a valid meld.
bool Searcher::validWithWild() {
    const std::uint64_t h = CodeCache::hashOf(keyBuffer_);
    const int hit = wildCache_.find(keyBuffer_, h);
    if (hit >= 0) return wildCache_.a[static_cast<std::size_t>(hit)] != 0;
    scratch_.clear();
    for (int code : keyBuffer_) appendEntry(scratch_, code, player_);
    scratch_ += "#1111";
    valueWildCardsString(scratch_, rules_);
    int low = 0;
    int high = 0;
    const bool valid = validateMeldString(scratch_, rules_, low, high, false) != kMeldInvalid;
    wildCache_.add(keyBuffer_, h, valid ? 1 : 0, 0);
    return valid;
}

void Searcher::markActiveCards(bool sameCards) {
    // Whether a card is active depends on its rank and suit and on the
    // cards of the hand as a whole: for the same cards in another order
    // (the next pass of a search) the marks by rank and suit are reused.
    if (sameCards && activeKnown_) {
        for (int i = 1; i <= cards_; ++i) {
            const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
            isActive_[h] = activeByCard_[static_cast<std::size_t>(homeSuit_[h])]
                                        [static_cast<std::size_t>(homeRank_[h])];
        }
        findSwapChoices();
        seenHash_.clear();
        seenKeys_.clear();
        return;
    }
    // Wild cards the swaps may bring into the hand, one per meld at most.
    int wilds = 0;
    if (rules_.swapWildCard != 0)
        for (int m = 1; m <= meldCount_; ++m)
            if (melds_.saved(m).valuedWilds != 0) ++wilds;
    std::array<int, 18> rankCount{};
    std::array<std::uint16_t, 16> suitRanks{};  // by suit: bit r for a card of rank r
    for (int i = 1; i <= cards_; ++i) {
        const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
        const int r = homeRank_[h];
        if (isWildRank(rules_, r)) ++wilds;
        if (r >= 1 && r <= 13) {
            ++rankCount[static_cast<std::size_t>(r)];
            suitRanks[static_cast<std::size_t>(suitIndex(homeSuit_[h]))] |=
                static_cast<std::uint16_t>(1u << r);
        }
    }
    // A meld on the table of neither kind could become either. The others
    // take a card of a group's rank or of another meld's suit.
    bool anyTable = false;
    std::uint32_t groupRanks = 0;
    std::uint32_t meldSuits = 0;
    bool plainTable = true;  // every rank and suit above fits the masks
    for (int m = 1; m <= meldCount_; ++m) {
        const MeldInfo& info = melds_.saved(m).info;
        if (info.meldType != kMeldGroup && info.meldType != kMeldSequence) anyTable = true;
        const int bit = info.meldType == kMeldGroup ? info.lowEnd : info.suit;
        if (bit < 0 || bit > 31) {
            plainTable = false;
        } else if (info.meldType == kMeldGroup) {
            groupRanks |= 1u << bit;
        } else {
            meldSuits |= 1u << bit;
        }
    }
    // With aces worth 11, an ace and a jack tie for the discard but not in
    // points: which one goes depends on their order, so both stay active.
    const bool aceJackTie = rules_.aceValue == 1 && rankCount[1] != 0 && rankCount[11] != 0;
    inertCount_ = 0;
    inertPoints_ = 0;
    for (int i = 1; i <= cards_; ++i) {
        const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
        const int r = homeRank_[h];
        const int su = homeSuit_[h];
        bool active = anyTable || isWildRank(rules_, r) || r < 1 || r > 13 ||
                      (aceJackTie && (r == 1 || r == 11));
        // A meld of the hand: three of the rank with the wild cards, or a
        // card of the suit next to it (the ace next to the king), or two
        // ranks away when a wild card may fill the gap.
        if (!active && rules_.sequencesOnly == 0)
            active = rankCount[static_cast<std::size_t>(r)] + wilds >= 3;
        if (!active) {
            const std::uint16_t near =
                (wilds == 0 ? kNextRanks : kNearRanks)[static_cast<std::size_t>(r)];
            active = (suitRanks[static_cast<std::size_t>(suitIndex(su))] & near) != 0;
        }
        // A lay-off or a swap: a group of the rank or a run of the suit.
        if (!active && plainTable && su >= 0 && su <= 31) {
            active = (groupRanks >> r & 1u) != 0 || (meldSuits >> su & 1u) != 0;
        } else {
            for (int m = 1; m <= meldCount_ && !active; ++m) {
                const MeldInfo& info = melds_.saved(m).info;
                active = info.meldType == kMeldGroup ? info.lowEnd == r : info.suit == su;
            }
        }
        isActive_[h] = active ? 1 : 0;
        if (!active) {
            ++inertCount_;
            inertPoints_ += cardPoints(rules_, r);
        }
    }
    findSwapChoices();
    // The compact form holds the active cards (and any wild card a swap
    // brings in) when they are few enough and of plain ranks and suits.
    compactFits_ = cards_ - inertCount_ <= CompactHand::kMaxCards;
    for (int i = 1; i <= cards_ && compactFits_; ++i) {
        const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
        const int r = homeRank_[h];
        compactFits_ = isActive_[h] == 0 || (((r >= 1 && r <= 13) || r == kWildRank) &&
                                             homeSuit_[h] >= 0 && homeSuit_[h] <= 7);
    }
    seenHash_.clear();
    seenKeys_.clear();
    bool plainCards = true;
    for (int i = 1; i <= cards_ && plainCards; ++i) {
        const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
        plainCards =
            homeRank_[h] >= 0 && homeRank_[h] < 18 && homeSuit_[h] >= 0 && homeSuit_[h] < 16;
    }
    activeKnown_ = plainCards;
    if (plainCards) {
        for (int i = 1; i <= cards_; ++i) {
            const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
            activeByCard_[static_cast<std::size_t>(homeSuit_[h])]
                         [static_cast<std::size_t>(homeRank_[h])] = isActive_[h];
        }
    }
}

void Searcher::findSwapChoices() {
    swapChoices_.resize(static_cast<std::size_t>(meldCount_) + 1);
    for (int m = 1; m <= meldCount_; ++m) {
        auto& choices = swapChoices_[static_cast<std::size_t>(m)];
        choices.clear();
        if (rules_.swapWildCard == 0) continue;
        const MeldSummary& sum = melds_.saved(m);
        if (sum.valuedWilds == 0) continue;
        for (int i = 1; i <= cards_; ++i) {
            const int home = occupied_[static_cast<std::size_t>(i)];
            const auto h = static_cast<std::size_t>(home);
            if (isActive_[h] == 0) continue;
            const int wild = swapTargetCode(sum, rules_, homeRank_[h], homeSuit_[h]);
            if (wild != 0) choices.push_back(SwapChoice{home, wild});
        }
    }
}

bool Searcher::seenBefore(std::uint64_t hash) {
    const auto n = static_cast<std::size_t>(activeCount_);
    for (std::size_t i = 0; i < seenHash_.size(); ++i) {
        if (seenHash_[i] != hash) continue;
        const std::int16_t* key = seenKeys_.data() + i * n;
        bool same = true;
        for (std::size_t a = 1; a <= n && same; ++a) same = key[a - 1] == activeHome_[a];
        if (same) return true;
    }
    seenHash_.push_back(hash);
    for (std::size_t a = 1; a <= n; ++a)
        seenKeys_.push_back(static_cast<std::int16_t>(activeHome_[a]));
    return false;
}

bool Searcher::evaluateOrdering(int slotOfInterest) {
    std::int16_t* ranks = ranks_.data();
    std::int16_t* suits = suits_.data();
    std::int16_t* packs = packs_.data();
    int n = 0;
    std::uint64_t orderHash = 0;
    // The first inert card of the highest discard value, by its position in
    // the whole working order.
    int inertBestValue = 0;
    int inertBestPos = 0;
    const int ace = aceDiscardValue(rules_);
    for (int pos = 1; pos <= cards_; ++pos) {
        const int home = homeOf_[static_cast<std::size_t>(pos)];
        const auto h = static_cast<std::size_t>(home);
        if (isActive_[h] == 0) {
            const int r = homeRank_[h];
            const int v = r == 1 ? ace : r;
            if (v > inertBestValue) {
                inertBestValue = v;
                inertBestPos = pos;
            }
            continue;
        }
        ++n;
        const auto a = static_cast<std::size_t>(n);
        ranks[n] = homeRank_[h];
        suits[n] = homeSuit_[h];
        packs[n] = homePack_[h];
        activeHome_[a] = home;
        activeFull_[a] = pos;
        activePosOfHome_[h] = n;
        orderHash += static_cast<std::uint64_t>(home + 1) * kOrderMix[a & 63];
    }
    activeCount_ = n;
    if (seenBefore(orderHash)) return false;
    ++orderings_;
    melds_.restore();
    work_.clear();
    Items& items = work_.items();
    const bool human = player_ == s_.players;

    // Wild cards won back from the melds: at most one per meld.
    if (rules_.swapWildCard != 0) {
        for (int m = 1; m <= meldCount_; ++m) {
            // The first card in working order that may take a wild card's
            // place (not one a swap has already made a wild card).
            int pos = 0;
            int wild = 0;
            for (const SwapChoice& c : swapChoices_[static_cast<std::size_t>(m)]) {
                const int p = activePosOfHome_[static_cast<std::size_t>(c.home)];
                if (ranks[p] != kWildRank && (pos == 0 || p < pos)) {
                    pos = p;
                    wild = c.wild;
                }
            }
            if (pos != 0) {
                melds_.swap(m, makeCode(ranks[pos], suits[pos], packs[pos]), wild);
                work_.addSwap(activeHome_[static_cast<std::size_t>(pos)], m, wild);
                ranks[pos] = static_cast<std::int16_t>(codeRank(wild));
                suits[pos] = static_cast<std::int16_t>(codeSuit(wild));
                packs[pos] = static_cast<std::int16_t>(codePack(wild));
            }
        }
    }

    // New melds, greedily in slot order.
    const bool compact = compactFits_;
    if (compact)
        compact_.build(ranks, suits, n, rules_);
    else
        odds_.build(ranks, suits, n, rules_);
    int spare = 0;  // home slot of the card a long meld can spare for the discard
    for (int pos = 1; pos <= n; ++pos) {
        if (ranks[pos] == 0) continue;
        if (!compact && !odds_.meldPossible(rules_, ranks[pos], suits[pos])) continue;
        const MeldFind found = compact ? compact_.find(ranks[pos], suits[pos])
                                       : findMeldIn(ranks, suits, n, rules_, ranks[pos], suits[pos],
                                                    kFindBoth, &odds_.index());
        if (found.completeKind == kKindNone && found.wildKind == kKindNone) continue;
        work_.beginNewMeld();
        for (int slot : found.meldSlots)
            work_.addToNewMeld(activeHome_[static_cast<std::size_t>(slot)]);
        if (mustDiscard_ && found.meldSlots.size() >= 4) {
            keyBuffer_.clear();
            for (int slot : found.meldSlots)
                keyBuffer_.push_back(
                    static_cast<std::int16_t>(makeCode(ranks[slot], suits[slot], packs[slot])));
            const SpareEnds ends = spareEnds();
            auto slotAt = [&](int i) { return i < 0 ? 0 : found.meldSlots[i]; };
            const int first = slotAt(ends.first);
            int chosen = first;
            if (slotOfInterest != 0 &&
                activeHome_[static_cast<std::size_t>(first)] == slotOfInterest)
                chosen = slotAt(ends.lastNatural);
            if (chosen != 0) spare = activeHome_[static_cast<std::size_t>(chosen)];
        }
        for (int slot : found.meldSlots) {
            if (compact)
                compact_.remove(slot);
            else if (ranks[slot] != 0)
                odds_.remove(ranks[slot], suits[slot], rules_);
            ranks[slot] = 0;
        }
    }

    // What follows only takes cards out of the new melds or adds wild cards
    // to them: a plan short of the two series now stays short of them.
    if (rules_.twoSeriesToGoOut != 0 && !twoSeriesOk(rules_, homeRank_.data(), n_, items))
        return false;

    // Lay-offs on the melds on the table, as changed so far.
    int left = inertCount_;
    for (int pos = 1; pos <= n; ++pos)
        if (ranks[pos] != 0) ++left;
    // Each round lays off the first card in working order that some meld
    // takes, on the first such meld. A card before the one laid off last was
    // refused by every meld then, and only the meld it went to has changed
    // since: below that position only that meld is asked again.
    int checkedBelow = 1;  // positions below it: refused by every meld but lastTarget
    int lastTarget = 0;
    while (meldCount_ != 0 && !(mustDiscard_ && left <= 1)) {
        // By suit: the ranks some meld takes, as the melds stand this round
        // (0: not worked out yet).
        std::array<std::uint16_t, 8> anyTakes{};
        int pos = 1;
        int target = 0;
        for (; pos <= n; ++pos) {
            const int r = ranks[pos];
            if (r == 0) continue;
            const int first = pos < checkedBelow ? lastTarget : 1;
            const int last = pos < checkedBelow ? lastTarget : meldCount_;
            const int su = suits[pos];
            if (first != last && r != kWildRank && r >= 1 && r <= 13 && su >= 0 && su <= 7) {
                std::uint16_t& any = anyTakes[static_cast<std::size_t>(su)];
                if (any == 0)
                    for (int m = 1; m <= meldCount_; ++m)
                        any = static_cast<std::uint16_t>(any | melds_.acceptMask(m, su));
                if ((any >> r & 1u) == 0) continue;  // no meld takes it
            }
            if (r == kWildRank) {
                // The first meld the wild card does not spoil (meld 1 as a rule).
                const int code = makeCode(r, suits[pos], packs[pos]);
                for (int m = first; m <= last && target == 0; ++m)
                    if (melds_.layOffValid(m, code)) target = m;
            } else {
                for (int m = first; m <= last; ++m) {
                    // The meld's ends say yes; the whole meld must agree (a
                    // run around the corner holds every rank already).
                    if (melds_.accepts(m, r, suits[pos]) &&
                        melds_.layOffValid(m, makeCode(r, suits[pos], packs[pos]))) {
                        target = m;
                        break;
                    }
                }
            }
            if (target != 0) break;
        }
        if (target == 0) break;
        checkedBelow = pos;
        lastTarget = target;
        melds_.layOff(target, makeCode(ranks[pos], suits[pos], packs[pos]), human);
        work_.addLayOff(activeHome_[static_cast<std::size_t>(pos)]);
        ranks[pos] = 0;
        --left;
    }

    // The discard.
    int discard = 0;
    int inertDiscardPos = 0;  // position in the whole working order
    if (left > 0) {
        // highestCardSlot over the whole working order: the active cards
        // left and the inert ones (never wild cards).
        int d = highestCardIn(ranks, n, rules_, inertBestPos == 0);
        if (inertBestPos != 0) {
            const auto dp = static_cast<std::size_t>(d);
            const int v = d == 0 ? 0 : (ranks[d] == 1 ? ace : ranks[d]);
            if (inertBestValue > v || (inertBestValue == v && inertBestPos < activeFull_[dp])) {
                d = 0;
                inertDiscardPos = inertBestPos;
            }
        }
        --left;
        if (d != 0) {
            ranks[d] = 0;
            discard = activeHome_[static_cast<std::size_t>(d)];
        } else {
            discard = homeOf_[static_cast<std::size_t>(inertDiscardPos)];
        }
    } else if (mustDiscard_) {
        if (spare == 0) return false;
        removeFromNewMelds(items, spare);
        discard = spare;
    }

    // Loose wild cards join the first new meld of the plan that stays
    // valid with them.
    if (!items.empty()) {
        for (int pos = 1; pos <= n; ++pos) {
            if (ranks[pos] == 0 || !isWildRank(rules_, ranks[pos])) continue;
            const std::size_t mark = newMeldTakingWild(pos);
            if (mark == items.size()) continue;
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(mark) + 1,
                         static_cast<std::int16_t>(activeHome_[static_cast<std::size_t>(pos)]));
            ranks[pos] = 0;
            --left;
        }
    }

    int deadwood = inertPoints_;
    if (inertDiscardPos != 0) deadwood -= pointsOf(homeRank_[static_cast<std::size_t>(discard)]);
    for (int pos = 1; pos <= n; ++pos)
        if (ranks[pos] != 0) deadwood += pointsOf(ranks[pos]);

    if (deadwood >= best_.deadwood) return false;
    if (slotOfInterest != 0 && !work_.namesSlot(slotOfInterest)) return false;
    if (!twoSeriesOk(rules_, homeRank_.data(), n_, items)) return false;
    // The cards left, in the whole working order.
    leftAfter_.clear();
    for (int pos = 1; pos <= n; ++pos)
        activePosOfHome_[static_cast<std::size_t>(activeHome_[static_cast<std::size_t>(pos)])] =
            pos;
    for (int pos = 1; pos <= cards_; ++pos) {
        const int home = homeOf_[static_cast<std::size_t>(pos)];
        const auto h = static_cast<std::size_t>(home);
        if (isActive_[h] == 0 ? pos != inertDiscardPos : ranks[activePosOfHome_[h]] != 0)
            leftAfter_.push_back(home);
    }
    best_.deadwood = deadwood;
    best_.cardsLeft = left;
    best_.discardSlot = discard;
    best_.plan.items().assign(items.begin(), items.end());
    return true;
}

// The index in the plan of the first new-meld mark whose meld, with the
// wild card at working position wildPos added, is valid; the plan's size
// when none is.
std::size_t Searcher::newMeldTakingWild(int wildPos) {
    const Items& items = work_.items();
    // Working position of each home slot, for the cards as they stand now
    // (a swap has put the won wild card in its slot).
    auto codeOfHome = [&](int home) {
        for (int pos = 1; pos <= activeCount_; ++pos)
            if (activeHome_[static_cast<std::size_t>(pos)] == home)
                return suits_[static_cast<std::size_t>(pos)] * 10 +
                       packs_[static_cast<std::size_t>(pos)] +
                       100 * plannedRank(homeRank_.data(), items, home);
        return 0;
    };
    std::size_t i = 0;
    while (i < items.size()) {
        const std::size_t mark = i;
        const int kind = items[i++];
        if (kind == MeldPlan::kSwapMark) {
            i += 3;
            continue;
        }
        if (kind == MeldPlan::kLayOffMark) {
            i += 1;
            continue;
        }
        keyBuffer_.clear();
        for (; i < items.size() && items[i] >= 0; ++i)
            keyBuffer_.push_back(static_cast<std::int16_t>(codeOfHome(items[i])));
        const auto w = static_cast<std::size_t>(wildPos);
        keyBuffer_.push_back(static_cast<std::int16_t>(makeCode(ranks_[w], suits_[w], packs_[w])));
        if (validWithWild()) return mark;
    }
    return items.size();
}

// Whether the home hand's cards could make a plan that twoSeriesOk lets
// pass: a natural group and a second meld holding two cards of one rank.
// Groups are drawn from the cards of a rank as the meld finder draws them:
// under seriesDifferentSuits one card of a suit per group, so that the
// cards of a rank fall into sub-groups (every suit held, then every suit
// held twice, ...). A run holds two cards of a rank only when it runs
// through all thirteen of its suit and more.
bool Searcher::twoSeriesPossible() const {
    // A wild two counts as a natural card there.
    if (rules_.twoSeriesToGoOut == 0 || rules_.sequencesOnly != 0 || rules_.twosAreWild())
        return true;
    std::array<std::array<int, 16>, 14> held{};  // by rank and suit
    std::array<int, 16> bySuit{};
    for (int i = 1; i <= cards_; ++i) {
        const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
        const int r = homeRank_[h];
        if (r == kWildRank) continue;
        const int su = homeSuit_[h];
        if (r < 1 || r > 13 || su < 0 || su > 15 || ++bySuit[static_cast<std::size_t>(su)] > 13)
            return true;
        ++held[static_cast<std::size_t>(r)][static_cast<std::size_t>(su)];
    }
    int threes = 0;  // groups of three cards or more
    int twos = 0;    // groups of two cards or more
    for (const auto& suits : held) {
        if (rules_.seriesDifferentSuits == 0) {
            int cards = 0;
            for (int c : suits) cards += c;
            if (cards >= 5) return true;  // a group and two more of the rank
            if (cards >= 3) ++threes;
            if (cards >= 2) ++twos;
            continue;
        }
        for (int copy = 1;; ++copy) {
            int size = 0;
            for (int c : suits)
                if (c >= copy) ++size;
            if (size < 2) break;
            if (size >= 3) ++threes;
            ++twos;
        }
    }
    return threes >= 1 && twos >= 2;
}

void Searcher::settleFloor() {
    if (floorKnown_ || best_.deadwood == 0) return;
    floorKnown_ = true;
    // Only a floor under the plan in hand can matter: none is looked for
    // above it (the answer is then the plan's points, still a floor).
    floor_ = workOutFloor(best_.deadwood);
}

// Whether this thread's searches stop at the floor (useDeadwoodFloor).
bool& floorInUse() {
    thread_local bool inUse = true;
    return inUse;
}

// The floor of the home hand's cards: the inert ones stay; as many active
// cards of a rank and suit as lay-offs or swaps could take off the hand cost
// nothing; the wild cards of the hand and those the swaps could win back
// fill melds or bridge runs. 0 when none is known; not looked for at or
// above `below` (the answer is then `below`).
int Searcher::workOutFloor(int below) {
    // A large hand's few orderings cost less than its floor would.
    if (!floorInUse() || cards_ > kLargeHand) return 0;
    melds_.restore();
    // The runs on the table: the ranks each takes now, and those it holds
    // and can never take again (a run only grows at its ends, and no rank
    // twice unless it goes around the corner).
    struct TableRun {
        int meld;
        int suit;
        std::uint16_t takes;
        std::uint16_t holds;
    };
    std::array<TableRun, 64> tableRuns;  // 0..runCount - 1 written before read
    int runCount = 0;
    std::array<int, 8> runs{};  // by suit: the runs
    std::uint16_t groupRanks = 0;
    for (int m = 1; m <= meldCount_; ++m) {
        const MeldSummary& sum = melds_.saved(m);
        const int kind = sum.info.meldType;
        // A meld of fewer than two natural cards may still become either
        // kind: it counts as both (it holds nothing a run could not take).
        if (kind == kMeldGroup || kind == kMeldUndetermined) {
            const int r = sum.info.lowEnd;
            if (r >= 1 && r <= 13) groupRanks = static_cast<std::uint16_t>(groupRanks | 1u << r);
        }
        if (kind == kMeldSequence || kind == kMeldUndetermined) {
            // A run takes cards of its own suit only.
            const int su = sum.info.suit;
            if (su < 0 || su > 7 || runCount == static_cast<int>(tableRuns.size())) return 0;
            const int low = sum.info.lowEnd;
            const int high = sum.info.highEnd;
            std::uint16_t holds = 0;
            if (kind == kMeldSequence && rules_.aceRun != 1 && low >= 1 && low <= 13) {
                const int top = high == kClosedAboveAce ? 13 : high;
                if (top >= low && top <= 13)
                    holds = static_cast<std::uint16_t>((2u << top) - (1u << low));
                if (high == kClosedAboveAce) holds = static_cast<std::uint16_t>(holds | 1u << kAce);
            }
            const std::uint16_t takes = melds_.acceptMask(m, su);
            tableRuns[static_cast<std::size_t>(runCount++)] = {
                m, su, static_cast<std::uint16_t>(takes & ~1u),
                static_cast<std::uint16_t>(holds & ~takes)};
            ++runs[static_cast<std::size_t>(su)];
        } else if (kind != kMeldGroup) {
            return 0;  // not a meld
        }
    }
    // A swap wins a wild card back from a meld only for a card that may
    // take its place.
    int swapMelds = 0;
    for (int m = 1; m <= meldCount_; ++m)
        if (!swapChoices_[static_cast<std::size_t>(m)].empty()) ++swapMelds;
    const bool anySwap = swapMelds != 0;
    int wilds = 0;  // the hand's own
    // By suit: the ranks of the hand's active natural cards.
    std::array<std::uint16_t, 8> held{};
    for (int i = 1; i <= cards_; ++i) {
        const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
        const int r = homeRank_[h];
        const int su = homeSuit_[h];
        if (isActive_[h] == 0) continue;
        if (isWildRank(rules_, r)) {
            ++wilds;
        } else if (r < 1 || r > 13 || su < 0 || su > 7) {
            return 0;
        } else {
            held[static_cast<std::size_t>(su)] =
                static_cast<std::uint16_t>(held[static_cast<std::size_t>(su)] | 1u << r);
        }
    }
    int lastWildMeld = meldCount_;  // worked out below when there are wild cards
    // By suit and rank: the cards a swap could take (each slot once);
    // filled only when the floor cannot go through the swap choices.
    std::array<std::array<std::uint8_t, 14>, 8> swapped;  // read only then
    // Lay-offs on a run reach along the cards of its suit, one after the
    // other; each wild card laid off bridges one more place, and is then
    // no longer a wild card for the new melds. With `bridges` wild cards
    // laid off so (on every run at once: looser than any plan), the ranks
    // the runs of each suit reach.
    auto reachWith = [&](int bridges) {
        std::array<std::uint16_t, 8> reach{};
        auto next = [&](std::uint16_t from) {
            std::uint32_t n = from | from << 1 | from >> 1;
            if (rules_.aceRun != 0) {
                if ((from & 1u << kKing) != 0) n |= 1u << kAce;
                if ((from & 1u << kAce) != 0) n |= 1u << kKing;
            }
            return static_cast<std::uint16_t>(n & 0x3FFE);
        };
        for (int i = 0; i < runCount; ++i) {
            const TableRun& run = tableRuns[static_cast<std::size_t>(i)];
            const auto su = static_cast<std::size_t>(run.suit);
            std::uint16_t r = run.takes;
            if (r == 0) continue;
            const auto open = static_cast<std::uint16_t>(~run.holds);
            for (int bridged = 0;; ++bridged) {
                // The cards of the hand laid off one after the other.
                for (;;) {
                    const std::uint16_t grown = static_cast<std::uint16_t>(
                        r | (next(static_cast<std::uint16_t>(r & held[su])) & open));
                    if (grown == r) break;
                    r = grown;
                }
                if (bridged == bridges || run.meld > lastWildMeld) break;
                const std::uint16_t wider = static_cast<std::uint16_t>(r | (next(r) & open));
                if (wider == r) break;
                r = wider;
            }
            reach[su] = static_cast<std::uint16_t>(reach[su] | r);
        }
        return reach;
    };
    // The floor with `bridges` of the wild cards laid off on runs, when the
    // swaps win `won` wild cards for the cards marked in `gone` (null: for
    // any of the cards a swap could take, as many as there are melds to
    // swap with, and those cards may meld as well).
    auto floorWith = [&](int bridges, const std::array<std::uint16_t, 8>& reach, int below, int won,
                         const std::array<bool, kMaxHandSlots + 1>* gone) {
        DeadwoodFloor floor(rules_.aceRun, rules_.sequencesOnly == 0);
        if (rules_.seriesDifferentSuits != 0) floor.groupsOfDifferentSuits();
        // Only plans twoSeriesOk lets pass are accepted (a wild two counts
        // as a natural card there, which the floor does not follow).
        if (rules_.twoSeriesToGoOut != 0 && rules_.sequencesOnly == 0 && !rules_.twosAreWild())
            floor.needTwoSeries(rules_.seriesDifferentSuits != 0);
        for (int i = bridges; i < wilds + won; ++i) floor.addWild();
        const bool swapsFree = gone == nullptr && anySwap;
        for (int i = 1; i <= cards_; ++i) {
            const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
            const int r = homeRank_[h];
            const int su = homeSuit_[h];
            if (isActive_[h] == 0) {
                floor.addFixed(pointsOf(r));
                continue;
            }
            if (isWildRank(rules_, r) || (gone != nullptr && (*gone)[h])) continue;
            // How many cards of this rank and suit may leave the hand
            // another way: a group takes any number; each run of the suit
            // one of a rank (an ace perhaps at both ends); a swap the card
            // of its slot.
            int free = 0;
            if ((groupRanks >> r & 1u) != 0) {
                free = 255;
            } else {
                if ((reach[static_cast<std::size_t>(su)] >> r & 1u) != 0)
                    free = runs[static_cast<std::size_t>(su)] * (r == kAce ? 2 : 1);
                if (swapsFree)
                    free += swapped[static_cast<std::size_t>(su)][static_cast<std::size_t>(r)];
            }
            floor.addCard(r, su, pointsOf(r), free);
        }
        // Every accepted plan uses the card of interest (one of the hand's
        // natural cards, unless a swap takes it).
        if (interest_ >= 1 && interest_ <= n_) {
            const auto h = static_cast<std::size_t>(interest_);
            const int r = homeRank_[h];
            if (isActive_[h] != 0 && r >= kAce && r <= kKing && !isWildRank(rules_, r) &&
                !(gone != nullptr && (*gone)[h]))
                floor.mustPlace(r, homeSuit_[h]);
        }
        const int least = floor.least(below);
        floorSteps_ += floor.steps();
        return least;
    };
    // Without wild cards to hold or win back nothing bridges a run and no
    // swap takes a card.
    if (wilds == 0 && !anySwap) {
        const int least = floorWith(0, reachWith(0), below, 0, nullptr);
        return least == DeadwoodFloor::kNoPlan ? kNoArrangement : least;
    }
    // A wild card is laid off on the first meld that takes one. A run that
    // takes every wild card the hand may hold now, that no swap changes and
    // that cannot grow to every rank keeps taking them: no wild card goes
    // past it, so only the runs up to it can be bridged. (Wild twos may be
    // laid off as natural cards too: no such limit for them.)
    //
    // The wild cards the hand holds or may win back, and by suit the
    // natural cards that could join a run.
    std::array<int, 16> wildCodes{};
    int wildKinds = 0;
    bool plainWilds = !rules_.twosAreWild();
    auto addWildCode = [&](int code) {
        for (int k = 0; k < wildKinds; ++k)
            if (wildCodes[static_cast<std::size_t>(k)] == code) return;
        if (wildKinds == static_cast<int>(wildCodes.size()) || codeRank(code) != kWildRank)
            plainWilds = false;
        else
            wildCodes[static_cast<std::size_t>(wildKinds++)] = code;
    };
    std::array<int, 8> suitCards{};
    for (int i = 1; i <= cards_; ++i) {
        const auto h = static_cast<std::size_t>(occupied_[static_cast<std::size_t>(i)]);
        if (isActive_[h] == 0) continue;
        if (homeRank_[h] == kWildRank)
            addWildCode(makeCode(kWildRank, homeSuit_[h], homePack_[h]));
        else if (homeSuit_[h] >= 0 && homeSuit_[h] <= 7)
            ++suitCards[static_cast<std::size_t>(homeSuit_[h])];
    }
    for (int m = 1; anySwap && m <= meldCount_; ++m)
        for (const SwapChoice& c : swapChoices_[static_cast<std::size_t>(m)]) addWildCode(c.wild);
    for (int m = 1; plainWilds && wildKinds != 0 && m <= meldCount_; ++m) {
        const MeldSummary& sum = melds_.saved(m);
        if (sum.info.meldType != kMeldSequence ||
            !swapChoices_[static_cast<std::size_t>(m)].empty())
            continue;
        const int su = sum.info.suit;
        if (su < 0 || su > 7 ||
            sum.info.cards + suitCards[static_cast<std::size_t>(su)] + wilds + swapMelds >= 13)
            continue;
        bool takesEvery = true;
        for (int k = 0; k < wildKinds && takesEvery; ++k)
            takesEvery = melds_.layOffValid(m, wildCodes[static_cast<std::size_t>(k)]);
        if (!takesEvery) continue;
        lastWildMeld = m;
        break;
    }
    // Any plan lays off some number of wild cards as bridges and melds the
    // others: the least over those numbers. A bridge that reaches no
    // further than one fewer does only takes a wild card from the melds.
    auto leastOver = [&](int below, int won, const std::array<bool, kMaxHandSlots + 1>* gone) {
        std::array<std::uint16_t, 8> reach = reachWith(0);
        int least = floorWith(0, reach, below, won, gone);
        if (wilds + won == 0) return least;
        // A bridge that frees no card of the hand that fewer did only takes
        // a wild card from the melds: that floor is no lower.
        auto freed = [&](const std::array<std::uint16_t, 8>& r) {
            std::array<std::uint16_t, 8> f{};
            for (std::size_t su = 0; su < f.size(); ++su)
                f[su] = static_cast<std::uint16_t>(r[su] & held[su]);
            return f;
        };
        std::array<std::uint16_t, 8> lastFreed = freed(reach);
        for (int bridges = 1; bridges <= wilds + won && least > 0; ++bridges) {
            const std::array<std::uint16_t, 8> wider = reachWith(bridges);
            if (wider == reach) break;
            reach = wider;
            const std::array<std::uint16_t, 8> nowFreed = freed(reach);
            if (nowFreed == lastFreed) continue;
            lastFreed = nowFreed;
            least = floorWith(bridges, reach, least, won, gone);
        }
        return least;
    };
    // Every ordering makes every swap it can: meld by meld, the first card
    // (in its order) that may take the wild card's place and is not already
    // given to an earlier meld. So each plan gives each meld one of its
    // cards while one is left, and those cards leave the hand: the least
    // over every such choice (cards of one rank and suit are one choice),
    // unless there are too many choices to go through.
    int least = below;
    bool choicesOk = anySwap;
    if (anySwap) {
        constexpr int kMaxChoices = 24;
        std::array<bool, kMaxHandSlots + 1> gone{};
        int leaves = 0;
        std::array<std::array<bool, kMaxHandSlots + 1>, kMaxChoices> chosen;
        std::array<int, kMaxChoices> wonBy{};
        auto choose = [&](auto&& self, int m, int won) -> void {
            if (!choicesOk) return;
            while (m <= meldCount_ && swapChoices_[static_cast<std::size_t>(m)].empty()) ++m;
            if (m > meldCount_) {
                if (leaves == kMaxChoices) {
                    choicesOk = false;
                    return;
                }
                chosen[static_cast<std::size_t>(leaves)] = gone;
                wonBy[static_cast<std::size_t>(leaves++)] = won;
                return;
            }
            const std::vector<SwapChoice>& choices = swapChoices_[static_cast<std::size_t>(m)];
            bool any = false;
            for (std::size_t i = 0; i < choices.size(); ++i) {
                const auto h = static_cast<std::size_t>(choices[i].home);
                if (gone[h]) continue;
                // A card alike an earlier free choice makes the same floor.
                bool alike = false;
                for (std::size_t j = 0; j < i && !alike; ++j) {
                    const auto o = static_cast<std::size_t>(choices[j].home);
                    alike =
                        !gone[o] && homeRank_[o] == homeRank_[h] && homeSuit_[o] == homeSuit_[h];
                }
                any = true;
                if (alike) continue;
                gone[h] = true;
                self(self, m + 1, won + 1);
                gone[h] = false;
            }
            if (!any) self(self, m + 1, won);
        };
        choose(choose, 1, 0);
        if (choicesOk)
            for (std::size_t k = 0; k < static_cast<std::size_t>(leaves) && least > 0; ++k)
                least = leastOver(least, wonBy[k], &chosen[k]);
    }
    if (!choicesOk) {
        // Any of the cards a swap could take may leave the hand for free.
        if (anySwap)
            for (std::array<std::uint8_t, 14>& bySuit : swapped) bySuit.fill(0);
        for (int m = 1; anySwap && m <= meldCount_; ++m) {
            const std::vector<SwapChoice>& choices = swapChoices_[static_cast<std::size_t>(m)];
            for (std::size_t i = 0; i < choices.size(); ++i) {
                const int home = choices[i].home;
                bool seen = false;
                for (int e = 1; e <= m && !seen; ++e) {
                    const std::vector<SwapChoice>& earlier =
                        swapChoices_[static_cast<std::size_t>(e)];
                    const std::size_t end = e == m ? i : earlier.size();
                    for (std::size_t j = 0; j < end && !seen; ++j) seen = earlier[j].home == home;
                }
                const auto h = static_cast<std::size_t>(home);
                const int r = homeRank_[h];
                const int su = homeSuit_[h];
                if (!seen && r >= 1 && r <= 13 && su >= 0 && su <= 7)
                    ++swapped[static_cast<std::size_t>(su)][static_cast<std::size_t>(r)];
            }
        }
        least = leastOver(below, swapMelds, nullptr);
    }
    return least == DeadwoodFloor::kNoPlan ? kNoArrangement : least;
}

void Searcher::groupCleanUp() {
    Items& items = best_.plan.items();
    if (items.empty()) return;
    candidatePlan_.clear();
    Items moved;
    std::size_t i = 0;
    while (i < items.size()) {
        const std::size_t start = i;
        const int mark = items[i++];
        if (mark == MeldPlan::kSwapMark) {
            i += 3;
        } else if (mark == MeldPlan::kLayOffMark) {
            i += 1;
        } else {
            while (i < items.size() && items[i] >= 0) ++i;
            // The first three cards of one rank (wild cards allowed), and a
            // group of that rank on the table: lay them off instead.
            int rank = 0;
            bool oneRank = true;
            for (std::size_t k = start + 1; k < i && k < start + 4; ++k) {
                const int r = plannedRank(homeRank_.data(), items, items[k]);
                if (r == kWildRank) continue;
                if (rank == 0)
                    rank = r;
                else if (r != rank)
                    oneRank = false;
            }
            bool onTable = false;
            if (oneRank && rank != 0 && i - start >= 4) {
                for (int m = 1; m <= meldCount_ && !onTable; ++m) {
                    const MeldInfo& info = melds_.saved(m).info;
                    onTable = info.meldType == kMeldGroup && info.lowEnd == rank;
                }
            }
            if (onTable) {
                for (std::size_t k = start + 1; k < i; ++k) {
                    moved.push_back(MeldPlan::kLayOffMark);
                    moved.push_back(items[k]);
                }
                continue;
            }
        }
        candidatePlan_.insert(candidatePlan_.end(),
                              items.begin() + static_cast<std::ptrdiff_t>(start),
                              items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (moved.empty()) return;
    candidatePlan_.insert(candidatePlan_.end(), moved.begin(), moved.end());
    items.swap(candidatePlan_);
}

const Arrangement& Searcher::evaluate(int slotOfInterest) {
    interest_ = slotOfInterest;
    best_.deadwood = kNoArrangement;
    best_.cardsLeft = 0;
    best_.discardSlot = 0;
    best_.plan.items().clear();
    std::vector<int>& exchange = exchange_;
    // Cards that can never make the two series the rules ask for give no
    // plan: no ordering needs a look.
    if (!floorKnown_ && !twoSeriesPossible()) {
        floorKnown_ = true;
        floor_ = kNoArrangement;
    }
    // Where two groups are needed most hands cannot make them in any
    // order: the floor, worked out first, tells.
    if (!floorKnown_ && rules_.twoSeriesToGoOut != 0) {
        floorKnown_ = true;
        floor_ = workOutFloor(DeadwoodFloor::kNoPlan);
    }
    // A hand far larger than any dealt (a deep pick from the pile under
    // pickFromPile can bring a hundred cards) would cost the square of its
    // size in orderings: only kLargeHandRotations rotations spread over it
    // are evaluated, each followed by at most kLargeHandExchanges exchanges.
    // Hands up to kLargeHand cards are searched in full.
    const bool large = cards_ > kLargeHand;
    const int stride = large ? (cards_ + kLargeHandRotations - 1) / kLargeHandRotations : 1;
    int occupiedRotation = 0;
    // Once a plan keeps no more points than the floor no later ordering can
    // be accepted (it would have to keep fewer), so the search ends there.
    for (int r = 0; r < n_ && best_.deadwood > floor_; ++r) {
        if (homeRank_[static_cast<std::size_t>(r + 1)] == 0) continue;
        if (occupiedRotation++ % stride != 0) continue;
        rotateFrom(r + 1);
        if (!evaluateOrdering(slotOfInterest)) continue;
        settleFloor();
        if (best_.plan.newMeldCount() < 2) continue;

        // Exchange the first card of the second new meld with each card left
        // after the plan, then with the discard.
        const Items& items = best_.plan.items();
        int a = 0;
        int seen = 0;
        for (std::size_t i = 0; i < items.size() && a == 0; ++i) {
            if (items[i] == MeldPlan::kSwapMark) {
                i += 3;
            } else if (items[i] == MeldPlan::kLayOffMark) {
                i += 1;
            } else if (items[i] == MeldPlan::kNewMeldMark && ++seen == 2 && i + 1 < items.size() &&
                       items[i + 1] >= 0) {
                a = items[i + 1];
            }
        }
        if (a == 0) continue;
        exchange.assign(leftAfter_.begin(), leftAfter_.end());
        if (best_.discardSlot != 0) exchange.push_back(best_.discardSlot);
        if (large && exchange.size() > kLargeHandExchanges) exchange.resize(kLargeHandExchanges);
        for (int b : exchange) {
            if (best_.deadwood <= floor_) break;
            rotateFrom(r + 1);
            int pa = 0;
            int pb = 0;
            for (int pos = 1; pos <= cards_; ++pos) {
                if (homeOf_[static_cast<std::size_t>(pos)] == a) pa = pos;
                if (homeOf_[static_cast<std::size_t>(pos)] == b) pb = pos;
            }
            if (pa == 0 || pb == 0 || pa == pb) continue;
            std::swap(homeOf_[static_cast<std::size_t>(pa)], homeOf_[static_cast<std::size_t>(pb)]);
            evaluateOrdering(slotOfInterest);
        }
    }
    restore();
    groupCleanUp();
    return best_;
}

// What a search of a player's hand is asked, kept to be recognised again:
// the hand's rows, the table's melds and the search's arguments (the rules
// are kept by whoever keeps the question).
class SearchQuestion {
  public:
    void take(const GameState& s, int player, bool mustDiscard, int interest) {
        player_ = player;
        players_ = s.players;
        slots_ = s.handSlots;
        mustDiscard_ = mustDiscard;
        interest_ = interest;
        const auto n = static_cast<std::size_t>(slots_) + 1;
        hand_.resize(3 * n);
        std::int16_t* cells = hand_.data();
        for (const Grid<std::int16_t>* row : {&s.handRank, &s.handSuit, &s.handPack}) {
            std::memcpy(cells, row->row(player), n * sizeof(std::int16_t));
            cells += n;
        }
        meldCount_ = std::max(s.meldCount, 0);
        std::size_t length = 0;
        for (int m = 1; m <= meldCount_; ++m)
            length += s.meldTable[static_cast<std::size_t>(m)].size() + 1;
        melds_.resize(length);
        char* at = melds_.data();
        for (int m = 1; m <= meldCount_; ++m) {
            const std::string& meld = s.meldTable[static_cast<std::size_t>(m)];
            std::memcpy(at, meld.data(), meld.size());
            at[meld.size()] = '\0';
            at += meld.size() + 1;
        }
    }

    bool asks(const GameState& s, int player, bool mustDiscard, int interest) const {
        if (player_ != player || players_ != s.players || slots_ != s.handSlots ||
            mustDiscard_ != mustDiscard || interest_ != interest ||
            meldCount_ != std::max(s.meldCount, 0))
            return false;
        const auto n = static_cast<std::size_t>(slots_) + 1;
        const std::int16_t* kept = hand_.data();
        for (const Grid<std::int16_t>* row : {&s.handRank, &s.handSuit, &s.handPack}) {
            if (!std::equal(kept, kept + n, row->row(player))) return false;
            kept += n;
        }
        std::size_t at = 0;
        for (int m = 1; m <= meldCount_; ++m) {
            const std::string& meld = s.meldTable[static_cast<std::size_t>(m)];
            if (melds_.size() <= at + meld.size() || melds_.compare(at, meld.size(), meld) != 0 ||
                melds_[at + meld.size()] != '\0')
                return false;
            at += meld.size() + 1;
        }
        return at == melds_.size();
    }

  private:
    int player_ = 0;
    int players_ = 0;
    int slots_ = 0;
    bool mustDiscard_ = false;
    int interest_ = 0;
    std::vector<std::int16_t> hand_;  // ranks, suits and packs of slots 0..slots_
    int meldCount_ = 0;
    std::string melds_;  // each meld's text and a '\0'
};

// The first pass of a search (the hand in slot order) draws nothing from
// the generator: its plan depends only on the hand, the table, the rules
// and the search's own arguments. A turn often searches the same hand twice
// (whether to knock or meld, then what to discard), so the last first pass
// of the thread is kept with what it depended on.
class FirstPass {
  public:
    static FirstPass& last() {
        thread_local FirstPass pass;
        return pass;
    }

    bool matches(const GameState& s, const RuleSettings& rules, int player, bool mustDiscard,
                 int interest) const {
        return valid_ && sameRules(rules_, rules) &&
               question_.asks(s, player, mustDiscard, interest);
    }

    // The plan of a first pass, whose search is under way.
    void keepResult(const Arrangement& result) {
        valid_ = false;
        result_ = result;
    }
    // The rest, once the search has ended (the hand as it was again).
    void keep(const GameState& s, const RuleSettings& rules, int player, bool mustDiscard,
              int interest, int floor, bool floorKnown) {
        valid_ = true;
        rules_ = rules;
        question_.take(s, player, mustDiscard, interest);
        floor_ = floor;
        floorKnown_ = floorKnown;
    }

    void forget() { valid_ = false; }
    const Arrangement& result() const { return result_; }
    int floor() const { return floor_; }
    bool floorKnown() const { return floorKnown_; }

  private:
    bool valid_ = false;
    RuleSettings rules_;
    SearchQuestion question_;
    Arrangement result_;
    int floor_ = 0;
    bool floorKnown_ = false;
};

// Searches whose first pass reached the floor, kept by player: every later
// pass of such a search only draws its permutation, so the same hand and
// table searched again give the same plan after the same draws. Self-play
// hands that go round without a meld search the same hands again and again.
class FloorPasses {
  public:
    static FloorPasses& of(int player) {
        thread_local std::array<FloorPasses, 8> byPlayer;
        return byPlayer[static_cast<std::size_t>(player >= 0 && player < 8 ? player : 0)];
    }

    // A hash of what a search is asked: of the hand's rows, of the melds
    // only by their lengths (a table seldom changes between the searches of
    // a hand, and the whole question is compared anyway) and of the rest.
    static std::uint64_t hashOf(const GameState& s, int player, bool mustDiscard, int interest) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        auto mix = [&h](std::uint64_t v) { h = (h ^ v ^ (h >> 29)) * 0x100000001B3ull; };
        mix(static_cast<std::uint64_t>(player) << 32 | static_cast<std::uint64_t>(s.players));
        mix(static_cast<std::uint64_t>(interest) << 1 | (mustDiscard ? 1u : 0u));
        // The rows four cells at a time.
        const auto n = static_cast<std::size_t>(s.handSlots) + 1;
        for (const Grid<std::int16_t>* row : {&s.handRank, &s.handSuit, &s.handPack}) {
            const std::int16_t* cells = row->row(player);
            std::size_t k = 0;
            for (; k + 4 <= n; k += 4) {
                std::uint64_t four = 0;
                std::memcpy(&four, cells + k, sizeof four);
                mix(four);
            }
            for (; k < n; ++k) mix(static_cast<std::uint16_t>(cells[k]));
        }
        mix(static_cast<std::uint64_t>(s.meldCount));
        for (int m = 1; m <= s.meldCount; ++m) mix(s.meldTable[static_cast<std::size_t>(m)].size());
        // Every bit of the cells into the low bits that pick the place.
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

    const Arrangement* find(std::uint64_t hash, const GameState& s, const RuleSettings& rules,
                            int player, bool mustDiscard, int interest) const {
        if (!rulesKnown_ || !sameRules(rules_, rules)) return nullptr;
        const Place& place = places_[hash % kPlaces];
        return place.generation == generation_ && place.hash == hash &&
                       place.question.asks(s, player, mustDiscard, interest)
                   ? &place.result
                   : nullptr;
    }

    void keep(std::uint64_t hash, const GameState& s, const RuleSettings& rules, int player,
              bool mustDiscard, int interest, const Arrangement& result) {
        if (!rulesKnown_ || !sameRules(rules_, rules)) {
            rules_ = rules;
            rulesKnown_ = true;
            ++generation_;
        }
        Place& place = places_[hash % kPlaces];
        place.generation = generation_;
        place.hash = hash;
        place.question.take(s, player, mustDiscard, interest);
        place.result = result;
    }

    // Every place out of use at once: a new generation.
    void forget() {
        rulesKnown_ = false;
        ++generation_;
    }

  private:
    static constexpr std::size_t kPlaces = 64;
    struct Place {
        std::uint32_t generation = 0;  // in use while the table's generation
        std::uint64_t hash = 0;
        SearchQuestion question;
        Arrangement result;
    };
    RuleSettings rules_;
    bool rulesKnown_ = false;
    std::uint32_t generation_ = 1;
    std::array<Place, kPlaces> places_;
};

// Whether pass `pass` of a search runs: passes 0..lastPass, and a short
// extension for the smallest thorough searches, bounded by a quarter second
// on the port's clock and by the pass count.
bool passRuns(int pass, int lastPass, TablePort* port, double start) {
    if (pass <= lastPass) return true;
    return lastPass == 3 && pass < 6 && (port == nullptr || port->now() - start < 0.25);
}

// The permutation of a pass after the first: every card of slots
// 1..highest draws slots until it hits a free one; `place(i, t)` is told
// that the card of slot i goes to slot t.
template <class Place>
void drawPermutation(Random& rng, const std::int16_t* ranks, int highest, std::vector<char>& taken,
                     Place&& place) {
    std::fill(taken.begin(), taken.end(), 0);
    char* const drawn = taken.data() + 1;  // by slot - 1
    for (int i = 1; i <= highest; ++i) {
        if (ranks[i] == 0) continue;
        const int t = rng.belowUntil(highest, [drawn](int d) { return drawn[d] == 0; }) + 1;
        drawn[t - 1] = 1;
        place(i, t);
    }
}

}  // namespace

Arrangement evaluateArrangement(GameState& state, const RuleSettings& rules, int player,
                                bool mustDiscard, int slotOfInterest) {
    Searcher search(state, rules, player, mustDiscard);
    search.loadHome();
    return search.evaluate(slotOfInterest);
}

Arrangement bestArrangement(GameState& state, const RuleSettings& rules, int player,
                            bool mustDiscard, int slotOfInterest, int mode, TablePort* port) {
    const int n = state.handSlots;
    std::int16_t* ranks = state.handRank.row(player);
    std::int16_t* suits = state.handSuit.row(player);
    std::int16_t* packs = state.handPack.row(player);

    int highest = 0;
    int cards = 0;
    for (int k = 1; k <= n; ++k) {
        if (ranks[k] != 0) {
            highest = k;
            ++cards;
        }
    }
    const int lastPass = mode == kSearchThorough ? highest : (cards < 4 ? cards / 2 + 1 : 2);
    const double start = port != nullptr ? port->now() : 0.0;
    const auto rowSize = static_cast<std::size_t>(n) + 1;

    // A search met before whose first pass reached the floor: its plan, and
    // the draws of its later passes. Not where the clock may end the passes.
    const bool keepable = floorInUse() && !(lastPass == 3 && port != nullptr);
    FloorPasses& floorPasses = FloorPasses::of(player);
    std::uint64_t questionHash = 0;
    if (keepable) {
        questionHash = FloorPasses::hashOf(state, player, mustDiscard, slotOfInterest);
        if (const Arrangement* known =
                floorPasses.find(questionHash, state, rules, player, mustDiscard, slotOfInterest)) {
            thread_local std::vector<char> taken;
            taken.assign(rowSize, 0);
            for (int pass = 0; passRuns(pass, lastPass, port, start); ++pass) {
                if (pass > 0 && highest > 0)
                    drawPermutation(state.rng, ranks, highest, taken, [](int, int) {});
                if (port != nullptr) port->processEvents();
                if (known->deadwood == 0) break;
            }
            return *known;
        }
    }

    Searcher search(state, rules, player, mustDiscard);
    SearchBuffers& buffers = search.buffers();
    // The hand as it was: ranks, suits and packs of slots 0..n.
    std::vector<std::int16_t>& saved = buffers.savedHand;
    saved.assign(ranks, ranks + rowSize);
    saved.insert(saved.end(), suits, suits + rowSize);
    saved.insert(saved.end(), packs, packs + rowSize);
    const std::int16_t* savedRank = saved.data();
    const std::int16_t* savedSuit = savedRank + rowSize;
    const std::int16_t* savedPack = savedSuit + rowSize;

    FirstPass& firstPass = FirstPass::last();
    const bool firstPassKnown =
        firstPass.matches(state, rules, player, mustDiscard, slotOfInterest);
    Arrangement best;
    std::vector<int>& homeOfSlot = buffers.homeOfSlot;
    std::vector<char>& taken = buffers.taken;
    homeOfSlot.assign(rowSize, 0);
    taken.assign(rowSize, 0);
    bool loaded = false;       // every pass holds the same cards
    bool laterPassed = false;  // a pass after the first evaluated its permutation
    for (int pass = 0; passRuns(pass, lastPass, port, start); ++pass) {
        // A plan at the floor cannot be beaten: such a pass only draws its
        // permutation.
        const bool evaluates = !(pass == 0 && firstPassKnown) && best.deadwood > search.floor();
        if (pass > 0 && evaluates) laterPassed = true;
        int interest = slotOfInterest;
        if (evaluates)
            for (int k = 0; k <= n; ++k) homeOfSlot[static_cast<std::size_t>(k)] = k;
        if (pass > 0 && highest > 0) {
            if (evaluates) {
                for (int k = 1; k <= highest; ++k) {
                    ranks[k] = suits[k] = packs[k] = 0;
                    homeOfSlot[static_cast<std::size_t>(k)] = 0;
                }
            }
            drawPermutation(state.rng, savedRank, highest, taken, [&](int i, int t) {
                if (!evaluates) return;
                ranks[t] = savedRank[i];
                suits[t] = savedSuit[i];
                packs[t] = savedPack[i];
                homeOfSlot[static_cast<std::size_t>(t)] = i;
                if (i == slotOfInterest) interest = t;
            });
        }
        if (pass == 0 && firstPassKnown) {
            best = firstPass.result();
            search.adoptFloor(firstPass.floor(), firstPass.floorKnown());
        } else if (evaluates) {
            search.loadHome(loaded);
            loaded = true;
            const Arrangement& result = search.evaluate(interest);
            if (pass == 0) firstPass.keepResult(result);
            if (result.deadwood < best.deadwood) {
                best = result;
                mapSlots(best.plan.items(), homeOfSlot);
                best.discardSlot = homeOfSlot[static_cast<std::size_t>(best.discardSlot)];
            }
        }
        if (port != nullptr) port->processEvents();
        if (best.deadwood == 0) break;
    }
    std::copy(savedRank, savedRank + rowSize, ranks);
    std::copy(savedSuit, savedSuit + rowSize, suits);
    std::copy(savedPack, savedPack + rowSize, packs);
    // Kept when the search had work to save: most searches reach their
    // floor with the first ordering and are cheaper done again than kept.
    if (!firstPassKnown && search.work() > 1)
        firstPass.keep(state, rules, player, mustDiscard, slotOfInterest, search.floor(),
                       search.floorKnown());
    if (keepable && !laterPassed)
        floorPasses.keep(questionHash, state, rules, player, mustDiscard, slotOfInterest, best);
    return best;
}

void forgetFirstPass() {
    FirstPass::last().forget();
    for (int player = 0; player < 8; ++player) FloorPasses::of(player).forget();
}

void useDeadwoodFloor(bool on) {
    floorInUse() = on;
    forgetFirstPass();
}

bool twoSeriesCheck(const GameState& state, const RuleSettings& rules, int player,
                    const MeldPlan& plan) {
    return twoSeriesOk(rules, state.handRank.row(player), state.handSlots, plan.items());
}

}  // namespace rummy
