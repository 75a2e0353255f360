/*
 * Holds the rule tables: variant names, the named rule fields with their allowed ranges, card
 * points, knock thresholds, deal sizes and each variant's defaults. applyVariantDefaults first
 * resets the on/off rules, then lays the variant's row and its extra switches over them.
 * cardOptionsFromRules turns the rules into the options form, and applyRuleConsistency writes an
 * edited form back, correcting contradictions with a message for each. Both writers call the save
 * hook last when one is given.
 */
#include "core/rules.h"

#include <algorithm>

#include "core/cards.h"

namespace rummy {

// Indexed by variant number, in the same order as variantRows and the case numbers in
// applyVariantDefaults.
const std::array<std::string_view, kVariantCount> variantNames = {
    "Rummy",
    "Gin Rummy",
    "Oklahoma Gin",
    "High - Low Rummy",
    "Boat  House  Rummy",
    "Five Hundred / Pinochle Rummy",
    "One Meld Rummy",
    "Michigan Rummy",
    "Kaluki",
    "Round The Corner Rummy",
    "Wild Card Rummy",
    "Indian Rummy",
};

// Each entry names a RuleSettings member with its lowest and highest allowed value, so rules can
// be read or written by name; for example, cardsDealt runs from 3 to 20.
const std::array<RuleField, 31> ruleFields = {{
    {"gameVariant", &RuleSettings::gameVariant, 0, 11},
    {"packs", &RuleSettings::packs, 1, 4},
    {"players", &RuleSettings::players, 2, 6},
    {"cardsDealt", &RuleSettings::cardsDealt, 3, 20},
    {"winningScore", &RuleSettings::winningScore, 1, 999},
    {"knockRule", &RuleSettings::knockRule, 0, 2},
    {"playStyle", &RuleSettings::playStyle, 0, 2},
    {"aceRun", &RuleSettings::aceRun, 0, 2},
    {"aceValue", &RuleSettings::aceValue, 0, 3},
    {"pointsMethod", &RuleSettings::pointsMethod, 0, 4},
    {"wildCardValue", &RuleSettings::wildCardValue, 0, 2},
    {"useJokers", &RuleSettings::useJokers, 0, 1},
    {"mustDiscardToEnd", &RuleSettings::mustDiscardToEnd, 0, 1},
    {"firstMeld51", &RuleSettings::firstMeld51, 0, 1},
    {"twosWild", &RuleSettings::twosWild, 0, 1},
    {"smallCardsFive", &RuleSettings::smallCardsFive, 0, 1},
    {"swapWildCard", &RuleSettings::swapWildCard, 0, 1},
    {"takeDiscardFirst", &RuleSettings::takeDiscardFirst, 0, 1},
    {"lastCardIsUpcard", &RuleSettings::lastCardIsUpcard, 0, 1},
    {"meldAtEnd", &RuleSettings::meldAtEnd, 0, 3},
    {"doubleForRummy", &RuleSettings::doubleForRummy, 0, 1},
    {"knockWin20", &RuleSettings::knockWin20, 0, 1},
    {"undercut10", &RuleSettings::undercut10, 0, 1},
    {"spadesDouble", &RuleSettings::spadesDouble, 0, 1},
    {"wildAsReplaced", &RuleSettings::wildAsReplaced, 0, 1},
    {"sequencesOnly", &RuleSettings::sequencesOnly, 0, 1},
    {"pickFromPile", &RuleSettings::pickFromPile, 0, 1},
    {"upcardNotForced", &RuleSettings::upcardNotForced, 0, 1},
    {"gameAndHandBonus", &RuleSettings::gameAndHandBonus, 0, 1},
    {"seriesDifferentSuits", &RuleSettings::seriesDifferentSuits, 0, 1},
    {"twoSeriesToGoOut", &RuleSettings::twoSeriesToGoOut, 0, 1},
}};

// This is a linear search on the exact name, and an unknown name gives nullptr, which callers must
// check.
const RuleField* findRuleField(std::string_view name) {
    for (const auto& f : ruleFields)
        if (f.name == name) return &f;
    return nullptr;
}

// Packs three on/off rules into one number with bit values 1, 4 and 16; any nonzero field counts
// as on, so smallCardsFive plus twoSeriesToGoOut gives 17.
int RuleSettings::ruleFlags() const {
    return (smallCardsFive != 0 ? 1 : 0) + 4 * (seriesDifferentSuits != 0 ? 1 : 0) +
           16 * (twoSeriesToGoOut != 0 ? 1 : 0);
}

// The bits 2, 8 and any above 16 are ignored, and each field comes out as exactly 0 or 1.
void RuleSettings::setRuleFlags(int flags) {
    smallCardsFive = (flags & 1) != 0 ? 1 : 0;
    seriesDifferentSuits = (flags & 4) != 0 ? 1 : 0;
    twoSeriesToGoOut = (flags & 16) != 0 ? 1 : 0;
}

// Normally a hand has room for the dealt cards plus the one drawn before discarding.
int RuleSettings::handSlots() const {
    int slots = cardsDealt + 1;
    // When a turn may take more than one card, a hand may hold every card not dealt to another
    // player: with 52 cards, 4 players and 7 dealt, that is 52 - 3 * 7 = 31, before the cap.
    if (takeDiscardFirst != 0 || pickFromPile != 0)
        slots = totalCards() - (players - 1) * cardsDealt;
    return std::min(slots, kMaxHandSlots);
}

int cardPoints(const RuleSettings& rules, int rank) {
    // aceValue picks 1, 11, 15 or 10 points; a value outside 0..3 is clamped, never read past the
    // table.
    if (rank == kAce) {
        static constexpr int aces[4] = {1, 11, 15, 10};
        return aces[std::clamp(rules.aceValue, 0, 3)];
    }
    // Ranks 2 to 9 score their own rank, or a flat 5 each under smallCardsFive.
    if (rank >= 2 && rank <= 9) return rules.smallCardsFive != 0 ? 5 : rank;
    if (rank >= 10 && rank <= kKing) return 10;
    // The wild rank scores 15, 25 or 0 by wildCardValue, which is also clamped; any rank matched
    // by none of these cases scores 0.
    if (rank == kWildRank) {
        static constexpr int wild[3] = {15, 25, 0};
        return wild[std::clamp(rules.wildCardValue, 0, 2)];
    }
    return 0;
}

// knockRule 1 allows a knock at 10 points. Rule 2 uses the upcard's rank with anything above 9
// counted as 10, so rank 7 gives 7 and rank 12 gives 10; other values give 0.
int knockThresholdFor(const RuleSettings& rules, int upcardRank) {
    switch (rules.knockRule) {
        case 1:
            return 10;
        case 2:
            return upcardRank > 9 ? 10 : upcardRank;
        default:
            return 0;
    }
}

// 10 cards for up to two players, 7 for three or four, 6 for more.
int cardsDealtTableA(int players) {
    if (players <= 2) return 10;
    if (players <= 4) return 7;
    return 6;
}

// 15 cards for up to four players, 13 for five, 11 for six or more.
int cardsDealtTableB(int players) {
    if (players <= 4) return 15;
    if (players == 5) return 13;
    return 11;
}

namespace {

// With dealtTable 'A' or 'B', cardsDealt comes from the player count through the matching table;
// with 0, the row's own cardsDealt is used.
struct VariantRow {
    int packs;
    int players;      // 0: kept
    char dealtTable;  // 'A', 'B' or 0 for a fixed number
    int cardsDealt;
    int knockRule;
    int meldAtEnd;
    int winningScore;
    int aceValue;
    int aceRun;
    int pointsMethod;
    int wildCardValue;
};

// Rows are in variant-number order.
constexpr VariantRow variantRows[kVariantCount] = {
    {1, 0, 'A', 0, 0, kMeldAnyTime, 100, 0, 0, kPointsFromOpponents, 0},          // Rummy
    {1, 2, 0, 10, 1, kMeldAtEndKnockFirst, 100, 0, 0, kPointsFromOpponents, 0},   // Gin Rummy
    {1, 2, 0, 10, 2, kMeldAtEndKnockFirst, 150, 0, 0, kPointsFromOpponents, 0},   // Oklahoma Gin
    {1, 0, 'A', 0, 0, kMeldAnyTime, 100, 1, 2, kPointsFromOpponents, 0},          // High - Low
    {1, 0, 'A', 0, 0, kMeldAtEndKnockFirst, 100, 1, 1, kPointsFromOpponents, 0},  // Boat House
    {1, 0, 'A', 0, 0, kMeldAnyTime, 500, 2, 2, kPointsMeldsLessRemaining, 0},     // Five Hundred
    {1, 0, 'A', 0, 0, kMeldAtEndKnockFirst, 100, 0, 0, kPointsFromMelds, 0},      // One Meld
    {1, 0, 'A', 0, 0, kMeldAnyTime, 500, 2, 2, kPointsMeldsAndOpponents, 0},      // Michigan
    {2, 0, 'B', 0, 0, kMeldAnyTime, 100, 2, 2, kPointsFromOpponents, 1},          // Kaluki
    {1, 0, 'A', 0, 0, kMeldAnyTime, 100, 1, 1, kPointsFromOpponents, 0},      // Round The Corner
    {1, 0, 'A', 0, 0, kMeldAtEndKnockFirst, 100, 0, 0, kPointsFromMelds, 1},  // Wild Card
    {2, 4, 0, 13, 0, kMeldAtEndNoKnock, 600, 3, 2, kPointsOpponentsLose, 2},  // Indian
};

}  // namespace

void applyVariantDefaults(RuleSettings& r, int variant, const SaveSettings& save) {
    // An out-of-range variant is clamped to the nearest valid one rather than rejected.
    variant = std::clamp(variant, 0, kVariantCount - 1);
    r.gameVariant = variant;

    // The on/off rules go back to base values first, so nothing from the previous variant
    // survives; of the ruleFields, only playStyle, and players where the row gives 0, keep earlier
    // values.
    r.knockRule = 0;
    r.useJokers = 0;
    r.mustDiscardToEnd = 0;
    r.aceRun = 0;
    r.doubleForRummy = 0;
    r.gameAndHandBonus = 0;
    r.takeDiscardFirst = 0;
    r.lastCardIsUpcard = 1;
    r.firstMeld51 = 0;
    r.twosWild = 0;
    r.knockWin20 = 0;
    r.undercut10 = 0;
    r.spadesDouble = 0;
    r.pointsMethod = kPointsFromOpponents;
    r.wildCardValue = 0;
    r.sequencesOnly = 0;
    r.pickFromPile = 0;
    r.swapWildCard = 0;
    r.wildAsReplaced = 0;
    r.upcardNotForced = 0;
    r.setRuleFlags(0);

    const VariantRow& row = variantRows[variant];
    r.packs = row.packs;
    // Players must be set before cardsDealt, because the 'A' and 'B' tables read it; Rummy with 5
    // players deals 6, and Kaluki with 5 deals 13.
    if (row.players != 0) r.players = row.players;
    if (row.dealtTable == 'A')
        r.cardsDealt = cardsDealtTableA(r.players);
    else if (row.dealtTable == 'B')
        r.cardsDealt = cardsDealtTableB(r.players);
    else
        r.cardsDealt = row.cardsDealt;
    r.knockRule = row.knockRule;
    r.meldAtEnd = row.meldAtEnd;
    r.winningScore = row.winningScore;
    r.aceValue = row.aceValue;
    r.aceRun = row.aceRun;
    r.pointsMethod = row.pointsMethod;
    r.wildCardValue = row.wildCardValue;

    // These switches go beyond the row, keyed by the same variant numbers, and variants with no
    // case keep the base values.
    switch (variant) {
        case kVariantGin:
            r.mustDiscardToEnd = 1;
            r.gameAndHandBonus = 1;
            break;
        case kVariantOklahomaGin:
            r.mustDiscardToEnd = 1;
            r.gameAndHandBonus = 1;
            r.spadesDouble = 1;
            break;
        case 4:  // Boat House
            r.takeDiscardFirst = 1;
            break;
        case 5:  // Five Hundred
        case 7:  // Michigan
            r.pickFromPile = 1;
            break;
        case 8:  // Kaluki
            r.useJokers = 1;
            r.mustDiscardToEnd = 1;
            r.firstMeld51 = 1;
            r.swapWildCard = 1;
            r.wildAsReplaced = 1;
            break;
        case 10:  // Wild Card
            r.twosWild = 1;
            break;
        case 11:  // Indian
            r.useJokers = 1;
            r.mustDiscardToEnd = 1;
            r.seriesDifferentSuits = 1;
            r.twoSeriesToGoOut = 1;
            break;
        default:
            break;
    }
    if (save) save();
}

// meldAtEnd is split into the form's two check boxes, and at least 3 cards dealt is shown, the
// least applyRuleConsistency lets through.
CardOptionsForm cardOptionsFromRules(const RuleSettings& rules) {
    CardOptionsForm form;
    form.values = rules;
    form.meldOnlyAtEnd = meldsOnlyAtEnd(rules.meldAtEnd);
    form.mustKnockFirst = rules.meldAtEnd == kMeldAtEndKnockFirst;
    if (form.values.cardsDealt < 3) form.values.cardsDealt = 3;
    return form;
}

// The form arrives by value, so the corrections below change only the copy that becomes the rules.
void applyRuleConsistency(RuleSettings& rules, CardOptionsForm form, MessagePort& messages,
                          const SaveSettings& save) {
    // Two series melds need at least 6 cards dealt, so the count is raised with a warning instead
    // of the rule being dropped.
    if (form.values.twoSeriesToGoOut != 0 && form.values.cardsDealt < 6) {
        messages.showMessage(
            "You are not dealing enough cards to each person to make your two series melds.   "
            "I will increase the card number to 6 for you.",
            "Just being helpful....", MsgIcon::Warning, MsgButtons::Ok);
        form.values.cardsDealt = 6;
    }
    // The window never lets a value below 3 through to the rules.
    form.values.cardsDealt = std::max(form.values.cardsDealt, 3);

    rules = form.values;
    // The two boxes map back to one value, and mustKnockFirst counts only when meldOnlyAtEnd is
    // ticked.
    rules.meldAtEnd = !form.meldOnlyAtEnd
                          ? kMeldAnyTime
                          : (form.mustKnockFirst ? kMeldAtEndKnockFirst : kMeldAtEndNoKnock);

    // meldAtEnd is now either anytime or an end value, so at most one of the two corrections below
    // fires; the answers to the boxes are not read.
    if (rules.meldAtEnd != kMeldAnyTime && rules.firstMeld51 != 0) {
        messages.showMessage(
            "I'm sorry, you have chosen to meld only at the end of the game, but also to need 51 "
            "points for the first meld.   This is contradictory, so I will un-tick the '51 point "
            "first meld' box for you.",
            "Never mind", MsgIcon::Information, MsgButtons::Ok);
        rules.firstMeld51 = 0;
    }
    if (rules.meldAtEnd == kMeldAnyTime && rules.knockRule != 0) {
        messages.showMessage(
            "I'm sorry, you have chosen points to knock at, but you have also chosen to meld "
            "anytime.   This is contradictory, so I will un-tick the 'knock points' box for you.",
            "Never mind", MsgIcon::Information, MsgButtons::Ok);
        rules.knockRule = 0;
    }
    // Saving comes after every correction, so the stored rules are the corrected ones.
    if (save) save();
}

}  // namespace rummy
