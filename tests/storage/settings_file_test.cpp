/*
 * Tests for the settings line and for SettingsFile. settingsLine turns Settings into 43 numeric
 * columns of 14 characters each, followed by five comma-separated player names and a CRLF;
 * SettingsFile loads, saves, appends and replaces that file and reports through a MessagePort. The
 * file tests each make a TempDir and a RecordingMessages port. Where they need a hand-made or
 * damaged file they write raw bytes with writeWhole, then check the result of load or save, the
 * boxes shown and the bytes left on disk. Loading a damaged file resets to defaults, keeps the
 * games won, rewrites the file and keeps the bad copy under a numbered damaged name.
 */
#include "storage/settings_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/recording_messages.h"
#include "support/temp_dir.h"

namespace rummy {
namespace {

using testing::readWhole;
using testing::RecordingMessages;
using testing::TempDir;
using testing::writeWhole;

// Expected body of the warning box shown after a damaged file is reset; the tests append a blank
// line and the name the damaged copy was kept under.
const char* const kResetText =
    "There is a fatal corruption in your set-up file.   I have created a new one for you.    I am "
    "sorry, but I have had to reset all the adjustable options back to the defaults - set them "
    "again in the menus.";

// Field k (1-based) of a settings line.
std::string field(const std::string& line, int k) {
    // Columns are 14 characters wide with no separator, so field 1 starts at offset 0 and field 43
    // at 588; the names begin at offset 602.
    return line.substr(static_cast<size_t>(14 * (k - 1)), 14);
}

// A settings line with field k replaced by `value` in the file's own format.
std::string withField(const Settings& s, int k, long long value) {
    // Builds the writer's own line and swaps one column for a number formatted as the writer
    // would, so every other field stays valid and a failed load can only come from field k.
    std::string line = settingsLine(s);
    line.replace(static_cast<size_t>(14 * (k - 1)), 14, padColumn(fileNumber(value)));
    return line;
}

// The default Settings must serialise to exactly the shipped scores.rum: 43 columns of 14 bytes
// plus the 36-byte name line, 638 bytes in all.
TEST(SettingsLine, DefaultsMatchTheShippedFileByteForByte) {
    Settings defaults;
    const std::string shipped = readWhole(std::filesystem::path(RUMMY_PROGRAM_DIR) / "scores.rum");
    EXPECT_EQ(settingsLine(defaults), shipped);
    EXPECT_EQ(shipped.size(),
              43u * 14 + std::string("Bilbo,Gandalf,FRODO,Gollum,Aragorn\r\n").size());
}

// Numbers are left-aligned and padded to 14, with a leading space for non-negative values and the
// minus sign in that place for negative ones. Fields 1 to 6 hold gamesWon[1] to gamesWon[6]; index
// 0 is not written.
TEST(SettingsLine, ColumnsAndNumberForms) {
    Settings s;
    s.gamesWon = {0, 0, -1, 12, 0, 0, 32767};
    s.prefs.displayTime = 0.25;
    s.prefs.cardSize = 2;
    s.rules.knockWin20 = 1;
    s.rules.smallCardsFive = 1;
    s.rules.twoSeriesToGoOut = 1;
    const std::string line = settingsLine(s);
    EXPECT_EQ(field(line, 1), " 0            ");
    EXPECT_EQ(field(line, 2), "-1            ");
    EXPECT_EQ(field(line, 3), " 12           ");
    EXPECT_EQ(field(line, 6), " 32767        ");
    EXPECT_EQ(field(line, 10), " 8585087      ");
    // displayTime is written in hundredths, so 0.25 becomes 25 and 1.25 becomes 125.
    EXPECT_EQ(field(line, 11), " 25           ");
    EXPECT_EQ(field(line, 20), "-1            ");
    EXPECT_EQ(field(line, 30), " 9            ") << "knockWin20 + 4 * card size";
    EXPECT_EQ(field(line, 43), " 17           ");
    EXPECT_EQ(line.substr(43 * 14), "Bilbo,Gandalf,FRODO,Gollum,Aragorn\r\n");

    s.prefs.displayTime = 1.25;
    EXPECT_EQ(field(settingsLine(s), 11), " 125          ");
    s.prefs.displayTime = 0.29;  // a value with no exact binary form
    // 0.29 times 100 comes out just under 29 in binary, so this expects the writer to round to
    // nearest rather than truncate to 28.
    EXPECT_EQ(field(settingsLine(s), 11), " 29           ");
}

// Every rule, preference, count and name goes through save and load unchanged, including a name
// with an inner space.
TEST(SettingsFile, RoundTripsEveryField) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    Settings s;
    applyVariantDefaults(s.rules, 11, nullptr);
    s.rules.knockWin20 = 1;
    s.rules.smallCardsFive = 1;
    s.prefs = {17, 3, 4, 123456, 0.75, 0, 0, 62, 1};
    s.gamesWon = {0, 1, 2, 3, 4, 5, 6};
    s.playerNames = {"", "Ann", "Bob", "Cy", "Di", "Ed Two"};
    ASSERT_TRUE(file.save(s));
    Settings back;
    // Cleared so that matching counts can only have come from the file.
    back.gamesWon = {};
    ASSERT_TRUE(file.load(back));
    // A clean load shows no box.
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(back.rules, s.rules);
    EXPECT_EQ(back.prefs, s.prefs);
    EXPECT_EQ(back.gamesWon, s.gamesWon);
    EXPECT_EQ(back.playerNames, s.playerNames);
}

// On reading, a comma would act as a separator and push the later names one place along; the
// writer drops it, so slot 2 reads "Gandalf" and slot 3 still holds its default.
TEST(SettingsFile, NameWithACommaIsSavedWithoutIt) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    Settings s;
    s.playerNames[2] = "Gan,dalf";
    ASSERT_TRUE(file.save(s));
    Settings back;
    ASSERT_TRUE(file.load(back));
    EXPECT_EQ(back.playerNames[2], "Gandalf");
    EXPECT_EQ(back.playerNames[3], "FRODO");
}

