#include "storage/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/text.h"
#include "storage/file_calls.h"

namespace rummy {

namespace fs = std::filesystem;

namespace {

constexpr int kNumberFields = 43;
constexpr int kNameFields = 5;
constexpr int kColumn = 14;
// A real settings line is under 700 bytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

struct Range {
    long long low;
    long long high;
};

// Accepted ranges of fields 1..43 (index 0 unused). Unchecked fields carry
// the limits of their stored type.
constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();

// Fields whose range loadFile checks, by field number.
bool rangeChecked(int field) {
    return field >= 7 && field <= 43 && field != 10;
}

Range fieldRange(int field) {
    switch (field) {
        case 7:
            return {0, 31};  // handOrder
        case 8:
            return {0, 20};  // moveSpeed
        case 9:
            return {0, 4};  // soundChoice
        case 10:
            return {kInt32Min, kInt32Max};  // tableColour
        case 11:
            return {0, 500};  // displayTime * 100
        case 12:
            return {1, 4};  // packs
        case 13:
            return {2, 6};  // players
        case 14:
            return {3, 20};  // cardsDealt
        case 15:
            return {0, 2};  // knockRule
        case 18:
            return {0, 2};  // aceRun
        case 20:
            return {-1, 0};  // showScoreCard
        case 22:
            return {-1, 0};  // toolTipsOn
        case 25:
            return {0, 62};  // tableTexture
        case 27:
            return {0, 62};  // twosWild
        case 28:
            return {0, 3};  // meldAtEnd
        case 29:
            return {0, 2};  // playStyle
        case 30:
            return {0, 15};  // knockWin20 + 4 * cardSize
        case 32:
            return {1, 999};  // winningScore
        case 33:
            return {0, 11};  // gameVariant
        case 34:
            return {0, 3};  // aceValue
        case 36:
            return {0, 4};  // pointsMethod
        case 37:
            return {0, 2};  // wildCardValue
        case 43:
            return {0, 31};  // ruleFlags
        default:
            if (field >= 1 && field <= 6) return {kInt16Min, kInt16Max};  // gamesWon
            return {0, 1};                                                // on/off rules
    }
}

// The stored value of every number field, in file order.
std::vector<long long> storedNumbers(const Settings& s) {
    const RuleSettings& r = s.rules;
    const Preferences& p = s.prefs;
    // The small epsilon keeps values like 0.29 from being written as 28.
    const long long display = static_cast<long long>(std::floor(p.displayTime * 100.0 + 1e-7));
    return {
        0,  // field numbers count from 1
        s.gamesWon[1],
        s.gamesWon[2],
        s.gamesWon[3],
        s.gamesWon[4],
        s.gamesWon[5],
        s.gamesWon[6],
        p.handOrder,
        p.moveSpeed,
        p.soundChoice,
        p.tableColour,
        display,
        r.packs,
        r.players,
        r.cardsDealt,
        r.knockRule,
        r.useJokers,
        r.mustDiscardToEnd,
        r.aceRun,
        r.doubleForRummy,
        p.showScoreCard,
        r.gameAndHandBonus,
        p.toolTipsOn,
        r.takeDiscardFirst,
        r.lastCardIsUpcard,
        p.tableTexture,
        r.firstMeld51,
        r.twosWild,
        r.meldAtEnd,
        r.playStyle,
        r.knockWin20 + 4 * p.cardSize,
        r.undercut10,
        r.winningScore,
        r.gameVariant,
        r.aceValue,
        r.spadesDouble,
        r.pointsMethod,
        r.wildCardValue,
        r.sequencesOnly,
        r.pickFromPile,
        r.swapWildCard,
        r.wildAsReplaced,
        r.upcardNotForced,
        r.ruleFlags(),
    };
}

void storeField(Settings& s, int field, long long value) {
    RuleSettings& r = s.rules;
    Preferences& p = s.prefs;
    const int v = static_cast<int>(value);
    switch (field) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            s.gamesWon[static_cast<size_t>(field)] = v;
            break;
        case 7:
            p.handOrder = v;
            break;
        case 8:
            p.moveSpeed = v;
            break;
        case 9:
            p.soundChoice = v;
            break;
        case 10:
            p.tableColour = v;
            break;
        case 11:
            p.displayTime = static_cast<double>(v) / 100.0;
            break;
        case 12:
            r.packs = v;
            break;
        case 13:
            r.players = v;
            break;
        case 14:
            r.cardsDealt = v;
            break;
        case 15:
            r.knockRule = v;
            break;
        case 16:
            r.useJokers = v;
            break;
        case 17:
            r.mustDiscardToEnd = v;
            break;
        case 18:
            r.aceRun = v;
            break;
        case 19:
            r.doubleForRummy = v;
            break;
        case 20:
            p.showScoreCard = v;
            break;
        case 21:
            r.gameAndHandBonus = v;
            break;
        case 22:
            p.toolTipsOn = v;
            break;
        case 23:
            r.takeDiscardFirst = v;
            break;
        case 24:
            r.lastCardIsUpcard = v;
            break;
        case 25:
            p.tableTexture = v;
            break;
        case 26:
            r.firstMeld51 = v;
            break;
        case 27:
            r.twosWild = v;
            break;
        case 28:
            r.meldAtEnd = v;
            break;
        case 29:
            r.playStyle = v;
            break;
        case 30:
            r.knockWin20 = v & 1;
            p.cardSize = (v >> 2) & 3;
            break;
        case 31:
            r.undercut10 = v;
            break;
        case 32:
            r.winningScore = v;
            break;
        case 33:
            r.gameVariant = v;
            break;
        case 34:
            r.aceValue = v;
            break;
        case 35:
            r.spadesDouble = v;
            break;
        case 36:
            r.pointsMethod = v;
            break;
        case 37:
            r.wildCardValue = v;
            break;
        case 38:
            r.sequencesOnly = v;
            break;
        case 39:
            r.pickFromPile = v;
            break;
        case 40:
            r.swapWildCard = v;
            break;
        case 41:
            r.wildAsReplaced = v;
            break;
        case 42:
            r.upcardNotForced = v;
            break;
        case 43:
            r.setRuleFlags(v);
            break;
        default:
            break;
    }
}

bool isNumberSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimSpaces(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

// At most this many characters of a name are kept (what the preferences
// window lets a player type).
constexpr size_t kMaxNameLength = 10;

// The first `count` characters of UTF-8 text (a character never cut in two).
std::string firstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t chars = 0; end < text.size() && chars < count; ++chars) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

// A computer player's name as the file holds it: no comma and no line end
// (either would split it), no spaces around it (the reader trims them), at
// most kMaxNameLength characters, and a blank name as the player's number,
// so that whatever is read is written back to read the same.
std::string fileName(std::string_view name, int player) {
    std::string out;
    for (char c : name)
        if (c != ',' && c != '\r' && c != '\n') out += c;
    out = trimSpaces(firstCharacters(trimSpaces(out), kMaxNameLength));
    if (out.empty()) out = std::to_string(player);
    return out;
}

}  // namespace

