/*
 * Reads and writes the extra options as an INI file through `QSettings`. One table pairs each key
 * with a pointer to a `bool` member of `ExtraOptions`, so reading and writing cover the same keys.
 */
#include "windows/extras_file.h"

#include <QSettings>
#include <QString>

namespace rummy {

namespace {

struct ExtraKey {
    const char* key;
    bool ExtraOptions::*member;
};

constexpr ExtraKey kKeys[] = {
    {"Table/showTurnAndCounts", &ExtraOptions::showTurnAndCounts},
    {"Start/continueLastHand", &ExtraOptions::continueLastHand},
    {"Players/expertPlayer", &ExtraOptions::expertPlayer},
};

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

ExtraOptions readExtras(const std::filesystem::path& path) {
    ExtraOptions extras;
    std::error_code ec;
    // A missing path, or one that is not a regular file, returns the defaults at once without
    // touching the file.
    if (!std::filesystem::is_regular_file(path, ec)) return extras;
    QSettings file(pathText(path), QSettings::IniFormat);
    for (const ExtraKey& k : kKeys) {
        // Only "true" and "false" (as written) or 1 and 0 are taken.
        const QString text = file.value(QString::fromLatin1(k.key)).toString().trimmed().toLower();
        // The comparison is made after trimming and lowering case, so " TRUE " is taken as true.
        // Any other text, or an absent key, leaves the member's default.
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            extras.*k.member = true;
        else if (text == QLatin1String("false") || text == QLatin1String("0"))
            extras.*k.member = false;
    }
    return extras;
}

bool writeExtras(const std::filesystem::path& path, const ExtraOptions& extras) {
    QSettings file(pathText(path), QSettings::IniFormat);
    for (const ExtraKey& k : kKeys) file.setValue(QString::fromLatin1(k.key), extras.*k.member);
    // `sync` flushes the entries to disk first, so `status` reflects the write itself.
    file.sync();
    return file.status() == QSettings::NoError;
}

}  // namespace rummy
