// A game in progress as the engine runs it: the state, the settings, the
// table port, the players in the seats and the per-hand values of the turn
// cycle. The hands and the turns are driven from here; the main loop of the
// program (and the simulator) call playHand again and again.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/game_state.h"
#include "core/settings.h"
#include "engine/frozen_hand.h"
#include "players/seat_player.h"
#include "port/card_move.h"
#include "port/table_port.h"

namespace rummy {

// What a checkpoint found among the player's requests.
enum class Checkpoint {
    Continue,   // nothing that leaves the hand
    AbortHand,  // the hand is thrown away; a new hand is dealt
    LoadHand,   // a saved hand replaced the current one; prepare it without a deal
};

// How a hand (or the turn cycle) ended.
enum class HandOutcome {
    Scored,      // scored and the end-of-hand box closed (the game may have ended)
    Aborted,     // left at a checkpoint without scoring
    Loaded,      // a saved hand was loaded at a checkpoint
    Unfinished,  // the turn limit was reached (simulator)
};

// What the human turn tells the turn cycle.
enum class HumanTurnEnd {
    Done,      // the turn ended (discard, melding out or Finish)
    StockOut,  // the stock could not be replenished (stockCount 0); the
               // engine shows the message and scores the hand
    Aborted,   // a checkpoint asked to abort the hand
    Loaded,    // a checkpoint loaded a hand
};

struct Game;

// Where a kept hand goes on: the player whose turn it was, and whether the
// human player had already drawn (the turn then goes on at the meld stage
// with the 51-point check as it stood).
struct TurnResume {
    int player = 0;
    bool meldStage = false;
    int firstMeldCheck = 0;
};

// The human player's turn: called with currentPlayer = the human player. It
// is also called again to resume the turn after a knock the hand does not
// justify (the discard has then been taken back).
using HumanTurn = std::function<HumanTurnEnd(Game& game)>;

struct Game {
    Game(GameState& s, Settings& st, TablePort& t) : state(s), settings(st), table(t) {}

    GameState& state;
    Settings& settings;
    TablePort& table;

    // Writes the settings file (gamesWon after a won game).
    SaveSettings save;
    // Computer players by player number (1..players - 1; entry players for
    // the human seat under autoplay). Not owned.
    std::array<SeatPlayer*, 7> seats{};
    // The human seat. Under autoplay, or while no hook is given, the seat
    // player of the human's number plays it (texts still say "You").
    HumanTurn humanTurn;
    bool autoplay = false;
    // The checkpoint of the main loop; `atHandEnd` is true at the end of a
    // hand, where a pending load waits for the next checkpoint.
    std::function<Checkpoint(bool atHandEnd)> serviceRequests;
    // Text images of the deal and of the scores (saved hands); optional.
    std::function<std::string(const GameState&)> takeHandSnapshot;
    std::function<std::string(const GameState&)> takeScoresSnapshot;
    // Called when a turn begins (currentPlayer set) and after every completed
    // turn, before the hand is scored (timing and checks of the simulator).
    std::function<void(Game&)> beforeTurn;
    std::function<void(Game&)> afterTurn;
    // Called when the turn cycle has ended the hand and is about to score it.
    std::function<void(Game&)> beforeScoring;
    // Turns after which a hand is given up (0: never).
    int turnLimit = 0;

    // Per-hand values of the turn cycle.
    bool upcardDealt = false;
    double turnStart = 0.0;
    int discardTakenFirst = kDiscardNotTakenFirst;
    int mustMeldCard = 0;
    bool inputLocked = true;
    int turnsThisHand = 0;
    // Self-play only: the turn-overs watched for a frozen hand, and whether
    // this hand was ended as frozen (through the stock-out ending).
    FrozenWatch frozenWatch;
    bool handFrozen = false;
    // Set before prepareAndRunHand to go on with a kept hand where it stood
    // rather than from its deal: the scores snapshot, firstMeldDone and the
    // round stay as restored; cleared once that turn has begun.
    std::optional<TurnResume> resume;

    // Texts of the last end-of-hand box.
    std::string handResultText;
    std::string handResultTitle;

    const RuleSettings& rules() const { return settings.rules; }
    bool isHuman(int player) const { return player == state.humanPlayer(); }
    // The computer plays every seat (the simulator, the autoplay demo): only
    // then may a hand be ended as frozen.
    bool selfPlay() const { return autoplay; }
    // The name at the table ("You" for the human player).
    const std::string& nameOf(int player) const { return state.playerNames[1][player]; }
    // The player after p (after the last comes 1; 0 acts as the last).
    int nextPlayer(int p) const { return p % state.players + 1; }
};

// A card's move in this game (port/card_move.h): a card coming into the
// human hand joins the display order the player's preference keeps.
template <class Show>
void moveCard(Game& game, const CardMove& move, Show&& show) {
    moveCard(game.state, game.settings.prefs.handKeptInOrder(), move, show);
}

// After the main menu, which may have changed the knock rule and the order of
// the human hand: the knock threshold and the hand follow them.
void settleAfterMainMenu(Game& game);

// Row 0 of playerNames from the settings (entry 6 "You"), row 1 the names at
// the table: computer players 1..players - 1, then "You".
void seatPlayerNames(GameState& state, const Settings& settings);

// Resets the per-hand state, deals, settles the upcard, orders the human hand
// and draws the table.
void startHand(Game& game);

// The turn cycle from the player after the dealer until the hand ends.
HandOutcome runTurns(Game& game);

// One pass of the hand-start steps after a deal (or a load) followed by the
// turn cycle: checkpoint, scores snapshot, firstMeldDone cleared, labels
// cleared, turns.
HandOutcome prepareAndRunHand(Game& game);

// startHand, then prepareAndRunHand.
HandOutcome playHand(Game& game);

// The stock check at the start of player p's turn: turns the discard pile
// over when one stock card is left, or gives the stock up (stockCount 0) when
// the pile is too small.
void replenishStock(Game& game, int player);

// The scroll text shown when the stock cannot be replenished.
extern const char* const kStockEmptyMessage;

// Shows the stock-out message, sets stockRanOut and scores the hand with the
// player to move.
void endHandStockOut(Game& game);

}  // namespace rummy
