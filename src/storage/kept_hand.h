// The hand kept at quitting: when the player leaves in the middle of a hand,
// the hand is written to "last hand.kept" in the data folder, and the next
// start can continue it exactly where it stood.
//
// The file is text of our own: a first line naming the format and its
// version, the whole rule set, the hand's saved-hand record as dealt (hex),
// then the move history and the position it led to (hands, stock, pile,
// melds, scores and the per-hand values of the turn cycle), and last a
// check sum over everything before it. Continuing reads the deal through
// the saved-hand reader, then lays the kept moves onto it and accepts the
// position only when the moves lead there from the deal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"

namespace rummy {

inline std::filesystem::path keptHandPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "last hand.kept";
}

// The whole kept-hand text of the game as it stands, going on at `resume`
// (the player to move, and whether the human player had already drawn).
std::string keptHandText(const Game& game, const TurnResume& resume);

// The kept-hand text right after a completed turn (the afterTurn hook): the
// next player is to move, the round counted as the turn cycle counts it
// after its pause.
std::string keptHandTextAfterTurn(Game& game);

// Writes the kept hand, replacing any file there atomically. False on any
// failure (the program is ending: nothing is shown).
bool keepHandFile(const std::filesystem::path& path, const Game& game, const TurnResume& resume);

// Why a kept hand cannot be continued.
enum class KeptHandFault {
    None,
    Damaged,       // cut short, garbage, or a check sum that does not match
    OtherVersion,  // written by another version of the kept-hand format
    OtherRules,    // kept under another rule set than the current one
    NoReplay,      // the moves do not lead from the deal to the kept position
};

struct ContinuedHand {
    KeptHandFault fault = KeptHandFault::None;
    TurnResume resume;
};

// Restores a kept hand into the game: the deal from its record, the moves
// replayed onto it, the position and the per-hand values. On any fault the
// state is left for a new deal and `fault` says why; the current rules are
// never changed by a kept hand.
ContinuedHand continueKeptHand(std::string_view text, Game& game);

// Moves a kept hand that cannot be continued out of the way: it is renamed
// "last hand (set aside N).kept" with the first free N, never deleted.
// Returns the new path (empty when the rename failed).
std::filesystem::path setKeptHandAside(const std::filesystem::path& path);

// The check sum line's number for a kept-hand text up to that line.
std::string keptHandCheckSum(std::string_view body);

// Removes the kept hand (a hand ended normally, a new game began).
void forgetKeptHand(const std::filesystem::path& path);

inline constexpr std::string_view kKeptHandRefusedMessage =
    "The hand you left last time could not be continued, so I have put it aside and will deal a "
    "new hand.";
inline constexpr std::string_view kKeptHandRefusedTitle = "A fresh start....";

}  // namespace rummy
