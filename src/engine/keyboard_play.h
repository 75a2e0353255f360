// Playing every step of a turn from the keyboard. The keys move a cursor
// over the hand and one over the melds, mark cards and then choose them one
// by one exactly as a drag would: a marked card sent to the meld area is
// judged by the human turn with the same checks and messages as a card
// dropped there. Like the mouse, the keys do nothing while the input is
// locked (a computer turn), while a chosen card waits or glides, or while a
// review runs.
//
//   Left/Right      move the hand cursor          Home/End  first/last card
//   Space, Enter    mark or unmark the card under the cursor
//   m               meld the marked cards (or the card under the cursor)
//   Up/Down         move the cursor over the melds; while drawing under the
//                   pick-from-the-pile rule, move it down the discard pile
//   l               lay the marked card(s) off on the meld under the cursor
//                   (a joker there is offered for swapping as usual)
//   Backspace       take back the latest card melded this turn
//   Delete          discard the card under the cursor
//   k               press Knock (or Finish)
//   S, D, F1..F12   draw from the stock, take the discard, discard by position
#pragma once

#include "engine/game.h"
#include "engine/table_input.h"

namespace rummy {

enum class PlayKey {
    Left,
    Right,
    Home,
    End,
    Up,
    Down,
    Mark,
    Meld,
    LayOff,
    TakeBack,
    Discard,
    Knock,
};

// Acts on one key. Returns true when the key did something (moved a cursor,
// marked, chose a card or pressed Knock).
bool playKey(TableInput& input, Game& game, PlayKey key);

// The meld stage takes the next card a key sent to the meld area once the
// card before it has been judged. Returns true when a card was chosen.
bool chooseQueuedCard(TableInput& input, Game& game);

// Forgets the queued cards and the key's meld target (a new stage of the
// turn begins: nothing chosen earlier carries over).
void dropQueuedCards(TableInput& input);

// The hand slot under the cursor (0 when the hand is empty). The cursor
// counts the cards left to right as the table shows them; it is first
// brought back onto the hand when the hand has shrunk under it.
int cursorSlot(TableInput& input, const Game& game);

// Marked cards no longer in the hand are unmarked.
void pruneMarks(TableInput& input, const Game& game);

// True while the turn waits for a draw (the prompt asks for a card).
bool drawExpected(const TableInput& input);

}  // namespace rummy
