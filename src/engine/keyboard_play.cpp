/*
 * Turns key presses at the table into the same card choices a mouse drag makes. playKey ignores
 * every key while handsFree is false; otherwise it either moves one of the cursors kept in
 * input.keys or passes cards to the turn. Marked cards, or the card under the cursor, are queued
 * with an anchor and fed one at a time by chooseQueuedCard, which waits while a chosen card is
 * pending, so the meld stage must call it again after each card is judged. The hand cursor counts
 * display positions, and cursorSlot maps it back to a slot through shownSlots. Cards are named by
 * their image controls, and locateCard is asked again before each step because a card may have
 * moved since it was marked or queued.
 */
#include "engine/keyboard_play.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "core/hand_slots.h"
#include "core/move_history.h"
#include "engine/human_options.h"
#include "engine/human_turn.h"
#include "melds/meld_entry.h"

namespace rummy {

namespace {

int controlOfCode(const Game& game, int code) {
    return codeImageIndex(code, game.rules().useJokers != 0);
}

// The slots holding a card, left to right as the table shows the hand (a
// slot without a place in the display order stands at the end).
std::vector<int> shownSlots(const Game& game) {
    const GameState& s = game.state;
    const int h = s.humanPlayer();
    const bool ordered = game.settings.prefs.handKeptInOrder();
    const int last = s.cardsInHand(h);
    std::vector<std::pair<int, int>> shown;  // (position, slot)
    // Slots run from 1 to handSlots; an empty slot has rank 0 and is skipped.
    for (int k = 1; k <= s.handSlots; ++k) {
        if (s.handRank(h, k) == 0) continue;
        // When the hand is not kept in order, the slot number itself serves as the display
        // position.
        int position = ordered ? s.displayOrder(0, k) : k;
        // Position 0 becomes cardsInHand, the last position. With 7 cards, an unplaced card gets 7
        // and sorts after positions 1 to 6.
        if (position == 0) position = last;
        shown.emplace_back(position, k);
    }
    // Pairs sort by position first, then by slot number, so a card sharing a position with another
    // keeps a fixed order.
    std::sort(shown.begin(), shown.end());
    std::vector<int> slots;
    for (const auto& entry : shown) slots.push_back(entry.second);
    return slots;
}

bool inHand(const Game& game, int control) {
    return locateCard(game.state, game.rules(), control).kind == CardPlace::Hand;
}

// Keys choose cards only when a mouse press could.
bool handsFree(const TableInput& input, const Game& game) {
    return !game.inputLocked && input.pickedCard == 0 && !input.cardInProgress &&
           !input.reviewRunning && !input.replayShown;
}

// The marked cards, or the card under the cursor when none is marked.
std::vector<int> cardsToPlay(TableInput& input, Game& game) {
    // Pruning first means a marked card that has since been melded or discarded is not sent again.
    pruneMarks(input, game);
    std::vector<int> cards = input.keys.marked;
    if (cards.empty()) {
        // Slot 0 comes back only for an empty hand; the result is then empty, and Meld and LayOff
        // return false.
        const int slot = cursorSlot(input, game);
        if (slot != 0)
            cards.push_back(
                controlOfCode(game, slotCode(game.state, game.state.humanPlayer(), slot)));
    }
    return cards;
}

// A control of a card lying in meld m (its first entry), 0 when none.
int anchorOfMeld(const Game& game, int m) {
    const GameState& s = game.state;
    // m must name an existing meld inside the table vector. A cursor on 0 (no meld) yields 0, so
    // LayOff does nothing.
    if (m < 1 || m > s.meldCount || m >= static_cast<int>(s.meldTable.size())) return 0;
    const std::string& meld = s.meldTable[static_cast<size_t>(m)];
    // An empty meld text has no first entry to anchor on.
    if (entryLength(meld, 0) == 0) return 0;
    return controlOfCode(game, entryCardCode(meld, 0));
}

void sendToMelds(TableInput& input, Game& game, const std::vector<int>& cards, int anchor) {
    // Any cards still queued from an earlier key are dropped.
    input.keys.queue.clear();
    for (size_t i = 0; i < cards.size(); ++i) {
        // Under `m` the first card opens the meld the others join.
        const int to = anchor != 0 ? anchor : (i == 0 ? 0 : cards.front());
        // With cards {a,b,c} and no anchor, the queue is (a,0),(b,a),(c,a). With anchor x, every
        // card gets x.
        input.keys.queue.push_back({cards[i], to});
    }
    input.keys.marked.clear();
    // Only the first card is chosen now; the rest wait until the meld stage calls chooseQueuedCard
    // again.
    chooseQueuedCard(input, game);
}

bool takeBackLatest(TableInput& input, Game& game) {
    const GameState& s = game.state;
    const int human = s.humanPlayer();
    // Walks the history newest first, only through the unbroken run of latest moves that come from
    // or go to the human's place.
    for (int i = s.cardsPlayedCounter; i >= 1; --i) {
        const MoveEntry& e = s.moveHistory[static_cast<size_t>(i)];
        if (placeLocation(e.source) != human && placeLocation(e.destination) != human) break;
        if (placeLocation(e.destination) != kPlaceMeld) continue;
        // Skips a card that has already left the meld, so repeated presses take back successively
        // older cards.
        if (locateCard(s, game.rules(), e.control).kind != CardPlace::Meld) continue;
        const TablePoint at = game.table.cardPlace(e.control);
        // Dropped below the meld area: the turn takes it back into the hand.
        input.choose(e.control, at, {at.left, s.layout.meldAreaBottom() + 1});
        return true;
    }
    return false;
}

}  // namespace

bool drawExpected(const TableInput& input) {
    // The draw stage is recognised only by the prompt's exact text, so rewording these prompts
    // changes this test.
    return input.prompt == "Pick a card" || input.prompt == "Pick another card";
}

int cursorSlot(TableInput& input, const Game& game) {
    const std::vector<int> slots = shownSlots(game);
    int& k = input.keys.handPosition;
    // The clamp is written back to the stored cursor. A cursor at 9 over 6 cards becomes 6; with
    // an empty hand it becomes 1 and the result is 0.
    k = std::clamp(k, 1, std::max(1, static_cast<int>(slots.size())));
    return slots.empty() ? 0 : slots[static_cast<size_t>(k - 1)];
}

void pruneMarks(TableInput& input, const Game& game) {
    auto& marked = input.keys.marked;
    // remove_if keeps the surviving marks in the order they were made.
    marked.erase(std::remove_if(marked.begin(), marked.end(),
                                [&](int control) { return !inHand(game, control); }),
                 marked.end());
}

void dropQueuedCards(TableInput& input) {
    input.keys.queue.clear();
    // -1 lets the drop place decide the meld again.
    input.keys.meldTarget = -1;
}

bool chooseQueuedCard(TableInput& input, Game& game) {
    GameState& s = game.state;
    auto& queue = input.keys.queue;
    // Cards no longer in the hand are skipped without comment; the loop ends as soon as one card
    // is chosen.
    while (!queue.empty() && input.pickedCard == 0) {
        const KeyboardPlay::Queued next = queue.front();
        queue.pop_front();
        const CardPlace place = locateCard(s, game.rules(), next.control);
        if (place.kind != CardPlace::Hand) continue;
        int target = 0;
        if (next.anchor != 0) {
            // The anchor is looked up only now, because the opening card lands in its meld only
            // after it has been judged.
            const CardPlace anchor = locateCard(s, game.rules(), next.anchor);
            if (anchor.kind != CardPlace::Meld) {
                // The card that was to open the meld was refused: so are the rest.
                queue.clear();
                return false;
            }
            // The target is the index of the meld that currently holds the anchor card.
            target = anchor.index;
        }
        input.keys.meldTarget = target;
        const TablePoint home = game.table.handCardPosition(s.humanPlayer(), place.index);
        // The card starts and ends at its own hand spot; meldTarget tells the meld stage where it
        // is meant to go.
        input.choose(next.control, home, home);
        return true;
    }
    return false;
}

bool playKey(TableInput& input, Game& game, PlayKey key) {
    // Any key closes the popup, even one that is then ignored.
    input.popupShown = false;
    if (!handsFree(input, game)) return false;
    GameState& s = game.state;
    KeyboardPlay& keys = input.keys;
    switch (key) {
        case PlayKey::Left:
        case PlayKey::Right:
        case PlayKey::Home:
        case PlayKey::End: {
            const int cards = static_cast<int>(shownSlots(game).size());
            if (cards == 0) return false;
            int& k = keys.handPosition;
            // Left first pulls a stale cursor back inside: k=9 over 5 cards gives 4, and k=1 stays
            // 1.
            if (key == PlayKey::Left) k = std::max(1, std::min(k, cards) - 1);
            if (key == PlayKey::Right) k = std::min(cards, k + 1);
            if (key == PlayKey::Home) k = 1;
            if (key == PlayKey::End) k = cards;
            return true;
        }
        case PlayKey::Up:
        case PlayKey::Down: {
            const int step = key == PlayKey::Down ? 1 : -1;
            // While a draw is expected under the pick-from-pile rule, Up and Down move down the
            // discard pile instead of over the melds.
            if (drawExpected(input) && game.rules().pickFromPile != 0) {
                // The pile occupies deck[discardTop..totalCards]: with discardTop 50 and
                // totalCards 52 it holds 3 cards, so the depth ranges from 0 to 2.
                const int cards = s.discardEmpty() ? 0 : s.totalCards - s.discardTop + 1;
                keys.pileDepth = std::clamp(keys.pileDepth + step, 0, std::max(0, cards - 1));
                return true;
            }
            // 0 (no meld) and the melds 1..meldCount, round and round.
            const int stops = s.meldCount + 1;
            // The clamp corrects a stale value first. With meldCount 3 there are 4 stops: Up from
            // 0 gives (-1 % 4 + 4) % 4 = 3, and Down from 3 gives 0.
            keys.meld = ((std::clamp(keys.meld, 0, s.meldCount) + step) % stops + stops) % stops;
            return true;
        }
        case PlayKey::Mark: {
            const int slot = cursorSlot(input, game);
            if (slot == 0) return false;
            const int control = controlOfCode(game, slotCode(s, s.humanPlayer(), slot));
            // A second Mark on the same card unmarks it.
            auto it = std::find(keys.marked.begin(), keys.marked.end(), control);
            if (it != keys.marked.end())
                keys.marked.erase(it);
            else
                keys.marked.push_back(control);
            return true;
        }
        case PlayKey::Meld: {
            const std::vector<int> cards = cardsToPlay(input, game);
            if (cards.empty()) return false;
            sendToMelds(input, game, cards, 0);
            return true;
        }
        case PlayKey::LayOff: {
            const int anchor = anchorOfMeld(game, keys.meld);
            const std::vector<int> cards = cardsToPlay(input, game);
            // LayOff needs a meld with a first entry under the cursor as well as at least one
            // card.
            if (anchor == 0 || cards.empty()) return false;
            sendToMelds(input, game, cards, anchor);
            return true;
        }
        case PlayKey::TakeBack:
            return takeBackLatest(input, game);
        case PlayKey::Discard: {
            const int slot = cursorSlot(input, game);
            return slot != 0 && chooseSlotForDiscard(input, game, slot);
        }
        case PlayKey::Knock:
            // Knock always reports that the key did something, whatever knockClicked decides.
            knockClicked(game, input);
            return true;
    }
    return false;
}

}  // namespace rummy
