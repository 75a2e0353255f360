/*
 * Runs the human player's turn as two stages that wait on the window system. playTurn chooses the
 * entry point: a knock refused after the discard, a kept hand resumed where it stood, an upcard
 * just dealt, a knock already pending, or an ordinary draw. drawStage takes each picked control,
 * finds it with locateCard and passes it to the function for its source. meldStage then judges
 * each picked or key-queued card until checkpoint, a discard or Finish ends the turn. input_
 * carries the picked card, its drag origin and the prompt, while g.discardTakenFirst,
 * g.mustMeldCard and firstMeldCheck_ carry the draw's results into the meld stage.
 */
#include "engine/human_turn.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/cards.h"
#include "core/move_history.h"
#include "engine/human_cards.h"
#include "engine/keyboard_play.h"
#include "melds/meld_entry.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"
#include "melds/place_new_meld.h"
#include "players/hand_order.h"
#include "players/human_advice.h"

namespace rummy {

using namespace human;

namespace {

constexpr const char* kPickACard = "Pick a card";
constexpr const char* kPickAnother = "Pick another card";
// meldStage compares the shown prompt with this text, so it can tell whether the knock prompt is
// already up.
constexpr const char* kMakeAllMelds = "Make all melds && press Finish";

}  // namespace

// Searches in a fixed order and returns the first match: the stock, hand slots 1..handSlots, the
// pile from its top down to totalCards, then the melds. The stock is one control past the last
// card, so with totalCards 52 control 53 is the stock. Controls of 0 or below, and controls found
// nowhere, give Nowhere with index and code 0.
CardPlace locateCard(const GameState& s, const RuleSettings& rules, int control) {
    CardPlace place;
    if (control <= 0) return place;
    if (control == s.totalCards + 1) {
        place.kind = CardPlace::Stock;
        return place;
    }
    const int h = s.humanPlayer();
    for (int k = 1; k <= s.handSlots; ++k) {
        const int code = slotCode(s, h, k);
        if (code != 0 && controlOf(rules, code) == control) return {CardPlace::Hand, k, code};
    }
    // An empty pile has discardTop at totalCards + 1, so this loop then reads nothing.
    if (s.discardTop >= 1) {
        for (int i = s.discardTop; i <= s.totalCards; ++i) {
            const int code = s.deck[static_cast<size_t>(i)];
            if (code != 0 && controlOf(rules, code) == control) return {CardPlace::Pile, i, code};
        }
    }
    // The second bound keeps m inside meldTable even when meldCount is larger.
    for (int m = 1; m <= s.meldCount && m < static_cast<int>(s.meldTable.size()); ++m) {
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        size_t c = 0;
        // entryLength returns 0 past the last entry, which ends the walk through the meld text.
        for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len)) {
            const int code = entryCardCode(meld, c);
            // Meld entries are not tested for code 0, unlike the hand and the pile.
            if (controlOf(rules, code) == control) return {CardPlace::Meld, m, code};
        }
    }
    return place;
}

void restackPile(GameState& s, const RuleSettings& rules, TablePort& table) {
    if (s.discardTop < 1 || s.discardTop > s.totalCards) return;
    for (int i = s.totalCards; i >= s.discardTop; --i) {
        const int code = s.deck[static_cast<size_t>(i)];
        if (code != 0) table.bringToFront(controlOf(rules, code));
    }
}

HumanPlayer::Step HumanPlayer::checkpoint(Game& g) {
    // With no serviceRequests hook set, nothing can abort or load a hand, and the turn always goes
    // on.
    if (!g.serviceRequests) return Step::Continue;
    switch (g.serviceRequests(false)) {
        case Checkpoint::AbortHand:
            return Step::Aborted;
        case Checkpoint::LoadHand:
            return Step::Loaded;
        case Checkpoint::Continue:
            break;
    }
    return Step::Continue;
}

