/*
 * Keeps a meld plan as a flat vector of int16. Each step starts with a negative mark (-1 swap, -2
 * new meld, -3 lay-off) and is followed by its numbers: three for a swap, one for a lay-off, and
 * for a new meld any number of non-negative slots up to the next mark. steps() turns that form
 * into PlanStep records. text() writes the steps as fixed-width digits after a sign character, and
 * fromText reads that text back through the add methods. The count methods and namesSlot scan the
 * flat form directly, skipping past the numbers of each swap and lay-off so those numbers are not
 * taken as new-meld slots.
 */
#include "players/meld_plan.h"

#include <cstdio>

namespace rummy {

void MeldPlan::addSwap(int slot, int meld, int code) {
    // A swap always takes four items, and the scans below skip i += 3 past its mark on that count.
    items_.push_back(kSwapMark);
    items_.push_back(static_cast<std::int16_t>(slot));
    items_.push_back(static_cast<std::int16_t>(meld));
    items_.push_back(static_cast<std::int16_t>(code));
}

void MeldPlan::beginNewMeld() {
    items_.push_back(kNewMeldMark);
}

void MeldPlan::addToNewMeld(int slot) {
    // Slots are non-negative, which is how steps() finds where a new meld ends: at the next
    // negative mark.
    items_.push_back(static_cast<std::int16_t>(slot));
}

void MeldPlan::addLayOff(int slot) {
    items_.push_back(kLayOffMark);
    items_.push_back(static_cast<std::int16_t>(slot));
}

std::vector<PlanStep> MeldPlan::steps() const {
    std::vector<PlanStep> out;
    const std::size_t n = items_.size();
    std::size_t i = 0;
    while (i < n) {
        PlanStep step;
        const int mark = items_[i++];
        if (mark == kSwapMark) {
            step.kind = PlanStepKind::Swap;
            // The guards let a flat form that is cut short end in a step with zero fields instead
            // of reading past the end.
            if (i < n) step.slot = items_[i++];
            if (i < n) step.meld = items_[i++];
            if (i < n) step.code = items_[i++];
        } else if (mark == kLayOffMark) {
            step.kind = PlanStepKind::LayOff;
            if (i < n) step.slot = items_[i++];
        } else {
            step.kind = PlanStepKind::NewMeld;
            while (i < n && items_[i] >= 0) step.slots.push_back(items_[i++]);
        }
        out.push_back(std::move(step));
    }
    return out;
}

namespace {

void appendNumber(std::string& out, int value, int digits) {
    char buf[16];
    // "%0*d" zero-pads to the given width, so slot 7 becomes "07" and a code of 123 becomes
    // "0123". A wider value is written with all its digits.
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    out += buf;
}

// The number of `digits` decimal digits at text[i], -1 when not all digits.
int readNumber(std::string_view text, std::size_t i, int digits) {
    // Running off the end of the text also gives -1.
    if (i + static_cast<std::size_t>(digits) > text.size()) return -1;
    int v = 0;
    for (int d = 0; d < digits; ++d) {
        const char ch = text[i + static_cast<std::size_t>(d)];
        if (ch < '0' || ch > '9') return -1;
        v = v * 10 + (ch - '0');
    }
    return v;
}

}  // namespace

std::string MeldPlan::text() const {
    std::string out;
    for (const PlanStep& step : steps()) {
        switch (step.kind) {
            case PlanStepKind::Swap:
                // For example, a new meld of slots 1, 4 and 9 followed by a lay-off of slot 12 is
                // written ",010409;12".
                out += '!';
                appendNumber(out, step.slot, 2);
                appendNumber(out, step.meld, 2);
                appendNumber(out, step.code, 4);
                break;
            case PlanStepKind::NewMeld:
                out += ',';
                for (int s : step.slots) appendNumber(out, s, 2);
                break;
            case PlanStepKind::LayOff:
                out += ';';
                appendNumber(out, step.slot, 2);
                break;
        }
    }
    return out;
}

MeldPlan MeldPlan::fromText(std::string_view text) {
    MeldPlan plan;
    std::size_t i = 0;
    while (i < text.size()) {
        const char mark = text[i];
        if (mark == '!') {
            const int slot = readNumber(text, i + 1, 2);
            const int meld = readNumber(text, i + 3, 2);
            const int code = readNumber(text, i + 5, 4);
            // A swap with any short or non-digit field ends the reading, and the steps read before
            // it are kept.
            if (slot < 0 || meld < 0 || code < 0) break;
            plan.addSwap(slot, meld, code);
            i += 9;
        } else if (mark == ',') {
            plan.beginNewMeld();
            i += 1;
            // Slots are read two digits at a time until something that is not two digits.
            // ",0104;12" gives slots 1 and 4, and the ';' then starts the next step. A bare ","
            // still opens an empty new meld.
            for (int slot = readNumber(text, i, 2); slot >= 0; slot = readNumber(text, i, 2)) {
                plan.addToNewMeld(slot);
                i += 2;
            }
        } else if (mark == ';') {
            const int slot = readNumber(text, i + 1, 2);
            if (slot < 0) break;
            plan.addLayOff(slot);
            i += 3;
        } else {
            break;
        }
    }
    return plan;
}

// Every kNewMeldMark counts, including one with no slots after it. A swap's numbers are skipped so
// that a value in them is never counted as a mark.
int MeldPlan::newMeldCount() const {
    int n = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == kSwapMark)
            i += 3;
        else if (items_[i] == kLayOffMark)
            i += 1;
        else if (items_[i] == kNewMeldMark)
            ++n;
    }
    return n;
}

int MeldPlan::layOffCount() const {
    int n = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == kSwapMark) {
            i += 3;
        } else if (items_[i] == kLayOffMark) {
            ++n;
            i += 1;
        }
    }
    return n;
}

int MeldPlan::swapCount() const {
    int n = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == kSwapMark) {
            ++n;
            i += 3;
        } else if (items_[i] == kLayOffMark) {
            i += 1;
        }
    }
    return n;
}

// Only the first number after a swap or lay-off mark is compared; a swap's meld and code are
// skipped. Any other item is compared as a new-meld slot.
bool MeldPlan::namesSlot(int slot) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int v = items_[i];
        if (v == kSwapMark) {
            if (i + 1 < items_.size() && items_[i + 1] == slot) return true;
            i += 3;
        } else if (v == kLayOffMark) {
            if (i + 1 < items_.size() && items_[i + 1] == slot) return true;
            i += 1;
        } else if (v == slot) {
            return true;
        }
    }
    return false;
}

}  // namespace rummy
