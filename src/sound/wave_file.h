// Wave files as the game's sound files hold them: RIFF/WAVE with a PCM
// format chunk, 16-bit samples, one channel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rummy {

struct WaveSound {
    int rate = 0;
    std::vector<std::int16_t> samples;
};

// Reads 16-bit mono PCM from the bytes of a wave file. A file that is not
// RIFF/WAVE, holds another format or whose data chunk runs past the end of
// the file gives nothing, and `why` says what is wrong.
std::optional<WaveSound> parseWave(std::string_view bytes, std::string& why);
std::optional<WaveSound> readWave(const std::filesystem::path& file, std::string& why);

// The bytes of a wave file holding `sound`.
std::string waveBytes(const WaveSound& sound);

}  // namespace rummy