void HumanPlayer::setStagePrompt(Game& g) {
    // Other meldAtEnd values leave the prompt as it was.
    switch (g.rules().meldAtEnd) {
        case kMeldAnyTime:
            showPrompt(g.table, input_, "meld or discard a card");
            break;
        case kMeldAtEndKnockFirst:
            showPrompt(g.table, input_, "knock or discard a card");
            break;
        case kMeldAtEndNoKnock:
            showPrompt(g.table, input_, "meld all cards or discard");
            break;
        default:
            break;
    }
}

HumanTurnEnd HumanPlayer::playTurn(Game& g) {
    GameState& s = g.state;
    TablePort& t = g.table;
    Step step;
    input_.cardInProgress = false;
    // The player's knock still stands but no knocker was set after the discard, so the knock was
    // refused. The turn goes back to the meld stage with the Finish caption and no new draw.
    if (knockDiscardPending_ && s.knockRequest != 0 && s.knocker == 0) {
        // The knock was refused after the discard: meld and discard again.
        knockDiscardPending_ = false;
        g.inputLocked = false;
        t.setPointer(Pointer::Normal);
        showPrompt(t, input_, kMakeAllMelds);
        showKnockCaption(t, input_, kFinishCaption);
        step = meldStage(g, false);
    } else if (g.resume && g.resume->meldStage) {
        // A kept hand goes on after the draw, where the turn stood.
        knockDiscardPending_ = false;
        // The resume record is taken only once: it is read, then reset, so a later call starts a
        // fresh turn.
        firstMeldCheck_ = g.resume->firstMeldCheck;
        g.resume.reset();
        g.inputLocked = false;
        t.setPointer(Pointer::Normal);
        if (s.knocker != 0 || s.knockRequest != 0) {
            showPrompt(t, input_, kMakeAllMelds);
            showKnockCaption(t, input_, kFinishCaption);
            step = meldStage(g, false);
        } else {
            step = meldStage(g, true);
        }
    } else {
        knockDiscardPending_ = false;
        // A fresh turn resets what the last turn's draw and melds left: the turn's first meld, the
        // take-the-discard-first stage and the 51-point check.
        s.firstMeldThisTurn = 0;
        g.discardTakenFirst = kDiscardNotTakenFirst;
        firstMeldCheck_ = kFirstMeldUnchecked;
        g.inputLocked = false;
        t.setPointer(Pointer::Normal);
        // After an upcard deal the draw is skipped and the meld stage opens directly. The flag is
        // cleared so this happens only once.
        if (g.upcardDealt) {
            g.upcardDealt = false;
            step = meldStage(g, true);
        } else if (s.knocker != 0 || s.knockRequest != 0) {
            showPrompt(t, input_, kMakeAllMelds);
            showKnockCaption(t, input_, kFinishCaption);
            step = meldStage(g, false);
        } else {
            showPrompt(t, input_, kPickACard);
            // The stock is topped up first, so the count checked next is the count after
            // replenishing.
            replenishStock(g, s.humanPlayer());
            // An empty stock ends the hand; the turn cycle says so and scores.
            if (s.stockCount == 0) return HumanTurnEnd::StockOut;
            step = drawStage(g);
        }
    }
    input_.cardInProgress = false;
    // A hand that ends here starts the next with a cleared prompt: the knock
    // button must not take it for this turn's.
    if (step != Step::TurnOver || s.cardsInHand(s.humanPlayer()) == 0) input_.prompt.clear();
    switch (step) {
        // Only abort and load drop a card still picked: a new or loaded hand must not start with
        // it.
        case Step::Aborted:
            input_.pickedCard = 0;
            return HumanTurnEnd::Aborted;
        case Step::Loaded:
            input_.pickedCard = 0;
            return HumanTurnEnd::Loaded;
        default:
            return HumanTurnEnd::Done;
    }
}

// ---------------------------------------------------------------------------
// The draw stage.

