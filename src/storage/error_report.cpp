/*
 * Builds the text of the game's error messages and of the report file written when the main loop
 * fails. The message builders share errorHead. errorReportText puts together the error line, the
 * settings line, the hand record and the move history. writeErrorReport stores that text and
 * swallows any failure. reportMainError decides which message to show, and writes the report only
 * for errors that are neither out of memory nor a failed load of a saved hand.
 */
#include "storage/error_report.h"

#include <algorithm>

#include "core/text.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"

namespace rummy {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The result is `opening`, the number's text, the description in brackets, then " at line " and
// the statement's text. Callers append where the error happened.
std::string errorHead(std::string_view opening, int number, std::string_view description,
                      int statement) {
    std::string text(opening);
    text += numText(number) + " (";
    text += description;
    text += ") at line " + numText(statement);
    return text;
}

}  // namespace

std::string procedureErrorMessage(int number, std::string_view description, int statement,
                                  std::string_view where) {
    return errorHead("error ", number, description, statement) + std::string(where);
}

std::string newBackColorErrorMessage(int number, std::string_view description, int statement) {
    return errorHead("error number ", number, description, statement) +
           std::string(kInNewBackColor);
}

std::string saveFileErrorMessage(int number, std::string_view description, int statement) {
    return errorHead("error number ", number, description, statement) + std::string(kInSaveFile);
}

std::string animationMemoryMessage(int statement) {
    return "Not enough MEMORY or SYSTEM RESOURCES to run line " + numText(statement) +
           " of RummyA module.";
}

std::string mainMemoryMessage(int statement) {
    return "Not enough MEMORY to run line " + numText(statement) + " of main module";
}

std::string mainErrorMessage(int number, std::string_view description, int statement,
                             const std::filesystem::path& dataFolder) {
    std::string text = errorHead("error ", number, description, statement);
    text += " of main module.\n\nThe details of this error have been saved in a file called\n";
    // Appending an empty element gives the folder a trailing separator, so the file name can
    // follow it directly.
    text += (dataFolder / "").string();
    text += kErrorReportName;
    text +=
        " - if you think that this is the program's fault, please email this file to the "
        "author so the bug can be fixed.";
    return text;
}

std::string moveHistoryLine(const MoveEntry& e) {
    std::string line;
    // The four fields are padded in the order control, destination, source, x; y follows unpadded.
    for (const int field : {e.control, e.destination, e.source, e.x})
        line += padColumn(fileNumber(field));
    line += numText(e.y);
    line += kLineEnd;
    return line;
}

std::string errorReportText(int number, int statement, const Settings& settings,
                            const GameState& state) {
    std::string text = "error " + numText(number) + " at line " + numText(statement) +
                       " of main module, ver " + std::string(kProgramVersion);
    text += kLineEnd;
    text += kReportSeparator;
    text += kLineEnd;
    text += settingsLine(settings);
    text += kReportSeparator;
    text += kLineEnd;
    text += handRecord(state, settings.rules);
    text += kLineEnd;
    text += kReportSeparator;
    text += kLineEnd;
    // The counter may be anything when the loop failed; list only real entries.
    const int entries = std::clamp(state.cardsPlayedCounter, 0,
                                   std::max(0, static_cast<int>(state.moveHistory.size()) - 1));
    text += "cardsPlayedCounter% = " + numText(state.cardsPlayedCounter);
    text += kLineEnd;
    for (int i = 1; i <= entries; ++i)
        text += moveHistoryLine(state.moveHistory[static_cast<size_t>(i)]);
    return text;
}

bool writeErrorReport(const std::filesystem::path& dataFolder, int number, int statement,
                      const Settings& settings, const GameState& state) {
    try {
        // Any exception from building the text or writing the file is caught below, so the caller
        // always gets a plain bool.
        return replaceFileAtomically(errorReportPathIn(dataFolder),
                                     errorReportText(number, statement, settings, state));
    } catch (...) {
        // The report is a courtesy; failing to write it must not stop the game.
        return false;
    }
}

void reportMainError(const MainError& error, const std::filesystem::path& dataFolder,
                     const Settings& settings, const GameState& state, MessagePort& messages) {
    constexpr int kOutOfMemory = 7;
    const std::string title(kNobodysPerfectTitle);
    // Out of memory is tested before the load flag, so running out of memory while loading a hand
    // shows the memory message.
    if (error.number == kOutOfMemory) {
        messages.showMessage(mainMemoryMessage(error.statement), title, MsgIcon::Critical,
                             MsgButtons::Ok);
        return;
    }
    if (error.whileLoadingHand) {
        messages.showMessage(std::string(kLoadProblemMessage), std::string(kBreaksTitle),
                             MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    // The write's result is ignored, and the message that names the report file is shown either
    // way.
    writeErrorReport(dataFolder, error.number, error.statement, settings, state);
    messages.showMessage(
        mainErrorMessage(error.number, error.description, error.statement, dataFolder), title,
        MsgIcon::Critical, MsgButtons::Ok);
}

}  // namespace rummy
