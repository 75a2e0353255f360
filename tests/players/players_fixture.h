// A small table for the computer players' tests: two players (player 1 a
// computer, player 2 the human), hands written as card texts.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/rules.h"

namespace rummy::testing {

// "7S" seven of spades, "TD" ten, "AH", "KC", "7S1" the same from the second
// pack, "X" / "Y" the two jokers of the first pack ("X1" second pack),
// "2H*" a wild two of hearts. "-" an empty slot.
inline int cardCode(const std::string& t) {
    if (t == "-") return 0;
    if (t[0] == 'X' || t[0] == 'Y') {
        const int pack = t.size() > 1 ? t[1] - '0' : 0;
        return (t[0] == 'X' ? 1750 : 1760) + pack;
    }
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "SCDH";
    const int rank = static_cast<int>(ranks.find(t[0])) + 1;
    const int suit = static_cast<int>(suits.find(t[1])) + 1;
    if (t.size() > 2 && t[2] == '*') return 1700 + suit * 10 + 5;
    const int pack = t.size() > 2 ? t[2] - '0' : 0;
    return rank * 100 + suit * 10 + pack;
}

class PlayersTest : public ::testing::Test {
  protected:
    static constexpr int kComputer = 1;
    static constexpr int kHuman = 2;

    void SetUp() override { size(12); }

    void size(int handSlots, int packs = 2) {
        rules.packs = packs;
        rules.useJokers = 1;
        state.players = 2;
        state.totalCards = rules.totalCards();
        state.handSlots = handSlots;
        state.meldCapacity = state.totalCards / 3 + 1;
        state.pickedEntries = 11;
        state.deck.assign(static_cast<std::size_t>(state.totalCards) + 1, 0);
        state.stockCount = 0;
        state.discardTop = state.totalCards + 1;
        state.handRank.resize(2, handSlots);
        state.handSuit.resize(2, handSlots);
        state.handPack.resize(2, handSlots);
        state.meldTable.assign(static_cast<std::size_t>(state.meldCapacity) + 1, std::string());
        state.meldCount = 0;
        state.pickedFromPile.resize(2, state.pickedEntries);
    }

    void hand(int player, const std::string& cards) {
        std::istringstream in(cards);
        std::string t;
        int slot = 0;
        for (int k = 1; k <= state.handSlots; ++k) {
            state.handRank(player, k) = state.handSuit(player, k) = state.handPack(player, k) = 0;
        }
        while (in >> t) {
            ++slot;
            const int code = cardCode(t);
            state.handRank(player, slot) = static_cast<std::int16_t>(codeRank(code));
            state.handSuit(player, slot) = static_cast<std::int16_t>(codeSuit(code));
            state.handPack(player, slot) = static_cast<std::int16_t>(codePack(code));
        }
    }

    void table(const std::vector<std::string>& melds) {
        for (std::size_t i = 0; i < state.meldTable.size(); ++i) state.meldTable[i].clear();
        state.meldCount = static_cast<int>(melds.size());
        for (std::size_t i = 0; i < melds.size(); ++i) state.meldTable[i + 1] = melds[i];
    }

    // The discard pile, top card first.
    void pile(const std::string& cards) {
        std::istringstream in(cards);
        std::vector<int> codes;
        std::string t;
        while (in >> t) codes.push_back(cardCode(t));
        state.discardTop = state.totalCards + 1 - static_cast<int>(codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i)
            state.deck[static_cast<std::size_t>(state.discardTop) + i] =
                static_cast<std::int16_t>(codes[i]);
    }

    RuleSettings rules;
    GameState state{12345};
};

}  // namespace rummy::testing