HumanPlayer::Step HumanPlayer::drawStage(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    // The glide speed is read once and used for every card moved in this draw.
    const int steps = humanSteps(t);

    for (;;) {
        // Each pass of the wait sets waiting_ to ToDraw around idle. A quit during idle therefore
        // sees the hand before its draw.
        while (input_.pickedCard == 0) {
            waiting_ = Waiting::ToDraw;
            t.idle();
            const Step cp = checkpoint(g);
            waiting_ = Waiting::No;
            if (cp != Step::Continue) return cp;
        }
        input_.cardInProgress = true;
        t.setPointer(Pointer::Hourglass);
        const int control = input_.pickedCard;
        const CardPlace place = locateCard(s, r, control);

        std::optional<Step> step;
        // A stock draw needs a card in the stock and a free hand slot. Without them the pick is
        // refused like a pick from nowhere.
        if (place.kind == CardPlace::Stock && s.stockCount >= 1 && lowestEmptySlot(s, h) != 0)
            step = drawFromStock(g, steps);
        else if (r.pickFromPile == 0 && place.kind == CardPlace::Pile &&
                 place.index == s.discardTop && lowestEmptySlot(s, h) != 0)
            step = drawPileTop(g, control, steps);
        else if (r.pickFromPile != 0 && place.kind == CardPlace::Pile)
            step = drawFromPile(g, control, place, steps);
        else
            refuseWithoutSource(g, control);
        // An empty result means the card went back and the stage waits for another pick. This
        // includes the second draw opened by the take-the-discard-first rule.
        if (step) return *step;
    }
}

// Returns the card to where its drag began. restack also puts the pile cards back in order in
// front, with the top card foremost.
void HumanPlayer::putBackDrawn(Game& g, int control, bool restack) {
    TablePort& t = g.table;
    t.placeCard(control, input_.dragOriginLeft, input_.dragOriginTop);
    if (restack) restackPile(g.state, g.rules(), t);
    input_.pickedCard = 0;
    input_.cardInProgress = false;
    t.setPointer(Pointer::Normal);
}

std::optional<HumanPlayer::Step> HumanPlayer::drawFromStock(Game& g, int steps) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    // The stock's top card sits at deck[stockCount]. It is shown at the stock position first, so
    // its glide into the hand starts there.
    const int code = s.deck[static_cast<size_t>(s.stockCount)];
    const TablePoint at = t.stockPosition();
    t.placeCard(controlOf(r, code), at.left, at.top);
    t.bringToFront(controlOf(r, code));
    // The deck entry is cleared and the count lowered before the card reaches the hand, so the
    // card is never recorded in two places.
    s.deck[static_cast<size_t>(s.stockCount)] = 0;
    --s.stockCount;
    return takeIntoHand(g, code, kPlaceStock, 0, false, false, steps);
}

