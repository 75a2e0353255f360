/*
 * Decides a computer player's end of turn: whether to knock or make the first meld, and which card
 * to throw away. knockDecision and firstMeldDecision compare the arrangement from bestArrangement
 * with a limit. Each then either carries out its plan or hands the turn to the discard decision
 * through turn.endWith(Decide). discardDecision reads the knockRequest that knockDecision leaves
 * in the state and otherwise falls back on chooseDiscard. discardCard then moves the chosen card
 * onto the pile, both in the state and on the table.
 */
#include "players/computer_discard.h"

#include <cmath>

#include "core/cards.h"
#include "core/pile_spacing.h"
#include "players/arrangement.h"
#include "players/card_usefulness.h"
#include "players/computer_hand.h"
#include "players/computer_meld.h"
#include "players/hand_analysis.h"
#include "port/card_move.h"

namespace rummy {

// Example: threshold 10 and style 2 give 6; threshold 4 and style 2 give 0, which is not above 1,
// so the limit stays 4.
int knockLimit(int knockThreshold, int playStyle) {
    const int tightened = knockThreshold - 2 * playStyle;
    return tightened > 1 ? tightened : knockThreshold;
}

void knockDecision(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                   ComputerTurn& turn) {
    const int limit = knockLimit(s.knockThreshold, rules.playStyle);
    const Arrangement best =
        bestArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0, kSearchNormal, &table);
    // Too much deadwood to knock, so the normal discard decision runs instead.
    if (best.deadwood > limit) {
        turn.endWith(ComputerTurnEnd::Decide);
        return;
    }
    // A plan with no discard still needs a nonzero request, so it is mapped to
    // kKnockWithoutDiscard; discardDecision tells the two cases apart later.
    s.knockRequest = best.discardSlot != 0 ? best.discardSlot : kKnockWithoutDiscard;
    s.layOffDone |= 1 << player;
    table.misscrn(player);
    executePlan(s, rules, table, player, best.plan, turn);
}

void firstMeldDecision(GameState& s, const RuleSettings& rules, TablePort& table, int player,
                       ComputerTurn& turn) {
    const Arrangement best = bestArrangement(s, rules, player, rules.mustDiscardToEnd != 0,
                                             turn.forceFirstMeld, kSearchNormal, &table);
    const int discardPoints =
        best.discardSlot != 0 ? cardPoints(rules, s.handRank(player, best.discardSlot)) : 0;
    // Points put down are the hand's points less the deadwood kept and the card thrown. Example:
    // hand 80, deadwood 20, discard 5 gives 55, which is above 50, so the player melds.
    const int points = handPoints(s, rules, player) - best.deadwood - discardPoints;
    // A card taken for the first meld commits the player, but only to a plan
    // that exists: with no accepted arrangement nothing would go down.
    const bool forced = turn.forceFirstMeld != 0 && best.deadwood != kNoArrangement;
    if (points > 50 || forced) {
        s.firstMeldDone[static_cast<size_t>(player)] = 1;
        executePlan(s, rules, table, player, best.plan, turn);
        return;
    }
    turn.endWith(ComputerTurnEnd::Decide);
}

namespace {

bool occupiedSlot(const GameState& s, int player, int slot) {
    return slot >= 1 && slot <= s.handSlots && s.handRank(player, slot) != 0;
}

}  // namespace

int discardDecision(GameState& s, const RuleSettings& rules, int player) {
    // A knock slot that has since emptied or left the hand's range falls back to chooseDiscard
    // rather than throwing nothing.
    if (s.knockRequest != 0) {
        if (s.knockRequest == kKnockWithoutDiscard) return 0;
        if (occupiedSlot(s, player, s.knockRequest)) return s.knockRequest;
        return chooseDiscard(s, rules, player);
    }
    // Another player has knocked, so nothing is thrown.
    if (s.knocker != 0) return 0;
    const Arrangement best =
        bestArrangement(s, rules, player, rules.mustDiscardToEnd != 0, 0, kSearchNormal);
    const int slot = best.discardSlot != 0 ? best.discardSlot : chooseDiscard(s, rules, player);
    // A slot that is out of range or empty yields 0.
    return occupiedSlot(s, player, slot) ? slot : 0;
}

namespace {

// Keeps the lowest value; on equal values a strictly higher rank wins.
struct LowestValue {
    int slot = 0;
    int value = 0;
    int rank = 0;
    void offer(int k, int v, int r) {
        // Example: values 1 and 1 with ranks 5 and 9 keep the 9, so among equally weak cards the
        // higher one goes.
        if (slot == 0 || v < value || (v == value && r > rank)) {
            slot = k;
            value = v;
            rank = r;
        }
    }
};

// Keeps the highest rank; the first slot on equal ranks.
struct HighestRank {
    int slot = 0;
    int rank = 0;
    void offer(int k, int r) {
        if (slot == 0 || r > rank) {
            slot = k;
            rank = r;
        }
    }
};

}  // namespace

