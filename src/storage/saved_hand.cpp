/*
 * Writes and reads the fixed-size binary saved-hand record. The record holds seven header bytes
 * (dealer and rules), then the deal snapshot, then the score history as offset words, padded with
 * filler to kHandRecordSize. The snapshot is discard top, stock count, three bytes per hand slot
 * and two big-endian bytes per deck position. parseHandRecord checks the header's ranges and the
 * layout sizes, and checks that the hands and deck together hold exactly the built deck's cards.
 * applyHandRecord then adopts the record's rules, sizes the tables, copies the deal in and resets
 * the per-hand state.
 */
#include "storage/saved_hand.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <system_error>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_phase.h"
#include "core/messages.h"
#include "core/text.h"
#include "storage/file_calls.h"
#include "storage/settings_file.h"

namespace rummy {

namespace fs = std::filesystem;

namespace {

// Scores are stored plus 10000, so an unsigned word can hold negatives down to -10000; putWord
// clamps anything lower to 0.
constexpr int kScoreOffset = 10000;
// Card codes stay below this (the highest is 1768, a wild two of Hearts of
// the fourth pack).
constexpr int kCodeLimit = 1800;
// Largest short code an emptied slot can remember (a wild card's, 17 * 10 + 6)
// and largest pack digit (a wild two of the fourth pack).
constexpr int kMaxRememberedSuit = 176;
constexpr int kMaxPackDigit = 8;

// Out-of-range values clamp rather than wrap: 300 is written as 255 and -3 as 0.
void putByte(std::string& out, int value) {
    out += static_cast<char>(static_cast<unsigned char>(std::clamp(value, 0, 255)));
}

// High byte first: 1000 is written as 3, 232.
void putWord(std::string& out, int value) {
    const int v = std::clamp(value, 0, 65535);
    putByte(out, v / 256);
    putByte(out, v % 256);
}

// A cell outside the grid reads as 0, so snapshots of small or unsized grids write zeros instead
// of failing.
template <class T>
T cellOr0(const Grid<T>& g, int r, int c) {
    if (r < 0 || c < 0 || r > g.maxRow() || c > g.maxCol()) return T{};
    return g(r, c);
}

// The built deck of a record's rules, as a count per card code.
std::array<std::uint8_t, kCodeLimit> deckCounts(int packs, int useJokers, int twosWild) {
    // Builds a deck with default rules apart from the three that decide its cards. Index 0 of the
    // deck is unused, so it is sized totalCards + 1 and counted from 1.
    RuleSettings rules;
    rules.packs = packs;
    rules.useJokers = useJokers;
    rules.twosWild = twosWild;
    GameState built(0);
    built.deck.assign(static_cast<size_t>(rules.totalCards()) + 1, 0);
    buildDeck(built, rules);
    std::array<std::uint8_t, kCodeLimit> counts{};
    for (size_t i = 1; i < built.deck.size(); ++i) ++counts[static_cast<size_t>(built.deck[i])];
    return counts;
}

bool validRank(int rank) {
    return (rank >= kAce && rank <= kKing) || rank == kWildRank;
}

// Reads the record's bytes by their 1-based position.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Positions are 1-based, and the caller must supply enough bytes; parseHandRecord pads short
    // input to kHandRecordSize first.
    int byte(int pos) const {
        return static_cast<unsigned char>(bytes_[static_cast<size_t>(pos - 1)]);
    }
    int word(int pos) const { return byte(pos) * 256 + byte(pos + 1); }

  private:
    std::string_view bytes_;
};

}  // namespace

// Dealer 0, or a dealer in the last seat or beyond, gives player 1. With 4 players, dealer 4 gives
// 1 and dealer 2 gives 3.
int firstPlayerAfter(int dealer, int players) {
    return (dealer <= 0 || dealer >= players) ? 1 : dealer + 1;
}

std::string handSnapshot(const GameState& s) {
    std::string out;
    putByte(out, s.discardTop);
    putByte(out, s.stockCount);
    for (int p = 1; p <= s.players; ++p) {
        for (int k = 1; k <= s.handSlots; ++k) {
            putByte(out, cellOr0(s.handRank, p, k));
            putByte(out, cellOr0(s.handSuit, p, k));
            putByte(out, cellOr0(s.handPack, p, k));
        }
    }
    for (int i = 1; i <= s.totalCards; ++i) {
        // Deck positions past the vector's end are written as 0.
        const int code =
            static_cast<size_t>(i) < s.deck.size() ? s.deck[static_cast<size_t>(i)] : 0;
        putWord(out, code);
    }
    return out;
}