std::optional<HumanPlayer::Step> HumanPlayer::drawPileTop(Game& g, int control, int steps) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    bool forcedFirstMeld = false;
    // Before the player's first meld under the 51-point rule, the top discard may be taken only
    // when upcardNotForced allows it, or when pilePick places it in melds scoring over 50 (51 or
    // more).
    if (r.firstMeld51 != 0 && s.firstMeldDone[static_cast<size_t>(h)] == 0) {
        bool usable = r.upcardNotForced != 0;
        if (!usable) {
            const PilePick pick = pilePick(s, r, t, h, control);
            usable = pick.position != 0 && pick.score > 50;
        }
        if (!usable) {
            if (t.soundOn()) t.playSound(3);
            t.showScrollMessage(
                scrollText({"You cannot pick up the", " Discard Card until you can",
                            "     make your first melds worth", "       51 points or more.    All",
                            "           the monkeys in the jungle",
                            "               can see that this card does",
                            "                not help you do this."}));
            putBackDrawn(g, control, true);
            return std::nullopt;
        }
        // The rule marks the first meld as done now and sets forcedFirstMeld, so takeIntoHand
        // starts a new meld with this card at once.
        g.mustMeldCard = control;
        firstMeldCheck_ = kFirstMeldPileTaken;
        s.firstMeldDone[static_cast<size_t>(h)] = 1;
        forcedFirstMeld = true;
    }
    const int code = s.deck[static_cast<size_t>(s.discardTop)];
    s.deck[static_cast<size_t>(s.discardTop)] = 0;
    // Raising discardTop exposes the next card, or empties the pile when discardTop reaches
    // totalCards + 1.
    ++s.discardTop;
    s.rememberPick(h, codeRank(code), codeSuit(code));
    if (r.takeDiscardFirst != 0 && g.discardTakenFirst == kDiscardNotTakenFirst)
        g.discardTakenFirst = kDiscardTakenFirst;
    // The card beneath is moved to the pile's top spot and raised, so it can be taken as the
    // second card.
    if (r.takeDiscardFirst != 0 && s.discardTop <= s.totalCards) {
        const int under = controlOf(r, s.deck[static_cast<size_t>(s.discardTop)]);
        const TablePoint at = pileTopPosition(s, t);
        t.placeCard(under, at.left, at.top);
        t.bringToFront(under);
    }
    return takeIntoHand(g, code, kPlaceDiscard, s.discardTop, true, forcedFirstMeld, steps);
}

std::optional<HumanPlayer::Step> HumanPlayer::drawFromPile(Game& g, int control,
                                                           const CardPlace& place, int steps) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    // The cards from the top down to the chosen one all come along. Example: discardTop 40 and
    // chosen index 43 take 4 cards.
    const int count = place.index - s.discardTop + 1;
    // The pick is allowed in three cases: a free top card under upcardNotForced, a wild-rank card,
    // or a card that pilePick can place in a meld.
    const bool allowed = (place.index == s.discardTop && r.upcardNotForced != 0) ||
                         codeRank(place.code) == kWildRank ||
                         pilePick(s, r, t, h, control).position != 0;
    // The hand never grows past its slots.
    if (!allowed || emptySlotCount(s, h) < count) {
        if (t.soundOn()) t.playSound(s.rng.next() < 0.6 ? 18 : 20);
        t.showScrollMessage(
            scrollText({"I can see that you", " desperately want to pick",
                        "    up this card, but you can", "       only pick it up if you",
                        "          can meld it, and sadly", "           you cannot meld it."}));
        putBackDrawn(g, control, true);
        return std::nullopt;
    }
    const bool chosenTop = place.index == s.discardTop;
    int chosenSlot = 0;
    // Each pass takes the current top card, so the loop consumes the pile in order down to the
    // chosen card. Each card goes to the lowest empty slot, which the check of emptySlotCount
    // guarantees exists.
    for (int i = 0; i < count; ++i) {
        const int c = s.deck[static_cast<size_t>(s.discardTop)];
        s.deck[static_cast<size_t>(s.discardTop)] = 0;
        ++s.discardTop;
        s.rememberPick(h, codeRank(c), codeSuit(c));
        const int slot = lowestEmptySlot(s, h);
        const int cardControl = controlOf(r, c);
        moveCard(g,
                 {c,
                  cardControl,
                  CardSpot::pile(s.discardTop),
                  CardSpot::handSlot(h, slot),
                  {input_.dragOriginLeft, input_.dragOriginTop}},
                 [&] {
                     const TablePoint at = t.handCardPosition(h, slot);
                     t.glideCard(cardControl, at.left, at.top, steps);
                 });
        // Remembers the slot the chosen card landed in, which is the slot it is later dragged
        // from.
        if (c == place.code) chosenSlot = slot;
    }
    t.raiseHand(0);
    input_.pickedCard = 0;
    input_.cardInProgress = false;
    t.setPointer(Pointer::Normal);
    showPrompt(
        t, input_,
        g.discardTakenFirst != kDiscardNotTakenFirst ? kPickAnother : "meld or discard a card");
    // Unless the chosen card was a free top card, it must be melded now. It glides to the column
    // where a new meld would start and is queued as a drop there through input_.choose.
    if (!(chosenTop && r.upcardNotForced != 0) && chosenSlot != 0) {
        // The chosen card waits where the next meld would start and is
        // judged as dropped there once the meld stage begins.
        g.mustMeldCard = control;
        const int x = placeNewMeld(s, r, t, kNewMeldColumnOnly);
        const int top = meldRowTop(s, 0, 1);
        t.glideCard(control, x, top, steps);
        input_.choose(control, t.handCardPosition(h, chosenSlot), {x, top});
    }
    return meldStage(g, true);
}

