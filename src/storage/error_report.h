// Error reports: the message texts of the procedure-level error handlers and
// the report file "Rummy.err" that a failure of the main loop leaves in the
// data folder, holding what is needed to reproduce it (the error, the
// settings line, the current hand's record and the move history).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/messages.h"
#include "core/settings.h"

namespace rummy {

inline constexpr std::string_view kProgramVersion = "323";
inline constexpr std::string_view kErrorReportName = "Rummy.err";
inline constexpr std::string_view kNobodysPerfectTitle = "Nobody's Perfect";
inline constexpr std::string_view kKeepPlayingTitle = "but you can keep playing...";
inline constexpr std::string_view kReportSeparator = "*************";

inline std::filesystem::path errorReportPathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kErrorReportName;
}

// What follows the statement number in a procedure's error message.
inline constexpr std::string_view kInPreferencesLoad = " of FormRumC_load";
inline constexpr std::string_view kInPreferencesContinue = " of FormRumC_continuebutton";
inline constexpr std::string_view kInMainMenuLoad = " of FormRumD_load";
inline constexpr std::string_view kInMisscrn = " of RummyD_misscrn";
inline constexpr std::string_view kInNewBackColor =
    " of newbackcolor().    If this game does not recognise the screen resolution that you are "
    "using, force it to use a particular resolution by including it on the command line used to "
    "call the program, eg. 'RUMMY.EXE /RESOLUTION640x480'.   Search the help file for 'Screen "
    "Resolution' to see more details.";
inline constexpr std::string_view kInSaveFile =
    " of saveFile().    I cannot save the preferences.   Has there been a corruption in your "
    "data file?";

// "error " + number + " (" + description + ") at line " + statement + `where`
// (critical icon, kNobodysPerfectTitle).
std::string procedureErrorMessage(int number, std::string_view description, int statement,
                                  std::string_view where);
// The same shape beginning with "error number " (newbackcolor; critical icon).
std::string newBackColorErrorMessage(int number, std::string_view description, int statement);
// The settings writer's failure (information icon, kKeepPlayingTitle).
std::string saveFileErrorMessage(int number, std::string_view description, int statement);
// Out of memory in the card-animation module (critical icon).
std::string animationMemoryMessage(int statement);
// Out of memory in the main loop (critical icon).
std::string mainMemoryMessage(int statement);
// The message after a report was written (critical icon); `dataFolder` is
// shown with a trailing separator, followed directly by the file name.
std::string mainErrorMessage(int number, std::string_view description, int statement,
                             const std::filesystem::path& dataFolder);

// One move-history line: fields 1 to 4 in 14-character print columns, then
// field 5, CR LF.
std::string moveHistoryLine(const MoveEntry& entry);

// The whole report: the error line, the settings line, the current hand's
// record and the move history, every line ending in CR LF.
std::string errorReportText(int number, int statement, const Settings& settings,
                            const GameState& state);

// Writes the report anew in the data folder. Never throws; returns false
// when it could not be written (the message is shown all the same).
bool writeErrorReport(const std::filesystem::path& dataFolder, int number, int statement,
                      const Settings& settings, const GameState& state);

// A failure caught by the main loop.
struct MainError {
    int number = 0;
    std::string description;
    int statement = 0;
    bool whileLoadingHand = false;  // reading a saved hand
};

// The main loop's handler: out of memory is only told; a failed load of a
// saved hand tells kLoadProblemMessage (the caller then starts a new hand);
// anything else writes the report file and tells where it is. Where play
// resumes is the caller's choice.
void reportMainError(const MainError& error, const std::filesystem::path& dataFolder,
                     const Settings& settings, const GameState& state, MessagePort& messages);

}  // namespace rummy
