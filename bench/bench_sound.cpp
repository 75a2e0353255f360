// Sound figures: reading the four sound files at start-up, looking up and
// slicing one clip, and (where an audio device exists, e.g. a PulseAudio
// null sink) how long playSound takes to return on the real output.
//
//     build/bin/bench_sound
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <filesystem>

#include "port/table_port.h"
#include "sound/clip_table.h"
#include "sound/qt_sound_output.h"
#include "sound/sound_bank.h"
#include "sound/sound_player.h"

namespace {

using namespace rummy;

// Sound files are looked for beside the running binary; if /proc/self/exe cannot be resolved, the
// error code is set and the path comes back empty.
std::filesystem::path programFolder() {
    std::error_code ec;
    return std::filesystem::canonical("/proc/self/exe", ec).parent_path();
}

void BM_ReadSoundFiles(benchmark::State& state) {
    SoundBank bank;
    for (auto _ : state) {
        // The same bank is loaded again on every iteration.
        bank.load(programFolder(), nullptr);
        benchmark::DoNotOptimize(bank.file(0).data());
    }
    // The check runs after timing, so a missing file still gives timings, but the run is marked as
    // an error.
    if (bank.file(0).empty()) state.SkipWithError("no sound files beside the program");
}
BENCHMARK(BM_ReadSoundFiles)->Unit(benchmark::kMillisecond);

void BM_ClipLookup(benchmark::State& state) {
    SoundBank bank;
    bank.load(programFolder(), nullptr);
    int k = 0;
    std::int64_t samples = 0;
    for (auto _ : state) {
        // k cycles 1, 2 ... 21 and back to 1; the third argument 2 + k % 3 then runs through 2, 3
        // and 4.
        k = k % 21 + 1;
        const SoundSlice effect = bank.find(k, 0, 2 + k % 3);
        const SoundSlice raw = bank.find(21420, 22030, 2);
        benchmark::DoNotOptimize(effect.data);
        benchmark::DoNotOptimize(raw.data);
        // Summing the slice lengths keeps both lookups' results in use.
        samples += static_cast<std::int64_t>(effect.count + raw.count);
    }
    benchmark::DoNotOptimize(samples);
}
BENCHMARK(BM_ClipLookup);

// The clock and event loop of the real table, without its window.
struct RealClockTable : HeadlessTable {
    // The clock starts when the table is built; now() returns seconds since then.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void processEvents() override { QCoreApplication::processEvents(); }
    // Waits that call idle poll Qt's events every 10 ms instead of spinning.
    void idle() override {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
};

void BM_PlaySoundOnDevice(benchmark::State& state) {
    // argc and argv are static because Qt requires them to stay valid for the application's
    // lifetime; the application is made on the first run and never deleted.
    static int argc = 1;
    static char name[] = "bench_sound";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    auto output = std::make_unique<QtSoundOutput>();
    if (!output->hasDevice()) {
        state.SkipWithError("no audio device");
        return;
    }
    RealClockTable port;
    port.prefs.soundChoice = 2;
    SoundPlayer player(programFolder(), std::move(output), nullptr, 2);
    int k = 0;
    for (auto _ : state) {
        // Waiting for the previous clip and picking the next one happen untimed, so only the time
        // play takes to return is measured.
        state.PauseTiming();
        player.waitForSound(port);
        k = k % 21 + 1;
        state.ResumeTiming();
        player.play(port, k, 0);
    }
    // The last clip is waited for before the player is destroyed.
    player.waitForSound(port);
}
// 21 iterations play clips 1 to 21 once each.
BENCHMARK(BM_PlaySoundOnDevice)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
