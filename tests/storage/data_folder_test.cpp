/*
 * Tests how the data folder is chosen and prepared, and how stale temporary files are cleared.
 * findDataFolder picks an application-data root from the environment lookup: APPDATA if it is
 * absolute, else XDG_DATA_HOME if it is set and not empty, else HOME plus .local/share. It then
 * makes "Vorlane Software/Rummy" under that root and copies in the program folder's scores.rum and
 * saved games, but only on the first run; if the root is missing or any step fails, it returns the
 * program folder instead. removeLeftoverTemporaries reads a writer id from each temporary's name
 * and deletes only regular files whose writer is gone or which are old.
 */
#include "storage/data_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>

#include "support/temp_dir.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;
using testing::readWhole;
using testing::TempDir;
using testing::writeWhole;

// The map is captured by value, so the lookup stays valid after the caller's map is gone. A name
// that is absent gives nullopt, which is not the same as a name that is present with an empty
// value.
EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// Sets up a program folder holding the default scores.rum and one example saved game, plus an
// empty folder that stands for the application-data root.
struct Folders {
    TempDir program;
    TempDir appData;
    Folders() {
        writeWhole(program / "scores.rum", "default settings\r\n");
        fs::create_directories(program / "saved games");
        writeWhole(program.path() / "saved games" / "my game", "example hand");
    }
    fs::path rummyFolder() const { return appData.path() / "Vorlane Software" / "Rummy"; }
};

TEST(DataFolder, FirstRunCreatesAndSeedsThenSecondRunCreatesNothing) {
    Folders f;
    const auto env = envOf({{"APPDATA", f.appData.path().string()}});
    EXPECT_EQ(findDataFolder(f.program.path(), env), f.rummyFolder());
    EXPECT_EQ(readWhole(f.rummyFolder() / "scores.rum"), "default settings\r\n");
    EXPECT_EQ(readWhole(f.rummyFolder() / "saved games" / "my game"), "example hand");

    // The player's own settings are never replaced by a later start.
    writeWhole(f.rummyFolder() / "scores.rum", "the player's settings");
    // Removing the example copy checks that the second run seeds nothing again, not only that it
    // keeps the settings.
    fs::remove(f.rummyFolder() / "saved games" / "my game");
    EXPECT_EQ(findDataFolder(f.program.path(), env), f.rummyFolder());
    EXPECT_EQ(readWhole(f.rummyFolder() / "scores.rum"), "the player's settings");
    EXPECT_FALSE(fs::exists(f.rummyFolder() / "saved games" / "my game"));
}

