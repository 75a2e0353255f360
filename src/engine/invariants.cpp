#include "engine/invariants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/cards.h"
#include "core/deal.h"
#include "melds/meld_entry.h"
#include "melds/meld_validation.h"

namespace rummy {

namespace {

constexpr int kCodeLimit = 1800;  // above every card code

std::string placeText(const char* where, int a, int b = -1) {
    std::string t = std::string(where) + " " + std::to_string(a);
    if (b >= 0) t += "/" + std::to_string(b);
    return t;
}

// A place kept as its parts: the text is only written for a fault, since
// the check runs after every turn of the simulator.
struct Place {
    const char* where;
    int a;
    int b;
    std::string text() const { return placeText(where, a, b); }
};

// Card codes as bits, for the quick pass.
using CodeBits = std::array<std::uint64_t, (kCodeLimit + 63) / 64>;

// Marks `code` in `seen`; false when it is not a card of `expected` or was
// marked already.
inline bool markOnce(CodeBits& seen, const CodeBits& expected, int code) {
    if (code <= 0 || code >= kCodeLimit) return false;
    const auto word = static_cast<std::size_t>(code) >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (code & 63);
    if ((expected[word] & bit) == 0 || (seen[word] & bit) != 0) return false;
    seen[word] |= bit;
    return true;
}

// The card codes of meld m, read again only when its text has changed
// since the last check on this thread.
const std::vector<int>& cardsOfMeld(int m, const std::string& meld) {
    struct Read {
        std::string text;
        std::vector<int> codes;
        bool used = false;
    };
    thread_local std::vector<Read> reads;
    if (static_cast<int>(reads.size()) <= m) reads.resize(static_cast<size_t>(m) + 1);
    Read& read = reads[static_cast<size_t>(m)];
    if (!read.used || read.text != meld) {
        read.used = true;
        read.text = meld;
        read.codes.clear();
        size_t c = 0;
        for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len))
            read.codes.push_back(entryCardCode(meld, c));
    }
    return read.codes;
}

