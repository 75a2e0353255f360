/*
 * Holds the name dialog's rules apart from its window: texts by mode, trimming and character
 * checks, the sorted folder listing, the proposed name, and the verdicts of OK and Delete.
 * checkHandName and deleteSavedHand both pass a name through handNameAcceptable first, then join
 * its trimmed form to the folder. Slashes, backslashes, colons and dots are refused, so a joined
 * name stays directly inside the folder.
 */
#include "replay/hand_names.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "storage/file_calls.h"
#include "storage/settings_file.h"

namespace rummy {

namespace fs = std::filesystem;

std::string handDialogCaption(HandDialog mode) {
    return mode == HandDialog::Save ? "Save Game" : "Load Game";
}

std::string handDialogHeading(HandDialog mode) {
    return mode == HandDialog::Save ? "Enter A Name" : "Choose A Game";
}

// Only spaces and tabs are trimmed, so "  my game\t" becomes "my game". Newlines and other control
// characters stay, and handNameAcceptable refuses them.
std::string trimmedName(std::string_view name) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t b = 0;
    size_t e = name.size();
    while (b < e && blank(name[b])) ++b;
    while (e > b && blank(name[e - 1])) --e;
    return std::string(name.substr(b, e - b));
}

bool handNameAcceptable(std::string_view name) {
    // The blank test uses the trimmed name, but the character tests use the raw one. A tab is
    // below 32, so a name with a leading or trailing tab is refused even though trimming would
    // drop it.
    if (trimmedName(name).empty()) return false;
    // Banning the dot also rules out "." and ".." as names, and any extension.
    return name.find_first_of("*?\\/\":<>.") == std::string_view::npos &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32; });
}

std::vector<std::string> savedHandFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return files;
    for (const fs::directory_entry& e : it) {
        std::error_code fileEc;
        // Only entries that resolve to a regular file are listed, links to files included. An
        // entry whose status cannot be read is skipped.
        if (!e.is_regular_file(fileEc)) continue;
        // A temporary file left by a save that was cut off is no saved hand.
        std::string name = e.path().filename().string();
        if (!isTemporaryFileName(name)) files.push_back(std::move(name));
    }
    // The order compares byte by byte, ignoring case, so "b" sorts before "C". "Apple" and "apple"
    // compare equal, and std::sort leaves their relative order unspecified.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    });
    return files;
}

std::string proposedHandName(HandDialog mode, const std::vector<std::string>& files) {
    if (mode == HandDialog::Save) return "my game";
    // The first file whose lowercased name is exactly "my game" is proposed in its own case, for
    // example "My Game".
    for (const std::string& f : files) {
        std::string lower = f;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "my game") return f;
    }
    return files.empty() ? std::string() : files.front();
}

namespace {

bool plainFileIn(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a file is not a plain file here.
    const fs::file_status st = fs::symlink_status(folder / name, ec);
    return !ec && fs::is_regular_file(st);
}

}  // namespace

HandNameVerdict checkHandName(HandDialog mode, std::string_view name, const fs::path& folder) {
    if (!handNameAcceptable(name)) return HandNameVerdict::Refused;
    const std::string n = trimmedName(name);
    std::error_code ec;
    // When saving, any existing entry, even a folder, asks before overwriting. A failed check
    // counts as not existing.
    const bool exists = fs::exists(folder / n, ec) && !ec;
    if (mode == HandDialog::Save)
        return exists ? HandNameVerdict::Overwrite : HandNameVerdict::Accepted;
    // Loading needs a plain file, so a folder or link of that name reports Missing.
    return plainFileIn(folder, n) ? HandNameVerdict::Accepted : HandNameVerdict::Missing;
}

DeleteResult deleteSavedHand(const fs::path& folder, std::string_view name, std::string* reason) {
    if (!handNameAcceptable(name)) return DeleteResult::Refused;
    const std::string n = trimmedName(name);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(folder / n, ec);
    // An error from symlink_status is reported as NotFound, the same as an absent entry.
    if (ec || !fs::exists(st)) return DeleteResult::NotFound;
    // Never a folder or a link: refused by the game, so no system reason.
    if (!fs::is_regular_file(st)) return DeleteResult::Failed;
    const fs::path file = folder / n;
    if (fileCalls().unlink(file.c_str()) != 0) {
        // errno is read straight after the failed unlink, before anything else can change it.
        if (reason) *reason = std::strerror(errno);
        return DeleteResult::Failed;
    }
    return DeleteResult::Deleted;
}

std::string deleteFailedMessage(const std::string& reason) {
    std::string text(kDeleteFailedMessage);
    if (!reason.empty()) text += "\n" + fileErrorReason(reason);
    return text;
}

}  // namespace rummy
