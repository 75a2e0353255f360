/*
 * Writes and reads a "kept hand", the full position of a hand in progress, as text. The first line
 * names the format, and then come named lines of numbers. Byte strings (the hand record and the
 * scores snapshot) are written as hex. A final "check" line holds a checksum of everything before
 * it. continueKeptHand reads the lines back in the same order they were written. It checks the
 * format, the checksum, the rules and every count and range, rebuilds the deal from the hand
 * record, lays the kept position over it, and then replays the kept moves from the deal to confirm
 * that they reach that position.
 */
#include "storage/kept_hand.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/cards.h"
#include "core/hand_slots.h"
#include "core/move_history.h"
#include "melds/meld_entry.h"
#include "melds/place_new_meld.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"

namespace rummy {

namespace {

// kFormatName is the same line without its number, so a file from another format version can be
// told apart from a damaged one.
constexpr std::string_view kFormatLine = "Rummy From Vorlane kept hand 1";
constexpr std::string_view kFormatName = "Rummy From Vorlane kept hand ";

std::uint64_t checkSum(std::string_view text) {
    // Each byte is XORed into a 64-bit value that is then multiplied, wrapping modulo 2^64. Empty
    // text gives the starting value.
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// Writes two lowercase digits per byte, high half first; for example, byte 200 becomes "c8".
std::string hexOf(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Accepts only even-length lowercase hex, which is exactly what hexOf writes. Uppercase or any
// other character gives nothing, and an empty string gives empty bytes.
std::optional<std::string> bytesOf(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Every rule field, in the order of the struct.
std::vector<int> ruleValues(const RuleSettings& r) {
    // The order and count of this list are the order and count of the "rules" line. A file with a
    // different count reads as damaged; one with the same count but different values reads as
    // other rules.
    return {r.gameVariant,      r.packs,
            r.players,          r.cardsDealt,
            r.winningScore,     r.knockRule,
            r.playStyle,        r.aceRun,
            r.aceValue,         r.pointsMethod,
            r.wildCardValue,    r.useJokers,
            r.mustDiscardToEnd, r.firstMeld51,
            r.twosWild,         r.smallCardsFive,
            r.swapWildCard,     r.takeDiscardFirst,
            r.lastCardIsUpcard, r.meldAtEnd,
            r.doubleForRummy,   r.knockWin20,
            r.undercut10,       r.spadesDouble,
            r.wildAsReplaced,   r.sequencesOnly,
            r.pickFromPile,     r.upcardNotForced,
            r.gameAndHandBonus, r.seriesDifferentSuits,
            r.twoSeriesToGoOut};
}

// A line "name v1 v2 ...".
class LineWriter {
  public:
    // start writes the name with no trailing space, and each << adds a space and a number, so a
    // line reads like "sizes 2 10 52 5".
    LineWriter& start(std::string_view name) {
        out_ += name;
        return *this;
    }
    LineWriter& operator<<(long long v) {
        out_ += ' ';
        out_ += std::to_string(v);
        return *this;
    }
    void end() { out_ += '\n'; }
    // Writes a whole line in one call, with a single space between the name and the value.
    void text(std::string_view name, std::string_view value) {
        out_ += name;
        out_ += ' ';
        out_ += value;
        out_ += '\n';
    }
    std::string& str() { return out_; }

  private:
    std::string out_;
};

// The per-hand values, in file order.
struct HandValues {
    // The field order matches the "values" line written by keptHandText. The struct is filled by
    // memcpy from 19 ints, which the static_assert below enforces.
    int dealer, currentPlayer, knockThreshold, firstUpcardSpade, knocker, knockRequest, layOffDone,
        firstMeldThisTurn, meldedThisTurn, roundNumber, stockRanOut, upcardDealt, discardTakenFirst,
        mustMeldCard, turnsThisHand, stockCount, discardTop, meldCount, cardsPlayedCounter;
};
constexpr int kHandValues = 19;

// Reads the lines of a kept hand by name; every line is "name rest".
class KeptReader {
  public:
    // Each piece between newlines becomes a (name, rest) pair. A line without a space has empty
    // text. A body ending in a newline leaves no empty last line.
    explicit KeptReader(std::string_view body) {
        size_t at = 0;
        while (at < body.size()) {
            size_t end = body.find('\n', at);
            if (end == std::string_view::npos) end = body.size();
            const std::string_view line = body.substr(at, end - at);
            const size_t space = line.find(' ');
            lines_.push_back(
                {std::string(line.substr(0, space)), space == std::string_view::npos
                                                         ? std::string()
                                                         : std::string(line.substr(space + 1))});
            at = end + 1;
        }
    }
    // The text of the next line, which must be named `name`.
    std::optional<std::string> text(std::string_view name) {
        // Lines are read strictly in order. A name mismatch returns nothing and does not advance,
        // but every later read fails anyway because that line blocks them.
        if (next_ >= lines_.size() || lines_[next_].first != name) return std::nullopt;
        return lines_[next_++].second;
    }
    // The numbers of the next line: exactly `count` of them, each within
    // [low, high].
    std::optional<std::vector<int>> numbers(std::string_view name, size_t count, long low,
                                            long high) {
        // The line is consumed even when its numbers are then refused.
        const auto t = text(name);
        if (!t) return std::nullopt;
        std::vector<int> out;
        std::istringstream in(*t);
        long v = 0;
        while (in >> v) {
            if (v < low || v > high) return std::nullopt;
            out.push_back(static_cast<int>(v));
        }
        // A word that is not a number stops extraction without reaching end of input, so for
        // example "1 2 x" is refused, as is a line with too few or too many numbers.
        if (!in.eof() || out.size() != count) return std::nullopt;
        return out;
    }
    // True only when every line has been read; extra lines after the moves make a file damaged.
    bool atEnd() const { return next_ == lines_.size(); }

  private:
    std::vector<std::pair<std::string, std::string>> lines_;
    size_t next_ = 0;
};

// Card code -> how many of it.
using CardCount = std::map<int, int>;

void countCard(CardCount& cards, int code) {
    // Code 0 is an empty place and is never counted.
    if (code != 0) ++cards[code];
}

// The cards of a position: every hand, the deck and the melds.
CardCount cardsOf(const GameState& s) {
    // The result is a multiset of card codes. Two positions hold the same cards when their maps
    // compare equal.
    CardCount cards;
    for (int p = 1; p <= s.players; ++p)
        for (int k = 1; k <= s.handSlots; ++k) countCard(cards, slotCode(s, p, k));
    // Deck places outside the stock and the pile may keep a card that left.
    for (int i = 1; i <= s.totalCards; ++i)
        if (i <= s.stockCount || i >= s.discardTop)
            countCard(cards, s.deck[static_cast<size_t>(i)]);
    for (int m = 1; m <= s.meldCount; ++m) {
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        const MeldEntries entries(meld);
        for (int e = 0; e < entries.count; ++e)
            countCard(cards, entryCardCode(meld, entries.at(e)));
    }
    return cards;
}

// The stock is 1..stockCount and the pile discardTop..totalCards, each
// without a gap.
bool deckInShape(const GameState& s) {
    // For example, with 52 cards, a stockCount of 30 and a discardTop of 40, places 1 to 30 and 40
    // to 52 must all hold a card. A discardTop of 53 means an empty pile, and discardTop must
    // always exceed stockCount.
    if (s.stockCount < 0 || s.discardTop <= s.stockCount || s.discardTop > s.totalCards + 1)
        return false;
    for (int i = 1; i <= s.totalCards; ++i)
        if ((i <= s.stockCount || i >= s.discardTop) && s.deck[static_cast<size_t>(i)] == 0)
            return false;
    return true;
}

// The moves laid onto the deal: where each card went, with the cards a
// computer drew unseen taken from the stock position they left. Melds are
// counted as a whole (their strings carry the order and the values of wild
// cards). True when the moves lead to the kept position: the same cards in
// each hand, on the stock, on the pile and in the melds.
bool movesLeadTo(const GameState& deal, const GameState& kept, const RuleSettings& rules) {
    // The deal's cards are tracked as hand counts, a copy of the deck array and a melded count,
    // and each move takes the card from its source and puts it in its destination.
    const int N = kept.totalCards;
    std::map<int, int> codeOfControl;
    // Maps each image index in the deal back to its card code, so a move's control value can name
    // the card it moved.
    for (const auto& [code, count] : cardsOf(deal))
        codeOfControl[codeImageIndex(code, rules.useJokers != 0)] = code;

    std::vector<CardCount> hands(static_cast<size_t>(kept.players) + 1);
    for (int p = 1; p <= deal.players; ++p)
        for (int k = 1; k <= deal.handSlots; ++k)
            countCard(hands[static_cast<size_t>(p)], slotCode(deal, p, k));
    std::vector<int> deck = {deal.deck.begin(), deal.deck.end()};
    CardCount melded;

    const auto take = [](CardCount& from, int code) {
        const auto it = from.find(code);
        if (it == from.end()) return false;
        if (--it->second == 0) from.erase(it);
        return true;
    };
    for (int i = 1; i <= kept.cardsPlayedCounter; ++i) {
        const MoveEntry& e = kept.moveHistory[static_cast<size_t>(i)];
        const int from = placeLocation(e.source), fromIndex = placeIndex(e.source);
        const int to = placeLocation(e.destination), toIndex = placeIndex(e.destination);
        const bool fromDeck = from == kPlaceDiscard || from == kPlaceStock;
        // A draw may name its stock place as 0: the card is then found by
        // its face.
        if (fromDeck && (fromIndex < 0 || fromIndex > N)) return false;
        int code = 0;
        if (e.control >= 1 && e.control <= N && codeOfControl.count(e.control) != 0)
            code = codeOfControl[e.control];
        else if (e.control > N && e.control <= N + 2 && fromDeck && fromIndex >= 1)
            code = deck[static_cast<size_t>(fromIndex)];
        if (code == 0) return false;

        // A pile turned over onto a stock of one card, when that card is
        // kept to be drawn last, begins at stock place 1: the old card goes
        // unrecorded above the turned cards.
        if (from == kPlaceDiscard && to == kPlaceStock && toIndex == 1 && deck[1] != 0) {
            int top = 1;
            for (int j = i + 1; j <= kept.cardsPlayedCounter; ++j) {
                const MoveEntry& next = kept.moveHistory[static_cast<size_t>(j)];
                if (placeLocation(next.source) != kPlaceDiscard ||
                    placeLocation(next.destination) != kPlaceStock)
                    break;
                top = std::max(top, placeIndex(next.destination));
            }
            if (top + 1 > N) return false;
            deck[static_cast<size_t>(top + 1)] = deck[1];
        }
        // A location from kPlaceHandFirst up to the player count names that player's hand.
        if (from >= kPlaceHandFirst && from <= kept.players) {
            if (!take(hands[static_cast<size_t>(from)], code)) return false;
        } else if (from == kPlaceMeld) {
            if (!take(melded, code)) return false;
        } else if (fromDeck) {
            // The pile turned over into the stock moves its cards one by
            // one onto places the turn-over already cleared.
            int at = fromIndex;
            // Tries the recorded place first, then place N down to 1, and clears the first place
            // holding the card. When no place holds it, the deck is left unchanged.
            for (int j = N; j >= 1 && deck[static_cast<size_t>(at)] != code; --j) at = j;
            if (deck[static_cast<size_t>(at)] == code) deck[static_cast<size_t>(at)] = 0;
        } else {
            return false;
        }
        if (to >= kPlaceHandFirst && to <= kept.players) {
            countCard(hands[static_cast<size_t>(to)], code);
        } else if (to == kPlaceMeld) {
            countCard(melded, code);
        } else if ((to == kPlaceDiscard || to == kPlaceStock) && toIndex >= 1 && toIndex <= N) {
            deck[static_cast<size_t>(toIndex)] = code;
        } else {
            return false;
        }
    }

    for (int p = 1; p <= kept.players; ++p) {
        CardCount hand;
        for (int k = 1; k <= kept.handSlots; ++k) countCard(hand, slotCode(kept, p, k));
        if (hand != hands[static_cast<size_t>(p)]) return false;
    }
    CardCount keptMelds;
    for (int m = 1; m <= kept.meldCount; ++m) {
        const std::string& meld = kept.meldTable[static_cast<size_t>(m)];
        const MeldEntries entries(meld);
        for (int x = 0; x < entries.count; ++x)
            countCard(keptMelds, entryCardCode(meld, entries.at(x)));
    }
    if (keptMelds != melded) return false;
    // The deck: the stock and the pile hold the same cards as the moves
    // left there (a turn-over keeps its last stock card unrecorded, so the
    // stock is compared as a whole).
    CardCount stockMoved, stockKept;
    for (int i = 1; i <= N; ++i) {
        const int moved = deck[static_cast<size_t>(i)];
        const int there = kept.deck[static_cast<size_t>(i)];
        // The pile must match place by place, while the stock is compared only as a multiset.
        if (i >= kept.discardTop) {
            if (moved != there) return false;
        } else if (i <= kept.stockCount) {
            countCard(stockMoved, moved);
            countCard(stockKept, there);
        }
    }
    return stockMoved == stockKept;
}

}  // namespace

// Writes the lines in the same order continueKeptHand reads them, and both sides must change
// together. The check line sums everything above it, including the format line and the final
// newline.
std::string keptHandText(const Game& g, const TurnResume& resume) {
    const GameState& s = g.state;
    LineWriter w;
    w.str() += kFormatLine;
    w.str() += '\n';
    w.start("rules");
    for (const int v : ruleValues(g.rules())) w << v;
    w.end();
    w.text("record", hexOf(handRecord(s, g.rules())));
    w.start("sizes") << s.players << s.handSlots << s.totalCards << s.pickedEntries;
    w.end();
    // The resume line holds the player, a meld-stage flag (0 or 1) and the first-meld check.
    w.start("resume") << resume.player << (resume.meldStage ? 1 : 0) << resume.firstMeldCheck;
    w.end();
    w.start("values") << s.dealer << s.currentPlayer << s.knockThreshold << s.firstUpcardSpade
                      << s.knocker << s.knockRequest << s.layOffDone << s.firstMeldThisTurn
                      << s.meldedThisTurn << s.roundNumber << (s.stockRanOut ? 1 : 0)
                      << (g.upcardDealt ? 1 : 0) << g.discardTakenFirst << g.mustMeldCard
                      << g.turnsThisHand << s.stockCount << s.discardTop << s.meldCount
                      << s.cardsPlayedCounter;
    w.end();
    w.start("firstMeldDone");
    for (const int v : s.firstMeldDone) w << v;
    w.end();
    w.start("meldTurns");
    for (const int v : s.meldTurns) w << v;
    w.end();
    w.start("scores");
    for (int p = 1; p <= s.players; ++p)
        for (int e = 1; e <= kScoreHistoryEntries; ++e) w << s.scoreHistory(e, p);
    w.end();
    // The snapshot is arbitrary bytes, so it is stored as hex to keep it on one line.
    w.text("scoresSnapshot", hexOf(s.scoresSnapshot));
    w.start("picked");
    for (int p = 1; p <= s.players; ++p)
        for (int e = 1; e <= s.pickedEntries; ++e) w << s.pickedFromPile(p, e);
    w.end();
    w.start("deck");
    for (int i = 1; i <= s.totalCards; ++i) w << s.deck[static_cast<size_t>(i)];
    w.end();
    w.start("hands");
    for (int p = 1; p <= s.players; ++p)
        for (int k = 1; k <= s.handSlots; ++k)
            w << s.handRank(p, k) << s.handSuit(p, k) << s.handPack(p, k);
    w.end();
    w.start("order");
    for (int row = 0; row <= 1; ++row)
        for (int k = 1; k <= s.handSlots; ++k) w << s.displayOrder(row, k);
    w.end();
    // The meld columns' places are twips of this table's width.
    w.start("table") << s.layout.tableWidth;
    w.end();
    // Meld strings are written as they stand, one line each. A meld string containing a newline
    // would split its line and make the file unreadable.
    for (int m = 1; m <= s.meldCount; ++m) w.text("meld", s.meldTable[static_cast<size_t>(m)]);
    for (int i = 1; i <= s.cardsPlayedCounter; ++i) {
        const MoveEntry& e = s.moveHistory[static_cast<size_t>(i)];
        w.start("move") << e.control << e.destination << e.source << e.x << e.y;
        w.end();
    }
    std::string text = std::move(w.str());
    text += "check " + keptHandCheckSum(text) + "\n";
    return text;
}

std::string keptHandTextAfterTurn(Game& g) {
    GameState& s = g.state;
    // Writes the position as it will stand once the current turn has passed. A dealer of 0 is
    // treated as the last player. When the dealer has just played, the round is advanced only for
    // the text and then restored, so the game itself is unchanged; for example, with 4 players,
    // dealer 0 and player 4 current, round 3 is written as 4.
    const int dealer = s.dealer == 0 ? s.players : s.dealer;
    const int round = s.roundNumber;
    if (s.currentPlayer == dealer) ++s.roundNumber;
    std::string text = keptHandText(g, {g.nextPlayer(s.currentPlayer), false, 0});
    s.roundNumber = round;
    return text;
}

std::string keptHandCheckSum(std::string_view body) {
    return std::to_string(checkSum(body));
}

// The text is built in full before replaceFileAtomically is called.
bool keepHandFile(const std::filesystem::path& path, const Game& game, const TurnResume& resume) {
    return replaceFileAtomically(path, keptHandText(game, resume));
}

ContinuedHand continueKeptHand(std::string_view text, Game& g) {
    // A kept hand refused half way leaves the game as it was.
    const GameState before = g.state;
    const bool upcardBefore = g.upcardDealt;
    const int takenBefore = g.discardTakenFirst, mustMeldBefore = g.mustMeldCard,
              turnsBefore = g.turnsThisHand;
    ContinuedHand result;
    const auto fail = [&](KeptHandFault f) {
        g.state = before;
        g.upcardDealt = upcardBefore;
        g.discardTakenFirst = takenBefore;
        g.mustMeldCard = mustMeldBefore;
        g.turnsThisHand = turnsBefore;
        result.fault = f;
        return result;
    };
    // The format line first: another version is said as such.
    const size_t firstEnd = text.find('\n');
    // A text with no newline at all has no format line and counts as damaged.
    if (firstEnd == std::string_view::npos) return fail(KeptHandFault::Damaged);
    const std::string_view first = text.substr(0, firstEnd);
    if (first != kFormatLine)
        return fail(first.substr(0, kFormatName.size()) == kFormatName ? KeptHandFault::OtherVersion
                                                                       : KeptHandFault::Damaged);
    // The check sum: a cut or changed file stops here.
    if (text.size() < 2 || text.back() != '\n') return fail(KeptHandFault::Damaged);
    // The search starts before the final newline, so "...\ncheck 123\n" finds the check line. The
    // sum text is then what lies between "check " and that newline, here "123".
    const size_t sumAt = text.rfind("check ", text.size() - 2);
    // "check " must begin a line; a match in the middle of a line is refused.
    if (sumAt == std::string_view::npos || (sumAt != 0 && text[sumAt - 1] != '\n'))
        return fail(KeptHandFault::Damaged);
    const std::string_view body = text.substr(0, sumAt);
    const std::string_view sumText = text.substr(sumAt + 6, text.size() - sumAt - 7);
    if (std::to_string(checkSum(body)) != sumText) return fail(KeptHandFault::Damaged);

    KeptReader in(body.substr(firstEnd + 1));
    const std::vector<int> ours = ruleValues(g.rules());
    const auto rules = in.numbers("rules", ours.size(), -100000, 100000);
    if (!rules) return fail(KeptHandFault::Damaged);
    // A rules line of the right length but with different values is a hand under other rules
    // rather than a damaged one.
    if (*rules != ours) return fail(KeptHandFault::OtherRules);
    const auto recordHex = in.text("record");
    const auto recordBytes = recordHex ? bytesOf(*recordHex) : std::nullopt;
    const auto record = recordBytes ? parseHandRecord(*recordBytes) : std::nullopt;
    const auto sizes = in.numbers("sizes", 4, 0, 1000);
    const auto resume = in.numbers("resume", 3, 0, 10);
    const auto values = in.numbers("values", kHandValues, -100000, 100000);
    // All four lines are read before any is tested, because a failed line still advances the
    // reader.
    if (!record || !sizes || !resume || !values) return fail(KeptHandFault::Damaged);

    // The deal, as "Load Hand" reads it; the rules are the same, so only the
    // tables are sized and filled.
    GameState& s = g.state;
    Settings& settings = g.settings;
    // Applying the record overwrites the state and the settings.
    applyHandRecord(*record, s, settings);
    // Checks that the rebuilt deal has the sizes the file was written with.
    if (settings.rules != g.rules() || s.players != (*sizes)[0] || s.handSlots != (*sizes)[1] ||
        s.totalCards != (*sizes)[2] || s.pickedEntries != (*sizes)[3])
        return fail(KeptHandFault::OtherRules);
    // The freshly dealt position, kept as the start for the card count and the move replay.
    const GameState deal = s;

    const int P = s.players, S = s.handSlots, N = s.totalCards;
    const auto firstMeldDone = in.numbers("firstMeldDone", 7, -100000, 100000);
    const auto meldTurns = in.numbers("meldTurns", 7, -100000, 100000);
    const auto scores =
        in.numbers("scores", static_cast<size_t>(P) * kScoreHistoryEntries, -100000, 100000);
    const auto snapshotHex = in.text("scoresSnapshot");
    const auto snapshot = snapshotHex ? bytesOf(*snapshotHex) : std::nullopt;
    const auto picked =
        in.numbers("picked", static_cast<size_t>(P) * static_cast<size_t>(s.pickedEntries), 0, 200);
    const auto deck = in.numbers("deck", static_cast<size_t>(N), 0, 32767);
    const auto hands = in.numbers("hands", static_cast<size_t>(P) * S * 3, 0, 200);
    const auto order = in.numbers("order", static_cast<size_t>(S) * 2, 0, 1000);
    if (!firstMeldDone || !meldTurns || !scores || !snapshot || !picked || !deck || !hands ||
        !order)
        return fail(KeptHandFault::Damaged);
    static_assert(sizeof(HandValues) == kHandValues * sizeof(int));
    HandValues v{};
    // The 19 values are copied in file order onto the struct's fields.
    std::memcpy(&v, values->data(), sizeof v);
    // Only the values used as indexes or counts are range-checked here. The others are checked
    // through the deck-shape and replay tests.
    if (v.currentPlayer < 1 || v.currentPlayer > P || (*resume)[0] < 1 || (*resume)[0] > P ||
        v.dealer < 0 || v.dealer > P || v.meldCount > s.meldCapacity ||
        v.cardsPlayedCounter > static_cast<int>(s.moveHistory.size()) - 1)
        return fail(KeptHandFault::Damaged);

    // The position.
    for (int i = 1; i <= N; ++i)
        s.deck[static_cast<size_t>(i)] =
            static_cast<std::int16_t>((*deck)[static_cast<size_t>(i - 1)]);
    size_t at = 0;
    for (int p = 1; p <= P; ++p)
        for (int k = 1; k <= S; ++k) {
            s.handRank(p, k) = static_cast<std::int16_t>((*hands)[at++]);
            s.handSuit(p, k) = static_cast<std::int16_t>((*hands)[at++]);
            s.handPack(p, k) = static_cast<std::int16_t>((*hands)[at++]);
        }
    at = 0;
    for (int row = 0; row <= 1; ++row)
        for (int k = 1; k <= S; ++k) s.displayOrder(row, k) = (*order)[at++];
    at = 0;
    for (int p = 1; p <= P; ++p)
        for (int e = 1; e <= kScoreHistoryEntries; ++e) s.scoreHistory(e, p) = (*scores)[at++];
    at = 0;
    for (int p = 1; p <= P; ++p)
        for (int e = 1; e <= s.pickedEntries; ++e)
            s.pickedFromPile(p, e) = static_cast<std::int16_t>((*picked)[at++]);
    for (size_t i = 0; i < 7; ++i) {
        s.firstMeldDone[i] = (*firstMeldDone)[i];
        s.meldTurns[i] = (*meldTurns)[i];
    }
    s.scoresSnapshot = *snapshot;
    // The table line is read here because it comes after the order line and before the meld lines.
    const auto keptWidth = in.numbers("table", 1, 1, 1000000);
    if (!keptWidth) return fail(KeptHandFault::Damaged);
    s.meldCount = v.meldCount;
    for (int m = 1; m <= s.meldCount; ++m) {
        const auto meld = in.text("meld");
        // A meld with no entries counts as damaged.
        if (!meld || entryCount(*meld) == 0) return fail(KeptHandFault::Damaged);
        s.meldTable[static_cast<size_t>(m)] = *meld;
    }
    // A hand kept on a wider or narrower table keeps each meld in its column
    // on this one.
    rescaleMeldColumns(s, (*keptWidth)[0], s.layout.tableWidth);
    s.cardsPlayedCounter = v.cardsPlayedCounter;
    for (int i = 1; i <= s.cardsPlayedCounter; ++i) {
        const auto e = in.numbers("move", 5, -100000, 100000);
        if (!e) return fail(KeptHandFault::Damaged);
        s.moveHistory[static_cast<size_t>(i)] = {(*e)[0], (*e)[1], (*e)[2], (*e)[3], (*e)[4]};
    }
    if (!in.atEnd()) return fail(KeptHandFault::Damaged);

    s.dealer = v.dealer;
    s.currentPlayer = v.currentPlayer;
    s.knockThreshold = v.knockThreshold;
    s.firstUpcardSpade = v.firstUpcardSpade;
    s.knocker = v.knocker;
    s.knockRequest = v.knockRequest;
    s.layOffDone = v.layOffDone;
    s.firstMeldThisTurn = v.firstMeldThisTurn;
    s.meldedThisTurn = v.meldedThisTurn;
    s.roundNumber = v.roundNumber;
    s.stockRanOut = v.stockRanOut != 0;
    s.stockCount = v.stockCount;
    s.discardTop = v.discardTop;
    g.upcardDealt = v.upcardDealt != 0;
    g.discardTakenFirst = v.discardTakenFirst;
    g.mustMeldCard = v.mustMeldCard;
    g.turnsThisHand = v.turnsThisHand;

    // Every card of the deal is still on the table exactly once, the deck
    // has its shape, and the kept moves lead there from the deal.
    if (!deckInShape(s) || cardsOf(s) != cardsOf(deal) || !movesLeadTo(deal, s, g.rules()))
        return fail(KeptHandFault::NoReplay);

    result.resume = {(*resume)[0], (*resume)[1] != 0, (*resume)[2]};
    return result;
}

std::filesystem::path setKeptHandAside(const std::filesystem::path& path) {
    // Picks the first unused name from "set aside 1" to "set aside 999". The result is an empty
    // path when all names are taken or the rename fails.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside =
            path.parent_path() / ("last hand (set aside " + std::to_string(n) + ").kept");
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        return ec ? std::filesystem::path() : aside;
    }
    return {};
}

void forgetKeptHand(const std::filesystem::path& path) {
    std::error_code ec;
    // Errors are ignored, so a file that is already gone is not a failure.
    std::filesystem::remove(path, ec);
}

}  // namespace rummy
