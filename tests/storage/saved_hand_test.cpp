/*
 * Tests the saved-hand record from every side. DealtHand deals a state from a DealCase and
 * snapshots it; the round-trip suite saves that state to a file, loads it into a state with other
 * rules and a hand in progress, and compares it field by field. Byte-level tests check field
 * positions in a 2-player, 1-pack, 10-card record, whose layout also fixes the offsets the
 * kDamages entries write to. Each damaged record must be refused by both parseHandRecord and
 * loadHandRecord with the target left alone. Random and mutated records must be refused or load as
 * a whole deal, which expectEveryCardOnce checks.
 */
#include "storage/saved_hand.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/cards.h"
#include "core/deal.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;

// One row of the parameterized deal table; the int fields are copied one to one into RuleSettings
// by DealtHand, and name becomes the test's suffix.
struct DealCase {
    const char* name;
    int players;
    int packs;
    int cardsDealt;
    int useJokers;
    int twosWild;
    int lastCardIsUpcard;
    int takeDiscardFirst;
    int dealer;
};

// Deals a hand the way a hand starts: sized tables, the deal, the upcard
// given to the first player when the last card is not the upcard, scores
// from earlier hands and the snapshot.
struct DealtHand {
    Settings settings;
    GameState state;

    // The order matters: tables are sized before the deal, and the snapshot is taken last, so it
    // already holds the moved upcard.
    explicit DealtHand(const DealCase& c, std::uint64_t seed = 7) : state(seed) {
        RuleSettings& r = settings.rules;
        r.players = c.players;
        r.packs = c.packs;
        r.cardsDealt = c.cardsDealt;
        r.useJokers = c.useJokers;
        r.twosWild = c.twosWild;
        r.lastCardIsUpcard = c.lastCardIsUpcard;
        r.takeDiscardFirst = c.takeDiscardFirst;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, {});
        state.dealer = c.dealer;
        shuffleAndDeal(state, r);
        if (r.lastCardIsUpcard == 0) {
            const int first = firstPlayerAfter(state.dealer, r.players);
            // With the last card not the upcard, the card at deck position totalCards moves into
            // the first player's extra slot cardsDealt + 1, and that deck position is zeroed.
            const int code = state.deck[static_cast<size_t>(state.totalCards)];
            const int slot = r.cardsDealt + 1;
            state.handRank(first, slot) = static_cast<std::int16_t>(codeRank(code));
            state.handSuit(first, slot) = static_cast<std::int16_t>(codeSuit(code));
            state.handPack(first, slot) = static_cast<std::int16_t>(codePack(code));
            state.deck[static_cast<size_t>(state.totalCards)] = 0;
            // The discard top one past the last deck position marks an empty pile; for 52 cards it
            // is 53, the value the layout test expects in byte 8.
            state.discardTop = state.totalCards + 1;
        }
        // Fills every score entry with (p * 37 + e * 11) % 300 - 100, a value in -100..199, so
        // entries differ by player and entry; player 1, entry 1 gives 48 - 100 = -52.
        for (int p = 1; p <= r.players; ++p)
            for (int e = 1; e <= kScoreHistoryEntries; ++e)
                state.scoreHistory(e, p) = (p * 37 + e * 11) % 300 - 100;
        state.handSnapshot = handSnapshot(state);
    }
    std::string record() const { return handRecord(state, settings.rules); }
};

// Covers 2 to 6 players, 1 to 4 packs, jokers, wild twos, both upcard rules and takeDiscardFirst,
// with dealers from 0 to 6.
const DealCase kCases[] = {
    {"two_players_one_pack", 2, 1, 10, 0, 0, 1, 0, 0},
    {"two_players_upcard_dealt", 2, 1, 10, 0, 0, 0, 0, 2},
    {"three_players_jokers", 3, 2, 7, 1, 0, 1, 0, 1},
    {"four_players_twos_wild_upcard_dealt", 4, 2, 10, 0, 1, 0, 0, 0},
    {"five_players_jokers_twos_upcard_dealt", 5, 3, 13, 1, 1, 0, 0, 4},
    {"six_players_four_packs", 6, 4, 20, 1, 0, 1, 0, 6},
    {"six_players_upcard_dealt_human_first", 6, 2, 6, 0, 0, 0, 0, 5},
    {"collecting_hand_slots", 4, 1, 7, 0, 0, 1, 1, 3},
    {"collecting_hand_slots_upcard_dealt", 3, 1, 7, 0, 0, 0, 1, 3},
    {"largest_record", 6, 4, 3, 1, 1, 1, 1, 2},
};

