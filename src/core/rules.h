// The rule options of a game, the twelve variants' defaults and the points a
// card is worth under the rules.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/messages.h"

namespace rummy {

// Rule switches are 0 (off) and 1 (on).
struct RuleSettings {
    int gameVariant = 0;
    int packs = 2;
    int players = 4;
    int cardsDealt = 10;
    int winningScore = 100;
    int knockRule = 0;
    int playStyle = 1;
    int aceRun = 0;
    int aceValue = 0;
    int pointsMethod = 0;
    int wildCardValue = 0;
    int useJokers = 0;
    int mustDiscardToEnd = 0;
    int firstMeld51 = 0;
    int twosWild = 0;  // only the value 1 counts as on
    int smallCardsFive = 0;
    int swapWildCard = 0;
    int takeDiscardFirst = 0;
    int lastCardIsUpcard = 1;
    int meldAtEnd = 0;  // kMeldAnyTime, kMeldAtEndKnockFirst or kMeldAtEndNoKnock
    int doubleForRummy = 0;
    int knockWin20 = 0;
    int undercut10 = 0;
    int spadesDouble = 0;
    int wildAsReplaced = 0;
    int sequencesOnly = 0;
    int pickFromPile = 0;
    int upcardNotForced = 0;
    int gameAndHandBonus = 0;
    int seriesDifferentSuits = 0;
    int twoSeriesToGoOut = 0;

    bool twosAreWild() const { return twosWild == 1; }

    // smallCardsFive + 4 * seriesDifferentSuits + 16 * twoSeriesToGoOut
    int ruleFlags() const;
    void setRuleFlags(int flags);

    // packs * (52 + 2 * useJokers)
    int totalCards() const { return packs * (52 + 2 * (useJokers != 0 ? 1 : 0)); }
    // cardsDealt + 1, or what the other hands leave when a hand can collect
    // the discard pile; at most 70.
    int handSlots() const;

    bool operator==(const RuleSettings&) const = default;
};

// The same rules, compared as bytes: the fields are whole ints with no
// padding between them. For the caches of the computer players, which
// compare the rules on every search.
static_assert(std::has_unique_object_representations_v<RuleSettings>);
inline bool sameRules(const RuleSettings& a, const RuleSettings& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

constexpr int kVariantCount = 12;

// The variants by their index in variantNames (and in the settings file).
enum Variant : int {
    kVariantRummy = 0,
    kVariantGin = 1,
    kVariantOklahomaGin = 2,
    kVariantHighLow = 3,
    kVariantBoatHouse = 4,
    kVariantFiveHundred = 5,
    kVariantOneMeld = 6,
    kVariantMichigan = 7,
    kVariantKaluki = 8,
    kVariantRoundTheCorner = 9,
    kVariantWildCard = 10,
    kVariantIndian = 11,
};

// The values of RuleSettings::meldAtEnd. Bit 1 set means melds are laid only
// at the end of the hand; 1 adds that the player knocks first.
constexpr int kMeldAnyTime = 0;
constexpr int kMeldAtEndKnockFirst = 1;
constexpr int kMeldAtEndNoKnock = 3;
constexpr int kMeldOnlyAtEndBit = 1;
inline bool meldsOnlyAtEnd(int meldAtEnd) {
    return (meldAtEnd & kMeldOnlyAtEndBit) != 0;
}

// The values of RuleSettings::pointsMethod.
constexpr int kPointsFromOpponents = 0;       // the opponents' remaining cards
constexpr int kPointsFromMelds = 1;           // the winner's melds, from each opponent
constexpr int kPointsMeldsAndOpponents = 2;   // everyone's melds; the winner takes the rest
constexpr int kPointsMeldsLessRemaining = 3;  // everyone's melds less their own remaining cards
constexpr int kPointsOpponentsLose = 4;       // as 0, and the opponents lose theirs
constexpr int kMaxHandSlots = 70;

// "Rummy", "Gin Rummy", ... by variant index 0..11.
extern const std::array<std::string_view, kVariantCount> variantNames;

// Every field by its name, for the simulator's --set and for tests.
struct RuleField {
    std::string_view name;
    int RuleSettings::*member;
    int low;
    int high;
};
extern const std::array<RuleField, 31> ruleFields;
const RuleField* findRuleField(std::string_view name);

// Points of a card of the given rank (0 for an empty slot).
int cardPoints(const RuleSettings& rules, int rank);

// knockRule 0 -> 0, 1 -> 10, 2 -> the upcard's rank (10 above 9, 1 for an ace).
int knockThresholdFor(const RuleSettings& rules, int upcardRank);

// Cards dealt for a number of players under table A and table B.
int cardsDealtTableA(int players);
int cardsDealtTableB(int players);

// Writes the settings file; supplied by the storage layer.
using SaveSettings = std::function<void()>;

// Resets the variant-controlled fields and applies the variant's defaults,
// then writes the settings file.
void applyVariantDefaults(RuleSettings& rules, int variant, const SaveSettings& save);

// What the Card Options window shows: the rule values plus the two check
// boxes from which meldAtEnd is built.
struct CardOptionsForm {
    RuleSettings values;
    bool meldOnlyAtEnd = false;   // Check1(8)
    bool mustKnockFirst = false;  // Check1(14)
};

// The form as the window presents the stored rules.
CardOptionsForm cardOptionsFromRules(const RuleSettings& rules);

// Checks the confirmed form in order, with its messages, stores it into
// `rules` and writes the settings file.
void applyRuleConsistency(RuleSettings& rules, CardOptionsForm form, MessagePort& messages,
                          const SaveSettings& save);

}  // namespace rummy
