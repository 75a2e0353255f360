// pilePick on a long discard pile: the evaluation a computer player makes of
// every pick from within the pile (Five Hundred / Pinochle Rummy, 4 players,
// one or two packs) before each draw. The argument is the number of cards in
// the pile.
#include <benchmark/benchmark.h>

#include "core/deal.h"
#include "core/game_state.h"
#include "players/arrangement.h"
#include "players/computer_draw.h"
#include "players/human_advice.h"
#include "port/table_port.h"

namespace {

void pilePickOnAPile(benchmark::State& bs, int packs) {
    rummy::Settings settings;
    rummy::applyVariantDefaults(settings.rules, 5, nullptr);
    settings.rules.players = 4;
    settings.rules.packs = packs;
    rummy::GameState state(2026);
    rummy::SilentMessages messages;
    rummy::sizeTables(state, settings, messages, nullptr);
    rummy::shuffleAndDeal(state, settings.rules);
    // Turn stock cards over onto the pile until it is long enough.
    const int length = static_cast<int>(bs.range(0));
    while (state.totalCards - state.discardTop + 1 < length && state.stockCount > 1) {
        state.discardTop -= 1;
        state.deck[static_cast<size_t>(state.discardTop)] =
            state.deck[static_cast<size_t>(state.stockCount)];
        state.stockCount -= 1;
    }
    rummy::HeadlessTable table;
    int picks = 0;
    for (auto _ : bs) {
        rummy::forgetFirstPass();  // each pick from scratch
        const rummy::PilePick pick = rummy::pilePick(state, settings.rules, table, 1, 0);
        picks += pick.position != 0 ? 1 : 0;
        benchmark::DoNotOptimize(pick.score);
    }
    bs.counters["pile"] = state.totalCards - state.discardTop + 1;
    bs.counters["picked"] = benchmark::Counter(picks, benchmark::Counter::kAvgIterations);
}

void BM_PilePick(benchmark::State& bs) {
    pilePickOnAPile(bs, 1);
}
BENCHMARK(BM_PilePick)->Arg(1)->Arg(8)->Arg(16)->Arg(22)->Unit(benchmark::kMillisecond);

// Two packs: a hand of up to 70 slots and a pile of up to 48 cards.
void BM_PilePickTwoPacks(benchmark::State& bs) {
    pilePickOnAPile(bs, 2);
}
BENCHMARK(BM_PilePickTwoPacks)->Arg(16)->Arg(32)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
