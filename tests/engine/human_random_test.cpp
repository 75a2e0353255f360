// Whole hands against the computer players in which the human seat is played
// by random input: drops of any card anywhere, clicks, F-keys, S and D, the
// knock button, menu items, the keyboard's keys and random answers to every box. After every
// poll each card must be in exactly one place and the hand, as the table
// shows it, stacked left to right; after every turn every meld on the table
// must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/invariants.h"
#include "engine/keyboard_play.h"
#include "human_fixture.h"
#include "melds/meld_entry.h"
#include "players/computer_player.h"

namespace rummy::test {
namespace {

// The table answers every Yes/No box at random and every other box with Ok. On each idle poll it
// counts the poll and runs the random action. One seed drives all choices, so a failing seed
// replays the same hand.
class RandomInputTable : public HeadlessTable {
  public:
    std::mt19937 gen;
    std::function<void()> act;
    int polls = 0;
    int limit = 0;

    explicit RandomInputTable(unsigned seed) : gen(seed) {
        answer = [this](const std::string&, const std::string&, MsgButtons buttons) {
            if (buttons != MsgButtons::YesNo) return MsgAnswer::Ok;
            return pick(2) == 0 ? MsgAnswer::Yes : MsgAnswer::No;
        };
    }
    // The result is in 0..n-1, so n must be positive.
    int pick(int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }
    void idle() override {
        HeadlessTable::idle();
        ++polls;
        // act is empty until RandomHand sets it, and an empty act is skipped.
        if (act) act();
    }
};

// Each case has a name, used in the trace, and a function that changes the rules.
struct RuleCase {
    const char* name;
    std::function<void(RuleSettings&)> set;
};

struct RandomHand {
    // The member order matters here. input is declared before player, so HumanPlayer gets a built
    // TableInput. The settings are made before game is created from them. Three players and seven
    // cards are set first, so a rule case may override them.
    RandomHand(unsigned seed, const RuleCase& rc) : state(seed), table(seed), player(input) {
        settings.rules.players = 3;
        settings.rules.cardsDealt = 7;
        rc.set(settings.rules);
        settings.prefs.soundChoice = 1;
        // With display time 0, the table does not wait on shown cards.
        table.prefs.soundChoice = 1;
        table.prefs.displayTime = 0;
        SilentMessages quiet;
        // sizeTables is given silent messages, so sizing shows no boxes.
        sizeTables(state, settings, quiet, nullptr);
        seatPlayerNames(state, settings);
        game = std::make_unique<Game>(state, settings, table);
        game->seats[1] = &seat1;
        game->seats[2] = &seat2;
        game->humanTurn = player.hook();
        // A random AbortHand request, or running past the poll limit, ends the hand. Menu and load
        // requests are dropped, so a random Main or LoadHand choice does not stop play.
        game->serviceRequests = [this](bool) {
            if (input.abortRequest || table.polls > table.limit) {
                input.abortRequest = false;
                return Checkpoint::AbortHand;
            }
            input.menuRequest = false;
            input.loadRequest = false;
            return Checkpoint::Continue;
        };
        // After each turn, the hook counts all turns, the human turns and the human turns with a
        // meld. It then requires every meld on the table to be valid and runs the same checks as
        // each poll.
        game->afterTurn = [this](Game&) {
            ++turns;
            if (state.currentPlayer == state.humanPlayer()) {
                ++humanTurns;
                if (state.meldedThisTurn != 0) ++humanMeldTurns;
            }
            EXPECT_EQ(countInvalidMelds(state, settings.rules), 0)
                << "after a turn of player " << state.currentPlayer;
            check("after a turn");
        };
        table.act = [this] { randomAction(); };
        table.follow(state, settings.rules);
    }

    // The stacking check is skipped while a card is held.
    void check(const char* when) {
        auto faults = checkInvariants(state, settings.rules);
        if (input.pickedCard == 0) stacking(faults);
        for (const auto& f : faults) ADD_FAILURE() << when << ": " << f;
        // Pushing the poll count past the limit makes the next service checkpoint abort the hand.
        // This stops the faults from repeating.
        if (!faults.empty()) table.polls = table.limit + 1;  // stop at the next checkpoint
    }

