// The best-arrangement search: how few points could a hand keep if it put
// down everything it could? A greedy evaluation of one ordering of the hand
// (wild-card swaps, new melds, lay-offs, discard) run over every rotation of
// the slots, one exchange pass per improving rotation, and a few random
// permutations around that.
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "players/meld_plan.h"
#include "port/table_port.h"

namespace rummy {

constexpr int kNoArrangement = 999;  // deadwood when no ordering was accepted

struct Arrangement {
    int deadwood = kNoArrangement;  // points left in the hand, the discard excluded
    int cardsLeft = 0;              // cards in the hand after the plan and the discard
    int discardSlot = 0;            // 0: no discard
    MeldPlan plan;                  // steps naming the slots of the hand as it was

    bool operator==(const Arrangement&) const = default;
};

// bestArrangement modes.
constexpr int kSearchNormal = 0;
constexpr int kSearchThorough = 2;

// Best plan over the rotations of the hand (and one exchange pass for each
// accepted rotation that makes two or more new melds). mustDiscard is the
// rule mustDiscardToEnd; slotOfInterest (0: none) names a card every
// accepted plan must use. Hand and meld table are left exactly as found.
Arrangement evaluateArrangement(GameState& state, const RuleSettings& rules, int player,
                                bool mustDiscard, int slotOfInterest);

// evaluateArrangement over the hand in slot order and then over random
// permutations of it (state.rng); mode kSearchThorough runs one permutation
// per occupied slot. `port` (may be null) gives the window system a chance
// once per pass and the clock of the short time-boxed extension; without a
// port the extension runs by pass count alone, so the result depends only on
// the state and the generator. Hand and meld table are left exactly as found.
Arrangement bestArrangement(GameState& state, const RuleSettings& rules, int player,
                            bool mustDiscard, int slotOfInterest, int mode,
                            TablePort* port = nullptr);

// bestArrangement keeps the first pass of its thread's last search that had
// work in it (that pass draws nothing from the generator), for the next
// search of the same hand and table. This forgets it, so that the next
// search works everything out: for measurements of whole searches.
void forgetFirstPass();

// A search stops once its best plan is at the deadwood floor, the least any
// plan of the hand could keep. With the floor off (on this thread) it goes
// through every ordering: the same plans, only slower. For the tests that
// check the floor never changes a plan.
void useDeadwoodFloor(bool on);

// True when the plan satisfies twoSeriesToGoOut (always when the rule is
// off, or set together with sequencesOnly, which makes it impossible): among its new melds before
// the first lay-off, at least two series melds (groups), one of them natural. Cards are read from
// player's hand, a slot named in a swap step holding the won-back wild card.
bool twoSeriesCheck(const GameState& state, const RuleSettings& rules, int player,
                    const MeldPlan& plan);

}  // namespace rummy
