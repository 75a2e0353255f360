// The decisions of the main menu, the rule windows and the preferences,
// without a window.
#include <gtest/gtest.h>

#include <set>

#include "core/rules.h"
#include "table/table_layout.h"
#include "windows/main_menu_logic.h"
#include "windows/preferences_logic.h"
#include "windows/rule_changes.h"

namespace rummy {
namespace {

TEST(MenuLayout, DesignSizeLandscapeAndPortrait) {
    // 640 x 480: everything at its design place.
    const MenuLayout a = menuLayout(geometryForSize(640, 480));
    // At the design size the painting starts at the origin and keeps its design extent in twips,
    // with no scaling.
    EXPECT_EQ(a.painting, (TwipRect{0, 0, 9660, 6780}));
    EXPECT_EQ(a.hotSpots[1], (TwipRect{4500, 2580, 2805, 2565}));
    EXPECT_EQ(a.buttons[kQuitButton], (TwipRect{3840, 6090, 1695, 650}));

    // 1920 x 1080: scaleX 3, scaleY 2.25. The painting keeps its shape
    // (scaleX); the buttons grow by the larger factor, stand at scaleY.
    const MenuLayout b = menuLayout(geometryForSize(1920, 1080));
    EXPECT_EQ(b.painting, (TwipRect{0, 0, 9660 * 3, 6780 * 3}));
    EXPECT_EQ(b.hotSpots[6], (TwipRect{8355 * 3, 0, 1305 * 3, 1170 * 3}));
    // Left and width take scaleX, top and height take scaleY: 3840 * 2.25 = 8640 and 650 * 2.25 =
    // 1462.5, while 3840 * 3 = 11520 and 1695 * 3 = 5085.
    EXPECT_EQ(b.buttons[kHelpButton], (TwipRect{3840 * 3, 3840 * 2.25, 1695 * 3, 650 * 2.25}));
    // The button font factor follows the larger of the two scales, here 3.
    EXPECT_DOUBLE_EQ(b.buttonFontFactor, 3);

    // 1024 x 1280 upright: scaleX 1.6, scaleY 2.667. The painting moves down
    // to the middle; the widened buttons stay centred on the design place.
    const ScreenGeometry g = geometryForSize(1024, 1280);
    const MenuLayout c = menuLayout(g);
    // The painting is scaled by scaleX to 1.6 * 6780 = 10848 twips high, and half of what is left
    // of the table height goes above it.
    const double shift = (g.tableHeight - 1.6 * 6780) / 2;
    EXPECT_NEAR(c.shift, shift, 1e-9);
    // Hot spots scale with the painting and move down with it by the same shift.
    EXPECT_NEAR(c.hotSpots[0].top, 1458 * 1.6 + shift, 1e-9);
    const TwipRect& start = c.buttons[kGameButton];
    // The centre stays at 1.6 * 3840 + 1.6 * 1695 / 2 = 6144 + 1356 = 7500. The width grows by
    // scaleY, about 2.667 * 1695 = 4520, so the left edge lands near 7500 - 2260 = 5240.
    EXPECT_NEAR(start.left + start.width / 2, 1.6 * 3840 + 1.6 * 1695 / 2, 1e-6);
    EXPECT_NEAR(start.width, g.scaleY * 1695, 1e-9);
}

TEST(MenuLayout, HotSpotsUnderThePointerAndTheirCaptions) {
    const MenuLayout m = menuLayout(geometryForSize(640, 480));
    // hotSpotAt takes twip coordinates and returns the hot spot's index, or -1. For example,
    // (4600, 4000) lies in spot 1 at {4500, 2580, 2805, 2565}, which covers x 4500..7305 and y
    // 2580..5145.
    EXPECT_EQ(hotSpotAt(m, 5400, 1500), 0);
    EXPECT_EQ(hotSpotAt(m, 4600, 4000), 1);
    EXPECT_EQ(hotSpotAt(m, 400, 1000), 3);
    // (9000, 100) falls in spot 6, whose x runs from 8355 to the painting's right edge at 9660.
    EXPECT_EQ(hotSpotAt(m, 9000, 100), 6);
    // The lower left corner of the painting is under no hot spot.
    EXPECT_EQ(hotSpotAt(m, 100, 6000), -1);
    // Spots 0 and 1 are captioned from the second argument, shown here once with each caption. The
    // later spots are shown only with the start caption.
    EXPECT_EQ(hotSpotCaption(0, kStartCaption), "Start Game");
    EXPECT_EQ(hotSpotCaption(1, kContinueCaption), "Continue Game");
    EXPECT_EQ(hotSpotCaption(3, kStartCaption), "Preferences");
    EXPECT_EQ(hotSpotCaption(4, kStartCaption), "Choose Game");
    EXPECT_EQ(hotSpotCaption(5, kStartCaption), "Help");
    EXPECT_EQ(hotSpotCaption(6, kStartCaption), "Quit");
    // Every piece of "9.crd" lies inside the picture.
    for (const PixelRect& p : kHotSpotPieces) {
        // Each piece cut from the highlight picture must end within kHighlightWidth by
        // kHighlightHeight.
        EXPECT_LE(p.x + p.width, kHighlightWidth);
        EXPECT_LE(p.y + p.height, kHighlightHeight);
    }
}

// Computer players' names go onto the seat labels, and the score heading is built from the same
// names.
TEST(StartGame, NameLabelsFollowTheSeatsAndTheScoreHeading) {
    const std::array<std::string, 7> names = {"",       "Bilbo", "Gandalf", "FRODO",
                                              "Gollum", "A",     "You"};
    for (int players = 2; players <= 6; ++players) {
        std::array<std::string, 7> atTable = names;
        // The human player takes the last place, index players, under the name "You".
        atTable[static_cast<size_t>(players)] = "You";
        const auto labels = startNameLabels(players, atTable);
        // Each computer player's name is on the label of its seat; the
        // other labels are empty.
        std::set<int> used;
        for (int p = 1; p < players; ++p) {
            // seatOfPlayer maps a player number to one of the five label slots, 0 to 4.
            const int seat = seatOfPlayer(players, p);
            used.insert(seat);
            EXPECT_EQ(labels[static_cast<size_t>(seat)], atTable[static_cast<size_t>(p)])
                << players << " players, player " << p;
        }
        // Any of the five slots no computer player took must read empty.
        for (int s = 0; s < 5; ++s)
            if (!used.count(s)) {
                EXPECT_EQ(labels[static_cast<size_t>(s)], "") << players;
            }
    }
    auto heading = [&](int players) {
        std::array<std::string, 7> atTable = names;
        atTable[static_cast<size_t>(players)] = "You";
        return startScoreHeading(players, atTable);
    };
    // With two players the one computer name is written in full, padded before "You".
    EXPECT_EQ(heading(2), "Bilbo     You");
    // With three or four players each name is cut to three letters in a four-character field.
    EXPECT_EQ(heading(3), " Bil Gan You");
    EXPECT_EQ(heading(4), " Bil Gan FRO You");
    // With five or six players the heading carries no computer names, only the padding and "You".
    EXPECT_EQ(heading(5), "     You");
    EXPECT_EQ(heading(6), "     You");
    // A one-letter name stands right-aligned with the space after it.
    std::array<std::string, 7> shortNames = {"", "A", "Bo", "You", "", "", ""};
    // The heading stays 12 characters long: "  A ", "  Bo", " You".
    EXPECT_EQ(startScoreHeading(3, shortNames), "  A   Bo You");
}

// The same seed must give the same steps. A nonzero step is at least w / 120 = 240 across or h /
// 60 = 270 down, and no step goes further than w / 20 + 1 = 1441 across.
TEST(Movebuttons, StepsAreAtLeastTheMinimumAndRepeatBySeed) {
    const int w = 28800, h = 16200;
    const auto a = movebuttonsSteps(w, h, 42);
    const auto b = movebuttonsSteps(w, h, 42);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].dx, b[i].dx);
        EXPECT_EQ(a[i].dy, b[i].dy);
        EXPECT_TRUE(a[i].dx == 0 || std::abs(a[i].dx) >= w / 120);
        EXPECT_TRUE(a[i].dy == 0 || std::abs(a[i].dy) >= h / 60);
        EXPECT_LE(std::abs(a[i].dx), w / 20 + 1);
    }
    // movebuttonsMoves turns the steps into one move per menu button.
    const auto m = movebuttonsMoves(a);
    // The start button never moves up and the quit button never moves down. Choose Game shares
    // Quit's horizontal move, and Help takes step 5's.
    EXPECT_GE(m[kGameButton].dy, 0);
    EXPECT_LE(m[kQuitButton].dy, 0);
    EXPECT_EQ(m[kChooseButton].dx, m[kQuitButton].dx);
    EXPECT_EQ(m[kHelpButton].dx, a[5].dx);
}

