// The options menu (mnuReview) as a whole: the reviews, the discard pile
// listing, Save Hand and Replay This Hand are served here, the other items
// by the engine's menuChosen. A failure inside an item is caught here, told
// in the usual "error ... at line ... of ..." box, and the table is laid
// out again from the game state; play goes on.
#pragma once

#include <filesystem>

#include "engine/game.h"
#include "engine/human_options.h"
#include "engine/table_input.h"
#include "replay/hand_names.h"
#include "replay/review_hand.h"

namespace rummy {

// Whether a menu item can be chosen now: while a review runs (the menu can
// open during its waits) nothing may start another review or change the
// order of the hand.
bool menuItemEnabled(const TableInput& input, MenuItem item);

// Carries out a menu item. `savedGames` is the folder of saved hands.
void optionsMenuChosen(Game& game, TableInput& input, MenuItem item,
                       const std::filesystem::path& savedGames);

// "Review CARDS played" / "Review LAST 6 Cards": phase 0 becomes 6 for the
// review; afterwards 3 becomes 4 and 6 becomes 0.
void reviewFromMenu(Game& game, TableInput& input, ReviewMode mode);

// "Review Cards in DISCARD PILE": the message before any card was played,
// otherwise the listing window.
void discardPileReview(Game& game);

// "Save Hand" (saveHand mode 0): the name dialog, the record written to the
// saved-games folder, and the confirmation or the failure message.
void saveHand(Game& game, const std::filesystem::path& savedGames);

// "Replay This Hand": the question; on Yes the whole record of the hand as
// dealt is kept for the load that the request starts.
void replayThisHand(Game& game, TableInput& input);

}  // namespace rummy
