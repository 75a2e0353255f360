#include "players/computer_draw.h"

#include <string>

#include "core/cards.h"
#include "melds/lay_off.h"
#include "melds/meld_entry.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"
#include "players/arrangement.h"
#include "players/card_usefulness.h"
#include "players/computer_hand.h"
#include "players/hand_analysis.h"
#include "players/human_advice.h"
#include "port/card_move.h"

namespace rummy {

namespace {

bool handHolds(const GameState& s, int player, int rank, int suit) {
    for (int k = 1; k <= s.handSlots; ++k)
        if (s.handRank(player, k) == rank && s.handSuit(player, k) == suit) return true;
    return false;
}

// Puts the pile cards from position p up to the top into the hand's empty
// slots, lowest slot first, the card at p first. Returns the chosen card's
// slot, 0 (and nothing changed) when they do not all fit.
int loadPileCards(GameState& s, int player, int p) {
    if (emptySlotCount(s, player) < p - s.discardTop + 1) return 0;
    int chosen = 0;
    for (int pos = p; pos >= s.discardTop; --pos) {
        const int slot = lowestEmptySlot(s, player);
        fillSlot(s, player, slot, s.deck[static_cast<size_t>(pos)]);
        if (pos == p) chosen = slot;
    }
    return chosen;
}

// Puts the cards of a slot list on the table as a new (temporary) meld.
// Returns the meld, 0 when the table is full.
int putMeldDown(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                const SlotList& slots) {
    const int m = createMeld(s, kUnplacedMeldPosition);
    if (m == 0) return 0;
    for (int slot : slots) {
        if (slot < 1 || slot > s.handSlots || s.handRank(player, slot) == 0) continue;
        addCardToMeld(s, m, slotCode(s, player, slot), player);
        emptySlot(s, player, slot);
    }
    valueWildCards(s, rules, table, m, kMeldStringOnly);
    sortMeld(s, rules, table, m, kMeldStringOnly);
    return m;
}

// Carries out an arrangement's plan on the (temporary) table. Returns the
// points of the cards it lays off, or -1 when a lay-off finds no meld.
int carryOutQuietly(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                    const MeldPlan& plan) {
    int laidOff = 0;
    for (const PlanStep& step : plan.steps()) {
        switch (step.kind) {
            case PlanStepKind::Swap:
                swapForWild(s, rules, table, player, step.slot, step.meld, step.code, false);
                break;
            case PlanStepKind::NewMeld: {
                SlotList slots;
                for (int slot : step.slots) slots.push_back(slot);
                if (putMeldDown(s, rules, table, player, slots) == 0) return -1;
                break;
            }
            case PlanStepKind::LayOff: {
                const int slot = step.slot;
                if (slot < 1 || slot > s.handSlots || s.handRank(player, slot) == 0) break;
                const int m = findLayOffMeld(s, rules, player, slot);
                if (m == 0) return -1;
                laidOff += cardPoints(rules, s.handRank(player, slot));
                layOffCard(s, rules, table, player, m, slotCode(s, player, slot), kMeldStringOnly);
                emptySlot(s, player, slot);
                break;
            }
        }
    }
    return laidOff;
}

// The value of the hand as it now stands: the points the arrangement search
// would put down (its lay-offs and every meld added since `meldsBefore`)
// minus the deadwood it keeps. False when the plan cannot be carried out.
bool routeValue(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                int meldsBefore, int& value, int& sum) {
    const Arrangement best =
        bestArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0, 1, &table);
    const int laidOff = carryOutQuietly(s, rules, table, player, best.plan);
    if (laidOff < 0) return false;
    sum = laidOff;
    for (int m = meldsBefore + 1; m <= s.meldCount; ++m) sum += meldPoints(s, rules, m, player);
    value = sum - best.deadwood;
    return true;
}

}  // namespace