void HumanPlayer::refuseWithoutSource(Game& g, int control) {
    GameState& s = g.state;
    TablePort& t = g.table;
    if (t.soundOn()) {
        // The random draws only choose which refusal sound plays.
        if (s.rng.next() < 0.3)
            t.playSound(10);
        else
            t.playSound(s.rng.next() < 0.4 ? 13 : 14);
    }
    t.placeCard(control, input_.dragOriginLeft, input_.dragOriginTop);
    t.raiseHand(0);
    t.redrawTable(kRedrawMelds);
    input_.pickedCard = 0;
    t.showScrollMessage(scrollText({"", "You have to pick a card", " from the Stock Pile or",
                                    "      the Discard Pile first.", ""}));
    input_.cardInProgress = false;
    t.setPointer(Pointer::Normal);
}

std::optional<HumanPlayer::Step> HumanPlayer::takeIntoHand(Game& g, int code, int source,
                                                           int sourceIndex, bool fromPile,
                                                           bool forcedFirstMeld, int steps) {
    GameState& s = g.state;
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    // The taken card goes into the lowest empty slot.
    const int slot = lowestEmptySlot(s, h);
    const int cardControl = controlOf(g.rules(), code);
    // The source and its index describe where the card came from to moveCard, and the glide is the
    // visible move into the hand.
    moveCard(g,
             {code,
              cardControl,
              CardSpot{source, sourceIndex},
              CardSpot::handSlot(h, slot),
              {input_.dragOriginLeft, input_.dragOriginTop}},
             [&] {
                 const TablePoint at = t.handCardPosition(h, slot);
                 t.glideCard(cardControl, at.left, at.top, steps);
             });
    input_.pickedCard = 0;
    input_.cardInProgress = false;
    t.setPointer(Pointer::Normal);

    if (fromPile) {
        showPrompt(
            t, input_,
            g.discardTakenFirst != kDiscardNotTakenFirst ? kPickAnother : "meld or discard a card");
        if (forcedFirstMeld) {
            // A forced first meld is laid at once from the card's slot. An abort or load from that
            // step ends the turn at once.
            const Step st = newMeld(g, slot);
            if (st != Step::Continue) return st;
            // Under the take-the-discard-first rule, after the forced meld the draw stage stays
            // open for a second card. This is signalled by returning nothing.
            if (g.discardTakenFirst == kDiscardTakenFirst) {
                g.discardTakenFirst = kSecondDrawOpen;
                return std::nullopt;
            }
            return meldStage(g, false);
        }
    }
    // Under the take-the-discard-first rule the first card taken from the
    // pile leaves the draw stage open for a second card.
    if (g.discardTakenFirst == kDiscardTakenFirst) {
        g.discardTakenFirst = kSecondDrawOpen;
        return std::nullopt;
    }
    return meldStage(g, true);
}

// ---------------------------------------------------------------------------
// The meld stage.

