// A meld plan: the ordered steps that put a hand's cards down. Steps name the
// hand slots as they stood when the plan was made.
//
// Text form (what the plan executors and the hint read), steps concatenated:
//   swap      "!" slot(2) meld(2) code(4)   the card replaces that wild card
//   new meld  "," slot(2) slot(2) ...       a new meld of these cards in order
//   lay-off   ";" slot(2)                   laid off where findLayOffMeld says
// The plan is held in a flat integer form with the same order; steps() gives
// a structured copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rummy {

enum class PlanStepKind { Swap, NewMeld, LayOff };

struct PlanStep {
    PlanStepKind kind = PlanStepKind::NewMeld;
    int slot = 0;            // swap and lay-off
    int meld = 0;            // swap
    int code = 0;            // swap: the wild card's own code
    std::vector<int> slots;  // new meld

    bool operator==(const PlanStep&) const = default;
};

class MeldPlan {
  public:
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    void addSwap(int slot, int meld, int code);
    // Opens a new-meld step; addToNewMeld appends to the last one opened.
    void beginNewMeld();
    void addToNewMeld(int slot);
    void addLayOff(int slot);

    std::vector<PlanStep> steps() const;
    // The text form described above ("" for an empty plan).
    std::string text() const;
    // Reads the text form; stops at the first step that is not well formed.
    static MeldPlan fromText(std::string_view text);

    int newMeldCount() const;
    int layOffCount() const;
    int swapCount() const;
    // True when a step names the slot (swap, new meld or lay-off).
    bool namesSlot(int slot) const;

    // The flat form: a step mark (kSwapMark, kNewMeldMark, kLayOffMark)
    // followed by its numbers. For the search and its translations.
    static constexpr std::int16_t kSwapMark = -1;
    static constexpr std::int16_t kNewMeldMark = -2;
    static constexpr std::int16_t kLayOffMark = -3;
    const std::vector<std::int16_t>& items() const { return items_; }
    std::vector<std::int16_t>& items() { return items_; }

    bool operator==(const MeldPlan&) const = default;

  private:
    std::vector<std::int16_t> items_;
};

}  // namespace rummy
