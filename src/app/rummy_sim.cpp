// rummy-sim: plays whole games headless with computer players in every seat
// (the human seat under autoplay), checks the game after every turn and
// prints reproducible figures.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/invariants.h"
#include "engine/seat_player.h"
#include "engine/table_port.h"
#include "players/computer_player.h"

namespace {

using namespace rummy;

// The computer player of one seat. Plugging in the real computer players is
// this one line.
std::unique_ptr<SeatPlayer> makeComputerPlayer() {
    return std::make_unique<ComputerSeat>();
}

constexpr int kTurnLimit = 5000;

struct Options {
    std::optional<int> variant;
    std::optional<int> players;
    std::optional<int> style;
    std::vector<std::pair<const RuleField*, int>> sets;
    int hands = 100;
    std::optional<int> games;
    std::optional<std::uint64_t> seed;
    bool allVariants = false;
    bool json = false;
    bool trace = false;
};

struct RunResult {
    int variant = 0;
    int players = 0;
    std::uint64_t seed = 0;
    int hands = 0;
    int games = 0;
    long long turns = 0;
    double seconds = 0;
    std::vector<double> turnMs;
    long long invariantViolations = 0;
    long long invalidMelds = 0;
    int unfinishedHands = 0;
    int stockOuts = 0;
    int knocks = 0;
    std::vector<int> gamesWon;  // by player number
};

[[noreturn]] void usageError(const std::string& message) {
    std::cerr << "rummy-sim: " << message << "\n"
              << "usage: rummy-sim [--variant N] [--players P] [--style S] [--set NAME=VALUE]...\n"
              << "                 [--hands H | --games G] [--seed X] [--all-variants] [--json] "
                 "[--trace]\n";
    std::exit(2);
}

template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

int intArg(std::string_view option, const char* value, int low, int high) {
    int v = 0;
    if (!parseNumber(std::string_view(value), v) || v < low || v > high)
        usageError(std::string(option) + " needs a whole number from " + std::to_string(low) +
                   " to " + std::to_string(high) + ", not \"" + value + "\"");
    return v;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    bool handsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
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
            const RuleField* field = findRuleField(kv.substr(0, eq));
            if (field == nullptr)
                usageError("no rule named \"" + std::string(kv.substr(0, eq)) + "\"");
            const std::string v(kv.substr(eq + 1));
            o.sets.push_back({field, intArg(field->name, v.c_str(), field->low, field->high)});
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
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--help" || a == "-h") {
            usageError("plays headless games and checks them");
        } else {
            usageError("unknown argument \"" + std::string(a) + "\"");
        }
    }
    if (handsGiven && o.games) usageError("give --hands or --games, not both");
    if (o.allVariants && o.variant) usageError("give --variant or --all-variants, not both");
    return o;
}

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

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    const size_t k = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

RunResult run(const Options& o, int variant, std::uint64_t seed) {
    using Clock = std::chrono::steady_clock;
    RunResult res;
    res.variant = variant;
    res.seed = seed;

    Settings settings;
    settings.rules = rulesFor(o, variant);
    GameState state(seed);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, nullptr);
    seatPlayerNames(state, settings);
    res.players = state.players;

    HeadlessTable table;
    table.prefs = settings.prefs;
    Game game(state, settings, table);
    game.autoplay = true;
    game.turnLimit = kTurnLimit;
    std::vector<std::unique_ptr<SeatPlayer>> seats;
    for (int p = 1; p <= state.players; ++p) {
        seats.push_back(makeComputerPlayer());
        if (!seats.back()) {
            std::cerr
                << "rummy-sim: the computer players are not built into this program yet (seed "
                << seed << ")\n";
            std::exit(3);
        }
        game.seats[static_cast<size_t>(p)] = seats.back().get();
    }

    state.dealer = state.rng.below(state.players);
    state.roundNumber = 1;
    state.gamePhase = 0;

    Clock::time_point turnBegan;
    int hand = 0;
    int lastKnocker = 0;
    int tracedMoves = 0;
    game.beforeTurn = [&](Game&) { turnBegan = Clock::now(); };
    game.afterTurn = [&](Game& g) {
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - turnBegan).count();
        res.turnMs.push_back(ms);
        ++res.turns;
        const GameState& s = g.state;
        for (const std::string& fault : checkInvariants(s, g.rules())) {
            ++res.invariantViolations;
            std::cerr << "rummy-sim: invariant violation: seed " << seed << ", variant " << variant
                      << ", hand " << hand << ", turn " << g.turnsThisHand << ": " << fault << "\n";
        }
        res.invalidMelds += countInvalidMelds(s, g.rules());
        if (s.knocker != 0 && lastKnocker == 0 && s.cardsInHand(s.knocker) > 0) ++res.knocks;
        lastKnocker = s.knocker;
        if (o.trace) {
            std::cout << "hand " << hand << " turn " << g.turnsThisHand << " player "
                      << s.currentPlayer << ": stock " << s.stockCount << ", pile "
                      << (s.totalCards + 1 - s.discardTop) << ", melds " << s.meldCount
                      << ", knocker " << s.knocker << ", hands";
            for (int p = 1; p <= s.players; ++p) std::cout << " " << s.cardsInHand(p);
            std::cout << "\n";
            if (s.cardsPlayedCounter < tracedMoves) tracedMoves = 0;
            for (int i = tracedMoves + 1; i <= s.cardsPlayedCounter; ++i) {
                const MoveEntry& e = s.moveHistory[static_cast<size_t>(i)];
                std::cout << "hand " << hand << " turn " << g.turnsThisHand << " player "
                          << s.currentPlayer << ": card " << e.control << " from " << e.source
                          << " to " << e.destination << " at " << e.x << "," << e.y << "\n";
            }
            tracedMoves = s.cardsPlayedCounter;
        }
    };

    auto gamesTotal = [&]() {
        int n = 0;
        for (int v : settings.gamesWon) n += v;
        return n;
    };
    const auto started = Clock::now();
    const int handCap = o.games ? std::max(1000000, *o.games * 1000) : o.hands;
    while (hand < handCap && (!o.games || res.games < *o.games)) {
        ++hand;
        lastKnocker = 0;
        tracedMoves = 0;
        const int wonBefore = gamesTotal();
        const HandOutcome outcome = playHand(game);
        ++res.hands;
        if (outcome == HandOutcome::Unfinished) {
            ++res.unfinishedHands;
            std::cerr << "rummy-sim: hand abandoned after " << game.turnsThisHand << " turns: seed "
                      << seed << ", variant " << variant << ", hand " << hand << "\n";
        }
        if (outcome == HandOutcome::Scored && state.stockRanOut) ++res.stockOuts;
        if (gamesTotal() != wonBefore) ++res.games;
        if (o.trace)
            std::cout << "hand " << hand << " ends: " << game.handResultTitle << " | "
                      << game.handResultText << "\n";
    }
    res.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (int p = 1; p <= state.players; ++p)
        res.gamesWon.push_back(settings.gamesWon[static_cast<size_t>(p == state.players ? 6 : p)]);
    return res;
}

