/*
 * Finds and prepares the folder the game keeps its files in, and cleans out stale save
 * temporaries. applicationDataFolder picks a base from the environment. findDataFolder and
 * prepareDataFolder then create the folder and its saved-games subfolder, and seed them from the
 * program folder through seedFrom. removeLeftoverTemporaries uses temporaryFileWriter to read the
 * writer's process id from a temporary file's name, and deletes only files whose writer is gone or
 * that are a day old.
 */
#include "storage/data_folder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "storage/settings_file.h"

namespace rummy {

namespace fs = std::filesystem;

std::optional<std::string> processEnv(const char* name) {
    // The value is copied into a std::string right away, so the result does not depend on the
    // environment staying unchanged.
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

fs::path applicationDataFolder(const EnvLookup& env) {
    // A variable that is set but too short counts as unset, so the search moves on to the next
    // variable.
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
    // Copying into the data folder's settings path replaces any settings file already there. A
    // failed copy returns false before the example game is tried.
    fs::copy_file(programFolder / "scores.rum", settingsPathIn(dataFolder),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    const fs::path example = savedGamesFolderIn(programFolder) / "my game";
    // The example saved game is optional; only a failed copy of one that exists counts as failure.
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
    // Without any usable environment variable, the program folder itself is the data folder.
    if (appData.empty()) return programFolder;

    const fs::path company = appData / "Vorlane Software";
    const fs::path rummy = company / "Rummy";
    // A folder that already has both the settings file and the saved-games folder is used as it
    // is, with nothing copied over it.
    if (holdsDataFiles(rummy)) return rummy;

    // A folder that already exists is no failure; the checks below decide.
    std::error_code ec;
    fs::create_directories(savedGamesFolderIn(rummy), ec);
    // Either a failed seed or a folder that still lacks its files afterwards sends the game back
    // to the program folder.
    if (!seedFrom(programFolder, rummy)) return programFolder;
    return holdsDataFiles(rummy) ? rummy : programFolder;
}

bool prepareDataFolder(const fs::path& dataFolder, const fs::path& programFolder) {
    std::error_code ec;
    fs::create_directories(savedGamesFolderIn(dataFolder), ec);
    // Seeding happens only when no settings file exists, so a given folder's own settings are
    // never replaced.
    if (!fileExists(settingsPathIn(dataFolder)) && !seedFrom(programFolder, dataFolder))
        return false;
    return holdsDataFiles(dataFolder);
}

std::optional<long> temporaryFileWriter(std::string_view name) {
    if (!isTemporaryFileName(name)) return std::nullopt;
    // For ".scores.rum.1234.7.tmp" this leaves "scores.rum.1234.7". The number 7 is then split
    // off, followed by the process id 1234.
    std::string_view rest = name.substr(1, name.size() - 5);  // without "." and ".tmp"
    // The last two dot-separated parts: the process id and the number.
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const size_t numberDot = rest.rfind('.');
    if (numberDot == std::string_view::npos || !digits(rest.substr(numberDot + 1)))
        return std::nullopt;
    rest = rest.substr(0, numberDot);
    const size_t pidDot = rest.rfind('.');
    // A dot at position 0 would leave nothing before the process id, so that name is refused.
    if (pidDot == std::string_view::npos || pidDot == 0) return std::nullopt;
    const std::string_view pidText = rest.substr(pidDot + 1);
    if (!digits(pidText)) return std::nullopt;
    long pid = 0;
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    // A process id too large for long makes from_chars fail, and that name is refused too.
    if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

namespace {

bool processRunning(long pid) {
    // This copy's own id counts as running without asking the system.
    if (pid == static_cast<long>(::getpid())) return true;
    // An id beyond the range of pid_t cannot name a live process.
    if (pid > static_cast<long>(std::numeric_limits<pid_t>::max())) return false;
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int removeLeftoversIn(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    // An error opening the folder or moving to the next entry ends the scan, and the count so far
    // is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<long> writer = temporaryFileWriter(name);
        if (!writer) continue;
        std::error_code fileEc;
        // Never a folder or a link, whatever its name.
        if (!fs::is_regular_file(it->symlink_status(fileEc)) || fileEc) continue;
        const auto written = fs::last_write_time(it->path(), fileEc);
        // When the file's time cannot be read, it is not treated as day-old, so it is removed only
        // if its writer is no longer running.
        const bool dayOld = !fileEc && now - written > std::chrono::hours(24);
        if (!dayOld && processRunning(*writer)) continue;
        // Only removals that report success are counted.
        if (fs::remove(it->path(), fileEc) && !fileEc) ++removed;
    }
    return removed;
}

}  // namespace

int removeLeftoverTemporaries(const fs::path& dataFolder) {
    return removeLeftoversIn(dataFolder) + removeLeftoversIn(savedGamesFolderIn(dataFolder));
}

}  // namespace rummy
