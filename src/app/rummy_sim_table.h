// The strength table of rummy-sim: duplicate games between play styles.
// Each deal is played once for every rotation of the styles over the seats,
// with the same cards dealt hand after hand, so that no style gains from
// the cards or the seat it drew.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rules.h"
#include "players/seat_styles.h"

namespace rummy {

struct DuplicateSetup {
    int variant = 0;
    RuleSettings rules;
    // The style of each seat, by player number 1..rules.players (the last
    // is the human seat).
    std::vector<SeatStyle> seatStyles;
    int deals = 100;
    std::uint64_t seed = 0;
    int turnLimit = 0;
};

// What one style did over all its seats and rotations.
struct StyleTally {
    SeatStyle style = SeatStyle::Sensible;
    int seats = 0;        // seats it holds in each rotation
    long long games = 0;  // seat-games played (finished games only)
    long long won = 0;
    long long hands = 0;  // seat-hands scored
    double points = 0;    // sum of the hand score changes
    double pointsSq = 0;
    long long goneOut = 0;
    long long knocks = 0;
    long long undercuts = 0;
};

struct DuplicateResult {
    long long games = 0;  // finished games (each counts every seat once)
    long long unfinishedGames = 0;
    long long hands = 0;
    long long turns = 0;
    long long invariantViolations = 0;
    long long invalidMelds = 0;
    long long unfinishedHands = 0;
    double seconds = 0;
    std::vector<StyleTally> styles;
};

// A 95 % interval.
struct Interval {
    double low = 0;
    double high = 0;
};
// Wilson's interval for `hits` of `n`.
Interval proportionInterval(long long hits, long long n);

DuplicateResult playDuplicate(const DuplicateSetup& setup);

// The table as text lines, or as one JSON object.
std::string describeDuplicate(const DuplicateSetup& setup, const DuplicateResult& result,
                              bool json);

}  // namespace rummy
