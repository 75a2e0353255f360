// The values of GameState::gamePhase: where the game is between and within
// hands.
#pragma once

namespace rummy {

constexpr int kPhasePlaying = 0;         // a hand is being played
constexpr int kPhaseStarting = 1;        // Start Game pressed; the first hand not yet dealt
constexpr int kPhaseDealing = 2;         // a hand is being dealt, loaded or prepared
constexpr int kPhaseEndOfHandBox = 3;    // the end-of-hand box is open
constexpr int kPhaseAfterEndOfHand = 4;  // back from a review or the main menu
constexpr int kPhaseNewGame = 5;         // the tables are still to be sized (start-up)
constexpr int kPhaseReviewInHand = 6;    // a review opened from the options menu during a hand

}  // namespace rummy