// The reader splits on separators rather than fixed columns: the numbers are trimmed of padding
// and joined by mixed separators, yet must still give the default rules.
TEST(SettingsFile, ReaderAcceptsAnyRunOfSpacesAndCommas) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    std::string line;
    const Settings d;
    const std::string std = settingsLine(d);
    for (int k = 1; k <= 43; ++k) {
        std::string f = field(std, k);
        // Strips only the trailing padding and keeps the leading space or minus sign, so " 0
        // " becomes " 0".
        f.erase(f.find_last_not_of(' ') + 1);
        // Odd k gets " , " and even k a bare comma, so runs of spaces and commas both appear
        // between fields.
        line += f + (k % 2 ? " , " : ",");
    }
    line += "A,B,C,D,E\r\n";
    writeWhole(file.path(), line);
    Settings back;
    ASSERT_TRUE(file.load(back));
    EXPECT_EQ(back.playerNames[1], "A");
    EXPECT_EQ(back.playerNames[5], "E");
    EXPECT_EQ(back.rules, d.rules);
}

// Each case pairs one field with a value the reader must reject, such as 32 or -1 in field 7. Each
// must fail the load with one warning box and fall back to the default rules, preferences and
// names. The games won read from the file must survive, and the fresh file left behind must load
// without any box.
TEST(SettingsFile, EachOutOfRangeFieldResetsAndKeepsGamesWon) {
    struct Case {
        int field;
        long long value;
    };
    const Case cases[] = {
        {7, 32}, {7, -1},    {8, 21},  {9, 5},   {11, 501}, {11, -1}, {12, 0},  {12, 5},
        {13, 1}, {13, 7},    {13, 0},  {14, 2},  {14, 21},  {15, 3},  {16, 2},  {20, 1},
        {22, 1}, {22, -2},   {25, 63}, {27, 63}, {28, 4},   {29, 3},  {30, 16}, {31, 2},
        {32, 0}, {32, 1000}, {33, 12}, {34, 4},  {36, 5},   {37, 3},  {40, -1}, {43, 32},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, so the damaged copy always takes the first name,
        // damagedFileName(path, 0).
        TempDir dir;
        RecordingMessages msgs;
        SettingsFile file(dir / "scores.rum", msgs);
        Settings written;
        // Non-default counts, name and packs, so a reset can be told apart from a good load and
        // the kept counts can be traced to the file.
        written.gamesWon = {0, 7, 0, 0, 0, 3, 9};
        written.playerNames[1] = "Zed";
        written.rules.packs = 3;
        writeWhole(file.path(), withField(written, c.field, c.value));

        Settings loaded;
        EXPECT_FALSE(file.load(loaded)) << "field " << c.field << " = " << c.value;
        ASSERT_EQ(msgs.shown.size(), 1u);
        // The reset text, then where the damaged file is kept.
        EXPECT_EQ(msgs.shown[0].text, std::string(kResetText) + "\n\nThe damaged file is kept as " +
                                          damagedFileName(file.path(), 0).string());
        EXPECT_EQ(msgs.shown[0].title, "Rummy from Vorlane");
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(loaded.gamesWon, written.gamesWon) << "games won survive a reset";
        EXPECT_EQ(loaded.playerNames, kDefaultPlayerNames);
        EXPECT_EQ(loaded.rules, RuleSettings{});
        EXPECT_EQ(loaded.prefs, Preferences{});
        // The file was written anew with the defaults and reads cleanly.
        Settings again;
        // Cleared so the check below sees only what the second load shows.
        msgs.shown.clear();
        EXPECT_TRUE(file.load(again));
        EXPECT_TRUE(msgs.shown.empty());
        EXPECT_EQ(again.gamesWon, written.gamesWon);
    }
}