    // The human hand as the table shows it: each card in front of the one
    // on its left.
    void stacking(std::vector<std::string>& faults) const {
        // Only visible cards whose top is at or below the meld area's bottom count as the hand
        // row. A card being moved elsewhere is left out.
        std::vector<int> row;
        const int h = state.humanPlayer();
        for (int k = 1; k <= state.handSlots; ++k)
            if (state.handRank(h, k) != 0) {
                const int c =
                    ctl(makeCode(state.handRank(h, k), state.handSuit(h, k), state.handPack(h, k)));
                const ShownControl& shown = table.shown(c);
                if (shown.visible && shown.at.top >= state.layout.meldAreaBottom())
                    row.push_back(c);
            }
        auto left = [&](int c) { return table.shown(c).at.left; };
        // Cards are sorted by left edge. Each pair with a strictly larger left must also have a
        // larger front. For example, cards at lefts 100 and 250 with front values 4 and 4 give a
        // fault, while two cards at the same left are never compared as out of order.
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return left(a) < left(b); });
        for (size_t i = 1; i < row.size(); ++i)
            if (left(row[i - 1]) < left(row[i]) &&
                table.shown(row[i]).front <= table.shown(row[i - 1]).front)
                faults.push_back("hand card " + std::to_string(row[i]) + " behind card " +
                                 std::to_string(row[i - 1]) + " on its left");
    }

    // ctl gives the image control index of a card code. The jokers rule is passed because it
    // changes that numbering.
    int ctl(int c) const {
        return cardImageIndex(codeRank(c), codeSuit(c), codePack(c), settings.rules.useJokers != 0);
    }

    // A card to act on: mostly the human hand, else the table or any control.
    int someControl() {
        const int h = state.humanPlayer();
        const int r = table.pick(10);
        if (r < 5) {
            const int k = 1 + table.pick(state.handSlots);
            if (state.handRank(h, k) != 0)
                return ctl(
                    makeCode(state.handRank(h, k), state.handSuit(h, k), state.handPack(h, k)));
        }
        if (r < 7 && state.meldCount > 0) {
            const std::string& m =
                state.meldTable[static_cast<size_t>(1 + table.pick(state.meldCount))];
            std::vector<int> codes;
            size_t c = 0;
            // entryLength returns 0 at the end of the meld string, which ends the walk. Each step
            // moves past one card entry.
            for (int len; (len = entryLength(m, c)) > 0; c += static_cast<size_t>(len))
                codes.push_back(entryCardCode(m, c));
            if (!codes.empty())
                return ctl(codes[static_cast<size_t>(table.pick(static_cast<int>(codes.size())))]);
        }
        if (r < 8 && !state.discardEmpty())
            return ctl(state.deck[static_cast<size_t>(
                state.discardTop + table.pick(state.totalCards - state.discardTop + 1))]);
        return 1 + table.pick(state.totalCards + 2);
    }

    TablePoint somePlace(TablePoint origin) {
        const TableLayout& L = state.layout;
        // Each of the six cases is equally likely. The meld area has two of them, so drops there
        // come twice as often.
        switch (table.pick(6)) {
            case 0:
                return origin;
            case 1:
                return table.discardPilePosition();
            case 2:
                return {100 + table.pick(3000), L.meldAreaBottom() + 100};
            case 3:
            case 4: {
                // On a meld's column or somewhere in the meld area.
                if (state.meldCount > 0 && table.pick(2) == 0) {
                    const std::string& m =
                        state.meldTable[static_cast<size_t>(1 + table.pick(state.meldCount))];
                    // The number after a meld's last '#' is read as that meld's x position. Adding
                    // 40 aims inside its column.
                    const size_t hash = m.rfind('#');
                    if (hash != std::string::npos)
                        return {std::atoi(m.c_str() + hash + 1) + 40, L.meldAreaTop + 200};
                }
                return {table.pick(L.tableWidth),
                        L.meldAreaTop - 100 + table.pick(L.meldAreaHeight)};
            }
            default:
                return {table.pick(L.tableWidth), table.pick(L.tableHeight)};
        }
    }

