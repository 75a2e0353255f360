// Save Hand, Load Hand and Replay This Hand through the headless table, and
// the main loop's error trap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "replay/hand_loading.h"
#include "replay/hand_names.h"
#include "replay/options_menu.h"
#include "replay/replay_fixture.h"
#include "storage/file_calls.h"
#include "storage/main_guard.h"
#include "storage/saved_hand.h"
#include "support/temp_dir.h"

namespace rummy::test {
namespace {

namespace fs = std::filesystem;
using Kind = HeadlessTable::Shown::Kind;
using rummy::testing::readWhole;
using rummy::testing::TempDir;
using rummy::testing::writeWhole;

// Each test gets its own temporary data folder with a "saved games" folder inside it, and the hand
// sources read from that folder, so saves and loads stay in the temporary tree.
struct SavedGames : ReplayFixture {
    TempDir data;
    fs::path folder = data / "saved games";
    HandSources sources;
    // The base fixture's SetUp runs first, then the folder is created before any test saves into
    // it or loads from it.
    void SetUp() override {
        ReplayFixture::SetUp();
        fs::create_directories(folder);
        sources.savedGames = folder;
    }
    // Keeps only the Message entries of the table log, in the order they were shown, so sounds and
    // other entries cannot change the comparisons.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : table.log)
            if (s.kind == Kind::Message) out.push_back(s.text);
        return out;
    }
};

// Saves partway through a hand and then loads it: the load must restart the hand from its deal
// with the scores as they were saved.
TEST_F(SavedGames, SaveInTheMiddleThenLoadRestartsTheHandFromItsDeal) {
    // The score is set before the save and changed to 99 after it, so reading 35 back proves the
    // score table comes from the file.
    state.scoreHistory(1, 2) = 35;
    playTurns(16);
    // The snapshot is taken after 16 turns, yet the load must reproduce it exactly, so it holds
    // the deal rather than the cards as played.
    const std::string dealt = state.handSnapshot;
    // The save dialog answers with spaces around the name, but the file must be "middle", so the
    // save trims the name; the load dialog answers "middle" directly.
    table.handName = [](HandDialog mode) {
        return mode == HandDialog::Save ? "  middle  " : "middle";
    };
    optionsMenuChosen(*game, input, MenuItem::SaveHand, folder);
    ASSERT_TRUE(fs::exists(folder / "middle"));
    // A saved record is 3000 bytes; the replay and shipped-file tests below check the same size.
    EXPECT_EQ(fs::file_size(folder / "middle"), 3000u);
    EXPECT_EQ(messages().back(),
              "This game has been saved, you can replay it by choosing 'Load Game' from the "
              "popup menu");

    state.scoreHistory(1, 2) = 99;
    // The request flag is raised by hand here, and a successful load clears it.
    input.loadRequest = true;
    EXPECT_EQ(loadHand(*game, input, sources), LoadResult::Loaded);
    EXPECT_FALSE(input.loadRequest);
    EXPECT_EQ(state.handSnapshot, dealt);  // the same cards, the same stock order
    EXPECT_EQ(state.cardsPlayedCounter, 0);
    EXPECT_EQ(state.meldCount, 0);
    EXPECT_EQ(state.scoreHistory(1, 2), 35);
    EXPECT_EQ(input.knockCaption, kKnockCaption);
    // The table: everything hidden, then drawn in full.
    ASSERT_GE(table.redraws.size(), 2u);
    EXPECT_EQ(table.redraws.back().first, kRedrawAll);
}

// Replay works from the record already in memory: no file dialog, no file written, and the scores
// go back to those from before the hand.
TEST_F(SavedGames, ReplayThisHandKeepsTheWholeRecordAndTheScoresFromBefore) {
    state.scoreHistory(1, 1) = 20;
    playTurns(10);
    const std::string dealt = state.handSnapshot;
    // The end-of-hand box is open: the history holds the finished hand.
    state.scoresSnapshot = scoresSnapshot(state);
    state.scoreHistory(1, 1) = 70;
    state.gamePhase = kPhaseEndOfHandBox;
    optionsMenuChosen(*game, input, MenuItem::ReplayHand, folder);  // Yes
    EXPECT_TRUE(input.loadRequest);
    // Choosing Replay puts a whole 3000-byte record into the input and raises the load request,
    // without writing any file.
    ASSERT_EQ(input.replayHandText.size(), 3000u);
    ASSERT_TRUE(parseHandRecord(input.replayHandText));
    // A replay must not ask for a name, so any call to the dialog fails the test.
    table.handName = [](HandDialog) -> std::string {
        ADD_FAILURE() << "no dialog for a replay";
        return {};
    };
    EXPECT_EQ(loadHand(*game, input, sources), LoadResult::Loaded);
    // The load uses up the replay text, so a later load cannot reuse it.
    EXPECT_TRUE(input.replayHandText.empty());
    EXPECT_EQ(state.handSnapshot, dealt);
    EXPECT_EQ(state.scoreHistory(1, 1), 20);
    EXPECT_TRUE(savedHandFiles(folder).empty());  // nothing written
}

TEST_F(SavedGames, CancelledDamagedAndMissingLoads) {
    playTurns(6);
    // The whole state is copied, so each refused load below can be compared against it.
    const GameState before = state;
    // Cancelled: nothing changes.
    input.loadRequest = true;
    EXPECT_EQ(loadHand(*game, input, sources), LoadResult::Cancelled);
    EXPECT_EQ(state.deck, before.deck);
    EXPECT_EQ(state.cardsPlayedCounter, before.cardsPlayedCounter);

    // Damaged, short, not a record, missing: refused with the message.
    const std::string good = handRecord(state, settings.rules);
    std::string damaged = good;
    damaged[9] = static_cast<char>(99);  // an impossible rank
    writeWhole(folder / "damaged", damaged);
    // Cut inside its data (a cut only in the filler would load).
    writeWhole(folder / "short", good.substr(0, 100));
    // This file has the right length but is not a record, so a matching size alone does not get it
    // loaded.
    writeWhole(folder / "text", std::string(3000, 'x'));
    // "missing" has no file behind it.
    for (const char* name : {"damaged", "short", "text", "missing"}) {
        // The log is cleared for each name, so messages() must hold exactly the one refusal
        // message.
        table.log.clear();
        table.handName = [name](HandDialog) { return std::string(name); };
        EXPECT_EQ(loadHand(*game, input, sources), LoadResult::Refused) << name;
        EXPECT_EQ(messages(), (std::vector<std::string>{
                                  "There was a problem loading the saved game.   I will start "
                                  "a new game."}))
            << name;
        // A refused load leaves the deck as it was before.
        EXPECT_EQ(state.deck, before.deck) << name;
    }
}

TEST_F(SavedGames, SavingIntoAFolderThatCannotBeWrittenIsTold) {
    playTurns(4);
    table.handName = [](HandDialog) { return std::string("blocked"); };
    // A plain file is put where the folder was, so creating the save inside it fails and the error
    // message is shown.
    fs::remove_all(folder);
    writeWhole(folder, "a file where the folder should be");
    optionsMenuChosen(*game, input, MenuItem::SaveHand, folder);
    EXPECT_EQ(messages().back(),
              "There was a problem saving this game\nerror number 75 (Not a directory)");
    // A blank name saves nothing and says nothing.
    table.log.clear();
    // A name made only of spaces is treated like no name: nothing is saved and no message is
    // shown.
    table.handName = [](HandDialog) { return std::string("   "); };
    optionsMenuChosen(*game, input, MenuItem::SaveHand, folder);
    EXPECT_TRUE(messages().empty());
}

// A disk that is full: every write, sync and delete fails with ENOSPC (a
// full copy-on-write disk refuses even a delete).
ssize_t writeNoSpace(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
// Has the int(int) shape of fsync, and takes its place in the "sync fails" row.
int callNoSpace(int) {
    errno = ENOSPC;
    return -1;
}
int unlinkNoSpace(const char*) {
    errno = ENOSPC;
    return -1;
}

TEST_F(SavedGames, OnAFullDiskSaveAndDeleteSayWhyAndChangeNoFile) {
    playTurns(4);
    writeWhole(folder / "my game", "the hand saved before");
    // The settings file lies outside the saved-games folder; it is in the map to show that a
    // failed save touches no other file.
    writeWhole(data / "scores.rum", "the settings");
    // Maps the path of every regular file under the data folder to its contents, so a changed,
    // deleted or new file (such as a leftover temporary) changes the map.
    const auto files = [&] {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(data.path()))
            if (e.is_regular_file()) all[e.path().string()] = readWhole(e.path());
        return all;
    };
    const auto before = files();
    const char* reason = "error number 75 (No space left on device)";
    // In the first row writes fail; in the second, writes succeed but the sync fails. Deleting
    // fails in both rows.
    const struct {
        const char* what;
        FileCalls calls;
    } disks[] = {
        {"write fails", {writeNoSpace, ::fsync, unlinkNoSpace}},
        {"sync fails", {::write, callNoSpace, unlinkNoSpace}},
    };
    for (const auto& disk : disks) {
        // The replacement calls apply only for this loop pass; the successful delete after the
        // loop shows the real calls are back.
        ScopedFileCalls full(disk.calls);
        // Both overwriting an existing save and creating a new one must fail with the same
        // message.
        for (const char* name : {"my game", "new hand"}) {
            table.log.clear();
            table.handName = [name](HandDialog) { return std::string(name); };
            optionsMenuChosen(*game, input, MenuItem::SaveHand, folder);
            EXPECT_EQ(messages(),
                      std::vector<std::string>{"There was a problem saving this game\n" +
                                               std::string(reason)})
                << disk.what << ", " << name;
        }
        // deleteSavedHand fills this with the reason, and deleteFailedMessage builds the text
        // shown to the player from it.
        std::string why;
        EXPECT_EQ(deleteSavedHand(folder, "my game", &why), DeleteResult::Failed) << disk.what;
        EXPECT_EQ(deleteFailedMessage(why), "I could not delete this file\n" + std::string(reason))
            << disk.what;
        // Nothing written, nothing deleted, no temporary left behind.
        EXPECT_EQ(files(), before) << disk.what;
    }
    // With the disk back, the same calls work.
    std::string why;
    EXPECT_EQ(deleteSavedHand(folder, "my game", &why), DeleteResult::Deleted);
    // A successful delete leaves the reason empty.
    EXPECT_EQ(why, "");
}

// A seat that fails at its first draw `failures` times.
class FailingSeat : public SeatPlayer {
  public:
    // Wraps a real seat; left_ counts how many more draws must throw.
    explicit FailingSeat(SeatPlayer& inner, int failures) : inner_(inner), left_(failures) {}
    void draw(GameState& s, const RuleSettings& r, TablePort& t) override {
        // Each of the first `failures` draws throws before doing anything; after that, draws and
        // all other moves go to the wrapped seat.
        if (left_ > 0) {
            --left_;
            throw std::invalid_argument("seat 1 cannot draw");
        }
        inner_.draw(s, r, t);
    }
    void meld(GameState& s, const RuleSettings& r, TablePort& t) override { inner_.meld(s, r, t); }
    void discard(GameState& s, const RuleSettings& r, TablePort& t) override {
        inner_.discard(s, r, t);
    }
    void layOff(GameState& s, const RuleSettings& r, TablePort& t) override {
        inner_.layOff(s, r, t);
    }

