/*
 * Tests the error report written to Rummy.err, along with the messages shown on failures.
 * errorReportText builds the report in order: an error line, a separator, the settings line, a
 * separator, the 3000-byte hand record, a separator, the "cardsPlayedCounter% =" line, and then
 * one move line per counted move, capped at the entries the history holds. writeErrorReport
 * replaces any earlier file in the folder and returns false when the folder is missing.
 * reportMainError always shows a message but writes the report only for ordinary errors, not for
 * memory failures or failed loads.
 */
#include "storage/error_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/deal.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;

// The fixture names one player and sets a won count, so the settings line differs from defaults.
// It also deals seed 5 with dealer 2 and stores a hand snapshot, so the report has a real hand to
// record.
struct ReportFixture : ::testing::Test {
    Settings settings;
    GameState state{5};

    void SetUp() override {
        settings.playerNames[2] = "Merry";
        settings.gamesWon[6] = 3;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, {});
        shuffleAndDeal(state, settings.rules);
        state.dealer = 2;
        state.handSnapshot = handSnapshot(state);
    }

    // The report up to and including line 6.
    std::string head(int number, int statement) const {
        // Each number gets one inserted leading space: 91 becomes " 91", which gives "error  91 at
        // line  12". Every line ends in CRLF, and the hand record is followed by CRLF before the
        // separator.
        return "error " + std::to_string(number).insert(0, " ") + " at line " +
               std::to_string(statement).insert(0, " ") + " of main module, ver 323\r\n" +
               "*************\r\n" + settingsLine(settings) + "*************\r\n" +
               handRecord(state, settings.rules) + "\r\n*************\r\n";
    }
};

TEST_F(ReportFixture, EarlyFailureHasACountOfZeroAndNoMoveLines) {
    const std::string report = errorReportText(91, 12, settings, state);
    // A counter of 0 means the report ends at the counter line.
    EXPECT_EQ(report, head(91, 12) + "cardsPlayedCounter% =  0\r\n");
    // Line 5 is the 3000-byte record of the hand.
    const std::string record = handRecord(state, settings.rules);
    EXPECT_EQ(record.size(), 3000u);
    EXPECT_TRUE(parseHandRecord(record));
}

TEST_F(ReportFixture, MoveLinesUsePrintColumnsOf14) {
    // History entries start at index 1. Each value fills 14 columns, so " 12" is followed by 11
    // spaces. A sign slot comes first, a space or a minus as in "-15", and the last value ends the
    // line unpadded.
    state.moveHistory[1] = {12, 107, 802, 1234, 5000};
    state.moveHistory[2] = {3, 1204, 9, -15, -1};
    state.cardsPlayedCounter = 2;
    const std::string report = errorReportText(5, 3, settings, state);
    EXPECT_EQ(report, head(5, 3) + "cardsPlayedCounter% =  2\r\n" + " 12           " +
                          " 107          " + " 802          " + " 1234         " + " 5000\r\n" +
                          " 3            " + " 1204         " + " 9            " +
                          "-15           " + "-1\r\n");
}

TEST_F(ReportFixture, ACounterPastTheHistoryListsOnlyRealEntries) {
    state.cardsPlayedCounter = 100000;
    const std::string report = errorReportText(5, 3, settings, state);
    const std::string counted = "cardsPlayedCounter% =  100000\r\n";
    const size_t at = report.find(counted);
    ASSERT_NE(at, std::string::npos);
    // With a counter of 100000, only 4 * totalCards history entries are listed, each the width of
    // a line for an empty entry.
    const size_t moveLines = static_cast<size_t>(4 * state.totalCards);
    EXPECT_EQ(report.size() - at - counted.size(), moveLines * moveHistoryLine({}).size());
}

TEST_F(ReportFixture, FileIsWrittenAnewEachTime) {
    const fs::path folder = fs::temp_directory_path() / "error_report_test_folder";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(writeErrorReport(folder, 5, 1, settings, state));
    state.moveHistory[1] = {1, 2, 3, 4, 5};
    state.cardsPlayedCounter = 1;
    // The second write replaces the first, so the file holds only the report for error 6.
    ASSERT_TRUE(writeErrorReport(folder, 6, 2, settings, state));
    std::ifstream in(folder / "Rummy.err", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), errorReportText(6, 2, settings, state));
    fs::remove_all(folder);
    // A folder that does not exist: no report, no throw.
    EXPECT_FALSE(writeErrorReport(folder / "missing", 1, 1, settings, state));
}

