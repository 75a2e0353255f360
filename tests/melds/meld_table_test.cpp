#include "melds/meld_table.h"

#include "core/cards.h"
#include "meld_fixture.h"
#include "melds/meld_validation.h"

namespace rummy::testing {
namespace {

using MeldTableTest = MeldTest;

TEST_F(MeldTableTest, DiamondsRunInfo) {
    table({",0830;6,0930;6,1030;6#2400"});
    const MeldInfo info = meldInfo(state, rules(), 1);
    EXPECT_EQ(info.cards, 3);
    EXPECT_EQ(info.position, 2400);
    EXPECT_EQ(info.meldType, kMeldSequence);
    EXPECT_EQ(info.lowEnd, 8);
    EXPECT_EQ(info.highEnd, 10);
    EXPECT_EQ(info.suit, 3);
}

TEST_F(MeldTableTest, InfoTypeThreeWithFewerThanTwoNaturals) {
    // One natural card and two wild cards, valued or not: undetermined.
    table({",0830;6,1750;6,1760;6#2400", ",0830;6,0939;6*1750#1300", "   ", "#500"});
    EXPECT_EQ(meldInfo(state, rules(), 1).meldType, kMeldUndetermined);
    EXPECT_EQ(meldInfo(state, rules(), 2).meldType, kMeldUndetermined);
    EXPECT_EQ(meldInfo(state, rules(), 2).cards, 2);
    const MeldInfo blank = meldInfo(state, rules(), 3);
    EXPECT_EQ(blank.cards + blank.position + blank.meldType + blank.suit, 0);
    const MeldInfo open = meldInfo(state, rules(), 4);
    EXPECT_EQ(open.cards, 0);
    EXPECT_EQ(open.position, 500);
    EXPECT_EQ(open.meldType, kMeldInvalid);
}

TEST_F(MeldTableTest, RemovalsAndEmptiedMeldMovesOthersDown) {
    table({",0830;6,0930;6,1030;6#2400", ",0510;1,0610;1,0710;1#3300"});
    removeFromMeld(state, 1, 930);
    EXPECT_EQ(meld(1), ",0830;6,1030;6#2400");
    removeFromMeld(state, 1, 1234);  // not present: unchanged
    EXPECT_EQ(meld(1), ",0830;6,1030;6#2400");
    removeFromMeld(state, 1, 830);
    removeFromMeld(state, 1, 1030);
    EXPECT_EQ(state.meldCount, 1);
    EXPECT_EQ(meld(1), ",0510;1,0610;1,0710;1#3300");
    EXPECT_EQ(meld(2), "");
}

TEST_F(MeldTableTest, RemovingAValuedWildCard) {
    table({",0830;2,0939;2*1750,1030;2#2400", ",0830;2,0939;2*1750,1030;2#2400"});
    removeFromMeld(state, 1, 1750);  // by its wild code: the whole entry
    EXPECT_EQ(meld(1), ",0830;2,1030;2#2400");
    removeFromMeld(state, 2, 939);  // by its represented code: also the whole entry
    EXPECT_EQ(meld(2), ",0830;2,1030;2#2400");
}

TEST_F(MeldTableTest, CreateAndAddCards) {
    const int m = createMeld(state, kUnplacedMeldPosition, 510, 2);
    ASSERT_EQ(m, 1);
    EXPECT_EQ(meld(1), ",0510;2#1111");
    setMeldPosition(state, 1, 2400);
    addCardToMeld(state, 1, 610, 2);                    // a computer player: in front
    addCardToMeld(state, 1, 710, state.humanPlayer());  // the human player: before "#"
    EXPECT_EQ(meld(1), ",0610;2,0510;2,0710;4#2400");
    sortMeld(state, rules(), port, 1, kMeldStringOnly);
    EXPECT_EQ(meld(1), ",0510;2,0610;2,0710;4#2400");
    EXPECT_EQ(createMeld(state, 3300), 2);
    EXPECT_EQ(meld(2), "#3300");

    // The table is full at its capacity.
    while (state.meldCount < state.meldCapacity) createMeld(state, 50, 110, 1);
    EXPECT_EQ(createMeld(state, 50, 110, 1), 0);
}

struct SortCase {
    int aceRun;
    std::string in;
    std::string ranks;
};

TEST_F(MeldTableTest, SortOrderAndAceRotation) {
    const SortCase cases[] = {
        {1, ",1110;1,1750;1,0110;1,1210;1,1310;1#900", "11 12 13 1 17"},
        {0, ",1110;1,1750;1,0110;1,1210;1,1310;1#900", "1 11 12 13 17"},
        {2, ",1110;1,1750;1,0110;1,1210;1,1310;1#900", "11 12 13 1 17"},
        // A, 2, J, Q, K becomes J, Q, K, A, 2 with run-around; aceRun 2 moves the ace alone.
        {1, ",0210;1,1310;1,0110;1,1110;1,1210;1#900", "11 12 13 1 2"},
        {2, ",0210;1,1310;1,0110;1,1110;1,1210;1#900", "2 11 12 13 1"},
        // A, 2 and J, Q with one wild card: the wild card reaches the King.
        {1, ",1210;1,0210;1,1760;1,0110;1,1110;1#900", "11 12 1 2 17"},
        // ... but a gap of one rank below the block uses it up.
        {1, ",1210;1,0310;1,1760;1,0110;1,1110;1#900", "1 3 11 12 17"},
        // A gap too wide ends the block at once: the ace alone goes behind.
        {1, ",1210;1,0410;1,1760;1,0110;1,1110;1#900", "4 11 12 1 17"},
        // A complete A..K stays as it is.
        {1,
         ",1310;1,0110;1,0210;1,0310;1,0410;1,0510;1,0610;1,0710;1,0810;1,0910;1,1010;1,1110;1,"
         "1210;1#900",
         "1 2 3 4 5 6 7 8 9 10 11 12 13"},
        // Equal ranks keep their order; a valued wild sorts by its represented rank.
        {0, ",0840;1,0820;2,0859;3*1750,0810;4#900", "8 8 8 8"},
        {0, ",0740;1,1750;1,0649;1*1760,0540;1#900", "5 6 7 17"},
    };
    for (const SortCase& c : cases) {
        rules().aceRun = c.aceRun;
        std::string s = c.in;
        sortMeldString(s, rules());
        EXPECT_EQ(ranksOf(s), c.ranks) << c.in << " aceRun " << c.aceRun;
    }
    rules().aceRun = 1;
    table({",1110;1,1750;1,0110;1,1210;1,1310;1#900"});
    sortMeld(state, rules(), port, 1, kMeldStringOnly);
    EXPECT_EQ(meld(1), ",1110;1,1210;1,1310;1,0110;1,1750;1#900");
    std::string equal = ",0840;1,0820;2,0859;3*1750,0810;4#900";
    sortMeldString(equal, rules());
    EXPECT_EQ(equal, ",0840;1,0820;2,0859;3*1750,0810;4#900");
    // Cards that move pass only higher ranks: equal ranks keep their order
    // around them, and the position after "#" stays.
    std::string mixed = ",0840;1,0320;2,0859;3*1750,0310;4#900";
    sortMeldString(mixed, rules());
    EXPECT_EQ(mixed, ",0320;2,0310;4,0840;1,0859;3*1750#900");
}

TEST_F(MeldTableTest, MeldPointsByOwnerAndWildValue) {
    // King and Queen of Hearts by player 2, a joker standing for the Jack by player 3.
    const std::string m = ",1149;3*1750,1240;2,1340;2#900";
    struct {
        int wildAsReplaced, wildCardValue, player, points;
    } cases[] = {{1, 0, 2, 20}, {0, 0, 2, 20}, {1, 0, 3, 10}, {0, 0, 3, 15},
                 {0, 1, 3, 25}, {0, 2, 3, 0},  {1, 1, 1, 0}};
    for (const auto& c : cases) {
        rules().wildAsReplaced = c.wildAsReplaced;
        rules().wildCardValue = c.wildCardValue;
        table({m});
        EXPECT_EQ(meldPoints(state, rules(), 1, c.player), c.points)
            << c.wildAsReplaced << c.wildCardValue << " player " << c.player;
    }
    // Aces and small cards follow the card points.
    rules().aceValue = 2;
    rules().smallCardsFive = 1;
    table({",0110;1,0210;1,0310;1#900"});
    EXPECT_EQ(meldPoints(state, rules(), 1, 1), 25);
}

TEST_F(MeldTableTest, MeldPointsValuesAnUnvaluedWildOnce) {
    rules().wildAsReplaced = 1;
    rules().wildCardValue = 1;
    table({",0540;2,1750;3,0740;2#900", ",1750;3,1760;3#900"});
    EXPECT_EQ(meldPoints(state, rules(), 1, 3), 6);        // the joker became the 6
    EXPECT_EQ(meld(1), ",0540;2,0740;2,0649;3*1750#900");  // valued where it stood
    EXPECT_EQ(meldPoints(state, rules(), 2, 3), 50);       // cannot be valued: own points
}

TEST_F(MeldTableTest, FirstMeldValueSumsEveryMeld) {
    table({",1040;2,1140;2,1240;2#900", ",0510;2,0520;2,0530;1#1800"});
    EXPECT_EQ(firstMeldValue(state, rules(), 2), 40);
    EXPECT_FALSE(firstMeld51Met(state, rules(), 2));
    table({",1040;2,1140;2,1240;2#900", ",1310;2,1320;2,1330;2#1800"});
    EXPECT_TRUE(firstMeld51Met(state, rules(), 2));
    EXPECT_TRUE(twoSeriesMet(2, 1));
    EXPECT_FALSE(twoSeriesMet(2, 0));
    EXPECT_FALSE(twoSeriesMet(1, 1));
}

// Records what the meld display asks of the table.
class RecordingTable : public HeadlessTable {
  public:
    struct Placed {
        int control, left, top;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> placed;
    std::vector<int> fronted;
    std::vector<Placed> glided;
    void placeCard(int control, int left, int top) override {
        placed.push_back({control, left, top});
    }
    void bringToFront(int control) override { fronted.push_back(control); }
    void glideCard(int control, int left, int top, int) override {
        glided.push_back({control, left, top});
    }
};

TEST_F(MeldTableTest, DisplayModesPlaceAndRaiseCards) {
    RecordingTable shown;
    const bool jokers = true;
    table({",0540;1,0649;1*1750,0740;1#2400"});
    const int five = cardImageIndex(5, 4, 0, jokers);
    const int joker = cardImageIndex(17, 5, 0, jokers);
    const int seven = cardImageIndex(7, 4, 0, jokers);
    sortMeld(state, rules(), shown, 1, kMeldLayOut);
    const int top = state.layout.meldAreaTop;
    EXPECT_EQ(shown.placed,
              (std::vector<RecordingTable::Placed>{
                  {five, 2400, top + 50}, {joker, 2400, top + 200}, {seven, 2400, top + 350}}));
    EXPECT_EQ(shown.fronted, (std::vector<int>{five, joker, seven}));

    shown.placed.clear();
    shown.fronted.clear();
    sortMeld(state, rules(), shown, 1, kMeldToFront);
    EXPECT_TRUE(shown.placed.empty());
    EXPECT_EQ(shown.fronted.size(), 3u);
    shown.fronted.clear();
    sortMeld(state, rules(), shown, 1, kMeldStringOnly);
    EXPECT_TRUE(shown.fronted.empty());
}

TEST_F(MeldTableTest, ColumnCompressionWhenTheTableIsCrowded) {
    // Eleven melds in columns of 895 twips: (11 + 0.3) * 895 >= 9600 - 300.
    state.meldCount = 0;
    for (int i = 0; i < 11; ++i)
        state.meldTable[static_cast<size_t>(++state.meldCount)] =
            meldOf({{510 + 10 * (i % 4), 1}}, 50 + 895 * i);
    RecordingTable shown;
    const int shift = sortMeld(state, rules(), shown, 11, kMeldLayOut);
    // s = CInt((9000 + 795 - 9600 + 250) / 10) = CInt(44.5) = 44; meld 11 stood in column 10.
    // The second round gives CInt(0.5) = 0 and ends.
    EXPECT_EQ(state.layout.meldColumnWidth, 895 - 44);
    EXPECT_EQ(shift, 440);
    EXPECT_EQ(meldPosition(meld(11)), 9000 - 440);
    EXPECT_EQ(meldPosition(meld(1)), 50);
    EXPECT_EQ(meldPosition(meld(2)), 945 - 44);
    EXPECT_EQ(shown.placed.back().left, 9000 - 440);

    // Melds all in the first column would need a negative shift: nothing moves.
    for (int i = 1; i <= 11; ++i) setMeldPosition(state, i, 50);
    state.layout.meldColumnWidth = 895;
    EXPECT_EQ(sortMeld(state, rules(), shown, 3, kMeldLayOut), 0);
    EXPECT_EQ(state.layout.meldColumnWidth, 895);
}

}  // namespace
}  // namespace rummy::testing