// Builds the rules of one variant for a player count by applying that variant's defaults to a
// fresh RuleSettings.
RuleSettings variantRules(int players, int variant) {
    RuleSettings r;
    r.players = players;
    applyVariantDefaults(r, variant, nullptr);
    return r;
}

TEST(RuleChanges, ChooseGameContinueAndDetails) {
    const RuleSettings rummy4 = variantRules(4, 0);  // 1 pack, 7 cards, 8 slots
    struct Case {
        const char* what;
        RuleSettings after;
        int phase;
        bool details;
        const char* text;  // start of the notice, null for none
        const char* title;
    };
    RuleSettings moreCards = rummy4;
    moreCards.cardsDealt = 9;
    RuleSettings twoPacks = rummy4;
    twoPacks.packs = 2;
    RuleSettings pile = rummy4;
    pile.pickFromPile = 1;  // hand slots 52 - 21 = 31
    // Phase 5 is the one the card options window sets once a new game is marked. In that phase a
    // change of players raises no notice, but a change of hand slots still does, and a change of
    // packs alone raises nothing.
    const Case cases[] = {
        {"Gin Rummy in a 4-player game", variantRules(4, 1), 0, false,
         "You have changed the number of players", "Dem's Da Brakes"},
        {"same sizes", variantRules(4, 3), 0, false, nullptr, nullptr},
        {"two packs", twoPacks, 0, false, "You have changed the absolute number", "Fair enough"},
        {"more cards dealt", moreCards, 0, false, "You have changed the number of cards dealt",
         "Dem's Da Brakes"},
        {"slots only", pile, 0, false, "You have changed the number of cards that each",
         "Dem's Da Brakes"},
        {"phase 5: players ignored, slots count", variantRules(4, 1), 5, false,
         "You have changed the number of cards that each", "Dem's Da Brakes"},
        {"phase 5: packs only", twoPacks, 5, false, nullptr, nullptr},
        {"details: players", variantRules(4, 1), 0, true, "You have changed the number of players",
         "Dat's Da Way It Is"},
        {"details: packs", twoPacks, 0, true, "You have changed the absolute number",
         "Dat's Da Way It Is"},
        {"details: slots before cards dealt", moreCards, 0, true,
         "You have changed the number of cards that each", "Dem's Da Brakes"},
        {"details: phase 5 packs", twoPacks, 5, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Every case is measured against the sizes of four-player Rummy.
        const RuleSizes before = ruleSizes(rummy4);
        const RestartDecision d = c.details ? chooseGameDetails(before, c.after, c.phase)
                                            : chooseGameContinue(before, c.after, c.phase);
        // A case with no text expects neither a notice nor a restart.
        if (c.text == nullptr) {
            EXPECT_FALSE(d.notice) << c.what;
            EXPECT_FALSE(d.restart) << c.what;
            continue;
        }
        ASSERT_TRUE(d.notice) << c.what;
        // rfind with position 0 matches only at the start, so this checks that the notice text
        // begins with the expected words.
        EXPECT_EQ(d.notice->text.rfind(c.text, 0), 0u) << c.what << ": " << d.notice->text;
        EXPECT_EQ(d.notice->title, c.title) << c.what;
        EXPECT_TRUE(d.restart) << c.what;
    }
}

// A change of winning score alone neither asks a question nor rebuilds the layout.
TEST(RuleChanges, CardOptionsContinueAsksOrRebuilds) {
    const RuleSettings stored = variantRules(4, 0);
    RuleSettings score = stored;
    score.winningScore = 250;
    EXPECT_FALSE(cardOptionsContinue(stored, score, 0).question);
    EXPECT_FALSE(cardOptionsContinue(stored, score, 0).layoutRebuild);

    RuleSettings players = stored;
    players.players = 3;
    players.packs = 3;  // the players are asked about first
    const auto d = cardOptionsContinue(stored, players, 0);
    ASSERT_TRUE(d.question);
    EXPECT_EQ(*d.question,
              "You have changed the number of players, so I will have to start a new game.   Do "
              "you want to do this?");
    // Before the first hand the same change only rebuilds the layout.
    const auto p5 = cardOptionsContinue(stored, players, 5);
    EXPECT_FALSE(p5.question);
    EXPECT_TRUE(p5.layoutRebuild);

    RuleSettings jokers = stored;
    jokers.useJokers = 1;
    // Turning jokers on asks the same "absolute number" question that a change of packs raises in
    // chooseGameContinue.
    ASSERT_TRUE(cardOptionsContinue(stored, jokers, 0).question);
    EXPECT_NE(cardOptionsContinue(stored, jokers, 0).question->find("absolute number"),
              std::string::npos);
}

// checkNumberBox reads the leading integer of the text and reports whether it is in range for that
// box.
TEST(RuleChanges, NumberBoxesAndTheCardsDealtRepair) {
    struct Case {
        int box;
        const char* text;
        int value;
        bool inRange;
    };
    // Leading spaces are skipped and reading stops at the first non-digit, so " 3x" gives 3 and
    // "2.5" gives 2. Text with no digits gives 0. A value too large is held at 100000. Box 1
    // rejects 7, box 2 rejects 21, and box 3 takes 999 but not 1000.
    const Case cases[] = {
        {0, "0", 0, false},   {0, "4", 4, true},     {1, "7", 7, false},
        {1, "abc", 0, false}, {1, " 3x", 3, true},   {2, "1", 1, true},
        {2, "21", 21, false}, {3, "999", 999, true}, {3, "1000", 1000, false},
        {3, "2.5", 2, true},  {3, "", 0, false},     {3, "99999999999999", 100000, false},
    };
    for (const Case& c : cases) {
        const NumberCheck n = checkNumberBox(c.box, c.text);
        EXPECT_EQ(n.value, c.value) << c.box << " '" << c.text << "'";
        EXPECT_EQ(n.inRange, c.inRange) << c.box << " '" << c.text << "'";
    }
    EXPECT_STREQ(numberBox(2).message,
                 "Sorry, the cards per player must be between 1 and 20 to fit on the screen.");
    EXPECT_STREQ(numberBox(3).title, "You want a good game, don't you?");

    // raiseCardsDealt lifts 1 or 2 to 3 in place and returns a notice naming 3 cards.
    for (int typed : {1, 2}) {
        int cards = typed;
        const auto notice = raiseCardsDealt(cards);
        EXPECT_EQ(cards, 3);
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->text.find("3 cards"), std::string::npos);
    }
    int ten = 10;
    // A count of 10 is left alone with no notice.
    EXPECT_FALSE(raiseCardsDealt(ten));
    EXPECT_EQ(ten, 10);
}