PilePick pilePick(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                  int cardImage) {
    PilePick best;
    if (s.discardEmpty() || s.discardTop < 1) return best;
    const SavedHand hand = saveHand(s, player);
    const SavedMelds melds = saveMelds(s);
    auto restore = [&] {
        restoreHand(s, player, hand);
        restoreMelds(s, melds);
    };
    // The melds as read for the lay-off questions below, kept while their
    // strings stay the same.
    int bestValue = -999;
    auto offer = [&](const PilePick& route, int value) {
        if (value > bestValue) {
            bestValue = value;
            best = route;
        }
    };

    const bool humanFirstMeld = player == s.humanPlayer() && rules.firstMeld51 != 0 &&
                                s.firstMeldDone[static_cast<size_t>(player)] == 0;

    for (int p = s.discardTop; p <= s.totalCards; ++p) {
        const int code = s.deck[static_cast<size_t>(p)];
        const int rank = codeRank(code);
        const int suit = codeSuit(code);
        if (cardImage != 0 &&
            cardImageIndex(rank, suit, codePack(code), rules.useJokers != 0) != cardImage)
            continue;

        const int chosen = loadPileCards(s, player, p);
        if (chosen == 0) continue;  // more cards than empty slots

        if (humanFirstMeld) {
            const Arrangement a =
                bestArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0, 1, &table);
            const int discardPoints =
                a.discardSlot != 0 ? cardPoints(rules, s.handRank(player, a.discardSlot)) : 0;
            const int points = handPoints(s, rules, player) - a.deadwood - discardPoints;
            if (points > 50 && (a.plan.namesSlot(chosen) || rules.upcardNotForced != 0)) {
                restore();
                PilePick first;
                first.position = s.discardTop;
                first.score = points;
                first.use = kPickNewMeld;
                return first;
            }
        }

        // Route 1: a new meld with the chosen card.
        const MeldFind found = findMeld(s, rules, rank, suit, player, kFindBoth, true);
        if (found.completeKind != kKindNone || found.wildKind != kKindNone) {
            PilePick route;
            route.position = p;
            route.use = kPickNewMeld;
            for (int slot : found.meldSlots)
                if (slot >= 1) route.slots.push_back(slot);
            int value = 0;
            if (putMeldDown(s, rules, table, player, found.meldSlots) != 0 &&
                routeValue(s, rules, table, player, melds.count, value, route.score))
                offer(route, value);
            restore();
            loadPileCards(s, player, p);
        }

        // Route 2: the chosen card laid off, after hand cards that make room
        // for it, or winning back a wild card.
        PilePick route;
        route.position = p;
        bool ok = true;
        LayOffFinder layOffs(s, rules);
        while (layOffs.find(player, chosen) == 0) {
            int next = 0;
            int nextMeld = 0;
            for (int k = 1; k <= s.handSlots && next == 0; ++k) {
                if (k == chosen || s.handRank(player, k) == 0) continue;
                nextMeld = layOffs.find(player, k);
                if (nextMeld != 0) next = k;
            }
            if (next == 0) break;
            layOffCard(s, rules, table, player, nextMeld, slotCode(s, player, next),
                       kMeldStringOnly);
            layOffs.tableChanged();
            emptySlot(s, player, next);
            route.slots.push_back(next);
        }
        if (layOffs.find(player, chosen) != 0) {
            route.use = kPickLayOff;
        } else if (rules.firstMeld51 != 0) {
            ok = false;
            for (int m = 1; m <= s.meldCount && !ok; ++m) {
                const int wild = wildSwapTarget(s, rules, player, chosen, m);
                if (wild == 0) continue;
                if (swapForWild(s, rules, table, player, chosen, m, wild, false) == 0) continue;
                route.use = kPickSwap;
                route.slots.clear();
                route.swapSlot = chosen;
                route.swapMeld = m;
                route.swapCode = wild;
                ok = true;
            }
        } else {
            ok = false;
        }
        int value = 0;
        if (ok && routeValue(s, rules, table, player, melds.count, value, route.score))
            offer(route, value);
        restore();
    }

    if (best.position == 0) return PilePick{};
    if (cardImage == 0 && -handPoints(s, rules, player) >= bestValue) return PilePick{};
    return best;
}

bool topDiscardWanted(GameState& s, const RuleSettings& rules, int player,
                      const ComputerTurn& turn) {
    if (s.discardEmpty()) return false;
    const int code = s.deck[static_cast<size_t>(s.discardTop)];
    const int rank = codeRank(code);
    const int suit = codeSuit(code);
    const int aceRun = rules.aceRun;

    LayOffFinder table(s, rules);
    for (int m = 1; m <= s.meldCount; ++m) {
        const MeldInfo& info = table.info(m);
        const int type = info.meldType;
        // a. A meld on the table takes the card.
        if ((type == kMeldGroup || type == kMeldUndetermined) && info.lowEnd == rank) return true;
        if ((type == kMeldSequence || type == kMeldUndetermined) && info.suit == suit) {
            if (info.lowEnd == rank + 1 || (aceRun == 1 && rank == kKing && info.lowEnd == kAce))
                return true;
            if (info.highEnd + 1 == rank || (aceRun != 0 && rank == kAce && info.highEnd == kKing))
                return true;
        }
        // b. The card lies one place beyond a run's end and the hand holds
        // the card between.
        if (type == kMeldSequence && info.suit == suit) {
            const int low = info.lowEnd;
            const int high = info.highEnd;
            const bool below =
                rank == low - 2 ||
                (aceRun == 1 && ((rank == kQueen && low == kAce) || (rank == kKing && low == 2)));
            if (below && handHolds(s, player, low == kAce ? kKing : low - 1, suit)) return true;
            const bool above = (high <= kKing && rank == high + 2) ||
                               (aceRun == 1 && rank == 2 && high == kKing) ||
                               (aceRun != 0 && rank == kAce && high == kQueen);
            if (above && handHolds(s, player, high == kKing ? kAce : high + 1, suit)) return true;
        }
    }
    // c. It forms a meld with the hand.
    if (meldMayForm(s, rules, rank, suit, player) &&
        findMeld(s, rules, rank, suit, player, kFindBoth, false).result != 0)
        return true;
    // d. It is wild.
    if (rank == kWildRank) return true;
    // e. The pile evaluation found a wild card it wins back.
    return turn.pickEvaluated && turn.pick.position != 0 && turn.pick.use == kPickSwap;
}

