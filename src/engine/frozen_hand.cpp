#include "engine/frozen_hand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "melds/lay_off.h"
#include "melds/meld_entry.h"

namespace rummy {

namespace {

// The number the computer players compare when they throw away their
// highest card: the rank, an ace by aceValue.
int discardValue(const RuleSettings& rules, int rank) {
    static constexpr std::array<int, 4> aceNumbers{1, 11, 15, 10};
    if (rank != kAce) return rank;
    return aceNumbers[static_cast<std::size_t>(
        rules.aceValue >= 0 && rules.aceValue <= 3 ? rules.aceValue : 0)];
}

// Ranks 1..13 of one hand by suit, as bits, and counts by rank.
struct HandCards {
    std::array<unsigned, 7> suitRanks{};
    std::array<int, 14> rankCount{};

    void add(int rank, int suit) {
        suitRanks[static_cast<std::size_t>(suit)] |= 1u << rank;
        ++rankCount[static_cast<std::size_t>(rank)];
    }
};

bool hasRank(const HandCards& h, int suit, int rank, bool aroundTheCorner) {
    if (rank < kAce || rank > kKing) {
        if (!aroundTheCorner) return false;
        rank = (rank + 12) % 13 + 1;
    }
    return (h.suitRanks[static_cast<std::size_t>(suit)] & (1u << rank)) != 0;
}

// Whether the natural card (rank, suit) could make a meld with two cards of
// the hand: a group of its rank, or a run of its suit.
bool meldsWithTwo(const HandCards& h, const RuleSettings& rules, int rank, int suit) {
    if (rules.sequencesOnly == 0 && h.rankCount[static_cast<std::size_t>(rank)] >= 2) return true;
    if (suit < kSpades || suit > kHearts) return false;
    // Ace-high and run-around sequences: let the ranks wrap.
    const bool wrap = rules.aceRun != 0;
    const auto has = [&](int r) { return hasRank(h, suit, r, wrap); };
    return (has(rank - 2) && has(rank - 1)) || (has(rank - 1) && has(rank + 1)) ||
           (has(rank + 1) && has(rank + 2));
}

// Whether three natural cards (short codes) could make a group or a run.
bool meldOfThree(const RuleSettings& rules, int a, int b, int c) {
    const int ra = a / 10, rb = b / 10, rc = c / 10;
    if (ra == rb && rb == rc) return rules.sequencesOnly == 0;
    if (a % 10 != b % 10 || b % 10 != c % 10) return false;
    HandCards two;
    two.add(rb, b % 10);
    two.add(rc, c % 10);
    return meldsWithTwo(two, rules, ra, a % 10);
}

// Writes the decimal text of v (as std::to_string writes it) and then
// `after` at `out`, which has room for 13 characters; returns how many.
std::size_t writeNumber(char* out, int v, char after) {
    char* const end = std::to_chars(out, out + 11, v).ptr;  // 11: "-2147483648"
    *end = after;
    return static_cast<std::size_t>(end - out) + 1;
}

// Numbers each followed by `after`, added to `out` through a buffer.
class NumberWriter {
  public:
    explicit NumberWriter(std::string& out) : out_(out) {}
    NumberWriter(const NumberWriter&) = delete;
    NumberWriter& operator=(const NumberWriter&) = delete;
    ~NumberWriter() { flush(); }
    void add(int v, char after) {
        if (size_ > sizeof text_ - 13) flush();
        size_ += writeNumber(text_ + size_, v, after);
    }
    void flush() {
        out_.append(text_, size_);
        size_ = 0;
    }

  private:
    std::string& out_;
    char text_[256];
    std::size_t size_ = 0;
};

// tableImage, written into `image` (cleared first) so that a caller asking
// at every turn-over keeps one buffer.
void appendTableImage(const GameState& s, std::string& image) {
    image.clear();
    thread_local std::vector<int> codes;
    for (int p = 1; p <= s.players; ++p) {
        codes.clear();
        const std::int16_t* rank = s.handRank.row(p);
        const std::int16_t* suit = s.handSuit.row(p);
        const std::int16_t* pack = s.handPack.row(p);
        for (int k = 1; k <= s.handSlots; ++k)
            if (rank[k] != 0) codes.push_back(makeCode(rank[k], suit[k], pack[k]));
        std::sort(codes.begin(), codes.end());
        NumberWriter hand(image);
        for (int c : codes) hand.add(c, ',');
        hand.flush();
        image += '|';
    }
    for (int m = 1; m <= s.meldCount; ++m) {
        image += s.meldTable[static_cast<std::size_t>(m)];
        image += '|';
    }
}

// What a meld string shows of the natural cards it may take (mayLayOff),
// read once for all the cards asked.
class MeldReach {
  public:
    explicit MeldReach(std::string_view meld) {
        std::size_t c = 0;
        for (int len = entryLength(meld, c); len > 0;
             c += static_cast<std::size_t>(len), len = entryLength(meld, c)) {
            const int r = entryRank(meld, c);  // a valued wild card by what it stands for
            const int u = entrySuit(meld, c);
            ranks_ |= std::uint32_t{1} << r;  // 1..13 or 17
            suits_ |= std::uint32_t{1} << u;  // 0..9
            wide_ = wide_ || entryIsValuedWild(len) || entryIsUnvaluedWild(meld, c);
            onlyRank_ = entries_ == 0 || onlyRank_ == r ? r : kMixed;
            onlySuit_ = entries_ == 0 || onlySuit_ == u ? u : kMixed;
            ++entries_;
        }
        // (A meld near the most entries a meld string is read to is judged
        // on part of its cards: there only the wider test holds.)
        wide_ = wide_ || entries_ >= kMaxMeldEntries - 1;
    }
    bool mayTake(int rank, int suit) const {
        if (wide_) return holds(ranks_, rank) || holds(suits_, suit);
        return entries_ > 0 && (onlyRank_ == rank || onlySuit_ == suit);
    }

