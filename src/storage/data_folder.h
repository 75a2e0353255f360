// Choosing the data folder at start-up and seeding it on a first run.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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
