// The game's sound events through the headless table: which clip each event
// plays under no sound (0), "Part Sound" (1) and a voice set (2), and how
// often each of an event's clips is chosen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/human_fixture.h"
#include "engine/scoring.h"

namespace rummy::test {
namespace {

// Single-letter suit names keep the code(rank, suit) lists short.
constexpr int S = kSpades;
constexpr int C = kClubs;
constexpr int D = kDiamonds;
constexpr int H = kHearts;

// Collects the Sound entries of the table log in the order they played.
std::vector<std::string> soundsIn(const HeadlessTable& t) {
    std::vector<std::string> out;
    for (const auto& s : t.log)
        if (s.kind == HeadlessTable::Shown::Sound) out.push_back(s.text);
    return out;
}

// Each event runs on a fresh game with the given soundChoice and seed and
// returns the clips logged ("a-b", b = 0 for an effect).
using Event = std::function<std::vector<std::string>(int soundChoice, std::uint64_t seed)>;

// Builds an Event that plays on a fresh two-seat HumanFixture with the given seed; the sound
// choice is set before setup, so every sound the setup triggers is logged under it.
template <class Setup>
Event human(Setup setup) {
    return [setup](int soundChoice, std::uint64_t seed) {
        HumanFixture f(2, seed);
        f.table.prefs.soundChoice = soundChoice;
        setup(f);
        return soundsIn(f.table);
    };
}

// Same as human() but on an EngineFixture with the given variant; the cases below use 0 and 1,
// with 1 marked as Gin Rummy.
template <class Setup>
Event engine(int variant, Setup setup) {
    return [variant, setup](int soundChoice, std::uint64_t seed) {
        EngineFixture f(2, variant, seed);
        f.table.prefs.soundChoice = soundChoice;
        setup(f);
        return soundsIn(f.table);
    };
}

// Sets the running totals of seat 1 (bilbo) and seat 2 (you) before checking for the end of the
// game.
void setTotals(EngineFixture& f, int bilbo, int you) {
    f.total(1) = bilbo;
    f.total(2) = you;
}

// One sound event: the clips it may play first, whether it needs the voice choice, and, when
// `then` is set, a second clip that must follow.
struct EventCase {
    const char* name;
    bool needsVoice;              // else any sound plays it
    std::set<std::string> clips;  // one of these plays
    Event run;
    std::set<std::string> then = {};  // and then one of these, when not empty
};

// Built once as a function-local static and shared by both tests; TheChancesOfEachClip looks
// events up by name, so the names must match its map keys exactly.
const std::vector<EventCase>& events() {
    static const std::vector<EventCase> cases = {
        {"each hand starts",
         false,
         {"21420-22030"},
         engine(0, [](EngineFixture& f) { startHand(*f.game); })},
        {"acts before drawing", false, {"10-0", "13-0", "14-0"}, human([](HumanFixture& f) {
             f.hand({code(7, H), code(3, S), code(9, D)});
             f.stock({code(5, C), code(12, H)});
             f.pile({code(2, C)});
             // Clicking a hand card before drawing from the stock or pile is the act this event
             // covers.
             f.click(code(7, H));
             f.run();
         })},
        {"a discard it cannot meld", false, {"18-0", "20-0"}, human([](HumanFixture& f) {
             f.settings.rules.pickFromPile = 1;
             // resize() follows each rules change in these setups, before any cards are placed.
             f.resize();
             f.hand({code(7, H), code(7, D), code(2, S), code(9, C), code(13, D)});
             f.stock({code(6, C, 1), code(3, D)});
             f.pile({code(1, S), code(7, C), code(5, D)});
             // The 5 of diamonds joins nothing in the hand (7H, 7D, 2S, 9C, KD).
             f.click(code(5, D));
             f.run();
         })},
        {"an upcard for a first meld of 51", false, {"3-0"}, human([](HumanFixture& f) {
             f.settings.rules.firstMeld51 = 1;
             f.resize();
             f.hand({code(2, S), code(4, H), code(6, D), code(8, C), code(10, S), code(12, H)});
             f.stock({code(6, C, 1), code(3, D)});
             f.pile({code(9, H)});
             // The D key is pressed with six unconnected cards in hand and the 9 of hearts as the
             // upcard, under the first-meld-of-51 rule.
             f.key(TableKey::D);
             f.run();
         })},
        {"a first meld that cannot reach 51",
         false,
         {"3-0", "15-0", "11-0"},
         human([](HumanFixture& f) {
             f.settings.rules.firstMeld51 = 1;
             f.resize();
             f.hand({code(2, S), code(3, S), code(4, S), code(9, H), code(13, D)});
             f.game->upcardDealt = true;
             // 2, 3 and 4 of spades make a run worth far less than 51; it is melded and then the 9
             // of hearts is discarded.
             f.dropNewMeld(code(2, S));
             f.dropOnPile(code(9, H));
             f.run();
         })},
        {"the offer to replace a joker", true, {"9-0"}, human([](HumanFixture& f) {
             f.settings.rules.useJokers = 1;
             f.settings.rules.swapWildCard = 1;
             f.resize();
             f.hand({code(6, S), code(2, C), code(11, D)});
             f.meld(",0510;1,0619;1*1750,0710;1#200");
             f.game->upcardDealt = true;
             // The No answer is queued before the drop, so the offer to replace the joker is
             // declined.
             f.answer(MsgAnswer::No);
             f.dropOnMeld(code(6, S), 1);
             f.run();
         })},
        {"an incomplete meld when melding only at the end",
         false,
         {"12-0", "8-0"},
         human([](HumanFixture& f) {
             f.settings.rules.meldAtEnd = kMeldAtEndKnockFirst;
             f.resize();
             f.hand({code(4, S), code(4, H), code(13, D), code(2, C)});
             f.game->upcardDealt = true;
             // A knock without a discard is requested, so under knock-first melding the incomplete
             // meld is met at the end of the turn.
             f.state.knockRequest = kKnockWithoutDiscard;
             f.dropNewMeld(code(4, S));
             f.dropOnMeld(code(4, H), 1);
             f.dropOnPile(code(13, D));
             f.run();
         })},
        {"an incomplete meld otherwise", false, {"12-0", "8-0"}, human([](HumanFixture& f) {
             f.hand({code(4, S), code(4, H), code(13, D)});
             f.game->upcardDealt = true;
             f.dropNewMeld(code(4, S));
             f.dropOnMeld(code(4, H), 1);
             // The No answer is queued before the discard that leaves the pair of fours
             // incomplete.
             f.answer(MsgAnswer::No);
             f.dropOnPile(code(13, D));
             f.run();
         })},
        {"a first meld of less than 51 points",
         false,
         {"3-0", "6-0", "11-0"},
         human([](HumanFixture& f) {
             f.settings.rules.firstMeld51 = 1;
             f.resize();
             f.hand({code(13, S), code(13, H), code(12, S), code(12, H), code(12, D), code(11, S),
                     code(11, H), code(11, D), code(10, C), code(4, C)});
             f.stock({code(6, C, 1), code(3, D)});
             f.pile({code(13, D)});
             f.key(TableKey::D);
             f.dropOnMeld(code(13, S), 1);
             f.dropOnMeld(code(13, H), 1);
             // The log is cleared after the two meld drops, so only the sounds of the discard are
             // counted.
             f.then([&f] { f.table.log.clear(); });
             f.dropOnPile(code(4, C));  // 30 points only
             f.run();
         })},
        {"the card taken from the pile is not melded",
         false,
         {"21-0", "11-0", "3-0"},
         human([](HumanFixture& f) {
             f.settings.rules.pickFromPile = 1;
             f.resize();
             f.hand({code(7, H), code(7, D), code(2, S), code(9, C), code(13, D)});
             f.stock({code(6, C, 1), code(3, D)});
             f.pile({code(1, S), code(7, C), code(5, D)});
             f.click(code(7, C));
             // The 7 of clubs taken from the pile is dropped below the melds and not melded before
             // the 2 of spades is discarded.
             f.dropBelowMelds(code(7, C));
             f.dropOnPile(code(2, S));
             f.run();
         })},
        {"the end of a hand",
         true,
         {"2200-7260", "19440-20690"},
         engine(0,
                [](EngineFixture& f) {
                    f.clearHands();
                    f.give(2, 1, 7, S);
                    f.state.dealer = 2;
                    scoreHand(*f.game, 1);
                })},
        // Knock scoring: a cue after the scores, then the one after the card.
        {"the end of a hand, knock scoring",
         true,
         {"7260-7970", "19440-20690"},
         engine(0,
                [](EngineFixture& f) {
                    f.settings.rules.knockRule = 1;
                    // Knock scoring with the score-card setting at -1 plays two clips; the second
                    // must come from `then`.
                    f.settings.prefs.showScoreCard = -1;
                    f.clearHands();
                    f.give(2, 1, 7, S);
                    f.give(1, 1, 3, S);
                    f.state.knocker = 1;
                    f.state.dealer = 2;
                    scoreHand(*f.game, 1);
                }),
         {"2200-7260", "19440-20690"}},
        {"a knock the hand does not justify", false, {"11-0", "3-0"}, human([](HumanFixture& f) {
             f.hand({code(3, S), code(4, S), code(5, S), code(7, H), code(7, D), code(7, C),
                     code(2, D)});
             f.stock({code(6, C, 1), code(13, H)});
             f.state.knockThreshold = 10;
             f.stockCard();
             f.knock();
             f.dropOnPile(code(13, H));
             f.run();
             // The log is cleared after the run, so only the sounds of endOfTurn are counted.
             f.table.log.clear();
             endOfTurn(*f.game, f.h());
         })},
        {"you have knocked",
         true,
         {"4-0"},
         engine(0,
                [](EngineFixture& f) {
                    f.clearHands();
                    f.give(2, 1, 3, S);
                    f.state.knockThreshold = 10;
                    f.state.knockRequest = 1;
                    // Seat 2 ends its turn with a knock request, which is the "you have knocked"
                    // case.
                    endOfTurn(*f.game, 2);
                })},
        {"a computer player has knocked",
         true,
         {"5-0", "8-0"},
         engine(0,
                [](EngineFixture& f) {
                    f.clearHands();
                    f.give(1, 1, 3, S);
                    f.state.knockRequest = 1;
                    // Seat 1 is a computer player; the two cases after this one use the same
                    // request with endOfTurn for seats 2 and 1.
                    endOfTurn(*f.game, 1);
                })},
        {"gin",
         true,
         {"1-0"},
         engine(1,  // Gin Rummy
                [](EngineFixture& f) {
                    f.clearHands();
                    f.give(1, 1, 3, S);
                    f.state.knockRequest = 1;
                    endOfTurn(*f.game, 2);
                })},
        {"rummy",
         true,
         {"2-0"},
         engine(0,
                [](EngineFixture& f) {
                    f.clearHands();
                    f.give(2, 1, 3, S);
                    f.state.knockRequest = 1;
                    endOfTurn(*f.game, 1);
                })},
        {"the human player wins the game",
         true,
         {"2200-7260", "8300-11340", "7-0"},
         engine(0,
                [](EngineFixture& f) {
                    // 120 against 20: the human seat (2) leads; the next case swaps the totals so
                    // seat 1 leads.
                    setTotals(f, 20, 120);
                    checkGameEnd(*f.game);
                })},
        {"a computer player wins the game",
         true,
         {"7970-8300", "11340-12620", "18940-19440"},
         engine(0,
                [](EngineFixture& f) {
                    setTotals(f, 120, 20);
                    checkGameEnd(*f.game);
                })},
    };
    return cases;
}

TEST(SoundEvents, EachEventPlaysItsClipUnderItsSoundChoice) {
    for (const EventCase& e : events()) {
        for (int choice : {0, 1, 2}) {
            SCOPED_TRACE(std::string(e.name) + ", soundChoice " + std::to_string(choice));
            // Seed 11 is fixed, so any clip in the allowed set passes on every run.
            const std::vector<std::string> played = e.run(choice, 11);
            // Choice 0 plays nothing, choice 1 plays only events that do not need a voice, and
            // choice 2 plays every event.
            const bool plays = choice == 2 || (choice == 1 && !e.needsVoice);
            if (!plays) {
                EXPECT_TRUE(played.empty()) << played.front();
                continue;
            }
            // Exactly one clip plays, or two when the case has a `then` set.
            ASSERT_EQ(played.size(), e.then.empty() ? 1u : 2u);
            EXPECT_TRUE(e.clips.count(played[0])) << played[0];
            if (!e.then.empty()) {
                EXPECT_TRUE(e.then.count(played[1])) << played[1];
            }
        }
    }
}

// Over many seeded draws each clip of an event comes up as often as it
// should, within 2 points.
TEST(SoundEvents, TheChancesOfEachClip) {
    // Events missing from this map, with a single clip or a fixed pair, are skipped at the lookup
    // below.
    const std::map<std::string, std::map<std::string, double>> chances = {
        {"acts before drawing", {{"10-0", 0.30}, {"13-0", 0.28}, {"14-0", 0.42}}},
        {"a discard it cannot meld", {{"18-0", 0.60}, {"20-0", 0.40}}},
        {"a knock the hand does not justify", {{"11-0", 0.70}, {"3-0", 0.30}}},
        {"a computer player has knocked", {{"5-0", 0.80}, {"8-0", 0.20}}},
        {"a first meld that cannot reach 51", {{"3-0", 0.30}, {"15-0", 0.49}, {"11-0", 0.21}}},
        {"an incomplete meld when melding only at the end", {{"12-0", 0.80}, {"8-0", 0.20}}},
        {"an incomplete meld otherwise", {{"12-0", 0.50}, {"8-0", 0.50}}},
        {"a first meld of less than 51 points", {{"3-0", 0.40}, {"6-0", 0.25}, {"11-0", 0.35}}},
        {"the card taken from the pile is not melded",
         {{"21-0", 0.30}, {"11-0", 0.28}, {"3-0", 0.42}}},
        {"the end of a hand", {{"2200-7260", 0.50}, {"19440-20690", 0.50}}},
        {"the human player wins the game",
         {{"2200-7260", 0.30}, {"8300-11340", 0.35}, {"7-0", 0.35}}},
        {"a computer player wins the game",
         {{"7970-8300", 0.30}, {"11340-12620", 0.35}, {"18940-19440", 0.35}}},
    };
    constexpr int kDraws = 5000;
    for (const EventCase& e : events()) {
        const auto wanted = chances.find(e.name);
        if (wanted == chances.end()) continue;
        SCOPED_TRACE(e.name);
        std::map<std::string, int> seen;
        for (int seed = 1; seed <= kDraws; ++seed) {
            // Sound choice 2 makes every event play, and each seed gives one independent draw.
            const auto played = e.run(2, static_cast<std::uint64_t>(seed));
            ASSERT_FALSE(played.empty());
            // Only the first clip counts; for "acts before drawing" at 0.30 over 5000 draws, a
            // count from 1400 to 1600 passes.
            ++seen[played[0]];
        }
        for (const auto& [clip, chance] : wanted->second)
            EXPECT_NEAR(static_cast<double>(seen[clip]) / kDraws, chance, 0.02) << clip;
    }
}

}  // namespace
}  // namespace rummy::test
