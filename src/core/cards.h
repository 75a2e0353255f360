// Card codes: rank * 100 + suit * 10 + pack digit, and the names and image
// numbers derived from them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rummy {

constexpr int kAce = 1;
constexpr int kAceHigh = 14;  // an ace counted high; never stored in a code
constexpr int kJack = 11;
constexpr int kQueen = 12;
constexpr int kKing = 13;
constexpr int kWildRank = 17;  // a joker, or a two while twos are wild

constexpr int kSpades = 1;
constexpr int kClubs = 2;
constexpr int kDiamonds = 3;
constexpr int kHearts = 4;
constexpr int kFirstJoker = 5;
constexpr int kSecondJoker = 6;

constexpr int kWildTwoPackBase = 5;  // pack digit of a wild two = 5 + pack
constexpr int kMaxTotalCards = 216;  // four packs with jokers

// x - Int(x / 10) * 10: the suit of a short code, the pack digit of a code.
constexpr int lastDigit(int x) {
    return x - (x / 10) * 10;
}

constexpr int makeCode(int rank, int suit, int pack) {
    return rank * 100 + suit * 10 + pack;
}
constexpr int codeRank(int code) {
    return code / 100;
}
constexpr int codeSuit(int code) {
    return (code - codeRank(code) * 100) / 10;
}
constexpr int codePack(int code) {
    return lastDigit(code);
}
constexpr int shortCode(int rank, int suit) {
    return rank * 10 + suit;
}

// Index 1..4; index 0 is empty.
extern const std::array<std::string_view, 5> suitNames;

// "Ace", "2".."10", "Jack", "Queen", "King", "Joker"; "" for anything else.
std::string cardName(int rank);
// "Queen of Hearts". A suit outside 1..4 gives the rank's name alone.
std::string fullCardName(int rank, int suit);

// Index of the card's image control, 1..totalCards, with
// 52 + 2 * useJokers images per pack block.
int cardImageIndex(int rank, int suit, int pack, bool useJokers);
// The same for a card code.
inline int codeImageIndex(int code, bool useJokers) {
    return cardImageIndex(codeRank(code), codeSuit(code), codePack(code), useJokers);
}

// Four-digit text of a code, as the meld table writes it ("0142").
std::string fourDigit(int code);

}  // namespace rummy
