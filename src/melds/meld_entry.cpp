/*
 * Reads and writes meld-string entries. Each reader walks the string with entryLength and stops at
 * the first malformed entry or after kMaxMeldEntries, so entriesEnd, entryCount and
 * MeldEntries::scan always agree. meldPosition parses the signed number after "#", and appendEntry
 * writes one fixed seven-character entry.
 */
#include "melds/meld_entry.h"

namespace rummy {

namespace {

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

}  // namespace

int entryCardCode(std::string_view s, std::size_t c) {
    return entryLength(s, c) == kValuedWildEntryLength ? entryWildCode(s, c) : entryCode(s, c);
}

std::size_t entriesEnd(std::string_view s) {
    std::size_t c = 0;
    for (int n = 0; n < kMaxMeldEntries; ++n) {
        const int len = entryLength(s, c);
        if (len == 0) break;
        c += static_cast<std::size_t>(len);
    }
    return c;
}

int entryCount(std::string_view s) {
    int n = 0;
    std::size_t c = 0;
    for (; n < kMaxMeldEntries; ++n) {
        const int len = entryLength(s, c);
        if (len == 0) break;
        c += static_cast<std::size_t>(len);
    }
    return n;
}

void MeldEntries::scan(std::string_view s) {
    std::size_t c = 0;
    count = 0;
    // start[0] is set even when no entry follows, so at(0) and end() are 0 for an empty meld.
    start[0] = 0;
    while (count < kMaxMeldEntries) {
        const int len = entryLength(s, c);
        if (len == 0) break;
        c += static_cast<std::size_t>(len);
        // A uint16 offset is enough, since 216 entries of at most 12 characters end by 2592.
        start[static_cast<std::size_t>(++count)] = static_cast<std::uint16_t>(c);
    }
}

int meldPosition(std::string_view s) {
    const std::size_t hash = s.find('#');
    if (hash == std::string_view::npos) return 0;
    std::size_t i = hash + 1;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    long long value = 0;
    // At most nine digits are read, so the value stays below 10^9 and fits an int; "#-240" gives
    // -240.
    for (int digits = 0; i < s.size() && isDigit(s[i]) && digits < 9; ++i, ++digits)
        value = value * 10 + (s[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

void appendEntry(std::string& out, int code, int owner) {
    char buf[8] = {','};
    // A negative code is written as 0000, and a code over 9999 keeps its last four digits: 10305
    // gives "0305". The owner likewise keeps its last digit.
    const int c = code < 0 ? 0 : code % 10000;
    buf[1] = static_cast<char>('0' + c / 1000);
    buf[2] = static_cast<char>('0' + c / 100 % 10);
    buf[3] = static_cast<char>('0' + c / 10 % 10);
    buf[4] = static_cast<char>('0' + c % 10);
    buf[5] = ';';
    buf[6] = static_cast<char>('0' + (owner < 0 ? 0 : owner % 10));
    out.append(buf, 7);
}

}  // namespace rummy
