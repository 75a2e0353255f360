// The human player's turn: what the chosen card means at each stage (draw
// from the stock, take from the discard pile, start a meld, lay off, swap for
// a wild card, take a card back, discard), the rules with their messages,
// and the accepted moves carried out on the game tables.
#pragma once

#include <optional>

#include "engine/game.h"
#include "engine/table_input.h"

namespace rummy {

// Where a chosen card lies in the game.
struct CardPlace {
    enum Kind { Nowhere, Stock, Hand, Pile, Meld } kind = Nowhere;
    int index = 0;  // hand slot, deck position or meld number
    int code = 0;   // the physical card's code (0 for the stock)
};

class HumanPlayer {
  public:
    explicit HumanPlayer(TableInput& input) : input_(input) {}

    // The whole turn; also resumes the meld stage after a knock that the hand
    // did not justify (the discard has then been taken back).
    HumanTurnEnd playTurn(Game& game);

    // The hook for Game::humanTurn.
    HumanTurn hook() {
        return [this](Game& game) { return playTurn(game); };
    }

    // What the 51-point first meld asks of this turn's melds.
    static constexpr int kFirstMeldUnchecked = 0;
    static constexpr int kFirstMeldForecast = 1;   // the first meld passed the forecast
    static constexpr int kFirstMeldPileTaken = 2;  // the top discard was taken for it
    int firstMeldCheck() const { return firstMeldCheck_; }

    // What the turn is waiting for while the window system runs: a quit at
    // that moment finds the hand between two steps and can keep it as it
    // stands.
    enum class Waiting { No, ToDraw, InMeldStage };
    Waiting waiting() const { return waiting_; }

  private:
    enum class Step { Continue, TurnOver, Aborted, Loaded };

    // The draw stage waits for a card and hands it to its source's function;
    // each returns the step that ends the stage, or nothing when the player
    // picks again.
    Step drawStage(Game& g);
    std::optional<Step> drawFromStock(Game& g, int steps);
    std::optional<Step> drawPileTop(Game& g, int control, int steps);
    std::optional<Step> drawFromPile(Game& g, int control, const CardPlace& place, int steps);
    void refuseWithoutSource(Game& g, int control);
    void putBackDrawn(Game& g, int control, bool restack);
    std::optional<Step> takeIntoHand(Game& g, int code, int source, int sourceIndex, bool fromPile,
                                     bool forcedFirstMeld, int steps);
    Step meldStage(Game& g, bool setPrompt);
    Step judgeMeldStageCard(Game& g);
    // `keyMeld`: the meld a key sent the card to (0 a new meld), -1 when
    // the drop point decides.
    Step handCardInMeldArea(Game& g, int slot, bool forecast, int keyMeld = -1);
    Step newMeld(Game& g, int slot);
    Step layOff(Game& g, int slot, int m);
    Step afterCardOnTable(Game& g, int slot, int code);
    Step discard(Game& g, int slot);
    bool testTurnMelds(Game& g);
    bool testBeforeDiscard(Game& g);
    void recallMeld(Game& g, int m);
    void cancelAction(Game& g);
    void refuse(Game& g);
    void cardBack(Game& g);
    void setStagePrompt(Game& g);
    Step checkpoint(Game& g);
    int takeOutOfMeld(Game& g, const CardPlace& place);

    TableInput& input_;
    int firstMeldCheck_ = kFirstMeldUnchecked;
    // The turn ended with a discard while the player's knock waits for its
    // verdict: a call that follows with the knock still pending resumes.
    bool knockDiscardPending_ = false;
    Waiting waiting_ = Waiting::No;
};

// Finds where the card with that control index lies: the stock pile's card,
// a slot of the human hand, a discard-pile position or a meld.
CardPlace locateCard(const GameState& state, const RuleSettings& rules, int control);

// Every card of the pile below the top card goes behind the others.
void restackPile(GameState& state, const RuleSettings& rules, TablePort& table);

}  // namespace rummy
