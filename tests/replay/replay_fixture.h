// A game on a headless table that remembers where each card control stands,
// whether it is shown and its front order, and the redraws asked of it; and
// a game of computer players stopped after some turns, for its history.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/table_input.h"
#include "players/computer_player.h"
#include "port/table_port.h"
#include "storage/saved_hand.h"

namespace rummy::test {

class RecordingTable : public HeadlessTable {
  public:
    struct Card {
        TablePoint at;
        bool shown = false;
        long front = 0;
    };
    std::map<int, Card> cards;
    std::vector<std::pair<int, int>> redraws;  // (mode, arg)
    std::vector<double> glideTimes;            // the clock at each glide
    long fronts = 0;

    void placeCard(int c, int left, int top) override {
        cards[c].at = {left, top};
        cards[c].shown = true;
    }
    void hideCard(int c) override { cards[c].shown = false; }
    void bringToFront(int c) override { cards[c].front = ++fronts; }
    void glideCard(int c, int left, int top, int steps) override {
        HeadlessTable::glideCard(c, left, top, steps);
        glideTimes.push_back(clock);
        placeCard(c, left, top);
        bringToFront(c);
    }
    void redrawTable(int mode, int arg) override { redraws.push_back({mode, arg}); }
    bool cardShown(int c) override { return cards.count(c) != 0 && cards[c].shown; }
    TablePoint cardPlace(int c) override {
        return cards.count(c) != 0 ? cards[c].at : TablePoint{};
    }

    std::vector<int> glidedControls() const {
        std::vector<int> out;
        for (const Glide& g : glides) out.push_back(g.control);
        return out;
    }
};

struct ReplayFixture : ::testing::Test {
    GameState state{17};
    Settings settings;
    RecordingTable table;
    TableInput input;
    std::unique_ptr<Game> game;
    ComputerSeat seats[7];

    void SetUp() override {
        settings.prefs.showScoreCard = 0;
        settings.prefs.soundChoice = 0;
        table.keepLog = true;
        size();
    }

    void size() {
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        game = std::make_unique<Game>(state, settings, table);
        for (int p = 1; p <= state.players; ++p) game->seats[static_cast<size_t>(p)] = &seats[p];
        game->autoplay = true;
        for (int k = 1; k <= state.handSlots; ++k) {
            state.displayOrder(0, k) = k;
            state.displayOrder(1, k) = k;
        }
    }

    // A dealt hand played by the computer in every seat for `turns` turns.
    void playTurns(int turns) {
        game->takeHandSnapshot = handSnapshot;
        game->turnLimit = turns;
        startHand(*game);
        prepareAndRunHand(*game);
        state.gamePhase = kPhasePlaying;
        table.glides.clear();
        table.log.clear();
    }

    // A history written by hand: entry i moves control i from `from` to `to`.
    void history(int entries, int to, int from) {
        state.gamePhase = kPhasePlaying;
        state.cardsPlayedCounter = 0;
        for (int i = 1; i <= entries; ++i)
            state.moveHistory[static_cast<size_t>(i)] = {i, to, from, 0, 0};
        state.cardsPlayedCounter = entries;
    }
};

}  // namespace rummy::test