// Every card of the built deck lies once in the hands and the deck.
void expectEveryCardOnce(const GameState& s, const RuleSettings& rules) {
    GameState built(0);
    // The deck is 1-based, so it needs totalCards + 1 entries, with index 0 unused.
    built.deck.assign(static_cast<size_t>(rules.totalCards()) + 1, 0);
    buildDeck(built, rules);
    // Each card code is an index into this table, so every code must be below 1800; built cards
    // add one, and cards found in hands or deck take one away.
    std::array<int, 1800> count{};
    for (size_t i = 1; i < built.deck.size(); ++i) ++count[static_cast<size_t>(built.deck[i])];
    for (int p = 1; p <= s.players; ++p)
        for (int k = 1; k <= s.handSlots; ++k)
            if (s.handRank(p, k) != 0)
                --count[static_cast<size_t>(
                    makeCode(s.handRank(p, k), s.handSuit(p, k), s.handPack(p, k)))];
    for (int i = 1; i <= s.totalCards; ++i) {
        const int code = s.deck[static_cast<size_t>(i)];
        if (code != 0) --count[static_cast<size_t>(code)];
    }
    // A count left above zero marks a lost card, one below zero a duplicate, and the failing code
    // is printed with it.
    for (size_t code = 0; code < count.size(); ++code) EXPECT_EQ(count[code], 0) << code;
}

// Gives each test its own empty folder under the system temporary folder and removes it
// afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized test names contain '/', which would otherwise make a nested path.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        path_ = fs::temp_directory_path() / ("saved_hand_test_" + name);
        // Clears what an earlier run of the same test left behind before creating the folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing if removal fails.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

class RoundTrip : public ::testing::TestWithParam<DealCase> {};

TEST_P(RoundTrip, FileRestoresTheDealTheScoresAndTheRules) {
    const DealCase& c = GetParam();
    DealtHand hand(c);
    TempFolder folder;
    const fs::path file = folder.path() / "my game";
    ASSERT_TRUE(saveHandFile(file, hand.state, hand.settings.rules));
    // The file holds exactly one record's bytes, with no trailing data.
    EXPECT_EQ(fs::file_size(file), static_cast<std::uintmax_t>(kHandRecordSize));
    // No temporary file is left, and the folder lists the one saved hand.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(listSavedHands(folder.path()), std::vector<std::string>{"my game"});

    // Load into a game with other rules and a hand in progress.
    Settings settings;
    // Players always differ from the saved hand's count (4 becomes 3, anything else 4), so the
    // load must overwrite them.
    settings.rules.players = c.players == 4 ? 3 : 4;
    settings.rules.packs = 2;
    // These two are copied from the case, because the comparison of all rules below expects them
    // equal.
    settings.rules.takeDiscardFirst = c.takeDiscardFirst;
    settings.rules.lastCardIsUpcard = c.lastCardIsUpcard;
    GameState state(99);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, {});
    // Fields of a hand in progress that loading must reset to zero.
    state.knocker = 2;
    state.meldCount = 3;
    state.cardsPlayedCounter = 12;

    // readHandFile hands the bytes to loadHandRecord, which rewrites both the state and the
    // settings' rules.
    const auto loaded = loadHandRecord(readHandFile(file), state, settings);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(settings.rules, hand.settings.rules);
    EXPECT_EQ(loaded->upcardDealt, c.lastCardIsUpcard == 0);
    EXPECT_FALSE(loaded->upcardRestored);
    EXPECT_EQ(state.gamePhase, kPhaseDealing);
    EXPECT_EQ(state.dealer, c.dealer);
    EXPECT_EQ(state.handSlots, hand.state.handSlots);
    EXPECT_EQ(state.handRank, hand.state.handRank);
    EXPECT_EQ(state.handSuit, hand.state.handSuit);
    EXPECT_EQ(state.handPack, hand.state.handPack);
    EXPECT_EQ(state.deck, hand.state.deck);
    EXPECT_EQ(state.stockCount, hand.state.stockCount);
    EXPECT_EQ(state.discardTop, hand.state.discardTop);
    EXPECT_EQ(state.scoreHistory, hand.state.scoreHistory);
    EXPECT_EQ(state.handSnapshot, hand.state.handSnapshot);
    EXPECT_EQ(state.knocker, 0);
    EXPECT_EQ(state.meldCount, 0);
    EXPECT_EQ(state.cardsPlayedCounter, 0);
    expectEveryCardOnce(state, settings.rules);
    // Only when the upcard was dealt does the first player hold one card more than the deal.
    if (c.lastCardIsUpcard == 0) {
        EXPECT_EQ(state.cardsInHand(firstPlayerAfter(c.dealer, c.players)), c.cardsDealt + 1);
    }
    // Saved again, the hand gives the same record.
    EXPECT_EQ(handRecord(state, settings.rules), hand.record());
}

