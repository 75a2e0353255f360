// rummy-sim: plays whole games headless with computer players in every seat
// (the human seat under autoplay), checks the game after every turn and
// prints reproducible figures.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/rummy_sim_table.h"
#include "core/deal.h"
#include "core/game_phase.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/settings.h"
#include "engine/frozen_hand.h"
#include "engine/game.h"
#include "engine/invariants.h"
#include "players/computer_player.h"
#include "players/seat_player.h"
#include "players/seat_styles.h"
#include "port/table_port.h"

namespace {

using namespace rummy;

// The computer player of one seat: the style given for it with --seat, or
// the computer player of the rules' play style.
std::unique_ptr<SeatPlayer> makeComputerPlayer(const std::optional<SeatStyle>& style) {
    // A null pointer from either branch is caught by playGame, which then exits with status 3.
    if (style) return makeSeatPlayer(*style);
    return std::make_unique<ComputerSeat>();
}

// A self-play hand ends as frozen after kSelfPlayTurnLimit turns; one still
// going well beyond (a knock in progress takes a round at most) is abandoned
// and reported as unfinished: the bound has failed.
constexpr int kAbandonAfterTurns = kSelfPlayTurnLimit + 1000;

// Parsed command line. An empty optional leaves that choice to the variant's defaults, and main
// fills a missing seed from the clock.
struct Options {
    std::optional<int> variant;
    std::optional<int> players;
    std::optional<int> style;
    // Each --set in the order given. rulesFor and randomRules assign them in that order, so a
    // later --set of the same rule wins.
    std::vector<std::pair<const RuleField*, int>> sets;
    // Used only when --games is absent; with --games, run sets its own hand cap.
    int hands = 100;
    std::optional<int> games;
    std::optional<std::uint64_t> seed;
    bool allVariants = false;
    bool randomRules = false;  // each hand its own game under rule options drawn at random
    bool json = false;
    bool trace = false;
    // Filled through intArg, so it always holds whole milliseconds from 1 up.
    double slowMs = 0;       // > 0: name every turn slower than this on stderr
    bool cpuTimes = false;   // also time every turn on the thread's CPU clock
    // main merges the repeated runs turn by turn, so each repetition must play exactly the same
    // turns.
    int repeat = 1;          // play the same games this many times, keep the fastest times
    bool handTurns = false;  // report the longest hand in turns by the packs in play
    // --seat N=STYLE by player number (the last player is the human seat).
    std::array<std::optional<SeatStyle>, 7> seatStyles{};
    bool duplicate = false;  // the strength table: duplicate games between the seats' styles
    // Read only on the --duplicate path in main.
    int deals = 100;
};

// Totals for one variant's run, added to by every playGame call of that run and printed by print;
// main keeps one per variant.
struct RunResult {
    int variant = 0;
    int players = 0;
    std::uint64_t seed = 0;
    int hands = 0;
    // Counted in playGame when the sum of settings.gamesWon changes during a hand.
    int games = 0;
    long long turns = 0;
    double seconds = 0;
    // Wall time of each turn in the order played; main relies on this order to pair turns across
    // repetitions.
    std::vector<double> turnMs;
    std::vector<double> turnCpuMs;  // with --cpu-times
    int finishedHands = 0;          // hands that ended (not abandoned at the turn limit)
    double finishedSeconds = 0;     // wall time spent in those hands
    double checkSeconds = 0;        // wall time of the simulator's own checks after each turn
    // This count, invalidMelds and unfinishedHands together decide main's exit status.
    long long invariantViolations = 0;
    // The invalid melds on the table are added after every turn, so a bad meld that stays for
    // three turns adds 3.
    long long invalidMelds = 0;
    int unfinishedHands = 0;
    int frozenHands = 0;  // self-play hands ended because nothing could change any more
    std::vector<std::string> failedHands;  // with --random-rules: the replay of each
    bool randomRules = false;
    bool handTurns = false;
    // Hands scored with the stock run out; frozen hands are left out.
    int stockOuts = 0;
    // One per knock: counted when the knocker changes from 0 to a player who still holds cards.
    int knocks = 0;
    // Index p - 1 holds player p; for the last player, playGame reads the tally from
    // settings.gamesWon[6].
    std::vector<int> gamesWon;  // by player number
    // With --hand-turns: the most turns of a hand by the packs in play (index
    // 1..4), of hands that finished (a win, a knock or the stock run out)
    // and of hands ended as frozen.
    std::array<int, 5> longestFinished{};
    std::array<int, 5> longestFrozen{};
};

// Exits with 2, which keeps usage errors apart from 1 (a check failed) and 3 (no computer
// players).
[[noreturn]] void usageError(const std::string& message) {
    std::cerr << "rummy-sim: " << message << "\n"
              << "usage: rummy-sim [--variant N] [--players P] [--style S] [--set NAME=VALUE]...\n"
              << "                 [--hands H | --games G] [--seed X] [--all-variants] "
                 "[--random-rules] [--json]\n"
              << "                 [--trace] [--slow-ms MS] [--cpu-times] [--repeat N] "
                 "[--hand-turns]\n"
              << "                 [--seat N=STYLE]... [--duplicate [--deals D]]\n"
              << "STYLE is conservative, sensible, cowboy, random, greedy or expert; seat N is a "
                 "player number (the last is the human seat).\n"
              << "--duplicate plays each deal once for every rotation of the seats' styles and "
                 "reports each style with 95 % intervals.\n"
              << "Exits with 1 when a check failed: an invariant violation, an invalid meld or a "
                 "hand abandoned at the turn limit.\n";
    std::exit(2);
}

// Accepts only a whole string of digits that fits in T: empty text, trailing characters such as
// "12x", and out-of-range values all give false, and std::from_chars takes no leading '+' or
// spaces.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Returns only values within [low, high]. For example, "--players 7" stops the program with "needs
// a whole number from 2 to 6".
int intArg(std::string_view option, const char* value, int low, int high) {
    int v = 0;
    if (!parseNumber(std::string_view(value), v) || v < low || v > high)
        usageError(std::string(option) + " needs a whole number from " + std::to_string(low) +
                   " to " + std::to_string(high) + ", not \"" + value + "\"");
    return v;
}

// Walks argv once. Conflicts between options are checked only after the loop, so their order on
// the command line does not matter.
Options parseOptions(int argc, char** argv) {
    Options o;
    bool handsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Advances i past the value, so the loop does not read it again as an option; an option
        // given last, with no value after it, is a usage error.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usageError(std::string(a) + " needs a value");
            return argv[++i];
        };
        if (a == "--variant") {
            o.variant = intArg(a, value(), 0, kVariantCount - 1);
        } else if (a == "--players") {
            o.players = intArg(a, value(), 2, 6);
        } else if (a == "--style") {
            o.style = intArg(a, value(), 0, 2);
        } else if (a == "--set") {
            const std::string_view kv = value();
            const size_t eq = kv.find('=');
            if (eq == std::string_view::npos)
                usageError("--set needs NAME=VALUE, not \"" + std::string(kv) + "\"");
            // The rule's own low and high bounds limit the value given to --set.
            const RuleField* field = findRuleField(kv.substr(0, eq));
            if (field == nullptr)
                usageError("no rule named \"" + std::string(kv.substr(0, eq)) + "\"");
            // intArg needs a NUL-terminated string, so the part after '=' is copied out of the
            // view.
            const std::string v(kv.substr(eq + 1));
            o.sets.push_back({field, intArg(field->name, v.c_str(), field->low, field->high)});
        } else if (a == "--seat") {
            const std::string_view kv = value();
            const size_t eq = kv.find('=');
            if (eq == std::string_view::npos)
                usageError("--seat needs N=STYLE, not \"" + std::string(kv) + "\"");
            const std::string seat(kv.substr(0, eq));
            // Only the range 1..6 is checked here; main checks that the seat is at the table once
            // each variant's player count is known.
            const int n = intArg("--seat", seat.c_str(), 1, 6);
            const auto style = seatStyleFromName(kv.substr(eq + 1));
            if (!style)
                usageError("no play style named \"" + std::string(kv.substr(eq + 1)) +
                           "\" (conservative, sensible, cowboy, random, greedy, expert)");
            if (o.seatStyles[static_cast<size_t>(n)])
                usageError("seat " + seat + " is given twice");
            o.seatStyles[static_cast<size_t>(n)] = style;
        } else if (a == "--duplicate") {
            o.duplicate = true;
        } else if (a == "--deals") {
            o.deals = intArg(a, value(), 1, 10000000);
        } else if (a == "--hands") {
            o.hands = intArg(a, value(), 1, 100000000);
            handsGiven = true;
        } else if (a == "--games") {
            o.games = intArg(a, value(), 1, 1000000);
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            const char* v = value();
            if (!parseNumber(std::string_view(v), s))
                usageError(std::string("--seed needs a whole number, not \"") + v + "\"");
            o.seed = s;
        } else if (a == "--all-variants") {
            o.allVariants = true;
        } else if (a == "--random-rules") {
            o.randomRules = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--repeat") {
            o.repeat = intArg(a, value(), 1, 100);
        } else if (a == "--hand-turns") {
            o.handTurns = true;
        } else if (a == "--cpu-times") {
            o.cpuTimes = true;
        } else if (a == "--slow-ms") {
            o.slowMs = intArg(a, value(), 1, 1000000);
        } else if (a == "--help" || a == "-h") {
            usageError("plays headless games and checks them");
        } else {
            usageError("unknown argument \"" + std::string(a) + "\"");
        }
    }
    // handsGiven is needed because hands has a default, so o.hands alone cannot show whether
    // --hands was given.
    if (handsGiven && o.games) usageError("give --hands or --games, not both");
    if (o.allVariants && o.variant) usageError("give --variant or --all-variants, not both");
    if (o.randomRules && o.games) usageError("--random-rules plays single hands: give --hands");
    // The duplicate path in main reads only the variant, rules, deals, seed and seat styles, so
    // options it would ignore are refused.
    if (o.duplicate && (o.randomRules || o.games || handsGiven || o.trace || o.repeat != 1))
        usageError("--duplicate plays whole games of --deals deals under fixed rules");
    return o;
}

