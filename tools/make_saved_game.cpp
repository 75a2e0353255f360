// Writes the example saved hand "saved games/my game" that the program
// folder ships and a first run copies into the data folder: a hand of the
// default game dealt from a fixed seed, written by the game's own writer.
#include <filesystem>
#include <iostream>

#include "core/deal.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "storage/saved_hand.h"

int main(int argc, char** argv) {
    using namespace rummy;
    if (argc != 2) {
        std::cerr << "usage: make-saved-game PROGRAM_FOLDER\n";
        return 2;
    }
    Settings settings;
    GameState state(20261213);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, nullptr);
    shuffleAndDeal(state, settings.rules);
    state.dealer = 1;
    state.gamePhase = 0;
    state.handSnapshot = handSnapshot(state);
    const std::filesystem::path file = std::filesystem::path(argv[1]) / "saved games" / "my game";
    if (!saveHandFile(file, state, settings.rules)) {
        std::cerr << "make-saved-game: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}