// Fields 1 (gamesWon[1]) and 10 (tableColour) carry no range check: -32768 and 16777215 load
// without a box and keep their values.
TEST(SettingsFile, UncheckedFieldsAcceptAnyValueOfTheirType) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    Settings s;
    std::string line = withField(s, 1, -32768);
    writeWhole(file.path(), line);
    Settings back;
    EXPECT_TRUE(file.load(back));
    EXPECT_EQ(back.gamesWon[1], -32768);
    writeWhole(file.path(), withField(s, 10, 16777215));
    EXPECT_TRUE(file.load(back));
    EXPECT_EQ(back.prefs.tableColour, 16777215);
    EXPECT_TRUE(msgs.shown.empty());
}

// Each content is damaged in its own way: an empty file, a bare line end, a 3,000,000-byte line,
// too few fields or names, a number too large for its type, or text in a number column. Each load
// must return false with one box and default rules. It must leave a rewritten file that matches
// what was loaded, and keep the original bytes as scores.rum.damaged.
TEST(SettingsFile, DamagedFilesResetWithoutCrashing) {
    const Settings d;
    const std::string good = settingsLine(d);
    std::string binary;
    // 4096 bytes from a fixed arithmetic pattern rather than text.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xff);
    const std::string cases[] = {
        "",
        "\r\n",
        binary,
        std::string(3'000'000, '7'),            // one huge line, larger than any file
        std::string(200'000, ' ') + "1",        // spaces then one number
        good.substr(0, 14 * 20),                // too few fields
        good.substr(0, 14 * 43),                // numbers but no names
        good.substr(0, 14 * 43) + "A,B,C\r\n",  // too few names
        withField(d, 3, 99999),                 // too large for its type
        withField(d, 10, 99999999999LL),
        good.substr(0, 14 * 8) + "abc           " + good.substr(14 * 9),  // text for a number
        good.substr(0, 14 * 8) + "1.5           " + good.substr(14 * 9),
        good.substr(0, 14 * 8) + "- 3           " + good.substr(14 * 9),
    };
    for (const auto& content : cases) {
        TempDir dir;
        RecordingMessages msgs;
        SettingsFile file(dir / "scores.rum", msgs);
        writeWhole(file.path(), content);
        Settings loaded;
        loaded.gamesWon = {0, 1, 1, 1, 1, 1, 1};
        EXPECT_FALSE(file.load(loaded)) << content.substr(0, 40);
        EXPECT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(loaded.rules, RuleSettings{});
        // The rewritten file equals the line of the settings just loaded, so the reset values in
        // memory and on disk agree.
        EXPECT_EQ(readWhole(file.path()), settingsLine(loaded));
        // The damaged file is kept beside the fresh one.
        EXPECT_EQ(readWhole(dir / "scores.rum.damaged"), content);
    }

    // A missing file also loads as false, starts every count at zero and creates the file, but
    // leaves no damaged copy.
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile missing(dir / "scores.rum", msgs);
    Settings first;
    EXPECT_FALSE(missing.load(first));
    EXPECT_EQ(first.gamesWon, (std::array<int, 7>{})) << "a first start counts from 0";
    EXPECT_TRUE(std::filesystem::exists(missing.path()));
    EXPECT_FALSE(std::filesystem::exists(dir / "scores.rum.damaged")) << "nothing was damaged";
}

// Every damaged file is kept, each under a name of its own, up to
// ".damaged.10"; then the one kept longest ago gives way. The box names the
// file kept, below the reset text.
TEST(SettingsFile, EachDamagedFileIsKeptAndNamed) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    Settings s;
    // keptName(0) is the plain ".damaged" name and higher numbers add ".n", as checked below for 0
    // and 2.
    const auto keptName = [&](int n) { return damagedFileName(file.path(), n); };
    // Each pass writes new damage and loads it; the load must take the next free name and mention
    // it in the newest box, so the box count grows by one each time.
    for (int n = 0; n <= kMaxDamagedNumber; ++n) {
        writeWhole(file.path(), "damage " + std::to_string(n));
        EXPECT_FALSE(file.load(s));
        ASSERT_EQ(msgs.shown.size(), static_cast<size_t>(n + 1));
        EXPECT_EQ(
            msgs.shown.back().text,
            std::string(kResetText) + "\n\nThe damaged file is kept as " + keptName(n).string());
    }
    EXPECT_EQ(keptName(0).filename(), "scores.rum.damaged");
    EXPECT_EQ(keptName(2).filename(), "scores.rum.damaged.2");
    for (int n = 0; n <= kMaxDamagedNumber; ++n)
        EXPECT_EQ(readWhole(keptName(n)), "damage " + std::to_string(n));
    // No name past kMaxDamagedNumber is ever made.
    EXPECT_FALSE(std::filesystem::exists(keptName(kMaxDamagedNumber + 1)));

    // All names taken: the first kept gives way to the newest.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(keptName(0), past - std::chrono::minutes(5));
    for (int n = 1; n <= kMaxDamagedNumber; ++n)
        std::filesystem::last_write_time(keptName(n), past + std::chrono::minutes(n));
    writeWhole(file.path(), "newest damage");
    EXPECT_FALSE(file.load(s));
    EXPECT_EQ(readWhole(keptName(0)), "newest damage");
    // Only the oldest copy is replaced; the others keep their damage.
    EXPECT_EQ(readWhole(keptName(1)), "damage 1");
    // The next to give way is now the second kept.
    writeWhole(file.path(), "one more");
    // Name 0 was just written, so name 1, dated one hour less one minute back, is now the oldest
    // and gives way.
    EXPECT_FALSE(file.load(s));
    EXPECT_EQ(readWhole(keptName(1)), "one more");
    EXPECT_EQ(readWhole(keptName(0)), "newest damage");
}

