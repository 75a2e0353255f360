/*
 * Scores a finished hand in two steps: computeHandScore reads the state and rules without changing
 * them and returns a HandScore, and applyHandScore then writes that result into the state. The
 * points method chooses the scoring path, and each path fills per-player meld points, hand points
 * and change. A doubling, from the spade upcard or a rummy, sets the factor to 2. applyHandScore
 * always sets the next dealer, but touches the score history only when some change is nonzero.
 * valueScoredMelds calls meldPoints again, for the same players the hand counted.
 */
#include "engine/hand_score.h"

#include <string>
#include <vector>

#include "melds/meld_table.h"

namespace rummy {

namespace {

// A rummy means that player n melded on exactly one turn and ended the hand with no cards.
bool wentRummy(const GameState& s, int n) {
    return s.meldTurns[static_cast<size_t>(n)] == 1 && s.cardsInHand(n) == 0;
}

// The spade check comes first; a hand that qualifies for both doublings still doubles only once.
ScoreDoubling doublingOf(const GameState& s, const RuleSettings& r, int n) {
    if (r.spadesDouble != 0 && s.firstUpcardSpade == kUpcardWasSpade) return ScoreDoubling::Spade;
    if (r.doubleForRummy != 0 && wentRummy(s, n)) return ScoreDoubling::Rummy;
    return ScoreDoubling::None;
}

// Under the two gin variants the winner, or the lowest knock hand, deals next; otherwise the deal
// passes to the next seat.
bool dealerIsLowest(const RuleSettings& r) {
    return r.gameVariant == kVariantGin || r.gameVariant == kVariantOklahomaGin;
}

// Counting meld points values the wild cards of a meld it counts; the copy
// keeps the state as it is while counting in the same order.
int meldPointsOf(std::vector<std::string>& melds, int meldCount, const RuleSettings& r, int p) {
    int m = 0;
    // Meld entries start at index 1. The loop stops at meldCount or at the vector's end, whichever
    // comes first.
    for (int k = 1; k <= meldCount && static_cast<std::size_t>(k) < melds.size(); ++k)
        m += meldPointsString(melds[static_cast<std::size_t>(k)], r, p);
    return m;
}

// The players whose meld points a hand counts, in the order they are counted.
template <typename F>
void forCountedMelds(const HandScore& score, int players, F f) {
    // MeldsCollected counts only the winner, and nobody once the stock ran out. MeldsAndHands
    // counts players 1..players in order. The other kinds count no one.
    if (score.kind == HandScoreKind::MeldsCollected && !score.stockRanOut)
        f(score.winner);
    else if (score.kind == HandScoreKind::MeldsAndHands)
        for (int i = 1; i <= players; ++i) f(i);
}

}  // namespace

// Copies from the bottom entry upward, so each entry is read before it is overwritten.
void pushScoreHistory(GameState& s) {
    for (int p = 1; p <= s.players; ++p)
        for (int e = kScoreHistoryEntries; e >= 2; --e)
            s.scoreHistory(e, p) = s.scoreHistory(e - 1, p);
}

// Checks all seven entries, index 0 included.
bool HandScore::changesTotals() const {
    for (const PlayerHandScore& p : players)
        if (p.change != 0) return true;
    return false;
}

HandScore computeHandScore(const GameState& s, const RuleSettings& r, int n) {
    HandScore out;
    const int players = s.players;
    const bool stockOut = s.stockRanOut;
    out.winner = n;
    out.stockRanOut = stockOut;
    // The deal rotates by seat: with 4 players, dealer 4 gives 1 and dealer 2 gives 3.
    out.nextDealer = dealerIsLowest(r) ? n : s.dealer % players + 1;
    out.doubling = doublingOf(s, r, n);
    out.factor = out.doubling == ScoreDoubling::None ? 1 : 2;
    const int factor = out.factor;
    auto at = [&](int p) -> PlayerHandScore& { return out.players[static_cast<size_t>(p)]; };
    // Scoring works on a copy of the meld table, because meldPointsOf takes a non-const reference
    // while the state here is const.
    std::vector<std::string> melds = s.meldTable;

    switch (r.pointsMethod) {
        case kPointsFromMelds:
            out.kind = HandScoreKind::MeldsCollected;
            if (!stockOut) {
                const long long m =
                    static_cast<long long>(meldPointsOf(melds, s.meldCount, r, n)) * factor;
                at(n).meldPoints = m;
                // The winner collects the meld points once from each opponent: 30 points doubled
                // to 60, with 4 players, gives +180.
                at(n).change += m * (players - 1);
            }
            break;
        case kPointsMeldsAndOpponents:
        case kPointsMeldsLessRemaining: {
            out.kind = HandScoreKind::MeldsAndHands;
            long long opponents = 0;
            for (int i = 1; i <= players; ++i) {
                const long long m =
                    static_cast<long long>(meldPointsOf(melds, s.meldCount, r, i)) * factor;
                const long long rest = handPoints(s, r, i);
                at(i).meldPoints = m;
                at(i).handPoints = rest;
                at(i).change += m;
                // Under MeldsLessRemaining each player's own undoubled hand is subtracted.
                // Otherwise the opponents' hands are summed for the winner: melds 20/10/0 and
                // hands 5/8/12 with winner 1 give player 1 a change of 20 + 8 + 12 = 40.
                if (r.pointsMethod == kPointsMeldsLessRemaining)
                    at(i).change -= rest;
                else if (i != n)
                    opponents += rest;
            }
            // When the stock ran out, the winner keeps only their own meld points.
            if (!stockOut) at(n).change += opponents;
            break;
        }
        default:  // kPointsFromOpponents, kPointsOpponentsLose: the opposition's remaining cards
            if (stockOut) {
                out.kind = HandScoreKind::NothingAllocated;
                break;
            }
            if (r.knockRule != 0) {
                out.kind = HandScoreKind::Knock;
                long long sum = 0;
                // A first hand below 999 always becomes the lowest.
                long long best = 999;
                int low = 0;
                bool equal = false;
                for (int i = 1; i <= players; ++i) {
                    const long long p = static_cast<long long>(handPoints(s, r, i)) * factor;
                    at(i).handPoints = p;
                    sum += p;
                    if (p < best) {
                        best = p;
                        low = i;
                        equal = false;
                    } else if (p == best) {
                        equal = true;
                        if (low == s.knocker) low = i;
                    }
                }
                out.undercut = low != s.knocker;
                out.bonus =
                    (out.undercut ? (r.undercut10 != 0 ? 10 : 25) : (r.knockWin20 != 0 ? 20 : 25)) *
                    factor;
                out.lowest = low;
                out.lowestEqual = equal;
                // The lowest hand gains the other hands' total, minus its own, plus the bonus.
                // With hands 10, 30 and 40 and a bonus of 25, player 1 gets 80 + 25 - 20 = 85.
                at(low).change += sum + out.bonus - 2 * at(low).handPoints;
                if (dealerIsLowest(r)) out.nextDealer = low;
            } else {
                out.kind = HandScoreKind::GoneOut;
                long long sum = 0;
                for (int i = 1; i <= players; ++i) {
                    const long long p = static_cast<long long>(handPoints(s, r, i)) * factor;
                    at(i).handPoints = p;
                    sum += p;
                }
                // The sum includes the winner's own hand points.
                at(n).change += sum;
            }
            break;
    }

    // Added on top of the winner's gain: each opponent also loses their undoubled hand points.
    if (r.pointsMethod == kPointsOpponentsLose && !stockOut)
        for (int i = 1; i <= players; ++i)
            if (i != n) at(i).change -= handPoints(s, r, i);
    return out;
}

// The dealer is set even when the hand changes no total.
void applyHandScore(GameState& s, const HandScore& score) {
    s.dealer = score.nextDealer;
    if (!score.changesTotals()) return;
    // History is pushed only if some player already has a nonzero entry 1. The first scoring hand
    // of a game writes straight into entry 1 without shifting.
    bool allZero = true;
    for (int i = 1; i <= s.players; ++i)
        if (s.scoreHistory(1, i) != 0) allZero = false;
    if (!allZero) pushScoreHistory(s);
    for (int i = 1; i <= s.players; ++i) {
        int& total = s.scoreHistory(1, i);
        total = static_cast<int>(total + score.players[static_cast<size_t>(i)].change);
    }
}

void valueScoredMelds(GameState& s, const RuleSettings& r, const HandScore& score) {
    // The point values are discarded; the calls are made for their effect on the melds, once per
    // counted player and meld.
    forCountedMelds(score, s.players, [&](int p) {
        for (int k = 1; k <= s.meldCount; ++k) meldPoints(s, r, k, p);
    });
}

}  // namespace rummy