HumanPlayer::Step HumanPlayer::meldStage(Game& g, bool setPrompt) {
    // Cards picked by keys before this point are dropped here.
    GameState& s = g.state;
    TablePort& t = g.table;
    if (setPrompt) setStagePrompt(g);
    // A card the keys chose while a draw was expected does not go on to melds.
    dropQueuedCards(input_);
    for (;;) {
        // Every card already picked or queued by a key is judged before the turn waits again. A
        // step other than Continue, such as a discard or an abort, ends the stage.
        while (input_.pickedCard != 0 || chooseQueuedCard(input_, g)) {
            const Step st = judgeMeldStageCard(g);
            if (st != Step::Continue) return st;
        }
        waiting_ = Waiting::InMeldStage;
        t.idle();
        const Step cp = checkpoint(g);
        waiting_ = Waiting::No;
        if (cp != Step::Continue) return cp;
        // A pressed knock is checked after each idle. When a knocker exists, the press is the
        // Finish of a lay-off turn and is accepted only when testTurnMelds passes. Otherwise the
        // caption and prompt are reshown only when either has changed.
        if (s.knockRequest != 0) {
            if (s.knocker != 0) {
                // Finish pressed in the lay-off turn after another player's knock.
                if (testTurnMelds(g)) {
                    showKnockCaption(t, input_, kKnockCaption);
                    showPrompt(t, input_, "");
                    s.knockRequest = 0;
                    return Step::TurnOver;
                }
            } else if (input_.knockCaption != kFinishCaption || input_.prompt != kMakeAllMelds) {
                showKnockCaption(t, input_, kFinishCaption);
                showPrompt(t, input_, kMakeAllMelds);
            }
        }
    }
}

HumanPlayer::Step HumanPlayer::judgeMeldStageCard(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const TableLayout& L = s.layout;
    const int control = input_.pickedCard;
    input_.cardInProgress = true;
    const CardPlace place = locateCard(s, r, control);
    const bool knockInProgress = s.knocker != 0 || s.knockRequest != 0;
    const int top = input_.dropTop;
    const int left = input_.dropLeft;
    // A card sent by a key goes to the meld area, to the meld the key chose.
    const int keyMeld = std::exchange(input_.keys.meldTarget, -1);

    // The meld area reaches 200 scaled units above its top edge. A key-chosen meld target counts
    // as inside it whatever the drop point.
    const bool inMeldArea =
        keyMeld >= 0 || (top >= L.meldAreaTop - 200 * L.scaleY && top <= L.meldAreaBottom());
    const TablePoint outline = t.discardPilePosition();
    // A drop within 700 scaled units of the pile outline on both axes counts as aimed at the pile.
    // Example: at scaleY 0.5 that is within 350.
    const double tol = 700 * L.scaleY;
    const bool nearOutline =
        std::abs(top - outline.top) < tol && std::abs(left - outline.left) < tol;
    bool onDiscardTarget = nearOutline;
    // On the pile's row, the target also stretches right to the top card's left edge plus the
    // tolerance. This covers a pile laid out sideways.
    if (!onDiscardTarget && std::abs(top - outline.top) < tol && !s.discardEmpty()) {
        const int topCardLeft = pileTopPosition(s, t).left;
        onDiscardTarget = left > outline.left - tol && left < topCardLeft + tol;
    }
    // Only cards moved into a meld during this turn may be taken out again.
    const bool movedInMeld = place.kind == CardPlace::Meld && movedThisTurn(s, control);

    // Under the knock-first rule with no knock yet, the meld area is not accepted, and the drop is
    // judged as a discard or refused.
    if (!(r.meldAtEnd == kMeldAtEndKnockFirst && !knockInProgress) && inMeldArea) {
        if (place.kind == CardPlace::Hand) return handCardInMeldArea(g, place.index, true, keyMeld);
        if (movedInMeld) {
            // Moved from one of this turn's melds to another place in the meld area.
            const int slot = takeOutOfMeld(g, place);
            if (slot != 0) {
                const TablePoint home = t.handCardPosition(s.humanPlayer(), slot);
                input_.dragOriginLeft = home.left;
                input_.dragOriginTop = home.top;
                return handCardInMeldArea(g, slot, false);
            }
        }
        refuse(g);
        return Step::Continue;
    }
    const bool othersKnocked = s.knocker != 0 && s.knocker != s.humanPlayer();
    // When another player has knocked, hand cards cannot be discarded.
    if (place.kind == CardPlace::Hand && onDiscardTarget && !othersKnocked)
        return discard(g, place.index);
    if (movedInMeld) {
        // A meld card dropped below the meld area goes back into its remembered slot. The hand is
        // then resorted by the preferred order.
        if (top > L.meldAreaBottom()) {
            const int slot = takeOutOfMeld(g, place);
            if (slot != 0) {
                const int h = s.humanPlayer();
                moveCard(g,
                         {place.code,
                          control,
                          CardSpot::meld(place.index),
                          CardSpot::handSlot(h, slot),
                          {input_.dragOriginLeft, input_.dragOriginTop}},
                         [&] {
                             const TablePoint home = t.handCardPosition(h, slot);
                             t.glideCard(control, home.left, home.top, humanSteps(t));
                         });
                t.redrawTable(kRedrawMelds);
                sortHand(s, t, g.settings.prefs.handOrder);
                setStagePrompt(g);
                input_.pickedCard = 0;
                input_.cardInProgress = false;
                return Step::Continue;
            }
        } else if (nearOutline && s.knocker == 0) {
            const int slot = takeOutOfMeld(g, place);
            if (slot != 0) {
                const TablePoint home = t.handCardPosition(s.humanPlayer(), slot);
                input_.dragOriginLeft = home.left;
                input_.dragOriginTop = home.top;
                t.redrawTable(kRedrawMelds);
                return discard(g, slot);
            }
        }
    }
    refuse(g);
    return Step::Continue;
}

