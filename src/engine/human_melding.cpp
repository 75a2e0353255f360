// The human turn's melding: a hand card dropped in the meld area (the
// 51-point forecast, a new meld, a lay-off, the wild-card swap offer), the
// test of this turn's melds with their recall, the checks before a discard
// and the discard itself.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/cards.h"
#include "core/move_history.h"
#include "core/pile_spacing.h"
#include "core/text.h"
#include "engine/human_cards.h"
#include "engine/human_turn.h"
#include "engine/scoring.h"
#include "melds/meld_entry.h"
#include "melds/meld_table.h"
#include "melds/meld_validation.h"
#include "melds/place_new_meld.h"
#include "players/arrangement.h"
#include "players/card_usefulness.h"
#include "players/hand_order.h"

namespace rummy {

using namespace human;

namespace {

// Title shared by both discard-anyway questions in testTurnMelds.
constexpr const char* kMeldTitle = "say 'yes' to recall the meld to your hand";

// The first meld whose column is less than 500 * scaleX from `left`.
int meldNear(const GameState& s, int left) {
    // The distance threshold scales with the layout: at scaleX 0.5, a column within 250 of the
    // drop counts. Melds are tried in table order, and 0 means none is near.
    const double near = 500 * s.layout.scaleX;
    for (int m = 1; m <= s.meldCount; ++m) {
        const int pos = meldPosition(std::string_view(s.meldTable[static_cast<size_t>(m)]));
        if (std::abs(left - pos) < near) return m;
    }
    return 0;
}

// firstMeldThisTurn is 0 until a meld is created this turn. Every later index in the table also
// belongs to this turn.
bool madeThisTurn(const GameState& s, int m) {
    return s.firstMeldThisTurn != 0 && m >= s.firstMeldThisTurn;
}

}  // namespace

HumanPlayer::Step HumanPlayer::handCardInMeldArea(Game& g, int slot, bool forecast, int keyMeld) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();

    // The 51-point forecast runs only under that rule, before the player's first meld and before
    // any meld this turn.
    if (forecast && r.firstMeld51 != 0 && s.firstMeldDone[static_cast<size_t>(h)] == 0 &&
        s.firstMeldThisTurn == 0) {
        const Arrangement a =
            bestArrangement(s, r, h, r.mustDiscardToEnd != 0, 0, kSearchNormal, &t);
        const int discardPoints =
            a.discardSlot != 0 ? cardPoints(r, s.handRank(h, a.discardSlot)) : 0;
        // Forecast of what can be melded: hand points minus deadwood minus the discard. A hand of
        // 80 with 20 deadwood and a 10-point discard gives 50, which is refused.
        if (handPoints(s, r, h) - a.deadwood - discardPoints < 51) {
            if (t.soundOn()) {
                if (s.rng.next() < 0.3)
                    t.playSound(3);
                else
                    t.playSound(s.rng.next() < 0.7 ? 15 : 11);
            }
            t.showScrollMessage(scrollText(
                {"You need 51 points to make", " the first meld under all the ",
                 "    rules and points allocations", "      that you have chosen.", "",
                 "          Because of my superior", "           intellect, I can tell that",
                 "          you cannot do this."}));
            // The card glides back to where the drag started, and nothing is melded.
            t.glideCard(input_.pickedCard, input_.dragOriginLeft, input_.dragOriginTop,
                        humanSteps(t));
            cardBack(g);
            return Step::Continue;
        }
        // Passing the forecast marks the first meld as done and sets firstMeldCheck_.
        // testBeforeDiscard later checks the real melded total.
        s.firstMeldDone[static_cast<size_t>(h)] = 1;
        firstMeldCheck_ = kFirstMeldForecast;
    }

    // A non-negative keyMeld replaces the drop position; a result of 0 from either source starts a
    // new meld.
    const int m = keyMeld >= 0 ? keyMeld : meldNear(s, input_.dropLeft);
    if (m == 0) return newMeld(g, slot);
    return layOff(g, slot, m);
}

