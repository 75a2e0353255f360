#include "players/computer_meld.h"

#include <string>
#include <string_view>

#include "core/cards.h"
#include "melds/lay_off.h"
#include "melds/meld_entry.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"
#include "melds/place_new_meld.h"
#include "players/arrangement.h"
#include "players/card_usefulness.h"
#include "players/computer_discard.h"
#include "players/computer_hand.h"
#include "players/hand_analysis.h"

namespace rummy {

bool holdBackWildMeld(const GameState& s, const RuleSettings& rules, int player) {
    const int held = s.cardsInHand(player);
    if (s.roundNumber >= rules.playStyle + 2 || rules.firstMeld51 != 0 || held <= 4) return false;
    const bool closeToOut = held < 8 || smallestOtherHand(s, player) < 6;
    return !closeToOut;
}

bool mayLayOffWild(const GameState& s, const RuleSettings& rules, int player) {
    if (knockUnderWay(s)) return true;
    const int limit = 6 - rules.playStyle;
    return s.cardsInHand(player) < limit || smallestOtherHand(s, player) < limit;
}

namespace {

bool occupied(const GameState& s, int player, int slot) {
    return slot >= 1 && slot <= s.handSlots && s.handRank(player, slot) != 0;
}

// Opens a new meld in the first free column: "#" and the column's left.
int openNewMeld(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int x = placeNewMeld(s, rules, table, kNewMeldOpen);
    const int m = s.meldCount;
    s.meldTable[static_cast<size_t>(m)] = "#" + std::to_string(x);
    return m;
}

// Takes a meld that received no card off the table again.
void dropEmptyMeld(GameState& s, int m) {
    if (m < 1 || m > s.meldCount) return;
    if (entryCount(s.meldTable[static_cast<size_t>(m)]) != 0) return;
    s.meldTable.erase(s.meldTable.begin() + m);
    s.meldTable.emplace_back();
    s.meldCount -= 1;
}

// Values the wild cards of meld m and puts it in order on the table.
void settleMeld(GameState& s, const RuleSettings& rules, TablePort& table, int m) {
    if (m < 1 || m > s.meldCount) return;
    valueWildCards(s, rules, table, m, kMeldLayOut);
    sortMeld(s, rules, table, m, kMeldLayOut);
}

// Whether a group of this rank, or an undetermined meld of it, lies on the table.
bool groupRankOnTable(GameState& s, const RuleSettings& rules, int rank) {
    for (int m = 1; m <= s.meldCount; ++m) {
        const MeldInfo info = meldInfo(s, rules, m);
        if ((info.meldType == kMeldGroup || info.meldType == kMeldUndetermined) &&
            info.lowEnd == rank)
            return true;
    }
    return false;
}

bool holdsValuedWild(const std::string& meld) {
    return meld.find('*') != std::string::npos;
}

// Under mustDiscardToEnd the player keeps a card to discard, in an ordinary
// turn and in its own knock; a lay-off turn after another player's knock
// ends without a discard.
bool mustKeepLastCard(const GameState& s, const RuleSettings& rules, int player) {
    return rules.mustDiscardToEnd != 0 && (s.knocker == 0 || s.knocker == player);
}

// Whether the cards of these slots (the occupied ones, at most `limit` of
// them) make a valid meld once their wild cards are valued. A computer
// player puts down no meld that fails this.
template <class Slots>
bool slotsMakeValidMeld(const GameState& s, const RuleSettings& rules, int player,
                        const Slots& slots, int limit) {
    std::string meld;
    int cards = 0;
    for (int slot : slots) {
        if (!occupied(s, player, slot) || cards >= limit) continue;
        appendEntry(
            meld,
            makeCode(s.handRank(player, slot), s.handSuit(player, slot), s.handPack(player, slot)),
            player);
        ++cards;
    }
    meld += "#" + std::to_string(kUnplacedMeldPosition);
    valueWildCardsString(meld, rules);
    int low = 0;
    int high = 0;
    return validateMeldString(meld, rules, low, high, false) != kMeldInvalid;
}

// Puts the cards of a slot list down as a new meld, in list order. A player
// who must discard keeps its last card. Returns the number of cards melded.
int meldSlots(GameState& s, const RuleSettings& rules, TablePort& table, int player,
              const SlotList& slots) {
    const bool keepLast = mustKeepLastCard(s, rules, player);
    const int held = s.cardsInHand(player);
    if (!slotsMakeValidMeld(s, rules, player, slots, keepLast ? held - 1 : held)) return 0;
    const int m = openNewMeld(s, rules, table);
    int row = 0;
    for (int slot : slots) {
        if (!occupied(s, player, slot)) continue;
        if (keepLast && s.cardsInHand(player) == 1) break;
        cardToMeld(s, rules, table, player, slot, m, row++);
    }
    if (row == 0) {
        dropEmptyMeld(s, m);
        return 0;
    }
    settleMeld(s, rules, table, m);
    return row;
}

// Occupied slots of the list still in the hand.
int cardsOfList(const GameState& s, int player, const SlotList& slots) {
    int n = 0;
    for (int slot : slots)
        if (occupied(s, player, slot)) ++n;
    return n;
}

// Lays off one card onto meld m and puts the meld in order.
void layOffOne(GameState& s, const RuleSettings& rules, TablePort& table, int player, int slot,
               int m) {
    const int row = entryCount(s.meldTable[static_cast<size_t>(m)]);
    cardToMeld(s, rules, table, player, slot, m, row);
    settleMeld(s, rules, table, m);
}

// The meld with the shortest meld string (the first of equal length).
int shortestMeld(const GameState& s) {
    int best = 0;
    for (int m = 1; m <= s.meldCount; ++m)
        if (best == 0 || s.meldTable[static_cast<size_t>(m)].size() <
                             s.meldTable[static_cast<size_t>(best)].size())
            best = m;
    return best;
}

// Lays off every card from `fromSlot` on that fits a meld on the table.
void layOffCards(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                 int fromSlot) {
    LayOffFinder finder(s, rules);
    for (int slot = fromSlot; slot <= s.handSlots; ++slot) {
        if (!occupied(s, player, slot)) continue;
        int m = finder.find(player, slot);
        if (m == 0) continue;
        if (s.handRank(player, slot) == kWildRank) {
            if (!mayLayOffWild(s, rules, player)) continue;
            // The shortest meld, unless the wild card would spoil it.
            const int shortest = shortestMeld(s);
            if (validWithCard(
                    s.meldTable[static_cast<size_t>(shortest)], rules,
                    makeCode(kWildRank, s.handSuit(player, slot), s.handPack(player, slot)),
                    player))
                m = shortest;
        }
        if (mustKeepLastCard(s, rules, player) && s.cardsInHand(player) == 1) return;
        layOffOne(s, rules, table, player, slot, m);
        finder.tableChanged();
    }
}

// Wins back valued wild cards: each such meld is offered every hand card.
void swapWildCards(GameState& s, const RuleSettings& rules, TablePort& table, int player) {
    if (rules.swapWildCard == 0) return;
    for (int m = 1; m <= s.meldCount; ++m) {
        if (!holdsValuedWild(s.meldTable[static_cast<size_t>(m)])) continue;
        for (int slot = 1; slot <= s.handSlots; ++slot) {
            if (!occupied(s, player, slot)) continue;
            const int wild = wildSwapTarget(s, rules, player, slot, m);
            if (wild != 0) swapForWild(s, rules, table, player, slot, m, wild, true);
        }
    }
}

// The rest of the turn by the arrangement search.
void planRestOfTurn(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                    ComputerTurn& turn) {
    const Arrangement best =
        bestArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0, kSearchNormal, &table);
    executePlan(s, rules, table, player, best.plan, turn);
}

// The last wild cards at the end of the hand (or of a nearly empty hand).
// Returns false when nothing more can be placed.
bool placeLastWild(GameState& s, const RuleSettings& rules, TablePort& table, int player) {
    const bool mustDiscard = rules.mustDiscardToEnd != 0;
    for (int slot = 1; slot <= s.handSlots; ++slot) {
        if (s.handRank(player, slot) != kWildRank) continue;
        const int held = s.cardsInHand(player);
        const int second = nthWildSlot(s, rules, player, 2);
        const int top = highestCardSlot(s, rules, player, false);
        if (second != 0 && second != slot && top != 0 && rules.sequencesOnly == 0 &&
            (held > 3 || (held == 3 && (knockUnderWay(s) || !mustDiscard)))) {
            SlotList group;
            group.push_back(top);
            group.push_back(slot);
            group.push_back(second);
            if (meldSlots(s, rules, table, player, group) > 0) return true;
        }
        if ((held > 1 || !mustDiscard) && s.meldCount >= 1) {
            // Meld 1, or the first meld the wild card does not spoil.
            const int m = wildLayOffMeld(s, rules, player, slot);
            if (m == 0) continue;
            layOffOne(s, rules, table, player, slot, m);
            layOffCards(s, rules, table, player, slot + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

void computerMeld(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                  ComputerTurn& turn) {
    turn.endWith(ComputerTurnEnd::Decide);
    bool walk = !(s.cardsInHand(player) < 4 && rules.mustDiscardToEnd != 0);
    int walkFrom = 1;
    // Cards that can form no meld are passed over without a search; the
    // counts are taken again whenever the hand has changed.
    MeldOdds odds;
    auto countHand = [&] {
        odds.build(s.handRank.row(player), s.handSuit.row(player), s.handSlots, rules);
    };
    for (;;) {
        turn.resumeSlot = 0;
        countHand();
        for (int slot = walkFrom; walk && slot <= s.handSlots; ++slot) {
            if (!occupied(s, player, slot)) continue;
            const int rank = s.handRank(player, slot);
            if (!odds.meldPossible(rules, rank, s.handSuit(player, slot))) continue;
            const MeldFind found = findMeld(s, rules, rank, s.handSuit(player, slot), player,
                                            kFindBoth, false, &odds.index());
            if (found.completeKind == kKindNone && found.wildKind == kKindNone) continue;
            const bool natural = found.completeKind != kKindNone;
            if (s.knockRequest == 0 && !natural && holdBackWildMeld(s, rules, player)) continue;

            const bool group =
                found.completeKind == kKindGroup || (!natural && found.wildKind == kKindGroup);
            if (group && groupRankOnTable(s, rules, rank)) {
                // The cards are laid off on the group already down.
                turn.resumeSlot = slot;
                break;
            }
            // A meld that would take the whole hand leaves nothing to discard:
            // the search finds the meld with a spare card instead.
            if (rules.mustDiscardToEnd != 0 && !knockUnderWay(s) &&
                cardsOfList(s, player, found.meldSlots) == s.cardsInHand(player)) {
                planRestOfTurn(s, rules, table, player, turn);
                return;
            }
            meldSlots(s, rules, table, player, found.meldSlots);
            countHand();
            if (turn.pileDepthPick) {
                planRestOfTurn(s, rules, table, player, turn);
                return;
            }
        }

        swapWildCards(s, rules, table, player);
        layOffCards(s, rules, table, player, 1);
        if (turn.resumeSlot == 0) break;
        walkFrom = turn.resumeSlot + 1;
        walk = true;
    }
    turn.resumeSlot = 0;

    // Wild cards left at the end of the hand.
    for (;;) {
        if (!knockUnderWay(s) && s.cardsInHand(player) > 2) return;
        if (!placeLastWild(s, rules, table, player)) return;
    }
}

void executePlan(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                 const MeldPlan& plan, ComputerTurn& turn) {
    int currentMeld = 0;
    int row = 0;
    auto finish = [&] {
        if (currentMeld == 0) return;
        settleMeld(s, rules, table, currentMeld);
    };
    // Each card goes down by itself; a meld the card leaves invalid for the
    // moment is valued again quietly.
    auto putDown = [&](int slot, int m) {
        cardToMeld(s, rules, table, player, slot, m, row++);
        sortMeld(s, rules, table, m, kMeldLayOut);
        int low = 0, high = 0;
        if (validateMeld(s, rules, m, low, high, false) == kMeldInvalid) {
            valueWildCards(s, rules, table, m, kMeldStringOnly);
            sortMeld(s, rules, table, m, kMeldStringOnly);
        }
        currentMeld = m;
    };

    for (const PlanStep& step : plan.steps()) {
        switch (step.kind) {
            case PlanStepKind::Swap:
                if (occupied(s, player, step.slot) && step.meld >= 1 && step.meld <= s.meldCount)
                    swapForWild(s, rules, table, player, step.slot, step.meld, step.code, true);
                break;
            case PlanStepKind::NewMeld: {
                finish();
                currentMeld = 0;
                int cards = 0;
                for (int slot : step.slots) cards += occupied(s, player, slot) ? 1 : 0;
                if (cards == 0) break;
                if (!slotsMakeValidMeld(s, rules, player, step.slots, cards)) break;
                const int m = openNewMeld(s, rules, table);
                row = 0;
                for (int slot : step.slots)
                    if (occupied(s, player, slot)) putDown(slot, m);
                break;
            }
            case PlanStepKind::LayOff: {
                finish();
                currentMeld = 0;
                if (!occupied(s, player, step.slot)) break;
                const int m = findLayOffMeld(s, rules, player, step.slot);
                if (m == 0) break;
                row = entryCount(s.meldTable[static_cast<size_t>(m)]);
                putDown(step.slot, m);
                break;
            }
        }
    }
    if (currentMeld != 0) valueWildCards(s, rules, table, currentMeld, kMeldLayOut);

    if (s.cardsInHand(player) == 0) {
        turn.endWith(ComputerTurnEnd::NoDiscard);
        return;
    }
    if (s.knockRequest == kKnockWithoutDiscard) {
        turn.endWith(ComputerTurnEnd::NoDiscard);
        return;
    }
    if (turn.pileDepthPick) {
        turn.pileDepthPick = false;
        planRestOfTurn(s, rules, table, player, turn);
        return;
    }
    int slot = s.knockRequest != 0 ? s.knockRequest : 0;
    if (!occupied(s, player, slot)) slot = chooseDiscard(s, rules, player);
    if (slot == 0)
        turn.endWith(ComputerTurnEnd::NoDiscard);
    else
        turn.endWith(ComputerTurnEnd::Slot, slot);
}

}  // namespace rummy