// Each instance is named after its DealCase, so a failure names the deal.
INSTANTIATE_TEST_SUITE_P(Deals, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Returns the unsigned byte at a 1-based position, matching the positions used in the layout
// comments.
int byteAt(const std::string& record, int position) {
    return static_cast<unsigned char>(record[static_cast<size_t>(position - 1)]);
}

TEST(HandRecord, FieldsLieAtTheirPositions) {
    // 2 players, 1 pack, 10 cards: S = 11, N = 52; the upcard goes to player 1.
    DealtHand hand({"layout", 2, 1, 10, 0, 0, 0, 0, 2});
    GameState& s = hand.state;
    const std::string rec = hand.record();
    ASSERT_EQ(rec.size(), 3000u);
    // Dealer 2, 1 pack, 2 players, 10 cards, no jokers, twos not wild, 11 slots, discard top 53
    // for an empty pile, and stock 31, which is 52 - 2 * 10 - 1 once the upcard is dealt.
    const int expectedHead[] = {2, 1, 2, 10, 0, 0, 11, 53, 31};
    for (int pos = 1; pos <= 9; ++pos) EXPECT_EQ(byteAt(rec, pos), expectedHead[pos - 1]) << pos;

    // Player 2, slot 4: 10 + 3 * (11 * 1 + 3).
    EXPECT_EQ(byteAt(rec, 52), s.handRank(2, 4));
    // Each card takes three bytes, rank, suit and pack, at 10 + 3 * (S * (p - 1) + k - 1).
    EXPECT_EQ(byteAt(rec, 53), s.handSuit(2, 4));
    EXPECT_EQ(byteAt(rec, 54), s.handPack(2, 4));
    // The upcard in player 1's last slot (slot 11) is written, not zeros.
    ASSERT_NE(s.handRank(1, 11), 0);
    // Player 1, slot 11 lies at 10 + 3 * 10 = 40.
    EXPECT_EQ(byteAt(rec, 40), s.handRank(1, 11));
    EXPECT_EQ(byteAt(rec, 41), s.handSuit(1, 11));
    // Deck position 5 at 10 + 66 + 2 * 4.
    EXPECT_EQ(byteAt(rec, 84) * 256 + byteAt(rec, 85), s.deck[5]);
    // Scores: player 2, entry 3 at 10 + 66 + 104 + 40 + 4.
    EXPECT_EQ(byteAt(rec, 224) * 256 + byteAt(rec, 225) - 10000, s.scoreHistory(3, 2));
    // The filler starts right after the scores (position 260).
    EXPECT_NE(rec[258], '1');
    // rec[258] is position 259, the last score byte; positions 260 to 3000 are all '1'.
    EXPECT_EQ(rec.substr(259), std::string(3000 - 259, '1'));
    // The snapshot is positions 8 to the end of the deck.
    EXPECT_EQ(rec.substr(7, 2 + 66 + 104), s.handSnapshot);
}

TEST(HandRecord, ScoresComeFromTheSnapshotWhileTheEndOfHandBoxIsOpen) {
    DealtHand hand({"scores", 3, 1, 7, 0, 0, 1, 0, 0});
    // Freezes the scores as they stand before any are changed.
    hand.state.scoresSnapshot = scoresSnapshot(hand.state);
    const std::string before = hand.record();
    hand.state.scoreHistory(1, 2) += 45;
    EXPECT_NE(hand.record(), before);
    // In this phase the record's scores come from scoresSnapshot, so the change just made no
    // longer shows.
    hand.state.gamePhase = kPhaseEndOfHandBox;
    EXPECT_EQ(hand.record(), before);
}

TEST(HandRecord, ScoresOutsideTheStoredRangeAreClamped) {
    DealtHand hand({"clamp", 2, 1, 10, 0, 0, 1, 0, 0});
    // Stored scores add 10000 and must fit 16 bits: -20000 gives -10000, held at 0, and 70000
    // gives 80000, held at 65535.
    hand.state.scoreHistory(1, 1) = -20000;
    hand.state.scoreHistory(1, 2) = 70000;
    const std::string scores = scoresSnapshot(hand.state);
    // Bytes 41 and 42 are player 2's first entry, as each player's scores take 40 bytes.
    EXPECT_EQ(byteAt(scores, 1) * 256 + byteAt(scores, 2), 0);
    EXPECT_EQ(byteAt(scores, 41) * 256 + byteAt(scores, 42), 65535);
}

// Records written before the last slot was kept hold zeros there.
std::string withZeroLastSlots(std::string record, const GameState& s) {
    // Zeroes the three bytes of each player's slot S at the 0-based index 9 + 3 * ((p - 1) * S + S
    // - 1).
    for (int p = 1; p <= s.players; ++p)
        for (int b = 0; b < 3; ++b)
            record[static_cast<size_t>(9 + 3 * ((p - 1) * s.handSlots + s.handSlots - 1) + b)] = 0;
    return record;
}

TEST(HandRecord, OldRecordsWithZeroLastSlotStillLoad) {
    for (const DealCase& c : kCases) {
        SCOPED_TRACE(c.name);
        DealtHand hand(c);
        const std::string old = withZeroLastSlots(hand.record(), hand.state);
        Settings settings = hand.settings;
        GameState state(1);
        const auto loaded = loadHandRecord(old, state, settings);
        ASSERT_TRUE(loaded.has_value());
        // The upcard dealt into the zeroed slot is the one card missing; it
        // comes back, so the hand is whole and the first player skips a draw.
        EXPECT_EQ(loaded->upcardDealt, c.lastCardIsUpcard == 0);
        // The upcard is lost only when it sat in the last slot, that is when S is cardsDealt + 1;
        // with more slots the zeroed slot was already empty.
        const bool lostUpcard = c.lastCardIsUpcard == 0 && hand.state.handSlots == c.cardsDealt + 1;
        EXPECT_EQ(loaded->upcardRestored, lostUpcard);
        EXPECT_EQ(state.handRank, hand.state.handRank);
        EXPECT_EQ(state.deck, hand.state.deck);
        expectEveryCardOnce(state, settings.rules);
    }
}

TEST(HandRecord, LoadingTellsWhichRulesDiffered) {
    DealtHand hand({"rules", 3, 2, 7, 1, 1, 1, 0, 1});
    Settings same = hand.settings;
    GameState state(1);
    // Loading into the very rules it was saved with reports no difference.
    EXPECT_FALSE(loadHandRecord(hand.record(), state, same)->rulesDiffered);

    Settings other;
    other.rules.twosWild = 0;
    other.rules.players = 3;
    other.rules.packs = 2;
    other.rules.cardsDealt = 7;
    other.rules.pickFromPile = 1;  // not carried by the record: kept
    other.rules.winningScore = 500;
    const auto loaded = loadHandRecord(hand.record(), state, other);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->rulesDiffered);
    // Twos and jokers come from the record, while winningScore and pickFromPile stay as they were.
    EXPECT_EQ(other.rules.twosWild, 1);
    EXPECT_EQ(other.rules.useJokers, 1);
    EXPECT_EQ(other.rules.pickFromPile, 1);
    EXPECT_EQ(other.rules.winningScore, 500);
    // The hand slots follow the rules in force; the dealt cards all fit.
    EXPECT_EQ(state.handSlots, other.rules.handSlots());
    expectEveryCardOnce(state, other.rules);
    // The message names packs, players and cards and states whether twos are wild and Jokers used.
    EXPECT_EQ(rulesAdoptedMessage(other.rules),
              "I have set some of the game options to the options of this saved game\n"
              " 2 packs are used, with  3 players, and  7 cards per player, 2's are wild, and "
              "Jokers used.");
    other.rules.twosWild = 0;
    other.rules.useJokers = 0;
    EXPECT_TRUE(rulesAdoptedMessage(other.rules)
                    .ends_with(" cards per player, 2's are not wild, and no Jokers."));
}

