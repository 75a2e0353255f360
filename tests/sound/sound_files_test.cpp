// The sound files the build made: valid wave files, every clip of the table
// inside its file and audible, the silent greeting silent, three different
// voices, and small enough to ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/clip_table.h"
#include "sound/wave_file.h"
#include "support/temp_dir.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;

std::size_t sampleAt(int ms) {
    return static_cast<std::size_t>(static_cast<long long>(ms) * kSoundRate / 1000);
}

// Loudest sample of a stretch.
int peak(const WaveSound& w, const ClipSlot& c) {
    int p = 0;
    for (std::size_t i = sampleAt(c.start); i < sampleAt(c.end) && i < w.samples.size(); ++i)
        p = std::max(p, std::abs(static_cast<int>(w.samples[i])));
    return p;
}

WaveSound readProgramFile(const char* name) {
    const fs::path file = fs::path(RUMMY_PROGRAM_DIR) / name;
    const std::string bytes = testing::readWhole(file);
    EXPECT_GE(bytes.size(), 44u) << name;
    if (bytes.size() < 44) return {};
    // The header as the file holds it: RIFF/WAVE, a PCM format chunk, and
    // sizes that match the file.
    auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(le32(4), bytes.size() - 8) << name;
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << name;
    EXPECT_EQ(le32(20) & 0xffff, 1u) << name << ": PCM";
    EXPECT_EQ(le32(20) >> 16, 1u) << name << ": mono";
    EXPECT_EQ(le32(24), static_cast<std::uint32_t>(kSoundRate)) << name;
    EXPECT_EQ(le32(32) >> 16, 16u) << name << ": 16-bit";
    EXPECT_EQ(bytes.substr(36, 4), "data") << name;
    EXPECT_EQ(le32(40), bytes.size() - 44) << name;
    std::string why;
    auto wave = parseWave(bytes, why);
    EXPECT_TRUE(wave.has_value()) << name << ": " << why;
    return wave ? *wave : WaveSound{};
}

TEST(SoundFiles, CommonClipsLieInTheFileAndAreHeard) {
    const WaveSound common = readProgramFile(kCommonSoundFile);
    ASSERT_FALSE(common.samples.empty());
    for (const ClipSlot& c : kCommonClips) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
        EXPECT_LE(sampleAt(c.end), common.samples.size());
        if (c.start == 101)
            EXPECT_EQ(peak(common, c), 0) << "the silent greeting";
        else
            EXPECT_GT(peak(common, c), 8000);
    }
}

TEST(SoundFiles, EveryEffectOfEveryVoiceSetFitsItsSlotAndIsHeard) {
    for (int d = 1; d <= kVoiceSets; ++d) {
        const WaveSound set = readProgramFile(kVoiceSoundFiles[d - 1]);
        ASSERT_FALSE(set.samples.empty()) << d;
        for (int k = 1; k <= kEffects; ++k) {
            const ClipSlot& c =
                kClipTable[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(k - 1)];
            SCOPED_TRACE("set " + std::to_string(d) + " effect " + std::to_string(k));
            EXPECT_LT(c.start, c.end);
            EXPECT_LE(sampleAt(c.end), set.samples.size());
            EXPECT_GT(peak(set, c), 8000);
            // The clip fits: its first and last few milliseconds are quiet, so
            // nothing spills over from a neighbour or is cut off.
            EXPECT_LT(peak(set, {c.start, c.start + 5}), 500);
            EXPECT_LT(peak(set, {c.end - 5, c.end}), 500);
        }
    }
}

TEST(SoundFiles, TheThreeVoiceSetsDiffer) {
    std::vector<WaveSound> sets;
    for (int d = 1; d <= kVoiceSets; ++d) sets.push_back(readProgramFile(kVoiceSoundFiles[d - 1]));
    // The same words ("Gin!", effect 1) in each voice.
    auto clip = [&](int d) {
        const ClipSlot& c = kClipTable[static_cast<std::size_t>(d - 1)][0];
        const auto& s = sets[static_cast<std::size_t>(d - 1)].samples;
        return std::vector<std::int16_t>(s.begin() + static_cast<std::ptrdiff_t>(sampleAt(c.start)),
                                         s.begin() + static_cast<std::ptrdiff_t>(sampleAt(c.end)));
    };
    EXPECT_NE(clip(1), clip(2));
    EXPECT_NE(clip(2), clip(3));
    EXPECT_NE(clip(1), clip(3));
    EXPECT_NE(sets[0].samples, sets[1].samples);
    EXPECT_NE(sets[1].samples, sets[2].samples);
}

TEST(SoundFiles, TogetherAtMostSixMegabytes) {
    std::uintmax_t total = 0;
    total += fs::file_size(fs::path(RUMMY_PROGRAM_DIR) / kCommonSoundFile);
    for (const char* f : kVoiceSoundFiles) total += fs::file_size(fs::path(RUMMY_PROGRAM_DIR) / f);
    EXPECT_LE(total, 6u * 1024 * 1024);
}

}  // namespace
}  // namespace rummy
