// The choose-game and card-options windows' decisions without a window:
// whether a change of rules can go on in the running game or needs a new
// game (and so a restart of the program), the checks of the number boxes
// and the cards-dealt repair.
#pragma once

#include <optional>
#include <string>

#include "core/game_phase.h"
#include "core/rules.h"

namespace rummy {

struct RuleSizes {
    int players = 0;
    int cardsDealt = 0;
    int totalCards = 0;
    int handSlots = 0;
};
RuleSizes ruleSizes(const RuleSettings& rules);

struct Notice {
    std::string text;
    std::string title;
    bool operator==(const Notice&) const = default;
};

// FormRumB Continue and Details after SaveSettings: the one box shown (if
// any) and whether the program must restart.
struct RestartDecision {
    std::optional<Notice> notice;
    bool restart = false;
};
RestartDecision chooseGameContinue(const RuleSizes& before, const RuleSettings& after,
                                   int gamePhase);
RestartDecision chooseGameDetails(const RuleSizes& before, const RuleSettings& after,
                                  int gamePhase);

// FormRumE Continue, before anything is stored: the Yes/No question ("Yeh or
// Nah") that a change of size asks outside phase 5, or, in phase 5, only a
// layout rebuild.
struct CardOptionsDecision {
    std::optional<std::string> question;  // Yes: restart; No: stay open
    bool layoutRebuild = false;
};
CardOptionsDecision cardOptionsContinue(const RuleSettings& stored, const RuleSettings& shown,
                                        int gamePhase);
constexpr const char* kYehOrNahTitle = "Yeh or Nah";

// Cards dealt of 1 or 2 (the box accepts them) become 3, with this notice.
std::optional<Notice> raiseCardsDealt(int& cardsDealt);

// The number boxes Text1(0..3): packs, players, cards dealt, winning score.
struct NumberBox {
    int low;
    int high;
    const char* message;
    const char* title;
};
const NumberBox& numberBox(int index);
// Reads a box's text as the window does (its leading number, rounded; text
// without a number reads 0). Out of range gives the box's warning.
struct NumberCheck {
    int value = 0;
    bool inRange = false;
};
NumberCheck checkNumberBox(int index, const std::string& text);
// The leading number of a text, as a typed number is read ("12abc" is 12,
// "abc" is 0).
double leadingNumber(const std::string& text);

}  // namespace rummy