namespace {

// A computer player's card glides to its hand and is hidden there.
void glideIntoHand(TablePort& table, int player, int control) {
    const TablePoint hand = handOriginOf(table, player);
    table.glideCard(control, hand.left, hand.top,
                    computerGlideSteps(table.preferences().moveSpeed));
    table.hideCard(control);
}

void drawFromStock(GameState& s, TablePort& table, int player, ComputerTurn& turn) {
    turn.forceFirstMeld = 0;
    const int slot = lowestEmptySlot(s, player);
    if (s.stockCount < 1 || slot == 0) return;
    const int from = s.stockCount;
    const int code = s.deck[static_cast<size_t>(from)];
    s.stockCount -= 1;

    // A computer player's stock card travels face down.
    const int control = s.totalCards + 2;
    const TablePoint stock = table.stockPosition();
    table.placeCard(control, stock.left, stock.top);
    const CardMove move{code, control, CardSpot::stock(from), CardSpot::handSlot(player, slot)};
    moveCard(s, table, move, [&] { glideIntoHand(table, player, control); });
    table.redrawTable(kRedrawBacks, player);
    table.processEvents();
}

// Takes the pile card at `pos` into the lowest empty slot with its glide and
// its move. Returns the slot.
int takePileCard(GameState& s, const RuleSettings& rules, TablePort& table, int player, int pos,
                 int slot) {
    const int code = s.deck[static_cast<size_t>(pos)];
    const int control = codeImageIndex(code, rules.useJokers != 0);
    s.rememberPick(player, codeRank(code), codeSuit(code));
    const CardMove move{code, control, CardSpot::pile(pos), CardSpot::handSlot(player, slot)};
    moveCard(s, table, move, [&] { glideIntoHand(table, player, control); });
    return slot;
}

// The top discard, unless the arrangement would throw it straight back.
bool takeTopDiscard(GameState& s, const RuleSettings& rules, TablePort& table, int player) {
    const int slot = lowestEmptySlot(s, player);
    if (slot == 0 || s.discardEmpty()) return false;
    const int oldSuit = s.handSuit(player, slot);
    const int oldPack = s.handPack(player, slot);
    fillSlot(s, player, slot, s.deck[static_cast<size_t>(s.discardTop)]);
    const Arrangement best =
        bestArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0, kSearchNormal, &table);
    s.handRank(player, slot) = 0;
    s.handSuit(player, slot) = static_cast<std::int16_t>(oldSuit);
    s.handPack(player, slot) = static_cast<std::int16_t>(oldPack);
    if (best.discardSlot == slot && best.cardsLeft >= 1) return false;

    const int pos = s.discardTop;
    s.discardTop += 1;
    takePileCard(s, rules, table, player, pos, slot);
    return true;
}

// Takes every card from turn.pickPosition up to the top, deepest first.
bool takeFromWithinPile(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                        ComputerTurn& turn) {
    const int p = turn.pick.position;
    if (p < s.discardTop || p > s.totalCards) return false;
    // Never more cards than the hand has empty slots.
    if (emptySlotCount(s, player) < p - s.discardTop + 1) return false;
    turn.pileDepthPick = true;
    turn.pickPosition = p;
    turn.pickTopStart = s.discardTop;
    for (int pos = p; pos >= turn.pickTopStart; --pos) {
        const int slot = takePileCard(s, rules, table, player, pos, lowestEmptySlot(s, player));
        if (pos == p) turn.chosenSlot = slot;
    }
    s.discardTop = p + 1;
    table.redrawTable(kRedrawBacks, player);
    table.processEvents();
    return true;
}

