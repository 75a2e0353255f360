/*
 * Tests the card-code helpers, the picture index of each card, the order of a built deck, the
 * shuffle and deal, the sizing of a game's tables from its rules, and a state's hand and pick
 * bookkeeping. Most tests set a few rule fields with rulesFor, size a GameState through
 * sizedState, and then call buildDeck or shuffleAndDeal. Decks and hand rows are indexed from 1.
 * Codes are compared as plain integers, so a change in how a code is packed fails several tests at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_state.h"
#include "support/recording_messages.h"

namespace rummy {
namespace {

// Each case fits code = rank × 100 + suit × 10 + pack, e.g. 1751 = 1700 + 50 + 1. Rank 17 with
// suit 5 or 6 is a joker. With suit 1 to 4 and a pack digit of 5 or more, rank 17 is a wild two of
// that suit (1726, 1748).
TEST(CardCodes, FieldsOfCodesAndShortCodes) {
    struct Case {
        int code, rank, suit, pack;
    };
    const Case cases[] = {{1310, 13, 1, 0}, {142, 1, 4, 2},   {1751, 17, 5, 1},
                          {1760, 17, 6, 0}, {1726, 17, 2, 6}, {1748, 17, 4, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(codeRank(c.code), c.rank) << c.code;
        EXPECT_EQ(codeSuit(c.code), c.suit) << c.code;
        EXPECT_EQ(codePack(c.code), c.pack) << c.code;
        EXPECT_EQ(makeCode(c.rank, c.suit, c.pack), c.code);
    }
    // A short code is rank × 10 + suit (Queen 12, Hearts 4 gives 124), which is the form the pick
    // entries hold. lastDigit gives back the suit.
    EXPECT_EQ(shortCode(12, 4), 124);
    EXPECT_EQ(lastDigit(124), 4);
    EXPECT_EQ(fourDigit(142), "0142");
    EXPECT_EQ(fourDigit(1310), "1310");
}

// The meld table's four-digit text of a code: zero-padded, and for a
// number of another width (not a card code) as printf's "%04d" writes it.
TEST(CardCodes, FourDigitText) {
    const std::pair<int, const char*> cases[] = {
        {0, "0000"},      {7, "0007"},    {42, "0042"},     {101, "0101"},
        {999, "0999"},    {1000, "1000"}, {1750, "1750"},   {9999, "9999"},
        {10000, "10000"}, {-5, "-005"},   {-1234, "-1234"}, {123456, "123456"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(fourDigit(code), text) << code;
}

TEST(CardNames, RanksAndFullNames) {
    // Ranks 1 and 14 both name the Ace. Ranks 0, 15, 16 and negatives give an empty name rather
    // than failing.
    const std::pair<int, const char*> names[] = {
        {1, "Ace"},   {14, "Ace"},   {2, "2"}, {10, "10"}, {11, "Jack"}, {12, "Queen"},
        {13, "King"}, {17, "Joker"}, {0, ""},  {15, ""},   {16, ""},     {-3, ""}};
    for (const auto& [rank, name] : names) EXPECT_EQ(cardName(rank), name) << rank;
    EXPECT_EQ(fullCardName(12, 4), "Queen of Hearts");
    EXPECT_EQ(fullCardName(1, 1), "Ace of Spades");
    EXPECT_EQ(fullCardName(7, 3), "7 of Diamonds");
    EXPECT_EQ(fullCardName(17, 5), "Joker");
}

RuleSettings rulesFor(int packs, int players, int dealt, int jokers, int twos) {
    RuleSettings r;
    r.packs = packs;
    r.players = players;
    r.cardsDealt = dealt;
    r.useJokers = jokers;
    r.twosWild = twos;
    return r;
}

// Sizes a new state with messages silenced and no save callback. The settings are taken by
// reference because sizeTables may raise their pack count, as AddsPacksUntilTheDealFitsAndSaysSo
// shows.
GameState sizedState(Settings& settings, std::uint64_t seed) {
    GameState s(seed);
    SilentMessages quiet;
    sizeTables(s, settings, quiet, nullptr);
    return s;
}

// For all 16 mixes of one to four packs, jokers and wild twos, every built card must get its own
// index in 1..totalCards, so that pictures and cards match one to one.
TEST(CardImageIndex, MapsEveryDeckOneToOne) {
    for (int packs = 1; packs <= 4; ++packs) {
        for (int jokers = 0; jokers <= 1; ++jokers) {
            for (int twos = 0; twos <= 1; ++twos) {
                Settings st;
                st.rules = rulesFor(packs, 2, 3, jokers, twos);
                GameState s = sizedState(st, 1);
                buildDeck(s, st.rules);
                std::set<int> seen;
                for (int i = 1; i <= s.totalCards; ++i) {
                    const int c = s.deck[static_cast<size_t>(i)];
                    const int idx = cardImageIndex(codeRank(c), codeSuit(c), codePack(c), jokers);
                    EXPECT_GE(idx, 1);
                    EXPECT_LE(idx, s.totalCards);
                    seen.insert(idx);
                }
                EXPECT_EQ(static_cast<int>(seen.size()), s.totalCards)
                    << packs << " packs, jokers " << jokers << ", twos " << twos;
            }
        }
    }
    // Within a block: two to King then Ace per suit, then the jokers.
    EXPECT_EQ(cardImageIndex(2, 1, 0, false), 1);
    EXPECT_EQ(cardImageIndex(13, 1, 0, false), 12);
    EXPECT_EQ(cardImageIndex(1, 1, 0, false), 13);
    EXPECT_EQ(cardImageIndex(1, 4, 0, false), 52);
    // Pack 1's block starts after pack 0's 54 pictures, so its jokers (suits 5 and 6) are 54 + 53
    // and 54 + 54.
    EXPECT_EQ(cardImageIndex(17, 5, 1, true), 54 + 53);
    EXPECT_EQ(cardImageIndex(17, 6, 1, true), 54 + 54);
    // Code 1736 is pack 1's wild two (pack digit 6 minus 5), so it takes the picture of that
    // pack's plain two of suit 3.
    EXPECT_EQ(cardImageIndex(17, 3, 6, false), cardImageIndex(2, 3, 1, false))
        << "a wild two shows the picture of its two";
}

TEST(BuildDeck, PackOrderAndWildTwos) {
    Settings st;
    st.rules = rulesFor(4, 2, 3, 1, 1);
    GameState s = sizedState(st, 1);
    buildDeck(s, st.rules);
    EXPECT_EQ(s.totalCards, 216);
    // Each pack takes 54 slots: within each suit the Ace comes first and the two second, suits run
    // 1 to 4, and the pack's jokers sit in slots 53 and 54. Pack 1 starts again at slot 55 with
    // 111, and 216 is 4 × 54.
    EXPECT_EQ(s.deck[1], 110);
    EXPECT_EQ(s.deck[2], 1715) << "the two of Spades of pack 0 is wild";
    EXPECT_EQ(s.deck[53], 1750);
    EXPECT_EQ(s.deck[54], 1760);
    EXPECT_EQ(s.deck[55], 111);
    EXPECT_EQ(s.deck[216], 1763);
    // Slot 203 is the 41st slot of the fourth pack's block, which starts at 163. After 39 cards of
    // suits 1 to 3 and the Ace of suit 4 comes that suit's two, with pack digit 3 + 5 = 8.
    EXPECT_EQ(s.deck[3 * 54 + 41], 1748) << "wild two of Hearts of the fourth pack";
    for (int i = 1; i <= s.totalCards; ++i) EXPECT_NE(codeRank(s.deck[static_cast<size_t>(i)]), 2);
}

TEST(ShuffleAndDeal, EveryBuiltCardExactlyOnce) {
    const RuleSettings configs[] = {
        rulesFor(1, 4, 7, 0, 0),  rulesFor(1, 2, 10, 0, 0), rulesFor(2, 6, 11, 1, 0),
        rulesFor(4, 6, 20, 1, 1), rulesFor(1, 3, 7, 0, 1),  rulesFor(2, 2, 20, 0, 0),
    };
    for (const auto& rules : configs) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            Settings st;
            st.rules = rules;
            GameState s = sizedState(st, seed);
            buildDeck(s, rules);
            std::multiset<int> built(s.deck.begin() + 1, s.deck.end());
            const int lastBuilt = s.deck[static_cast<size_t>(s.totalCards)];
            // Zeroing the deck makes any slot that shuffleAndDeal leaves unfilled show as 0. The
            // multiset comparison then proves that it builds the whole deck itself.
            s.deck.assign(s.deck.size(), 0);
            shuffleAndDeal(s, rules);

            // One card lies face up at slot totalCards, the stock fills slots 1..stock, and the
            // slots between them stay empty. For example, two packs and two players of 20 give 104
            // − 40 − 1 = 63 stock cards.
            const int stock = s.totalCards - rules.players * rules.cardsDealt - 1;
            ASSERT_EQ(s.stockCount, stock);
            ASSERT_EQ(s.discardTop, s.totalCards);
            std::multiset<int> found;
            bool lastInStock = false;
            for (int q = 1; q <= stock; ++q) {
                const int c = s.deck[static_cast<size_t>(q)];
                ASSERT_NE(c, 0);
                found.insert(c);
                lastInStock |= c == lastBuilt;
            }
            for (int q = stock + 1; q < s.totalCards; ++q)
                ASSERT_EQ(s.deck[static_cast<size_t>(q)], 0);
            found.insert(s.deck[static_cast<size_t>(s.totalCards)]);
            for (int p = 1; p <= rules.players; ++p) {
                EXPECT_EQ(s.cardsInHand(p), rules.cardsDealt);
                for (int k = 1; k <= rules.cardsDealt; ++k)
                    found.insert(makeCode(s.handRank(p, k), s.handSuit(p, k), s.handPack(p, k)));
            }
            ASSERT_EQ(found, built) << "seed " << seed;
            EXPECT_TRUE(lastInStock) << "the card built last is never dealt, seed " << seed;
        }
    }
}

TEST(ShuffleAndDeal, SameSeedSameDealAndStockIsScattered) {
    Settings st;
    st.rules = rulesFor(1, 4, 7, 0, 0);
    GameState a = sizedState(st, 99), b = sizedState(st, 99), c = sizedState(st, 100);
    shuffleAndDeal(a, st.rules);
    shuffleAndDeal(b, st.rules);
    shuffleAndDeal(c, st.rules);
    EXPECT_EQ(a.deck, b.deck);
    EXPECT_EQ(a.handRank, b.handRank);
    EXPECT_NE(a.deck, c.deck);
    // The stock is not left in pack order.
    EXPECT_FALSE(std::is_sorted(a.deck.begin() + 1, a.deck.begin() + a.stockCount + 1));
}

TEST(SizeTables, SizesFollowTheRules) {
    Settings st;
    st.rules = rulesFor(1, 4, 10, 0, 0);
    st.rules.pickFromPile = 1;
    GameState s = sizedState(st, 1);
    EXPECT_EQ(s.totalCards, 52);
    // 22 is (10 + 1) × 2: the ten cards dealt plus one, doubled by pickFromPile.
    EXPECT_EQ(s.handSlots, 22);
    EXPECT_EQ(s.meldCapacity, 18);
    EXPECT_EQ(s.moveHistory.size(), 4u * 52 + 1);
    EXPECT_EQ(s.handRank.maxCol(), 22);
    EXPECT_EQ(s.handRank.maxRow(), 4);
    EXPECT_EQ(s.pickedFromPile.maxCol(), 11);
    EXPECT_EQ(s.scoreHistory.maxRow(), 20);
    EXPECT_EQ(meldTableCapacity(104), 36);
    EXPECT_EQ(meldTableCapacity(216), 73);
}

TEST(SizeTables, AddsPacksUntilTheDealFitsAndSaysSo) {
    Settings st;
    // 3 x 20 + 10 = 70 cards wanted from a 52-card pack. (Two players with
    // 20 cards each fit one pack: 52 is not below 50.)
    st.rules = rulesFor(1, 2, 20, 0, 0);
    // One default GameState is reused for all three calls, so each call must resize it from the
    // new rules.
    GameState s;
    testing::RecordingMessages none;
    sizeTables(s, st, none, nullptr);
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(st.rules.packs, 1);
    st.rules = rulesFor(1, 3, 20, 0, 0);
    testing::RecordingMessages msgs;
    int saves = 0;
    // The save callback runs once for the one pack added.
    sizeTables(s, st, msgs, [&] { ++saves; });
    EXPECT_EQ(st.rules.packs, 2);
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text,
              "You do not have enough cards to play with this many players.   I will increase the "
              "number of packs.");
    EXPECT_EQ(msgs.shown[0].title, "not much fun with no cards to pick up!");
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(s.totalCards, 104);
    EXPECT_EQ(s.players, 3);

    st.rules = rulesFor(1, 6, 20, 0, 0);  // 130 cards needed: three more packs
    msgs.shown.clear();
    sizeTables(s, st, msgs, nullptr);
    EXPECT_EQ(st.rules.packs, 3);
    // One message is shown per pack added, so going from one to three packs shows it twice.
    EXPECT_EQ(msgs.shown.size(), 2u);
}

TEST(GameState, PicksAndCardsInHand) {
    Settings st;
    st.rules = rulesFor(1, 2, 3, 0, 0);
    GameState s = sizedState(st, 1);
    EXPECT_EQ(s.cardsInHand(1), 0);
    // cardsInHand counts filled slots, not the last filled column, so slots 2 and 4 give 2.
    s.handRank(1, 2) = 5;
    s.handRank(1, 4) = 13;
    EXPECT_EQ(s.cardsInHand(1), 2);
    EXPECT_EQ(s.humanPlayer(), 2);

    // Each pick goes to the first free entry of the player's row as a short code, with duplicates
    // kept: 7 of suit 3 is 73.
    s.rememberPick(2, 7, 3);
    s.rememberPick(2, 1, 1);
    s.rememberPick(2, 7, 3);
    EXPECT_EQ(s.pickedFromPile(2, 1), 73);
    EXPECT_EQ(s.pickedFromPile(2, 2), 11);
    EXPECT_EQ(s.pickedFromPile(2, 3), 73);
    s.forgetPick(2, 7, 3);
    EXPECT_EQ(s.pickedFromPile(2, 1), 0);
    EXPECT_EQ(s.pickedFromPile(2, 3), 73) << "only the first entry holding it is cleared";
    s.rememberPick(2, 12, 4);
    EXPECT_EQ(s.pickedFromPile(2, 1), 124) << "the first free entry is reused";
    for (int i = 0; i < 10; ++i) s.rememberPick(2, 9, 9);  // full: ignored, no overflow
    s.forgetPick(2, 6, 6);                                 // not held: nothing changes
    // The first 99 took entry 4, the one left free, and the unmatched forgetPick did not clear it.
    EXPECT_EQ(s.pickedFromPile(2, 4), 99);
}

}  // namespace
}  // namespace rummy