std::string scoresSnapshot(const GameState& s) {
    std::string out;
    // Player-major order, entry by entry, although scoreHistory is indexed (entry, player).
    for (int p = 1; p <= s.players; ++p)
        for (int e = 1; e <= kScoreHistoryEntries; ++e)
            putWord(out, cellOr0(s.scoreHistory, e, p) + kScoreOffset);
    return out;
}

std::string handRecord(const GameState& s, const RuleSettings& rules) {
    std::string out;
    out.reserve(kHandRecordSize);
    putByte(out, s.dealer);
    putByte(out, rules.packs);
    putByte(out, rules.players);
    putByte(out, rules.cardsDealt);
    putByte(out, rules.useJokers != 0 ? 1 : 0);
    putByte(out, rules.twosAreWild() ? 1 : 0);
    putByte(out, s.handSlots);
    // The snapshot's first two bytes land at positions 8 and 9, where parseHandRecord reads
    // discardTop and stockCount; the hands start at 10.
    out += s.handSnapshot;
    // While the end-of-hand box is open the history already holds the
    // finished hand; the record keeps the scores the hand started from.
    const bool fromSnapshot =
        s.gamePhase == kPhaseEndOfHandBox &&
        s.scoresSnapshot.size() == static_cast<size_t>(40 * std::max(s.players, 0));
    out += fromSnapshot ? s.scoresSnapshot : scoresSnapshot(s);
    // Pads with filler up to the fixed size and cuts anything longer.
    out.resize(kHandRecordSize, kHandRecordFiller);
    return out;
}

bool saveHandFile(const fs::path& path, const GameState& state, const RuleSettings& rules,
                  std::string* error) {
    const std::string record = handRecord(state, rules);
    // Not a file failure: there is no system reason to give.
    if (!parseHandRecord(record)) return false;
    std::error_code ec;
    // A failure to create the folder is left for replaceFileAtomically to report.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    return replaceFileAtomically(path, record, error);
}

std::string saveFailedMessage(const std::string& reason) {
    std::string text(kSaveFailedMessage);
    if (!reason.empty()) text += "\n" + fileErrorReason(reason);
    return text;
}

