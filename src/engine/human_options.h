// The knock button and the options menu of the card table, as game rules:
// what a press of CommandKnock asks and requests, and what each item of the
// pop-up menu mnuReview does to the game.
#pragma once

#include "engine/game.h"
#include "engine/table_input.h"

namespace rummy {

// The knock button: Finish in a lay-off turn, the refusals with their boxes,
// the hand's arrangement against the knock threshold and the question that
// sets knockRequest.
void knockClicked(Game& game, TableInput& input);

// The options button: the caption the knock button shows once the menu has
// closed ("&Finish" with its prompt when it read so before).
void afterOptionsMenu(Game& game, TableInput& input, bool knockReadFinish);

enum class MenuItem {
    Main,               // "Return to MAIN menu"
    ReviewCards,        // "Review CARDS played"
    ReviewLastSix,      // "Review LAST 6 Cards"
    ReviewDiscardPile,  // "Review Cards in DISCARD PILE"
    ScoreCard,          // "Review SCORE CARD"
    SuggestMeld,        // "Suggest a Meld"
    NoSort,             // "Do NOT Sort Cards"
    SortLeft,           // "Sort Cards Left to Right"
    SortBySuit,         // "Sort Cards by SUIT"
    SortByValue,        // "Sort Cards by VALUE"
    SaveHand,           // "Save Hand"
    LoadHand,           // "Load Hand"
    ReplayHand,         // "Replay This Hand"
    AbortHand,          // "Abort This Hand"
    Help,               // "Help"
};

// Carries out a menu item. Returns false for the items served elsewhere
// (the reviews of played cards and of the discard pile, Save Hand, Replay
// This Hand, Help): the replay layer's optionsMenuChosen serves those.
bool menuChosen(Game& game, TableInput& input, MenuItem item);

// "Replay This Hand" and "Abort This Hand": the Yes/No question; on Yes the
// score card is hidden, the table redrawn in mode 2 and the knock cleared.
bool confirmNewHand(Game& game, const std::string& question);

// Tick marks of the four sort items for a handOrder word.
struct SortTicks {
    bool noSort = false;
    bool leftToRight = false;
    bool bySuit = false;
    bool byValue = false;
    bool operator==(const SortTicks&) const = default;
};
SortTicks sortTicks(int handOrder);

// handOrder after one of the sort items (other items leave it unchanged).
int handOrderAfter(int handOrder, MenuItem item);

}  // namespace rummy