HumanPlayer::Step HumanPlayer::newMeld(Game& g, int slot) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    const int code = slotCode(s, h, slot);
    const int x = placeNewMeld(s, r, t, kNewMeldColumnOnly);
    const int m = createMeld(s, x, code, h);
    // createMeld returns 0 when no meld can be created, and the card stays in the hand.
    if (m == 0) {  // the meld table is full
        refuse(g);
        return Step::Continue;
    }
    // Only the first meld created this turn is remembered, so madeThisTurn and testTurnMelds cover
    // it and every meld after it.
    if (s.firstMeldThisTurn == 0) s.firstMeldThisTurn = m;
    const int top = meldRowTop(s, 0, 1);
    const int control = controlOf(r, code);
    moveCard(g, {code, control, CardSpot::handSlot(h, slot), CardSpot::meld(m), {x, top}},
             [&] { t.glideCard(control, x, top, humanSteps(t)); });
    return afterCardOnTable(g, slot, code);
}

HumanPlayer::Step HumanPlayer::layOff(Game& g, int slot, int m) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    const int code = slotCode(s, h, slot);
    const int rank = codeRank(code);
    const int control = controlOf(r, code);
    // While a knock is under way, the keep-a-discard rule below does not apply.
    const bool knockInProgress = s.knocker != 0 || s.knockRequest != 0;

    if (rank != kWildRank) {
        const MeldInfo info = meldInfo(s, r, m);
        // A type 1 meld whose lowEnd is neither wild nor this card's rank refuses a non-wild card.
        // Wild cards skip this check.
        if (info.meldType == 1 && info.lowEnd != kWildRank && info.lowEnd != rank) {
            refuse(g);
            return Step::Continue;
        }
    }
    // Laying off the last card would leave nothing to discard.
    if (r.mustDiscardToEnd != 0 && !knockInProgress && s.cardsInHand(h) == 1) {
        t.showScrollMessage(
            scrollText({"This meld will not leave", " you with a card to discard.", "",
                        "        You have chosen the", "        option that you must have",
                        "            a card to discard."}));
        refuse(g);
        return Step::Continue;
    }

    // Keeps the meld string so that a failed validation can restore it.
    const std::string saved = s.meldTable[static_cast<size_t>(m)];
    // The swap target is found in the meld as it stands before the card is added.
    const int wild = wildSwapTarget(s, r, h, slot, m);
    addCardToMeld(s, m, code, h);
    const int meldLeft = meldPosition(std::string_view(s.meldTable[static_cast<size_t>(m)]));
    const int rows = entryCount(s.meldTable[static_cast<size_t>(m)]);
    // The card's move to its row of the meld, read when it is made: a box
    // shown meanwhile may have changed the table's layout.
    auto toMeld = [&] {
        return CardMove{
            code,
            control,
            CardSpot::handSlot(h, slot),
            CardSpot::meld(m),
            {s.layout.meldCardLeft(meldLeft, rows - 1, rows), meldRowTop(s, rows - 1, rows)}};
    };
    // The dropped card is placed, not glided, at the meld's last row.
    auto layInMeld = [&] {
        const CardMove move = toMeld();
        moveCard(g, move, [&] { t.placeCard(control, move.kept.left, move.kept.top); });
    };

    // The swap is offered only for a meld from an earlier turn, and only when a wild card can be
    // taken.
    if (r.swapWildCard != 0 && !madeThisTurn(s, m) && wild != 0) {
        // The slot is emptied before the question, so lowestEmptySlot can hand it to the wild
        // card.
        emptySlot(s, h, slot);
        if (t.voiceOn()) t.playSound(9);
        const MsgAnswer answer = t.showMessage(
            "You may replace the Joker which is in the Meld.   Would you like to do this?",
            "If you replace the Wild Card, it goes in to your hand", MsgIcon::Information,
            MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes) {
            const int wildSlot = lowestEmptySlot(s, h);
            const int wildControl = controlOf(r, wild);
            t.placeCard(control, s.layout.meldCardLeft(meldLeft, rows - 1, rows),
                        meldRowTop(s, rows - 1, rows));
            moveCard(g,
                     {wild,
                      wildControl,
                      CardSpot::meld(m),
                      CardSpot::handSlot(h, wildSlot),
                      {input_.dragOriginLeft, input_.dragOriginTop}},
                     [&] {
                         sortHand(s, t, g.settings.prefs.handOrder);
                         const TablePoint home = t.handCardPosition(h, wildSlot);
                         t.glideCard(wildControl, home.left, home.top, humanSteps(t));
                     });
            // The wild card leaves the meld only after its move is recorded; the meld is then
            // revalued and sorted, and the hand is re-sorted.
            removeFromMeld(s, m, wild);
            valueWildCards(s, r, t, m, kMeldLayOut);
            sortMeld(s, r, t, m, kMeldLayOut);
            sortHand(s, t, g.settings.prefs.handOrder);
            // The card went into the meld as it was laid out above.
            moveCard(g, toMeld(), [] {});
        } else {
            // The card joins the meld beside the wild card; the meld must
            // still hold together.
            valueWildCards(s, r, t, m, kMeldLayOut);
            int lo = 0;
            int hi = 0;
            // validateMeld returns 0 for an invalid meld. The saved string is restored, and the
            // card goes back into the slot emptied above.
            if (validateMeld(s, r, m, lo, hi, false) == 0) {
                s.meldTable[static_cast<size_t>(m)] = saved;
                fillSlot(s, h, slot, code);
                refuse(g);
                return Step::Continue;
            }
            layInMeld();
            sortMeld(s, r, t, m, kMeldLayOut);
        }
        return afterCardOnTable(g, slot, code);
    }

    // Melds made this turn are not validated card by card, so they can be built up incomplete;
    // testTurnMelds checks them later. A meld from an earlier turn must stay valid after every
    // lay-off.
    if (!madeThisTurn(s, m)) {
        valueWildCards(s, r, t, m, kMeldLayOut);
        int lo = 0;
        int hi = 0;
        if (validateMeld(s, r, m, lo, hi, false) == 0) {
            // The slot was not emptied on this path, so only the meld needs restoring.
            s.meldTable[static_cast<size_t>(m)] = saved;
            refuse(g);
            return Step::Continue;
        }
    }
    layInMeld();
    // Wild cards are valued again with the new card in place, which also covers this turn's melds
    // that skipped the check above.
    valueWildCards(s, r, t, m, kMeldLayOut);
    sortMeld(s, r, t, m, kMeldLayOut);
    return afterCardOnTable(g, slot, code);
}

