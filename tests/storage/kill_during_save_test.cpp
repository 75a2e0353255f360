// A child process saving the settings or a hand over and over is killed at
// random moments: the file is always the whole old or the whole new content,
// and a start of the game's data-folder code removes what the kills left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../../fuzz/round_trip.h"
#include "storage/data_folder.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"
#include "support/temp_dir.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;
using testing::readWhole;
using testing::TempDir;

// The temporary files in the data folder and its saved-games folder.
std::set<std::string> temporariesIn(const fs::path& dataFolder) {
    std::set<std::string> names;
    for (const fs::path& folder : {dataFolder, savedGamesFolderIn(dataFolder)}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (isTemporaryFileName(it->path().filename().string()))
                names.insert(it->path().filename().string());
    }
    return names;
}

// Kills a child that runs `save(i)` for i = 0, 1, 2, ... `kills` times, each
// after a random wait, and checks the file after each kill.
void killWhileSaving(const std::filesystem::path& file, int kills,
                     const std::function<void(int)>& save,
                     const std::function<bool(const std::string&)>& whole) {
    std::mt19937_64 rng(5);
    for (int k = 0; k < kills; ++k) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) save(i);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(whole(readWhole(file))) << "after kill " << k;
    }
}

TEST(KillDuringSave, SettingsFileIsAlwaysWhole) {
    TempDir dir;
    SilentMessages quiet;
    SettingsFile file(dir / "scores.rum", quiet);
    Settings a;
    Settings b;
    b.rules.players = 6;
    b.playerNames[1] = "Someone";
    ASSERT_TRUE(file.save(a));
    const std::string lineA = settingsLine(a);
    const std::string lineB = settingsLine(b);
    killWhileSaving(
        file.path(), 300, [&](int i) { file.save(i % 2 == 0 ? b : a); },
        [&](const std::string& content) { return content == lineA || content == lineB; });
    // Every writer is gone: a start removes all it left, and nothing else.
    removeLeftoverTemporaries(dir.path());
    EXPECT_EQ(temporariesIn(dir.path()), std::set<std::string>{});
    const std::string after = readWhole(file.path());
    EXPECT_TRUE(after == lineA || after == lineB);
}

TEST(KillDuringSave, SavedHandIsAlwaysWholeAndLeftoversAreNoSavedHands) {
    TempDir dir;
    const std::uint8_t dealA[] = {1, 2, 0, 7, 4, 0, 7, 1};
    const std::uint8_t dealB[] = {1, 4, 1, 12, 5, 1, 2, 3};
    const std::string recordA = fuzz::savedHandInput(dealA, sizeof dealA);
    const std::string recordB = fuzz::savedHandInput(dealB, sizeof dealB);
    Settings settingsA, settingsB;
    GameState stateA(1), stateB(2);
    ASSERT_TRUE(loadHandRecord(recordA, stateA, settingsA));
    ASSERT_TRUE(loadHandRecord(recordB, stateB, settingsB));
    const std::filesystem::path file = dir / "my game";
    ASSERT_TRUE(saveHandFile(file, stateA, settingsA.rules));
    killWhileSaving(
        file, 300,
        [&](int i) {
            if (i % 2 == 0)
                saveHandFile(file, stateB, settingsB.rules);
            else
                saveHandFile(file, stateA, settingsA.rules);
        },
        [&](const std::string& content) { return content == recordA || content == recordB; });
    // Kills between creating a temporary file and its rename leave it
    // behind; it is never listed as a saved hand.
    EXPECT_EQ(listSavedHands(dir.path()), std::vector<std::string>{"my game"});
    removeLeftoverTemporaries(dir.path());
    EXPECT_EQ(temporariesIn(dir.path()), std::set<std::string>{});
    const std::string after = readWhole(file);
    EXPECT_TRUE(after == recordA || after == recordB);
}

// Two copies of the game share a data folder, each saving the settings and a
// hand over and over. In each round one is killed and the other stopped at
// random moments, and the data-folder code starts as a third copy would: the
// dead writer's temporaries go, the stopped (still running) writer's stay,
// and every file is whole.
TEST(KillDuringSave, TwoWritersSharingAFolderKeepTheLiveOnesTemporary) {
    TempDir dir;
    fs::create_directories(savedGamesFolderIn(dir.path()));
    SilentMessages quiet;
    SettingsFile settingsFile(settingsPathIn(dir.path()), quiet);
    Settings a;
    Settings b;
    b.rules.packs = 3;
    b.playerNames[2] = "Other";
    ASSERT_TRUE(settingsFile.save(a));
    const std::set<std::string> lines{settingsLine(a), settingsLine(b)};
    const std::uint8_t deal[] = {1, 4, 1, 12, 5, 1, 2, 3};
    const std::string record = fuzz::savedHandInput(deal, sizeof deal);
    Settings handSettings;
    GameState handState(3);
    ASSERT_TRUE(loadHandRecord(record, handState, handSettings));
    const fs::path hand = savedGamesFolderIn(dir.path()) / "my game";
    ASSERT_TRUE(saveHandFile(hand, handState, handSettings.rules));

    const auto writer = [&]() -> pid_t {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0;; ++i) {
                settingsFile.save(i % 2 == 0 ? b : a);
                saveHandFile(hand, handState, handSettings.rules);
            }
        }
        return child;
    };
    const auto writtenBy = [](const std::set<std::string>& names, pid_t pid) {
        std::set<std::string> mine;
        for (const std::string& n : names)
            if (temporaryFileWriter(n) == static_cast<long>(pid)) mine.insert(n);
        return mine;
    };
    std::mt19937_64 rng(11);
    for (int round = 0; round < 100; ++round) {
        const pid_t first = writer();
        const pid_t second = writer();
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        const bool firstDies = rng() % 2 == 0;
        const pid_t dead = firstDies ? first : second;
        const pid_t live = firstDies ? second : first;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(dead, SIGKILL);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1000));
        ::kill(live, SIGSTOP);
        int status = 0;
        ::waitpid(dead, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ::waitpid(live, &status, WUNTRACED);
        ASSERT_TRUE(WIFSTOPPED(status));
        // A temporary the live writer has open at this moment, as it would
        // be in the middle of a save, is kept whatever was caught.
        const fs::path opened =
            dir / ("." + std::string("scores.rum") + "." + std::to_string(live) + ".999999.tmp");
        testing::writeWhole(opened, "half a line");

        const std::set<std::string> liveBefore = writtenBy(temporariesIn(dir.path()), live);
        removeLeftoverTemporaries(dir.path());
        const std::set<std::string> left = temporariesIn(dir.path());
        EXPECT_EQ(writtenBy(left, dead), std::set<std::string>{}) << "round " << round;
        EXPECT_EQ(writtenBy(left, live), liveBefore) << "round " << round;
        EXPECT_TRUE(left.count(opened.filename().string()) == 1) << "round " << round;
        ASSERT_TRUE(lines.count(readWhole(settingsFile.path())) == 1) << "round " << round;
        ASSERT_EQ(readWhole(hand), record) << "round " << round;

        ::kill(live, SIGKILL);
        ::waitpid(live, &status, 0);
        removeLeftoverTemporaries(dir.path());
        ASSERT_EQ(temporariesIn(dir.path()), std::set<std::string>{}) << "round " << round;
    }
}

}  // namespace
}  // namespace rummy
