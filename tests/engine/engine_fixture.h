// A small game on the headless table for the engine tests, and a stand-in
// seat player that draws from the stock and throws away its last card (the
// real computer players live in src/players).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/move_history.h"
#include "core/settings.h"
#include "engine/game.h"
#include "port/table_port.h"

namespace rummy::test {

// Builds one game on the headless table and owns everything it plays on. The constructor body runs
// after all members exist, so resize can hand state, settings and table to a new Game. Rule
// changes made after construction reach the game only through another call of resize.
struct EngineFixture {
    // The seed goes to GameState. The score card and sound are turned off, and the table's log is
    // turned on so that shown() has entries to filter.
    explicit EngineFixture(int players, int variant = 0, std::uint64_t seed = 7) : state(seed) {
        settings.rules.players = players;
        settings.rules.gameVariant = variant;
        settings.prefs.showScoreCard = 0;
        settings.prefs.soundChoice = 0;
        table.keepLog = true;
        resize();
    }

    // Sizes the tables after the rules were changed.
    void resize() {
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        // Each call replaces the previous Game. The save hook only counts into this fixture's
        // saves and writes nothing.
        game = std::make_unique<Game>(state, settings, table);
        game->save = [this] { ++saves; };
    }

    // Rank 0 marks a slot as empty: the draw and discard below look for a free slot or a held card
    // by that test.
    void clearHands() {
        state.handRank.fill(0);
        state.handSuit.fill(0);
        state.handPack.fill(0);
    }
    // Writes the three fields of one slot as int16 values without checking the slot's range or
    // whether it already holds a card.
    void give(int player, int slot, int rank, int suit, int pack = 0) {
        state.handRank(player, slot) = static_cast<std::int16_t>(rank);
        state.handSuit(player, slot) = static_cast<std::int16_t>(suit);
        state.handPack(player, slot) = static_cast<std::int16_t>(pack);
    }
    // Returns a reference into row 1 of scoreHistory, so a test can set or read a player's value
    // in place.
    int& total(int player) { return state.scoreHistory(1, player); }

    // The texts shown, of one kind, in order.
    std::vector<std::string> shown(HeadlessTable::Shown::Kind kind) const {
        std::vector<std::string> out;
        for (const auto& s : table.log)
            if (s.kind == kind) out.push_back(s.text);
        return out;
    }

    GameState state;
    Settings settings;
    HeadlessTable table;
    std::unique_ptr<Game> game;
    int saves = 0;
};

// Draws the stock's top card, melds nothing, discards the highest occupied
// slot; `onMeld` lets a test act in the meld step (a knock, say).
class StandInSeat : public SeatPlayer {
  public:
    // When left empty, the meld step does nothing.
    std::function<void(GameState&, int player)> onMeld;
    int draws = 0;
    int layOffs = 0;

    // The stock's top card is deck[stockCount]: with stockCount 5, deck[5] goes into the lowest
    // empty slot and stockCount becomes 4. A full hand or an empty stock ends the turn's draw with
    // nothing taken and nothing recorded.
    void draw(GameState& s, const RuleSettings& rules, TablePort&) override {
        ++draws;
        const int p = s.currentPlayer;
        int slot = 0;
        for (int k = 1; k <= s.handSlots && slot == 0; ++k)
            if (s.handRank(p, k) == 0) slot = k;
        if (slot == 0 || s.stockCount < 1) return;
        const int code = s.deck[static_cast<size_t>(s.stockCount)];
        --s.stockCount;
        s.handRank(p, slot) = static_cast<std::int16_t>(codeRank(code));
        s.handSuit(p, slot) = static_cast<std::int16_t>(codeSuit(code));
        s.handPack(p, slot) = static_cast<std::int16_t>(codePack(code));
        // As in discard below, the first place pair is the destination (player, slot) and the
        // second the source (the stock).
        recordMove(
            s, cardImageIndex(codeRank(code), codeSuit(code), codePack(code), rules.useJokers != 0),
            p, slot, kPlaceStock, 0, 0, 0, false);
    }
    void meld(GameState& s, const RuleSettings&, TablePort&) override {
        if (onMeld) onMeld(s, s.currentPlayer);
    }
    void discard(GameState& s, const RuleSettings& rules, TablePort&) override {
        const int p = s.currentPlayer;
        int slot = 0;
        // A knock without discard leaves the hand and the pile as they are.
        if (s.knockRequest == kKnockWithoutDiscard) return;
        // A knock naming an occupied slot throws that card; otherwise the loop below takes the
        // highest occupied slot.
        if (s.knockRequest > 0 && s.knockRequest <= s.handSlots &&
            s.handRank(p, s.knockRequest) != 0)
            slot = s.knockRequest;
        for (int k = s.handSlots; k >= 1 && slot == 0; --k)
            if (s.handRank(p, k) != 0) slot = k;
        if (slot == 0) return;
        const int code = makeCode(s.handRank(p, slot), s.handSuit(p, slot), s.handPack(p, slot));
        // The pile grows toward lower indices, so discardTop is lowered before the write and
        // deck[discardTop] is always the new top.
        --s.discardTop;
        s.deck[static_cast<size_t>(s.discardTop)] = static_cast<std::int16_t>(code);
        s.handRank(p, slot) = 0;
        // The emptied slot keeps rank 0, but its suit field is set to rank*10+suit of the thrown
        // card; a 7 of suit 3 leaves 73.
        s.handSuit(p, slot) = static_cast<std::int16_t>(codeRank(code) * 10 + codeSuit(code));
        recordMove(
            s, cardImageIndex(codeRank(code), codeSuit(code), codePack(code), rules.useJokers != 0),
            kPlaceDiscard, s.discardTop, p, slot, 0, 0, false);
    }
    // Only counts calls; no card moves.
    void layOff(GameState&, const RuleSettings&, TablePort&) override { ++layOffs; }
};

}  // namespace rummy::test
