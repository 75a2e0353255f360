// The end of each turn (knocks and going out) and the scoring of a hand.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/rules.h"
#include "engine/game.h"
#include "engine/hand_score.h"

namespace rummy {

// Line breaks of the texts: scroll boxes use CR LF, the end-of-hand box LF.
constexpr const char* kCrLf = "\r\n";
constexpr char kLf = '\n';

// Player 1's entry of the score-history row that closes a game.
constexpr int kGameSeparator = 999;

// What the end-of-turn step decided.
enum class TurnEnd {
    Continue,      // the next turn follows (currentPlayer may have moved to the knocker)
    Score,         // the hand is over: score it with the returned player
    KnockRefused,  // the human player's knock is not justified: the turn resumes
};

struct TurnEndResult {
    TurnEnd what = TurnEnd::Continue;
    int scorer = 0;  // the player who ended the hand, for scoreHand
};

// The end-of-turn step for player n: meldTurns, a knock, going out, and
// whether the hand goes on.
TurnEndResult endOfTurn(Game& game, int n);

// Puts the card the player just discarded back into the slot it came from
// and takes its move out of the history (a refused knock).
void takeBackDiscard(Game& game, int player);

// Scores the hand ended by player n (stockRanOut as set): computeHandScore,
// applyHandScore, showHandResult, then checks for the end of the game.
// Returns what the checkpoint after the box found.
Checkpoint scoreHand(Game& game, int n);

// The end-of-hand box's text for a scored hand (not the stock-out text).
std::string handResultText(const Game& game, const HandScore& score);

// Shows a scored hand: the score card, the sounds and the end-of-hand box
// (again after each review), then the checkpoint after it. Returns what the
// checkpoint found.
Checkpoint showHandResult(Game& game, const HandScore& score);

// Hands of the current game after which the player's total changed.
int handsWonCount(const GameState& state, int player);

// After a scored hand: announces a won game with its bonuses, counts it and
// closes it in the score history. Returns true when the game was won.
bool checkGameEnd(Game& game);

}  // namespace rummy
