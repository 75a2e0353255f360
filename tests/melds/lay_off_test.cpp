/*
 * Tests laying a card off onto a meld and swapping a hand card for a meld's wild card, by
 * comparing meld strings, hand slots, table calls and the move history. LayOffTest adds a direct
 * slot writer to the meld fixture. WatchingTable counts every card-image call and records glides,
 * so the string-only swap path (no calls) can be told apart from the animated one (glides, a
 * scroll message and two move entries). Each test sets melds with table(), gives cards, then calls
 * layOffCard or swapForWild and checks the results.
 */
#include "melds/lay_off.h"

#include "core/cards.h"
#include "meld_fixture.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"

namespace rummy::testing {
namespace {

// give writes rank, suit and pack straight into one hand slot, with no move recorded and no card
// shown.
class LayOffTest : public MeldTest {
  protected:
    void give(int player, int slot, int rank, int suit, int pack) {
        state.handRank(player, slot) = static_cast<std::int16_t>(rank);
        state.handSuit(player, slot) = static_cast<std::int16_t>(suit);
        state.handPack(player, slot) = static_cast<std::int16_t>(pack);
    }
};

// Remembers glides and scroll messages.
class WatchingTable : public HeadlessTable {
  public:
    // One glideCard call: control, left and top. The duration argument is dropped, so comparisons
    // ignore timing.
    struct Glide {
        int control, left, top;
        bool operator==(const Glide&) const = default;
    };
    std::vector<Glide> glides;
    // Counts every placeCard, bringToFront and glideCard call, so a zero proves the call touched
    // no card image.
    int calls = 0;
    // Keeps scroll messages in log, which the animated swap test reads for its announcement.
    WatchingTable() { keepLog = true; }
    void placeCard(int, int, int) override { ++calls; }
    void bringToFront(int) override { ++calls; }
    void glideCard(int control, int left, int top, int) override {
        ++calls;
        glides.push_back({control, left, top});
    }
    // Every hand slot answers (4200, 6000), so the wild card's glide back to the hand has a known
    // target.
    TablePoint handCardPosition(int, int) override { return {4200, 6000}; }
};

// Laying off the natural 640 displaces the wild card, which then stands for the 8 at the top. The
// laid card carries owner 2, so the meld's high end becomes 8.
TEST_F(LayOffTest, LayingOffRevaluesAndSorts) {
    table({",0540;1,0649;1*1750,0740;1#900"});
    layOffCard(state, rules(), port, 2, 1, 640, kMeldStringOnly);  // the real 6 of Hearts
    EXPECT_EQ(meld(1), ",0540;1,0640;2,0740;1,0849;1*1750#900");
    int low = 0, high = 0;
    EXPECT_EQ(validateMeld(state, rules(), 1, low, high, false), kMeldSequence);
    EXPECT_EQ(high, 8);

    table({",1010;1,1110;1,1210;1#900"});
    layOffCard(state, rules(), port, state.humanPlayer(), 1, 1310, kMeldStringOnly);
    EXPECT_EQ(meld(1), ",1010;1,1110;1,1210;1,1310;4#900");
    EXPECT_EQ(meldPoints(state, rules(), 1, state.humanPlayer()), 10);
}

// natural packs rank, suit and pack into one code (rank*100 + suit*10 + pack), split again by
// codeRank, codeSuit and codePack.
struct SwapCase {
    const char* what;
    std::string before;
    int natural;  // rank, suit, pack as a code
    std::string after;
};

// In the low-end case, the natural 8 does not take the 5's place. It extends the run at the top,
// and the string is re-sorted to 6 7 8 with owner 2 on the new card.
TEST_F(LayOffTest, SwapWithoutAnimationChangesStringsOnly) {
    const SwapCase cases[] = {
        {"joker in the middle", ",0510;1,0619;1*1750,0710;1#2400", 611,
         ",0510;1,0611;2,0710;1#2400"},
        {"joker at the low end", ",0519;1*1750,0610;1,0710;1#2400", 810,
         ",0610;1,0710;1,0810;2#2400"},
    };
    for (const SwapCase& c : cases) {
        WatchingTable shown;
        table({c.before});
        give(2, 3, codeRank(c.natural), codeSuit(c.natural), codePack(c.natural));
        EXPECT_EQ(swapForWild(state, rules(), shown, 2, 3, 1, 1750, false), 1) << c.what;
        EXPECT_EQ(meld(1), c.after) << c.what;
        // The slot now holds the wild card 1750 split as rank 17, suit 5, pack 0.
        EXPECT_EQ(state.handRank(2, 3), 17);
        EXPECT_EQ(state.handSuit(2, 3), 5);
        EXPECT_EQ(state.handPack(2, 3), 0);
        EXPECT_EQ(shown.calls, 0) << c.what;
        EXPECT_TRUE(shown.log.empty());
        EXPECT_EQ(state.cardsPlayedCounter, 0);
    }
    // The swapping player's points include the natural card at its own value.
    table({",0510;1,0619;1*1750,0710;1#2400"});
    // smallCardsFive is set only after the swap, so meldPoints reads the rule when it is called.
    // Player 2's one card, the 6, then counts 5.
    give(2, 3, 6, 1, 1);
    swapForWild(state, rules(), port, 2, 3, 1, 1750, false);
    rules().smallCardsFive = 1;
    EXPECT_EQ(meldPoints(state, rules(), 1, 2), 5);
}

TEST_F(LayOffTest, AnimatedSwapGlidesAnnouncesAndRecords) {
    WatchingTable shown;
    table({",0510;1,0619;1*1750,0710;1#2400"});
    give(2, 3, 6, 1, 1);
    // The six glides to the meld's column and the joker glides to the fixed hand position. Both
    // move entries pair meld 1 with player 2's slot 3, encoded as player + 100*slot, in opposite
    // roles.
    ASSERT_EQ(swapForWild(state, rules(), shown, 2, 3, 1, 1750, true), 1);
    const int six = cardImageIndex(6, 1, 1, true);
    const int joker = cardImageIndex(17, 5, 0, true);
    const int top = state.layout.meldAreaTop;
    ASSERT_EQ(shown.glides.size(), 2u);
    EXPECT_EQ(shown.glides[0], (WatchingTable::Glide{six, 2400, top + 50 + 3 * 150}));
    EXPECT_EQ(shown.glides[1], (WatchingTable::Glide{joker, 4200, 6000}));
    ASSERT_EQ(shown.log.size(), 1u);
    EXPECT_EQ(shown.log[0].text,
              "Gandalf has chosen\r\n to swap a card\r\n    for the Melded\r\n     Wild Card.");
    ASSERT_EQ(state.cardsPlayedCounter, 2);
    const MoveEntry& in = state.moveHistory[1];
    EXPECT_EQ(in, (MoveEntry{six, kPlaceMeld + 100 * 1, 2 + 100 * 3, 2400, top + 500}));
    const MoveEntry& out = state.moveHistory[2];
    EXPECT_EQ(out, (MoveEntry{joker, 2 + 100 * 3, kPlaceMeld + 100 * 1, 2400, top + 200}));
    EXPECT_EQ(meld(1), ",0510;1,0611;2,0710;1#2400");
}

// The calls run in turn on one state. Each refusal returns 0, and the final checks show that none
// of them changed the meld or the hand.
TEST_F(LayOffTest, SwapRefusesWhatItCannotDo) {
    table({",0510;1,0619;1*1750,0710;1#2400"});
    give(2, 3, 6, 1, 1);
    give(2, 4, 0, 0, 0);
    EXPECT_EQ(swapForWild(state, rules(), port, 2, 3, 1, 1751, false), 0);  // not in the meld
    EXPECT_EQ(swapForWild(state, rules(), port, 2, 4, 1, 1750, false), 0);  // empty slot
    EXPECT_EQ(swapForWild(state, rules(), port, 2, 3, 2, 1750, false), 0);  // no such meld
    EXPECT_EQ(swapForWild(state, rules(), port, 9, 3, 1, 1750, false), 0);  // no such player
    EXPECT_EQ(meld(1), ",0510;1,0619;1*1750,0710;1#2400");
    EXPECT_EQ(state.handRank(2, 3), 6);
}

}  // namespace
}  // namespace rummy::testing
