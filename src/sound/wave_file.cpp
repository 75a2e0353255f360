/*
 * Reads and writes 16-bit mono PCM wave files. parseWave walks the RIFF chunks after the 12-byte
 * header, skipping unknown chunks, and requires a valid "fmt " chunk before the "data" chunk it
 * returns. readWave only loads the file's bytes and hands them to parseWave. waveBytes builds the
 * inverse: a fixed 44-byte header followed by the samples, written little-endian whatever the
 * host's byte order.
 */
#include "sound/wave_file.h"

#include <bit>
#include <cstring>
#include <fstream>

namespace rummy {

namespace {

// Builds the value least significant byte first. The unsigned char cast keeps bytes of 0x80 and
// above from sign-extending. The caller must ensure that at + 3 is inside `b`.
std::uint32_t le32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(std::string_view b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
// Emits the low byte first, so 0x01020304 is written as 04 03 02 01.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::optional<WaveSound> parseWave(std::string_view b, std::string& why) {
    // The four bytes after "RIFF" give the overall size and are not checked; only the chunk sizes
    // bound the scan.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        why = "not a wave file";
        return std::nullopt;
    }
    WaveSound sound;
    bool haveFormat = false;
    size_t at = 12;
    // Each chunk begins with an 8-byte header: a 4-character id, then a 32-bit size. Fewer than 8
    // bytes left ends the scan.
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        at += 8;
        // The size is compared with the bytes that remain after the header, so a chunk that claims
        // more than the file holds is refused rather than read past the end.
        if (size > b.size() - at) {
            why = "truncated";
            return std::nullopt;
        }
        if (id == "fmt ") {
            // An "fmt " chunk too short to hold the bits-per-sample field ends the scan without
            // setting haveFormat.
            if (size < 16) break;
            const std::uint16_t format = le16(b, at);
            const std::uint16_t channels = le16(b, at + 2);
            sound.rate = static_cast<int>(le32(b, at + 4));
            // Bits per sample sit at offset 14. The byte rate and block alignment at offsets 8 and
            // 12 are not checked.
            const std::uint16_t bits = le16(b, at + 14);
            if (format != 1 || channels != 1 || bits != 16 || sound.rate <= 0) {
                why = "not 16-bit mono PCM";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk before any format chunk ends the scan, giving "no PCM format chunk".
            if (!haveFormat) break;
            // An odd trailing byte is dropped; for example, a size of 9 gives 4 samples.
            sound.samples.resize(size / 2);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(sound.samples.data(), b.data() + at, sound.samples.size() * 2);
            } else {
                for (size_t i = 0; i < sound.samples.size(); ++i)
                    sound.samples[i] = static_cast<std::int16_t>(le16(b, at + 2 * i));
            }
            return sound;
        }
        // Chunks are padded to an even length, so a chunk of size 5 advances 6 bytes past its
        // header.
        at += size + (size & 1);
    }
    why = haveFormat ? "no sound data" : "no PCM format chunk";
    return std::nullopt;
}

std::optional<WaveSound> readWave(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "missing";
        return std::nullopt;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // When the size cannot be read, the buffer is empty and parseWave reports "not a wave file".
    std::string bytes(ec ? 0 : static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Trims the buffer to the bytes actually read, in case the file shrank after its size was
    // taken.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return parseWave(bytes, why);
}

std::string waveBytes(const WaveSound& sound) {
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data header, hence 36. For example, 1000 samples give a data size of 2000, a
    // RIFF size of 2036 and 2044 bytes in all.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sound.rate));
    // Byte rate equals rate × 2 bytes per mono 16-bit frame; for example, 22050 gives 44100.
    put32(out, static_cast<std::uint32_t>(sound.rate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataSize);
    if constexpr (std::endian::native == std::endian::little) {
        out.append(reinterpret_cast<const char*>(sound.samples.data()), dataSize);
    } else {
        for (std::int16_t s : sound.samples) put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

}  // namespace rummy