  private:
    static constexpr int kMixed = -1;
    static bool holds(std::uint32_t bits, int v) {
        return v >= 0 && v < 32 && ((bits >> v) & 1u) != 0;
    }
    std::uint32_t ranks_ = 0;
    std::uint32_t suits_ = 0;
    int onlyRank_ = kMixed;
    int onlySuit_ = kMixed;
    int entries_ = 0;
    bool wide_ = false;  // a wild card in the meld: a card sharing a rank or a suit may go
};

}  // namespace

bool mayLayOff(std::string_view meld, int rank, int suit) {
    return MeldReach(meld).mayTake(rank, suit);
}

bool handCannotChange(const GameState& s, const RuleSettings& rules) {
    if (s.knocker != 0 || s.knockRequest != 0) return false;

    // The working lists, kept by the thread: this runs at every turn-over.
    thread_local std::vector<int> outside;  // the cards outside the hands, as short codes
    thread_local std::vector<HandCards> fixed;
    thread_local std::vector<std::vector<int>> fixedCards;
    thread_local std::vector<int> tiedHeld;
    thread_local std::vector<int> tied;  // every card of the lowest outside value, held or not
    outside.clear();
    int lowest = 1000;  // the lowest discard value among them
    const auto takeOutside = [&](int code) {
        if (code == 0) return true;
        const int rank = codeRank(code);
        const int suit = codeSuit(code);
        if (rank < kAce || rank > kKing || suit < kSpades || suit > kHearts)
            return false;  // a wild card
        outside.push_back(rank * 10 + suit);
        lowest = std::min(lowest, discardValue(rules, rank));
        return true;
    };
    for (int i = 1; i <= s.stockCount; ++i)
        if (!takeOutside(s.deck[static_cast<std::size_t>(i)])) return false;
    for (int i = s.discardTop; i <= s.totalCards; ++i)
        if (!takeOutside(s.deck[static_cast<std::size_t>(i)])) return false;

    // Each hand without its cards of the lowest outside value (those may
    // change places with an outside card of that value: the player throws
    // back either); a higher card held would take a drawn card's place.
    const auto seats = static_cast<std::size_t>(std::max(s.players, 0)) + 1;
    fixed.assign(seats, HandCards{});
    if (fixedCards.size() < seats) fixedCards.resize(seats);
    for (std::vector<int>& cards : fixedCards) cards.clear();
    tiedHeld.assign(seats, 0);
    tied.clear();
    for (int c : outside)
        if (discardValue(rules, c / 10) == lowest) tied.push_back(c);
    for (int p = 1; p <= s.players; ++p) {
        const auto pi = static_cast<std::size_t>(p);
        for (int k = 1; k <= s.handSlots; ++k) {
            const int rank = s.handRank(p, k);
            if (rank == 0) continue;
            const int suit = s.handSuit(p, k);
            if (rank < kAce || rank > kKing || suit < kSpades || suit > kHearts)
                return false;  // a wild card
            const int value = discardValue(rules, rank);
            if (value > lowest) return false;
            if (value == lowest) {
                ++tiedHeld[pi];
                tied.push_back(rank * 10 + suit);
                continue;
            }
            fixed[pi].add(rank, suit);
            fixedCards[pi].push_back(rank * 10 + suit);
        }
    }

    // Every card that can move: outside, or held at the lowest outside value.
    std::array<bool, 140> mobile{};
    for (int c : outside) mobile[static_cast<std::size_t>(c)] = true;
    for (int c : tied) mobile[static_cast<std::size_t>(c)] = true;

    // Each test below can only say that the hand may change, so the cheap
    // ones come first: the card with the hands' cards, then on the melds.
    for (int c = 11; c < 140; ++c) {
        if (!mobile[static_cast<std::size_t>(c)]) continue;
        const int rank = c / 10;
        const int suit = c % 10;
        for (int p = 1; p <= s.players; ++p) {
            const auto pi = static_cast<std::size_t>(p);
            // The card drawn with two of the hand's lasting cards.
            if (meldsWithTwo(fixed[pi], rules, rank, suit)) return false;
            if (tiedHeld[pi] == 1) {
                // ... or with one of them and the one tied card it keeps.
                for (int d : tied)
                    for (int f : fixedCards[pi])
                        if (meldOfThree(rules, c, d, f)) return false;
            } else if (tiedHeld[pi] > 1) {
                HandCards all = fixed[pi];
                for (int d : tied) all.add(d / 10, d % 10);
                if (meldsWithTwo(all, rules, rank, suit)) return false;
            }
        }
    }
    for (int m = 1; m <= s.meldCount; ++m) {
        const std::string& meld = s.meldTable[static_cast<std::size_t>(m)];
        const MeldReach reach(meld);
        for (int c = 11; c < 140; ++c) {
            if (!mobile[static_cast<std::size_t>(c)]) continue;
            const int rank = c / 10;
            const int suit = c % 10;
            if (reach.mayTake(rank, suit) && validWithCard(meld, rules, makeCode(rank, suit, 0), 1))
                return false;
        }
    }
    return true;
}

std::string tableImage(const GameState& s) {
    std::string image;
    appendTableImage(s, image);
    return image;
}

bool frozenWithoutStock(const GameState& s, FrozenWatch& watch) {
    if (s.stockCount != watch.lastStock) {
        watch.lastStock = s.stockCount;
        watch.stocklessTurns = 0;
        watch.seenTables.clear();
        return false;
    }
    if (++watch.stocklessTurns < s.players) return false;
    // FNV-1a over the hands (each as a sorted set), the melds and the pile.
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ULL;
    };
    std::vector<int> codes;
    for (int p = 1; p <= s.players; ++p) {
        codes.clear();
        for (int k = 1; k <= s.handSlots; ++k)
            if (s.handRank(p, k) != 0)
                codes.push_back(makeCode(s.handRank(p, k), s.handSuit(p, k), s.handPack(p, k)));
        std::sort(codes.begin(), codes.end());
        for (int c : codes) mix(static_cast<std::uint64_t>(c));
        mix(0xFFFF);
    }
    for (int m = 1; m <= s.meldCount; ++m)
        for (char c : s.meldTable[static_cast<std::size_t>(m)]) mix(static_cast<unsigned char>(c));
    for (int i = s.discardTop; i <= s.totalCards; ++i)
        mix(static_cast<std::uint64_t>(s.deck[static_cast<std::size_t>(i)]));
    mix(static_cast<std::uint64_t>(s.currentPlayer));
    return ++watch.seenTables[h] >= kFrozenTurnOvers;
}

