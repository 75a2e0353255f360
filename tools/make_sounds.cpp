// Makes the game's sound files at build time: the common clips "2.crd"
// (jingles and the shuffle, shaped by sox) and the three voice sets
// "21.crd", "22.crd" and "23.crd" (remarks spoken by espeak-ng, one voice per
// set). Every clip is fitted into its slot of the clip table that the game
// plays from.
//
//     make-sounds PROGRAM_FOLDER WORK_FOLDER
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "sound/clip_table.h"
#include "sound/wave_file.h"

extern char** environ;

namespace {

using namespace rummy;
namespace fs = std::filesystem;

// --- The words. Effect k of each set, in that set's own words.
struct VoiceSet {
    const char* voice;  // espeak-ng voice and variant
    int speed;          // words a minute
    const char* words[kEffects];
};

const VoiceSet kVoices[kVoiceSets] = {
    {"en-us+m3",
     170,
     {"Gin!",
      "Rummy!",
      "Oh, come on now.",
      "You knocked.",
      "I knock!",
      "Fifty one points for the first meld.",
      "Hooray! You win!",
      "Uh oh.",
      "Swap the joker?",
      "Draw a card first.",
      "Tut tut.",
      "That meld is not finished.",
      "Pick a card first.",
      "You have to draw first.",
      "You need fifty one points.",
      "Goodbye!",
      "Hello there! Let's play.",
      "You cannot meld that.",
      "See you soon.",
      "Sorry, not that one.",
      "Meld that card!"}},
    {"en-gb-x-rp+f3",
     160,
     {"Gin!",
      "Rummy!",
      "Really? I think not.",
      "So, you have knocked.",
      "I shall knock.",
      "Your first meld needs fifty one points.",
      "Splendid! A fine win.",
      "Oh dear.",
      "Would you like the joker?",
      "Take a card first, please.",
      "How very naughty.",
      "That meld is incomplete.",
      "First, pick a card.",
      "Do draw a card first.",
      "Fifty one points are needed.",
      "Farewell!",
      "Good day! Shall we play?",
      "That card will not meld.",
      "Cheerio!",
      "I'm afraid that won't do.",
      "Do meld the card you took."}},
    {"en-gb-scotland+m7",
     165,
     {"Gin!",
      "Rummy!",
      "Och, that is not right.",
      "You've knocked, then.",
      "I'm knocking.",
      "Fifty one points to start, mind.",
      "Brilliant! You've won!",
      "Oops.",
      "Fancy swapping the joker?",
      "Draw first, pal.",
      "Och, no.",
      "Your meld is not complete.",
      "A card first, if you please.",
      "Draw before you play.",
      "Not fifty one points, that.",
      "Cheers, then!",
      "Hello! Ready to play?",
      "You cannot use that card.",
      "Bye for now!",
      "Na, you cannae have that.",
      "Meld the card you picked."}},
};

// --- The tunes of "2.crd", one per common clip (in the clip table's order).
struct Note {
    double seconds;
    const char* wave;                  // sox synth type: pluck, triangle, sine, ...
    std::vector<const char*> pitches;  // several sound together; none is a rest
};

using Tune = std::vector<Note>;

const Tune kTunes[kCommonClips.size()] = {
    // Back to the main menu: a rising call.
    {{0.16, "pluck", {"C5"}},
     {0.16, "pluck", {"E5"}},
     {0.16, "pluck", {"G5"}},
     {0.9, "pluck", {"C5", "E5", "G5", "C6"}}},
    // End of a hand after the score card, or the player wins: the fanfare.
    {{0.2, "pluck", {"G4"}},
     {0.2, "pluck", {"C5"}},
     {0.2, "pluck", {"E5"}},
     {0.45, "pluck", {"G5"}},
     {0.15, "pluck", {"E5"}},
     {0.7, "pluck", {"G5", "C5"}},
     {0.15, "pluck", {}},
     {0.13, "pluck", {"C5"}},
     {0.13, "pluck", {"D5"}},
     {0.13, "pluck", {"E5"}},
     {0.13, "pluck", {"F5"}},
     {0.13, "pluck", {"G5"}},
     {0.13, "pluck", {"A5"}},
     {0.13, "pluck", {"B5"}},
     {1.4, "pluck", {"C5", "E5", "G5", "C6"}}},
    // End of a hand after the scores.
    {{0.15, "pluck", {"G5"}}, {0.45, "pluck", {"C6", "E5"}}},
    // A computer player wins: a short low note.
    {{0.26, "triangle", {"A3"}}},
    // The player wins.
    {{0.14, "pluck", {"C5"}},
     {0.14, "pluck", {"E5"}},
     {0.14, "pluck", {"G5"}},
     {0.3, "pluck", {"C6"}},
     {0.14, "pluck", {"G5"}},
     {0.5, "pluck", {"C6", "E6"}},
     {0.1, "pluck", {}},
     {1.1, "pluck", {"C5", "E5", "G5", "C6", "E6"}}},
    // A computer player wins: the slide down.
    {{0.22, "triangle", {"G4"}},
     {0.22, "triangle", {"F#4"}},
     {0.22, "triangle", {"F4"}},
     {0.5, "triangle", {"E4"}}},
    // A computer player wins: two falling notes.
    {{0.14, "triangle", {"E4"}}, {0.28, "triangle", {"C4"}}},
    // End of a hand: a bright turn.
    {{0.15, "pluck", {"C5"}},
     {0.15, "pluck", {"G5"}},
     {0.15, "pluck", {"E5"}},
     {0.15, "pluck", {"C6"}},
     {0.5, "pluck", {"C5", "G5", "C6"}}},
    // The shuffle (made by its own sox command below).
    {},
    // The silent greeting.
    {},
};
constexpr size_t kBackToMenu = 0;
constexpr size_t kShuffle = 8;
constexpr size_t kSilentGreeting = 9;

// --- Running the tools.
bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "make-sounds: cannot run " << args[0] << " (is it installed?)\n";
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "make-sounds: " << args[0] << " failed\n";
        return false;
    }
    return true;
}