std::vector<std::string> listSavedHands(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A directory error ends the listing quietly, and the names found so far are still returned,
    // sorted.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (isTemporaryFileName(name)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readHandFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // Reads at most kHandRecordSize bytes. A shorter file gives a shorter string, and bytes past
    // the fixed size are ignored.
    std::string bytes(kHandRecordSize, '\0');
    in.read(bytes.data(), kHandRecordSize);
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::optional<HandRecord> parseHandRecord(std::string_view bytes) {
    // A short record reads as if its missing bytes were 0: one cut only in
    // its filler loads, one cut in its data fails the checks below.
    const size_t given = bytes.size();
    std::string padded;
    if (bytes.size() < static_cast<size_t>(kHandRecordSize)) {
        padded.assign(bytes);
        padded.resize(kHandRecordSize, '\0');
        bytes = padded;
    }
    const Reader in(bytes);

    HandRecord r;
    r.dealer = in.byte(1);
    r.packs = in.byte(2);
    r.players = in.byte(3);
    r.cardsDealt = in.byte(4);
    r.useJokers = in.byte(5);
    r.twosWild = in.byte(6);
    r.handSlots = in.byte(7);
    r.discardTop = in.byte(8);
    r.stockCount = in.byte(9);

    if (r.packs < 1 || r.packs > 4) return std::nullopt;
    if (r.players < 2 || r.players > 6) return std::nullopt;
    if (r.cardsDealt < 3 || r.cardsDealt > 20) return std::nullopt;
    if (r.useJokers > 1 || r.twosWild > 1) return std::nullopt;
    if (r.dealer > r.players) return std::nullopt;
    // A deal is only ever made from enough packs.
    if (r.packs * 52 < r.players * r.cardsDealt + 10) return std::nullopt;

    const int c = r.cardsDealt;
    // Two packs with Jokers give 108 cards.
    const int n = r.packs * (52 + 2 * r.useJokers);
    r.totalCards = n;
    // Example: 52 cards, 4 players, 7 cards each gives 52 - 21 = 31 slots, unless kMaxHandSlots is
    // smaller.
    const int collectingSlots = std::min(n - (r.players - 1) * c, kMaxHandSlots);
    if (r.handSlots != c + 1 && r.handSlots != collectingSlots) return std::nullopt;
    // The discard top is n while the upcard still lies at deck position n, and n + 1 once it was
    // dealt. The stock is what the hands and that card leave: 52 - 28 - 1 = 23 for 4 players with
    // 7 cards.
    if (r.discardTop != n && r.discardTop != n + 1) return std::nullopt;
    if (r.stockCount != n - r.players * c - 1) return std::nullopt;
    r.upcardDealt = r.discardTop == n + 1;

    const int s = r.handSlots;
    const int handsAt = 10;
    // Example: 8 slots, 4 players and 52 cards put the deck at 10 + 96 = 106 and the scores at 106
    // + 104 = 210, ending at byte 369.
    const int deckAt = handsAt + 3 * s * r.players;
    const int scoresAt = deckAt + 2 * n;
    if (scoresAt + 40 * r.players - 1 > kHandRecordSize) return std::nullopt;
    // Zeros in place of the scores would read as scores of -10000.
    if (given < static_cast<size_t>(scoresAt + 40 * r.players - 1)) return std::nullopt;

    const auto expected = deckCounts(r.packs, r.useJokers, r.twosWild);
    std::array<int, kCodeLimit> seen{};
    // A code fails when it is out of range or seen more often than the built deck holds it, so any
    // duplicate beyond the packs is refused.
    auto takeCard = [&](int code) {
        if (code <= 0 || code >= kCodeLimit) return false;
        return ++seen[static_cast<size_t>(code)] <= expected[static_cast<size_t>(code)];
    };

    const int first = firstPlayerAfter(r.dealer, r.players);
    r.handRank.resize(r.players, s);
    r.handSuit.resize(r.players, s);
    r.handPack.resize(r.players, s);
    for (int p = 1; p <= r.players; ++p) {
        for (int k = 1; k <= s; ++k) {
            const int at = handsAt + 3 * ((p - 1) * s + (k - 1));
            const int rank = in.byte(at);
            const int suit = in.byte(at + 1);
            const int pack = in.byte(at + 2);
            // A deal fills slots 1..cardsDealt, and the next slot of the
            // first player when the upcard went to that player.
            const bool dealtSlot = k <= c || (k == c + 1 && p == first && r.upcardDealt);
            if (rank == 0) {
                // An empty slot remembers the card that last left it.
                if (k <= c || suit > kMaxRememberedSuit || pack > kMaxPackDigit)
                    return std::nullopt;
                // Slots up to cardsDealt are never empty. The upcard slot may be empty only as all
                // zeros when the hand has exactly cardsDealt + 1 slots; the missing card is
                // restored below.
                if (dealtSlot && (s != c + 1 || suit != 0 || pack != 0)) return std::nullopt;
            } else {
                if (!dealtSlot) return std::nullopt;
                if (!validRank(rank) || suit < 1 || suit > 6 || pack > kMaxPackDigit)
                    return std::nullopt;
                if (!takeCard(makeCode(rank, suit, pack))) return std::nullopt;
            }
            r.handRank(p, k) = static_cast<std::int16_t>(rank);
            r.handSuit(p, k) = static_cast<std::int16_t>(suit);
            r.handPack(p, k) = static_cast<std::int16_t>(pack);
        }
    }

    r.deck.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int code = in.word(deckAt + 2 * (i - 1));
        // Only stock positions 1..stockCount, and position n while the upcard is undealt, hold a
        // card; every other position must be 0.
        const bool holdsCard = i <= r.stockCount || (i == n && !r.upcardDealt);
        if (holdsCard != (code != 0)) return std::nullopt;
        if (code != 0 && !takeCard(code)) return std::nullopt;
        r.deck[static_cast<size_t>(i)] = static_cast<std::int16_t>(code);
    }

    // Every card once. A record written with the last slot as zeros lacks the
    // upcard it dealt to the first player: that one missing card goes back.
    int missing = 0;
    int missingCode = 0;
    for (int code = 1; code < kCodeLimit; ++code) {
        const int gap = expected[static_cast<size_t>(code)] - seen[static_cast<size_t>(code)];
        if (gap != 0) {
            missing += gap;
            missingCode = code;
        }
    }
    // The one card the built deck has beyond what was seen is put into the empty upcard slot. Any
    // other shortfall, or any shortfall with no empty upcard slot, rejects the record.
    const bool upcardSlotEmpty = r.upcardDealt && r.handRank(first, c + 1) == 0;
    if (upcardSlotEmpty) {
        if (missing != 1) return std::nullopt;
        r.handRank(first, c + 1) = static_cast<std::int16_t>(codeRank(missingCode));
        r.handSuit(first, c + 1) = static_cast<std::int16_t>(codeSuit(missingCode));
        r.handPack(first, c + 1) = static_cast<std::int16_t>(codePack(missingCode));
        r.upcardRestored = true;
    } else if (missing != 0) {
        return std::nullopt;
    }

    // A score is a 16-bit total: a word beyond 32767 + 10000 holds none.
    r.scoreHistory.resize(kScoreHistoryEntries, r.players);
    for (int p = 1; p <= r.players; ++p) {
        for (int e = 1; e <= kScoreHistoryEntries; ++e) {
            const int score = in.word(scoresAt + 40 * (p - 1) + 2 * (e - 1)) - kScoreOffset;
            // A word above 42767 gives a score past the int16 range and is refused.
            if (score > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
            r.scoreHistory(e, p) = score;
        }
    }
    return r;
}

LoadedHand applyHandRecord(const HandRecord& r, GameState& s, Settings& settings) {
    RuleSettings& rules = settings.rules;
    LoadedHand loaded;
    // The comparison is made before overwriting, so the caller can show rulesAdoptedMessage only
    // when the rules actually changed.
    loaded.rulesDiffered = rules.packs != r.packs || rules.players != r.players ||
                           rules.cardsDealt != r.cardsDealt ||
                           (rules.useJokers != 0 ? 1 : 0) != r.useJokers ||
                           (rules.twosAreWild() ? 1 : 0) != r.twosWild;
    loaded.upcardDealt = r.upcardDealt;
    loaded.upcardRestored = r.upcardRestored;
    rules.packs = r.packs;
    rules.players = r.players;
    rules.cardsDealt = r.cardsDealt;
    rules.useJokers = r.useJokers;
    rules.twosWild = r.twosWild;

    s.gamePhase = kPhaseNewGame;
    // The record was checked to have enough packs, so sizing shows nothing.
    SilentMessages quiet;
    // Table sizing decides s.handSlots from all the current rules, and it may differ from the
    // record's.
    sizeTables(s, settings, quiet, SaveSettings{});

    // The other rules decide the slots now; the dealt cards lie within
    // cardsDealt + 1 slots, which every sizing holds.
    const int slots = std::min(s.handSlots, r.handSlots);
    for (int p = 1; p <= r.players; ++p) {
        for (int k = 1; k <= slots; ++k) {
            s.handRank(p, k) = r.handRank(p, k);
            s.handSuit(p, k) = r.handSuit(p, k);
            s.handPack(p, k) = r.handPack(p, k);
        }
    }
    s.deck = r.deck;
    s.stockCount = r.stockCount;
    s.discardTop = r.discardTop;
    s.dealer = r.dealer;
    for (int p = 1; p <= r.players; ++p)
        for (int e = 1; e <= kScoreHistoryEntries; ++e) s.scoreHistory(e, p) = r.scoreHistory(e, p);

    // The hand starts afresh from its deal.
    s.cardsPlayedCounter = 0;
    s.meldCount = 0;
    s.knockRequest = 0;
    s.knocker = 0;
    s.firstUpcardSpade = kUpcardSuitUnknown;
    // Knock rule 1 gives a knock threshold of 10; every other rule gives 0.
    s.knockThreshold = rules.knockRule == 1 ? 10 : 0;
    s.layOffDone = 0;
    s.meldTurns.fill(0);
    s.firstMeldThisTurn = 0;
    s.meldedThisTurn = 0;
    s.stockRanOut = false;

    // The snapshots are retaken from the newly sized state, so saving this hand again writes the
    // deal as it now stands.
    s.handSnapshot = handSnapshot(s);
    s.scoresSnapshot = scoresSnapshot(s);
    s.gamePhase = kPhaseDealing;
    return loaded;
}

std::optional<LoadedHand> loadHandRecord(std::string_view bytes, GameState& state,
                                         Settings& settings) {
    const std::optional<HandRecord> record = parseHandRecord(bytes);
    if (!record) return std::nullopt;
    return applyHandRecord(*record, state, settings);
}

// Reads the rules after applyHandRecord has adopted them, so the message lists the saved game's
// options.
std::string rulesAdoptedMessage(const RuleSettings& rules) {
    std::string text = "I have set some of the game options to the options of this saved game\n";
    text += numText(rules.packs) + " packs are used, with " + numText(rules.players) +
            " players, and " + numText(rules.cardsDealt) + " cards per player, 2's are ";
    text += rules.twosAreWild() ? "wild, and " : "not wild, and ";
    text += rules.useJokers != 0 ? "Jokers used." : "no Jokers.";
    return text;
}

}  // namespace rummy
