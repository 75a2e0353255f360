/*
 * Builds the ordered deck and deals from it, with the deck as a 1-based array of card codes where
 * 0 marks an emptied position.
 */
#include "core/deal.h"

#include "core/cards.h"

namespace rummy {

void buildDeck(GameState& s, const RuleSettings& rules) {
    int p = 0;
    for (int j = 0; j < rules.packs; ++j) {
        for (int suit = kSpades; suit <= kHearts; ++suit) {
            for (int rank = kAce; rank <= kKing; ++rank) {
                ++p;
                int code = makeCode(rank, suit, j);
                // When twos are wild, each two is stored with the wild rank and pack digit
                // kWildTwoPackBase + j.
                if (rules.twosAreWild() && rank == 2)
                    code = makeCode(kWildRank, suit, kWildTwoPackBase + j);
                s.deck[static_cast<size_t>(p)] = static_cast<std::int16_t>(code);
            }
        }
        if (rules.useJokers != 0) {
            // The joker codes are makeCode(kWildRank, kFirstJoker, j) and makeCode(kWildRank,
            // kSecondJoker, j).
            s.deck[static_cast<size_t>(p + 1)] = static_cast<std::int16_t>(1750 + j);
            s.deck[static_cast<size_t>(p + 2)] = static_cast<std::int16_t>(1760 + j);
            p += 2;
        }
    }
}

void shuffleAndDeal(GameState& s, const RuleSettings& rules) {
    buildDeck(s, rules);
    const int total = s.totalCards;
    const int m = total - 1;
    auto drawPosition = [&]() {
        for (;;) {
            const int j = static_cast<int>(s.rng.next() * m) + 1;
            // Dealt positions hold 0, so the draw repeats until it lands on a card still in the
            // deck.
            if (s.deck[static_cast<size_t>(j)] != 0) return j;
        }
    };

    for (int p = 1; p <= rules.players; ++p) {
        for (int k = 1; k <= rules.cardsDealt; ++k) {
            const int j = drawPosition();
            const int code = s.deck[static_cast<size_t>(j)];
            s.handRank(p, k) = static_cast<std::int16_t>(codeRank(code));
            s.handSuit(p, k) = static_cast<std::int16_t>(codeSuit(code));
            s.handPack(p, k) = static_cast<std::int16_t>(codePack(code));
            s.deck[static_cast<size_t>(j)] = 0;
        }
    }

    const int upPos = drawPosition();
    const std::int16_t upcard = s.deck[static_cast<size_t>(upPos)];
    s.deck[static_cast<size_t>(upPos)] = 0;

    // Example: one pack, no jokers, two players of 10 cards leaves 52 − 20 − 1 = 31 stock cards.
    const int stock = total - rules.players * rules.cardsDealt - 1;
    for (int q = 1; q <= stock; ++q) {
        int j;
        do {
            // Each pass picks a nonzero position at or after q and swaps it into q. After stock
            // passes, the remaining cards fill positions 1..stock.
            j = q + static_cast<int>(s.rng.next() * (total - q + 0.99));
        } while (s.deck[static_cast<size_t>(j)] == 0);
        std::swap(s.deck[static_cast<size_t>(q)], s.deck[static_cast<size_t>(j)]);
    }

    s.stockCount = stock;
    // The upcard is written to the last position. The discard pile grows down from totalCards, and
    // totalCards + 1 means empty.
    s.deck[static_cast<size_t>(total)] = upcard;
    s.discardTop = total;
}

}  // namespace rummy
