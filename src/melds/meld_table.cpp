#include "melds/meld_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/cards.h"
#include "melds/meld_entry.h"
#include "melds/meld_validation.h"

namespace rummy {

namespace {

bool meldInUse(const GameState& state, int m) {
    return m >= 1 && m <= state.meldCount && static_cast<std::size_t>(m) < state.meldTable.size();
}

// CInt: to the nearest integer, halves to even.
int roundEven(double x) {
    return static_cast<int>(std::nearbyint(x));
}

// Ordering by the rank field, as bubble passes order it: an entry below the
// first goes to the front, an entry below its predecessor swaps with it,
// every move restarting the scan. Entries only ever pass entries of a
// higher rank, so the passes end with the entries stably sorted by rank;
// that order is made here in one step.
// `e` holds the string's entries; true when the entries were moved (and
// `e` no longer fits the string).
bool bubbleOrder(std::string& s, const MeldEntries& e) {
    const int n = e.count;
    int i = 1;
    while (i < n && entryRank(s, e.at(i)) >= entryRank(s, e.at(i - 1))) ++i;
    if (i >= n) return false;  // in order already, as most melds are

    std::array<std::uint8_t, kMaxMeldEntries> order{};  // entry indices, stably by rank
    std::array<std::uint8_t, kMaxMeldEntries> rank{};
    for (int k = 0; k < n; ++k) {
        const auto r = static_cast<std::uint8_t>(entryRank(s, e.at(k)));
        int j = k;
        for (; j > 0 && rank[static_cast<std::size_t>(j - 1)] > r; --j) {
            rank[static_cast<std::size_t>(j)] = rank[static_cast<std::size_t>(j - 1)];
            order[static_cast<std::size_t>(j)] = order[static_cast<std::size_t>(j - 1)];
        }
        rank[static_cast<std::size_t>(j)] = r;
        order[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(k);
    }
    thread_local std::string sorted;
    sorted.clear();
    for (int k = 0; k < n; ++k) {
        const int from = order[static_cast<std::size_t>(k)];
        sorted.append(s, e.at(from), static_cast<std::size_t>(e.length(from)));
    }
    std::copy(sorted.begin(), sorted.end(), s.begin());
    return true;
}

// Moves an ace (and, with aceRun 1, the low block that follows it round the
// corner) behind the King when the run reaches the King, counting the
// trailing wild cards. `e` holds the string's entries; true when they were
// moved.
bool aceRotation(std::string& s, int aceRun, const MeldEntries& e) {
    const int n = e.count;
    if (n < 2) return false;
    auto rank = [&](int i) { return entryRank(s, e.at(i)); };
    auto unvalued = [&](int i) {
        return !entryIsValuedWild(e.length(i)) && entryIsUnvaluedWild(s, e.at(i));
    };

    const int o = rank(0);
    int t = 0;
    int h = 0;
    bool stopped = false;
    for (int i = n - 1; i >= 0; --i) {
        if (unvalued(i)) {
            ++t;
            continue;
        }
        if (entryIsValuedWild(e.length(i))) ++t;
        h = rank(i);
        stopped = true;
        break;
    }
    if (!stopped || o == h || t < 12 + o - h) return false;

    int blockEnd = 1;
    if (aceRun != 2) {
        int prev = o;
        int k = 1;
        for (; k < n; ++k) {
            const int g = rank(k);
            if (g == prev + 1) {
                prev = g;
            } else if (g > prev + 1 && g - prev - 1 <= t) {
                t -= g - prev - 1;
                prev = g;
            } else {
                break;
            }
        }
        if (k == n || t < 12 + o - h) return false;
        blockEnd = k;
    }
    int wild = blockEnd;
    while (wild < n && !unvalued(wild)) ++wild;
    std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(e.at(blockEnd)),
                s.begin() + static_cast<std::ptrdiff_t>(e.at(wild)));
    return true;
}

// sortMeldString for a string whose entries `e` holds, leaving `e` fitting
// the sorted string: a string already in order is read once.
void sortScanned(std::string& meld, const RuleSettings& rules, MeldEntries& e) {
    if (bubbleOrder(meld, e)) e.scan(meld);
    if (rules.aceRun != 0 && aceRotation(meld, rules.aceRun, e)) e.scan(meld);
}

// Rewrites the number after "#" (appending "#" when there is none).
void writePosition(std::string& s, int position) {
    std::size_t hash = s.find('#');
    if (hash == std::string::npos) {
        hash = s.size();
        s.push_back('#');
    }
    std::size_t stop = hash + 1;
    if (stop < s.size() && s[stop] == '-') ++stop;
    while (stop < s.size() && s[stop] >= '0' && s[stop] <= '9') ++stop;
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, position);
    s.replace(hash + 1, stop - hash - 1, buf, static_cast<std::size_t>(res.ptr - buf));
}

int entryControl(std::string_view s, std::size_t c, int len, const RuleSettings& rules) {
    const int code = entryIsValuedWild(len) ? entryWildCode(s, c) : entryCode(s, c);
    return codeImageIndex(code, rules.useJokers != 0);
}

// Every card of meld m at the meld's position, one row per entry; `e`
// holds the meld's entries.
void placeMeldCards(const GameState& state, const RuleSettings& rules, TablePort& port, int m,
                    const MeldEntries& e) {
    const std::string& s = state.meldTable[static_cast<std::size_t>(m)];
    const int left = meldPosition(s);
    for (int k = 0; k < e.count; ++k)
        port.placeCard(entryControl(s, e.at(k), e.length(k), rules),
                       state.layout.meldCardLeft(left, k, e.count),
                       state.layout.meldRowTop(k, e.count));
}

// The same, reading the entries.
void placeMeldCards(const GameState& state, const RuleSettings& rules, TablePort& port, int m) {
    placeMeldCards(state, rules, port, m,
                   MeldEntries(state.meldTable[static_cast<std::size_t>(m)]));
}

// Squeezes the meld columns together while they do not fit the table.
// Returns how far meld m moved left.
int compressColumns(GameState& state, const RuleSettings& rules, TablePort& port, int m) {
    TableLayout& lay = state.layout;
    int shiftOfM = 0;
    while (lay.meldColumnWidth > 0 &&
           (state.meldCount + 0.3) * lay.meldColumnWidth >= lay.tableWidth - 300) {
        int largest = 0;
        for (int i = 1; i <= state.meldCount; ++i)
            largest = std::max(largest, meldPosition(state.meldTable[static_cast<std::size_t>(i)]));
        const int s = roundEven((largest + lay.cardWidth - lay.tableWidth + 250 * lay.scaleX) /
                                (state.meldCount - 1));
        // A negative shift would widen the columns and never end the loop.
        if (s <= 0) break;
        for (int i = 1; i <= state.meldCount; ++i) {
            std::string& meld = state.meldTable[static_cast<std::size_t>(i)];
            const int position = meldPosition(meld);
            const int move =
                roundEven(std::floor(static_cast<double>(position) / lay.meldColumnWidth) * s);
            writePosition(meld, position - move);
            placeMeldCards(state, rules, port, i);
            if (i == m) shiftOfM += move;
        }
        lay.meldColumnWidth -= s;
    }
    return shiftOfM;
}

}  // namespace