// Applies the variant defaults, then --players, --style and each --set in turn, then passes the
// result through applyRuleConsistency.
RuleSettings rulesFor(const Options& o, int variant) {
    RuleSettings rules;
    applyVariantDefaults(rules, variant, nullptr);
    if (o.players) rules.players = *o.players;
    if (o.style) rules.playStyle = *o.style;
    for (const auto& [field, v] : o.sets) rules.*(field->member) = v;
    SilentMessages quiet;
    applyRuleConsistency(rules, cardOptionsFromRules(rules), quiet, nullptr);
    return rules;
}

// The vector is taken by copy, so nth_element reorders only that copy and the caller's turn order
// stays intact. The index is floor(q × (n − 1)): for 200 turns and q = 0.99 it is 197, the 198th
// smallest. An empty vector gives 0.
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    const size_t k = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// The CPU time of this thread in milliseconds: unlike the wall clock it
// leaves out the time the machine gave to other programs.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // For example, 1 s and 500 000 ns give 1000.5 ms.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Plays one game from `seed` under `rules`: `handCap` hands, or until
// o.games games are won. `replay`, when not empty, is the command line that
// plays this game alone; `handNo` counts the hands of the whole run.
void playGame(const Options& o, int variant, const RuleSettings& rules, std::uint64_t seed,
              int handCap, const std::string& replay, RunResult& res, int& handNo) {
    using Clock = std::chrono::steady_clock;
    // The table is sized and the players named before Game is built on this state; the state's
    // generator is seeded from seed, so one seed always gives the same games.
    Settings settings;
    settings.rules = rules;
    GameState state(seed);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, nullptr);
    seatPlayerNames(state, settings);
    // Kept as the largest count seen, since under --random-rules each game may have a different
    // number of players.
    res.players = std::max(res.players, state.players);

    HeadlessTable table;
    table.prefs = settings.prefs;
    table.keepGlides = false;
    Game game(state, settings, table);
    game.autoplay = true;
    // A hand that passes this many turns comes back from playHand as Unfinished.
    game.turnLimit = kAbandonAfterTurns;
    // seats owns the players, while game.seats holds raw pointers into them; both live until the
    // function returns, past every playHand call.
    std::vector<std::unique_ptr<SeatPlayer>> seats;
    for (int p = 1; p <= state.players; ++p) {
        seats.push_back(makeComputerPlayer(o.seatStyles[static_cast<size_t>(p)]));
        if (!seats.back()) {
            std::cerr
                << "rummy-sim: the computer players are not built into this program yet (seed "
                << seed << ")\n";
            std::exit(3);
        }
        game.seats[static_cast<size_t>(p)] = seats.back().get();
    }

    // The cards the checks expect, built once: the rules stay as they are
    // for the whole run.
    GameState deckOnly;
    deckOnly.totalCards = state.totalCards;
    deckOnly.deck.assign(static_cast<size_t>(state.totalCards) + 1, 0);
    buildDeck(deckOnly, settings.rules);
    // Passed to checkInvariants after every turn as the cards the deck must hold.
    const std::vector<std::int16_t> builtDeck = deckOnly.deck;

    // Drawn from the seeded generator, so the first dealer also repeats with the seed.
    state.dealer = state.rng.below(state.players);
    state.roundNumber = 1;
    state.gamePhase = kPhasePlaying;

    Clock::time_point turnBegan;
    double turnBeganCpu = 0;
    // An alias of the caller's counter, so hand numbers keep counting across the separate games
    // that --random-rules plays.
    int& hand = handNo;
    int lastKnocker = 0;
    int tracedMoves = 0;
    // The invalid meld count after the previous turn of this hand, reset at every hand, so faults
    // are printed only when the count rises.
    int invalidBefore = 0;
    MeldCheckMemo meldMemo;  // the rules stay the same for the whole game
    // Both callbacks capture locals by reference, which is valid because the Game they are set on
    // is also local to this function.
    game.beforeTurn = [&](Game&) {
        if (o.cpuTimes) turnBeganCpu = threadCpuMs();
        turnBegan = Clock::now();
    };
    // The turn's time is taken before the checks run, and the checks are then timed on their own
    // into checkSeconds, so they never count as turn time.
    game.afterTurn = [&](Game& g) {
        const auto turnEnded = Clock::now();
        if (o.cpuTimes) res.turnCpuMs.push_back(threadCpuMs() - turnBeganCpu);
        const double ms = std::chrono::duration<double, std::milli>(turnEnded - turnBegan).count();
        res.turnMs.push_back(ms);
        ++res.turns;
        const GameState& s = g.state;
        if (o.slowMs > 0 && ms > o.slowMs) {
            // The pile is computed as totalCards + 1 - discardTop, as in the trace below; with 104
            // cards and discardTop 100 it prints 5.
            std::cerr << "rummy-sim: slow turn " << ms << " ms: seed " << seed << ", variant "
                      << variant << ", hand " << hand << ", turn " << g.turnsThisHand << ", player "
                      << s.currentPlayer << ", pile " << (s.totalCards + 1 - s.discardTop)
                      << ", melds " << s.meldCount << ", hand cards "
                      << s.cardsInHand(s.currentPlayer) << "\n";
        }
        // Each fault string counts as one violation.
        for (const std::string& fault : checkInvariants(s, g.rules(), &builtDeck)) {
            ++res.invariantViolations;
            std::cerr << "rummy-sim: invariant violation: seed " << seed << ", variant " << variant
                      << ", hand " << hand << ", turn " << g.turnsThisHand << ": " << fault << "\n";
        }
        std::vector<std::string> meldFaults;
        const int invalidNow = countInvalidMelds(s, g.rules(), &meldFaults, &meldMemo);
        res.invalidMelds += invalidNow;
        // Named once, on the turn that made them.
        if (invalidNow > invalidBefore)
            for (const std::string& fault : meldFaults)
                std::cerr << "rummy-sim: invalid meld: seed " << seed << ", variant " << variant
                          << ", hand " << hand << ", turn " << g.turnsThisHand << ", player "
                          << s.currentPlayer << ": " << fault << "\n";
        invalidBefore = invalidNow;
        res.checkSeconds += std::chrono::duration<double>(Clock::now() - turnEnded).count();
        // lastKnocker is reset at every hand, so a knock that carries on over several turns is
        // counted only on the turn it appears.
        if (s.knocker != 0 && lastKnocker == 0 && s.cardsInHand(s.knocker) > 0) ++res.knocks;
        lastKnocker = s.knocker;
        if (o.trace) {
            std::cout << "hand " << hand << " turn " << g.turnsThisHand << " player "
                      << s.currentPlayer << ": stock " << s.stockCount << ", pile "
                      << (s.totalCards + 1 - s.discardTop) << ", melds " << s.meldCount
                      << ", knocker " << s.knocker << ", hands";
            for (int p = 1; p <= s.players; ++p) std::cout << " " << s.cardsInHand(p);
            std::cout << "\n";
            // The played-card counter going back means the history started again, so the trace
            // starts again from its first entry.
            if (s.cardsPlayedCounter < tracedMoves) tracedMoves = 0;
            for (int i = tracedMoves + 1; i <= s.cardsPlayedCounter; ++i) {
                // moveHistory is read from index 1 up to cardsPlayedCounter.
                const MoveEntry& e = s.moveHistory[static_cast<size_t>(i)];
                std::cout << "hand " << hand << " turn " << g.turnsThisHand << " player "
                          << s.currentPlayer << ": card " << e.control << " from " << e.source
                          << " to " << e.destination << " at " << e.x << "," << e.y << "\n";
            }
            tracedMoves = s.cardsPlayedCounter;
        }
    };

    // settings.gamesWon changes only when a game is won, so a different sum after a hand means
    // that hand ended a game.
    auto gamesTotal = [&]() {
        int n = 0;
        for (int v : settings.gamesWon) n += v;
        return n;
    };
    bool failed = false;
    const long long violationsBefore = res.invariantViolations;
    const long long invalidBefore0 = res.invalidMelds;
    // Stops at handCap, or once res.games reaches --games; with --games, run makes only this one
    // call, so res.games counts this game alone.
    for (int played = 0; played < handCap && (!o.games || res.games < *o.games); ++played) {
        ++hand;
        lastKnocker = 0;
        tracedMoves = 0;
        invalidBefore = 0;
        const int wonBefore = gamesTotal();
        const auto handBegan = Clock::now();
        const HandOutcome outcome = playHand(game);
        ++res.hands;
        // Frozen hands are Scored, so their time also counts toward finishedSeconds.
        if (outcome != HandOutcome::Unfinished) {
            ++res.finishedHands;
            res.finishedSeconds += std::chrono::duration<double>(Clock::now() - handBegan).count();
        }
        if (outcome == HandOutcome::Unfinished) {
            ++res.unfinishedHands;
            failed = true;
            std::cerr << "rummy-sim: hand abandoned after " << game.turnsThisHand << " turns: seed "
                      << seed << ", variant " << variant << ", hand " << hand << "\n";
        }
        if (outcome == HandOutcome::Scored && game.handFrozen) ++res.frozenHands;
        if (outcome == HandOutcome::Scored) {
            // Packs are clamped to 1..4 to index the arrays, so index 0 is never written.
            const size_t packs = static_cast<size_t>(std::clamp(settings.rules.packs, 1, 4));
            int& longest = game.handFrozen ? res.longestFrozen[packs] : res.longestFinished[packs];
            longest = std::max(longest, game.turnsThisHand);
        }
        if (outcome == HandOutcome::Scored && state.stockRanOut && !game.handFrozen)
            ++res.stockOuts;
        if (gamesTotal() != wonBefore) ++res.games;
        if (o.trace)
            std::cout << "hand " << hand << " ends" << (game.handFrozen ? " (frozen)" : "")
                      << " turnovers " << game.frozenWatch.turnOvers << " meldless "
                      << game.frozenWatch.longestMeldless << " turns " << game.turnsThisHand << ": "
                      << game.handResultTitle << " | " << game.handResultText << "\n";
    }
    // A failure here is an abandoned hand, or any violation or invalid meld added since this game
    // began, found by comparing with the totals taken before the loop.
    failed =
        failed || res.invariantViolations != violationsBefore || res.invalidMelds != invalidBefore0;
    // Only --random-rules games pass a replay. Every failure is named on stderr, but at most 20
    // replays are kept for the JSON output.
    if (failed && !replay.empty()) {
        std::cerr << "rummy-sim: replay that hand with: rummy-sim " << replay << "\n";
        if (res.failedHands.size() < 20) res.failedHands.push_back(replay);
    }
    // Grows to the largest player count seen, so games with fewer players add to the first entries
    // only.
    if (res.gamesWon.size() < static_cast<size_t>(state.players))
        res.gamesWon.resize(static_cast<size_t>(state.players), 0);
    // With 4 players, players 1 to 3 are read from indexes 1 to 3 and player 4 from index 6.
    for (int p = 1; p <= state.players; ++p)
        res.gamesWon[static_cast<size_t>(p - 1)] +=
            settings.gamesWon[static_cast<size_t>(p == state.players ? 6 : p)];
}