void print(const RunResult& r, bool json) {
    const double hps = r.seconds > 0 ? r.hands / r.seconds : 0.0;
    const double p50 = percentile(r.turnMs, 0.50);
    const double p99 = percentile(r.turnMs, 0.99);
    const double mx = r.turnMs.empty() ? 0.0 : *std::max_element(r.turnMs.begin(), r.turnMs.end());
    std::ostringstream won;
    for (size_t i = 0; i < r.gamesWon.size(); ++i)
        won << (i ? json ? "," : " " : "") << r.gamesWon[i];
    char buf[1024];
    if (json) {
        std::snprintf(
            buf, sizeof buf,
            "{\"variant\":%d,\"players\":%d,\"seed\":%llu,\"hands\":%d,\"games\":%d,\"turns\":%lld,"
            "\"seconds\":%.3f,\"hands_per_second\":%.1f,\"turn_ms_p50\":%.4f,\"turn_ms_p99\":%.4f,"
            "\"turn_ms_max\":%.4f,\"invariant_violations\":%lld,\"invalid_melds\":%lld,"
            "\"unfinished_hands\":%d,\"stock_outs\":%d,\"knocks\":%d,\"games_won\":[%s]}",
            r.variant, r.players, static_cast<unsigned long long>(r.seed), r.hands, r.games,
            r.turns, r.seconds, hps, p50, p99, mx, r.invariantViolations, r.invalidMelds,
            r.unfinishedHands, r.stockOuts, r.knocks, won.str().c_str());
    } else {
        std::snprintf(
            buf, sizeof buf,
            "variant %d (%s), %d players, seed %llu: %d hands, %d games, %lld turns in %.3f s "
            "(%.1f hands/s); turn ms p50 %.4f p99 %.4f max %.4f; invariant violations %lld, "
            "invalid "
            "melds %lld, unfinished hands %d, stock-outs %d, knocks %d; games won %s",
            r.variant, std::string(variantNames[static_cast<size_t>(r.variant)]).c_str(), r.players,
            static_cast<unsigned long long>(r.seed), r.hands, r.games, r.turns, r.seconds, hps, p50,
            p99, mx, r.invariantViolations, r.invalidMelds, r.unfinishedHands, r.stockOuts,
            r.knocks, won.str().c_str());
    }
    std::cout << buf << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parseOptions(argc, argv);
    const std::uint64_t seed = o.seed ? *o.seed : Random::clockSeed();
    std::vector<int> variants;
    if (o.allVariants)
        for (int v = 0; v < kVariantCount; ++v) variants.push_back(v);
    else
        variants.push_back(o.variant.value_or(0));

    long long violations = 0;
    for (int v : variants) {
        const RunResult r = run(o, v, seed);
        print(r, o.json);
        violations += r.invariantViolations;
    }
    return violations != 0 ? 1 : 0;
}
