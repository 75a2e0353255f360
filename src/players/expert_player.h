// The expert: a computer player that plans from what its seat has seen. It
// knows its own hand, the melds on the table, the discard pile, how many
// cards each player holds and which cards each player took from the pile;
// every other card is unseen to it. Its draw and discard look one stock
// draw ahead over every card the stock can hold (the unseen cards not known
// to be held), judging each hand by the best arrangement's deadwood and
// whether it can knock (go out); where melds go down during play the discard
// looks two stock draws ahead over sampled pairs of those cards instead. The
// discard also samples the unseen cards
// into the other hands and the stock consistently with that knowledge and
// asks the classic draw test whether the next player would take it.
// Melding and knocking are the conservative style's. Its
// samples are seeded from the game's generator, so a hand replays the same.
#pragma once

#include <array>
#include <vector>

#include "core/game_state.h"
#include "core/random.h"
#include "core/rules.h"
#include "players/seat_styles.h"

namespace rummy {

// What a player in `player`'s seat knows about the cards.
struct SeatView {
    int player = 0;
    // Every card code the player cannot see, in the deck's own order.
    std::vector<int> unseen;
    // Unseen cards known to be in another player's hand (taken from the
    // pile and not shown since), by player number.
    std::array<std::vector<int>, 7> knownHeld{};
    // The unseen cards not known to be anywhere in particular.
    std::vector<int> free;
    std::array<int, 7> handCount{};
};

SeatView seatView(const GameState& state, const RuleSettings& rules, int player);

// Fills `sample` (a copy of the state) with the other hands and the stock
// dealt at random from the view: known cards stay with their holders.
void dealSample(const SeatView& view, Random& rng, GameState& sample);

// The expert's choices on the state as its seat sees it; each takes one
// number from state.rng to seed its samples.
// Whether to take the top discard (only asked under freeChoiceOfSource).
bool expertTakesTopDiscard(GameState& state, const RuleSettings& rules, int player);
// The slot to throw away (0 for an empty hand).
int expertDiscardSlot(GameState& state, const RuleSettings& rules, int player);

class ExpertSeat : public ClassicStyleSeat {
  public:
    ExpertSeat() : ClassicStyleSeat(0) {}
    void draw(GameState& state, const RuleSettings& rules, TablePort& table) override;
    void discard(GameState& state, const RuleSettings& rules, TablePort& table) override;
};

}  // namespace rummy
