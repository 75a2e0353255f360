/*
 * Classifies meld strings and gives their wild cards a value. Validation sorts the string, then
 * walks its entries from the first one. It settles on group or sequence as soon as a second kind
 * of card shows, and widens the run's ends as it goes. Valuing first turns every valued wild entry
 * back into a plain wild entry, then values them one at a time against the sorted meld. Under
 * aceRun 1, a result that still fails validation is retried with more wild cards placed at the
 * run's ends. The table-level functions check the meld index and pass its string on.
 */
#include "melds/meld_validation.h"

#include "melds/meld_entry.h"
#include "melds/meld_table.h"

namespace rummy {

namespace {

// Melds live at indexes 1..meldCount, and the index must also lie inside the vector.
bool meldInUse(const GameState& state, int m) {
    return m >= 1 && m <= state.meldCount && static_cast<std::size_t>(m) < state.meldTable.size();
}

// A valued wild entry is known by its longer length, so only an entry of another length is asked
// whether it is a wild card.
bool isUnvalued(std::string_view s, std::size_t c, int len) {
    return !entryIsValuedWild(len) && entryIsUnvaluedWild(s, c);
}

// Run-around check of a long aceRun 1 sequence: ranks rise by one in string
// order (a King may be followed by an Ace) and every card has suit `suit`.
bool longRunAround(std::string_view s, int suit) {
    const MeldEntries e(s);
    for (int k = 0; k < e.count; ++k) {
        const std::size_t c = e.at(k);
        if (entrySuit(s, c) != suit) return false;
        if (k == 0) continue;
        // Each rank is compared with the entry just before it in string order: Q,K,A,2 passes and
        // K,2 fails.
        const int prev = entryRank(s, e.at(k - 1));
        const int g = entryRank(s, c);
        if (g != prev + 1 && !(prev == kKing && g == kAce)) return false;
    }
    return true;
}

// ",17sp;o" at c becomes ",RRu9;o*17sp".
void writeValued(std::string& s, std::size_t c, int rank, int suitDigit) {
    // Example: rank 12 with suit digit 3 writes ',', '1', '2', '3', the represented-pack digit,
    // ';', the old owner character at offset 6, '*' and the old entry's four code characters.
    char buf[kValuedWildEntryLength] = {',',
                                        static_cast<char>('0' + rank / 10),
                                        static_cast<char>('0' + rank % 10),
                                        static_cast<char>('0' + suitDigit),
                                        static_cast<char>('0' + kRepresentedPack),
                                        ';',
                                        s[c + 6],
                                        '*',
                                        s[c + 1],
                                        s[c + 2],
                                        s[c + 3],
                                        s[c + 4]};
    // The entry grows from natural to valued length, so every later offset shifts; callers re-find
    // positions after writing.
    s.replace(c, kNaturalEntryLength, buf, kValuedWildEntryLength);
}

// Every valued wild entry ",VVS9;o*17xx" becomes ",17xx;o". Returns how many.
int unvalueAll(std::string& s) {
    int count = 0;
    std::size_t c = 0;
    // The walk is bounded by kMaxMeldEntries and ends at the first position entryLength does not
    // read as an entry.
    for (int k = 0; k < kMaxMeldEntries; ++k) {
        const int len = entryLength(s, c);
        if (len == 0) break;
        if (entryIsValuedWild(len)) {
            // Offsets 8..11 hold the wild card's own code after '*', and offset 6 its owner. The
            // rebuilt entry is natural length, so c advances by kNaturalEntryLength.
            const char buf[kNaturalEntryLength] = {',',       s[c + 8], s[c + 9], s[c + 10],
                                                   s[c + 11], ';',      s[c + 6]};
            s.replace(c, kValuedWildEntryLength, buf, kNaturalEntryLength);
            ++count;
            c += kNaturalEntryLength;
        } else {
            c += static_cast<std::size_t>(len);
        }
    }
    return count;
}

// Position of the first unvalued wild entry, or npos.
std::size_t firstUnvalued(std::string_view s) {
    std::size_t c = 0;
    for (int k = 0; k < kMaxMeldEntries; ++k) {
        const int len = entryLength(s, c);
        if (len == 0) break;
        if (isUnvalued(s, c, len)) return c;
        c += static_cast<std::size_t>(len);
    }
    return std::string_view::npos;
}

bool inPlay(int rank) {
    return rank >= kAce && rank <= kKing;
}

// The first-pass rule, one unvalued wild card at a time. Returns true when
// every wild card has a value; false when one stays unvalued (no natural
// card, a lone card, or no legal place for it).
bool valueFirstPass(std::string& s, const RuleSettings& rules) {
    // The string is re-sorted and the wild card found again on every round, because writeValued
    // lengthens an entry and sorting moves entries.
    for (std::size_t wild = firstUnvalued(s); wild != std::string::npos; wild = firstUnvalued(s)) {
        sortMeldString(s, rules);
        const MeldEntries e(s);
        // A single entry, or a sorted meld that begins with an unvalued wild card, leaves no
        // natural card to value against.
        if (e.count <= 1 || isUnvalued(s, 0, e.length(0))) return false;
        wild = firstUnvalued(s);
        const int first = entryRank(s, 0);

        // A group: the wild card takes the group's rank and keeps its suit.
        if (entryRank(s, e.at(1)) == first && e.length(0) == kNaturalEntryLength) {
            writeValued(s, wild, first, entrySuit(s, wild));
            continue;
        }

        // A sequence: walk the run from the first card.
        int last = first;
        int x = 0;
        bool beyondFirst = false;
        // The walk follows ranks rising by one (King to Ace only when aceRun is set), and x takes
        // the rank of the first entry that breaks it. Example: 9 then a Jack stops at the Jack
        // with last 9, so the wild card becomes 10.
        for (int k = 1; k < e.count; ++k) {
            const int g = entryRank(s, e.at(k));
            if (g == last + 1 || (rules.aceRun != 0 && last == kKing && g == kAce)) {
                last = g;
                beyondFirst = true;
            } else {
                x = g;
                break;
            }
        }
        if (x == 0) return false;  // nothing stopped the walk: damaged ranks
        int a = 0;
        // Under aceRun 2, a run that climbed to an Ace before meeting a kWildRank entry cannot go
        // higher, so the wild card goes below it.
        const bool aceHighBelow =
            rules.aceRun == 2 && last == kAce && x == kWildRank && beyondFirst;
        if (last == kKing && rules.aceRun != 0) {
            a = kAce;
        } else if ((last == kKing && rules.aceRun == 0) || aceHighBelow) {
            // Below the run: an Ace stopping it gives an Ace. A kWildRank entry gives one under
            // the first card. A natural card gives one under that card. Example, aceRun 0: J,Q,K
            // stopped by a kWildRank entry gives 11 - 1 = 10.
            if (aceHighBelow && first != kAce) x = first;
            if (x == kAce)
                a = kAce;
            else if (x == kWildRank)
                a = first - 1;
            else
                a = x - 1;
        } else {
            // Otherwise the wild card extends the run one above its last card.
            a = last + 1;
        }
        // A complete Ace-to-King run (aceRun 0) or an ace-high run starting
        // with an Ace (aceRun 2) has no place left: the card stays unvalued.
        if (!inPlay(a)) return false;
        // A run's wild card takes the suit of entry 0; a group's wild card keeps its own suit.
        writeValued(s, wild, a, entrySuit(s, 0));
    }
    return true;
}

// The aceRun 1 retry: the first r wild cards go to the ends of the run.
// Returns false when no natural card precedes the first wild card.
bool valueAtEnds(std::string& s, int r) {
    // Ranks are gathered only from the entries before the first unvalued wild card, and the suit
    // comes from entry 0.
    const std::size_t wild = firstUnvalued(s);
    if (wild == std::string::npos || wild == 0) return false;
    int high = 0;
    int low = 99;
    for (std::size_t c = 0; c < wild;) {
        const int len = entryLength(s, c);
        if (len == 0) return false;
        const int g = entryRank(s, c);
        if (g > high) high = g;
        if (g < low) low = g;
        c += static_cast<std::size_t>(len);
    }
    const int suit = entrySuit(s, 0);
    int given = 0;
    std::size_t c = 0;
    for (int k = 0; k < kMaxMeldEntries && given < r; ++k) {
        const int len = entryLength(s, c);
        if (len == 0) break;
        if (!isUnvalued(s, c, len)) {
            c += static_cast<std::size_t>(len);
            continue;
        }
        ++given;
        // A run topping above the Queen grows downward while its low end is above the Ace; any
        // other run grows upward. Example: 10,J,Q,K gives 9 to the first card, and 4,5,6 gives 7.
        if (high > kQueen) {
            if (low > kAce) {
                --low;
                writeValued(s, c, low, suit);
                c += kValuedWildEntryLength;
                continue;
            }
        } else {
            ++high;
            writeValued(s, c, high, suit);
            c += kValuedWildEntryLength;
            continue;
        }
        c += kNaturalEntryLength;  // left for the first-pass rule
    }
    return true;
}

}  // namespace

int validateMeldString(std::string& s, const RuleSettings& rules, int& lowEnd, int& highEnd,
                       bool partialCheck) {
    // Sorting first makes entry 0 the anchor: R and S are its rank and suit, and each later entry
    // is judged against them and the ends so far.
    sortMeldString(s, rules);
    lowEnd = highEnd = 0;
    const MeldEntries e(s);
    if (e.count == 0) return kMeldInvalid;

    const int R = entryRank(s, 0);
    const int S = entrySuit(s, 0);
    lowEnd = highEnd = R;
    int placed = 1;
    int type = 0;  // undecided
    // suitsSeen holds one bit per suit already in the group. seriesDifferentSuits rejects a
    // repeated suit only for suit digits below 5.
    unsigned suitsSeen = 1u << S;
    bool stopped = false;
    const bool one = rules.aceRun == 1;
    const bool two = rules.aceRun == 2;

    for (int k = 1; k < e.count && !stopped; ++k) {
        const std::size_t c = e.at(k);
        const int g = entryRank(s, c);
        const int u = entrySuit(s, c);
        const bool unvalued = isUnvalued(s, c, e.length(k));

        // While the meld is undecided or a group, a card of rank R or an unvalued wild card joins
        // the group. So an unvalued wild card in second place already makes the meld a group.
        if (type != kMeldSequence && (g == R || unvalued)) {
            if (rules.seriesDifferentSuits != 0 && u < 5 && (suitsSeen & (1u << u)) != 0)
                return kMeldInvalid;
            suitsSeen |= 1u << u;
            type = kMeldGroup;
            ++placed;
            continue;
        }
        // Inside a sequence an unvalued wild card is passed over and not counted in placed.
        if (type != kMeldGroup && unvalued) continue;
        if (type == kMeldGroup || u != S) {
            stopped = true;
            break;
        }
        type = kMeldSequence;
        ++placed;
        // Each natural card of suit S must touch an end. Example, aceRun 2: an Ace then a King
        // start with both ends at the Ace; the second branch then sets lowEnd to King and highEnd
        // to kClosedAboveAce.
        if (g + 1 == lowEnd || (one && g == kKing && lowEnd == kAce)) {
            lowEnd = g;
        } else if (two && g == kKing && lowEnd == kAce && highEnd == kAce) {
            lowEnd = kKing;
            highEnd = kClosedAboveAce;
        } else if (g - 1 == highEnd || (one && g == kAce && highEnd == kKing)) {
            highEnd = g;
        } else if (two && g == kAce && highEnd == kKing) {
            highEnd = kClosedAboveAce;
        } else if (one && g == kAce) {
            highEnd = kAce;
        } else if (two && g == kAce && lowEnd == highEnd) {
            highEnd = kClosedAboveAce;
        } else {
            stopped = true;
        }
    }

    // A walk that reached the end is valid with three placed cards, or with fewer under
    // partialCheck. A lone card leaves type 0 and is invalid.
    if (!stopped) {
        if (type == 0) return kMeldInvalid;
        return placed >= 3 || partialCheck ? type : kMeldInvalid;
    }
    // A stopped walk fails, except for a string longer than 97 characters under aceRun 1, which
    // gets the whole-string run-around check instead.
    if (one && s.size() > 97) return longRunAround(s, S) ? kMeldSequence : kMeldInvalid;
    return kMeldInvalid;
}

int validateMeld(GameState& state, const RuleSettings& rules, int m, int& lowEnd, int& highEnd,
                 bool partialCheck) {
    if (!meldInUse(state, m)) {
        lowEnd = highEnd = 0;
        return kMeldInvalid;
    }
    return validateMeldString(state.meldTable[static_cast<std::size_t>(m)], rules, lowEnd, highEnd,
                              partialCheck);
}

void valueWildCardsString(std::string& s, const RuleSettings& rules) {
    bool anyWild = false;
    const MeldEntries e(s);
    for (int k = 0; k < e.count && !anyWild; ++k)
        anyWild = entryIsValuedWild(e.length(k)) || entryIsUnvaluedWild(s, e.at(k));
    if (!anyWild) return;

    // j is how many wild cards were valued on entry; it is recounted after each failed try and
    // bounds the number of retries r.
    int j = unvalueAll(s);
    int r = 0;
    for (;;) {
        // A wild card left unvalued ends the work, and the string keeps what the pass wrote.
        if (!valueFirstPass(s, rules)) return;
        // Only aceRun 1 retries, and only while the meld fails validation. Retry r places r wild
        // cards at the run's ends and hands the rest to the first pass.
        if (rules.aceRun != 1 || r >= j) return;
        int low = 0;
        int high = 0;
        if (validateMeldString(s, rules, low, high, false) != kMeldInvalid) return;
        ++r;
        j = unvalueAll(s);
        valueAtEnds(s, r);
    }
}

void valueWildCards(GameState& state, const RuleSettings& rules, TablePort& port, int m, int mode) {
    if (!meldInUse(state, m)) return;
    std::string& s = state.meldTable[static_cast<std::size_t>(m)];
    const MeldEntries e(s);
    bool anyWild = false;
    for (int k = 0; k < e.count && !anyWild; ++k)
        anyWild = entryIsValuedWild(e.length(k)) || entryIsUnvaluedWild(s, e.at(k));
    if (!anyWild) return;
    valueWildCardsString(s, rules);
    // Only mode 0 re-sorts with display, so the cards follow the rewritten string; the other modes
    // change the string alone.
    if (mode == kMeldLayOut) sortMeld(state, rules, port, m, kMeldLayOut);
}

int firstMeldValue(GameState& state, const RuleSettings& rules, int player) {
    int sum = 0;
    // An empty table sums to 0.
    for (int m = 1; m <= state.meldCount; ++m) sum += meldPoints(state, rules, m, player);
    return sum;
}

bool firstMeld51Met(GameState& state, const RuleSettings& rules, int player) {
    return firstMeldValue(state, rules, player) >= 51;
}

bool twoSeriesMet(int groups, int naturalGroups) {
    return groups >= 2 && naturalGroups >= 1;
}

bool isNaturalMeld(const std::string& s) {
    const MeldEntries e(s);
    // A meld with no entries counts as natural.
    for (int k = 0; k < e.count; ++k)
        if (entryIsValuedWild(e.length(k)) || entryIsUnvaluedWild(s, e.at(k))) return false;
    return true;
}

}  // namespace rummy