int createMeld(GameState& state, int position, int code, int player) {
    if (state.meldCount >= state.meldCapacity ||
        static_cast<std::size_t>(state.meldCount) + 1 >= state.meldTable.size())
        return 0;
    const int m = ++state.meldCount;
    std::string& s = state.meldTable[static_cast<std::size_t>(m)];
    s.clear();
    s.reserve(64);
    if (code != 0) appendEntry(s, code, player);
    s.push_back('#');
    writePosition(s, position);
    return m;
}

void addCardToMeld(GameState& state, int m, int code, int player) {
    if (!meldInUse(state, m)) return;
    std::string& s = state.meldTable[static_cast<std::size_t>(m)];
    std::string entry;  // seven characters: no heap allocation
    appendEntry(entry, code, player);
    std::size_t at = 0;
    if (player == state.humanPlayer()) {
        at = s.find('#');
        if (at == std::string::npos) at = s.size();
    }
    s.insert(at, entry);
}

void setMeldPosition(GameState& state, int m, int position) {
    if (!meldInUse(state, m)) return;
    writePosition(state.meldTable[static_cast<std::size_t>(m)], position);
}

bool removeEntry(std::string& s, int code) {
    if (s.empty() || code < 0 || code > 9999) return false;
    char key[5] = {',', static_cast<char>('0' + code / 1000),
                   static_cast<char>('0' + code / 100 % 10),
                   static_cast<char>('0' + code / 10 % 10), static_cast<char>('0' + code % 10)};
    std::size_t at = s.find(std::string_view(key, 5));
    if (at != std::string::npos) {
        s.erase(at, std::min<std::size_t>(kNaturalEntryLength, s.size() - at));
        if (at < s.size() && s[at] == '*') s.erase(at, std::min<std::size_t>(5, s.size() - at));
        return true;
    }
    key[0] = '*';
    at = s.find(std::string_view(key, 5));
    if (at == std::string::npos || at < kNaturalEntryLength) return false;
    const std::size_t from = at - kNaturalEntryLength;
    s.erase(from, std::min<std::size_t>(kValuedWildEntryLength, s.size() - from));
    return true;
}