// The checks below without a word of text: true when the state is sound.
// It runs after every turn of the simulator, where nearly every state is
// sound; only a state it doubts gets the full check that names the faults.
bool quicklySound(const GameState& s, const std::vector<std::int16_t>& deck) {
    const int N = s.totalCards;
    if (static_cast<int>(s.deck.size()) != N + 1 || static_cast<int>(deck.size()) != N + 1)
        return false;
    if (s.stockCount < 0 || s.discardTop > N + 1 || s.discardTop < 1 ||
        s.stockCount >= s.discardTop)
        return false;
    // The codes of the deck, worked out again only for another deck.
    struct Expected {
        std::vector<std::int16_t> deck;
        CodeBits bits{};
        int kinds = 0;
    };
    thread_local Expected known;
    if (known.deck != deck) {
        known.deck = deck;
        known.bits = {};
        known.kinds = 0;
        for (int i = 1; i <= N; ++i) {
            const int c = deck[static_cast<size_t>(i)];
            if (c <= 0 || c >= kCodeLimit) continue;
            const auto word = static_cast<std::size_t>(c) >> 6;
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            if ((known.bits[word] & bit) == 0) ++known.kinds;
            known.bits[word] |= bit;
        }
    }
    const CodeBits& expected = known.bits;
    const int kinds = known.kinds;
    CodeBits seen{};
    int found = 0;
    for (int i = 1; i <= s.stockCount; ++i, ++found)
        if (!markOnce(seen, expected, s.deck[static_cast<size_t>(i)])) return false;
    for (int i = s.discardTop; i <= N; ++i, ++found)
        if (!markOnce(seen, expected, s.deck[static_cast<size_t>(i)])) return false;
    const int slots = s.handSlots;
    if (s.handRank.maxCol() < slots || s.handSuit.maxCol() != s.handRank.maxCol() ||
        s.handPack.maxCol() != s.handRank.maxCol() || s.handSuit.maxRow() < s.handRank.maxRow() ||
        s.handPack.maxRow() < s.handRank.maxRow())
        return false;
    for (int p = 1; p <= s.players && p <= s.handRank.maxRow(); ++p) {
        const std::int16_t* rank = s.handRank.row(p);
        const std::int16_t* suit = s.handSuit.row(p);
        const std::int16_t* pack = s.handPack.row(p);
        for (int k = 1; k <= s.handRank.maxCol(); ++k) {
            if (rank[k] == 0) continue;
            if (k > slots || !markOnce(seen, expected, makeCode(rank[k], suit[k], pack[k])))
                return false;
            ++found;
        }
    }
    if (s.meldCount < 0 || s.meldCount >= static_cast<int>(s.meldTable.size())) return false;
    for (int m = 1; m <= s.meldCount; ++m) {
        for (const int code : cardsOfMeld(m, s.meldTable[static_cast<size_t>(m)])) {
            if (!markOnce(seen, expected, code)) return false;
            ++found;
        }
    }
    if (found != kinds) return false;  // every code found once: a card missing shows here
    // Row 0 and column 0 are unused and hold 0, so the whole grid may be read.
    int lowest = 0;
    int highest = 0;
    for (const int v : s.scoreHistory.raw()) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    return lowest >= std::numeric_limits<std::int16_t>::min() &&
           highest <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

std::vector<std::string> checkInvariants(const GameState& s, const RuleSettings& rules,
                                         const std::vector<std::int16_t>* builtDeck) {
    std::vector<std::string> faults;
    const int N = s.totalCards;
    if (static_cast<int>(s.deck.size()) != N + 1) {
        faults.push_back("deck has " + std::to_string(s.deck.size()) + " entries for " +
                         std::to_string(N) + " cards");
        return faults;
    }

    // Where each card of the built deck is.
    const std::vector<std::int16_t>* deck = builtDeck;
    std::unique_ptr<GameState> built;  // only when the caller has no deck of the right size
    if (deck == nullptr || deck->size() != s.deck.size()) {
        built = std::make_unique<GameState>();
        built->totalCards = N;
        built->deck.assign(static_cast<size_t>(N) + 1, 0);
        buildDeck(*built, rules);
        deck = &built->deck;
    }
    if (quicklySound(s, *deck)) return faults;

    if (s.stockCount < 0 || s.discardTop > N + 1 || s.discardTop < 1 ||
        s.stockCount >= s.discardTop)
        faults.push_back("deck regions broken: stockCount " + std::to_string(s.stockCount) +
                         ", discardTop " + std::to_string(s.discardTop));

    // Counts by card code, kept small: the check runs after every turn of
    // the simulator and clearing these is much of its cost.
    std::array<std::uint8_t, kCodeLimit> expected{};
    std::array<std::uint16_t, kCodeLimit> seen{};
    int kinds = 0;      // distinct codes in the built deck
    int kindsSeen = 0;  // of those, how many were found somewhere
    for (int i = 1; i <= N; ++i) {
        const int c = (*deck)[static_cast<size_t>(i)];
        if (c > 0 && c < kCodeLimit && expected[static_cast<size_t>(c)] == 0) {
            expected[static_cast<size_t>(c)] = 1;
            ++kinds;
        }
    }
    std::array<Place, kCodeLimit> firstPlace;  // read only where seen, so left unset
    auto see = [&](int code, const Place& where) {
        if (code <= 0 || code >= kCodeLimit || expected[static_cast<size_t>(code)] == 0) {
            faults.push_back("unknown card " + std::to_string(code) + " in " + where.text());
            return;
        }
        if (++seen[static_cast<size_t>(code)] == 1) {
            firstPlace[static_cast<size_t>(code)] = where;
            ++kindsSeen;
        } else {
            faults.push_back("card " + fourDigit(code) + " in " + where.text() + " and in " +
                             firstPlace[static_cast<size_t>(code)].text());
        }
    };

    const int stockEnd = std::min(std::max(s.stockCount, 0), N);
    for (int i = 1; i <= stockEnd; ++i) see(s.deck[static_cast<size_t>(i)], Place{"stock", i, -1});
    for (int i = std::max(s.discardTop, 1); i <= N; ++i)
        see(s.deck[static_cast<size_t>(i)], Place{"pile", i, -1});

    const int slots = s.handSlots;
    for (int p = 1; p <= s.players && p <= s.handRank.maxRow(); ++p) {
        for (int k = 1; k <= s.handRank.maxCol(); ++k) {
            const int rank = s.handRank(p, k);
            if (rank == 0) continue;
            if (k > slots) {
                faults.push_back("player " + std::to_string(p) + " holds a card in slot " +
                                 std::to_string(k) + " beyond " + std::to_string(slots));
                continue;
            }
            see(makeCode(rank, s.handSuit(p, k), s.handPack(p, k)), Place{"hand", p, k});
        }
    }
    if (s.handRank.maxCol() < slots) faults.push_back("hand table narrower than handSlots");

    for (int m = 1; m <= s.meldCount && m < static_cast<int>(s.meldTable.size()); ++m) {
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        size_t c = 0;
        for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len))
            see(entryCardCode(meld, c), Place{"meld", m, -1});
    }
    if (s.meldCount < 0 || s.meldCount >= static_cast<int>(s.meldTable.size()))
        faults.push_back("meldCount " + std::to_string(s.meldCount) + " outside the meld table");

    for (int c = 1; c < kCodeLimit && kindsSeen < kinds; ++c)
        if (expected[static_cast<size_t>(c)] != 0 && seen[static_cast<size_t>(c)] == 0)
            faults.push_back("card " + fourDigit(c) + " is nowhere");

    for (int e = 1; e <= s.scoreHistory.maxRow(); ++e)
        for (int p = 1; p <= s.scoreHistory.maxCol(); ++p) {
            const int v = s.scoreHistory(e, p);
            if (v < std::numeric_limits<std::int16_t>::min() ||
                v > std::numeric_limits<std::int16_t>::max())
                faults.push_back("total " + std::to_string(v) + " of player " + std::to_string(p) +
                                 " beyond 16 bits");
        }
    return faults;
}

