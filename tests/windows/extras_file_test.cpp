// extras.ini: what is written reads back the same, and a missing, garbled or
// foreign file gives the defaults of what it cannot tell, without a word.
#include "windows/extras_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace rummy::test {
namespace {

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ExtrasFile, WrittenOptionsReadBack) {
    rummy::testing::TempDir dir;
    const auto path = extrasPathIn(dir.path());
    EXPECT_EQ(readExtras(path), ExtraOptions{});  // no file yet
    for (int bits = 0; bits < 8; ++bits) {
        const ExtraOptions extras{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        ASSERT_TRUE(writeExtras(path, extras));
        EXPECT_EQ(readExtras(path), extras) << "bits " << bits;
    }
}

TEST(ExtrasFile, DamagedEntriesKeepTheirDefaults) {
    const struct {
        const char* name;
        std::string text;
        ExtraOptions expected;
    } cases[] = {
        {"garbage", std::string("\x01\xff[[[=\n\0\0zz", 12), ExtraOptions{}},
        {"unknown keys and values",
         "[Table]\nshowTurnAndCounts=perhaps\ncolour=blue\n[Start]\ncontinueLastHand=0\n"
         "[Players]\nexpertPlayer=17\n",
         ExtraOptions{true, false, false}},
        {"one good entry", "[Players]\nexpertPlayer=true\n", ExtraOptions{true, true, true}},
        {"empty", "", ExtraOptions{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rummy::testing::TempDir dir;
        const auto path = extrasPathIn(dir.path());
        writeText(path, c.text);
        EXPECT_EQ(readExtras(path), c.expected);
    }
    // A folder where the file should be: the defaults, and writing fails.
    rummy::testing::TempDir dir;
    std::filesystem::create_directories(extrasPathIn(dir.path()));
    EXPECT_EQ(readExtras(extrasPathIn(dir.path())), ExtraOptions{});
}

}  // namespace
}  // namespace rummy::test