HumanPlayer::Step HumanPlayer::afterCardOnTable(Game& g, int slot, int code) {
    GameState& s = g.state;
    const int h = s.humanPlayer();
    s.forgetPick(h, codeRank(code), codeSuit(code));
    s.meldedThisTurn = 1;
    // After a swap the slot may already hold the won-back wild card.
    if (slotCode(s, h, slot) == code) emptySlot(s, h, slot);
    input_.pickedCard = 0;
    input_.cardInProgress = false;
    if (s.cardsInHand(h) > 0) return Step::Continue;

    // Melded out: this turn's melds must hold, and a picked card be melded.
    if (!testTurnMelds(g)) return Step::Continue;
    // testTurnMelds can recall melds, which puts cards back in the hand, so the count is checked
    // again.
    if (s.cardsInHand(h) > 0) return Step::Continue;
    return Step::TurnOver;
}

// ---------------------------------------------------------------------------
// This turn's melds.

bool HumanPlayer::testTurnMelds(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    if (s.firstMeldThisTurn == 0) return true;

    bool first = true;
    // Walks from the newest meld down. Recalling meld m shifts only later melds, which have
    // already been visited.
    for (int m = s.meldCount; m >= s.firstMeldThisTurn && m >= 1; --m) {
        if (s.meldTable[static_cast<size_t>(m)].empty()) continue;
        valueWildCards(s, r, t, m, kMeldLayOut);
        int lo = 0;
        int hi = 0;
        const int type = validateMeld(s, r, m, lo, hi, false);
        // A type 1 meld is also faulty when the rules allow sequences only.
        const bool faulty = type == 0 || (type == 1 && r.sequencesOnly != 0);
        if (!faulty) continue;
        // Only the first faulty meld asks. Once the player has agreed to discard, further faulty
        // melds are recalled without asking.
        if (!first) {
            recallMeld(g, m);
            continue;
        }
        first = false;
        // Any rule other than kMeldAnyTime blocks the discard outright until the meld is fixed.
        if (r.meldAtEnd != kMeldAnyTime) {
            if (t.soundOn()) t.playSound(s.rng.next() < 0.8 ? 12 : 8);
            t.showScrollMessage(
                scrollText({"You have made an", "   incomplete meld.", "",
                            "     You cannot continue", "      until it is fixed."}));
            cancelAction(g);
            return false;
        }
        if (t.soundOn()) t.playSound(s.rng.next() < 0.5 ? 12 : 8);
        const MsgAnswer a = t.showMessage(
            "You have made an incomplete meld.   You cannot continue until it is fixed.   Do you "
            "still want to "
            "discard now?",
            kMeldTitle, MsgIcon::Information, MsgButtons::YesNo);
        if (a != MsgAnswer::Yes) {
            cancelAction(g);
            return false;
        }
        recallMeld(g, m);
    }

    // Whole melds, but under kMeldAtEndNoKnock only a player who melds all but
    // the discard may put them down; an incomplete one was refused above.
    if (r.meldAtEnd == kMeldAtEndNoKnock && s.cardsInHand(h) > 1 &&
        s.meldCount >= s.firstMeldThisTurn) {
        const MsgAnswer a = t.showMessage(
            "You have made melds.   You have chosen the rules to only do this if you meld all your "
            "cards with one "
            "to discard .   Do you still want to discard now?",
            kMeldTitle, MsgIcon::Information, MsgButtons::YesNo);
        if (a != MsgAnswer::Yes) {
            cancelAction(g);
            return false;
        }
        // Every meld made this turn is recalled, from the top down.
        for (int m = s.meldCount; m >= s.firstMeldThisTurn; --m) recallMeld(g, m);
    }
    return true;
}