TEST(DataFolder, ChoiceOfTheApplicationDataFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    // APPDATA "a" is relative and is skipped, and an empty XDG_DATA_HOME is skipped. HOME "/" on
    // its own, and an empty environment, both give an empty path.
    const Case cases[] = {
        {{{"APPDATA", "/a"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/a"},
        {{{"APPDATA", "a"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share"},
        {{{"HOME", "/"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(applicationDataFolder(envOf(c.env)), c.expected);
}

TEST(DataFolder, ProgramFolderWhenNothingIsUsable) {
    Folders f;
    // With no variables at all the root is empty, so the program folder is the answer.
    EXPECT_EQ(findDataFolder(f.program.path(), envOf({})), f.program.path());

    // The company folder cannot be made: a file stands in its way.
    writeWhole(f.appData / "Vorlane Software", "not a folder");
    EXPECT_EQ(findDataFolder(f.program.path(), envOf({{"APPDATA", f.appData.path().string()}})),
              f.program.path());

    // No default settings file to copy.
    Folders g;
    // Without scores.rum to copy, seeding fails and the program folder is used even though the
    // root itself is usable.
    fs::remove(g.program / "scores.rum");
    EXPECT_EQ(findDataFolder(g.program.path(), envOf({{"APPDATA", g.appData.path().string()}})),
              g.program.path());
}

TEST(DataFolder, MissingExampleHandIsNoFailure) {
    Folders f;
    fs::remove_all(f.program / "saved games");
    EXPECT_EQ(
        findDataFolder(f.program.path(), envOf({{"XDG_DATA_HOME", f.appData.path().string()}})),
        f.rummyFolder());
    // The saved games folder is still made when the program folder has none to copy.
    EXPECT_TRUE(fs::is_directory(f.rummyFolder() / "saved games"));
}

TEST(DataFolder, GivenFolderIsSeededOnlyWhenEmpty) {
    Folders f;
    const fs::path dir = f.appData / "mine";
    EXPECT_TRUE(prepareDataFolder(dir, f.program.path()));
    EXPECT_EQ(readWhole(dir / "scores.rum"), "default settings\r\n");
    writeWhole(dir / "scores.rum", "kept");
    EXPECT_TRUE(prepareDataFolder(dir, f.program.path()));
    EXPECT_EQ(readWhole(dir / "scores.rum"), "kept");
    writeWhole(f.appData / "afile", "x");
    // A path that is an existing file cannot be prepared, so the call returns false.
    EXPECT_FALSE(prepareDataFolder(f.appData / "afile", f.program.path()));
}

TEST(LeftoverTemporaries, WriterIsReadFromTheNameOnly) {
    const struct {
        const char* name;
        std::optional<long> writer;
    } cases[] = {
        {".scores.rum.4242.0.tmp", 4242},
        {".my game.77.13.tmp", 77},
        {".a.b.9.1.tmp", 9},
        {"scores.rum", std::nullopt},
        {".notes.tmp", std::nullopt},
        {".123.4.tmp", std::nullopt},
        {".scores.rum.12a.3.tmp", std::nullopt},
        {".scores.rum.12.x.tmp", std::nullopt},
        {".scores.rum.0.3.tmp", std::nullopt},
        {".scores.rum.99999999999999999999.3.tmp", std::nullopt},
    };
    // The writer is the number just before the final counter in ".<name>.<writer>.<counter>.tmp".
    // A name is refused when it lacks the leading dot, lacks a name part (".123.4.tmp"), has
    // non-digits in either number, has a writer of 0, or has a writer too large for a long.
    for (const auto& c : cases) EXPECT_EQ(temporaryFileWriter(c.name), c.writer) << c.name;
}

TEST(LeftoverTemporaries, OnlyThoseOfAGoneWriterAreRemoved) {
    TempDir data;
    const fs::path games = savedGamesFolderIn(data.path());
    fs::create_directories(games);
    // A process that has ended: its id runs no more.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // The child exits at once and waitpid reaps it, so its id names a process that has ended.
    if (ended == 0) _exit(0);
    int status = 0;
    ::waitpid(ended, &status, 0);
    const std::string gone = std::to_string(ended);
    // The test's parent is running while the test runs, and so is the test process itself.
    const std::string running = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    // 25 hours back is past a day. The day-old file of a running writer is still expected to be
    // removed.
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(25);
    const struct {
        fs::path file;
        bool dayOld;
        bool removed;
    } cases[] = {
        {data / (".scores.rum." + gone + ".0.tmp"), false, true},
        {games / (".my game." + gone + ".3.tmp"), false, true},
        {data / (".scores.rum." + running + ".0.tmp"), false, false},
        {games / (".my game." + self + ".1.tmp"), false, false},
        {games / (".my game." + running + ".2.tmp"), true, true},
        {data / ".notes.tmp", true, false},
        {data / "scores.rum", true, false},
        {games / "my game", false, false},
    };
    for (const auto& c : cases) {
        writeWhole(c.file, "x");
        if (c.dayOld) fs::last_write_time(c.file, dayAgo);
    }
    // A folder and a link of a temporary's name are never touched.
    fs::create_directory(data / (".old." + gone + ".1.tmp"));
    fs::create_symlink(data / "scores.rum", games / (".link." + gone + ".1.tmp"));

    // Exactly three files go: the two of the gone writer and the day-old one. The folder and the
    // symlink named like temporaries survive, as do files with plain names.
    EXPECT_EQ(removeLeftoverTemporaries(data.path()), 3);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
    EXPECT_TRUE(fs::is_directory(data / (".old." + gone + ".1.tmp")));
    EXPECT_TRUE(fs::is_symlink(games / (".link." + gone + ".1.tmp")));
    // A data folder without a saved-games folder, or none at all, is no fault.
    EXPECT_EQ(removeLeftoverTemporaries(data / "missing"), 0);
}

}  // namespace
}  // namespace rummy
