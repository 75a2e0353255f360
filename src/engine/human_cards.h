// Small operations on the human player's cards shared by the parts of the
// human turn: image controls, table places and the texts of the scroll box
// (the slots themselves: core/hand_slots.h).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/hand_slots.h"
#include "core/rules.h"
#include "port/table_port.h"

namespace rummy::human {

inline int controlOf(const RuleSettings& rules, int code) {
    return codeImageIndex(code, rules.useJokers != 0);
}

// Top of row `row` of a meld column of `rows` cards.
inline int meldRowTop(const GameState& s, int row, int rows) {
    return s.layout.meldRowTop(row, rows);
}

// Steps of a glide of the human player's cards.
inline int humanSteps(TablePort& table) {
    return humanGlideSteps(table.preferences().moveSpeed);
}

// Lines joined with CR LF, as the scroll box shows them.
inline std::string scrollText(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace rummy::human
