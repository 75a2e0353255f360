/*
 * Holds the common sound file and the three voice-set files as sample vectors, and cuts clips out
 * of them as pointer-and-count slices. Millisecond bounds become sample indices at 22050 a second.
 * load fills and reports the files, find picks the common file or a voice set from the sound
 * number, and slice keeps every result inside the loaded data.
 */
#include "sound/sound_bank.h"

#include <cmath>

#include "sound/clip_table.h"
#include "sound/wave_file.h"

namespace rummy {

// Choices 0, 1 and 2 all give set 1, 3 gives 2 and 4 gives 3; find rejects any set above 3.
int voiceSetFor(int soundChoice) {
    return soundChoice <= 1 ? 1 : soundChoice - 1;
}

namespace {

// The integer division truncates. For example, 702 ms gives 702*22050/1000 = 15479.
std::size_t sampleAt(long long ms) {
    return static_cast<std::size_t>(ms * kSoundRate / 1000);
}

SoundSlice slice(const std::vector<std::int16_t>& file, long long startMs, long long endMs) {
    if (startMs < 0 || endMs <= startMs) return {};
    const std::size_t first = sampleAt(startMs);
    if (first >= file.size()) return {};
    const std::size_t last = std::min(sampleAt(endMs), file.size());
    if (last <= first) return {};
    return {file.data() + first, last - first};
}

}  // namespace

void SoundBank::load(const std::filesystem::path& folder, std::ostream* errors) {
    std::string complaint;
    // Index 0 is the common file and 1..3 are the voice sets, matching files_.
    for (int i = 0; i < 4; ++i) {
        const char* name = i == 0 ? kCommonSoundFile : kVoiceSoundFiles[i - 1];
        std::string why;
        auto wave = readWave(folder / name, why);
        if (wave && wave->rate != kSoundRate) {
            wave.reset();
            why = "not at " + std::to_string(kSoundRate) + " samples a second";
        }
        auto& file = files_[static_cast<std::size_t>(i)];
        if (wave) {
            file = std::move(wave->samples);
        } else {
            file.clear();
            file.shrink_to_fit();
            complaint += std::string(complaint.empty() ? "" : ", ") + name + " " + why;
        }
    }
    // The same failure line is written only once across repeated loads.
    if (errors && !complaint.empty() && complaint != lastComplaint_)
        *errors << "rummy: sound files left silent: " << complaint << "\n";
    lastComplaint_ = complaint;
}

void SoundBank::clear() {
    for (auto& f : files_) {
        f.clear();
        f.shrink_to_fit();
    }
}

SoundSlice SoundBank::find(int a, int b, int soundChoice) const {
    // An `a` of 22..40 or a negative `a` falls through to the next check and gives nothing.
    if (a == 0 || a > 40) return slice(files_[0], a, b);
    if (a < 0 || a > kEffects) return {};
    const int set = voiceSetFor(soundChoice);
    if (set < 1 || set > kVoiceSets) return {};
    const ClipSlot& c =
        kClipTable[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(a - 1)];
    return slice(files_[static_cast<std::size_t>(set)], c.start, c.end);
}

}  // namespace rummy
