// A whole, consistent table for the computer decisions' tests: the hands,
// melds and discard pile a test names, every other card of the deck in the
// stock, so the engine's invariant check can judge the result.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/invariants.h"
#include "players/computer_turn.h"
#include "players_fixture.h"
#include "port/table_port.h"

namespace rummy::testing {

// Test base that sizes the game tables for the rules a test sets, then builds a table from text in
// which each card of the deck sits in exactly one place. Derived fixtures set rules in SetUp and
// call size() again after changing any rule, because sizing reads them.
class ComputerTest : public ::testing::Test {
  protected:
    // Seat 1 is the player whose decisions are tested; seat 2 is the default owner of table melds.
    static constexpr int kComputer = 1;

    // An alias for settings.rules, so a change made through it is what size() and the decisions
    // see.
    RuleSettings& rules = settings.rules;

    // Sizes the tables for the current rules.
    void size() {
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        // Tests that depend on the round set roundNumber themselves after size().
        state.roundNumber = 5;
        state.currentPlayer = kComputer;
        // Knock rule 1 allows knocking at 10 deadwood or less; any other rule gives 0, the knock
        // with nothing left.
        state.knockThreshold = rules.knockRule == 1 ? 10 : 0;
    }

    // Hands by player ("-" an empty slot), melds ("7S 8S 9S", laid by
    // player 2 unless the text starts "p1:"), the discard pile top card
    // first; every other card goes to the stock.
    void deal(const std::map<int, std::string>& hands, const std::vector<std::string>& melds = {},
              const std::string& pile = "") {
        // A scratch state builds the full deck for the current rules, so state's own deck can be
        // overwritten freely below.
        GameState built;
        built.totalCards = state.totalCards;
        built.deck.assign(static_cast<size_t>(state.totalCards) + 1, 0);
        buildDeck(built, rules);
        std::vector<int> left(built.deck.begin() + 1, built.deck.end());
        auto take = [&](int code) {
            for (auto it = left.begin(); it != left.end(); ++it)
                if (*it == code) {
                    left.erase(it);
                    return;
                }
            // Naming a card more times than the deck holds copies fails the test instead of
            // duplicating it.
            ADD_FAILURE() << "card " << code << " is not in the deck twice over";
        };

        state.handRank.fill(0);
        state.handSuit.fill(0);
        state.handPack.fill(0);
        for (const auto& [player, text] : hands) {
            // Slots count from 1; a "-" advances the slot and leaves it empty, since the hands
            // were cleared above.
            int slot = 0;
            for (const std::string& t : words(text)) {
                ++slot;
                if (t == "-") continue;
                const int code = cardCode(t);
                take(code);
                state.handRank(player, slot) = static_cast<std::int16_t>(codeRank(code));
                state.handSuit(player, slot) = static_cast<std::int16_t>(codeSuit(code));
                state.handPack(player, slot) = static_cast<std::int16_t>(codePack(code));
            }
        }

        for (auto& m : state.meldTable) m.clear();
        state.meldCount = 0;
        for (const std::string& text : melds) {
            std::string body = text;
            int owner = 2;
            if (body.rfind("p1:", 0) == 0) {
                owner = 1;
                body = body.substr(3);
            }
            std::string meld;
            for (const std::string& t : words(body)) {
                const int code = cardCode(t);
                take(code);
                // Each card is written as "," plus its four-digit code, then ";" and the owner's
                // seat.
                meld += "," + fourDigit(code) + ";" + std::to_string(owner);
            }
            ++state.meldCount;
            // The "#" value grows by 1000 per meld: 200 for the first, 1200 for the second.
            meld += "#" + std::to_string(200 + 1000 * (state.meldCount - 1));
            state.meldTable[static_cast<size_t>(state.meldCount)] = meld;
        }

        const std::vector<std::string> pileCards = words(pile);
        for (const std::string& t : pileCards) take(cardCode(t));
        // The pile fills the top end of the deck, first named card on top. For example, with 104
        // cards and a two-card pile, discardTop is 103 and deck[104] is the bottom card.
        state.discardTop = state.totalCards + 1 - static_cast<int>(pileCards.size());
        for (size_t i = 0; i < pileCards.size(); ++i)
            state.deck[static_cast<size_t>(state.discardTop) + i] =
                static_cast<std::int16_t>(cardCode(pileCards[i]));
        state.stockCount = static_cast<int>(left.size());
        // The stock fills the deck upward from index 1, so stockCount equals the number of cards
        // left over.
        for (size_t i = 0; i < left.size(); ++i)
            state.deck[i + 1] = static_cast<std::int16_t>(left[i]);
        // Resetting the counter lets tests read a decision's moves starting at moveHistory[1].
        state.cardsPlayedCounter = 0;
    }

    // The card in a slot as text ("7S"), "-" for an empty slot.
    std::string cardAt(int player, int slot) const {
        const int rank = state.handRank(player, slot);
        if (rank == 0) return "-";
        // Every wild card shows as "W", and the pack is ignored, so "QH" and "QH1" read the same.
        if (rank == kWildRank) return "W";
        return std::string(1, "A23456789TJQK"[rank - 1]) + "SCDH"[state.handSuit(player, slot) - 1];
    }

    bool holds(int player, const std::string& card) const {
        const int code = cardCode(card);
        // The pack is compared as well, so "QH" and "QH1" count as different cards.
        for (int k = 1; k <= state.handSlots; ++k)
            if (state.handRank(player, k) == codeRank(code) &&
                state.handSuit(player, k) == codeSuit(code) &&
                state.handPack(player, k) == codePack(code))
                return true;
        return false;
    }

    int topCard() const { return state.deck[static_cast<size_t>(state.discardTop)]; }

    void expectSound() {
        const auto faults = checkInvariants(state, rules);
        // The message is only streamed on failure, so front() is never read from an empty list.
        EXPECT_TRUE(faults.empty()) << faults.front();
    }

    static std::vector<std::string> words(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> out;
        for (std::string t; in >> t;) out.push_back(t);
        return out;
    }

    Settings settings;
    // A fixed seed makes any random choice repeat from run to run.
    GameState state{4321};
    HeadlessTable port;
    ComputerTurn turn;
};

}  // namespace rummy::testing