  private:
    SeatPlayer& inner_;
    int left_;
};

TEST_F(SavedGames, AFailingSeatLeavesAReportAndANewHandIsDealt) {
    FailingSeat failing(seats[1], 1);
    game->seats[1] = &failing;
    // The guard's game takes hand snapshots through the fixture's handSnapshot, so the report can
    // include the state.
    game->takeHandSnapshot = handSnapshot;
    // Limits the number of turns, so the second, successful hand returns.
    game->turnLimit = 8;
    state.dealer = state.players;  // player 1 moves first
    MainLoopGuard guard(*game, data.path());
    const MainLoopGuard::Result first = guard.playHand(false);
    EXPECT_TRUE(first.failed);
    EXPECT_FALSE(first.giveUp);
    // The guard writes its report into the data folder it was given.
    const std::string report = readWhole(data / "Rummy.err");
    ASSERT_FALSE(report.empty());
    // The report's lines end in CR LF; the first line gives the error number, line and version.
    EXPECT_EQ(report.substr(0, report.find("\r\n")),
              "error  5 at line  30 of main module, ver 323");
    EXPECT_NE(report.find("\r\n*************\r\n"), std::string::npos);
    // The state dump shows that no card had been played when the draw failed.
    EXPECT_NE(report.find("cardsPlayedCounter% =  0\r\n"), std::string::npos);
    EXPECT_EQ(messages().back().substr(0, 90),
              "error  5 (Invalid procedure call or argument: seat 1 cannot draw) at line  30 of "
              "main modu");

    // Play goes on: the next hand is dealt and played.
    const MainLoopGuard::Result second = guard.playHand(false);
    EXPECT_FALSE(second.failed);
    // Cards played after the failure show that a new hand was dealt and played.
    EXPECT_GT(state.cardsPlayedCounter, 0);
}

TEST_F(SavedGames, FailingAgainAtTheSameStepBeforeAnyCardEndsTheProgram) {
    // Five failures are enough for the seat to fail in both hands.
    FailingSeat failing(seats[1], 5);
    game->seats[1] = &failing;
    game->takeHandSnapshot = handSnapshot;
    state.dealer = state.players;
    MainLoopGuard guard(*game, data.path());
    EXPECT_FALSE(guard.playHand(false).giveUp);
    // The dealer is reset, so the second hand fails at the same first draw before any card; only
    // this repeat makes the guard give up.
    state.dealer = state.players;
    const MainLoopGuard::Result again = guard.playHand(false);
    EXPECT_TRUE(again.failed);
    EXPECT_TRUE(again.giveUp);
    EXPECT_EQ(messages().back(), std::string(kRepeatedFailureMessage));
}

TEST_F(SavedGames, TheReportMessageIsShownWhenTheReportCannotBeWritten) {
    FailingSeat failing(seats[1], 1);
    game->seats[1] = &failing;
    state.dealer = state.players;
    // The folder does not exist and the guard does not create it, so the report cannot be written.
    MainLoopGuard guard(*game, data / "no such folder");
    EXPECT_TRUE(guard.playHand(false).failed);
    EXPECT_FALSE(fs::exists(data / "no such folder" / "Rummy.err"));
    // The message shown on screen still names the report file.
    EXPECT_NE(messages().back().find("Rummy.err - if you think"), std::string::npos);
}

}  // namespace
}  // namespace rummy::test

namespace rummy::test {
namespace {

TEST(ShippedHand, MyGameIsAWholeRecordOfOurOwnWriter) {
    const std::string bytes = readHandFile(RUMMY_PROGRAM_DIR "/saved games/my game");
    ASSERT_EQ(bytes.size(), 3000u);
    const auto record = parseHandRecord(bytes);
    ASSERT_TRUE(record);
    // The shipped file parses as a full record, and its upcard is not restored.
    EXPECT_FALSE(record->upcardRestored);
}

}  // namespace
}  // namespace rummy::test