// Records each shown message and always answers Ok, so reportMainError never waits on a person.
struct RecordedMessages : MessagePort {
    struct Shown {
        std::string text, title;
        MsgIcon icon;
    };
    std::vector<Shown> shown;
    MsgAnswer showMessage(const std::string& text, const std::string& title, MsgIcon icon,
                          MsgButtons) override {
        shown.push_back({text, title, icon});
        return MsgAnswer::Ok;
    }
};

TEST_F(ReportFixture, MainLoopFailuresAreToldAndOnlyOrdinaryOnesWriteTheReport) {
    const fs::path folder = fs::temp_directory_path() / "error_report_test_main";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path report = folder / "Rummy.err";
    RecordedMessages messages;

    // Error 7 with false is shown as a memory failure, and error 13 with true as a failed
    // saved-game load; neither writes the report. Only error 9 does.
    reportMainError({7, "Out of memory", 14, false}, folder, settings, state, messages);
    reportMainError({13, "Type mismatch", 3, true}, folder, settings, state, messages);
    EXPECT_FALSE(fs::exists(report));
    reportMainError({9, "Subscript out of range", 21, false}, folder, settings, state, messages);
    EXPECT_TRUE(fs::exists(report));

    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text, "Not enough MEMORY to run line  14 of main module");
    EXPECT_EQ(messages.shown[0].title, "Nobody's Perfect");
    EXPECT_EQ(messages.shown[1].text,
              "There was a problem loading the saved game.   I will start a new game.");
    EXPECT_EQ(messages.shown[1].title, "them's the breaks");
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.shown[2].text, mainErrorMessage(9, "Subscript out of range", 21, folder));
    EXPECT_EQ(messages.shown[2].icon, MsgIcon::Critical);
    fs::remove_all(folder);
}

TEST(ErrorReport, ABlankStateStillGivesAWholeReport) {
    Settings settings;
    GameState blank(0);
    blank.cardsPlayedCounter = 3;  // with no history to list
    const std::string report = errorReportText(9, 1, settings, blank);
    // A blank state still yields the full 3000-byte record, seen here as a run of 2993 '1'
    // characters. With no history, a counter of 3 lists no move lines.
    EXPECT_NE(report.find(std::string(3000 - 7, '1')), std::string::npos);
    EXPECT_TRUE(report.ends_with("cardsPlayedCounter% =  3\r\n"));
}

TEST(ErrorMessages, ShapesOfTheHandlersMessages) {
    // The procedure and memory messages use the same one-space padding of numbers.
    // mainErrorMessage names the report path built from the data folder.
    EXPECT_EQ(procedureErrorMessage(53, "File not found", 40, kInMisscrn),
              "error  53 (File not found) at line  40 of RummyD_misscrn");
    EXPECT_EQ(procedureErrorMessage(5, "Invalid procedure call", 2, kInPreferencesLoad),
              "error  5 (Invalid procedure call) at line  2 of FormRumC_load");
    EXPECT_TRUE(newBackColorErrorMessage(480, "Can't create AutoRedraw image", 7)
                    .starts_with("error number  480 (Can't create AutoRedraw image) at line  7 "
                                 "of newbackcolor().    If this game"));
    EXPECT_EQ(saveFileErrorMessage(75, "Path/File access error", 1),
              "error number  75 (Path/File access error) at line  1 of saveFile().    I cannot "
              "save the preferences.   Has there been a corruption in your data file?");
    EXPECT_EQ(animationMemoryMessage(12),
              "Not enough MEMORY or SYSTEM RESOURCES to run line  12 of RummyA module.");
    EXPECT_EQ(mainMemoryMessage(8), "Not enough MEMORY to run line  8 of main module");
    EXPECT_EQ(mainErrorMessage(11, "Division by zero", 30, fs::path("/home/u/Rummy")),
              "error  11 (Division by zero) at line  30 of main module.\n\nThe details of this "
              "error have been saved in a file called\n/home/u/Rummy/Rummy.err - if you think "
              "that this is the program's fault, please email this file to the author so the bug "
              "can be fixed.");
    EXPECT_EQ(errorReportPathIn("/data"), fs::path("/data/Rummy.err"));
}

}  // namespace
}  // namespace rummy
