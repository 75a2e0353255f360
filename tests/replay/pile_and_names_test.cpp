// The discard pile listing and the rules of the saved-hand name dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cards.h"
#include "replay/hand_names.h"
#include "replay/pile_listing.h"
#include "support/temp_dir.h"

namespace rummy::test {
namespace {

namespace fs = std::filesystem;
using rummy::testing::TempDir;
using rummy::testing::writeWhole;

// A deck of 104 positions whose pile holds `cards` cards, the first
// discarded (position N) being the Ace of Spades, then 2, 3, ... cycling
// through the ranks and suits.
GameState pileOf(int cards) {
    // Positions run 1..totalCards and index the deck directly, so index 0 stays unused and the
    // deck needs 105 entries for 104 positions.
    GameState s;
    s.totalCards = 104;
    s.deck.assign(105, 0);
    // The newest discard sits at discardTop and the oldest at position 104: one card gives
    // discardTop 104, fourteen give 91.
    s.discardTop = s.totalCards + 1 - cards;
    // Card i goes to position 104 - i, so the first discarded is oldest; the rank cycles 1..13 and
    // the suit moves on every 13 cards, wrapping after 52: i = 13 gives an Ace of suit 2.
    for (int i = 0; i < cards; ++i)
        s.deck[static_cast<size_t>(s.totalCards - i)] =
            static_cast<std::int16_t>(makeCode(i % 13 + 1, i / 13 % 4 + 1, 0));
    return s;
}

TEST(PileListing, OneCardFourteenCardsAndMoreThanFiftyTwo) {
    const PileListing one = discardPileListing(pileOf(1));
    EXPECT_EQ(one.cards, 1);
    EXPECT_EQ(one.text.substr(0, 6), "  A\n\r\n");
    ASSERT_EQ(one.symbols.size(), 1u);
    // In every case here the three fields match the card's row, column and suit: the lone Ace of
    // suit 1 is {0, 0, 1}.
    EXPECT_EQ(one.symbols[0], (PileListing::Symbol{0, 0, 1}));

    // The 14th card (the newest) heads the second column.
    const PileListing fourteen = discardPileListing(pileOf(14));
    EXPECT_EQ(fourteen.cards, 14);
    // The first row holds card 1 (Ace, suit 1) in column 0 and card 14 (Ace, suit 2) in column 1,
    // so each column takes 13 cards.
    EXPECT_EQ(fourteen.text.substr(0, 9), "  A    A\n");
    EXPECT_EQ(fourteen.symbols[1], (PileListing::Symbol{0, 1, 2}));
    EXPECT_NE(fourteen.text.find("\n\r   K\n\r"), std::string::npos);  // row 12

    const PileListing many = discardPileListing(pileOf(60));
    // With 52 cards kept and 13 to a column, the listing fills four full columns of 13 rows.
    EXPECT_EQ(many.cards, 52);  // the 52 oldest
    EXPECT_EQ(many.symbols.size(), 52u);
    // Thirteen rows, each ended by LF CR.
    size_t rows = 0;
    // Stepping past each match by 2 counts every LF CR pair once.
    for (size_t at = 0; (at = many.text.find("\n\r", at)) != std::string::npos; at += 2) ++rows;
    EXPECT_EQ(rows, 13u);
}

TEST(PileListing, RankTextsJokersAndTens) {
    struct Case {
        int rank;
        const char* text;
    };
    for (const Case c : {Case{1, " A"}, Case{2, " 2"}, Case{9, " 9"}, Case{10, "10"},
                         Case{11, " J"}, Case{12, " Q"}, Case{13, " K"}, Case{kWildRank, "Jo"}})
        EXPECT_EQ(pileRankText(c.rank), c.text);
    GameState s = pileOf(2);
    // Position 104 is the oldest card and is listed first, position 103 second.
    s.deck[104] = static_cast<std::int16_t>(makeCode(kWildRank, 5, 0));  // a joker
    s.deck[103] = static_cast<std::int16_t>(makeCode(10, 4, 1));
    const PileListing l = discardPileListing(s);
    EXPECT_EQ(l.text.substr(0, 4), " Jo\n");
    EXPECT_EQ(l.text.substr(5, 4), "  10");
    // The joker gets no symbol, so the only symbol is the ten's: row 1, column 0, suit 4.
    ASSERT_EQ(l.symbols.size(), 1u);  // the joker gets none
    EXPECT_EQ(l.symbols[0], (PileListing::Symbol{1, 0, 4}));
}

TEST(HandNames, AcceptedAndRefusedNames) {
    // Padding and non-ASCII letters pass; dots, path and wildcard characters, quotes, colons,
    // angle brackets, control characters and blank names fail.
    for (const char* good : {"my game", "Hand 12", "  padded  ", "ünïcode"})
        EXPECT_TRUE(handNameAcceptable(good)) << good;
    for (const char* bad : {"my.game", "a*b", "why?", "back\\slash", "a/b", "say \"hi\"",
                            "c:", "a<b", "a>b", "", "   ", "../scores.rum", "tab\tname\x01"})
        EXPECT_FALSE(handNameAcceptable(bad)) << bad;
    // The buttons follow the trimmed name: only spaces leaves them off.
    EXPECT_TRUE(handNameButtonsEnabled(" x "));
    EXPECT_FALSE(handNameButtonsEnabled("   "));
    EXPECT_EQ(trimmedName("  my game  "), "my game");
}

TEST(HandNames, ProposalsAndTheFolderListing) {
    EXPECT_EQ(proposedHandName(HandDialog::Save, {}), "my game");
    EXPECT_EQ(proposedHandName(HandDialog::Load, {}), "");
    // A name equal to "my game" apart from letter case is preferred; otherwise the first listed
    // name, and with none an empty proposal.
    EXPECT_EQ(proposedHandName(HandDialog::Load, {"alpha", "My Game"}), "My Game");
    EXPECT_EQ(proposedHandName(HandDialog::Load, {"alpha", "beta"}), "alpha");

    TempDir dir;
    writeWhole(dir / "beta", "x");
    writeWhole(dir / "Alpha", "x");
    fs::create_directory(dir / "a folder");
    writeWhole(dir / ".beta.4242.1.tmp", "x");  // left by a save that was cut off
    // Only plain files are listed, so the folder and the dot-named temporary file are left out; a
    // missing folder gives an empty list, not an error.
    EXPECT_EQ(savedHandFiles(dir.path()), (std::vector<std::string>{"Alpha", "beta"}));
    EXPECT_TRUE(savedHandFiles(dir / "missing").empty());
    EXPECT_EQ(handDialogCaption(HandDialog::Save), "Save Game");
    EXPECT_EQ(handDialogHeading(HandDialog::Load), "Choose A Game");
}

TEST(HandNames, OkVerdicts) {
    TempDir dir;
    writeWhole(dir / "kept", "x");
    struct Case {
        HandDialog mode;
        std::string name;
        HandNameVerdict verdict;
    };
    // Save names are trimmed before the lookup, so " kept " finds the existing file and asks to
    // overwrite; a 300-character name counts as Missing, not Refused.
    const Case cases[] = {
        {HandDialog::Save, "new one", HandNameVerdict::Accepted},
        {HandDialog::Save, " kept ", HandNameVerdict::Overwrite},
        {HandDialog::Save, "my.game", HandNameVerdict::Refused},
        {HandDialog::Load, "kept", HandNameVerdict::Accepted},
        {HandDialog::Load, "gone", HandNameVerdict::Missing},
        {HandDialog::Load, "../kept", HandNameVerdict::Refused},
        {HandDialog::Load, std::string(300, 'x'), HandNameVerdict::Missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkHandName(c.mode, c.name, dir.path()), c.verdict) << c.name.size();
}

TEST(HandNames, DeleteRemovesOnlyAPlainFileInsideTheFolder) {
    TempDir data;
    const fs::path folder = data / "saved games";
    fs::create_directory(folder);
    writeWhole(data / "scores.rum", "settings");
    writeWhole(folder / "old hand", "x");
    fs::create_directory(folder / "sub");
    fs::create_symlink(data / "scores.rum", folder / "link");

    // Names that reach outside the folder are refused before anything is looked up, in either
    // slash style.
    EXPECT_EQ(deleteSavedHand(folder, "../scores.rum"), DeleteResult::Refused);
    EXPECT_EQ(deleteSavedHand(folder, "..\\scores"), DeleteResult::Refused);
    // A folder and a symlink both fail rather than being removed, and the link's target outside
    // the folder survives.
    EXPECT_EQ(deleteSavedHand(folder, "sub"), DeleteResult::Failed);
    EXPECT_EQ(deleteSavedHand(folder, "link"), DeleteResult::Failed);
    EXPECT_EQ(deleteSavedHand(folder, "nothing"), DeleteResult::NotFound);
    EXPECT_TRUE(fs::exists(data / "scores.rum"));
    EXPECT_TRUE(fs::exists(folder / "sub"));

    EXPECT_EQ(deleteSavedHand(folder, " old hand "), DeleteResult::Deleted);
    EXPECT_FALSE(fs::exists(folder / "old hand"));

    // A read-only folder: the file stays and the delete fails.
    writeWhole(folder / "stuck", "x");
    // Without write permission on the folder its entries cannot be unlinked; write access is
    // restored before any assertion so TempDir can still clean up.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    const DeleteResult r = deleteSavedHand(folder, "stuck");
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    // Checked only when the file stayed, since root deletes it anyway.
    if (fs::exists(folder / "stuck")) {
        EXPECT_EQ(r, DeleteResult::Failed);
    }  // (root ignores the mode and deletes)
}

}  // namespace
}  // namespace rummy::test
