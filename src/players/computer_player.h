// The computer player in a seat: the draw, meld, discard and lay-off steps
// the turn cycle asks of it. The seat keeps what a turn carries from its draw
// to its discard.
#pragma once

#include "players/computer_turn.h"
#include "players/seat_player.h"

namespace rummy {

class ComputerSeat : public SeatPlayer {
  public:
    void draw(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void meld(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void discard(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void layOff(GameState& state, const RuleSettings& rules, TablePort& table) override;

    const ComputerTurn& turn() const { return turn_; }

  protected:
    // A seat that makes its draw itself hands the turn's values on here.
    void beginTurn(const ComputerTurn& turn) { turn_ = turn; }

  private:
    ComputerTurn turn_;
};

}  // namespace rummy