// Damage done to a good record of 2 players, 1 pack, 10 cards (S = 11).
struct Damage {
    // apply edits a good record in place to break one rule the reader checks.
    const char* name;
    void (*apply)(std::string& rec);
};

// Writes the byte at a 1-based position, like byteAt.
void setByte(std::string& rec, int pos, int v) {
    rec[static_cast<size_t>(pos - 1)] = static_cast<char>(v);
}
// The deck starts after the 9-byte head and 2 * 11 three-byte slots, at position 10 + 66 = 76.
constexpr int kDeckAt = 10 + 3 * 11 * 2;  // 76

// Each entry breaks a single field or rule, so a reader that lets one check slip fails that entry
// by name.
const Damage kDamages[] = {
    {"cut_in_its_deck", [](std::string& r) { r.resize(150); }},
    {"cut_in_its_scores", [](std::string& r) { r.resize(190); }},
    {"score_beyond_16_bits",
     [](std::string& r) {
         // Player 1's first score word: 42768 - 10000 = 32768.
         setByte(r, kDeckAt + 104, 42768 / 256);
         // Scores start after 52 two-byte deck words, at 76 + 104 = 180.
         setByte(r, kDeckAt + 105, 42768 % 256);
     }},
    {"empty", [](std::string& r) { r.clear(); }},
    {"no_packs", [](std::string& r) { setByte(r, 2, 0); }},
    {"five_packs", [](std::string& r) { setByte(r, 2, 5); }},
    {"one_player", [](std::string& r) { setByte(r, 3, 1); }},
    {"seven_players", [](std::string& r) { setByte(r, 3, 7); }},
    {"two_cards", [](std::string& r) { setByte(r, 4, 2); }},
    {"too_few_packs_for_the_deal", [](std::string& r) { setByte(r, 3, 6); }},
    {"jokers_two", [](std::string& r) { setByte(r, 5, 2); }},
    {"jokers_claimed", [](std::string& r) { setByte(r, 5, 1); }},
    {"twos_claimed", [](std::string& r) { setByte(r, 6, 1); }},
    {"dealer_past_players", [](std::string& r) { setByte(r, 1, 3); }},
    {"slots_too_many", [](std::string& r) { setByte(r, 7, 12); }},
    {"slots_huge", [](std::string& r) { setByte(r, 7, 255); }},
    {"discard_top_out_of_range", [](std::string& r) { setByte(r, 8, 200); }},
    {"discard_empty_but_upcard_in_deck", [](std::string& r) { setByte(r, 8, 53); }},
    {"stock_count_wrong", [](std::string& r) { setByte(r, 9, 30); }},
    {"duplicated_card",
     [](std::string& r) {
         // Player 2's first card copied over player 1's first card.
         for (int b = 0; b < 3; ++b)
             r[static_cast<size_t>(9 + b)] = r[static_cast<size_t>(9 + 33 + b)];
     }},
    {"empty_dealt_slot", [](std::string& r) { setByte(r, 10, 0); }},
    {"card_in_undealt_slot",
     [](std::string& r) {
         // Move player 1's first card into its last slot.
         for (int b = 0; b < 3; ++b) {
             // Index 39 is position 40, player 1's slot 11, which the deal left empty.
             r[static_cast<size_t>(39 + b)] = r[static_cast<size_t>(9 + b)];
             r[static_cast<size_t>(9 + b)] = 0;
         }
     }},
    {"rank_out_of_range", [](std::string& r) { setByte(r, 10, 14); }},
    {"suit_out_of_range", [](std::string& r) { setByte(r, 11, 7); }},
    {"pack_aliasing_another_card", [](std::string& r) { setByte(r, 12, 12); }},
    {"card_between_stock_and_pile",
     [](std::string& r) {
         // Move the top stock card (position 31) up to position 40.
         const int from = kDeckAt + 2 * 30, to = kDeckAt + 2 * 39;
         // From is position 136, deck position 31; to is position 154, deck position 40, past the
         // stock and below the upcard.
         setByte(r, to, r[static_cast<size_t>(from - 1)]);
         setByte(r, to + 1, r[static_cast<size_t>(from)]);
         setByte(r, from, 0);
         setByte(r, from + 1, 0);
     }},
    {"stock_hole", [](std::string& r) { setByte(r, kDeckAt, 0), setByte(r, kDeckAt + 1, 0); }},
    {"foreign_code", [](std::string& r) { setByte(r, kDeckAt, 0x40), setByte(r, kDeckAt + 1, 0); }},
    {"upcard_missing",
     [](std::string& r) { setByte(r, kDeckAt + 102, 0), setByte(r, kDeckAt + 103, 0); }},
};