std::vector<std::int16_t> readSamples(const fs::path& file) {
    std::string why;
    auto wave = readWave(file, why);
    if (!wave) {
        std::cerr << "make-sounds: " << file.string() << ": " << why << "\n";
        std::exit(1);
    }
    if (wave->rate != kSoundRate) {
        const fs::path resampled = file.string() + ".rate.wav";
        if (!run({"sox", "-V1", file.string(), "-r", std::to_string(kSoundRate), "-b", "16", "-c",
                  "1", resampled.string()}))
            std::exit(1);
        return readSamples(resampled);
    }
    return std::move(wave->samples);
}

size_t samplesOf(double ms) {
    return static_cast<size_t>(std::llround(ms * kSoundRate / 1000.0));
}

// Cuts the quiet lead-in and tail that espeak-ng leaves.
void trimQuiet(std::vector<std::int16_t>& s) {
    constexpr int kQuiet = 300;
    auto loud = [](std::int16_t v) { return std::abs(static_cast<int>(v)) > kQuiet; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return;
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    s = std::vector<std::int16_t>(first, last);
}

// Brings the loudest sample to about two thirds of full scale, so that the
// remarks and the tunes sound equally loud.
void normalise(std::vector<std::int16_t>& s) {
    int peak = 1;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    const double gain = 22000.0 / peak;
    for (std::int16_t& v : s)
        v = static_cast<std::int16_t>(std::clamp(std::lround(v * gain), -32767L, 32767L));
}

// Cuts a clip to `room` samples with a short fade at the cut.
void cutTo(std::vector<std::int16_t>& s, size_t room) {
    if (s.size() <= room) return;
    s.resize(room);
    const size_t fade = std::min(room, samplesOf(20));
    for (size_t i = 0; i < fade; ++i) {
        auto& v = s[room - 1 - i];
        v = static_cast<std::int16_t>(v * static_cast<double>(i) / static_cast<double>(fade));
    }
}

constexpr double kLeadMs = 30;  // quiet before each clip in its slot
constexpr double kTailMs = 30;  // and after it

// Lays `clip` into `file` at the slot, fitting it into the room there.
void place(std::vector<std::int16_t>& file, const ClipSlot& slot, std::vector<std::int16_t> clip,
           double leadMs = kLeadMs) {
    const size_t start = samplesOf(slot.start + leadMs);
    const size_t room = samplesOf(slot.end - kTailMs) - start;
    cutTo(clip, room);
    std::copy(clip.begin(), clip.end(), file.begin() + static_cast<std::ptrdiff_t>(start));
}

std::vector<std::int16_t> speak(const VoiceSet& set, int effect, const ClipSlot& slot,
                                const fs::path& work) {
    const fs::path said = work / ("said.wav");
    if (!run({"espeak-ng", "-v", set.voice, "-s", std::to_string(set.speed), "-w", said.string(),
              set.words[effect - 1]}))
        std::exit(1);
    std::vector<std::int16_t> clip = readSamples(said);
    trimQuiet(clip);
    const double room = slot.end - slot.start - kLeadMs - kTailMs;
    const double length = clip.size() * 1000.0 / kSoundRate;
    if (length > room) {
        // Say it faster rather than cut a word off.
        const fs::path faster = work / "faster.wav";
        char factor[32];
        std::snprintf(factor, sizeof factor, "%.3f", length / room * 1.02);
        if (!run({"sox", "-V1", said.string(), faster.string(), "tempo", "-s", factor}))
            std::exit(1);
        clip = readSamples(faster);
        trimQuiet(clip);
    }
    normalise(clip);
    return clip;
}

std::vector<std::int16_t> play(const Tune& tune, const fs::path& work) {
    const std::string rate = std::to_string(kSoundRate);
    std::vector<std::string> parts = {"sox", "-V1"};
    for (size_t i = 0; i < tune.size(); ++i) {
        const Note& n = tune[i];
        const fs::path part = work / ("note" + std::to_string(i) + ".wav");
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", n.seconds);
        // Each pitch is a channel of the silent input; remix sums them to one.
        // (sox plucks only at 44.1 kHz and above: the output is resampled.)
        const std::string voices = std::to_string(std::max<size_t>(1, n.pitches.size()));
        std::vector<std::string> cmd = {"sox", "-V1", "-c", voices, "-r", "44100", "-n"};
        cmd.insert(cmd.end(), {"-r", rate, "-b", "16", "-c", "1", part.string(), "synth", seconds});
        if (n.pitches.empty()) {
            cmd.insert(cmd.end(), {"sine", "440", "vol", "0"});
        } else {
            for (const char* p : n.pitches) cmd.insert(cmd.end(), {n.wave, p});
            cmd.insert(cmd.end(), {"remix", "-", "fade", "q", "0.005", seconds, "0.04"});
        }
        if (!run(cmd)) std::exit(1);
        parts.push_back(part.string());
    }
    // One note is the tune; more are joined one after the other.
    fs::path tuneFile = parts.back();
    if (tune.size() > 1) {
        tuneFile = work / "tune.wav";
        parts.push_back(tuneFile.string());
        if (!run(parts)) std::exit(1);
    }
    std::vector<std::int16_t> clip = readSamples(tuneFile);
    normalise(clip);
    return clip;
}

std::vector<std::int16_t> shuffle(const fs::path& work) {
    // Riffled cards: pink noise chopped by a fast tremolo, thinned at the top.
    const fs::path file = work / "shuffle.wav";
    if (!run({"sox",   "-V1",      "-n",        "-r",      std::to_string(kSoundRate),
              "-b",    "16",       "-c",        "1",       file.string(),
              "synth", "0.52",     "pinknoise", "tremolo", "22",
              "90",    "highpass", "500",       "lowpass", "6000",
              "fade",  "q",        "0.02",      "0.52",    "0.12"}))
        std::exit(1);
    std::vector<std::int16_t> clip = readSamples(file);
    normalise(clip);
    return clip;
}

bool writeAtomically(const fs::path& target, const std::vector<std::int16_t>& samples) {
    const fs::path temp = target.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = waveBytes({kSoundRate, samples});
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "make-sounds: cannot write " << temp.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) std::cerr << "make-sounds: cannot write " << target.string() << "\n";
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-sounds PROGRAM_FOLDER WORK_FOLDER\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path work = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    fs::create_directories(work, ec);

    std::vector<std::int16_t> common(samplesOf(commonSoundLength()), 0);
    for (size_t i = 0; i < kCommonClips.size(); ++i) {
        if (i == kSilentGreeting) continue;
        const std::vector<std::int16_t> clip =
            i == kShuffle ? shuffle(work) : play(kTunes[i], work);
        // The silent greeting (101 to 102 ms) lies inside the first clip:
        // that clip starts after it.
        place(common, kCommonClips[i], clip, i == kBackToMenu ? 150.0 : kLeadMs);
    }
    if (!writeAtomically(out / kCommonSoundFile, common)) return 1;

    for (int d = 1; d <= kVoiceSets; ++d) {
        std::vector<std::int16_t> file(samplesOf(voiceSoundLength(d)), 0);
        const auto& slots = kClipTable[static_cast<size_t>(d - 1)];
        for (int k = 1; k <= kEffects; ++k) {
            const ClipSlot& slot = slots[static_cast<size_t>(k - 1)];
            place(file, slot, speak(kVoices[d - 1], k, slot, work));
        }
        if (!writeAtomically(out / kVoiceSoundFiles[d - 1], file)) return 1;
    }
    fs::remove_all(work, ec);
    return 0;
}
