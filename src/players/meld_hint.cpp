/*
 * Turns an arrangement of the human player's hand into the "Suggest a Meld" message. meldHint runs
 * bestArrangement for the human player and shows an hourglass pointer while it runs when a port is
 * given. meldHintText then writes the plan's steps in this order: the swap steps at the head of
 * the plan, each new meld's cards, the lay-offs, the suggested discard and the size and worth of
 * what is left. Any slot named by a swap step is written as the swapped wild card rather than read
 * from the hand.
 */
#include "players/meld_hint.h"

#include "core/cards.h"
#include "core/text.h"

namespace rummy {

namespace {

constexpr char kLf = '\n';
const char* const kHintTitle =
    "This is just a hint and I will bear no responsibility for consequential loss suffered";
const char* const kSwappedWildCard = "Swapped Wild Card";

// A wild-rank card counts as a joker only for packs up to 4. With a higher pack, cardText names it
// a two, and it gets the plain card padding.
bool isJoker(int rank, int pack) {
    return rank == kWildRank && pack <= 4;
}

}  // namespace

MeldHint meldHintText(const GameState& state, const RuleSettings& /*rules*/,
                      const Arrangement& arrangement) {
    MeldHint hint;
    hint.title = kHintTitle;
    const MeldPlan& plan = arrangement.plan;
    // An empty plan gives only this sentence, with no discard or cards-left lines.
    if (plan.empty()) {
        hint.text = "I cannot suggest you make any meld.";
        return hint;
    }
    const int player = state.humanPlayer();
    const std::vector<PlanStep> steps = plan.steps();
    std::vector<int> swapped;
    // Holds the slots whose cards go into a meld in place of a wild card.
    auto isSwapped = [&](int slot) {
        for (int s : swapped)
            if (s == slot) return true;
        return false;
    };
    auto validSlot = [&](int slot) { return slot >= 1 && slot <= state.handSlots; };
    // A wild two is named as the two it is; a joker by its name alone.
    auto cardText = [&](int slot) -> std::string {
        if (isSwapped(slot)) return kSwappedWildCard;
        // An out-of-range slot gets an empty name, so the hand is never read outside its slots.
        if (!validSlot(slot)) return "";
        int rank = state.handRank(player, slot);
        const int suit = state.handSuit(player, slot);
        const int pack = state.handPack(player, slot);
        if (rank == kWildRank && pack > 4) rank = 2;
        std::string text = cardName(rank);
        // The suit is added only for a non-wild rank whose suit lies in kSpades..kHearts.
        if (rank != kWildRank && suit >= kSpades && suit <= kHearts) {
            text += " of ";
            text += suitNames[static_cast<std::size_t>(suit)];
        }
        return text;
    };

    std::string& t = hint.text;
    std::size_t i = 0;
    // Only the swaps at the head of the plan get a "swap" sentence; i stops at the first step of
    // another kind.
    for (; i < steps.size() && steps[i].kind == PlanStepKind::Swap; ++i) {
        const int slot = steps[i].slot;
        t += "I suggest you swap the wild card in meld number " + numText(steps[i].meld) +
             " for your ";
        // The hand's own card is named here. An invalid slot leaves the sentence ending at "for
        // your ".
        if (validSlot(slot)) {
            const int suit = state.handSuit(player, slot);
            t += cardName(state.handRank(player, slot)) + " of " +
                 std::string(suit >= kSpades && suit <= kHearts
                                 ? suitNames[static_cast<std::size_t>(suit)]
                                 : "");
        }
        t += kLf;
        t += kLf;
        swapped.push_back(slot);
    }
    // A slot named by a later swap step is a swapped card too.
    for (std::size_t k = i; k < steps.size(); ++k)
        if (steps[k].kind == PlanStepKind::Swap) swapped.push_back(steps[k].slot);

    bool firstMeld = true;
    for (const PlanStep& step : steps) {
        if (step.kind != PlanStepKind::NewMeld) continue;
        if (firstMeld) {
            t += "I suggest you make a meld from:";
            t += kLf;
            firstMeld = false;
        } else {
            t += kLf;
            t += kLf;
            t += "And from:";
            t += kLf;
        }
        // Each card is followed by padding: four spaces after a swapped card, five after a joker
        // and three after any other card.
        for (int slot : step.slots) {
            t += cardText(slot);
            if (isSwapped(slot))
                t += "    ";
            else if (validSlot(slot) &&
                     isJoker(state.handRank(player, slot), state.handPack(player, slot)))
                t += "     ";
            else
                t += "   ";
        }
    }

    bool firstLayOff = true;
    for (const PlanStep& step : steps) {
        if (step.kind != PlanStepKind::LayOff) continue;
        if (firstLayOff) {
            t += kLf;
            t += kLf;
            t += "You can add these cards to melds already on the table:";
            firstLayOff = false;
        }
        // A lay-off of a swapped slot is written without a line break before it.
        if (!isSwapped(step.slot)) t += kLf;
        t += cardText(step.slot);
    }

    // A discardSlot of 0 means no discard is suggested.
    if (arrangement.discardSlot != 0) {
        t += kLf;
        t += kLf;
        t += "You may want to discard the " + cardText(arrangement.discardSlot);
    }
    t += kLf;
    t += kLf;
    t += "This will leave you with " + numText(arrangement.cardsLeft) +
         " cards in your hand, worth " + numText(arrangement.deadwood) + " points.";
    return hint;
}

MeldHint meldHint(GameState& state, const RuleSettings& rules, TablePort* port) {
    if (port != nullptr) port->setPointer(Pointer::Hourglass);
    const Arrangement best = bestArrangement(state, rules, state.humanPlayer(),
                                             rules.mustDiscardToEnd != 0, 0, kSearchNormal, port);
    MeldHint hint = meldHintText(state, rules, best);
    if (port != nullptr) port->setPointer(Pointer::Normal);
    return hint;
}

}  // namespace rummy