void HumanPlayer::recallMeld(Game& g, int m) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();
    if (m < 1 || m > s.meldCount) return;
    // A copy, because the table entry is overwritten by the shift below.
    const std::string meld = s.meldTable[static_cast<size_t>(m)];

    size_t c = 0;
    // Walks the meld string entry by entry until entryLength returns 0.
    for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len)) {
        const int code = entryCardCode(meld, c);
        // Each card returns to the slot remembered for it, or else to the lowest empty slot.
        int slot = rememberedSlot(s, h, code);
        if (slot == 0) slot = lowestEmptySlot(s, h);
        if (slot == 0) continue;  // cannot happen: every card came from this hand's slots
        fillSlot(s, h, slot, code);
        s.rememberPick(h, codeRank(code), codeSuit(code));
        const int control = controlOf(r, code);
        // The card's last recorded move is dropped from the move history.
        forgetLatestMove(s, control);
        const TablePoint home = t.handCardPosition(h, slot);
        t.glideCard(control, home.left, home.top, humanSteps(t));
    }

    // The meld goes; the melds above it move down one place.
    for (int k = m; k < s.meldCount; ++k)
        s.meldTable[static_cast<size_t>(k)] = s.meldTable[static_cast<size_t>(k) + 1];
    // After the shift the old top entry is a duplicate, so it is cleared.
    s.meldTable[static_cast<size_t>(s.meldCount)].clear();
    --s.meldCount;
    meldsMovedDown(s, m);
    t.redrawTable(kRedrawMelds);
    t.raiseHand(0);
}

void HumanPlayer::cancelAction(Game& g) {
    GameState& s = g.state;
    // Only a Finish-pressed request is cleared; a request that holds a discard slot stays.
    if (s.knockRequest == kKnockFinishPressed) s.knockRequest = 0;
    const CardPlace place = locateCard(s, g.rules(), input_.pickedCard);
    // The picked card glides back only if it is still in the hand.
    if (input_.pickedCard != 0 && place.kind == CardPlace::Hand)
        g.table.glideCard(input_.pickedCard, input_.dragOriginLeft, input_.dragOriginTop,
                          humanSteps(g.table));
    input_.pickedCard = 0;
    input_.cardInProgress = false;
    // Unlocks input and restores the table, the hand and the pointer.
    g.inputLocked = false;
    g.table.redrawTable(kRedrawMelds);
    g.table.raiseHand(0);
    g.table.setPointer(Pointer::Normal);
}

// ---------------------------------------------------------------------------
// Before a discard: the 51-point total and the picked-card obligation.