// Every rule option at random within its range, each one in two changed and
// the other kept at the variant's default; --players, --style and --set
// still hold. The options are then made consistent as the Card Options
// window makes them.
RuleSettings randomRules(const Options& o, int variant, std::uint64_t handSeed) {
    // Starts from rulesFor, so --players, --style and --set already hold before any draw.
    RuleSettings rules = rulesFor(o, variant);
    // Mixed with a fixed constant, so this generator does not start from the very value the game's
    // own state is seeded with.
    Random rng(handSeed ^ 0x5DEECE66DULL);
    for (const RuleField& f : ruleFields) {
        if (f.name == "gameVariant") continue;
        if ((f.name == "players" && o.players) || (f.name == "playStyle" && o.style)) continue;
        if (rng.next() < 0.5) continue;
        // An offset draw in [low, high]: for a rule from 2 to 6 it is 2 + rng.below(5).
        int v = f.low + rng.below(f.high - f.low + 1);
        // meldAtEnd is drawn from these three named settings instead of its numeric range.
        if (f.name == "meldAtEnd")
            v = std::array<int, 3>{kMeldAnyTime, kMeldAtEndKnockFirst,
                                   kMeldAtEndNoKnock}[static_cast<size_t>(rng.below(3))];
        rules.*(f.member) = v;
    }
    // Applied again because a random draw may have overwritten a rule given with --set.
    for (const auto& [field, v] : o.sets) rules.*(field->member) = v;
    SilentMessages quiet;
    applyRuleConsistency(rules, cardOptionsFromRules(rules), quiet, nullptr);
    return rules;
}

