/*
 * Tests the rule layer: the defaults each game variant imposes, the corrections of contradictory
 * choices made on the options form along with their messages, card points, values derived from the
 * rules, the packed rule-flag word, and the ruleFields table. Rules start as a default
 * RuleSettings with a few fields changed. Corrections are observed through RecordingMessages and
 * through a counter that the save callback increments.
 */
#include "core/rules.h"

#include <gtest/gtest.h>

#include "support/recording_messages.h"

namespace rummy {
namespace {

using testing::RecordingMessages;

// Holds the player count before the variant is applied, the variant, and the packs, players, cards
// dealt and jokers it should leave.
struct VariantCase {
    int playersBefore;
    int variant;
    int packs, players, cardsDealt, useJokers;
};

TEST(VariantDefaults, CardsDealtFollowPlayersAndTables) {
    // Variant 0 keeps the player count and deals by it: 10 cards for two players, 7 for three or
    // four, and 6 for five or six. Variant 8 uses two packs with jokers and deals 15, 13 or 11.
    // Variants 1 and 2 force two players, and variant 11 turns six players into four.
    const VariantCase cases[] = {
        {2, 0, 1, 2, 10, 0}, {4, 0, 1, 4, 7, 0},  {6, 0, 1, 6, 6, 0},   {3, 0, 1, 3, 7, 0},
        {5, 0, 1, 5, 6, 0},  {4, 8, 2, 4, 15, 1}, {5, 8, 2, 5, 13, 1},  {6, 8, 2, 6, 11, 1},
        {2, 8, 2, 2, 15, 1}, {5, 1, 1, 2, 10, 0}, {6, 11, 2, 4, 13, 1}, {6, 2, 1, 2, 10, 0},
    };
    for (const auto& c : cases) {
        RuleSettings r;
        r.players = c.playersBefore;
        applyVariantDefaults(r, c.variant, nullptr);
        SCOPED_TRACE(::testing::Message()
                     << "variant " << c.variant << " from " << c.playersBefore);
        EXPECT_EQ(r.gameVariant, c.variant);
        EXPECT_EQ(r.packs, c.packs);
        EXPECT_EQ(r.players, c.players);
        EXPECT_EQ(r.cardsDealt, c.cardsDealt);
        EXPECT_EQ(r.useJokers, c.useJokers);
    }
}

TEST(VariantDefaults, SequenceOfChoicesKeepsPlayersAndClearsFlags) {
    RuleSettings r;
    r.players = 5;
    r.playStyle = 2;
    int saves = 0;
    // Indian sets both series rules, whose bits 2 and 4 make the flag word 4 + 16 = 20.
    applyVariantDefaults(r, kVariantIndian, [&] { ++saves; });
    EXPECT_EQ(r.seriesDifferentSuits, 1);
    EXPECT_EQ(r.twoSeriesToGoOut, 1);
    EXPECT_EQ(r.ruleFlags(), 20);
    EXPECT_EQ(r.meldAtEnd, kMeldAtEndNoKnock);
    // Gin must force two players and clear Indian's flags. Michigan then keeps the two players
    // while undoing Gin's knock, discard and bonus switches. Each call runs the save callback
    // once, hence 3.
    applyVariantDefaults(r, kVariantGin, [&] { ++saves; });
    EXPECT_EQ(r.players, 2);
    EXPECT_EQ(r.ruleFlags(), 0);
    EXPECT_EQ(r.knockRule, 1);
    EXPECT_EQ(r.mustDiscardToEnd, 1);
    EXPECT_EQ(r.gameAndHandBonus, 1);
    applyVariantDefaults(r, kVariantMichigan, [&] { ++saves; });  // keeps 2 players
    EXPECT_EQ(r.players, 2);
    EXPECT_EQ(r.cardsDealt, 10);
    EXPECT_EQ(r.pickFromPile, 1);
    EXPECT_EQ(r.pointsMethod, kPointsMeldsAndOpponents);
    EXPECT_EQ(r.winningScore, 500);
    EXPECT_EQ(r.knockRule, 0);
    EXPECT_EQ(r.mustDiscardToEnd, 0);
    EXPECT_EQ(r.gameAndHandBonus, 0);
    EXPECT_EQ(r.playStyle, 2);
    EXPECT_EQ(saves, 3);
}

TEST(VariantDefaults, EachVariantsOwnSwitches) {
    struct Row {
        int variant;
        int meldAtEnd, winningScore, aceValue, aceRun, pointsMethod, wildCardValue;
        int knockRule, takeDiscardFirst, pickFromPile, twosWild, spadesDouble, firstMeld51,
            swapWildCard, wildAsReplaced;
    };
    const Row rows[] = {
        {0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 1, 150, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0},
        {3, 0, 100, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {4, 1, 100, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        {5, 0, 500, 2, 2, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {6, 1, 100, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {8, 0, 100, 2, 2, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1},
        {9, 0, 100, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {10, 1, 100, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0},
        {11, 3, 600, 3, 2, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& w : rows) {
        RuleSettings r;
        // Start from everything switched on so a missing reset shows.
        for (const auto& f : ruleFields) r.*f.member = f.high;
        applyVariantDefaults(r, w.variant, nullptr);
        SCOPED_TRACE(variantNames[static_cast<size_t>(w.variant)]);
        EXPECT_EQ(r.meldAtEnd, w.meldAtEnd);
        EXPECT_EQ(r.winningScore, w.winningScore);
        EXPECT_EQ(r.aceValue, w.aceValue);
        EXPECT_EQ(r.aceRun, w.aceRun);
        EXPECT_EQ(r.pointsMethod, w.pointsMethod);
        EXPECT_EQ(r.wildCardValue, w.wildCardValue);
        EXPECT_EQ(r.knockRule, w.knockRule);
        EXPECT_EQ(r.takeDiscardFirst, w.takeDiscardFirst);
        EXPECT_EQ(r.pickFromPile, w.pickFromPile);
        EXPECT_EQ(r.twosWild, w.twosWild);
        EXPECT_EQ(r.spadesDouble, w.spadesDouble);
        EXPECT_EQ(r.firstMeld51, w.firstMeld51);
        EXPECT_EQ(r.swapWildCard, w.swapWildCard);
        EXPECT_EQ(r.wildAsReplaced, w.wildAsReplaced);
        // These switches come out the same after every variant in the table, and the play style
        // keeps its high value of 2.
        EXPECT_EQ(r.lastCardIsUpcard, 1);
        EXPECT_EQ(r.doubleForRummy, 0);
        EXPECT_EQ(r.sequencesOnly, 0);
        EXPECT_EQ(r.upcardNotForced, 0);
        EXPECT_EQ(r.knockWin20, 0);
        EXPECT_EQ(r.undercut10, 0);
        EXPECT_EQ(r.playStyle, 2) << "a variant never changes the play style";
    }
}

const char* const kTwoSeriesText =
    "You are not dealing enough cards to each person to make your two series melds.   I will "
    "increase the card number to 6 for you.";
const char* const kFirstMeldText =
    "I'm sorry, you have chosen to meld only at the end of the game, but also to need 51 points "
    "for the first meld.   This is contradictory, so I will un-tick the '51 point first meld' box "
    "for you.";
const char* const kKnockText =
    "I'm sorry, you have chosen points to knock at, but you have also chosen to meld anytime.   "
    "This is contradictory, so I will un-tick the 'knock points' box for you.";

TEST(RuleConsistency, MessagesInOrderAndTheirCorrections) {
    RuleSettings rules;
    // The form starts from default rules and is then given three clashes at once: two series with
    // only 4 cards dealt, a 51-point first meld with melding only at the end, and knock points.
    CardOptionsForm form = cardOptionsFromRules(rules);
    form.values.twoSeriesToGoOut = 1;
    form.values.cardsDealt = 4;
    form.values.firstMeld51 = 1;
    form.values.knockRule = 1;
    form.meldOnlyAtEnd = true;
    form.mustKnockFirst = false;
    RecordingMessages msgs;
    int saves = 0;
    // The two-series message precedes the first-meld one, and a single save covers both
    // corrections.
    applyRuleConsistency(rules, form, msgs, [&] { ++saves; });
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[0].text, kTwoSeriesText);
    EXPECT_EQ(msgs.shown[0].title, "Just being helpful....");
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(msgs.shown[1].text, kFirstMeldText);
    EXPECT_EQ(msgs.shown[1].title, "Never mind");
    EXPECT_EQ(msgs.shown[1].icon, MsgIcon::Information);
    EXPECT_EQ(rules.cardsDealt, 6);
    EXPECT_EQ(rules.meldAtEnd, kMeldAtEndNoKnock);
    EXPECT_EQ(rules.firstMeld51, 0);
    EXPECT_EQ(rules.knockRule, 1) << "knocking is allowed when melding at the end";
    EXPECT_EQ(saves, 1);

    // Knock points with melding at any time.
    form = cardOptionsFromRules(rules);
    // The form is rebuilt from the corrected rules and melding at the end is switched off, so the
    // knock rule now clashes and is cleared. A null save callback is accepted.
    form.meldOnlyAtEnd = false;
    form.values.knockRule = 1;
    form.values.twoSeriesToGoOut = 0;
    form.values.cardsDealt = 4;
    msgs.shown.clear();
    applyRuleConsistency(rules, form, msgs, nullptr);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, kKnockText);
    EXPECT_EQ(rules.knockRule, 0);
    EXPECT_EQ(rules.meldAtEnd, kMeldAnyTime);
    EXPECT_EQ(rules.cardsDealt, 4) << "4 cards are accepted without the two-series rule";
}

TEST(RuleConsistency, MeldAtEndRoundTripsThroughTheCheckBoxes) {
    // Stored values 0, 1 and 3 map onto the two check boxes (meld only at end is set unless the
    // value is 0, must knock first only for 1) and come back unchanged. knockRule is 1 whenever
    // melding is at the end, so no knock message fires.
    for (int stored : {0, 1, 3}) {
        RuleSettings rules;
        rules.meldAtEnd = stored;
        rules.knockRule = stored == 0 ? 0 : 1;
        const CardOptionsForm form = cardOptionsFromRules(rules);
        EXPECT_EQ(form.meldOnlyAtEnd, stored != 0);
        EXPECT_EQ(form.mustKnockFirst, stored == 1);
        RecordingMessages msgs;
        applyRuleConsistency(rules, form, msgs, nullptr);
        EXPECT_EQ(rules.meldAtEnd, stored);
        EXPECT_TRUE(msgs.shown.empty());
    }
    RuleSettings low;
    low.cardsDealt = 1;
    // The form never offers fewer than 3 cards, so a stored 1 shows as 3.
    EXPECT_EQ(cardOptionsFromRules(low).values.cardsDealt, 3);
}

TEST(CardPoints, ByRankAndRules) {
    struct Case {
        int aceValue, wildCardValue, smallCardsFive, rank, points;
    };
    // Ace values 0, 1, 2 and 3 give 1, 11, 15 and 10 points. smallCardsFive makes 7 and 9 worth 5
    // but leaves 10 alone, and face cards are worth 10. A joker (rank 17) scores 15, 25 or 0
    // depending on wildCardValue, and rank 0 scores 0.
    const Case cases[] = {
        {0, 0, 0, 1, 1},   {1, 0, 0, 1, 11},  {2, 0, 0, 1, 15},  {3, 0, 0, 1, 10},
        {0, 0, 0, 7, 7},   {0, 0, 1, 7, 5},   {0, 0, 1, 9, 5},   {0, 0, 1, 10, 10},
        {0, 0, 0, 13, 10}, {0, 0, 0, 11, 10}, {0, 0, 0, 17, 15}, {0, 1, 0, 17, 25},
        {0, 2, 0, 17, 0},  {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        RuleSettings r;
        r.aceValue = c.aceValue;
        r.wildCardValue = c.wildCardValue;
        r.smallCardsFive = c.smallCardsFive;
        EXPECT_EQ(cardPoints(r, c.rank), c.points) << "rank " << c.rank;
    }
}

TEST(DerivedValues, HandSlotsAndKnockThreshold) {
    RuleSettings r;
    r.packs = 1;
    r.players = 4;
    r.cardsDealt = 10;
    // The slot count is cards dealt plus one (11), and either takeDiscardFirst or pickFromPile
    // doubles it to 22.
    EXPECT_EQ(r.handSlots(), 11);
    r.takeDiscardFirst = 1;
    EXPECT_EQ(r.handSlots(), 22);
    r.takeDiscardFirst = 0;
    r.pickFromPile = 1;
    EXPECT_EQ(r.handSlots(), 22);
    r.packs = 4;
    r.useJokers = 1;
    r.players = 2;
    r.cardsDealt = 3;
    EXPECT_EQ(r.totalCards(), 216);
    // Four packs with jokers make 216 cards, and the slot count is capped at 70.
    EXPECT_EQ(r.handSlots(), 70) << "213 is cut to 70";

    // Knock rule 0 sets no threshold and rule 1 a fixed 10. Rule 2 uses the up-card's rank capped
    // at 10, so a King (13) and a joker (17) both give 10.
    const struct {
        int knockRule, upRank, threshold;
    } knocks[] = {{0, 5, 0}, {1, 5, 10},  {2, 5, 5},   {2, 1, 1},
                  {2, 9, 9}, {2, 10, 10}, {2, 13, 10}, {2, 17, 10}};
    for (const auto& k : knocks) {
        r.knockRule = k.knockRule;
        EXPECT_EQ(knockThresholdFor(r, k.upRank), k.threshold);
    }
}

TEST(RuleFlags, StoredFormUsesBitsZeroTwoAndFour) {
    RuleSettings r;
    r.smallCardsFive = 1;
    r.twoSeriesToGoOut = 1;
    // smallCardsFive is bit 0 (1) and twoSeriesToGoOut is bit 4 (16), giving 1 + 16 = 17.
    EXPECT_EQ(r.ruleFlags(), 17);
    r.setRuleFlags(31);  // stray bits 1 and 3 are not rules
    // 31 sets bits 0 to 4. Bits 1 and 3 are dropped, leaving 1 + 4 + 16 = 21, and bit 2 turns on
    // seriesDifferentSuits.
    EXPECT_EQ(r.ruleFlags(), 21);
    EXPECT_EQ(r.seriesDifferentSuits, 1);
}

TEST(RuleFields, EveryFieldHasAUniqueNameAndMember) {
    for (size_t i = 0; i < ruleFields.size(); ++i) {
        // Each name must find its own entry, and no two entries may share a member, so every name
        // resolves to exactly one rule field.
        EXPECT_EQ(findRuleField(ruleFields[i].name), &ruleFields[i]);
        for (size_t j = i + 1; j < ruleFields.size(); ++j)
            EXPECT_NE(ruleFields[i].member, ruleFields[j].member) << ruleFields[i].name;
    }
    EXPECT_EQ(findRuleField("noSuchRule"), nullptr);
}

}  // namespace
}  // namespace rummy