// Takes a card moved in this turn out of its meld and back into the slot that
// remembers it. Returns the slot, 0 when no slot remembers it (nothing moves).
int HumanPlayer::takeOutOfMeld(Game& g, const CardPlace& place) {
    GameState& s = g.state;
    const int h = s.humanPlayer();
    const int slot = rememberedSlot(s, h, place.code);
    if (slot == 0) return 0;
    const int before = s.meldCount;
    const std::string saved = s.meldTable[static_cast<size_t>(place.index)];
    // A meld counts as older when it existed before this turn's first new meld. It is always older
    // when no meld was started this turn.
    const bool older = s.firstMeldThisTurn == 0 || place.index < s.firstMeldThisTurn;
    removeFromMeld(s, place.index, place.code);
    // An older meld that still has cards is checked again. When it fails, its saved text is
    // restored and the card stays.
    if (older && s.meldCount == before) {
        // A card laid on an older meld may leave only when the meld still holds.
        int lo = 0;
        int hi = 0;
        if (validateMeld(s, g.rules(), place.index, lo, hi, false) == 0) {
            s.meldTable[static_cast<size_t>(place.index)] = saved;
            return 0;
        }
    }
    if (s.meldCount < before) {
        // The meld lost its last card: later melds moved down one place.
        meldsMovedDown(s, place.index);
    } else {
        // The meld changed but still stands, so its wild cards are valued again.
        valueWildCards(s, g.rules(), g.table, place.index, kMeldLayOut);
    }
    fillSlot(s, h, slot, place.code);
    return slot;
}

void HumanPlayer::cardBack(Game& g) {
    g.table.placeCard(input_.pickedCard, input_.dragOriginLeft, input_.dragOriginTop);
    input_.pickedCard = 0;
    input_.cardInProgress = false;
    g.inputLocked = false;
    g.table.raiseHand(0);
    g.table.setPointer(Pointer::Normal);
}

void HumanPlayer::refuse(Game& g) {
    const RuleSettings& r = g.rules();
    cardBack(g);
    // The pile is restacked only under rules that let cards be taken from the pile.
    if (r.pickFromPile != 0 || r.takeDiscardFirst != 0) restackPile(g.state, r, g.table);
    g.table.redrawTable(kRedrawMelds);
}

}  // namespace rummy