// Names as the reader takes them, and the line the writer makes of them
// reads back the same (a blank name would otherwise shift the others).
TEST(SettingsFile, NamesReadBackAsTheyWereRead) {
    // The 43 default columns, so only the names differ between cases.
    const std::string numbers = settingsLine(Settings{}).substr(0, 14 * 43);
    const struct {
        const char* names;
        std::array<const char*, 5> read;
    } cases[] = {
        {",,Gandalf,FRODO,Gollum,Aragorn", {"1", "Gandalf", "FRODO", "Gollum", "Aragorn"}},
        {"Bilbo,   ,FRODO,,", {"Bilbo", "2", "FRODO", "4", "5"}},
        {"Bilbo Baggins of Bag End,Gandalf,FRODO,Gollum,Aragorn",
         {"Bilbo Bagg", "Gandalf", "FRODO", "Gollum", "Aragorn"}},
        {"Bilbo     X,Gandalf,FRODO,Gollum,Aragorn",
         {"Bilbo", "Gandalf", "FRODO", "Gollum", "Aragorn"}},
        {"\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89,"
         "G,F,G,A",
         {"\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89\xc3\x89", "G",
          "F", "G", "A"}},
    };
    // The cases show the reading rules. An empty or all-space name reads as its own slot number. A
    // name keeps its first ten characters and then drops trailing spaces, so "Bilbo     X" becomes
    // "Bilbo". A name of eleven repeated two-byte pairs keeps ten pairs, so the limit counts each
    // pair as one character rather than cutting by bytes.
    for (const auto& c : cases) {
        TempDir dir;
        RecordingMessages msgs;
        SettingsFile file(dir / "scores.rum", msgs);
        writeWhole(file.path(), numbers + std::string(c.names) + "\r\n");
        Settings first;
        ASSERT_TRUE(file.load(first)) << c.names;
        // playerNames[0] is not read from the file, so slot i+1 holds the i-th name.
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(first.playerNames[i + 1], c.read[i]) << c.names;
        // A second round trip through save and load must give the same names and show no box.
        ASSERT_TRUE(file.save(first));
        Settings again;
        ASSERT_TRUE(file.load(again)) << readWhole(file.path());
        EXPECT_EQ(again.playerNames, first.playerNames);
        EXPECT_TRUE(msgs.shown.empty());
    }
    // A name 100,000 characters long is read as its first 10.
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    // A single 100,000-character name still loads and is cut to its first ten characters.
    writeWhole(file.path(), numbers + std::string(100000, 'x') + ",B,C,D,E\r\n");
    Settings s;
    ASSERT_TRUE(file.load(s));
    EXPECT_EQ(s.playerNames[1], "xxxxxxxxxx");
}

