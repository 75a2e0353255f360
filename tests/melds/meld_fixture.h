// A sized game state with a headless table, and meld-string helpers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/game_state.h"
#include "core/settings.h"
#include "melds/meld_entry.h"
#include "port/table_port.h"

namespace rummy::testing {

// Builds a meld string from (code, owner) pairs and a position.
inline std::string meldOf(std::initializer_list<std::pair<int, int>> cards, int position = 900) {
    std::string s;
    for (const auto& [code, owner] : cards) appendEntry(s, code, owner);
    return s + "#" + std::to_string(position);
}

// Rank fields of a meld string's entries, in order ("J Q K A *").
inline std::string ranksOf(const std::string& s) {
    std::string out;
    const MeldEntries e(s);
    for (int k = 0; k < e.count; ++k) {
        if (!out.empty()) out += ' ';
        out += std::to_string(entryRank(s, e.at(k)));
    }
    return out;
}

class MeldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.rules.players = 4;
        settings.rules.packs = 2;
        settings.rules.useJokers = 1;
        SilentMessages quiet;
        sizeTables(state, settings, quiet, {});
        state.playerNames[1] = {"", "Bilbo", "Gandalf", "FRODO", "You", "", ""};
    }

    // Puts meld strings on the table as melds 1, 2, ...
    void table(std::initializer_list<std::string> melds) {
        state.meldCount = 0;
        for (const auto& m : melds) state.meldTable[static_cast<size_t>(++state.meldCount)] = m;
    }
    std::string& meld(int m) { return state.meldTable[static_cast<size_t>(m)]; }
    RuleSettings& rules() { return settings.rules; }

    Settings settings;
    GameState state{1};
    HeadlessTable port;
};

}  // namespace rummy::testing