std::string fileNumber(long long value) {
    std::string text = value < 0 ? "" : " ";
    text += std::to_string(value);
    text += ' ';
    return text;
}

std::string padColumn(std::string text) {
    const size_t width = (text.size() / kColumn + 1) * kColumn;
    if (text.size() % kColumn != 0) text.resize(width, ' ');
    return text;
}

std::string settingsLine(const Settings& s) {
    const std::vector<long long> numbers = storedNumbers(s);
    std::string line;
    line.reserve(kNumberFields * kColumn + 64);
    for (int f = 1; f <= kNumberFields; ++f)
        line += padColumn(fileNumber(numbers[static_cast<size_t>(f)]));
    for (int i = 1; i <= kNameFields; ++i) {
        if (i > 1) line += ',';
        line += fileName(s.playerNames[static_cast<size_t>(i)], i);
    }
    line += "\r\n";
    return line;
}

ParseResult parseSettings(std::string_view text, Settings& s) {
    size_t pos = 0;
    std::vector<long long> values(kNumberFields + 1, 0);
    for (int f = 1; f <= kNumberFields; ++f) {
        while (pos < text.size() && isNumberSeparator(text[pos])) ++pos;
        const size_t start = pos;
        while (pos < text.size() && !isNumberSeparator(text[pos])) ++pos;
        if (start == pos) return ParseResult::ReadError;
        std::string_view token = text.substr(start, pos - start);
        if (token.size() > 1 && token[0] == '+') token.remove_prefix(1);
        long long value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc() || end != token.data() + token.size()) return ParseResult::ReadError;
        // A value its stored type cannot hold is an overflow while reading.
        const bool fitsType = f == 10 ? (value >= kInt32Min && value <= kInt32Max)
                                      : (value >= kInt16Min && value <= kInt16Max);
        if (!fitsType) return ParseResult::ReadError;
        values[static_cast<size_t>(f)] = value;
        if (f <= 6) storeField(s, f, value);
    }

    // The names: the rest of the line, each up to the next comma.
    // A comma right after the last number is that number's delimiter.
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos < text.size() && text[pos] == ',') ++pos;
    size_t lineEnd = text.find_first_of("\r\n", pos);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view rest = text.substr(pos, lineEnd - pos);
    std::array<std::string, 6> names{};
    size_t from = 0;
    for (int i = 1; i <= kNameFields; ++i) {
        size_t comma = rest.find(',', from);
        if (comma == std::string_view::npos) {
            if (i < kNameFields) return ParseResult::ReadError;
            comma = rest.size();
        }
        names[static_cast<size_t>(i)] = fileName(rest.substr(from, comma - from), i);
        from = comma + 1;
    }

    for (int f = 7; f <= kNumberFields; ++f) {
        if (!rangeChecked(f)) continue;
        const Range r = fieldRange(f);
        const long long v = values[static_cast<size_t>(f)];
        if (v < r.low || v > r.high) return ParseResult::OutOfRange;
    }
    for (int f = 7; f <= kNumberFields; ++f) storeField(s, f, values[static_cast<size_t>(f)]);
    for (int i = 1; i <= kNameFields; ++i)
        s.playerNames[static_cast<size_t>(i)] = names[static_cast<size_t>(i)];
    return ParseResult::Ok;
}

