// What a computer player's turn carries from its draw to its discard. One
// value lives in each computer seat and starts fresh with every draw.
#pragma once

#include <vector>

#include "core/game_state.h"
#include "players/meld_plan.h"

namespace rummy {

// What a pick from within the discard pile prepared for the chosen card.
enum PickUse : int {
    kPickNewMeld = 0,  // the chosen card goes into a new meld of pickSlots
    kPickLayOff = 1,   // the hand cards of pickSlots are laid off, then the chosen card
    kPickSwap = 2,     // the chosen card replaces a valued wild card
};

// What pilePick found: the deck position to pick from (0 for none) and the
// use prepared for the chosen card.
struct PilePick {
    int position = 0;
    int use = kPickNewMeld;
    int score = 0;
    std::vector<int> slots;  // new meld, or hand cards laid off first
    int swapSlot = 0;        // the swap: the chosen card's slot, the meld and the wild card
    int swapMeld = 0;
    int swapCode = 0;
};

// How the turn ends once the melding is over.
enum class ComputerTurnEnd {
    Decide,     // the discard decision picks the card
    Slot,       // discard the card in `endSlot`
    NoDiscard,  // the turn ends without a discard
};

struct ComputerTurn {
    // 1 after the player took the top discard as the extra first pick of
    // takeDiscardFirst, 2 once the draw that follows has begun.
    int discardTakenFirst = kDiscardNotTakenFirst;

    // A pick from within the discard pile.
    bool pileDepthPick = false;
    int pickPosition = 0;  // deck position of the deepest card taken
    int pickTopStart = 0;  // discardTop when the pick began
    int chosenSlot = 0;    // the slot the chosen (deepest) card went to
    // The pile evaluation of this draw; `pick.use` is read by the top
    // discard test (a wild card to win back).
    PilePick pick;
    bool pickEvaluated = false;
    // The forced use of the chosen card, carried out when the melding starts.
    MeldPlan forcedPlan;

    // Slot of the card taken for a first meld found by the pile evaluation.
    int forceFirstMeld = 0;

    // The slot walk resumes after this slot once the lay-offs are done.
    int resumeSlot = 0;

    ComputerTurnEnd end = ComputerTurnEnd::Decide;
    int endSlot = 0;

    void endWith(ComputerTurnEnd how, int slot = 0) {
        end = how;
        endSlot = slot;
    }
};

}  // namespace rummy
