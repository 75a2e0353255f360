// Bounds-checked reading of meld strings.
//
// A meld string is a run of entries followed by "#" and the meld's column
// position in twips:
//   ",RRSP;o"         a natural card, or an unvalued wild card (RR = "17")
//   ",RRS9;o*17sp"    a wild card standing for rank RR, suit S
// Every reader here stops at the first entry that is not well formed, so a
// damaged string simply ends early; nothing reads past the string's end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cards.h"

namespace rummy {

constexpr int kNaturalEntryLength = 7;
constexpr int kValuedWildEntryLength = 12;
constexpr int kRepresentedPack = 9;  // pack digit of a wild card's represented code
// Position written while a computer player builds a meld not yet placed.
constexpr int kUnplacedMeldPosition = 1111;
// No meld can hold more entries than the largest deck has cards; a longer
// run of entries can only come from damaged data and is cut there.
constexpr int kMaxMeldEntries = 216;

// Length of the well-formed entry starting at c (7 or 12), or 0 when none
// starts there. A rank field must be 01..13 or 17; a valued wild card must
// represent 01..13 and carry a wild code starting "17".
inline int entryLength(std::string_view meld, std::size_t c) {
    const std::size_t size = meld.size();
    if (c >= size || size - c < 7) return 0;
    const char* p = meld.data() + c;
    if (p[0] != ',' || p[5] != ';') return 0;
    // 1 for a digit, 0 otherwise: combined with & the tests stay branch-free.
    const auto digit = [](char ch) {
        return static_cast<unsigned>(static_cast<unsigned>(ch - '0') <= 9u);
    };
    if (!(digit(p[1]) & digit(p[2]) & digit(p[3]) & digit(p[4]) & digit(p[6]))) return 0;
    const int rank = (p[1] - '0') * 10 + (p[2] - '0');
    const bool inPlay = rank >= kAce && rank <= kKing;
    if (size - c == 7 || p[7] != '*') return inPlay || rank == kWildRank ? kNaturalEntryLength : 0;
    if (!inPlay || size - c < 12 || p[8] != '1' || p[9] != '7' || !(digit(p[10]) & digit(p[11])))
        return 0;
    return kValuedWildEntryLength;
}

// Fields of the entry at c; only meaningful when entryLength(meld, c) > 0.
inline int digitAt(std::string_view s, std::size_t i) {
    return s[i] - '0';
}
inline int entryRank(std::string_view s, std::size_t c) {
    return digitAt(s, c + 1) * 10 + digitAt(s, c + 2);
}
inline int entrySuit(std::string_view s, std::size_t c) {
    return digitAt(s, c + 3);
}
inline int entryPack(std::string_view s, std::size_t c) {
    return digitAt(s, c + 4);
}
inline int entryOwner(std::string_view s, std::size_t c) {
    return digitAt(s, c + 6);
}
// The four-digit code field (the represented code for a valued wild card).
inline int entryCode(std::string_view s, std::size_t c) {
    return makeCode(entryRank(s, c), entrySuit(s, c), entryPack(s, c));
}
inline bool entryIsUnvaluedWild(std::string_view s, std::size_t c) {
    return s[c + 1] == '1' && s[c + 2] == '7';
}
// Whether the entry at c, of length len, is a valued wild card.
inline bool entryIsValuedWild(int len) {
    return len == kValuedWildEntryLength;
}
// The wild card's own code of a valued wild entry.
inline int entryWildCode(std::string_view s, std::size_t c) {
    return digitAt(s, c + 8) * 1000 + digitAt(s, c + 9) * 100 + digitAt(s, c + 10) * 10 +
           digitAt(s, c + 11);
}
// The code of the physical card of an entry: its wild code when valued.
int entryCardCode(std::string_view s, std::size_t c);

// End of the well-formed entries (where "#" normally stands), after at most
// kMaxMeldEntries entries.
std::size_t entriesEnd(std::string_view meld);
// Number of well-formed entries.
int entryCount(std::string_view meld);
// The number after the first "#" (0 when there is none or no digit follows).
int meldPosition(std::string_view meld);

// The start of every well-formed entry of a meld string, without allocating.
// Valid until the string changes.
struct MeldEntries {
    std::array<std::uint16_t, kMaxMeldEntries + 1> start;  // start[0..count]; start[count] = end
    int count = 0;

    explicit MeldEntries(std::string_view meld) { scan(meld); }
    void scan(std::string_view meld);
    std::size_t at(int i) const { return start[static_cast<std::size_t>(i)]; }
    int length(int i) const { return static_cast<int>(at(i + 1) - at(i)); }
    std::size_t end() const { return at(count); }
};

// Appends ",CCCC;o" (the code as four digits, the owner as one digit).
void appendEntry(std::string& out, int code, int owner);

}  // namespace rummy
