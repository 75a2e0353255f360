/*
 * Handles the human player's Knock button and options menu. knockClicked checks the game phase,
 * tests the hand's deadwood against the knock threshold and, after a Yes, stores the discard slot
 * in knockRequest. The sort items rework the handOrder bit flags through handOrderAfter and
 * re-sort the hand at once. The main, load and abort items only set one of the three request flags
 * on TableInput, clearing the other two, for the caller to act on. confirmNewHand asks first, and
 * only on Yes hides the cards and clears the knock state.
 */
#include "engine/human_options.h"

#include <string>

#include "core/text.h"
#include "players/arrangement.h"
#include "players/hand_order.h"
#include "players/human_advice.h"

namespace rummy {

void knockClicked(Game& g, TableInput& input) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;

    // Once someone has knocked, the button shows Finish during the lay-off turn, and pressing it
    // only records that.
    if (s.knocker != 0) {
        // The lay-off turn after another player's knock.
        if (input.knockCaption == kFinishCaption) s.knockRequest = kKnockFinishPressed;
        return;
    }
    if (s.knockRequest != 0) {
        t.showMessage("Discard a card to finish your melding.", "To the discard pile",
                      MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // The prompt text marks the phase: knocking is allowed only while it asks for a discard.
    if (input.prompt.find("discard a card") == std::string::npos) {
        t.showMessage("Sorry, you can only knock after you pick up a card and before you discard",
                      "try next round", MsgIcon::Critical, MsgButtons::Ok);
        return;
    }

    t.setPointer(Pointer::Hourglass);
    const int h = s.humanPlayer();
    const bool mustDiscard = r.mustDiscardToEnd != 0;
    // A quick evaluation comes first; the thorough search runs only when the quick result is over
    // the threshold.
    Arrangement a = evaluateArrangement(s, r, h, mustDiscard, 0);
    if (a.deadwood > s.knockThreshold)
        a = bestArrangement(s, r, h, mustDiscard, 0, kSearchThorough, &t);
    const int p = a.deadwood;
    if (p > s.knockThreshold) {
        std::string text;
        // A threshold of zero or less means the player must knock with no points left.
        if (s.knockThreshold <= 0)
            text =
                "Sorry, you must be able to knock with NO points remaining, while you will be left "
                "with " +
                numText(p) + " points.";
        else
            text = "Sorry, you need to have " + numText(s.knockThreshold) +
                   " points or less to knock, while you will be left with " + numText(p) +
                   " points.";
        t.showMessage(text, "keep going for another round", MsgIcon::Critical, MsgButtons::Ok);
        t.setPointer(Pointer::Normal);
        return;
    }
    t.setPointer(Pointer::Normal);
    if (t.showMessage("Do you want to Knock and go out with " + numText(p) + " points?",
                      "your choice", MsgIcon::Information, MsgButtons::YesNo) == MsgAnswer::Yes)
        s.knockRequest = a.discardSlot != 0 ? a.discardSlot : kKnockWithoutDiscard;
}

void afterOptionsMenu(Game& g, TableInput& input, bool knockReadFinish) {
    if (knockReadFinish) {
        showKnockCaption(g.table, input, kFinishCaption);
        showPrompt(g.table, input, "Make all melds && press Finish");
    } else {
        showKnockCaption(g.table, input, kKnockCaption);
    }
}

SortTicks sortTicks(int handOrder) {
    SortTicks ticks;
    // kOrderNone overrides the other bits. Suit order is used whenever the value bit is clear, and
    // leftToRight whenever the high-left bit is clear.
    if ((handOrder & kOrderNone) != 0) {
        ticks.noSort = true;
        return ticks;
    }
    ticks.byValue = (handOrder & kOrderByValue) != 0;
    ticks.bySuit = !ticks.byValue;
    ticks.leftToRight = (handOrder & kOrderHighLeft) == 0;
    return ticks;
}

int handOrderAfter(int handOrder, MenuItem item) {
    const bool wasNoSort = (handOrder & kOrderNone) != 0;
    int h = handOrder;
    switch (item) {
        case MenuItem::NoSort:
            // From kOrderNone, SortBySuit gives suit order with kOrderHighLeft set. SortLeft
            // instead gives value order with that bit clear, and from any other order it only
            // toggles kOrderHighLeft.
            h = (h & ~(kOrderHighLeft | kOrderByValue)) | kOrderNone;
            break;
        case MenuItem::SortBySuit:
            h &= ~(kOrderByValue | kOrderNone);
            if (wasNoSort) h |= kOrderHighLeft;
            break;
        case MenuItem::SortByValue:
            h = (h | kOrderByValue) & ~kOrderNone;
            if (wasNoSort) h |= kOrderHighLeft;
            break;
        case MenuItem::SortLeft:
            if (wasNoSort)
                h = (h & ~(kOrderHighLeft | kOrderByValue | kOrderNone)) | kOrderByValue;
            else
                h ^= kOrderHighLeft;
            break;
        default:
            break;
    }
    return h;
}

bool confirmNewHand(Game& g, const std::string& question) {
    if (g.table.showMessage(question, "last chance here!", MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return false;
    // Runs only after a Yes: the score card and the cards are hidden, and no knock is left
    // pending.
    g.table.hideScoreCard();
    g.table.redrawTable(kRedrawHideCards);
    g.state.knockRequest = 0;
    g.state.knocker = 0;
    return true;
}

bool menuChosen(Game& g, TableInput& input, MenuItem item) {
    GameState& s = g.state;
    TablePort& t = g.table;
    switch (item) {
        case MenuItem::Main:
            input.menuRequest = true;
            input.loadRequest = false;
            input.abortRequest = false;
            return true;
        case MenuItem::ScoreCard:
            t.setPointer(Pointer::Hourglass);
            t.drawScoreCard(0);
            t.setPointer(Pointer::Normal);
            return true;
        case MenuItem::SuggestMeld: {
            t.setPointer(Pointer::Hourglass);
            const MeldHint hint = meldHint(s, g.rules(), &t);
            t.setPointer(Pointer::Normal);
            t.showMessage(hint.text, hint.title, MsgIcon::Information, MsgButtons::Ok);
            return true;
        }
        case MenuItem::NoSort:
        case MenuItem::SortLeft:
        case MenuItem::SortBySuit:
        case MenuItem::SortByValue:
            // The new order is applied and redrawn at once, then saved if a save callback is set.
            g.settings.prefs.handOrder = handOrderAfter(g.settings.prefs.handOrder, item);
            sortHand(s, t, g.settings.prefs.handOrder);
            t.redrawTable(kRedrawHumanHand);
            if (g.save) g.save();
            return true;
        case MenuItem::LoadHand:
            input.loadRequest = true;
            input.abortRequest = false;
            input.menuRequest = false;
            return true;
        case MenuItem::AbortHand:
            // The abort request is set only after confirmation; the item counts as handled either
            // way.
            if (confirmNewHand(g, "Are you sure that you want to start a new hand?")) {
                input.abortRequest = true;
                input.loadRequest = false;
                input.menuRequest = false;
            }
            return true;
        case MenuItem::ReviewCards:
        case MenuItem::ReviewLastSix:
        case MenuItem::ReviewDiscardPile:
        case MenuItem::SaveHand:
        case MenuItem::ReplayHand:
        case MenuItem::Help:
            // The review, save, replay and help items are not handled here and return false.
            break;
    }
    return false;
}

}  // namespace rummy
