/*
 * Checks validateMeld, validateMeldString and valueWildCards against melds that the fixture's
 * table() loads as strings. The table-driven tests set the aceRun and seriesDifferentSuits rule
 * fields before loading each meld, so every row runs under its own rules. Validation is judged by
 * the returned type and by the low and high ends written back through reference arguments. Valuing
 * is judged by comparing the whole rewritten meld string, which covers both the code a wild card
 * took and where its entry ends up. The last tests join the two steps and check that lay-out mode
 * only moves cards when a wild card is present.
 */
#include "melds/meld_validation.h"

#include "meld_fixture.h"
#include "melds/meld_table.h"

namespace rummy::testing {
namespace {

using MeldValidationTest = MeldTest;

// One validation row: a label for failure messages, the two rule settings, the partial flag passed
// to validateMeld, the meld string, and the expected type and ends as plain numbers.
struct ValidateCase {
    const char* what;
    int aceRun;
    int seriesDifferentSuits;
    bool partial;
    std::string meld;
    int type, low, high;
};

// Rows pair the same cards under different rules: "K A 2" is accepted only with aceRun 1, where it
// reports low 13 and high 2 because the run wraps past the King.
TEST_F(MeldValidationTest, ValidateMeldCases) {
    const ValidateCase cases[] = {
        {"7S 7H 7D group", 0, 0, false, ",0710;1,0740;1,0730;1#900", 1, 7, 7},
        {"9H 9H 9C allowed", 0, 0, false, ",0940;1,0941;1,0920;1#900", 1, 9, 9},
        {"9H 9H 9C different suits", 0, 1, false, ",0940;1,0941;1,0920;1#900", 0, 9, 9},
        {"jokers exempt", 0, 1, false, ",0940;1,0920;1,1750;1,1751;1#900", 1, 9, 9},
        {"valued jokers exempt", 0, 1, false, ",0940;1,0959;1*1750,0959;1*1751#900", 1, 9, 9},
        {"wild two keeps its suit", 0, 1, false, ",0940;1,0920;1,1745;1#900", 0, 9, 9},
        {"5H 6H 7H", 0, 0, false, ",0540;1,0640;1,0740;1#900", 2, 5, 7},
        {"5H 6H 7C", 0, 0, false, ",0540;1,0640;1,0720;1#900", 0, 5, 6},
        {"5H 6H short", 0, 0, false, ",0540;1,0640;1#900", 0, 5, 6},
        {"5H 6H partial", 0, 0, true, ",0540;1,0640;1#900", 2, 5, 6},
        {"one card", 0, 0, true, ",0540;1#900", 0, 5, 5},
        {"Q K A aceRun 0", 0, 0, false, ",1210;1,1310;1,0110;1#900", 0, 1, 1},
        {"Q K A aceRun 1", 1, 0, false, ",1210;1,1310;1,0110;1#900", 2, 12, 1},
        {"Q K A aceRun 2", 2, 0, false, ",1210;1,1310;1,0110;1#900", 2, 12, 20},
        {"K A 2 aceRun 0", 0, 0, false, ",1310;1,0110;1,0210;1#900", 0, 1, 2},
        {"K A 2 aceRun 1", 1, 0, false, ",1310;1,0110;1,0210;1#900", 2, 13, 2},
        {"K A 2 aceRun 2", 2, 0, false, ",1310;1,0110;1,0210;1#900", 0, 2, 2},
        {"A 2 3 aceRun 2", 2, 0, false, ",0310;1,0110;1,0210;1#900", 2, 1, 3},
        {"valued run", 0, 0, false, ",0540;1,0649;1*1750,0740;1#900", 2, 5, 7},
        {"unvalued wild in a run is skipped", 0, 0, false, ",0540;1,0640;1,0740;1,1750;1#900", 2, 5,
         7},
        {"unvalued wild in a gap", 0, 0, false, ",0540;1,1750;1,0740;1#900", 0, 5, 5},
        {"group then other rank", 0, 0, false, ",0540;1,0520;1,0640;1#900", 0, 5, 5},
        {"all wild", 0, 0, false, ",1750;1,1760;1,1751;1#900", 1, 17, 17},
        {"J Q K wild-Ace aceRun 1", 1, 0, false, ",1130;1,1230;1,1330;1,0139;1*1750#900", 2, 11, 1},
        {"empty", 0, 0, true, "#900", 0, 0, 0},
    };
    for (const ValidateCase& c : cases) {
        rules().aceRun = c.aceRun;
        rules().seriesDifferentSuits = c.seriesDifferentSuits;
        table({c.meld});
        // The -1 starting values mean a call that leaves the ends unwritten cannot pass a row by
        // accident.
        int low = -1, high = -1;
        const int type = validateMeld(state, rules(), 1, low, high, c.partial);
        EXPECT_EQ(type, c.type) << c.what;
        // Ends are compared only for an accepted meld, so the low and high columns of rows
        // expecting 0 are never checked.
        if (type != 0) {
            EXPECT_EQ(low, c.low) << c.what;
            EXPECT_EQ(high, c.high) << c.what;
        }
    }
}

TEST_F(MeldValidationTest, LongRunAroundUnderAceRunOne) {
    // Fourteen cards of Spades from 5 round the corner to 5 again (two packs).
    rules().aceRun = 1;
    std::string s;
    // Worked codes: i = 0 gives (4 % 13 + 1) * 100 + 10 = 510, i = 8 gives 1310, and from i = 9 on
    // the extra 1 marks the second pack, so i = 9 gives 111 and i = 13 gives 511.
    for (int i = 0; i < 14; ++i) appendEntry(s, ((4 + i) % 13 + 1) * 100 + 10 + (i >= 9), 1);
    s += "#900";
    ASSERT_GT(s.size(), 97u);
    int low = 0, high = 0;
    // The same low and high variables serve both calls, because only the returned type is asserted
    // here.
    EXPECT_EQ(validateMeldString(s, rules(), low, high, false), kMeldSequence);
    rules().aceRun = 0;
    // Without aceRun 1 the ranks cannot continue from the King to the Ace, so the fourteen cards
    // no longer form a run.
    EXPECT_EQ(validateMeldString(s, rules(), low, high, false), kMeldInvalid);
}

struct WildCase {
    const char* what;
    int aceRun;
    std::string in;
    std::string out;
};

// In the expected strings, each wild card that gets a value moves to the end of the meld with its
// represented code and a "*" before its own code; a wild card with no legal place keeps its
// original entry.
TEST_F(MeldValidationTest, ValueWildCardsCases) {
    const WildCase cases[] = {
        {"5H joker 7H", 0, ",0540;3,1750;2,0740;3#900", ",0540;3,0740;3,0649;2*1750#900"},
        {"JD QD KD joker aceRun 0", 0, ",1130;1,1230;1,1330;1,1750;1#900",
         ",1130;1,1230;1,1330;1,1039;1*1750#900"},
        {"JD QD KD joker aceRun 1", 1, ",1130;1,1230;1,1330;1,1750;1#900",
         ",1130;1,1230;1,1330;1,0139;1*1750#900"},
        {"JD QD KD joker aceRun 2", 2, ",1130;1,1230;1,1330;1,1750;1#900",
         ",1130;1,1230;1,1330;1,0139;1*1750#900"},
        {"8C 8H joker", 0, ",0820;1,0840;1,1751;2#900", ",0820;1,0840;1,0859;2*1751#900"},
        {"wild two in a group keeps its suit", 0, ",0820;1,0840;1,1725;2#900",
         ",0820;1,0840;1,0829;2*1725#900"},
        {"only wild cards", 0, ",1750;1,1760;1#900", ",1750;1,1760;1#900"},
        {"valued wilds alone lose their value", 0, ",0539;1*1750,0639;1*1760#900",
         ",1750;1,1760;1#900"},
        {"a lone wild card", 0, ",1750;1#900", ",1750;1#900"},
        {"no wild card", 0, ",0740;1,0540;1#900", ",0740;1,0540;1#900"},
        {"two gaps", 0, ",0310;1,1750;1,0510;1,1760;1,0710;1#900",
         ",0310;1,0419;1*1750,0510;1,0710;1,0619;1*1760#900"},
        {"revalued after a lay-off", 0, ",0540;1,0649;1*1750,0740;1,0640;2#900",
         ",0540;1,0640;2,0740;1,0849;1*1750#900"},
        {"Q K A joker aceRun 2", 2, ",1210;1,1310;1,0110;1,1750;1#900",
         ",1210;1,1310;1,0110;1,1119;1*1750#900"},
        // No legal place: the wild card stays unvalued instead of becoming rank 0.
        {"A..K joker aceRun 0", 0,
         ",0110;1,0210;1,0310;1,0410;1,0510;1,0610;1,0710;1,0810;1,0910;1,1010;1,1110;1,1210;1,"
         "1310;1,1750;1#900",
         ",0110;1,0210;1,0310;1,0410;1,0510;1,0610;1,0710;1,0810;1,0910;1,1010;1,1110;1,1210;1,"
         "1310;1,1750;1#900"},
        {"ace-high run from an Ace aceRun 2", 2,
         ",0110;1,0210;1,0310;1,0410;1,0510;1,0610;1,0710;1,0810;1,0910;1,1010;1,1110;1,1210;1,"
         "1310;1,0111;1,1750;1#900",
         ",0111;1,0210;1,0310;1,0410;1,0510;1,0610;1,0710;1,0810;1,0910;1,1010;1,1110;1,1210;1,"
         "1310;1,0110;1,1750;1#900"},
    };
    // Mode 2 values each wild card where it stands after the last ordering:
    // the string is in order again only after a sortMeld.
    for (const WildCase& c : cases) {
        // Only aceRun varies between rows, and table() replaces meld 1, so no row sees the value
        // given in an earlier row.
        rules().aceRun = c.aceRun;
        table({c.in});
        valueWildCards(state, rules(), port, 1, kMeldStringOnly);
        EXPECT_EQ(meld(1), c.out) << c.what;
    }
}

// The string written by valueWildCards is passed straight to validateMeld, so a represented code
// it writes must be one that validation reads as the missing card.
TEST_F(MeldValidationTest, ValuedMeldsValidate) {
    table({",0540;3,1750;2,0740;3#900"});
    valueWildCards(state, rules(), port, 1, kMeldStringOnly);
    int low = 0, high = 0;
    EXPECT_EQ(validateMeld(state, rules(), 1, low, high, false), kMeldSequence);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 7);
    table({",0820;1,0840;1,1751;2#900"});
    valueWildCards(state, rules(), port, 1, kMeldStringOnly);
    // Only the type is checked for the group, because low and high still hold the run's values
    // unless validateMeld overwrites them.
    EXPECT_EQ(validateMeld(state, rules(), 1, low, high, false), kMeldGroup);
}

TEST_F(MeldValidationTest, AceRunOneRetryOnlyForWildCardsThatHadValues) {
    // 5, 7, 9, J of Spades and two wild cards that already had values: the
    // first pass (6 and 8) leaves the meld invalid, so up to two retries put
    // the first one, then both, above the highest natural card before the
    // first wild card (5): 6, then 6 and 7.
    rules().aceRun = 1;
    // Both wild cards start out valued, as 8 and 10, and so qualify for the retry.
    table({",0510;1,0710;1,0910;1,1110;1,0819;1*1750,1019;1*1751#900"});
    valueWildCards(state, rules(), port, 1, kMeldStringOnly);
    // After the retry each wild card sits in rank order among the naturals: the joker 1750 becomes
    // a 6 after the 5, and 1751 becomes a 7 after the natural 7.
    EXPECT_EQ(meld(1), ",0510;1,0619;1*1750,0710;1,0719;1*1751,0910;1,1110;1#900");
    // The same cards with wild cards never valued: the first pass alone.
    table({",0510;1,0710;1,0910;1,1110;1,1750;1,1751;1#900"});
    valueWildCards(state, rules(), port, 1, kMeldStringOnly);
    // The second wild card keeps the 8 from the first pass and is left at the end of the string.
    EXPECT_EQ(meld(1), ",0510;1,0619;1*1750,0710;1,0910;1,1110;1,0819;1*1751#900");
    // Under aceRun 0 there is no retry either.
    rules().aceRun = 0;
    table({",0510;1,0710;1,0910;1,1110;1,0819;1*1750,1019;1*1751#900"});
    valueWildCards(state, rules(), port, 1, kMeldStringOnly);
    EXPECT_EQ(meld(1), ",0510;1,0619;1*1750,0710;1,0910;1,1110;1,0819;1*1751#900");
}

TEST_F(MeldValidationTest, ModeZeroLaysTheMeldOutOnlyWithWildCards) {
    // Counts placeCard calls, which is the only part of the display the test inspects.
    struct Counting : HeadlessTable {
        int placed = 0;
        void placeCard(int, int, int) override { ++placed; }
    } shown;
    table({",0540;3,0640;3,0740;3#900", ",0540;3,1750;3,0740;3#900"});
    // Meld 1 holds no wild card, so nothing is valued and no card is placed.
    valueWildCards(state, rules(), shown, 1, kMeldLayOut);
    EXPECT_EQ(shown.placed, 0);
    valueWildCards(state, rules(), shown, 2, kMeldLayOut);
    // With a wild card, all three cards of the meld are placed: one call per card.
    EXPECT_EQ(shown.placed, 3);
}

}  // namespace
}  // namespace rummy::testing
