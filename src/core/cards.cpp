/*
 * Turns card codes and ranks into names, image numbers and fixed-width text. Codes pack rank, suit
 * and pack digit as decimal digits.
 */
#include "core/cards.h"

#include <cstdio>

namespace rummy {

const std::array<std::string_view, 5> suitNames = {"", "Spades", "Clubs", "Diamonds", "Hearts"};

std::string cardName(int rank) {
    switch (rank) {
        case kAce:
        case kAceHigh:
            // A high ace shares the low ace's name; ranks outside the named ones give "".
            return "Ace";
        case kJack:
            return "Jack";
        case kQueen:
            return "Queen";
        case kKing:
            return "King";
        case kWildRank:
            return "Joker";
        default:
            if (rank >= 2 && rank <= 10) return std::to_string(rank);
            return "";
    }
}

std::string fullCardName(int rank, int suit) {
    std::string name = cardName(rank);
    if (suit >= kSpades && suit <= kHearts) {
        name += " of ";
        name += suitNames[static_cast<size_t>(suit)];
    }
    return name;
}

// Within a pack block, ranks 2..King take slots 1..12 of their suit's thirteen and the ace takes
// the thirteenth. Ace of spades is 13, 2 of clubs 14. Jokers follow the 52 cards: suits 5 and 6
// give 53 and 54 in pack 0. A wild two, with pack digit 5 + pack, gets 13·suit − 12, the slot of
// the two it replaced.
int cardImageIndex(int rank, int suit, int pack, bool useJokers) {
    const int perPack = 52 + (useJokers ? 2 : 0);
    if (rank == kAce) return 13 * suit + pack * perPack;
    if (rank >= 2 && rank <= kKing) return (rank - 1) + 13 * (suit - 1) + pack * perPack;
    if (rank == kWildRank && pack > 4) return 13 * suit - 12 + (pack - kWildTwoPackBase) * perPack;
    if (rank == kWildRank) return pack * perPack + suit + 48;
    return 0;
}

std::string fourDigit(int code) {
    // Code 142 becomes "0142". Values outside 0..9999 fall through to snprintf.
    if (code >= 0 && code <= 9999) {  // every card code: the digits written directly
        const char digits[4] = {
            static_cast<char>('0' + code / 1000), static_cast<char>('0' + code / 100 % 10),
            static_cast<char>('0' + code / 10 % 10), static_cast<char>('0' + code % 10)};
        return std::string(digits, 4);
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", code);
    return buf;
}

}  // namespace rummy