// The command line that plays one game under these rules from this seed.
std::string replayCommand(int variant, const RuleSettings& rules, std::uint64_t seed, int hands) {
    // Names only the rules that differ from the variant's defaults. Run without --random-rules,
    // the line goes through rulesFor with the same seed and a single hand, which is how the game
    // was played here.
    RuleSettings base;
    applyVariantDefaults(base, variant, nullptr);
    std::string line = "--variant " + std::to_string(variant) + " --seed " + std::to_string(seed) +
                       " --hands " + std::to_string(hands);
    for (const RuleField& f : ruleFields)
        if (f.name != "gameVariant" && rules.*(f.member) != base.*(f.member))
            line += " --set " + std::string(f.name) + "=" + std::to_string(rules.*(f.member));
    return line;
}

// A hand's own seed from the run's seed (splitmix64).
std::uint64_t handSeed(std::uint64_t seed, int hand) {
    // Unsigned arithmetic wraps modulo 2^64, so any seed and hand number give a defined result,
    // and the same pair always gives the same seed.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(hand);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Under --random-rules, plays o.hands separate one-hand games, each with its own rules and seed;
// otherwise plays a single game from seed under fixed rules.
RunResult run(const Options& o, int variant, std::uint64_t seed) {
    using Clock = std::chrono::steady_clock;
    RunResult res;
    res.variant = variant;
    res.seed = seed;
    res.randomRules = o.randomRules;
    res.handTurns = o.handTurns;
    int hand = 0;
    const auto started = Clock::now();
    if (o.randomRules) {
        for (int h = 1; h <= o.hands; ++h) {
            // Adding the variant to the seed gives each variant of --all-variants its own hand
            // seeds.
            const std::uint64_t hs = handSeed(seed + static_cast<std::uint64_t>(variant), h);
            const RuleSettings rules = randomRules(o, variant, hs);
            const std::string replay = replayCommand(variant, rules, hs, 1);
            // hand + 1 because playGame counts the hand up only as it begins it.
            if (o.trace) std::cout << "hand " << (hand + 1) << " rules: " << replay << "\n";
            playGame(o, variant, rules, hs, 1, replay, res, hand);
        }
    } else {
        // With --games the hand cap only bounds the run: at least a million hands or 1000 per
        // game, so --games 5000 allows 5 000 000.
        const int handCap = o.games ? std::max(1000000, *o.games * 1000) : o.hands;
        playGame(o, variant, rulesFor(o, variant), seed, handCap, "", res, hand);
    }
    // The whole run, including setup and the checks after each turn.
    res.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return res;
}

// Writes one line per run, as text or as one JSON object, from a buffer built with snprintf
// followed by optional parts streamed after it.
void print(const RunResult& r, bool json) {
    const double hps = r.seconds > 0 ? r.hands / r.seconds : 0.0;
    const double p50 = percentile(r.turnMs, 0.50);
    const double p99 = percentile(r.turnMs, 0.99);
    const double mx = r.turnMs.empty() ? 0.0 : *std::max_element(r.turnMs.begin(), r.turnMs.end());
    std::ostringstream won;
    for (size_t i = 0; i < r.gamesWon.size(); ++i)
        won << (i ? json ? "," : " " : "") << r.gamesWon[i];
    // Hands that never end (abandoned at the turn limit) dominate the run
    // time; this rate counts the finished hands over the time spent in them.
    const double fhps = r.finishedSeconds > 0 ? r.finishedHands / r.finishedSeconds : 0.0;
    const bool cpu = !r.turnCpuMs.empty();
    const double cpuP99 = percentile(r.turnCpuMs, 0.99);
    const double cpuP999 = percentile(r.turnCpuMs, 0.999);
    const double cpuMax = cpu ? *std::max_element(r.turnCpuMs.begin(), r.turnCpuMs.end()) : 0.0;
    char extra[256];
    char buf[1280];
    if (json) {
        int n = std::snprintf(extra, sizeof extra,
                              ",\"finished_hands\":%d,\"finished_hands_per_second\":%.1f,"
                              "\"check_seconds\":%.3f",
                              r.finishedHands, fhps, r.checkSeconds);
        // Replay commands hold only names, digits, spaces and "-=".
        if (cpu && n > 0 && static_cast<size_t>(n) < sizeof extra)
            std::snprintf(extra + n, sizeof extra - static_cast<size_t>(n),
                          ",\"turn_cpu_ms_p99\":%.4f,\"turn_cpu_ms_p999\":%.4f,"
                          "\"turn_cpu_ms_max\":%.4f",
                          cpuP99, cpuP999, cpuMax);
        // The JSON object is left open here; the parts below add more fields and close it with
        // "]}".
        std::snprintf(
            buf, sizeof buf,
            "{\"variant\":%d,\"players\":%d,\"seed\":%llu,\"hands\":%d,\"games\":%d,\"turns\":%lld,"
            "\"seconds\":%.3f,\"hands_per_second\":%.1f,\"turn_ms_p50\":%.4f,\"turn_ms_p99\":%.4f,"
            "\"turn_ms_max\":%.4f,\"invariant_violations\":%lld,\"invalid_melds\":%lld,"
            "\"unfinished_hands\":%d,\"frozen_hands\":%d,\"stock_outs\":%d,\"knocks\":%d,"
            "\"games_won\":[%s]%s",
            r.variant, r.players, static_cast<unsigned long long>(r.seed), r.hands, r.games,
            r.turns, r.seconds, hps, p50, p99, mx, r.invariantViolations, r.invalidMelds,
            r.unfinishedHands, r.frozenHands, r.stockOuts, r.knocks, won.str().c_str(), extra);
    } else {
        int n = std::snprintf(extra, sizeof extra,
                              "; finished hands %d (%.1f finished hands/s); checks %.3f s",
                              r.finishedHands, fhps, r.checkSeconds);
        if (cpu && n > 0 && static_cast<size_t>(n) < sizeof extra)
            std::snprintf(extra + n, sizeof extra - static_cast<size_t>(n),
                          "; turn cpu ms p99 %.4f p99.9 %.4f max %.4f", cpuP99, cpuP999, cpuMax);
        std::snprintf(
            buf, sizeof buf,
            "variant %d (%s), %d players, seed %llu: %d hands, %d games, %lld turns in %.3f s "
            "(%.1f hands/s); turn ms p50 %.4f p99 %.4f max %.4f; invariant violations %lld, "
            "invalid "
            "melds %lld, unfinished hands %d, frozen hands %d, stock-outs %d, knocks %d; games won "
            "%s%s",
            r.variant, std::string(variantNames[static_cast<size_t>(r.variant)]).c_str(), r.players,
            static_cast<unsigned long long>(r.seed), r.hands, r.games, r.turns, r.seconds, hps, p50,
            p99, mx, r.invariantViolations, r.invalidMelds, r.unfinishedHands, r.frozenHands,
            r.stockOuts, r.knocks, won.str().c_str(), extra);
    }
    std::cout << buf;
    if (r.handTurns) {
        // Formats indexes 1 to 4 as "1:12 2:30 3:0 4:0" in text, or as "\"1\":12,\"2\":30,..." in
        // JSON.
        const auto byPacks = [&](const std::array<int, 5>& turns) {
            std::string text;
            for (size_t packs = 1; packs <= 4; ++packs)
                text += (packs > 1 ? json ? "," : " " : "") + std::string(json ? "\"" : "") +
                        std::to_string(packs) + (json ? "\":" : ":") + std::to_string(turns[packs]);
            return text;
        };
        if (json)
            std::cout << ",\"longest_finished_hand_turns\":{" << byPacks(r.longestFinished)
                      << "},\"longest_frozen_hand_turns\":{" << byPacks(r.longestFrozen) << "}";
        else
            std::cout << "; longest hand in turns by packs: finished " << byPacks(r.longestFinished)
                      << ", frozen " << byPacks(r.longestFrozen);
    }
    // failed_hands and the closing brace are always written in JSON mode, so every JSON line is a
    // complete object.
    if (json) {
        std::cout << ",\"random_rules\":" << (r.randomRules ? "true" : "false")
                  << ",\"failed_hands\":[";
        for (size_t i = 0; i < r.failedHands.size(); ++i)
            std::cout << (i ? "," : "") << '"' << r.failedHands[i] << '"';
        std::cout << "]}";
    } else if (r.randomRules) {
        std::cout << "; rules drawn at random for each hand";
    }
    // std::endl also flushes, so each run's line appears before the next variant starts.
    std::cout << std::endl;
}

}  // namespace