TEST(Preferences, LoadAndContinueRoundTrip) {
    Settings s;
    s.prefs.displayTime = 1.25;
    s.prefs.handOrder = 2 | 16;  // by value, low on the left, the carried bit 4
    // The colour is packed as red + 256 * green + 65536 * blue, which the form splits back into
    // 127, 255 and 130.
    s.prefs.tableColour = 127 + 256 * 255 + 65536 * 130;
    s.playerNames[2] = "  Gandalf ";
    PreferencesForm f = preferencesFormFrom(s);
    // Each slider step is a quarter second: 1.25 shows as 5, and later 6 stores 1.5.
    EXPECT_EQ(f.timeSlider, 5);
    EXPECT_EQ(f.red, 127);
    EXPECT_EQ(f.green, 255);
    EXPECT_EQ(f.blue, 130);
    EXPECT_TRUE(f.byValue);
    EXPECT_TRUE(f.lowOnLeft);
    EXPECT_FALSE(f.noOrdering);
    // Form name i belongs to playerNames[i + 1], and the name is trimmed on the way in.
    EXPECT_EQ(f.names[1], "Gandalf");

    // Nothing changed: nothing to follow.
    Settings same = s;
    // The stored colour is passed back unchanged, so no change flag is raised.
    PreferencesOutcome none = applyPreferences(same, f, s.prefs.tableColour);
    EXPECT_FALSE(none.cardSizeChanged);
    EXPECT_FALSE(none.menuButtonsChanged);
    EXPECT_FALSE(none.toolTipsChanged);
    EXPECT_EQ(same.prefs.handOrder, s.prefs.handOrder);
    EXPECT_DOUBLE_EQ(same.prefs.displayTime, 1.25);

    f.timeSlider = 6;
    f.cardSize = 2;
    f.menuButtons = true;
    f.toolTips = false;
    f.noOrdering = true;
    // Spaces are trimmed, commas removed and names cut to 10 characters. A name left empty becomes
    // the player's number: "" gives "1" and ",," gives "5".
    f.names = {"", "Ara,gorn", "  Sam  ", "ABCDEFGHIJKL", ",,"};
    const PreferencesOutcome out = applyPreferences(s, f, 0x123456);
    EXPECT_DOUBLE_EQ(s.prefs.displayTime, 1.5);
    EXPECT_TRUE(out.cardSizeChanged);
    EXPECT_TRUE(out.menuButtonsChanged);
    EXPECT_TRUE(out.toolTipsChanged);
    EXPECT_EQ(s.prefs.cardSize, 2);
    EXPECT_EQ(s.prefs.toolTipsOn, 0);
    EXPECT_EQ(s.prefs.tableColour, 0x123456);
    // 4 comes from noOrdering, 8 from the menu buttons, and 16 carries over from the old
    // handOrder.
    EXPECT_EQ(s.prefs.handOrder, 4 | 8 | 16);
    EXPECT_EQ(s.playerNames[1], "1");
    EXPECT_EQ(s.playerNames[2], "Aragorn");
    EXPECT_EQ(s.playerNames[3], "Sam");
    EXPECT_EQ(s.playerNames[4], "ABCDEFGHIJ");
    EXPECT_EQ(s.playerNames[5], "5");
}