void removeFromMeld(GameState& state, int m, int code) {
    if (!meldInUse(state, m)) return;
    std::string& s = state.meldTable[static_cast<std::size_t>(m)];
    if (s.empty()) return;
    removeEntry(s, code);
    if (!s.empty() && s[0] != '#') return;
    for (int i = m; i < state.meldCount; ++i)
        state.meldTable[static_cast<std::size_t>(i)].swap(
            state.meldTable[static_cast<std::size_t>(i) + 1]);
    state.meldTable[static_cast<std::size_t>(state.meldCount)].clear();
    --state.meldCount;
}

void sortMeldString(std::string& meld, const RuleSettings& rules) {
    MeldEntries e(meld);
    sortScanned(meld, rules, e);
}

int sortMeld(GameState& state, const RuleSettings& rules, TablePort& port, int m, int mode) {
    if (!meldInUse(state, m)) return 0;
    std::string& s = state.meldTable[static_cast<std::size_t>(m)];
    MeldEntries e(s);
    sortScanned(s, rules, e);
    if (mode == kMeldLayOut) placeMeldCards(state, rules, port, m, e);
    if (mode == kMeldLayOut || mode == kMeldToFront) {
        for (int k = 0; k < e.count; ++k)
            port.bringToFront(entryControl(s, e.at(k), e.length(k), rules));
    }
    if (mode == kMeldLayOut && state.meldCount >= 2) return compressColumns(state, rules, port, m);
    return 0;
}

MeldInfo meldInfoString(std::string& s, const RuleSettings& rules) {
    MeldInfo info;
    if (s.find_first_not_of(' ') == std::string::npos) return info;
    info.position = meldPosition(s);
    const MeldEntries e(s);
    info.cards = e.count;
    if (e.count == 0) return info;
    int naturals = 1;
    for (int k = 1; k < e.count; ++k)
        if (!entryIsValuedWild(e.length(k)) && !entryIsUnvaluedWild(s, e.at(k))) ++naturals;
    info.suit = entrySuit(s, 0);
    info.meldType = validateMeldString(s, rules, info.lowEnd, info.highEnd, true);
    if (naturals < 2) info.meldType = kMeldUndetermined;
    return info;
}

MeldInfo meldInfo(GameState& state, const RuleSettings& rules, int m) {
    if (!meldInUse(state, m)) return {};
    return meldInfoString(state.meldTable[static_cast<std::size_t>(m)], rules);
}

int meldPointsString(std::string& s, const RuleSettings& rules, int player) {
    for (int pass = 0;; ++pass) {
        int sum = 0;
        bool retry = false;
        const MeldEntries e(s);
        for (int k = 0; k < e.count && !retry; ++k) {
            const std::size_t c = e.at(k);
            if (entryOwner(s, c) != player) continue;
            const bool valued = entryIsValuedWild(e.length(k));
            const bool unvalued = !valued && entryIsUnvaluedWild(s, c);
            if (!valued && !unvalued) {
                sum += cardPoints(rules, entryRank(s, c));
            } else if (rules.wildAsReplaced != 0 && valued) {
                sum += cardPoints(rules, entryRank(s, c));
            } else if (rules.wildAsReplaced != 0 && pass == 0) {
                retry = true;
            } else {
                sum += cardPoints(rules, kWildRank);
            }
        }
        if (!retry) return sum;
        valueWildCardsString(s, rules);
    }
}

int meldPoints(GameState& state, const RuleSettings& rules, int m, int player) {
    if (!meldInUse(state, m)) return 0;
    return meldPointsString(state.meldTable[static_cast<std::size_t>(m)], rules, player);
}

}  // namespace rummy
