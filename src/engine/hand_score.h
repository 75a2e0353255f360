// What a finished hand is worth: every figure of the scoring and which of
// the end-of-hand texts apply, decided from the tables alone. Showing the
// result (texts, score card, sounds) is scoring.cpp's job.
#pragma once

#include <array>

#include "core/game_state.h"
#include "core/rules.h"

namespace rummy {

// Why every figure of the hand counts twice.
enum class ScoreDoubling { None, Spade, Rummy };

// Which kind of end-of-hand text the hand gets.
enum class HandScoreKind {
    MeldsCollected,    // points method 1: the winner's melds, from each opponent
    MeldsAndHands,     // methods 2 and 3: every player's melds and hand
    Knock,             // methods 0 and 4 with knocking: the lowest hand wins
    GoneOut,           // methods 0 and 4: the opposition's remaining cards
    NothingAllocated,  // methods 0 and 4 after the stock ran out
};

struct PlayerHandScore {
    long long meldPoints = 0;  // as counted (doubled when the hand doubles)
    long long handPoints = 0;  // as counted: doubled except under methods 2 and 3
    long long change = 0;      // what the hand adds to the player's total
};

struct HandScore {
    int winner = 0;  // the player who ended the hand
    bool stockRanOut = false;
    HandScoreKind kind = HandScoreKind::GoneOut;
    ScoreDoubling doubling = ScoreDoubling::None;
    int factor = 1;
    int nextDealer = 0;
    // By player number, 1..players.
    std::array<PlayerHandScore, 7> players{};
    // Knock scoring: the lowest hand, whether another hand was as low, the
    // bonus it gets and whether that bonus is for an undercut.
    int lowest = 0;
    bool lowestEqual = false;
    long long bonus = 0;
    bool undercut = false;

    // The score card and the end-of-hand sounds come with every kind but
    // NothingAllocated.
    bool showsScoreCard() const { return kind != HandScoreKind::NothingAllocated; }
    bool changesTotals() const;
};

// Moves entries 1..19 of every player to 2..20; entry 1 keeps its value.
void pushScoreHistory(GameState& state);

// Scores the hand ended by `winner` (state.stockRanOut as set). Changes
// nothing.
HandScore computeHandScore(const GameState& state, const RuleSettings& rules, int winner);

// Puts the figures into the score history (a hand that changes a total first
// pushes the rows down, unless the game has not scored yet) and sets the
// next dealer.
void applyHandScore(GameState& state, const HandScore& score);

// The meld points of a scored hand value the wild cards of the melds they
// count, as the meld table then shows them.
void valueScoredMelds(GameState& state, const RuleSettings& rules, const HandScore& score);

}  // namespace rummy
