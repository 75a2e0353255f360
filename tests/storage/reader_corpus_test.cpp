// The readers' round trips over the fuzz corpus and random mutations of it:
// what the fuzzers check at length, every build checks briefly.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/round_trip.h"

namespace rummy {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> corpus(const char* reader) {
    // The compiler names this file relative to the build folder, which
    // holds the program folder.
    fs::path here(__FILE__);
    if (here.is_relative()) here = fs::path(RUMMY_PROGRAM_DIR).parent_path() / here;
    const fs::path folder = here.parent_path() / "../../fuzz/corpus" / reader;
    std::vector<std::string> inputs;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        inputs.push_back(bytes.str());
    }
    return inputs;
}

// One to four random edits: a byte changed, bytes cut out, bytes put in
// (separators and digits as often as anything), or the input cut short.
std::string mutate(std::string s, std::mt19937_64& rng) {
    const auto below = [&](std::size_t n) {
        return n == 0 ? 0 : static_cast<std::size_t>(rng() % n);
    };
    const char favourites[] = {' ', ',', '-', '0', '1', '9', '\r', '\n', '\0'};
    const auto anyByte = [&]() {
        return rng() % 2 == 0 ? favourites[below(sizeof favourites)] : static_cast<char>(rng());
    };
    for (int edits = 1 + static_cast<int>(below(4)); edits > 0; --edits) {
        switch (below(4)) {
            case 0:
                if (!s.empty()) s[below(s.size())] = anyByte();
                break;
            case 1:
                if (!s.empty()) s.erase(below(s.size()), 1 + below(16));
                break;
            case 2:
                s.insert(below(s.size() + 1), 1 + below(3), anyByte());
                break;
            default:
                s.resize(below(s.size() + 1));
                break;
        }
    }
    return s;
}

TEST(ReaderCorpus, SettingsReadBackAsRead) {
    std::mt19937_64 rng(1);
    int accepted = 0;
    for (const std::string& input : corpus("settings")) {
        EXPECT_EQ(fuzz::settingsRoundTrip(input), "") << input;
        for (int i = 0; i < 3000; ++i) {
            const std::string m = mutate(input, rng);
            const std::string fault = fuzz::settingsRoundTrip(m);
            ASSERT_EQ(fault, "") << "input: " << m;
            Settings s;
            if (parseSettings(m, s) == ParseResult::Ok) ++accepted;
        }
    }
    EXPECT_GT(accepted, 1000) << "the mutations must reach the writer";
}

TEST(ReaderCorpus, SavedHandsReadBackAsRead) {
    std::mt19937_64 rng(2);
    int accepted = 0;
    for (const std::string& input : corpus("saved_hand")) {
        for (int i = 0; i < 400; ++i) {
            const std::string m = i == 0 ? input : mutate(input, rng);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(m.data());
            const std::string record = fuzz::savedHandInput(bytes, m.size());
            ASSERT_EQ(fuzz::savedHandRoundTrip(record), "") << "mutation " << i;
            if (parseHandRecord(record)) ++accepted;
        }
    }
    EXPECT_GT(accepted, 500) << "the mutations must reach the writer";
}

}  // namespace
}  // namespace rummy
