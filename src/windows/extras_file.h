// extras.ini: the options beyond the classic ones (ExtraOptions), kept in the
// data folder beside scores.rum so that the classic file keeps its layout
// byte for byte. An INI file read and written through QSettings; an entry
// that is missing, unknown or damaged keeps its default without a word.
#pragma once

#include <filesystem>

#include "core/settings.h"

namespace rummy {

inline std::filesystem::path extrasPathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "extras.ini";
}

// The options read from the file (defaults for what it lacks or garbles).
ExtraOptions readExtras(const std::filesystem::path& path);

// Writes every option; returns false when the file could not be written.
bool writeExtras(const std::filesystem::path& path, const ExtraOptions& extras);

}  // namespace rummy