// Runs the same refusal checks for every kDamages entry, named after it.
class DamagedRecord : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedRecord, IsRefusedAndChangesNothing) {
    DealtHand hand({"damage", 2, 1, 10, 0, 0, 1, 0, 1});
    std::string rec = hand.record();
    // The record is good before the damage, so a refusal after it comes from the damage alone.
    ASSERT_TRUE(parseHandRecord(rec));
    GetParam().apply(rec);
    EXPECT_FALSE(parseHandRecord(rec));

    Settings settings;
    const RuleSettings rulesBefore = settings.rules;
    GameState state(3);
    state.gamePhase = kPhasePlaying;
    // A refused load must leave the settings, the phase and the never-sized deck as they were.
    EXPECT_FALSE(loadHandRecord(rec, state, settings));
    EXPECT_EQ(settings.rules, rulesBefore);
    EXPECT_EQ(state.gamePhase, kPhasePlaying);
    EXPECT_TRUE(state.deck.empty());
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandRecord, UpcardDealtButTheOldZeroSlotMissesTwoCardsIsRefused) {
    // The upcard is dealt and S is 11, so zeroing the last slots already loses the upcard.
    DealtHand hand({"two_missing", 2, 1, 10, 0, 0, 0, 0, 0});
    std::string rec = withZeroLastSlots(hand.record(), hand.state);
    // Losing deck position 1 as well makes two cards missing, and only one can be restored.
    setByte(rec, kDeckAt, 0);  // also lose the bottom stock card
    setByte(rec, kDeckAt + 1, 0);
    EXPECT_FALSE(parseHandRecord(rec));
}