// Two copies of the game saving the same file at once: every save succeeds
// and the file always reads as one of the two.
TEST(SettingsFile, TwoWritersNeverFailEachOther) {
    // Two threads each save their own Settings 100 times, through separate SettingsFile objects on
    // one path.
    TempDir dir;
    const auto path = dir / "scores.rum";
    Settings a;
    Settings b;
    b.rules.players = 6;
    // Atomic because both threads count into it.
    std::atomic<int> failures{0};
    auto writer = [&](const Settings& s) {
        RecordingMessages msgs;
        SettingsFile file(path, msgs);
        for (int i = 0; i < 100; ++i)
            if (!file.save(s)) ++failures;
    };
    std::thread first(writer, std::cref(a));
    std::thread second(writer, std::cref(b));
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const std::string content = readWhole(path);
    // The file must hold one complete line, never a mix of the two.
    EXPECT_TRUE(content == settingsLine(a) || content == settingsLine(b));
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    // Exactly one entry in the folder means neither writer left a temporary file behind.
    EXPECT_EQ(files, 1);
}

// The file is made read-only for everyone; save must still succeed without a box, clear the
// read-only state, write the new line and keep group read permission.
TEST(SettingsFile, ReadOnlyFileIsClearedAndRewritten) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    Settings s;
    ASSERT_TRUE(file.save(s));
    std::filesystem::permissions(file.path(), std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    ASSERT_TRUE(isReadOnly(file.path()));
    s.rules.packs = 4;
    EXPECT_TRUE(file.save(s));
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_FALSE(isReadOnly(file.path()));
    EXPECT_EQ(readWhole(file.path()), settingsLine(s));
    const auto perms = std::filesystem::status(file.path()).permissions();
    EXPECT_NE(perms & std::filesystem::perms::group_read, std::filesystem::perms::none)
        << "the other attributes stay";
}

TEST(SettingsFile, FailedWriteIsReportedAndMemoryKept) {
    TempDir dir;
    RecordingMessages msgs;
    // The parent folder does not exist, so the write fails: save returns false and shows one
    // Information box naming a line and saveFile(), while the Settings in memory stay as they
    // were.
    SettingsFile file(dir / "no such folder" / "scores.rum", msgs);
    Settings s;
    s.rules.packs = 3;
    EXPECT_FALSE(file.save(s));
    ASSERT_EQ(msgs.shown.size(), 1u);
    const std::string& text = msgs.shown[0].text;
    EXPECT_EQ(text.rfind("error number  ", 0), 0u) << text;
    EXPECT_NE(text.find(") at line  "), std::string::npos) << text;
    EXPECT_NE(text.find(" of saveFile().    I cannot save the preferences.   Has there been a "
                        "corruption in your data file?"),
              std::string::npos);
    EXPECT_EQ(msgs.shown[0].title, "but you can keep playing...");
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(s.rules.packs, 3);
}

TEST(SettingsFile, AppendAddsTheLineAtTheEnd) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "Rummy.err", msgs);
    writeWhole(file.path(), "error  5 at line  3 of main module, ver 323\r\n*************\r\n");
    Settings s;
    // With the second argument true, save writes the settings line after the file's existing bytes
    // instead of replacing them.
    ASSERT_TRUE(file.save(s, true));
    EXPECT_EQ(readWhole(file.path()),
              "error  5 at line  3 of main module, ver 323\r\n*************\r\n" + settingsLine(s));
}

TEST(SettingsFile, ReplacingLeavesNoTemporaryFileBehind) {
    TempDir dir;
    RecordingMessages msgs;
    SettingsFile file(dir / "scores.rum", msgs);
    Settings s;
    // Saving again over an existing file must leave only that file in the folder.
    ASSERT_TRUE(file.save(s));
    s.rules.players = 6;
    ASSERT_TRUE(file.save(s));
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileHelpers, FileExistsForFilesAndFolders) {
    TempDir dir;
    // fileExists is true for a folder as well as a file, and false for a missing name.
    EXPECT_TRUE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir / "nothing"));
    writeWhole(dir / "f", "x");
    EXPECT_TRUE(fileExists(dir / "f"));
}

}  // namespace
}  // namespace rummy