// The forced use of the chosen card as a plan of its own.
void prepareForcedUse(ComputerTurn& turn) {
    MeldPlan& plan = turn.forcedPlan;
    plan.clear();
    switch (turn.pick.use) {
        case kPickNewMeld:
            plan.beginNewMeld();
            for (int slot : turn.pick.slots) plan.addToNewMeld(slot);
            break;
        case kPickLayOff:
            for (int slot : turn.pick.slots) plan.addLayOff(slot);
            plan.addLayOff(turn.chosenSlot);
            break;
        case kPickSwap:
            plan.addSwap(turn.pick.swapSlot, turn.pick.swapMeld, turn.pick.swapCode);
            break;
    }
}

// The slot a top discard taken for the first meld will take: the first slot
// of the plan that is empty now or holds the same card, else the lowest
// empty slot.
int firstMeldSlot(const GameState& s, int player, const PilePick& pick) {
    const int code = s.deck[static_cast<size_t>(s.discardTop)];
    std::vector<int> slots = pick.slots;
    if (pick.use == kPickSwap) slots = {pick.swapSlot};
    for (int slot : slots) {
        if (slot < 1 || slot > s.handSlots) continue;
        if (s.handRank(player, slot) == 0) return slot;
        if (s.handRank(player, slot) == codeRank(code) &&
            s.handSuit(player, slot) == codeSuit(code))
            return slot;
    }
    return lowestEmptySlot(s, player);
}

}  // namespace

void computerDraw(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                  ComputerTurn& turn) {
    for (;;) {
        turn.pick = PilePick{};
        turn.pickEvaluated = false;
        bool testTop = true;

        if (rules.pickFromPile != 0) {
            turn.pick = pilePick(s, rules, table, player, 0);
            turn.pickEvaluated = true;
            if (turn.pick.position != 0 && takeFromWithinPile(s, rules, table, player, turn)) {
                if (rules.meldAtEnd != kMeldAnyTime)
                    turn.pileDepthPick = false;  // melding waits for the end of the hand
                else
                    prepareForcedUse(turn);
                return;
            }
            if (rules.upcardNotForced == 0) testTop = false;
        } else if (rules.firstMeld51 != 0 && s.firstMeldDone[static_cast<size_t>(player)] == 0 &&
                   !s.discardEmpty()) {
            const int code = s.deck[static_cast<size_t>(s.discardTop)];
            const int image = codeImageIndex(code, rules.useJokers != 0);
            turn.pick = pilePick(s, rules, table, player, image);
            turn.pickEvaluated = true;
            if (turn.pick.position == 0 || turn.pick.score < 51)
                testTop = false;
            else
                turn.forceFirstMeld = firstMeldSlot(s, player, turn.pick);
        }

        bool tookDiscard = false;
        if (testTop && topDiscardWanted(s, rules, player, turn))
            tookDiscard = takeTopDiscard(s, rules, table, player);
        if (!tookDiscard) {
            drawFromStock(s, table, player, turn);
            return;
        }
        table.redrawTable(kRedrawBacks, player);
        table.processEvents();
        // takeDiscardFirst: a top discard taken first is followed by the
        // normal draw, once.
        if (rules.takeDiscardFirst != 0 && turn.discardTakenFirst == kDiscardNotTakenFirst) {
            turn.discardTakenFirst = kDiscardTakenFirst;
            table.redrawTable(kRedrawHandPile);
            turn.discardTakenFirst = kSecondDrawOpen;
            continue;
        }
        return;
    }
}

bool freeChoiceOfSource(const GameState& s, const RuleSettings& rules, int player) {
    if (rules.pickFromPile != 0 || s.discardEmpty() || lowestEmptySlot(s, player) == 0)
        return false;
    return rules.firstMeld51 == 0 || s.firstMeldDone[static_cast<size_t>(player)] != 0;
}

void drawChosenSource(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                      ComputerTurn& turn, bool topDiscard) {
    turn.pick = PilePick{};
    turn.pickEvaluated = false;
    if (!topDiscard || !freeChoiceOfSource(s, rules, player)) {
        drawFromStock(s, table, player, turn);
        return;
    }
    const int pos = s.discardTop;
    s.discardTop += 1;
    takePileCard(s, rules, table, player, pos, lowestEmptySlot(s, player));
    table.redrawTable(kRedrawBacks, player);
    table.processEvents();
    if (rules.takeDiscardFirst != 0) {
        turn.discardTakenFirst = kDiscardTakenFirst;
        table.redrawTable(kRedrawHandPile);
        turn.discardTakenFirst = kSecondDrawOpen;
        drawFromStock(s, table, player, turn);
    }
}

}  // namespace rummy
