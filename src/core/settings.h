// The settings record: the rules, the player's preferences, the games won
// and the computer players' names. The storage layer reads and writes it.
#pragma once

#include <array>
#include <string>

#include "core/rules.h"

namespace rummy {

// handOrder bits.
constexpr int kOrderHighLeft = 1;
constexpr int kOrderByValue = 2;
constexpr int kOrderNone = 4;

// Preference flags are -1 (true) and 0 (false).
struct Preferences {
    int handOrder = 2;  // bit field: ordering of the human hand, main-menu buttons
    int moveSpeed = 14;
    int soundChoice = 2;
    int tableColour = 8585087;  // red in the low byte, then green, then blue
    double displayTime = 1.25;
    int showScoreCard = -1;
    int toolTipsOn = -1;
    int tableTexture = 4;
    int cardSize = 0;  // 0 standard, 1 extra large, 2 extra small

    // Whether the human hand is kept ordered: a card coming into it then
    // joins the display order.
    bool handKeptInOrder() const { return (handOrder & kOrderNone) == 0; }

    bool operator==(const Preferences&) const = default;
};

inline const std::array<std::string, 6> kDefaultPlayerNames = {"",      "Bilbo",  "Gandalf",
                                                               "FRODO", "Gollum", "Aragorn"};

// Options beyond the classic ones. They are kept in extras.ini beside
// scores.rum, so the classic file keeps its layout byte for byte.
struct ExtraOptions {
    bool showTurnAndCounts = true;  // mark the player to move, show card counts
    bool continueLastHand = true;   // offer the hand left at quitting on the next start
    bool expertPlayer = false;      // computer players plan ahead ("Play like an expert")

    bool operator==(const ExtraOptions&) const = default;
};

struct Settings {
    RuleSettings rules;
    Preferences prefs;
    ExtraOptions extras;
    // Index 1..5 the computer players, 6 the human player; index 0 unused.
    std::array<int, 7> gamesWon{};
    // Index 1..5 the computer players' names; index 0 unused.
    std::array<std::string, 6> playerNames = kDefaultPlayerNames;

    // Everything but gamesWon back to what a new settings file holds.
    void resetToDefaults() {
        rules = RuleSettings{};
        prefs = Preferences{};
        extras = ExtraOptions{};
        playerNames = kDefaultPlayerNames;
    }
};

}  // namespace rummy
