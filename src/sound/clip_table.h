// Where each clip lies in the sound files: the common clips of "2.crd" by
// their millisecond positions, and the effects 1..21 of the three voice sets
// ("21.crd", "22.crd", "23.crd"). The clip generator in tools/ fits its
// recordings into exactly these slots and the game plays exactly these
// slots, so both include this one table.
#pragma once

#include <array>

namespace rummy {

// Every sound file: 16-bit PCM, mono, this many samples a second.
constexpr int kSoundRate = 22050;

constexpr int kVoiceSets = 3;
constexpr int kEffects = 21;

struct ClipSlot {
    int start;  // milliseconds from the start of the file
    int end;
};

constexpr const char* kCommonSoundFile = "2.crd";
// Voice set d (1..3) is the file "2d.crd", numbered as its device (21..23).
constexpr const char* kVoiceSoundFiles[kVoiceSets] = {"21.crd", "22.crd", "23.crd"};

// kClipTable[d - 1][k - 1]: effect k of voice set d. Within a set the
// effects follow one another; a few lie after the run (20 and 21 in every
// set, 12 in set 2, 11 in set 3).
inline constexpr std::array<std::array<ClipSlot, kEffects>, kVoiceSets> kClipTable = {{
    {{{0, 702},       {702, 1488},    {1488, 2838},   {2838, 3538},   {3538, 4128},
      {4128, 6428},   {6428, 7848},   {7848, 8338},   {8338, 9448},   {9448, 10588},
      {10588, 11298}, {11298, 12818}, {12818, 14028}, {14028, 15288}, {15288, 17068},
      {17068, 17708}, {17708, 19618}, {19618, 21008}, {21008, 21848}, {23028, 24568},
      {21848, 23028}}},
    {{{0, 440},       {440, 920},     {920, 2650},    {2650, 4090},   {4090, 4940},
      {4940, 7600},   {7600, 9540},   {9540, 10220},  {10220, 11670}, {11670, 13690},
      {13690, 14780}, {24690, 26230}, {14780, 16340}, {16340, 17780}, {17780, 19690},
      {19690, 20360}, {20360, 22380}, {22380, 24000}, {24000, 24690}, {27830, 29420},
      {26230, 27830}}},
    {{{0, 400},       {400, 860},     {860, 2350},    {2350, 3670},   {3670, 4460},
      {4460, 6890},   {6890, 8430},   {8430, 8960},   {8960, 10610},  {10610, 11900},
      {24070, 25000}, {11900, 13490}, {13490, 15400}, {15400, 16560}, {16560, 18720},
      {18720, 19770}, {19770, 21570}, {21570, 23170}, {23170, 24070}, {25000, 26740},
      {26740, 28210}}},
}};

// The common clips the game plays from "2.crd" (the raw segments).
inline constexpr std::array<ClipSlot, 10> kCommonClips = {{
    {0, 2200},       // "Return to MAIN menu" with a voice set; holds the silent greeting
    {2200, 7260},    // end of a hand after the score card, or the player wins
    {7260, 7970},    // end of a hand after the scores
    {7970, 8300},    // a computer player wins
    {8300, 11340},   // the player wins
    {11340, 12620},  // a computer player wins
    {18940, 19440},  // a computer player wins
    {19440, 20690},  // end of a hand
    {21420, 22030},  // the shuffle at each deal
    {101, 102},      // the silent greeting (inside the first clip, and silent)
}};

// Length of "2.crd" and of each voice set's file: the end of its last slot.
constexpr int commonSoundLength() {
    int end = 0;
    for (const ClipSlot& c : kCommonClips) end = c.end > end ? c.end : end;
    return end;
}
constexpr int voiceSoundLength(int set) {
    int end = 0;
    for (const ClipSlot& c : kClipTable[static_cast<size_t>(set - 1)])
        end = c.end > end ? c.end : end;
    return end;
}

}  // namespace rummy
