// Playing clips: the wave reader's refusals, the lookup of effects and raw
// clips in damaged or short files, the voice set chosen by soundChoice, one
// clip at a time on the port's clock, and the volume on a stand-in mixer.
#include "sound/sound_player.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "port/table_port.h"
#include "sound/clip_table.h"
#include "sound/sound_bank.h"
#include "sound/volume.h"
#include "sound/wave_file.h"
#include "support/temp_dir.h"

namespace rummy {
namespace {

using testing::TempDir;
using testing::writeWhole;

std::size_t sampleAt(int ms) {
    return static_cast<std::size_t>(static_cast<long long>(ms) * kSoundRate / 1000);
}

// A file of `ms` milliseconds whose every sample holds `fill`.
std::string waveOf(int ms, std::int16_t fill) {
    WaveSound w;
    w.rate = kSoundRate;
    w.samples.assign(sampleAt(ms), fill);
    return waveBytes(w);
}

// All four files, each filled with its own value (2.crd: 100, set d: d).
void writeAllFiles(const TempDir& dir) {
    writeWhole(dir / kCommonSoundFile, waveOf(commonSoundLength(), 100));
    for (int d = 1; d <= kVoiceSets; ++d)
        writeWhole(dir / kVoiceSoundFiles[d - 1],
                   waveOf(voiceSoundLength(d), static_cast<std::int16_t>(d)));
}

TEST(WaveFile, RefusesWhatIsNotOneChannelOf16BitPcm) {
    const std::string good = waveOf(10, 7);
    auto with = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello, this is no wave file at all, not even close to one"},
        {"RIFF but not WAVE", with(8, "AVI ")},
        {"compressed", with(20, std::string("\x02\x00", 2))},
        {"stereo", with(22, std::string("\x02\x00", 2))},
        {"8-bit", with(34, std::string("\x08\x00", 2))},
        {"truncated data", good.substr(0, good.size() - 100)},
        {"no format chunk", with(12, "junk")},
        {"header only", good.substr(0, 36)},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(parseWave(c.bytes, why).has_value()) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    std::string why;
    const auto back = parseWave(good, why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(back->rate, kSoundRate);
    EXPECT_EQ(back->samples, std::vector<std::int16_t>(sampleAt(10), 7));
}

TEST(SoundBank, TheVoiceSetFollowsTheSoundChoice) {
    TempDir dir;
    writeAllFiles(dir);
    SoundBank bank;
    bank.load(dir.path(), nullptr);
    const struct { int soundChoice, set; } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}};
    for (const auto& c : cases) {
        for (int k : {1, 11, 12, 20, 21}) {
            const SoundSlice s = bank.find(k, 0, c.soundChoice);
            ASSERT_TRUE(s) << c.soundChoice << " effect " << k;
            const ClipSlot& slot =
                kClipTable[static_cast<std::size_t>(c.set - 1)][static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(s.data, bank.file(c.set).data() + sampleAt(slot.start));
            EXPECT_EQ(s.count, sampleAt(slot.end) - sampleAt(slot.start));
            EXPECT_EQ(s.data[0], c.set);
        }
    }
    // A raw clip of "2.crd", whatever the choice.
    const SoundSlice shuffle = bank.find(21420, 22030, 4);
    ASSERT_TRUE(shuffle);
    EXPECT_EQ(shuffle.data, bank.file(0).data() + sampleAt(21420));
    EXPECT_EQ(shuffle.count, sampleAt(22030) - sampleAt(21420));
    EXPECT_EQ(bank.find(0, 2200, 2).count, sampleAt(2200));
}

TEST(SoundBank, NothingOutsideTheTableOrTheFile) {
    TempDir dir;
    writeAllFiles(dir);
    SoundBank bank;
    bank.load(dir.path(), nullptr);
    const struct {
        int a, b, soundChoice;
    } nothing[] = {
        {22, 0, 2},        {40, 0, 2},        {-1, 0, 2}, {5, 0, 5},  // no such effect or set
        {30000, 31000, 2}, {22030, 22100, 2},                         // past the end of "2.crd"
        {2200, 2200, 2},   {7260, 2200, 2},                           // empty or backwards
    };
    for (const auto& c : nothing)
        EXPECT_FALSE(bank.find(c.a, c.b, c.soundChoice)) << c.a << "-" << c.b;
    // A clip that runs past the end is cut to the data.
    const SoundSlice cut = bank.find(21420, 40000, 2);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut.data + cut.count, bank.file(0).data() + bank.file(0).size());
}

TEST(SoundBank, DamagedFilesAreSilentAndNamedOnceTheRestPlays) {
    TempDir dir;
    writeAllFiles(dir);
    std::filesystem::remove(dir / "21.crd");
    writeWhole(dir / "22.crd", "this is not a wave file");
    const std::string set3 = waveOf(voiceSoundLength(3), 3);
    writeWhole(dir / "23.crd", set3.substr(0, set3.size() / 2));  // truncated
    writeWhole(dir / kCommonSoundFile, waveOf(1000, 100));        // short but sound
    std::ostringstream errors;
    SoundBank bank;
    bank.load(dir.path(), &errors);
    const std::string said = errors.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    for (const char* name : {"21.crd", "22.crd", "23.crd"})
        EXPECT_NE(said.find(name), std::string::npos) << said;
    EXPECT_EQ(said.find(" 2.crd"), std::string::npos) << said;  // it is usable
    for (int choice : {2, 3, 4}) EXPECT_FALSE(bank.find(1, 0, choice)) << choice;
    // "2.crd" plays what it holds: the first second of 0-2200, nothing later.
    EXPECT_EQ(bank.find(0, 2200, 2).count, sampleAt(1000));
    EXPECT_FALSE(bank.find(21420, 22030, 2));
    // Read again with the same faults: no second line.
    bank.load(dir.path(), &errors);
    EXPECT_EQ(errors.str(), said);
}

// A stand-in for the audio device: records what starts, and finishes a clip
// after `lasts` seconds of the port's clock (never when negative).
struct FakeOutput : SoundOutput {
    std::vector<std::pair<double, std::size_t>>* started;  // clock, samples
    double* clock;
    bool works = true;
    double lasts = -1;
    double endsAt = -1;

