// Choosing the data folder at start-up and seeding it on a first run.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rummy {

// Looks up an environment variable; empty optional when unset.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;
std::optional<std::string> processEnv(const char* name);

// The user's application-data folder: APPDATA where set, else XDG_DATA_HOME,
// else $HOME/.local/share. Empty when none is usable (shorter than 2 chars).
std::filesystem::path applicationDataFolder(const EnvLookup& env);

// Returns the data folder: "Vorlane Software/Rummy" in the application-data
// folder, created and seeded from the program folder on a first run, or the
// program folder itself when that cannot be done.
std::filesystem::path findDataFolder(const std::filesystem::path& programFolder,
                                     const EnvLookup& env = processEnv);

// Creates `dataFolder` when needed and seeds it like a first run when it
// holds no settings file (used for a data folder given on the command line).
// Returns false when the folder cannot be made usable.
bool prepareDataFolder(const std::filesystem::path& dataFolder,
                       const std::filesystem::path& programFolder);

// The process id in the name of a temporary file that a save writes
// (".<name>.<process id>.<number>.tmp"); empty for any other name.
std::optional<long> temporaryFileWriter(std::string_view name);

// Removes the temporary files that saves cut short (a kill, a crash, a power
// cut) left in the data folder and its saved-games folder: those whose
// writer is gone, its process no longer running or the file more than a day
// old. A temporary file of a running copy of the game (two may share one
// data folder) is never touched, nor is any file of another name. Called at
// start-up, before this copy saves anything. Returns the number removed.
int removeLeftoverTemporaries(const std::filesystem::path& dataFolder);

inline std::filesystem::path settingsPathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "scores.rum";
}
inline std::filesystem::path handRecordPathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "game.rum";
}
inline std::filesystem::path savedGamesFolderIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "saved games";
}

}  // namespace rummy
