#include "players/card_usefulness.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/cards.h"
#include "melds/lay_off.h"
#include "melds/meld_entry.h"
#include "players/hand_analysis.h"
#include "players/meld_summary.h"

namespace rummy {

void summarizeMeld(std::string& meld, const RuleSettings& rules, MeldSummary& out) {
    out.info = meldInfoString(meld, rules);
    out.hasWild = false;
    out.suitMask = 0;
    out.valuedWilds = 0;
    const std::string_view s = meld;
    std::size_t c = 0;
    for (int len = entryLength(s, c); len > 0;
         c += static_cast<std::size_t>(len), len = entryLength(s, c)) {
        out.suitMask |= 1u << entrySuit(s, c);
        if (entryIsUnvaluedWild(s, c)) out.hasWild = true;
        if (entryIsValuedWild(len)) {
            out.hasWild = true;
            if (out.valuedWilds < MeldSummary::kMaxValuedWilds) {
                const auto i = static_cast<std::size_t>(out.valuedWilds++);
                out.wildRank[i] = static_cast<std::uint8_t>(entryRank(s, c));
                out.wildSuit[i] = static_cast<std::uint8_t>(entrySuit(s, c));
                out.wildCode[i] = static_cast<std::int16_t>(entryWildCode(s, c));
            }
        }
    }
}

int swapTargetCode(const MeldSummary& meld, const RuleSettings& rules, int rank, int suit) {
    if (rules.swapWildCard == 0 || rank == kWildRank || !meld.hasWild || meld.info.cards < 3)
        return 0;
    const MeldInfo& m = meld.info;
    if (m.meldType == 1) {
        if (rank != m.lowEnd || meld.valuedWilds == 0) return 0;
        if (rules.seriesDifferentSuits == 0) return meld.wildCode[0];
        // The card takes the wild card's place: its suit may only be the one
        // that wild card stood for, or one the group does not hold.
        const bool suitFree = (meld.suitMask & (1u << (suit & 15))) == 0;
        for (int i = 0; i < meld.valuedWilds; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (suitFree || meld.wildSuit[k] == suit) return meld.wildCode[k];
        }
        return 0;
    }
    if (m.meldType != 2 && m.meldType != 3) return 0;
    if (suit != m.suit) return 0;
    for (int i = 0; i < meld.valuedWilds; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (meld.wildRank[k] == rank) return meld.wildCode[k];
    }
    const bool extendsTop =
        rank == m.highEnd + 1 || (rules.aceRun != 0 && m.highEnd == kKing && rank == kAce);
    const bool extendsBottom =
        m.lowEnd == rank + 1 || (rules.aceRun == 1 && m.lowEnd == kAce && rank == kKing);
    for (int i = 0; i < meld.valuedWilds; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if ((extendsTop && meld.wildRank[k] == m.lowEnd) ||
            (extendsBottom && meld.wildRank[k] == m.highEnd))
            return meld.wildCode[k];
    }
    return 0;
}

int wildLayOffMeld(const GameState& state, const RuleSettings& rules, int player, int slot) {
    const int code =
        makeCode(kWildRank, state.handSuit(player, slot), state.handPack(player, slot));
    for (int m = 1; m <= state.meldCount; ++m)
        if (validWithCard(state.meldTable[static_cast<std::size_t>(m)], rules, code, player))
            return m;
    return 0;
}

const MeldReading& readMeld(const std::string& text, const RuleSettings& rules) {
    // The readings sit in a table of fixed size by the text's hash, two
    // places to a hash, each kept until a newer text takes its place: no call
    // ever empties a whole map at once (freeing thousands of strings in the
    // middle of one turn), and other rules only start a new generation. A
    // place is made when it is first needed.
    constexpr std::size_t kPlaces = 1024;  // a power of two
    struct Place {
        std::uint32_t generation = 0;
        std::uint32_t lastUse = 0;
        std::string text;
        MeldReading reading;
    };
    struct Readings {
        RuleSettings rules;
        std::uint32_t generation = 0;  // 0: no rules yet
        std::uint32_t uses = 0;
        std::vector<std::unique_ptr<Place>> places;
    };
    thread_local Readings readings;
    if (readings.generation == 0 || !sameRules(readings.rules, rules)) {
        readings.rules = rules;
        ++readings.generation;
        if (readings.places.empty()) readings.places.resize(kPlaces);
    }
    const std::size_t pair = std::hash<std::string>{}(text) & (kPlaces - 2);
    const std::uint32_t use = ++readings.uses;
    Place* const two[2] = {readings.places[pair].get(), readings.places[pair + 1].get()};
    for (Place* place : two) {
        if (place != nullptr && place->generation == readings.generation && place->text == text) {
            place->lastUse = use;
            return place->reading;
        }
    }
    // A place not made yet or not used for these rules, else the one used
    // longer ago.
    std::size_t at = pair;
    for (std::size_t k = 0; k < 2; ++k) {
        if (two[k] == nullptr || two[k]->generation != readings.generation) {
            at = pair + k;
            break;
        }
        if (k == 1 && two[1]->lastUse < two[0]->lastUse) at = pair + 1;
    }
    std::unique_ptr<Place>& slot = readings.places[at];
    if (!slot) slot = std::make_unique<Place>();
    Place& place = *slot;
    place.generation = readings.generation;
    place.lastUse = use;
    place.text = text;
    place.reading.after = text;
    summarizeMeld(place.reading.after, rules, place.reading.summary);
    return place.reading;
}

// What reading a meld string gave, by meld number.
struct LayOffFinder::Cache {
    std::vector<std::string> before;  // the string as it was read
    std::vector<std::string> after;   // the string as reading left it
    std::vector<char> unchanged;      // reading left the string as it was
    std::vector<MeldSummary> summary;
    std::vector<char> valid;
    // A finder's stamp on a meld it has compared since the table last
    // changed; every finder and every change takes a new stamp.
    std::vector<std::uint32_t> compared;
    std::uint32_t stamps = 0;
};

namespace {

using MeldSummaryCache = LayOffFinder::Cache;

// The summaries of this thread, for the rules they were read under.
struct SharedSummaries {
    RuleSettings rules;
    bool used = false;
    MeldSummaryCache cache;
};

MeldSummaryCache& sharedSummaries(const RuleSettings& rules) {
    thread_local SharedSummaries shared;
    static_assert(sizeof(RuleSettings) % sizeof(int) == 0);
    if (!shared.used || !sameRules(shared.rules, rules)) {
        shared.rules = rules;
        shared.used = true;
        shared.cache.valid.assign(shared.cache.valid.size(), 0);
        ++shared.cache.stamps;
    }
    return shared.cache;
}

// Meld m's summary, read now or kept from an earlier read of the same
// string; the meld is left as reading leaves it either way.
const MeldSummary& summaryOf(GameState& state, const RuleSettings& rules, int m,
                             MeldSummaryCache& cache) {
    const auto mi = static_cast<std::size_t>(m);
    if (cache.valid.size() <= mi) {
        const std::size_t size = std::max<std::size_t>(mi + 1, cache.valid.size());
        cache.before.resize(size);
        cache.after.resize(size);
        cache.unchanged.resize(size, 0);
        cache.summary.resize(size);
        cache.valid.resize(size, 0);
        cache.compared.resize(size, 0);
    }
    std::string& meld = state.meldTable[mi];
    if (cache.valid[mi] != 0 && meld == cache.before[mi]) {
        if (cache.unchanged[mi] == 0 && meld != cache.after[mi]) meld = cache.after[mi];
    } else {
        cache.before[mi] = meld;
        const MeldReading& reading = readMeld(meld, rules);
        cache.summary[mi] = reading.summary;
        cache.unchanged[mi] = meld == reading.after ? 1 : 0;
        if (cache.unchanged[mi] == 0) meld = reading.after;
        cache.after[mi] = meld;
        cache.valid[mi] = 1;
    }
    return cache.summary[mi];
}

}  // namespace

LayOffFinder::LayOffFinder(GameState& state, const RuleSettings& rules)
    : state_(state), rules_(rules), cache_(sharedSummaries(rules)), epoch_(++cache_.stamps) {}

void LayOffFinder::tableChanged() {
    epoch_ = ++cache_.stamps;
}

inline const MeldSummary& LayOffFinder::current(int m) {
    const auto mi = static_cast<std::size_t>(m);
    // Compared once since the table last changed: read as it stands.
    const MeldSummary& summary = mi < cache_.compared.size() && cache_.compared[mi] == epoch_
                                     ? cache_.summary[mi]
                                     : summaryOf(state_, rules_, m, cache_);
    cache_.compared[mi] = epoch_;
    return summary;
}

const MeldInfo& LayOffFinder::info(int m) {
    return current(m).info;
}

int LayOffFinder::find(int player, int slot) {
    GameState& state = state_;
    if (slot < 1 || slot > state.handSlots) return 0;
    const int rank = state.handRank(player, slot);
    if (rank == 0) return 0;
    if (rank == kWildRank) return wildLayOffMeld(state, rules_, player, slot);
    const int suit = state.handSuit(player, slot);
    for (int m = 1; m <= state.meldCount; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        const MeldSummary& summary = current(m);
        // The meld's ends say yes; the whole meld must agree too (a run
        // around the corner already holds every rank).
        if (acceptsLayOff(summary, rules_, rank, suit) &&
            validWithCard(state.meldTable[mi], rules_,
                          makeCode(rank, suit, state.handPack(player, slot)), player))
            return m;
    }
    return 0;
}

int findLayOffMeld(GameState& state, const RuleSettings& rules, int player, int slot) {
    return LayOffFinder(state, rules).find(player, slot);
}

int wildSwapTarget(GameState& state, const RuleSettings& rules, int player, int slot, int m) {
    if (rules.swapWildCard == 0 || slot < 1 || slot > state.handSlots || m < 1 ||
        m > state.meldCount)
        return 0;
    const int rank = state.handRank(player, slot);
    if (rank == 0 || rank == kWildRank) return 0;
    return swapTargetCode(summaryOf(state, rules, m, sharedSummaries(rules)), rules, rank,
                          state.handSuit(player, slot));
}

int connections(const GameState& state, const RuleSettings& rules, int player, int slot) {
    return connections(state, rules, player, slot, LiveCards(state, rules, player));
}

int connections(const GameState& state, const RuleSettings& rules, int player, int slot,
                const LiveCards& live) {
    if (slot < 1 || slot > state.handSlots) return 0;
    const std::int16_t* ranks = state.handRank.row(player);
    const std::int16_t* suits = state.handSuit.row(player);
    const int v = ranks[slot];
    const int suit = suits[slot];
    // Wild cards have no neighbours and are no one's neighbour.
    if (v == 0 || v == kWildRank) return 0;
    // The two live counts asked below, each read from the table once.
    int liveOfCard = -1;
    int liveOfSuit = -1;
    int n = 0;
    for (int k = 1; k <= state.handSlots; ++k) {
        const int r = ranks[k];
        if (k == slot || r == 0 || r == kWildRank) continue;
        if (rules.sequencesOnly != 0 || r != v) {
            const int diff = r > v ? r - v : v - r;
            if (suits[k] != suit || !(diff == 1 || (diff == 12 && rules.aceRun != 0))) continue;
            if (liveOfCard < 0) liveOfCard = live.count(v, suit);
            if (liveOfCard != 0) ++n;
        } else {
            if (liveOfSuit < 0) liveOfSuit = live.count(0, suit);
            if (liveOfSuit != 0) ++n;
        }
    }
    return n;
}

int liveCount(const GameState& state, const RuleSettings& rules, int rank, int suit, int player) {
    // With rank 0 the loop number takes the rank's place: aces to fours.
    const int first = rank != 0 ? rank : 1;
    const int last = rank != 0 ? rank : 4;
    int seen = 0;
    for (int i = first; i <= last; ++i) {
        const int code = i * 10 + suit;
        for (int m = 1; m <= state.meldCount; ++m) {
            const std::string_view s = state.meldTable[static_cast<std::size_t>(m)];
            std::size_t c = 0;
            for (int len = entryLength(s, c); len > 0;
                 c += static_cast<std::size_t>(len), len = entryLength(s, c)) {
                if (entryPack(s, c) != kRepresentedPack &&
                    entryRank(s, c) * 10 + entrySuit(s, c) == code)
                    ++seen;
            }
        }
        for (int p = 1; p <= state.players && p <= state.pickedFromPile.maxRow(); ++p) {
            if (p == player) continue;
            for (int e = 1; e <= state.pickedEntries && e <= state.pickedFromPile.maxCol(); ++e)
                if (state.pickedFromPile(p, e) == code) ++seen;
        }
    }
    return (rank != 0 ? rules.packs : 4 * rules.packs) - seen;
}

LiveCards::LiveCards(const GameState& state, const RuleSettings& rules, int player)
    : state_(state), rules_(rules), player_(player) {
    auto see = [&](int code) {
        if (code >= 0 && code < kCodes) ++seen_[static_cast<std::size_t>(code)];
    };
    for (int m = 1; m <= state.meldCount; ++m) {
        const std::string_view s = state.meldTable[static_cast<std::size_t>(m)];
        std::size_t c = 0;
        for (int len = entryLength(s, c); len > 0;
             c += static_cast<std::size_t>(len), len = entryLength(s, c))
            if (entryPack(s, c) != kRepresentedPack) see(entryRank(s, c) * 10 + entrySuit(s, c));
    }
    for (int p = 1; p <= state.players && p <= state.pickedFromPile.maxRow(); ++p) {
        if (p == player) continue;
        for (int e = 1; e <= state.pickedEntries && e <= state.pickedFromPile.maxCol(); ++e)
            see(state.pickedFromPile(p, e));
    }
}

int LiveCards::count(int rank, int suit) const {
    const int first = rank != 0 ? rank : 1;
    const int last = rank != 0 ? rank : 4;
    int seen = 0;
    for (int i = first; i <= last; ++i) {
        const int code = i * 10 + suit;
        // A code outside the counted ones (a strange suit) is looked for
        // the long way.
        if (code < 0 || code >= kCodes) return liveCount(state_, rules_, rank, suit, player_);
        seen += seen_[static_cast<std::size_t>(code)];
    }
    return (rank != 0 ? rules_.packs : 4 * rules_.packs) - seen;
}

int pileMeld(GameState& state, const RuleSettings& rules, int player, int slot) {
    if (rules.pickFromPile == 0 || slot < 1 || slot > state.handSlots) return 0;
    const int rank = state.handRank(player, slot);
    if (rank == 0) return 0;
    const int suit = state.handSuit(player, slot);
    const int n = state.handSlots;
    std::int16_t* ranks = state.handRank.row(player);
    std::int16_t* suits = state.handSuit.row(player);
    std::int16_t* packs = state.handPack.row(player);
    const HandRowBackup saved(state, player);

    int pos = state.discardTop;
    for (int k = 1; k <= n; ++k) {
        if (pos >= 1 && pos <= state.totalCards && pos < static_cast<int>(state.deck.size())) {
            const int code = state.deck[static_cast<std::size_t>(pos)];
            ranks[k] = static_cast<std::int16_t>(codeRank(code));
            suits[k] = static_cast<std::int16_t>(codeSuit(code));
            packs[k] = static_cast<std::int16_t>(codePack(code));
            ++pos;
        } else {
            ranks[k] = suits[k] = packs[k] = 0;
        }
    }
    const int result = findMeld(state, rules, rank, suit, player, kFindBoth, true).result;
    saved.restore();
    return result;
}

}  // namespace rummy
