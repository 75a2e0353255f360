// Dealing a hand: the one step every hand starts with.
#include <benchmark/benchmark.h>

#include "core/deal.h"
#include "core/game_state.h"

namespace {

void BM_ShuffleAndDeal(benchmark::State& bs) {
    rummy::Settings settings;
    rummy::applyVariantDefaults(settings.rules, static_cast<int>(bs.range(0)), nullptr);
    rummy::GameState state(12345);
    rummy::SilentMessages messages;
    rummy::sizeTables(state, settings, messages, nullptr);
    for (auto _ : bs) {
        state.handRank.fill(0);
        rummy::shuffleAndDeal(state, settings.rules);
        benchmark::DoNotOptimize(state.deck.data());
    }
}
BENCHMARK(BM_ShuffleAndDeal)->Arg(0)->Arg(8);  // Rummy, Kaluki

}  // namespace
