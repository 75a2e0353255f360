/*
 * Runs one computer seat through a turn, using turn_ to carry state from step to step. draw starts
 * turn_ fresh and fills it. meld picks one path: the forced use of a card picked from within the
 * pile, the knock decision when melds come only at the end, the first-meld decision, or the
 * ordinary slot walk. discard reads how the turn ends. layOff runs the slot walk on a fresh record
 * and clears it afterwards.
 */
#include "players/computer_player.h"

#include "players/computer_discard.h"
#include "players/computer_draw.h"
#include "players/computer_meld.h"

namespace rummy {

void ComputerSeat::draw(GameState& s, const RuleSettings& rules, TablePort& table) {
    turn_ = ComputerTurn{};
    computerDraw(s, rules, table, s.currentPlayer, turn_);
}

void ComputerSeat::meld(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    if (turn_.pileDepthPick) {
        // The card chosen from within the pile is used at once.
        s.knockRequest = 0;
        executePlan(s, rules, table, player, turn_.forcedPlan, turn_);
        return;
    }
    // The knock decision runs with knockRequest as it stands; the later paths clear it first.
    if (meldsOnlyAtEnd(rules.meldAtEnd)) {
        knockDecision(s, rules, table, player, turn_);
        return;
    }
    s.knockRequest = 0;
    if (rules.firstMeld51 != 0 && s.firstMeldDone[static_cast<size_t>(player)] == 0) {
        firstMeldDecision(s, rules, table, player, turn_);
        return;
    }
    computerMeld(s, rules, table, player, turn_);
}

void ComputerSeat::discard(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    int slot = 0;
    switch (turn_.end) {
        case ComputerTurnEnd::NoDiscard:
            break;
        case ComputerTurnEnd::Slot:
            slot = turn_.endSlot;
            // A slot that is out of range or has been emptied since the plan was made falls back
            // to chooseDiscard.
            if (slot < 1 || slot > s.handSlots || s.handRank(player, slot) == 0)
                slot = chooseDiscard(s, rules, player);
            break;
        case ComputerTurnEnd::Decide:
            slot = discardDecision(s, rules, player);
            break;
    }
    // Slot 0 means the turn ends without a discard; only the card backs are redrawn.
    if (slot != 0)
        discardCard(s, rules, table, player, slot);
    else
        table.redrawTable(kRedrawBacks, player);
    // Whatever follows (a refused knock asks again) starts afresh.
    turn_ = ComputerTurn{};
}

void ComputerSeat::layOff(GameState& s, const RuleSettings& rules, TablePort& table) {
    turn_ = ComputerTurn{};
    computerMeld(s, rules, table, s.currentPlayer, turn_);
    turn_ = ComputerTurn{};
}

}  // namespace rummy