    // The invariants are checked on every poll, before anything is done. No new action starts
    // while a card is held or input is locked. The action ranges are: 45% move a card, 10% F1–F12,
    // 7% S, 5% D, 6% knock, 3% menu, 16% play keys, and 8% nothing.
    void randomAction() {
        check("at a poll");
        if (input.pickedCard != 0 || game->inputLocked) return;
        const int r = table.pick(100);
        if (r < 45) {
            const int c = someControl();
            // The first hand slot's position serves as the drag origin for every random move.
            const TablePoint origin = table.handCardPosition(state.humanPlayer(), 1);
            input.choose(c, origin, somePlace(origin));
        } else if (r < 55) {
            keyReleased(input, *game, functionKey(1 + table.pick(12)));
        } else if (r < 62) {
            keyReleased(input, *game, TableKey::S);
        } else if (r < 67) {
            keyReleased(input, *game, TableKey::D);
        } else if (r < 73) {
            knockClicked(*game, input);
        } else if (r < 76) {
            const MenuItem items[] = {
                MenuItem::ScoreCard, MenuItem::SuggestMeld, MenuItem::NoSort,
                MenuItem::SortLeft,  MenuItem::SortBySuit,  MenuItem::SortByValue,
                MenuItem::AbortHand, MenuItem::Main,        MenuItem::LoadHand};
            // pick(9) indexes the nine items listed above.
            menuChosen(*game, input, items[table.pick(9)]);
        } else if (r < 92) {
            // The keyboard's cursor, marks, melds, lay-offs, take-backs and discards.
            playKey(input, *game, static_cast<PlayKey>(table.pick(12)));
        }
    }

    GameState state;
    Settings settings;
    RandomInputTable table;
    TableInput input;
    HumanPlayer player;
    ComputerSeat seat1;
    ComputerSeat seat2;
    std::unique_ptr<Game> game;
    int turns = 0;
    int humanTurns = 0;
    int humanMeldTurns = 0;
};

// Nine rule cases times six seeds make 54 hands. The seeds are spread apart by 7919, and each hand
// may poll 3000 times. The run stops after the first hand with a failure, so one fault does not
// flood the output. The totals over all hands show that the random player really gets through
// turns and melds.
TEST(HumanRandomInput, NoCardIsEverLostOrDuplicated) {
    const RuleCase cases[] = {
        {"plain", [](RuleSettings&) {}},
        {"pick from pile", [](RuleSettings& r) { r.pickFromPile = 1; }},
        {"51 points", [](RuleSettings& r) { r.firstMeld51 = 1; }},
        {"51 points, upcard not forced",
         [](RuleSettings& r) {
             r.firstMeld51 = 1;
             r.upcardNotForced = 1;
         }},
        {"jokers and swaps",
         [](RuleSettings& r) {
             r.useJokers = 1;
             r.swapWildCard = 1;
             r.twosWild = 1;
         }},
        {"meld at end, knock",
         [](RuleSettings& r) {
             r.meldAtEnd = kMeldAtEndKnockFirst;
             r.knockRule = 1;
         }},
        {"meld all at end", [](RuleSettings& r) { r.meldAtEnd = kMeldAtEndNoKnock; }},
        {"discard first, must discard",
         [](RuleSettings& r) {
             r.takeDiscardFirst = 1;
             r.mustDiscardToEnd = 1;
         }},
        {"sequences only, upcard dealt",
         [](RuleSettings& r) {
             r.sequencesOnly = 1;
             r.lastCardIsUpcard = 0;
         }},
    };
    int turns = 0;
    int humanTurns = 0;
    int humanMeldTurns = 0;
    for (const RuleCase& rc : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << rc.name << ", seed " << seed);
            // The fixture is rebuilt per seed, so no state carries over from one hand to the next.
            RandomHand hand(seed * 7919u, rc);
            hand.table.limit = 3000;
            playHand(*hand.game);
            hand.check("at the end");
            turns += hand.turns;
            humanTurns += hand.humanTurns;
            humanMeldTurns += hand.humanMeldTurns;
            // HasFailure also catches failures raised inside the hooks during playHand.
            if (HasFailure()) return;
        }
    }
    // The random player gets through whole turns, melding in some of them.
    EXPECT_GT(turns, 100);
    EXPECT_GT(humanTurns, 30);
    EXPECT_GT(humanMeldTurns, 5);
}

}  // namespace
}  // namespace rummy::test
