/*
 * Runs duplicate matches between play styles and reports them with 95 % intervals. playDuplicate
 * seeds each deal from setup.seed and plays it once per rotation of the styles over the seats.
 * playOneGame drives a headless Game through hands whose deals are seeded from the game seed and
 * hand number, so every rotation gets the same cards. Its afterTurn hook counts turns, invariant
 * violations and newly invalid melds, and keeps a snapshot of the state. After each scored hand
 * the score is worked out again, and per-seat figures are folded into per-style tallies.
 * describeDuplicate formats the tallies as text or JSON.
 */
#include "app/rummy_sim_table.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "core/deal.h"
#include "core/game_phase.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "engine/game.h"
#include "engine/hand_score.h"
#include "engine/invariants.h"
#include "port/table_port.h"

namespace rummy {

namespace {

// Hands after which a game that no player has won yet is given up.
constexpr int kHandsPerGameLimit = 200;

// Scrambles seed and n into one 64-bit value, so each deal number or hand number gets a seed
// unrelated to its neighbours while staying reproducible from the same inputs.
std::uint64_t mix(std::uint64_t seed, std::uint64_t n) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * n;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Figures for one seat over one game. pointsSq is kept alongside points so meanOf can derive a
// variance later without storing each hand.
struct SeatFigures {
    long long won = 0;
    long long hands = 0;
    double points = 0;
    double pointsSq = 0;
    long long goneOut = 0;
    long long knocks = 0;
    long long undercuts = 0;
};

// Plays one game of the deal `gameSeed` with these styles by seat. Returns
// false when the game did not finish.
bool playOneGame(const DuplicateSetup& setup, const std::vector<SeatStyle>& styles,
                 std::uint64_t gameSeed, std::vector<SeatFigures>& bySeat, DuplicateResult& res) {
    // A fresh Settings copies only the rules. sizeTables gets no save callback, so any pack
    // increase it makes applies to this game alone and its message goes to quiet.
    Settings settings;
    settings.rules = setup.rules;
    GameState state(gameSeed);
    SilentMessages quiet;
    sizeTables(state, settings, quiet, nullptr);
    seatPlayerNames(state, settings);
    const int players = state.players;

    HeadlessTable table;
    table.prefs = settings.prefs;
    table.keepGlides = false;
    Game game(state, settings, table);
    game.autoplay = true;
    game.turnLimit = setup.turnLimit;
    // seats owns the players while game.seats, indexed by player number 1..players, holds raw
    // pointers to them. Both live until this function returns.
    std::vector<std::unique_ptr<SeatPlayer>> seats;
    for (int p = 1; p <= players; ++p) {
        seats.push_back(makeSeatPlayer(styles[static_cast<size_t>(p - 1)]));
        game.seats[static_cast<size_t>(p)] = seats.back().get();
    }

    // A separate state built from the same rules gives the full deck, which checkInvariants
    // compares each turn's cards against.
    GameState deckOnly;
    deckOnly.totalCards = state.totalCards;
    deckOnly.deck.assign(static_cast<size_t>(state.totalCards) + 1, 0);
    buildDeck(deckOnly, settings.rules);
    const std::vector<std::int16_t> builtDeck = deckOnly.deck;

    // The dealer is drawn from the game's rng before any per-hand reseeding.
    state.dealer = state.rng.below(players);
    state.roundNumber = 1;
    state.gamePhase = kPhasePlaying;

    MeldCheckMemo memo;
    int invalidBefore = 0;
    GameState lastTurn;  // the state after the latest turn: what the hand is scored on
    // Runs after each turn. Invalid melds count only increases over the previous turn, so a meld
    // that stays invalid is charged once per hand.
    game.afterTurn = [&](Game& g) {
        ++res.turns;
        res.invariantViolations +=
            static_cast<long long>(checkInvariants(g.state, g.rules(), &builtDeck).size());
        const int invalidNow = countInvalidMelds(g.state, g.rules(), nullptr, &memo);
        if (invalidNow > invalidBefore) res.invalidMelds += invalidNow - invalidBefore;
        invalidBefore = invalidNow;
        // A full copy each turn keeps the table as it stood before the hand's end changed it.
        lastTurn = g.state;
    };

    for (int hand = 1; hand <= kHandsPerGameLimit; ++hand) {
        // The same cards for every rotation: each hand's deal has its own seed.
        state.rng.reseed(mix(gameSeed, static_cast<std::uint64_t>(hand)));
        // Resets the invalid-meld baseline so one hand's count does not carry into the next.
        invalidBefore = 0;
        // A copy of the win counters. A change after playHand is how the end of the game is
        // detected.
        const auto wonBefore = settings.gamesWon;
        const HandOutcome outcome = playHand(game);
        ++res.hands;
        if (outcome == HandOutcome::Unfinished) {
            ++res.unfinishedHands;
            return false;
        }
        // Any outcome other than Scored or Unfinished also ends the game as unfinished, but is not
        // counted as an unfinished hand.
        if (outcome != HandOutcome::Scored) return false;
        // The hand's figures, worked out again on the table it was scored on.
        GameState scored = state.stockRanOut ? state : lastTurn;
        // Copies the current flag onto the snapshot, so computeHandScore sees how the hand
        // actually ended.
        scored.stockRanOut = state.stockRanOut;
        // When the stock ran out, the current player scores. Otherwise the knocker scores if there
        // is one, else the player of the last turn.
        int scorer = state.currentPlayer;
        if (!state.stockRanOut)
            scorer = scored.knocker != 0 ? scored.knocker : scored.currentPlayer;
        const HandScore score = computeHandScore(scored, setup.rules, scorer);
        for (int p = 1; p <= players; ++p) {
            SeatFigures& f = bySeat[static_cast<size_t>(p - 1)];
            const double change = static_cast<double>(score.players[static_cast<size_t>(p)].change);
            ++f.hands;
            f.points += change;
            f.pointsSq += change * change;
            // Going out means the scoring seat ended with no cards. A knock means the knocker
            // still held cards.
            if (!state.stockRanOut && scorer == p && scored.cardsInHand(p) == 0) ++f.goneOut;
            if (!state.stockRanOut && scored.knocker == p && scored.cardsInHand(p) > 0) ++f.knocks;
            if (score.undercut && score.lowest == p) ++f.undercuts;
        }
        if (settings.gamesWon != wonBefore) {
            for (int p = 1; p <= players; ++p) {
                // Each seat's counter in gamesWon sits at its player number, except the last
                // seat's, which is read from index 6.
                const size_t index = static_cast<size_t>(p == players ? 6 : p);
                if (settings.gamesWon[index] != wonBefore[index])
                    ++bySeat[static_cast<size_t>(p - 1)].won;
            }
            return true;
        }
    }
    // kHandsPerGameLimit hands passed with no winner, so the game is counted as unfinished.
    return false;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

struct Mean {
    double mean = 0;
    Interval ci;
};

// Mean and a normal 95 % interval using the sample variance with n - 1; the max with 0 absorbs
// rounding. Example: sum 10, sumSq 30, n 5 gives mean 2, var 2.5 and half-width 1.96·√0.5 ≈ 1.39.
// With n = 1 the interval collapses to the mean; with n ≤ 0 everything stays 0.
Mean meanOf(double sum, double sumSq, long long n) {
    Mean m;
    if (n <= 0) return m;
    const double nn = static_cast<double>(n);
    m.mean = sum / nn;
    const double var = n > 1 ? std::max(0.0, (sumSq - sum * sum / nn) / (nn - 1)) : 0.0;
    const double half = 1.96 * std::sqrt(var / nn);
    m.ci = {m.mean - half, m.mean + half};
    return m;
}

}  // namespace

// Wilson score interval, clamped to [0, 1]; with n ≤ 0 it is the whole of [0, 1]. Example: 5 of 10
// gives p 0.5, denom 1.384, centre 0.5, half ≈ 0.263, so about [0.237, 0.763].
Interval proportionInterval(long long hits, long long n) {
    if (n <= 0) return {0, 1};
    const double z = 1.96;
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(hits) / nn;
    const double denom = 1 + z * z / nn;
    const double centre = (p + z * z / (2 * nn)) / denom;
    const double half = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / denom;
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

DuplicateResult playDuplicate(const DuplicateSetup& setup) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    DuplicateResult res;
    const int players = static_cast<int>(setup.seatStyles.size());
    // Builds one tally per distinct style, with seats counting how many seats that style holds in
    // every rotation.
    for (SeatStyle style : setup.seatStyles) {
        bool found = false;
        for (StyleTally& t : res.styles)
            if (t.style == style) {
                ++t.seats;
                found = true;
            }
        if (!found) res.styles.push_back(StyleTally{style, 1});
    }
    auto tallyOf = [&](SeatStyle style) -> StyleTally& {
        for (StyleTally& t : res.styles)
            if (t.style == style) return t;
        return res.styles.front();
    };
    for (int deal = 1; deal <= setup.deals; ++deal) {
        // Every rotation of a deal uses the same gameSeed, which is what makes the games
        // duplicates.
        const std::uint64_t gameSeed = mix(setup.seed, static_cast<std::uint64_t>(deal));
        for (int rotation = 0; rotation < players; ++rotation) {
            std::vector<SeatStyle> styles(static_cast<size_t>(players));
            // Seat p takes style (p + rotation) mod players. With styles A, B, C, rotation 1 seats
            // B, C, A, so each style sits in each seat once per deal.
            for (int p = 0; p < players; ++p)
                styles[static_cast<size_t>(p)] =
                    setup.seatStyles[static_cast<size_t>((p + rotation) % players)];
            std::vector<SeatFigures> bySeat(static_cast<size_t>(players));
            const bool finished = playOneGame(setup, styles, gameSeed, bySeat, res);
            if (finished)
                ++res.games;
            else
                ++res.unfinishedGames;
            // Hands and points from unfinished games are still added, but games only counts
            // finished ones, so won rates are taken over finished seat-games.
            for (int p = 0; p < players; ++p) {
                const SeatFigures& f = bySeat[static_cast<size_t>(p)];
                StyleTally& t = tallyOf(styles[static_cast<size_t>(p)]);
                if (finished) ++t.games;
                t.won += f.won;
                t.hands += f.hands;
                t.points += f.points;
                t.pointsSq += f.pointsSq;
                t.goneOut += f.goneOut;
                t.knocks += f.knocks;
                t.undercuts += f.undercuts;
            }
        }
    }
    res.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return res;
}

std::string describeDuplicate(const DuplicateSetup& setup, const DuplicateResult& r, bool json) {
    std::ostringstream out;
    const int players = static_cast<int>(setup.seatStyles.size());
    bool knocking = false;
    // Knock and undercut figures show in the text only if some style recorded any. JSON always
    // includes them.
    for (const StyleTally& t : r.styles) knocking = knocking || t.knocks > 0 || t.undercuts > 0;
    auto pct = [](double v) { return fixed(100 * v, 1); };
    if (json) {
        out << "{\"mode\":\"duplicate\",\"variant\":" << setup.variant << ",\"players\":" << players
            << ",\"seed\":" << setup.seed << ",\"deals\":" << setup.deals
            << ",\"rotations\":" << players << ",\"games\":" << r.games
            << ",\"unfinished_games\":" << r.unfinishedGames << ",\"hands\":" << r.hands
            << ",\"turns\":" << r.turns << ",\"seconds\":" << fixed(r.seconds, 3)
            << ",\"invariant_violations\":" << r.invariantViolations
            << ",\"invalid_melds\":" << r.invalidMelds
            << ",\"unfinished_hands\":" << r.unfinishedHands << ",\"styles\":[";
        for (size_t i = 0; i < r.styles.size(); ++i) {
            const StyleTally& t = r.styles[i];
            const long long seatGames = t.games;
            const Interval won = proportionInterval(t.won, seatGames);
            const Mean pts = meanOf(t.points, t.pointsSq, t.hands);
            auto rate = [&](const char* name, long long hits, long long n) {
                const Interval ci = proportionInterval(hits, n);
                out << ",\"" << name << "\":" << hits << ",\"" << name
                    << "_rate\":" << fixed(n > 0 ? static_cast<double>(hits) / n : 0.0, 5) << ",\""
                    << name << "_ci\":[" << fixed(ci.low, 5) << "," << fixed(ci.high, 5) << "]";
            };
            out << (i ? "," : "") << "{\"style\":\"" << seatStyleName(t.style)
                << "\",\"seats\":" << t.seats << ",\"games\":" << seatGames
                << ",\"parity\":" << fixed(1.0 / players, 5) << ",\"hands\":" << t.hands;
            out << ",\"won\":" << t.won << ",\"won_rate\":"
                << fixed(seatGames > 0 ? static_cast<double>(t.won) / seatGames : 0.0, 5)
                << ",\"won_ci\":[" << fixed(won.low, 5) << "," << fixed(won.high, 5) << "]";
            out << ",\"points_per_hand\":" << fixed(pts.mean, 3) << ",\"points_ci\":["
                << fixed(pts.ci.low, 3) << "," << fixed(pts.ci.high, 3) << "]";
            rate("gone_out", t.goneOut, t.hands);
            rate("knocks", t.knocks, t.hands);
            rate("undercuts", t.undercuts, t.hands);
            out << "}";
        }
        out << "]}\n";
        return out.str();
    }
    // variantNames is indexed directly by setup.variant.
    out << "duplicate: variant " << setup.variant << " ("
        << variantNames[static_cast<size_t>(setup.variant)] << "), " << players << " players, seed "
        << setup.seed << ": " << setup.deals << " deals x " << players << " rotations, " << r.games
        << " games finished (" << r.unfinishedGames << " not), " << r.hands << " hands, " << r.turns
        << " turns in " << fixed(r.seconds, 1) << " s; invariant violations "
        << r.invariantViolations << ", invalid melds " << r.invalidMelds << ", unfinished hands "
        << r.unfinishedHands << "\n";
    out << "per seat, 95 % intervals; parity for games won is " << pct(1.0 / players) << " %\n";
    for (const StyleTally& t : r.styles) {
        const Interval won = proportionInterval(t.won, t.games);
        const Mean pts = meanOf(t.points, t.pointsSq, t.hands);
        const Interval out1 = proportionInterval(t.goneOut, t.hands);
        out << "  " << seatStyleName(t.style) << " (" << t.seats << " seat"
            << (t.seats == 1 ? "" : "s") << "): games won " << t.won << " of " << t.games << " = "
            << pct(t.games > 0 ? static_cast<double>(t.won) / t.games : 0.0) << " % ["
            << pct(won.low) << ", " << pct(won.high) << "]; points per hand " << fixed(pts.mean, 2)
            << " [" << fixed(pts.ci.low, 2) << ", " << fixed(pts.ci.high, 2) << "]; hands gone out "
            << pct(t.hands > 0 ? static_cast<double>(t.goneOut) / t.hands : 0.0) << " % ["
            << pct(out1.low) << ", " << pct(out1.high) << "]";
        if (knocking) {
            const Interval k = proportionInterval(t.knocks, t.hands);
            const Interval u = proportionInterval(t.undercuts, t.hands);
            out << "; knocks " << pct(t.hands > 0 ? static_cast<double>(t.knocks) / t.hands : 0.0)
                << " % [" << pct(k.low) << ", " << pct(k.high) << "]; undercuts "
                << pct(t.hands > 0 ? static_cast<double>(t.undercuts) / t.hands : 0.0) << " % ["
                << pct(u.low) << ", " << pct(u.high) << "]";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace rummy
