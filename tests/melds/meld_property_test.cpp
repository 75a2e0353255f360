// Random melds built from legal patterns, and damaged meld strings.
#include <algorithm>
#include <random>
#include <vector>

#include "meld_fixture.h"
#include "melds/lay_off.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"

namespace rummy::testing {
namespace {

// A meld a generator built, with the type, low rank and high rank that validation must report for
// it.
struct Pattern {
    std::vector<int> codes;  // in meld order; wild cards as 17xx
    int type, low, high;
};

// Draws uniformly from lo to hi, both inclusive.
int pick(std::mt19937& g, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(g);
}

// A group of rank r: three or four natural cards of different suits, or with
// up to two jokers.
Pattern makeGroup(std::mt19937& g) {
    // Naturals take distinct suits from the shuffled list. wilds = max(0..2, 3 - naturals) keeps
    // at least three cards: with 2 naturals and a draw of 0 wilds, max(0, 1) gives one wild. Wild
    // codes use suit fields 5 and 6 with pack 0 or 1, as in 1750 or 1761.
    Pattern p;
    const int r = pick(g, 1, 13);
    std::vector<int> suits = {1, 2, 3, 4};
    std::shuffle(suits.begin(), suits.end(), g);
    const int naturals = pick(g, 2, 4);
    const int wilds = std::max(pick(g, 0, 2), 3 - naturals);
    for (int i = 0; i < naturals; ++i) p.codes.push_back(r * 100 + suits[i] * 10 + pick(g, 0, 1));
    for (int i = 0; i < wilds; ++i) p.codes.push_back(1700 + (5 + i) * 10 + pick(g, 0, 1));
    p.type = kMeldGroup;
    p.low = p.high = r;
    return p;
}

// A run of one suit; wild cards stand only inside it, so its ends are fixed.
Pattern makeRun(std::mt19937& g, int aceRun) {
    // Each aceRun value bounds start differently. With aceRun 0, start is at most 14 - n, so the
    // run ends at 13 or below. With aceRun 1, any start from 1 to 13 may wrap past the king. With
    // aceRun 2, start is at most 15 - n, so the last rank may be 14. Only the inner indices 1..n-2
    // can become wild cards.
    Pattern p;
    const int n = pick(g, 3, 8);
    int start = 0;
    if (aceRun == 0) start = pick(g, 1, 14 - n);
    if (aceRun == 1) start = pick(g, 1, 13);
    if (aceRun == 2) start = pick(g, 1, 15 - n);
    const int suit = pick(g, 1, 4);
    std::vector<int> inner;
    for (int i = 1; i < n - 1; ++i) inner.push_back(i);
    std::shuffle(inner.begin(), inner.end(), g);
    const int wilds = pick(g, 0, std::min<int>(2, static_cast<int>(inner.size())));
    inner.resize(static_cast<size_t>(wilds));
    int wildNo = 0;
    for (int i = 0; i < n; ++i) {
        if (std::find(inner.begin(), inner.end(), i) != inner.end()) {
            p.codes.push_back(1700 + (5 + wildNo++) * 10 + pick(g, 0, 1));
            continue;
        }
        // Wraps ranks into 1..13. For example, start 12 with n 4 gives 12, 13, 1, 2.
        const int rank = (start - 1 + i) % 13 + 1;
        p.codes.push_back(rank * 100 + suit * 10 + pick(g, 0, 1));
    }
    p.type = kMeldSequence;
    p.low = start;
    const int last = start + n - 1;
    // With aceRun 2 and a last rank of 14, the expected high is kClosedAboveAce. Otherwise last is
    // folded into 1..13: the wrapped run 12..15 expects high (15-1)%13+1 = 2, while low stays at
    // start.
    p.high = aceRun == 2 && last == 14 ? kClosedAboveAce : (last - 1) % 13 + 1;
    return p;
}

// Every card gets owner 1 and position 900, so only card order and codes differ between strings.
std::string meldString(const std::vector<int>& codes) {
    std::string s;
    for (int c : codes) appendEntry(s, c, 1);
    return s + "#900";
}

// The physical cards of a meld, sorted: what no operation may change.
std::vector<int> cardsOf(const std::string& s) {
    // Reads each entry's physical card code and sorts them, so re-ordering and revaluing wild
    // cards leave the result the same.
    std::vector<int> out;
    const MeldEntries e(s);
    for (int k = 0; k < e.count; ++k) out.push_back(entryCardCode(s, e.at(k)));
    std::sort(out.begin(), out.end());
    return out;
}

// Every represented rank written into the string lies in 1..13.
bool valuedRanksInPlay(const std::string& s) {
    // For each star, reads the two digits six and five places before it, which are the rank field
    // of the entry it ends (",0519;1*" has the star at 7 and "05" at 1 and 2). A star before index
    // 7 has no full entry ahead of it and fails.
    for (size_t star = s.find('*'); star != std::string::npos; star = s.find('*', star + 1)) {
        if (star < 7) return false;
        const int rank = (s[star - 6] - '0') * 10 + (s[star - 5] - '0');
        if (rank < 1 || rank > 13) return false;
    }
    return true;
}

struct Verdict {
    int type, low, high;
    bool operator==(const Verdict&) const = default;
};

// Takes the string by value, values its wild cards, then validates the valued copy and reports
// type, low and high together.
Verdict judge(std::string s, const RuleSettings& rules) {
    valueWildCardsString(s, rules);
    Verdict v{};
    v.type = validateMeldString(s, rules, v.low, v.high, false);
    return v;
}

// A fixed seed makes failures repeat. One pattern in three is a group, and each must give the same
// verdict as built and after shuffling, so validation may not depend on entry order.
TEST(MeldProperty, LegalPatternsValidateWhateverTheirOrder) {
    std::mt19937 g(20261212);
    for (int aceRun = 0; aceRun <= 2; ++aceRun) {
        RuleSettings rules;
        rules.aceRun = aceRun;
        for (int i = 0; i < 1500; ++i) {
            Pattern p = i % 3 == 0 ? makeGroup(g) : makeRun(g, aceRun);
            const std::string built = meldString(p.codes);
            const Verdict expected{p.type, p.low, p.high};
            ASSERT_EQ(judge(built, rules), expected) << built << " aceRun " << aceRun;
            std::shuffle(p.codes.begin(), p.codes.end(), g);
            const std::string shuffled = meldString(p.codes);
            ASSERT_EQ(judge(shuffled, rules), expected) << shuffled << " aceRun " << aceRun;
        }
    }
}

// start ends at 11 so start+2 stays a real rank. Two natural cards of one suit with a gap, in
// either order, must be invalid under every aceRun.
TEST(MeldProperty, ARunWithoutItsMiddleCardIsInvalid) {
    std::mt19937 g(7);
    for (int aceRun = 0; aceRun <= 2; ++aceRun) {
        RuleSettings rules;
        rules.aceRun = aceRun;
        for (int i = 0; i < 500; ++i) {
            const int start = pick(g, 1, 11);
            const int suit = pick(g, 1, 4);
            std::vector<int> codes = {start * 100 + suit * 10, (start + 2) * 100 + suit * 10};
            if (g() % 2) std::swap(codes[0], codes[1]);
            std::string s = meldString(codes);
            int low = 0, high = 0;
            ASSERT_EQ(validateMeldString(s, rules, low, high, true), kMeldInvalid) << s;
        }
    }
}

// Builds random strings, legal or not, from 1 to 15 entries. About one entry in four is a wild
// card with suit field 1..6 and pack field 0..8; the naturals mostly share one suit.
TEST(MeldProperty, ValueWildCardsKeepsTheCardsAndWritesOnlyRealRanks) {
    std::mt19937 g(99);
    for (int aceRun = 0; aceRun <= 2; ++aceRun) {
        RuleSettings rules;
        rules.aceRun = aceRun;
        for (int i = 0; i < 5000; ++i) {
            std::vector<int> codes;
            const int n = pick(g, 1, 15);
            const int suit = pick(g, 1, 4);
            for (int k = 0; k < n; ++k) {
                if (pick(g, 0, 3) == 0)
                    codes.push_back(1700 + pick(g, 1, 6) * 10 + pick(g, 0, 8));
                else
                    codes.push_back(pick(g, 1, 13) * 100 + (g() % 4 ? suit : pick(g, 1, 4)) * 10 +
                                    pick(g, 0, 1));
            }
            std::string s = meldString(codes);
            const std::vector<int> cards = cardsOf(s);
            valueWildCardsString(s, rules);
            ASSERT_TRUE(valuedRanksInPlay(s)) << s;
            ASSERT_EQ(cardsOf(s), cards) << s;
            // A second pass over already-valued ranks must still write only real ranks and keep
            // the same physical cards.
            valueWildCardsString(s, rules);  // valuing again starts from its own output
            ASSERT_TRUE(valuedRanksInPlay(s)) << s;
            ASSERT_EQ(cardsOf(s), cards) << s;
        }
    }
}

using MeldRobustness = MeldTest;

// Each damaged string is run through every meld entry point under each aceRun, with wildAsReplaced
// on. The checks keep returned types in range, sortMeld keeps the string's length, and
// valueWildCards either leaves the string unchanged or writes only ranks 1..13.
TEST_F(MeldRobustness, DamagedStringsNeverCrash) {
    const std::string damaged[] = {
        "",
        "#",
        "#-",
        "#99999999999999999999",
        ",",
        ",0",
        ",0510",
        ",0510;",
        ",0510;1",
        ",0510;1*",
        ",0510;1*17",
        ",0519;1*1750",
        ",0510;1,0610;1,0710;1",
        ",0510;1,06",
        ",0510;1#",
        ",0510;1,0x10;1,0710;1#900",
        ",1750;1*1750#900",
        ",2010;1,0610;1#900",
        ",0010;1,0110;1,1310;1#900",
        ",0510;1,0610;1*9999,0710;1#900",
        "*1750,0510;1#900",
        "garbage that is not a meld at all",
        "#900,0510;1,0610;1",
        ",0510;1,0610;1,0710;1#900#800",
        ",0510;1,0610;1;0710;1#900",
        std::string(300, ','),
        std::string(2000, '*'),
    };
    // 400 wild-card entries alternating 1750 and 1751 make a long string with nothing natural to
    // value against.
    std::string many;
    for (int i = 0; i < 400; ++i) appendEntry(many, 1750 + i % 2, 1);
    std::vector<std::string> inputs(std::begin(damaged), std::end(damaged));
    inputs.push_back(many + "#900");
    for (const std::string& raw : inputs) {
        for (int aceRun = 0; aceRun <= 2; ++aceRun) {
            rules().aceRun = aceRun;
            rules().wildAsReplaced = 1;
            // Melds 1 and 2 are reset to the raw string before each call, since the previous call
            // may have rewritten meld 1.
            table({raw, raw});
            int low = 0, high = 0;
            const int type = validateMeld(state, rules(), 1, low, high, false);
            EXPECT_TRUE(type >= 0 && type <= 2) << raw;
            table({raw, raw});
            const MeldInfo info = meldInfo(state, rules(), 1);
            EXPECT_TRUE(info.meldType >= 0 && info.meldType <= 3);
            table({raw, raw});
            meldPoints(state, rules(), 1, 1);
            table({raw, raw});
            const size_t length = raw.size();
            for (int mode = 0; mode <= 2; ++mode) sortMeld(state, rules(), port, 1, mode);
            EXPECT_EQ(meld(1).size(), length) << raw;
            table({raw, raw});
            valueWildCards(state, rules(), port, 1, kMeldLayOut);
            EXPECT_TRUE(valuedRanksInPlay(meld(1)) || meld(1) == raw) << raw;
            table({raw, raw});
            removeFromMeld(state, 1, 510);
            removeFromMeld(state, 1, 1750);
            table({raw, raw});
            addCardToMeld(state, 1, 810, state.humanPlayer());
            addCardToMeld(state, 1, 910, 1);
            setMeldPosition(state, 1, 1500);
            table({raw, raw});
            layOffCard(state, rules(), port, 1, 1, 410, kMeldLayOut);
            table({raw, raw});
            // Gives player 1 a rank-6, suit-1 card in slot 1, so the swap has a natural card to
            // offer.
            state.handRank(1, 1) = 6;
            state.handSuit(1, 1) = 1;
            swapForWild(state, rules(), port, 1, 1, 1, 1750, true);
            firstMeldValue(state, rules(), 1);
        }
    }
}

}  // namespace
}  // namespace rummy::testing
