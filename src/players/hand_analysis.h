// What melds a single card could form with the cards of a hand: groups of one
// rank, runs of one suit, with and without the hand's wild cards; and which of
// two melds a card shared by a group and a run should serve.
#pragma once

#include <array>
#include <cstdint>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/rules.h"

namespace rummy {

// An ordered list of hand slot numbers (a meld found in a hand). Fixed
// capacity, so finding melds never allocates; a list that would grow beyond
// it keeps its first kCapacity slots.
class SlotList {
  public:
    static constexpr int kCapacity = 40;

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int operator[](int i) const { return slots_[static_cast<std::size_t>(i)]; }
    const std::uint8_t* begin() const { return slots_.data(); }
    const std::uint8_t* end() const { return slots_.data() + size_; }

    void clear() { size_ = 0; }
    void push_back(int slot) {
        if (size_ < kCapacity)
            slots_[static_cast<std::size_t>(size_++)] = static_cast<std::uint8_t>(slot);
    }
    void append(const SlotList& other) {
        for (int s : other) push_back(s);
    }
    // Keeps the first n slots.
    void truncate(int n) {
        if (n < size_) size_ = n < 0 ? 0 : n;
    }
    // Removes the slot at index i.
    void eraseAt(int i);
    bool contains(int slot) const;
    int indexOf(int slot) const;  // -1 when absent

    bool operator==(const SlotList& o) const;

  private:
    std::array<std::uint8_t, kCapacity> slots_{};
    int size_ = 0;
};

// findMeld modes.
constexpr int kFindBoth = 0;
constexpr int kFindGroups = 1;
constexpr int kFindRuns = 2;

// completeKind / wildKind values.
constexpr int kKindNone = 0;
constexpr int kKindGroup = 1;
constexpr int kKindRun = 2;

struct MeldFind {
    // 0 nothing; nonzero: a pair or more of the rank, a natural run of three
    // or more, or a partial meld with a wild card. Callers use only != 0.
    int result = 0;
    int completeKind = kKindNone;  // a natural meld of three or more holds the card
    int wildKind = kKindNone;      // a meld completed with the hand's wild cards
    // The meld found. The single entry 0 is the placeholder for "no group".
    SlotList meldSlots;
};

// A joker, or a two while twos are wild.
inline bool isWildRank(const RuleSettings& rules, int rank) {
    return rank == kWildRank || (rank == 2 && rules.twosAreWild());
}

// Which meld could the card (rank, suit) form with player's hand? The card
// may lie in the hand (its own slot then counts) or not (a discard).
// mode: kFindBoth, kFindGroups or kFindRuns. noRefine false lets refineMeld
// decide between a group and a run sharing the card (it changes the hand for
// a moment and restores it). With `index`, the HandIndex of the player's
// hand as it stands, only the kinds and slots of complete melds may be read
// (see findMeldIn).
struct HandIndex;
MeldFind findMeld(GameState& state, const RuleSettings& rules, int rank, int suit, int player,
                  int mode, bool noRefine, const HandIndex* index = nullptr);

// False only when findMeld(state, rules, rank, suit, player, kFindBoth, ...)
// finds nothing at all (result 0) for a card not in the hand: not two of
// its rank in the hand (nor one and a wild card), and no card of its suit
// within two ranks. One look at the hand, where findMeld makes several.
bool meldMayForm(const GameState& state, const RuleSettings& rules, int rank, int suit, int player);

// Counts and suit lists of a bare hand that spare findMeldIn its scans of
// the whole hand. Built once; as cards leave the hand (rank set to 0) the
// caller reports them with remove(). The suit lists keep emptied slots,
// which the search skips by their rank 0.
struct HandIndex {
    static constexpr int kRanks = 18;
    static constexpr int kSuits = 16;
    int wilds = 0;
    std::array<int, kRanks> rankCount{};
    std::array<int, kSuits> suitCount{};
    // Written by build as far as suitCount reaches and read no further: not
    // cleared (a hand index is made for every meld walk of a turn).
    std::array<std::array<std::uint8_t, kMaxHandSlots + 1>, kSuits> suitSlots;

    void build(const std::int16_t* ranks, const std::int16_t* suits, int handSlots,
               const RuleSettings& rules);
    void remove(int rank, const RuleSettings& rules);
};

// A hand's cards counted by rank (with its wild cards, in HandIndex) and by
// suit and rank, kept while cards leave: they rule out at once a card that
// can form no meld, without the scan of findMeldIn.
class MeldOdds {
  public:
    void build(const std::int16_t* ranks, const std::int16_t* suits, int handSlots,
               const RuleSettings& rules);
    // The card (rank, suit) has left the hand.
    void remove(int rank, int suit, const RuleSettings& rules);
    // False only when findMeldIn can find no meld, natural or with wild
    // cards, for the hand card (rank, suit): fewer than three of its rank
    // counting the wild cards, and no card of its suit within two ranks
    // (the ace next to both the two and the king) to start a run.
    bool meldPossible(const RuleSettings& rules, int rank, int suit) const;
    const HandIndex& index() const { return index_; }

  private:
    static int rankIndex(int rank) { return rank >= 0 && rank < 18 ? rank : 0; }
    static int suitIndex(int suit) { return suit >= 0 && suit < 16 ? suit : 0; }
    HandIndex index_;
    // Both set by build.
    std::array<std::array<std::uint8_t, 18>, 16> suitRank_;
    // By suit: bit r while the hand holds a card of rank r (1..13).
    std::array<std::uint16_t, 16> suitRanks_;
};

// findMeld with noRefine over a bare hand: ranks/suits by slot 1..handSlots
// (empty slots have rank 0). Slot numbers in the result index these arrays.
// With an index of the hand as it stands, only completeKind, wildKind and
// the slots of a meld of those kinds are meaningful (a pair is not looked
// for); handSlots must then be at most kMaxHandSlots.
MeldFind findMeldIn(const std::int16_t* ranks, const std::int16_t* suits, int handSlots,
                    const RuleSettings& rules, int rank, int suit, int mode,
                    const HandIndex* index);
// nthWildSlot and highestCardSlot over a bare hand.
int nthWildIn(const std::int16_t* ranks, int handSlots, const RuleSettings& rules, int n);
int highestCardIn(const std::int16_t* ranks, int handSlots, const RuleSettings& rules,
                  bool allowWild);

// For a meld (slot list) of player's hand, takes out a card that serves a
// complete natural meld of the other kind better. Returns the list, possibly
// shortened or emptied. The hand is left exactly as it was.
SlotList refineMeld(GameState& state, const RuleSettings& rules, int player, const SlotList& slots);

// Slot of the n-th wild card of the hand in slot order, 0 when fewer.
int nthWildSlot(const GameState& state, const RuleSettings& rules, int player, int n);

// Slot of the card with the highest rank number (rank 17 not counted; an ace
// is 1, or 11, 15, 10 by aceValue 1, 2, 3); ties to the lowest slot. With no
// such card: the first wild card when allowWild, else 0.
int highestCardSlot(const GameState& state, const RuleSettings& rules, int player, bool allowWild);

}  // namespace rummy
