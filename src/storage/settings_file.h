// The settings and scores file "scores.rum": one line of 43 numbers in
// 14-character columns followed by the five computer players' names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/messages.h"
#include "core/settings.h"

namespace rummy {

// The line saveFile writes, CR LF included.
std::string settingsLine(const Settings& settings);

enum class ParseResult { Ok, ReadError, OutOfRange };

// Reads a settings line. Fields are stored into `settings` as they are read,
// so on failure it holds what was read before the failing field.
ParseResult parseSettings(std::string_view text, Settings& settings);

// One number as the file writes it: a leading space when not negative, a
// trailing space.
std::string fileNumber(long long value);
// Pads to the next 14-character print column.
std::string padColumn(std::string text);

class SettingsFile {
  public:
    SettingsFile(std::filesystem::path path, MessagePort& messages)
        : path_(std::move(path)), messages_(messages) {}

    const std::filesystem::path& path() const { return path_; }
    // The error report points the path at itself for a moment.
    void setPath(std::filesystem::path p) { path_ = std::move(p); }

    // Reads and validates; on any failure tells the player, resets every
    // field but gamesWon to its default and writes the file anew.
    // Returns false when it had to reset.
    bool load(Settings& settings);

    // Replaces the file (or appends the line with `append`). A failure is
    // retried once after clearing a read-only attribute, then reported; the
    // settings in memory are never touched. Returns true when written.
    bool save(const Settings& settings, bool append = false);

  private:
    std::filesystem::path path_;
    MessagePort& messages_;
};

// A damaged settings file is kept beside the new one as "<name>.damaged",
// then "<name>.damaged.1" up to "<name>.damaged.10"; when all are taken the
// one kept longest ago gives way. Returns the name it was kept under, or
// nothing when there was no file or it could not be moved.
constexpr int kMaxDamagedNumber = 10;
std::filesystem::path damagedFileName(const std::filesystem::path& path, int number);
std::optional<std::filesystem::path> keepDamagedFile(const std::filesystem::path& path);

// True when the date of the file or folder can be read.
bool fileExists(const std::filesystem::path& path);
// Removes a read-only attribute (no write permission) and keeps the others.
void clearReadOnly(const std::filesystem::path& path);
bool isReadOnly(const std::filesystem::path& path);

// Writes `content` to `path` through a temporary file of its own in the
// same folder, synced to the disk, and a rename (the folder synced after
// it), so the file is always the whole old or the whole new content, after
// a crash, a kill or a power cut, and two writers never share a temporary.
bool replaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                           std::string* error = nullptr);

// True for the name of such a temporary file (".<name>.<...>.tmp"): a
// leftover one after a crash is never a saved hand.
bool isTemporaryFileName(std::string_view name);

}  // namespace rummy