TEST(HandRecord, AFileCutInItsFillerLoadsWithTheMissingBytesAsZero) {
    DealtHand hand({"cut", 2, 1, 10, 0, 0, 1, 0, 1});
    const std::string whole = hand.record();
    // 76 + 104 + 80 - 1 = 259, the last byte of player 2's scores.
    const size_t dataEnd = kDeckAt + 104 + 80 - 1;  // the last byte of the scores
    // Cut at the scores' end, one byte into the filler, or one byte short of 3000, the record
    // still loads with the same deck and scores.
    for (size_t size : {dataEnd, dataEnd + 1, size_t{2999}}) {
        const auto cut = parseHandRecord(whole.substr(0, size));
        ASSERT_TRUE(cut.has_value()) << size;
        EXPECT_EQ(cut->deck, parseHandRecord(whole)->deck);
        EXPECT_EQ(cut->scoreHistory, parseHandRecord(whole)->scoreHistory);
    }
    // One byte more cut reaches the scores and is refused.
    EXPECT_FALSE(parseHandRecord(whole.substr(0, dataEnd - 1)));
}

TEST(HandRecord, LongerFilesAreReadToTheirFirst3000Bytes) {
    DealtHand hand({"long", 4, 2, 7, 0, 0, 1, 0, 0});
    TempFolder folder;
    const fs::path file = folder.path() / "long";
    {
        std::ofstream out(file, std::ios::binary);
        // Writes a full record followed by extra bytes.
        out << hand.record() << "trailing bytes";
    }
    // Only the first 3000 bytes come back, so the trailing text is dropped.
    const std::string bytes = readHandFile(file);
    EXPECT_EQ(bytes, hand.record());
    // A missing file reads as empty.
    EXPECT_TRUE(readHandFile(folder.path() / "missing").empty());
}

