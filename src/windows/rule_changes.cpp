/*
 * Decides what the choose-game and card-options windows do after a change of rules, without any
 * window. Each decision compares the sizes held before with those now set and returns at most one
 * notice or question, picked by the first size that differs in a fixed order. The game phase
 * decides which sizes count; in the new-game phase only the hand slots force a restart. The
 * number-box checks read typed text with leadingNumber, round it and test it against the box's
 * limits.
 */
#include "windows/rule_changes.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "table/geometry.h"

namespace rummy {

namespace {

constexpr const char* kPlayersChanged =
    "You have changed the number of players, so I will have to start a new game.";
constexpr const char* kTotalChanged =
    "You have changed the absolute number of cards, so I will have to start a new game.";
constexpr const char* kDealtChanged =
    "You have changed the number of cards dealt to each player, so I will have to start a new "
    "game.";
constexpr const char* kSlotsChanged =
    "You have changed the number of cards that each player may hold, so I will have to start a "
    "new game.";
constexpr const char* kBrakes = "Dem's Da Brakes";
constexpr const char* kFairEnough = "Fair enough";
constexpr const char* kWayItIs = "Dat's Da Way It Is";
constexpr const char* kAskSuffix = "   Do you want to do this?";

// Every notice built here also asks for a restart; a decision without a notice keeps restart
// false.
RestartDecision restartWith(const char* text, const char* title) {
    return {Notice{text, title}, true};
}

}  // namespace

// The braces follow RuleSizes' field order: players, cardsDealt, totalCards, handSlots; the last
// two come from RuleSettings' own methods.
RuleSizes ruleSizes(const RuleSettings& r) {
    return {r.players, r.cardsDealt, r.totalCards(), r.handSlots()};
}

RestartDecision chooseGameContinue(const RuleSizes& before, const RuleSettings& after,
                                   int gamePhase) {
    const RuleSizes now = ruleSizes(after);
    // Outside the new-game phase players, total cards and cards dealt are compared in that order
    // and only the first difference is reported, so a change of players and cards dealt gives only
    // the players notice; hand slots are compared in every phase.
    if (gamePhase != kPhaseNewGame) {
        if (now.players != before.players) return restartWith(kPlayersChanged, kBrakes);
        if (now.totalCards != before.totalCards) return restartWith(kTotalChanged, kFairEnough);
        if (now.cardsDealt != before.cardsDealt) return restartWith(kDealtChanged, kBrakes);
    }
    if (now.handSlots != before.handSlots) return restartWith(kSlotsChanged, kBrakes);
    return {};
}

RestartDecision chooseGameDetails(const RuleSizes& before, const RuleSettings& after,
                                  int gamePhase) {
    const RuleSizes now = ruleSizes(after);
    if (gamePhase != kPhaseNewGame) {
        if (now.players != before.players) return restartWith(kPlayersChanged, kWayItIs);
        if (now.totalCards != before.totalCards) return restartWith(kTotalChanged, kWayItIs);
        // Here hand slots come before cards dealt, so a change of both reports the slots, titled
        // kBrakes.
        if (now.handSlots != before.handSlots) return restartWith(kSlotsChanged, kBrakes);
        if (now.cardsDealt != before.cardsDealt) return restartWith(kDealtChanged, kWayItIs);
        return {};
    }
    if (now.handSlots != before.handSlots) return restartWith(kSlotsChanged, kBrakes);
    return {};
}

CardOptionsDecision cardOptionsContinue(const RuleSettings& stored, const RuleSettings& shown,
                                        int gamePhase) {
    const char* changed = nullptr;
    // Hand slots are not compared here; only the first of players, total cards and cards dealt
    // that differs chooses the text.
    if (shown.players != stored.players)
        changed = kPlayersChanged;
    else if (shown.totalCards() != stored.totalCards())
        changed = kTotalChanged;
    else if (shown.cardsDealt != stored.cardsDealt)
        changed = kDealtChanged;
    if (changed == nullptr) return {};
    // In the new-game phase a change asks nothing and only flags a layout rebuild; in any other
    // phase the question is asked and no rebuild is flagged.
    if (gamePhase == kPhaseNewGame) return {std::nullopt, true};
    return {std::string(changed) + kAskSuffix, false};
}

std::optional<Notice> raiseCardsDealt(int& cardsDealt) {
    // Every value under 3, zero and negatives included, becomes 3: 2 gives 3 and the notice, while
    // 3 or more is left alone with no notice.
    if (cardsDealt >= 3) return std::nullopt;
    cardsDealt = 3;
    return Notice{
        "Each player needs at least 3 cards, so I will deal 3 cards to each player.   (You can "
        "type 1 or 2 into the box, but a hand of fewer than 3 cards cannot be played.)",
        "Just being helpful...."};
}

const NumberBox& numberBox(int index) {
    static constexpr const char* kYourself = "You wouldn't want to play with yourself..";
    static const NumberBox boxes[4] = {
        {1, 4, "Sorry, you must use between 1 and 4 packs.", kYourself},
        {2, 6, "Sorry, there must be between 2 and 6 players.", kYourself},
        {1, 20, "Sorry, the cards per player must be between 1 and 20 to fit on the screen.",
         kYourself},
        {1, 999, "Sorry, the winning score must be between 1 and 999.",
         "You want a good game, don't you?"},
    };
    // An index outside 0..3 falls back to the packs box.
    return boxes[index < 0 || index > 3 ? 0 : index];
}

double leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return 0;
    // At most a handful of characters count: a long run of digits is simply large.
    const std::string number = text.substr(start, std::min<size_t>(i - start, 12));
    // Example: "1234567890123456" keeps "123456789012"; leading blanks are skipped but the sign
    // stays, so " -7x" reads -7.
    return std::strtod(number.c_str(), nullptr);
}

NumberCheck checkNumberBox(int index, const std::string& text) {
    const NumberBox& box = numberBox(index);
    const double v = leadingNumber(text);
    NumberCheck c;
    // The negated test also catches huge values before the cast to int: "250000" becomes 100000,
    // which is out of range for every box.
    if (!(v > -100000 && v < 100000)) {
        c.value = v < 0 ? -100000 : 100000;
    } else {
        c.value = static_cast<int>(nearestInt(v));
    }
    c.inRange = c.value >= box.low && c.value <= box.high;
    return c;
}

}  // namespace rummy