    bool start(const std::int16_t*, std::size_t count) override {
        if (!works) return false;
        started->push_back({*clock, count});
        endsAt = lasts < 0 ? -1 : *clock + lasts;
        return true;
    }
    void stop() override { endsAt = -1; }
    void tick() {
        if (endsAt >= 0 && *clock >= endsAt - 1e-9) {
            endsAt = -1;
            if (finished) finished();
        }
    }
};

// The headless table whose idle lets the fake device report completion, as
// the window system does for the real one.
struct ClockedTable : HeadlessTable {
    FakeOutput* output = nullptr;
    void idle() override {
        HeadlessTable::idle();
        if (output) output->tick();
    }
};

struct PlayerFixture : ::testing::Test {
    TempDir dir;
    ClockedTable port;
    std::vector<std::pair<double, std::size_t>> started;
    FakeOutput* output = nullptr;
    std::unique_ptr<SoundPlayer> player;

    void make(double lasts, bool works = true) {
        writeAllFiles(dir);
        auto out = std::make_unique<FakeOutput>();
        out->started = &started;
        out->clock = &port.clock;
        out->lasts = lasts;
        out->works = works;
        output = out.get();
        port.output = output;
        port.prefs.soundChoice = 2;
        player = std::make_unique<SoundPlayer>(dir.path(), std::move(out), nullptr, 2);
    }
};

TEST_F(PlayerFixture, TheSecondClipWaitsForTheFirstAtMostTwoSeconds) {
    make(-1);  // the device never reports completion
    player->play(port, 1, 0);
    EXPECT_TRUE(player->soundPlaying());
    player->play(port, 2, 0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_DOUBLE_EQ(started[0].first, 0.0);
    EXPECT_NEAR(started[1].first, 2.0, 0.011);
}

TEST_F(PlayerFixture, TheSecondClipStartsWhenTheFirstHasFinished) {
    make(0.5);
    player->play(port, 0, 2200);
    player->play(port, 21420, 22030);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NEAR(started[1].first, 0.5, 0.011);
    EXPECT_EQ(started[1].second, sampleAt(22030) - sampleAt(21420));
    // The wait before the program unloads the table.
    player->waitForSound(port);
    EXPECT_NEAR(port.clock, 1.0, 0.011);
    EXPECT_FALSE(player->soundPlaying());
}

TEST_F(PlayerFixture, WithoutADeviceNothingWaits) {
    make(0.5, false);
    player->play(port, 1, 0);
    EXPECT_FALSE(player->soundPlaying());
    player->play(port, 2, 0);
    player->waitForSound(port);
    EXPECT_DOUBLE_EQ(port.clock, 0.0);
    EXPECT_TRUE(started.empty());
}

TEST_F(PlayerFixture, NothingPlaysForAClipOutsideTheTable) {
    make(0.5);
    player->play(port, 25, 0);
    player->play(port, 30000, 31000);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(player->soundPlaying());
}

TEST_F(PlayerFixture, ANewSoundChoiceReadsTheFilesAfresh) {
    make(0);
    std::filesystem::remove(dir / "22.crd");
    player = nullptr;  // read again without set 2
    auto out = std::make_unique<FakeOutput>();
    out->started = &started;
    out->clock = &port.clock;
    out->lasts = 0;
    output = out.get();
    port.output = output;
    player = std::make_unique<SoundPlayer>(dir.path(), std::move(out), nullptr, 2);
    port.prefs.soundChoice = 3;
    player->play(port, 17, 0);
    EXPECT_TRUE(started.empty());  // set 2 is missing
    writeWhole(dir / "22.crd", waveOf(voiceSoundLength(2), 2));
    player->play(port, 17, 0);  // same choice: the files are not read again
    EXPECT_TRUE(started.empty());
    port.prefs.soundChoice = 2;
    player->play(port, 17, 0);  // the choice changed: read afresh
    port.prefs.soundChoice = 3;
    player->play(port, 17, 0);  // and again, now with set 2
    ASSERT_EQ(started.size(), 2u);
    const ClipSlot& c = kClipTable[1][16];
    EXPECT_EQ(started[1].second, sampleAt(c.end) - sampleAt(c.start));
}

TEST_F(PlayerFixture, AfterCloseNothingPlays) {
    make(0);
    player->close();
    player->play(port, 1, 0);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(player->bank().file(1).empty());
}

// A stand-in mixer control.
struct FakeMixer : MixerControl {
    long lo = -6000, hi = 0, value = -3000;
    bool rangeWorks = true, readWorks = true;
    std::vector<long>* written;
    bool range(long& minimum, long& maximum) override {
        minimum = lo;
        maximum = hi;
        return rangeWorks;
    }
    bool read(long& v) override {
        v = value;
        return readWorks;
    }
    bool write(long v) override {
        written->push_back(v);
        value = v;
        return true;
    }
};

TEST(Volume, SliderEndsAreTheMixersEnds) {
    const struct { long lo, hi; } ranges[] = {{0, 65536}, {-6000, 0}, {0, 31}, {0, 255}};
    for (const auto& r : ranges) {
        std::vector<long> written;
        auto mixer = std::make_unique<FakeMixer>();
        mixer->lo = r.lo;
        mixer->hi = r.hi;
        mixer->value = r.hi;
        mixer->written = &written;
        VolumeControl volume;
        EXPECT_EQ(volume.open(std::move(mixer)), 256);
        volume.set(256);
        volume.set(0);
        volume.set(128);
        EXPECT_EQ(written, (std::vector<long>{r.hi, r.lo, mixerFromSlider(128, r.lo, r.hi)}));
    }
    EXPECT_EQ(sliderFromMixer(0, 0, 31), 0);
    EXPECT_EQ(sliderFromMixer(16, 0, 31), 132);  // 132.13
    EXPECT_EQ(sliderFromMixer(-3000, -6000, 0), 128);
    EXPECT_EQ(mixerFromSlider(1, 0, 31), 0);           // 0.12
    EXPECT_EQ(mixerFromSlider(255, 0, 31), 31);        // 30.88
    EXPECT_EQ(mixerFromSlider(128, 0, 65535), 32768);  // 32767.5, halves to even
}

TEST(Volume, NeverWrittenFromASliderThatDidNotReadIt) {
    std::vector<long> written;
    VolumeControl volume;
    EXPECT_EQ(volume.open(nullptr), -1);  // no mixer
    volume.set(200);
    auto badRead = std::make_unique<FakeMixer>();
    badRead->readWorks = false;
    badRead->written = &written;
    EXPECT_EQ(volume.open(std::move(badRead)), -1);
    volume.set(200);
    auto badRange = std::make_unique<FakeMixer>();
    badRange->lo = badRange->hi = 5;
    badRange->written = &written;
    EXPECT_EQ(volume.open(std::move(badRange)), -1);
    volume.set(200);
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(volume.isOpen());
    // A good read, then a failed one: the second window does not write.
    auto good = std::make_unique<FakeMixer>();
    good->written = &written;
    EXPECT_EQ(volume.open(std::move(good)), 128);
    EXPECT_EQ(volume.open(nullptr), -1);
    volume.set(10);
    EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace rummy
