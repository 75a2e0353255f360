/*
 * Finds and opens the table column of a new meld, and reads and rewrites the position each meld
 * string keeps after its last '#'. placeNewMeld scans left to right for a column no meld stands
 * near. It then pushes any meld that would overlap that column one column right, repeats from each
 * pushed column, and moves the pushed melds' cards through the TablePort. rescaleMeldColumns
 * rewrites only the numbers when the table width changes.
 */
#include "melds/place_new_meld.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/cards.h"
#include "melds/meld_entry.h"

namespace rummy {

int meldPosition(const std::string& meld) {
    // The last '#' counts. An empty or non-digit tail, or a value above 1000000000, gives -1, and
    // callers skip such melds.
    const size_t hash = meld.rfind('#');
    if (hash == std::string::npos || hash + 1 >= meld.size()) return -1;
    long long v = 0;
    for (size_t i = hash + 1; i < meld.size(); ++i) {
        const char c = meld[i];
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        if (v > 1000000000) return -1;
    }
    return static_cast<int>(v);
}

void rescaleMeldColumns(GameState& s, int fromWidth, int toWidth) {
    if (s.meldCount <= 0 || fromWidth <= 0 || toWidth <= 0 || fromWidth == toWidth) return;
    for (int k = 1; k <= s.meldCount && k < static_cast<int>(s.meldTable.size()); ++k) {
        std::string& meld = s.meldTable[static_cast<size_t>(k)];
        const int at = meldPosition(meld);
        const size_t hash = meld.rfind('#');
        if (at < 0 || hash == std::string::npos) continue;
        meld.resize(hash + 1);
        // Example: a meld at 3000 on a table going from 6000 to 9000 wide moves to 4500, rounded
        // to the nearest twip.
        meld += std::to_string(
            static_cast<long long>(std::nearbyint(double(at) * toWidth / fromWidth)));
    }
}

namespace {

// Moves meld m to a new left: rewrites its position and moves its cards.
void moveMeld(GameState& s, const RuleSettings& rules, TablePort& table, int m, int left) {
    std::string& meld = s.meldTable[static_cast<size_t>(m)];
    const size_t hash = meld.rfind('#');
    if (hash == std::string::npos) return;
    meld.resize(hash + 1);
    meld += std::to_string(left);
    const TableLayout& L = s.layout;
    size_t c = 0;
    int row = 0;
    int rows = 0;
    // The rows are counted first because each card's place depends on its row and on the meld's
    // total rows.
    for (size_t k = 0; entryLength(meld, k) > 0; k += static_cast<size_t>(entryLength(meld, k)))
        ++rows;
    for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len), ++row) {
        const int code = entryCardCode(meld, c);
        const int control = codeImageIndex(code, rules.useJokers != 0);
        const int top = L.meldRowTop(row, rows);
        table.placeCard(control, L.meldCardLeft(left, row, rows), top);
    }
}

}  // namespace

int placeNewMeld(GameState& s, const RuleSettings& rules, TablePort& table, int mode) {
    const TableLayout& L = s.layout;
    const int columnWidth = L.meldColumnWidth;
    const double near = 100.0 * L.scaleX;
    int x = static_cast<int>(std::nearbyint(200.0 * L.scaleX));
    // Under meldsOnlyAtEnd, with more than two players and knockRule 0, the scan starts two
    // columns further right.
    if (meldsOnlyAtEnd(rules.meldAtEnd) && s.players > 2 && rules.knockRule == 0)
        x += 2 * columnWidth;

    // The first free column.
    while (x <= L.tableWidth) {
        bool taken = false;
        for (int k = 1; k <= s.meldCount; ++k) {
            const int pos = meldPosition(s.meldTable[static_cast<size_t>(k)]);
            // A meld within near of x takes the column: x jumps one column past that meld and
            // every meld is tested again. Example, scaleX 1: a meld at 250 is 50 from x = 200, so
            // x becomes 250 + columnWidth. When columns are taken up to tableWidth, the returned x
            // lies past it.
            if (pos >= 0 && std::abs(pos - x) < near) {
                x = pos + columnWidth;
                taken = true;
                break;
            }
        }
        if (!taken) break;
    }

    // Push overlapping melds right, each push testing again from there.
    int from = x;
    // Melds strictly between from and one column beyond are moved to that column, and the next
    // round tests the column after it. The guard allows at most meldCount + 1 rounds.
    for (int guard = 0; guard <= s.meldCount; ++guard) {
        const int to = from + columnWidth;
        bool moved = false;
        for (int k = 1; k <= s.meldCount; ++k) {
            const int pos = meldPosition(s.meldTable[static_cast<size_t>(k)]);
            if (pos > from && pos < to) {
                moveMeld(s, rules, table, k, to);
                moved = true;
            }
        }
        if (!moved) break;
        from = to;
    }

    // Any mode but kNewMeldColumnOnly opens the meld: the vector grows so that index meldCount
    // exists, and that entry is emptied.
    if (mode != kNewMeldColumnOnly) {
        ++s.meldCount;
        if (static_cast<size_t>(s.meldCount) >= s.meldTable.size())
            s.meldTable.resize(static_cast<size_t>(s.meldCount) + 1);
        s.meldTable[static_cast<size_t>(s.meldCount)].clear();
    }
    return x;
}

}  // namespace rummy
