// The preferences window's decisions without a window: the values its
// controls start with, and what Continue stores and what must follow
// (a new card size, tool tips, the main-menu buttons).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace rummy {

// " --  no texture  -- " and the 62 texture names, in list order (entry n is
// cell n of "5.crd"; two names appear twice).
extern const std::array<std::string_view, 63> kTextureNames;
// " --  no sound-- ", "Part Sound" and the three voice sets.
extern const std::array<std::string_view, 5> kSoundNames;

// What the controls of FormRumC hold.
struct PreferencesForm {
    int timeSlider = 5;    // displayTime * 4
    int speedSlider = 14;  // moveSpeed
    int sound = 2;         // ComboSound entry
    int red = 0, green = 0, blue = 0;
    int texture = 0;   // TextureCombo entry
    int cardSize = 0;  // optionCardSize
    bool noOrdering = false;
    bool byValue = false;
    bool lowOnLeft = true;  // Checkorder "order cards from left to right"
    bool toolTips = true;
    bool showScoreCard = true;
    bool menuButtons = false;
    // The options beyond the classic ones (extras.ini).
    bool showTurnAndCounts = true;
    bool continueLastHand = true;
    std::array<std::string, 5> names{};  // namebox(0..4) as typed
};

// The form as the window loads and activates it.
PreferencesForm preferencesFormFrom(const Settings& settings);

// tableColour from the three sliders (red in the low byte).
int colourFromSliders(int red, int green, int blue);

// handOrder from the ordering controls; bits 3 and 4 keep their values.
int handOrderFromForm(int handOrder, bool noOrdering, bool lowOnLeft, bool byValue);

// A name as typed: trimmed, every comma removed, at most 10 characters;
// blank becomes the player's number (1..5).
std::string cleanPlayerName(std::string_view typed, int number);

// handOrder: the bits of the hand's ordering, and the main menu's big buttons.
constexpr int kOrderBits = kOrderHighLeft | kOrderByValue | kOrderNone;
constexpr int kMenuButtonsBit = 8;

// What Continue changed that the rest of the program must follow.
struct PreferencesOutcome {
    bool soundChanged = false;  // to a value other than 0: the sound devices open afresh
    bool cardSizeChanged = false;
    bool menuButtonsChanged = false;
    bool toolTipsChanged = false;
};

// Continue, steps 1, 2, 4, 5 (storing), 6, 7 and 8: stores the form into
// the settings (colour from the sliders unless a texture is chosen keeps
// `windowColour`, the colour the window shows). The caller saves the file.
PreferencesOutcome applyPreferences(Settings& settings, const PreferencesForm& form,
                                    int windowColour);

}  // namespace rummy
