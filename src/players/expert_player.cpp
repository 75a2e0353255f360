#include "players/expert_player.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/cards.h"
#include "core/deal.h"
#include "core/hand_slots.h"
#include "melds/meld_entry.h"
#include "players/arrangement.h"
#include "players/computer_discard.h"
#include "players/computer_draw.h"
#include "players/hand_analysis.h"

namespace rummy {

namespace {

// Samples of the unseen cards behind the discard.
constexpr int kDiscardSamples = 16;
// What a discard the next player can use costs, in points of deadwood.
constexpr double kFeedCost = 4.0;
// What each unseen card that would join a kept card to a meld is worth.
constexpr double kLiveOutWorth = 0.3;
// Weights of the deadwood now and after the next stock draw, and the charge
// for a next draw that leaves the hand unable to knock.
constexpr double kNowWeight = 0.0;
constexpr double kNextWeight = 1.0;
constexpr double kNoKnockCost = 20.0;
// Where melds go down during play the discard looks two stock draws ahead
// over this many pairs of stock cards (the same pairs for every card
// weighed), and a hand that needs the second draw pays a turn's cost.
constexpr int kTwoDrawPairs = 32;
constexpr double kTurnCost = 2.0;

// The cards of a full deck under these rules, built once per thread.
const std::vector<int>& fullDeck(const RuleSettings& rules) {
    thread_local RuleSettings builtFor;
    thread_local std::vector<int> codes;
    thread_local bool built = false;
    if (!built || !sameRules(builtFor, rules)) {
        GameState scratch;
        scratch.totalCards = rules.totalCards();
        scratch.deck.assign(static_cast<size_t>(scratch.totalCards) + 1, 0);
        buildDeck(scratch, rules);
        codes.assign(scratch.deck.begin() + 1, scratch.deck.end());
        builtFor = rules;
        built = true;
    }
    return codes;
}

// Takes one card of this code out of `cards`; false when none is there.
bool takeOut(std::vector<int>& cards, int code) {
    const auto it = std::find(cards.begin(), cards.end(), code);
    if (it == cards.end()) return false;
    cards.erase(it);
    return true;
}

std::uint64_t sampleSeed(GameState& s) {
    return static_cast<std::uint64_t>(s.rng.next() * 0x1.0p53);
}

// The hand of `player` with the card of `slot` taken out for a moment:
// the deadwood of the best arrangement of the rest (no discard to come).
int deadwoodWithout(GameState& s, const RuleSettings& rules, int player, int slot) {
    HandRowBackup backup(s, player);
    emptySlot(s, player, slot);
    const Arrangement a = evaluateArrangement(s, rules, player, false, 0);
    // The arrangement sets a discard aside; here every card left counts.
    int deadwood = a.deadwood;
    if (a.deadwood != kNoArrangement && a.discardSlot != 0 &&
        s.handRank(player, a.discardSlot) != 0)
        deadwood += cardPoints(rules, s.handRank(player, a.discardSlot));
    backup.restore();
    return deadwood;
}

// Unseen cards that would make a meld of three with two cards of the hand
// (the card in `leaving` left out), counted with their copies.
int liveOuts(const GameState& s, const RuleSettings& rules, int player, int leaving,
             const std::vector<int>& unseen) {
    // held[rank][suit]: copies in the hand; ranks 1..13, the ace also as 14.
    std::array<std::array<int, 5>, 16> held{};
    std::array<int, 16> ofRank{};
    int wild = 0;
    for (int slot = 1; slot <= s.handSlots; ++slot) {
        const int rank = s.handRank(player, slot);
        if (rank == 0 || slot == leaving) continue;
        if (isWildRank(rules, rank)) {
            ++wild;
            continue;
        }
        const int suit = s.handSuit(player, slot);
        if (suit < 1 || suit > 4 || rank > kKing) continue;
        ++held[static_cast<size_t>(rank)][static_cast<size_t>(suit)];
        ++ofRank[static_cast<size_t>(rank)];
        if (rank == kAce) ++held[14][static_cast<size_t>(suit)];
    }
    auto has = [&](int rank, int suit) {
        return rank >= 1 && rank <= 14 &&
               held[static_cast<size_t>(rank)][static_cast<size_t>(suit)] > 0;
    };
    int outs = 0;
    for (int code : unseen) {
        const int rank = codeRank(code);
        const int suit = codeSuit(code);
        if (rank < kAce || rank > kKing || suit < 1 || suit > 4) continue;
        bool joins = rules.sequencesOnly == 0 && ofRank[static_cast<size_t>(rank)] + wild >= 2 &&
                     ofRank[static_cast<size_t>(rank)] >= 1;
        for (int r : {rank, rank == kAce ? 14 : rank}) {
            if (joins) break;
            const bool below1 = has(r - 1, suit), below2 = has(r - 2, suit);
            const bool above1 = has(r + 1, suit), above2 = has(r + 2, suit);
            joins = (below1 && below2) || (below1 && above1) || (above1 && above2) ||
                    (wild > 0 && (below1 || above1 || below2 || above2));
        }
        if (joins) ++outs;
    }
    return outs;
}

// The hand after throwing the card of `slot` and drawing the next stock
// card, over every card the stock can hold (each unseen card not known to
// be held, counted with its copies): the mean deadwood of the best
// arrangement that keeps a discard, and a charge for each draw after which
// the hand still cannot knock (go out where melds go down during play).
double nextDrawCost(GameState& s, const RuleSettings& rules, int player, int slot,
                    const std::vector<int>& stock) {
    if (stock.empty()) return 0.0;
    const bool mustDiscard = rules.mustDiscardToEnd != 0;
    const bool knocking = meldsOnlyAtEnd(rules.meldAtEnd);
    const int limit = knocking ? knockLimit(s.knockThreshold, 0) : 0;
    HandRowBackup backup(s, player);
    double total = 0;
    std::vector<int> codes = stock;
    std::sort(codes.begin(), codes.end());
    for (size_t i = 0; i < codes.size();) {
        size_t j = i;
        while (j < codes.size() && codes[j] == codes[i]) ++j;
        const double copies = static_cast<double>(j - i);
        emptySlot(s, player, slot);
        fillSlot(s, player, slot, codes[i]);
        const Arrangement a = evaluateArrangement(s, rules, player, mustDiscard, 0);
        backup.restore();
        const int deadwood =
            a.deadwood == kNoArrangement ? handPoints(s, rules, player) : a.deadwood;
        const bool out =
            a.cardsLeft == 0 || (knocking && a.deadwood != kNoArrangement && a.deadwood <= limit);
        total += copies * (kNextWeight * deadwood + (out ? 0.0 : kNoKnockCost));
        i = j;
    }
    return total / static_cast<double>(codes.size());
}

// The hand after throwing the card of `slot` and drawing two stock cards
// with the best discard between them, over the given pairs of stock cards:
// a hand that can go out after the first draw counts as it stands then;
// otherwise its deadwood after the second draw, a turn's cost and the charge
// when it still cannot go out.
double twoDrawCost(GameState& s, const RuleSettings& rules, int player, int slot,
                   const std::vector<std::pair<int, int>>& pairs) {
    if (pairs.empty()) return 0.0;
    const bool mustDiscard = rules.mustDiscardToEnd != 0;
    auto cost = [&](const Arrangement& a) {
        const int deadwood =
            a.deadwood == kNoArrangement ? handPoints(s, rules, player) : a.deadwood;
        return kNextWeight * deadwood + (a.cardsLeft == 0 ? 0.0 : kNoKnockCost);
    };
    HandRowBackup backup(s, player);
    double total = 0;
    for (const auto& [first, second] : pairs) {
        emptySlot(s, player, slot);
        fillSlot(s, player, slot, first);
        const Arrangement a = evaluateArrangement(s, rules, player, mustDiscard, 0);
        if (a.cardsLeft == 0 || a.discardSlot == 0 || a.deadwood == kNoArrangement) {
            total += cost(a);
        } else {
            emptySlot(s, player, a.discardSlot);
            fillSlot(s, player, a.discardSlot, second);
            const Arrangement b = evaluateArrangement(s, rules, player, mustDiscard, 0);
            total += kTurnCost + cost(b);
        }
        backup.restore();
    }
    return total / static_cast<double>(pairs.size());
}

}  // namespace

SeatView seatView(const GameState& s, const RuleSettings& rules, int player) {
    SeatView v;
    v.player = player;
    v.unseen = fullDeck(rules);
    for (int slot = 1; slot <= s.handSlots; ++slot) {
        const int code = slotCode(s, player, slot);
        if (code != 0) takeOut(v.unseen, code);
    }
    for (int pos = std::max(1, s.discardTop); pos <= s.totalCards; ++pos)
        takeOut(v.unseen, s.deck[static_cast<size_t>(pos)]);
    for (int m = 1; m <= s.meldCount && m < static_cast<int>(s.meldTable.size()); ++m) {
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        const MeldEntries entries(meld);
        for (int i = 0; i < entries.count; ++i)
            takeOut(v.unseen, entryCardCode(meld, entries.at(i)));
    }
    v.free = v.unseen;
    for (int p = 1; p <= s.players; ++p) {
        v.handCount[static_cast<size_t>(p)] = s.cardsInHand(p);
        if (p == player) continue;
        auto& known = v.knownHeld[static_cast<size_t>(p)];
        for (int e = 1; e <= s.pickedEntries; ++e) {
            const int shortC = s.pickedFromPile(p, e);
            if (shortC == 0 ||
                static_cast<int>(known.size()) >= v.handCount[static_cast<size_t>(p)])
                continue;
            const auto it = std::find_if(v.free.begin(), v.free.end(), [&](int code) {
                return shortCode(codeRank(code), codeSuit(code)) == shortC;
            });
            if (it == v.free.end()) continue;
            known.push_back(*it);
            v.free.erase(it);
        }
    }
    return v;
}

void dealSample(const SeatView& v, Random& rng, GameState& t) {
    std::vector<int> cards = v.free;
    for (size_t i = cards.size(); i > 1; --i)
        std::swap(cards[i - 1], cards[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
    size_t next = 0;
    for (int p = 1; p <= t.players; ++p) {
        if (p == v.player) continue;
        for (int slot = 0; slot <= t.handSlots; ++slot) {
            t.handRank(p, slot) = 0;
            t.handSuit(p, slot) = 0;
            t.handPack(p, slot) = 0;
        }
        int slot = 1;
        for (int code : v.knownHeld[static_cast<size_t>(p)])
            if (slot <= t.handSlots) fillSlot(t, p, slot++, code);
        while (slot <= v.handCount[static_cast<size_t>(p)] && slot <= t.handSlots &&
               next < cards.size())
            fillSlot(t, p, slot++, cards[next++]);
    }
    for (int pos = 1; pos <= t.stockCount && pos < t.discardTop; ++pos)
        t.deck[static_cast<size_t>(pos)] =
            static_cast<std::int16_t>(next < cards.size() ? cards[next++] : 0);
}

bool expertTakesTopDiscard(GameState& s, const RuleSettings& rules, int player) {
    // The draw weighs every card the stock can hold and needs no samples;
    // the number is taken all the same so that the game's generator moves
    // on as before.
    (void)sampleSeed(s);
    const int slot = lowestEmptySlot(s, player);
    if (slot == 0 || s.discardEmpty()) return false;
    const bool mustDiscard = rules.mustDiscardToEnd != 0;
    const SeatView view = seatView(s, rules, player);

    HandRowBackup backup(s, player);
    fillSlot(s, player, slot, s.deck[static_cast<size_t>(s.discardTop)]);
    const Arrangement withTop = evaluateArrangement(s, rules, player, mustDiscard, 0);
    const double topOuts =
        kLiveOutWorth * liveOuts(s, rules, player, withTop.discardSlot, view.free);
    backup.restore();
    if (withTop.discardSlot == slot && withTop.cardsLeft >= 1) return false;
    if (withTop.cardsLeft == 0) return true;
    if (view.free.empty()) return true;

    // The stock card as the seat sees it: any card not known to be held,
    // each counted with its copies. Either way the hand is judged as it
    // stands after the draw and its discard: its deadwood, and a charge when
    // it still cannot knock (go out).
    const bool knocking = meldsOnlyAtEnd(rules.meldAtEnd);
    const int limit = knocking ? knockLimit(s.knockThreshold, 0) : 0;
    auto cost = [&](const Arrangement& a) {
        const int deadwood =
            a.deadwood == kNoArrangement ? handPoints(s, rules, player) : a.deadwood;
        const bool out =
            a.cardsLeft == 0 || (knocking && a.deadwood != kNoArrangement && a.deadwood <= limit);
        return kNextWeight * deadwood + (out ? 0.0 : kNoKnockCost);
    };
    const double topCost = cost(withTop) - topOuts;
    std::vector<int> codes = view.free;
    std::sort(codes.begin(), codes.end());
    double stockCost = 0;
    for (size_t i = 0; i < codes.size();) {
        size_t j = i;
        while (j < codes.size() && codes[j] == codes[i]) ++j;
        fillSlot(s, player, slot, codes[i]);
        const Arrangement a = evaluateArrangement(s, rules, player, mustDiscard, 0);
        stockCost +=
            static_cast<double>(j - i) *
            (cost(a) - kLiveOutWorth * liveOuts(s, rules, player, a.discardSlot, view.free));
        backup.restore();
        i = j;
    }
    stockCost /= static_cast<double>(codes.size());
    return topCost <= stockCost;
}

int expertDiscardSlot(GameState& s, const RuleSettings& rules, int player) {
    Random rng(sampleSeed(s));
    const int next = player % s.players + 1;
    // One slot for each different card.
    std::vector<int> candidates;
    for (int slot = 1; slot <= s.handSlots; ++slot) {
        const int rank = s.handRank(player, slot);
        if (rank == 0) continue;
        bool seen = false;
        for (int c : candidates)
            seen = seen || (s.handRank(player, c) == rank &&
                            s.handSuit(player, c) == s.handSuit(player, slot));
        if (!seen) candidates.push_back(slot);
    }
    if (candidates.empty()) return 0;
    if (candidates.size() == 1) return candidates.front();

    const SeatView view = seatView(s, rules, player);
    // Two draws ahead where melds go down during play (there a hand goes
    // out in steps); one draw ahead in the knock games, where the look two
    // draws ahead did not play better.
    std::vector<std::pair<int, int>> pairs;
    if (!meldsOnlyAtEnd(rules.meldAtEnd) && view.free.size() >= 2) {
        const int n = static_cast<int>(view.free.size());
        for (int k = 0; k < kTwoDrawPairs; ++k) {
            const int first = rng.below(n);
            int second = rng.below(n - 1);
            if (second >= first) ++second;
            pairs.emplace_back(view.free[static_cast<size_t>(first)],
                               view.free[static_cast<size_t>(second)]);
        }
    }
    std::vector<double> score(candidates.size(), 0.0);
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int slot = candidates[i];
        score[i] = kNowWeight * deadwoodWithout(s, rules, player, slot) -
                   kLiveOutWorth * liveOuts(s, rules, player, slot, view.free) +
                   (pairs.empty() ? nextDrawCost(s, rules, player, slot, view.free)
                                  : twoDrawCost(s, rules, player, slot, pairs));
    }

    // Would the next player take it? Each sample deals the unseen cards and
    // asks the classic draw test of that player's seat.
    if (next != player && s.discardTop - 1 > s.stockCount) {
        GameState sample = s;
        const int top = sample.discardTop - 1;
        std::vector<int> takers(candidates.size(), 0);
        for (int k = 0; k < kDiscardSamples; ++k) {
            dealSample(view, rng, sample);
            sample.discardTop = top;
            for (size_t i = 0; i < candidates.size(); ++i) {
                sample.deck[static_cast<size_t>(top)] =
                    static_cast<std::int16_t>(slotCode(s, player, candidates[i]));
                if (topDiscardWanted(sample, rules, next, ComputerTurn{})) ++takers[i];
            }
            sample.discardTop = top + 1;
        }
        for (size_t i = 0; i < candidates.size(); ++i)
            score[i] += kFeedCost * takers[i] / kDiscardSamples;
    }

    size_t best = 0;
    for (size_t i = 1; i < candidates.size(); ++i)
        if (score[i] < score[best] - 1e-9) best = i;
    return candidates[best];
}

void ExpertSeat::draw(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    if (!freeChoiceOfSource(s, rules, player)) {
        ClassicStyleSeat::draw(s, rules, table);
        return;
    }
    ComputerTurn turn;
    drawChosenSource(s, rules, table, player, turn, expertTakesTopDiscard(s, rules, player));
    beginTurn(turn);
}

void ExpertSeat::discard(GameState& s, const RuleSettings& rules, TablePort& table) {
    const int player = s.currentPlayer;
    const bool ownChoice = turn().end == ComputerTurnEnd::Decide && s.knockRequest == 0 &&
                           s.knocker == 0 && s.cardsInHand(player) > 0;
    if (!ownChoice) {
        ClassicStyleSeat::discard(s, rules, table);
        return;
    }
    const int slot = expertDiscardSlot(s, rules, player);
    if (slot != 0)
        discardCard(s, rules, table, player, slot);
    else
        table.redrawTable(kRedrawBacks, player);
    beginTurn(ComputerTurn{});
}

}  // namespace rummy