int countInvalidMelds(const GameState& s, const RuleSettings& rules,
                      std::vector<std::string>* faults, MeldCheckMemo* memo) {
    int bad = 0;
    std::string meld;  // one buffer for the sorted copies
    const int count = std::min(s.meldCount, static_cast<int>(s.meldTable.size()) - 1);
    if (memo != nullptr && static_cast<int>(memo->texts.size()) <= count) {
        memo->texts.resize(static_cast<size_t>(count) + 1);
        memo->valid.resize(static_cast<size_t>(count) + 1, 0);
    }
    for (int m = 1; m <= count; ++m) {
        const std::string& text = s.meldTable[static_cast<size_t>(m)];
        bool valid = false;
        if (memo != nullptr && !text.empty() && memo->texts[static_cast<size_t>(m)] == text) {
            valid = memo->valid[static_cast<size_t>(m)] != 0;
        } else {
            meld = text;
            int low = 0;
            int high = 0;
            valid =
                !meld.empty() && validateMeldString(meld, rules, low, high, false) != kMeldInvalid;
            if (memo != nullptr) {
                memo->texts[static_cast<size_t>(m)] = text;
                memo->valid[static_cast<size_t>(m)] = valid ? 1 : 0;
            }
        }
        if (!valid) {
            ++bad;
            if (faults != nullptr)
                faults->push_back("meld " + std::to_string(m) + " \"" + text + "\" is invalid");
        }
    }
    return bad;
}

}  // namespace rummy