TEST(HandRecord, AStateWithoutItsSnapshotIsNotSaved) {
    DealtHand hand({"nosnap", 2, 1, 10, 0, 0, 1, 0, 0});
    // Without its snapshot the state cannot be saved, and no file is created.
    hand.state.handSnapshot.clear();
    TempFolder folder;
    const fs::path file = folder.path() / "never";
    EXPECT_FALSE(saveHandFile(file, hand.state, hand.settings.rules));
    EXPECT_FALSE(fs::exists(file));
    // A state never sized still gives a full-length record, which is refused.
    GameState blank(0);
    // With zero players the record is still 3000 bytes long, but the parser refuses it.
    blank.players = 0;
    const std::string rec = handRecord(blank, Settings{}.rules);
    EXPECT_EQ(rec.size(), 3000u);
    EXPECT_FALSE(parseHandRecord(rec));
}

TEST(HandRecord, TemporaryHandLivesInTheSavedGamesFolder) {
    // The temporary hand sits in the data folder's "saved games" folder under a fixed file name.
    EXPECT_EQ(temporaryHandPath("/data"), fs::path("/data/saved games/zzzqvdtempgame"));
}

// Thousands of random and mutated records: never a crash or a bad read
// (the sanitizer build checks that), and whatever is accepted is a whole
// deal.
TEST(HandRecord, RandomAndMutatedRecordsAreRefusedOrWhole) {
    std::mt19937 gen(20261212);
    std::vector<std::string> seeds;
    for (const DealCase& c : kCases) {
        // Each case is dealt with a fresh seed, and both its current form and its zero-last-slot
        // form are used as seeds.
        DealtHand hand(c, gen());
        seeds.push_back(hand.record());
        seeds.push_back(withZeroLastSlots(hand.record(), hand.state));
    }
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string rec;
        // Kind 0 is random bytes, kind 1 one or two edits within the first 260 bytes, kind 2 one
        // or two edits anywhere, and kind 3 up to twelve edits anywhere.
        const int kind = round % 4;
        if (kind == 0) {
            rec.resize(3000);
            for (char& ch : rec) ch = static_cast<char>(gen() & 0xFF);
            // Give the random record a plausible head now and then.
            if (round % 8 == 0) rec = seeds[gen() % seeds.size()].substr(0, 9) + rec.substr(9);
        } else {
            rec = seeds[gen() % seeds.size()];
            // In kind 3, gen() % 12 gives 0 to 11, so 1 to 12 edits.
            const int edits = 1 + static_cast<int>(gen() % (kind == 3 ? 12 : 2));
            for (int e = 0; e < edits; ++e) {
                const size_t pos = gen() % (kind == 1 ? 260 : rec.size());
                // One edit in three writes a zero, which empties slots and deck positions more
                // often than random bytes would.
                rec[pos] = static_cast<char>(gen() % 3 == 0 ? 0 : gen() & 0xFF);
            }
            // One mutated record in sixteen is also cut to a random shorter length.
            if (gen() % 16 == 0) rec.resize(gen() % rec.size());
        }
        Settings settings;
        GameState state(1);
        const auto loaded = loadHandRecord(rec, state, settings);
        // Refused records need no further check.
        if (!loaded) continue;
        ++accepted;
        SCOPED_TRACE(round);
        expectEveryCardOnce(state, settings.rules);
        // The stock must end below the discard top, and a loaded state must write a full record
        // that parses again.
        EXPECT_LT(state.stockCount, state.discardTop);
        EXPECT_EQ(handRecord(state, settings.rules).size(), 3000u);
        EXPECT_TRUE(parseHandRecord(handRecord(state, settings.rules)));
    }
    // Some mutations only touch scores or the filler and stay loadable.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace rummy
