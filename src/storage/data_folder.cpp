#include "storage/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "storage/settings_file.h"

namespace rummy {

namespace fs = std::filesystem;

std::optional<std::string> processEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

fs::path applicationDataFolder(const EnvLookup& env) {
    auto usable = [](const std::optional<std::string>& v) { return v && v->size() >= 2; };
    if (auto v = env("APPDATA"); usable(v)) return fs::path(*v);
    if (auto v = env("XDG_DATA_HOME"); usable(v)) return fs::path(*v);
    if (auto v = env("HOME"); usable(v)) return fs::path(*v) / ".local" / "share";
    return {};
}

namespace {

// Copies the program folder's default files into `dataFolder`, replacing
// "scores.rum". Returns false when the settings file could not be copied.
bool seedFrom(const fs::path& programFolder, const fs::path& dataFolder) {
    std::error_code ec;
    fs::copy_file(programFolder / "scores.rum", settingsPathIn(dataFolder),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    const fs::path example = savedGamesFolderIn(programFolder) / "my game";
    if (fileExists(example)) {
        fs::copy_file(example, savedGamesFolderIn(dataFolder) / "my game",
                      fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return true;
}

bool holdsDataFiles(const fs::path& folder) {
    return fileExists(settingsPathIn(folder)) && fileExists(savedGamesFolderIn(folder));
}

}  // namespace

fs::path findDataFolder(const fs::path& programFolder, const EnvLookup& env) {
    const fs::path appData = applicationDataFolder(env);
    if (appData.empty()) return programFolder;

    const fs::path company = appData / "Vorlane Software";
    const fs::path rummy = company / "Rummy";
    if (holdsDataFiles(rummy)) return rummy;

    // A folder that already exists is no failure; the checks below decide.
    std::error_code ec;
    fs::create_directories(savedGamesFolderIn(rummy), ec);
    if (!seedFrom(programFolder, rummy)) return programFolder;
    return holdsDataFiles(rummy) ? rummy : programFolder;
}

bool prepareDataFolder(const fs::path& dataFolder, const fs::path& programFolder) {
    std::error_code ec;
    fs::create_directories(savedGamesFolderIn(dataFolder), ec);
    if (!fileExists(settingsPathIn(dataFolder)) && !seedFrom(programFolder, dataFolder))
        return false;
    return holdsDataFiles(dataFolder);
}

}  // namespace rummy