std::filesystem::path damagedFileName(const std::filesystem::path& path, int number) {
    fs::path name = path;
    name += ".damaged";
    if (number > 0) name += "." + std::to_string(number);
    return name;
}

std::optional<std::filesystem::path> keepDamagedFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    // The first free name; when every name is taken, the one kept longest
    // ago gives way.
    fs::path chosen;
    fs::file_time_type oldest = fs::file_time_type::max();
    for (int n = 0; n <= kMaxDamagedNumber; ++n) {
        const fs::path name = damagedFileName(path, n);
        if (!fs::exists(name, ec)) {
            chosen = name;
            break;
        }
        const auto when = fs::last_write_time(name, ec);
        if (!ec && (chosen.empty() || when < oldest)) {
            oldest = when;
            chosen = name;
        }
    }
    if (chosen.empty()) return std::nullopt;
    fs::rename(path, chosen, ec);
    if (ec) return std::nullopt;
    // Its date is the day it was kept: the next one to give way is the oldest kept.
    fs::last_write_time(chosen, fs::file_time_type::clock::now(), ec);
    return chosen;
}

bool SettingsFile::load(Settings& settings) {
    ParseResult result = ParseResult::ReadError;
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    if (!ec && size <= kMaxFileSize) {
        std::ifstream in(path_, std::ios::binary);
        if (in) {
            std::string content(static_cast<size_t>(size), '\0');
            in.read(content.data(), static_cast<std::streamsize>(size));
            content.resize(static_cast<size_t>(in.gcount()));
            result = parseSettings(content, settings);
        }
    }
    if (result == ParseResult::Ok) return true;

    // The damaged file is kept beside the new one, so that nothing the player
    // had is lost for good; the player is told where.
    std::string text =
        "There is a fatal corruption in your set-up file.   I have created a new one for you.    "
        "I am sorry, but I have had to reset all the adjustable options back to the defaults - "
        "set them again in the menus.";
    if (const auto kept = keepDamagedFile(path_))
        text += "\n\nThe damaged file is kept as " + kept->string();
    messages_.showMessage(text, "Rummy from Vorlane", MsgIcon::Warning, MsgButtons::Ok);
    settings.resetToDefaults();
    save(settings);
    return false;
}

