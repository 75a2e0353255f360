// The game's sound files in memory: the common clips "2.crd" and the three
// voice sets, and the lookup of a clip by the game's sound numbers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace rummy {

// A stretch of samples inside a loaded file (nothing when data is null).
struct SoundSlice {
    const std::int16_t* data = nullptr;
    std::size_t count = 0;
    explicit operator bool() const { return data != nullptr && count > 0; }
};

// The voice set a sound choice plays: set 1 for no sound and "Part Sound"
// (0, 1), else soundChoice - 1.
int voiceSetFor(int soundChoice);

class SoundBank {
  public:
    // Reads "2.crd" and the voice sets from `folder`. A file that is missing,
    // truncated or no wave file of the game's format stays empty (its clips
    // are silent); the unusable files are named in one line on `errors`,
    // unless the same line was written by the previous load.
    void load(const std::filesystem::path& folder, std::ostream* errors);
    // Releases the files.
    void clear();

    // The clip of playSound(a, b): a in 1..40 is effect a of the voice set
    // of `soundChoice`; a = 0 or above 40 the common clip from a to b
    // milliseconds. A clip reaching past its file's data is cut to what is
    // there; one outside the table or the file gives nothing.
    SoundSlice find(int a, int b, int soundChoice) const;

    // 0: "2.crd"; 1..3: the voice sets.
    const std::vector<std::int16_t>& file(int index) const {
        return files_[static_cast<std::size_t>(index)];
    }

  private:
    std::array<std::vector<std::int16_t>, 4> files_;
    std::string lastComplaint_;
};

}  // namespace rummy