int chooseDiscard(GameState& s, const RuleSettings& rules, int player) {
    // Candidates: natural cards no meld on the table accepts.
    std::vector<int> candidates;
    LayOffFinder layOffs(s, rules);
    for (int k = 1; k <= s.handSlots; ++k) {
        const int r = s.handRank(player, k);
        // Wild cards and cards that would lay off on a table meld are never candidates.
        if (r != 0 && r != kWildRank && layOffs.find(player, k) == 0) candidates.push_back(k);
    }

    // The pile searches below change the hand for a moment, never the table
    // or the picks: the live counts stay.
    const LiveCards live(s, rules, player);
    if (rules.pickFromPile != 0) {
        // Throw nothing the next player could meld out of the pile.
        LowestValue fewest;
        HighestRank highest;
        for (int k : candidates) {
            // A card pileMeld reports as meldable from the pile is skipped entirely, so it affects
            // neither picker.
            if (pileMeld(s, rules, player, k) != 0) continue;
            const int r = s.handRank(player, k);
            fewest.offer(k, connections(s, rules, player, k, live), r);
            highest.offer(k, r);
        }
        // A safe card with at most one connection is thrown; otherwise the highest safe rank is.
        // With no safe card, control falls through to the plain search.
        if (fewest.slot != 0) return fewest.value <= 1 ? fewest.slot : highest.slot;
    }

    LowestValue best;
    HighestRank highest;
    for (int k : candidates) {
        const int r = s.handRank(player, k);
        const MeldFind found =
            findMeld(s, rules, r, s.handSuit(player, k), player, kFindBoth, true);
        int value = connections(s, rules, player, k, live);
        // The extra 20 or 10 lifts a card that already forms a meld with the hand above 1, so the
        // first test below never throws it.
        if (found.completeKind != kKindNone)
            value += 20;
        else if (found.wildKind != kKindNone)
            value += 10;
        best.offer(k, value, r);
        highest.offer(k, r);
    }
    if (best.slot != 0 && best.value <= 1) return best.slot;
    // With no weak card, the highest-ranked candidate goes whatever its value.
    if (highest.slot != 0) return highest.slot;

    // With no candidates, the highest natural card is thrown even if it would lay off. A hand of
    // only wilds gives its first card, and an empty hand gives 0.
    HighestRank anyNatural;
    int firstCard = 0;
    for (int k = 1; k <= s.handSlots; ++k) {
        const int r = s.handRank(player, k);
        if (r == 0) continue;
        if (firstCard == 0) firstCard = k;
        if (r != kWildRank) anyNatural.offer(k, r);
    }
    return anyNatural.slot != 0 ? anyNatural.slot : firstCard;
}

void discardCard(GameState& s, const RuleSettings& rules, TablePort& table, int player, int slot) {
    if (!occupiedSlot(s, player, slot)) return;
    // The pile grows down towards the stock; they never meet while every card
    // is in one place, but a damaged state must not overwrite the stock.
    if (s.discardTop - 1 <= s.stockCount) return;

    const int control = slotControl(s, rules, player, slot);
    const TablePoint origin = handOriginOf(table, player);
    // The card is placed at the hand's origin so its glide starts from there.
    table.placeCard(control, origin.left, origin.top);

    // The card is dropped from the player's remembered picks before it leaves the hand.
    s.forgetPick(player, s.handRank(player, slot), s.handSuit(player, slot));
    const CardMove move{slotCode(s, player, slot), control, CardSpot::handSlot(player, slot),
                        CardSpot::pile(s.discardTop - 1)};
    moveCard(s, table, move, [&] {
        if (!knockUnderWay(s)) table.redrawTable(kRedrawBacks, player);
        const TablePoint pile = table.discardPilePosition();
        TableLayout& layout = s.layout;
        const int spread = s.totalCards - s.discardTop;
        // When narrowPileSpacing changes the layout, the whole table is redrawn before the card's
        // left edge is computed with the new spacing.
        if (narrowPileSpacing(layout, pile.left, spread)) table.redrawTable(kRedrawAll);
        const int left = pileCardLeft(layout, pile.left, spread, rules.pickFromPile != 0);
        table.glideCard(control, left, pile.top, computerGlideSteps(table.preferences().moveSpeed));
        table.bringToFront(control);
    });
}

}  // namespace rummy