bool frozenAtTurnOver(const GameState& s, const RuleSettings& rules, FrozenWatch& watch) {
    ++watch.turnOvers;
    // The size of each hand and the melds: what changes when a hand moves
    // towards its end.
    thread_local std::string progress;
    progress.clear();
    {
        NumberWriter sizes(progress);
        for (int p = 1; p <= s.players; ++p) sizes.add(s.cardsInHand(p), ',');
    }
    for (int m = 1; m <= s.meldCount; ++m) {
        progress += s.meldTable[static_cast<std::size_t>(m)];
        progress += '|';
    }
    if (progress == watch.lastMelds && watch.turnOvers > 1) {
        ++watch.meldlessTurnOvers;
    } else {
        std::swap(watch.lastMelds, progress);
        watch.meldlessTurnOvers = 0;
    }
    watch.longestMeldless = std::max(watch.longestMeldless, watch.meldlessTurnOvers);

    if (handCannotChange(s, rules)) return true;
    thread_local std::string image;
    appendTableImage(s, image);
    if (image == watch.lastTable) {
        ++watch.unchangedTurnOvers;
    } else {
        std::swap(watch.lastTable, image);
        watch.unchangedTurnOvers = 0;
    }
    // The same table seen at kFrozenTurnOvers turn-overs in a row.
    if (watch.unchangedTurnOvers + 1 >= kFrozenTurnOvers) return true;
    // Or seen that often in all: a few cards going round among the hands
    // bring the table back to where it was again and again.
    if (++watch.turnOverTables[std::hash<std::string>{}(watch.lastTable)] >= kFrozenTurnOvers)
        return true;
    // Melding at any time, a hand whose melds and hand sizes stay as they
    // are over many more turn-overs goes nowhere either, though the cards in
    // the hands keep changing: no player can go out under the rules in force
    // (a first meld of 51 points out of reach, a discard owed with no card
    // that lays off, ...).
    return rules.meldAtEnd == kMeldAnyTime && watch.meldlessTurnOvers + 1 >= kStalledTurnOvers;
}

}  // namespace rummy
