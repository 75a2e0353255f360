// The rules of the saved-hand name dialog (formSave2), without the window:
// which names it takes, which it proposes, what OK and Delete do with the
// saved-games folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "port/table_port.h"

namespace rummy {

// The dialog's texts by mode.
std::string handDialogCaption(HandDialog mode);  // "Save Game", "Load Game"
std::string handDialogHeading(HandDialog mode);  // "Enter A Name", "Choose A Game"

// Leading and trailing blanks removed.
std::string trimmedName(std::string_view name);

// OK and Delete are enabled while the trimmed name is not blank.
inline bool handNameButtonsEnabled(std::string_view name) {
    return !trimmedName(name).empty();
}

// A name without any of * ? \ / " : < > . (and not blank).
bool handNameAcceptable(std::string_view name);

// The files of the saved-games folder as the list shows them (sorted); an
// unreadable or missing folder lists nothing.
std::vector<std::string> savedHandFiles(const std::filesystem::path& folder);

// The name the dialog proposes: "my game" to save; to load, "my game" when a
// file of that name exists (any case), else the first file, else nothing.
std::string proposedHandName(HandDialog mode, const std::vector<std::string>& files);

// What OK does with a typed name.
enum class HandNameVerdict {
    Refused,    // bad characters: refusal message, box emptied
    Overwrite,  // saving over an existing file: ask first
    Missing,    // loading a file that does not exist: message, box emptied
    Accepted,   // the dialog closes with the name
};
HandNameVerdict checkHandName(HandDialog mode, std::string_view name,
                              const std::filesystem::path& folder);

enum class DeleteResult { Deleted, Refused, NotFound, Failed };
// Delete: the name must pass OK's check, and only a plain file directly
// inside the folder is removed (never a folder, a link or a path elsewhere).
// On Failed, `reason` (when given) holds the system's reason if there is one.
DeleteResult deleteSavedHand(const std::filesystem::path& folder, std::string_view name,
                             std::string* reason = nullptr);

// Messages of the dialog.
inline constexpr std::string_view kBadNameMessage =
    "This Saved Game name contains characters which I cannot handle!!!!";
inline constexpr std::string_view kBadNameTitle = "Give 'er another name....";
inline constexpr std::string_view kOverwriteQuestion =
    "Really over write this existing Saved Game?";
inline constexpr std::string_view kOverwriteTitle = "Last chance....";
inline constexpr std::string_view kMissingMessage = "This Saved Game does not exist!!!!";
inline constexpr std::string_view kMissingTitle = "Give 'er another go....";
inline constexpr std::string_view kNoSavedGamesMessage =
    "I'm sorry, but there are no Saved Games to load.";
inline constexpr std::string_view kNoSavedGamesTitle = "Save one first, then you can load it";
inline constexpr std::string_view kDeleteFailedMessage = "I could not delete this file";
inline constexpr std::string_view kDeleteFailedTitle = "never mind";
// kDeleteFailedMessage, and the system's reason on a line below it when known.
std::string deleteFailedMessage(const std::string& reason);

}  // namespace rummy
