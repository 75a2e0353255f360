#include "storage/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/temp_dir.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;
using testing::readWhole;
using testing::TempDir;
using testing::writeWhole;

EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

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
    EXPECT_EQ(findDataFolder(f.program.path(), envOf({})), f.program.path());

    // The company folder cannot be made: a file stands in its way.
    writeWhole(f.appData / "Vorlane Software", "not a folder");
    EXPECT_EQ(findDataFolder(f.program.path(), envOf({{"APPDATA", f.appData.path().string()}})),
              f.program.path());

    // No default settings file to copy.
    Folders g;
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
    EXPECT_FALSE(prepareDataFolder(f.appData / "afile", f.program.path()));
}

}  // namespace
}  // namespace rummy
