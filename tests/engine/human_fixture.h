// The human turn on a headless table driven by a script: each poll of the
// turn's waiting loops (TablePort::idle) runs the next scripted action, which
// writes the table input record as the window's handlers would. When the
// script is used up the next checkpoint aborts the hand, so every turn ends.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/human_options.h"
#include "engine/human_turn.h"
#include "engine/table_input.h"
#include "players/hand_order.h"
#include "port/table_port.h"

namespace rummy::test {

class ScriptedTable : public HeadlessTable {
  public:
    std::deque<std::function<void()>> script;
    std::deque<MsgAnswer> answers;  // box answers in order; then the first button
    bool exhausted = false;
    int polls = 0;
    std::function<void()> afterPoll;

    ScriptedTable() {
        answer = [this](const std::string&, const std::string&, MsgButtons buttons) {
            if (!answers.empty()) {
                const MsgAnswer a = answers.front();
                answers.pop_front();
                return a;
            }
            return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
        };
    }

    void idle() override {
        HeadlessTable::idle();
        ++polls;
        if (script.empty()) {
            exhausted = true;
        } else {
            auto action = std::move(script.front());
            script.pop_front();
            action();
        }
        if (afterPoll) afterPoll();
    }
};

constexpr int code(int rank, int suit, int pack = 0) {
    return makeCode(rank, suit, pack);
}

struct HumanFixture {
    explicit HumanFixture(int players = 2, std::uint64_t seed = 11) : state(seed), player(input) {
        settings.rules.players = players;
        settings.prefs.soundChoice = 0;
        table.prefs.soundChoice = 0;
        table.keepLog = true;
        resize();
    }

    // Sizes the tables after the rules were changed; empties the table.
    void resize() {
        SilentMessages quiet;
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        game = std::make_unique<Game>(state, settings, table);
        game->save = [this] { ++saves; };
        game->serviceRequests = [this](bool) {
            if (input.abortRequest || table.exhausted) {
                input.abortRequest = false;
                return Checkpoint::AbortHand;
            }
            return Checkpoint::Continue;
        };
        game->humanTurn = player.hook();
        game->inputLocked = false;
        state.currentPlayer = h();
        state.firstUpcardSpade = kUpcardNotSpade;
    }

    int h() const { return state.humanPlayer(); }
    int ctl(int c) const {
        return cardImageIndex(codeRank(c), codeSuit(c), codePack(c), settings.rules.useJokers != 0);
    }

    // The human hand in slots 1.., the other hands empty; the hand is ordered.
    void hand(const std::vector<int>& codes) {
        state.handRank.fill(0);
        state.handSuit.fill(0);
        state.handPack.fill(0);
        int slot = 1;
        for (int c : codes) give(h(), slot++, c);
        sortHand(state, table, settings.prefs.handOrder);
    }
    void give(int p, int slot, int c) {
        state.handRank(p, slot) = static_cast<std::int16_t>(codeRank(c));
        state.handSuit(p, slot) = static_cast<std::int16_t>(codeSuit(c));
        state.handPack(p, slot) = static_cast<std::int16_t>(codePack(c));
    }
    // Stock from the bottom up (the last is drawn first).
    void stock(const std::vector<int>& codes) {
        for (size_t i = 0; i < codes.size(); ++i)
            state.deck[i + 1] = static_cast<std::int16_t>(codes[i]);
        state.stockCount = static_cast<int>(codes.size());
    }
    // Discard pile from the top down.
    void pile(const std::vector<int>& codes) {
        state.discardTop = state.totalCards - static_cast<int>(codes.size()) + 1;
        for (size_t i = 0; i < codes.size(); ++i)
            state.deck[static_cast<size_t>(state.discardTop) + i] =
                static_cast<std::int16_t>(codes[i]);
    }
    // A meld laid in an earlier turn.
    int meld(const std::string& text) {
        state.meldTable[static_cast<size_t>(++state.meldCount)] = text;
        return state.meldCount;
    }

    int slotOf(int c) const {
        for (int k = 1; k <= state.handSlots; ++k)
            if (state.handRank(h(), k) != 0 &&
                makeCode(state.handRank(h(), k), state.handSuit(h(), k), state.handPack(h(), k)) ==
                    c)
                return k;
        return 0;
    }
    bool inHand(int c) const { return slotOf(c) != 0; }
    int handCount() const { return state.cardsInHand(h()); }

    // Where the card stands now, as the window would see it.
    TablePoint whereIs(int c) {
        const CardPlace place = locateCard(state, settings.rules, ctl(c));
        switch (place.kind) {
            case CardPlace::Hand:
                return table.handCardPosition(h(), place.index);
            case CardPlace::Pile:
                return pileTopPosition(state, table);
            case CardPlace::Meld: {
                const std::string& m = state.meldTable[static_cast<size_t>(place.index)];
                return {std::stoi(m.substr(m.rfind('#') + 1)), state.layout.meldAreaTop + 50};
            }
            case CardPlace::Stock:
                return table.stockPosition();
            default:
                return {};
        }
    }

    // --- Scripted actions, run at the following polls.
    void then(std::function<void()> action) { table.script.push_back(std::move(action)); }
    void dropAt(int c, std::function<TablePoint()> where) {
        then([this, c, where] { input.choose(ctl(c), whereIs(c), where()); });
    }
    void click(int c) {
        then([this, c] { input.choose(ctl(c), whereIs(c), whereIs(c)); });
    }
    void dropInMeldArea(int c, int left) {
        dropAt(c, [this, left] { return TablePoint{left, state.layout.meldAreaTop + 300}; });
    }
    // Far from every meld: opens a new one.
    void dropNewMeld(int c) { dropInMeldArea(c, 30000); }
    void dropOnMeld(int c, int m) {
        dropAt(c, [this, m] {
            const std::string& s = state.meldTable[static_cast<size_t>(m)];
            return TablePoint{std::stoi(s.substr(s.rfind('#') + 1)) + 50,
                              state.layout.meldAreaTop + 300};
        });
    }
    void dropOnPile(int c) {
        dropAt(c, [this] { return table.discardPilePosition(); });
    }
    void dropBelowMelds(int c) {
        dropAt(c, [this] { return TablePoint{2000, state.layout.meldAreaBottom() + 200}; });
    }
    void key(TableKey k) {
        then([this, k] { keyReleased(input, *game, k); });
    }
    void knock() {
        then([this] { knockClicked(*game, input); });
    }
    void stockCard() { key(TableKey::S); }
    void answer(MsgAnswer a) { table.answers.push_back(a); }

    HumanTurnEnd run() { return player.playTurn(*game); }

    // Texts shown, of one kind, in order.
    std::vector<std::string> shown(HeadlessTable::Shown::Kind kind) const {
        std::vector<std::string> out;
        for (const auto& s : table.log)
            if (s.kind == kind) out.push_back(s.text);
        return out;
    }
    std::vector<std::string> scrolls() const { return shown(HeadlessTable::Shown::Scroll); }
    std::vector<std::string> boxes() const { return shown(HeadlessTable::Shown::Message); }

    GameState state;
    Settings settings;
    ScriptedTable table;
    TableInput input;
    HumanPlayer player;
    std::unique_ptr<Game> game;
    int saves = 0;
};

// Scroll texts joined as the box shows them.
inline std::string lines(const std::vector<std::string>& ls) {
    std::string t;
    for (size_t i = 0; i < ls.size(); ++i) t += (i ? "\r\n" : "") + ls[i];
    return t;
}

}  // namespace rummy::test
