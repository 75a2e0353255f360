#include "engine/invariants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// The cards of the built deck, numbered 1..kinds for the quick pass:
// worked out again only for another deck.
struct DeckIndex {
    std::vector<std::int16_t> deck;
    std::array<std::uint16_t, kCodeLimit> index{};  // by code; 0: not a card of the deck
    int kinds = 0;                                  // distinct codes in the deck

    void build(const std::vector<std::int16_t>& built) {
        deck = built;
        index.fill(0);
        kinds = 0;
        for (std::size_t i = 1; i < built.size(); ++i) {
            const int c = built[i];
            if (c > 0 && c < kCodeLimit && index[static_cast<std::size_t>(c)] == 0)
                index[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(++kinds);
        }
    }
    // The card's number, 0 for anything that is not a card of the deck.
    std::size_t of(int code) const {
        return static_cast<unsigned>(code) < static_cast<unsigned>(kCodeLimit)
                   ? index[static_cast<std::size_t>(code)]
                   : 0;
    }
};

// Cards seen, by number: a byte each, 0 standing for every unknown card.
using Seen = std::array<std::uint8_t, kCodeLimit>;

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

// Whether every total fits in 16 bits. Totals change only when a hand is
// scored, so the grid last found sound is kept and a grid equal to it is
// not scanned again.
bool totalsFit(const Grid<int>& scores) {
    thread_local std::vector<int> lastSound;
    const std::vector<int>& grid = scores.raw();
    if (grid == lastSound) return true;
    // Row 0 and column 0 are unused and hold 0, so the whole grid may be read.
    for (const int v : grid)
        if (v < std::numeric_limits<std::int16_t>::min() ||
            v > std::numeric_limits<std::int16_t>::max())
            return false;
    lastSound = grid;
    return true;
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
    thread_local DeckIndex known;
    if (known.deck != deck) known.build(deck);
    const DeckIndex& cards = known;

    // Every place's card is marked by its number and counted. The state is
    // sound when no unknown card was marked, every number was and the count
    // is the number of cards: then none was marked twice.
    const auto kinds = static_cast<std::size_t>(cards.kinds);
    Seen seen;
    std::memset(seen.data(), 0, kinds + 1);
    int found = 0;
    const std::int16_t* places = s.deck.data();
    for (int i = 1; i <= s.stockCount; ++i) seen[cards.of(places[i])] = 1;
    for (int i = s.discardTop; i <= N; ++i) seen[cards.of(places[i])] = 1;
    found += s.stockCount + (N + 1 - s.discardTop);

    const int slots = s.handSlots;
    const int columns = s.handRank.maxCol();
    if (columns < slots || s.handSuit.maxCol() != columns || s.handPack.maxCol() != columns ||
        s.handSuit.maxRow() < s.handRank.maxRow() || s.handPack.maxRow() < s.handRank.maxRow())
        return false;
    for (int p = 1; p <= s.players && p <= s.handRank.maxRow(); ++p) {
        const std::int16_t* rank = s.handRank.row(p);
        const std::int16_t* suit = s.handSuit.row(p);
        const std::int16_t* pack = s.handPack.row(p);
        int k = 1;
        // Most slots are empty: four of them are passed at once.
        for (; k + 3 <= slots; k += 4) {
            std::uint64_t four;
            std::memcpy(&four, rank + k, sizeof four);
            if (four == 0) continue;
            for (int j = k; j < k + 4; ++j) {
                if (rank[j] == 0) continue;
                seen[cards.of(makeCode(rank[j], suit[j], pack[j]))] = 1;
                ++found;
            }
        }
        for (; k <= slots; ++k) {
            if (rank[k] == 0) continue;
            seen[cards.of(makeCode(rank[k], suit[k], pack[k]))] = 1;
            ++found;
        }
        for (k = slots + 1; k <= columns; ++k)
            if (rank[k] != 0) return false;  // a card beyond the hand's slots
    }
    if (s.meldCount < 0 || s.meldCount >= static_cast<int>(s.meldTable.size())) return false;
    for (int m = 1; m <= s.meldCount; ++m) {
        const std::vector<int>& codes = cardsOfMeld(m, s.meldTable[static_cast<size_t>(m)]);
        for (const int code : codes) seen[cards.of(code)] = 1;
        found += static_cast<int>(codes.size());
    }
    if (found != cards.kinds || seen[0] != 0) return false;
    // A card twice leaves another one unmarked.
    if (std::memchr(seen.data() + 1, 0, kinds) != nullptr) return false;
    return totalsFit(s.scoreHistory);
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