bool HumanPlayer::testBeforeDiscard(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int h = s.humanPlayer();

    // The check runs only when the forecast or a pile pick has set firstMeldCheck_. It totals the
    // human's meld points over every meld on the table.
    if (firstMeldCheck_ != kFirstMeldUnchecked) {
        int total = 0;
        for (int m = 1; m <= s.meldCount; ++m) total += meldPoints(s, r, m, h);
        if (total < 51) {
            if (t.soundOn()) {
                const double x = s.rng.next();
                t.playSound(x < 0.4 ? 3 : (x < 0.65 ? 6 : 11));
            }
            std::string text = "Sorry, you must meld a total of 51 points on the first meld.  ";
            if (firstMeldCheck_ == kFirstMeldPileTaken)
                text += "You must meld now because you picked up the Discard Card.   ";
            // Without wildAsReplaced the message offers only OK, and the discard is cancelled.
            // With it, Yes cancels so the player can try again, and No lets the discard go ahead
            // below the total.
            if (r.wildAsReplaced == 0) {
                text += "You can do this, but you have only melded " + numText(total) +
                        " points so far.";
                t.showMessage(text, "Keep going, then discard", MsgIcon::Critical, MsgButtons::Ok);
                cancelAction(g);
                return false;
            }
            text +=
                "You have not done this (after allowing for the any Wild Cards taking the points "
                "of the cards that "
                "they substitute for).   Do you want to try again?";
            if (t.showMessage(text, "Keep going, then discard", MsgIcon::Critical,
                              MsgButtons::YesNo) == MsgAnswer::Yes) {
                cancelAction(g);
                return false;
            }
        }
    }

    // The card picked from the discard pile must already be melded, unless melds are made only at
    // the end.
    if (g.mustMeldCard != 0 && !meldsOnlyAtEnd(r.meldAtEnd)) {
        const CardPlace place = locateCard(s, r, g.mustMeldCard);
        if (place.kind == CardPlace::Hand) {
            if (t.soundOn()) {
                if (s.rng.next() < 0.3)
                    t.playSound(21);
                else
                    t.playSound(s.rng.next() < 0.4 ? 11 : 3);
            }
            const int rank = codeRank(place.code);
            std::string name = cardName(rank);
            // A wild card is named by its rank alone.
            if (rank != kWildRank)
                name += " of " + std::string(suitNames[static_cast<size_t>(codeSuit(place.code))]);
            t.showScrollMessage(
                scrollText({"You have not melded", " the card that you", "    picked up from",
                            "        the discard pile.", "", "          You must meld",
                            "            the  " + name + "."}));
            cancelAction(g);
            return false;
        }
    }
    return true;
}

HumanPlayer::Step HumanPlayer::discard(Game& g, int slot) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    TableLayout& L = s.layout;
    const int h = s.humanPlayer();

    // Runs the same melding tests as melding out. A recall can move the picked card to another
    // slot, so it is located again.
    if (s.firstMeldThisTurn != 0 && !testTurnMelds(g)) return Step::Continue;
    if (!testBeforeDiscard(g)) return Step::Continue;
    // A recalled meld may have taken the slot's card back; find it again.
    int k = slot;
    {
        const CardPlace place = locateCard(s, r, input_.pickedCard);
        if (place.kind != CardPlace::Hand) {
            refuse(g);
            return Step::Continue;
        }
        k = place.index;
    }
    const int code = slotCode(s, h, k);
    const int control = controlOf(r, code);

    const TablePoint outline = t.discardPilePosition();
    // Counts the pile from discardTop to totalCards before the discard: totalCards 52 and
    // discardTop 50 give 3.
    const int onPile = s.totalCards - s.discardTop + 1;
    // When the pile spacing narrows, the hand and pile are redrawn before the card is placed.
    if (narrowPileSpacing(L, outline.left, onPile)) t.redrawTable(kRedrawHandPile);
    const int left = pileCardLeft(L, outline.left, onPile, r.pickFromPile != 0);
    s.forgetPick(h, codeRank(code), codeSuit(code));
    // The card was dropped on the pile: it is laid there, not glided.
    moveCard(g, {code, control, CardSpot::handSlot(h, k), CardSpot::pile(s.discardTop - 1)}, [&] {
        t.placeCard(control, left, outline.top);
        t.bringToFront(control);
    });
    showPrompt(t, input_, "");
    input_.pickedCard = 0;
    input_.cardInProgress = false;
    // A knock requested before any knocker exists is marked pending, to be handled after this
    // discard ends the turn.
    if (s.knockRequest != 0 && s.knocker == 0) knockDiscardPending_ = true;
    return Step::TurnOver;
}

}  // namespace rummy