namespace {

struct WriteFailure {
    int number;
    std::string description;
    int statement;
};

// Error numbers follow the old runtime's file errors where one fits.
WriteFailure failure(int statement, const std::string& what, int number = 75) {
    return {number, what.empty() ? std::string("Path/File access error") : what, statement};
}

bool writeOnce(const fs::path& path, const std::string& line, bool append, WriteFailure& why) {
    if (append) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out) {
            why = failure(1, std::strerror(errno));
            return false;
        }
        out << line;
        out.close();
        if (!out) {
            why = failure(2, "Device I/O error", 57);
            return false;
        }
        return true;
    }
    if (isReadOnly(path)) {
        why = failure(1, "Permission denied", 70);
        return false;
    }
    std::string error;
    if (!replaceFileAtomically(path, line, &error)) {
        why = failure(2, error);
        return false;
    }
    return true;
}

}  // namespace

bool SettingsFile::save(const Settings& settings, bool append) {
    const std::string line = settingsLine(settings);
    WriteFailure why{};
    if (writeOnce(path_, line, append, why)) return true;
    clearReadOnly(path_);
    if (writeOnce(path_, line, append, why)) return true;

    messages_.showMessage("error number " + numText(why.number) + " (" + why.description +
                              ") at line " + numText(why.statement) +
                              " of saveFile().    I cannot save the preferences.   Has there been "
                              "a corruption in your data file?",
                          "but you can keep playing...", MsgIcon::Information, MsgButtons::Ok);
    return false;
}

bool fileExists(const fs::path& path) {
    std::error_code ec;
    (void)fs::last_write_time(path, ec);
    return !ec;
}

bool isReadOnly(const fs::path& path) {
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

void clearReadOnly(const fs::path& path) {
    if (!isReadOnly(path)) return;
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

bool isTemporaryFileName(std::string_view name) {
    return name.size() > 5 && name.front() == '.' && name.substr(name.size() - 4) == ".tmp";
}

bool replaceFileAtomically(const fs::path& path, std::string_view content, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // A name of its own in the same folder: two copies of the game saving at
    // once never write into each other's temporary file. It starts with a
    // dot and ends in ".tmp", so no listing takes a leftover one for a
    // saved hand (whose names never hold a full stop).
    static std::atomic<unsigned> counter{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                         std::to_string(counter.fetch_add(1)) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return fail(std::strerror(errno));
    }
    if (fd < 0) return fail(std::strerror(errno));

    const auto discard = [&](const std::string& why) {
        ::close(fd);
        std::error_code ec;
        fs::remove(temp, ec);
        return fail(why);
    };
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = fileCalls().write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return discard(n < 0 ? std::strerror(errno) : "Device I/O error");
        written += static_cast<size_t>(n);
    }
    // The content must be on the disk before the name points at it: after a
    // power cut the name then holds the old content or the whole new one.
    if (fileCalls().fsync(fd) != 0) return discard(std::strerror(errno));
    if (::close(fd) != 0) {
        fd = -1;
        std::error_code ec;
        fs::remove(temp, ec);
        return fail(std::strerror(errno));
    }

    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(ec.message());
    }
    // And the rename itself: the folder's entry is synced too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace rummy
