// The computer players' search: bestArrangement on fixed hands, and its two
// building blocks alone. Every iteration starts from the same generator
// state, so each one searches the same orderings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_state.h"
#include "core/rules.h"
#include "players/arrangement.h"
#include "players/hand_analysis.h"

namespace {

using namespace rummy;

constexpr int kPlayer = 1;

// "7S" seven of spades, "TD" ten, "7S1" second pack, "X"/"Y" jokers.
int code(const std::string& t) {
    if (t[0] == 'X' || t[0] == 'Y')
        return (t[0] == 'X' ? 1750 : 1760) + (t.size() > 1 ? t[1] - '0' : 0);
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "SCDH";
    const int pack = t.size() > 2 ? t[2] - '0' : 0;
    return (static_cast<int>(ranks.find(t[0])) + 1) * 100 +
           (static_cast<int>(suits.find(t[1])) + 1) * 10 + pack;
}

struct Table {
    RuleSettings rules;
    GameState state{20261212};

    Table(int packs, bool jokers, int handSlots) {
        rules.packs = packs;
        rules.useJokers = jokers ? 1 : 0;
        state.players = 2;
        state.totalCards = rules.totalCards();
        state.handSlots = handSlots;
        state.meldCapacity = state.totalCards / 3 + 1;
        state.pickedEntries = 21;
        state.deck.assign(static_cast<std::size_t>(state.totalCards) + 1, 0);
        state.discardTop = state.totalCards + 1;
        state.handRank.resize(2, handSlots);
        state.handSuit.resize(2, handSlots);
        state.handPack.resize(2, handSlots);
        state.meldTable.assign(static_cast<std::size_t>(state.meldCapacity) + 1, std::string());
        state.pickedFromPile.resize(2, state.pickedEntries);
    }
    void put(int slot, int c) {
        state.handRank(kPlayer, slot) = static_cast<std::int16_t>(codeRank(c));
        state.handSuit(kPlayer, slot) = static_cast<std::int16_t>(codeSuit(c));
        state.handPack(kPlayer, slot) = static_cast<std::int16_t>(codePack(c));
    }
    void hand(const std::string& cards) {
        std::istringstream in(cards);
        std::string t;
        int slot = 0;
        while (in >> t) put(++slot, code(t));
    }
    void melds(const std::vector<std::string>& strings) {
        state.meldCount = static_cast<int>(strings.size());
        for (std::size_t i = 0; i < strings.size(); ++i) state.meldTable[i + 1] = strings[i];
    }
    // `cards` cards from a shuffled deck (seeded), in slots 1..cards.
    void randomHand(int cards) {
        buildDeck(state, rules);
        std::vector<int> deck(state.deck.begin() + 1, state.deck.end());
        Random rng(7);
        for (std::size_t i = deck.size(); i > 1; --i)
            std::swap(deck[i - 1], deck[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
        for (int k = 1; k <= cards; ++k) put(k, deck[static_cast<std::size_t>(k - 1)]);
    }
};

void runBest(benchmark::State& bs, Table& t, bool mustDiscard, int mode) {
    const Random start = t.state.rng;
    int deadwood = 0;
    for (auto _ : bs) {
        t.state.rng = start;
        forgetFirstPass();  // each search from scratch, as the first of a turn
        const Arrangement a = bestArrangement(t.state, t.rules, kPlayer, mustDiscard, 0, mode);
        deadwood = a.deadwood;
        benchmark::DoNotOptimize(a.plan.items().data());
    }
    bs.counters["deadwood"] = deadwood;
}

// Rummy, one pack, 10 cards dealt and the one drawn.
Table singlePack() {
    Table t(1, false, 11);
    t.hand("5S 9D 6S KD 9H 2H 7S 3C 9C JS QH");
    t.melds({",0430;2,0530;2,0630;2#100"});
    return t;
}

// Kaluki: two packs with jokers, 15 dealt and one drawn; jokers in the hand
// and in the melds, wild cards may be won back.
Table kaluki() {
    Table t(2, true, 16);
    t.rules.aceRun = 2;
    t.rules.aceValue = 2;
    t.rules.wildCardValue = 1;
    t.rules.swapWildCard = 1;
    t.rules.wildAsReplaced = 1;
    t.rules.mustDiscardToEnd = 1;
    t.hand("8H X 4C 5C QD 8S1 KD 6C QS 9H 8D AD JD 2S 3S Y1");
    t.melds({",0720;2,0829;2*1751,0920;2#100", ",1310;2,1319;2*1760,1340;2#1000",
             ",0310;2,0410;2,0510;2,0619;2*1761#1900", ",1141;2,1249;2*1750,1341;2#2800"});
    return t;
}

void BM_BestArrangement11(benchmark::State& bs) {
    Table t = singlePack();
    runBest(bs, t, false, kSearchNormal);
}
BENCHMARK(BM_BestArrangement11)->Unit(benchmark::kMicrosecond);

void BM_BestArrangementKaluki16(benchmark::State& bs) {
    Table t = kaluki();
    runBest(bs, t, true, kSearchNormal);
}
BENCHMARK(BM_BestArrangementKaluki16)->Unit(benchmark::kMicrosecond);

// Michigan style: picking from the pile lets a hand grow to 30 cards.
void BM_BestArrangementPile30(benchmark::State& bs) {
    Table t(1, false, 31);
    t.rules.pickFromPile = 1;
    t.rules.aceRun = 2;
    t.randomHand(30);
    runBest(bs, t, false, kSearchNormal);
}
BENCHMARK(BM_BestArrangementPile30)->Unit(benchmark::kMillisecond);

// The thorough search of a knock check on a 20-card hand that cannot meld
// out, so that every pass runs.
void BM_BestArrangementThorough20(benchmark::State& bs) {
    Table t(1, false, 21);
    t.rules.aceRun = 1;
    t.randomHand(20);
    runBest(bs, t, false, kSearchThorough);
}
BENCHMARK(BM_BestArrangementThorough20)->Unit(benchmark::kMillisecond);

// Thread CPU time in microseconds.
double cpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Gin: 10,000 seeded random hands of 11 cards (10 dealt and one drawn), each
// searched a few times from the same generator state; the counter is the
// median CPU time of one search over the hands.
void BM_BestArrangementGin10000(benchmark::State& bs) {
    constexpr int kHands = 10000;
    constexpr int kRepeats = 5;
    Table t(1, false, 11);
    t.rules.mustDiscardToEnd = 1;
    buildDeck(t.state, t.rules);
    const std::vector<int> full(t.state.deck.begin() + 1, t.state.deck.end());
    Random dealer(20261213);
    std::vector<std::vector<int>> hands;
    for (int h = 0; h < kHands; ++h) {
        std::vector<int> deck = full;
        for (std::size_t i = deck.size(); i > 1; --i)
            std::swap(deck[i - 1],
                      deck[static_cast<std::size_t>(dealer.below(static_cast<int>(i)))]);
        deck.resize(11);
        hands.push_back(deck);
    }
    std::vector<double> perHand(kHands);
    const Random start = t.state.rng;
    for (auto _ : bs) {
        for (int h = 0; h < kHands; ++h) {
            for (int k = 1; k <= 11; ++k) t.put(k, hands[static_cast<std::size_t>(h)][k - 1]);
            const double t0 = cpuMicroseconds();
            for (int rep = 0; rep < kRepeats; ++rep) {
                t.state.rng = start;
                forgetFirstPass();
                const Arrangement a = bestArrangement(t.state, t.rules, kPlayer, true, 0, 0);
                benchmark::DoNotOptimize(a.deadwood);
            }
            perHand[static_cast<std::size_t>(h)] = (cpuMicroseconds() - t0) / kRepeats;
        }
    }
    std::nth_element(perHand.begin(), perHand.begin() + kHands / 2, perHand.end());
    bs.counters["median_us"] = perHand[kHands / 2];
}
BENCHMARK(BM_BestArrangementGin10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FindMeldWholeHand(benchmark::State& bs) {
    Table t = kaluki();
    for (auto _ : bs) {
        int found = 0;
        for (int k = 1; k <= t.state.handSlots; ++k)
            found += findMeld(t.state, t.rules, t.state.handRank(kPlayer, k),
                              t.state.handSuit(kPlayer, k), kPlayer, kFindBoth, true)
                         .result;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindMeldWholeHand)->Unit(benchmark::kMicrosecond);

void BM_EvaluateArrangement(benchmark::State& bs) {
    Table t = kaluki();
    for (auto _ : bs) {
        const Arrangement a = evaluateArrangement(t.state, t.rules, kPlayer, true, 0);
        benchmark::DoNotOptimize(a.deadwood);
    }
}
BENCHMARK(BM_EvaluateArrangement)->Unit(benchmark::kMicrosecond);

}  // namespace