// Exits with 1 when any check failed, 0 otherwise; usageError exits with 2 and playGame with 3
// when there are no computer players.
int main(int argc, char** argv) {
    const Options o = parseOptions(argc, argv);
    // The seed is printed with each run, so a clock-seeded run can be played again with --seed.
    const std::uint64_t seed = o.seed ? *o.seed : Random::clockSeed();
    std::vector<int> variants;
    if (o.allVariants)
        for (int v = 0; v < kVariantCount; ++v) variants.push_back(v);
    else
        variants.push_back(o.variant.value_or(0));

    // A seat given must be at the table (under random rules a game with
    // fewer players simply leaves it out).
    if (!o.randomRules)
        for (int v : variants) {
            // The player count comes from the fully applied rules, so --players and --set players
            // are taken into account.
            const int players = rulesFor(o, v).players;
            for (int n = players + 1; n <= 6; ++n)
                if (o.seatStyles[static_cast<size_t>(n)])
                    usageError("seat " + std::to_string(n) + " is not at the table: " +
                               std::string(variantNames[static_cast<size_t>(v)]) + " has " +
                               std::to_string(players) + " players");
        }

    long long failures = 0;
    // The duplicate path prints its own report and returns, so --repeat and print are never used
    // on it.
    if (o.duplicate) {
        for (int v : variants) {
            DuplicateSetup setup;
            setup.variant = v;
            setup.rules = rulesFor(o, v);
            setup.deals = o.deals;
            setup.seed = seed;
            setup.turnLimit = kAbandonAfterTurns;
            // A seat without --seat takes the classic style of the rules' play style.
            for (int p = 1; p <= setup.rules.players; ++p)
                setup.seatStyles.push_back(o.seatStyles[static_cast<size_t>(p)].value_or(
                    classicSeatStyle(setup.rules.playStyle)));
            const DuplicateResult r = playDuplicate(setup);
            std::cout << describeDuplicate(setup, r, o.json) << std::flush;
            failures += r.invariantViolations + r.invalidMelds + r.unfinishedHands;
        }
        return failures != 0 ? 1 : 0;
    }
    for (int v : variants) {
        // Counts such as hands, turns and faults come from this first run only; the repetitions
        // only lower the times.
        RunResult r = run(o, v, seed);
        // The same seed plays the same games: every repetition has the same
        // turns, and the fastest time of each turn leaves out the moments
        // the machine was busy with other work.
        for (int k = 1; k < o.repeat; ++k) {
            const RunResult again = run(o, v, seed);
            // A repetition with a different number of turns cannot be paired turn by turn, so
            // merging stops and the minima taken so far are kept.
            if (again.turnMs.size() != r.turnMs.size()) {
                std::cerr << "rummy-sim: a repetition played other games (seed " << seed << ")\n";
                break;
            }
            for (size_t t = 0; t < r.turnMs.size(); ++t)
                r.turnMs[t] = std::min(r.turnMs[t], again.turnMs[t]);
            // Bounded by both lengths, since the CPU times are only filled with --cpu-times.
            for (size_t t = 0; t < r.turnCpuMs.size() && t < again.turnCpuMs.size(); ++t)
                r.turnCpuMs[t] = std::min(r.turnCpuMs[t], again.turnCpuMs[t]);
            r.seconds = std::min(r.seconds, again.seconds);
            r.finishedSeconds = std::min(r.finishedSeconds, again.finishedSeconds);
            r.checkSeconds = std::min(r.checkSeconds, again.checkSeconds);
        }
        print(r, o.json);
        // Every failing check of every variant adds to this sum; any nonzero total makes the exit
        // status 1.
        failures += r.invariantViolations + r.invalidMelds + r.unfinishedHands;
    }
    return failures != 0 ? 1 : 0;
}
