// A child process saving the settings or a hand over and over is killed at
// random moments: the file is always the whole old or the whole new content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "../../fuzz/round_trip.h"
#include "storage/saved_hand.h"
#include "storage/settings_file.h"
#include "support/temp_dir.h"

namespace rummy {
namespace {

using testing::readWhole;
using testing::TempDir;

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
}

}  // namespace
}  // namespace rummy