TEST(Preferences, HandOrderBitsAndTheLists) {
    // The low three bits are rebuilt from the three flags, while 8 and 16 carry over from the
    // first argument: 8 | 4 becomes 8 | 3, and 16 | 7 becomes 16 | 2.
    EXPECT_EQ(handOrderFromForm(0, true, true, false), 4);
    EXPECT_EQ(handOrderFromForm(8, false, true, false), 8);
    EXPECT_EQ(handOrderFromForm(8 | 4, false, false, true), 8 | 3);
    EXPECT_EQ(handOrderFromForm(16 | 7, false, true, true), 16 | 2);
    // 127 + 256 * 255 + 65536 * 130 = 127 + 65280 + 8519680 = 8585087.
    EXPECT_EQ(colourFromSliders(127, 255, 130), 8585087);
    // The 63 texture names repeat some entries, as 3 and 52 are both "love" and 39 and 58 are both
    // "table". The preferences combo shows all 63.
    EXPECT_EQ(kTextureNames.size(), 63u);
    EXPECT_EQ(kTextureNames[1], "paper");
    EXPECT_EQ(kTextureNames[3], "love");
    EXPECT_EQ(kTextureNames[52], "love");
    EXPECT_EQ(kTextureNames[39], "table");
    EXPECT_EQ(kTextureNames[58], "table");
    EXPECT_EQ(kTextureNames[62], "wall");
    EXPECT_EQ(kSoundNames[0], " --  no sound-- ");
    EXPECT_EQ(kSoundNames[1], "Part Sound");
}

}  // namespace
}  // namespace rummy
