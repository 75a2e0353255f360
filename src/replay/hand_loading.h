// Loading a hand at the main loop's checkpoint: from the hand kept by
// "Replay This Hand", from the temporary hand after a restart, or from a
// saved hand chosen in the name dialog; then the table made ready for the
// loaded hand to be played from its deal.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/game.h"
#include "engine/table_input.h"

namespace rummy {

enum class LoadResult {
    Cancelled,  // the dialog was cancelled: play goes on where it was
    Loaded,     // prepare the loaded hand (no deal)
    Refused,    // the record was refused (told): deal a new hand
};

struct HandSources {
    std::filesystem::path savedGames;  // the dialog's folder
    // Set after a restart for a turned screen: the temporary hand is loaded
    // (and the flag cleared).
    bool* restartedWithHand = nullptr;
    // Sizes the table's card controls for the loaded rules and lays out the
    // computer hands and the name labels again (the card table); optional.
    std::function<void()> rebuildTable;
};

LoadResult loadHand(Game& game, TableInput& input, const HandSources& sources);

// "Continue Game" at start: the hand kept at the last quitting, read from
// `keptFile` and laid out on the table as it stood, with game.resume set
// for the turn cycle (Loaded). A kept hand that cannot be continued is set
// aside with a message (Refused: deal a new hand); no file is Cancelled.
LoadResult continueLastHand(Game& game, TableInput& input, const HandSources& sources,
                            const std::filesystem::path& keptFile);

}  // namespace rummy
