/*
 * Converts between stored Settings and the Preferences window's form values. preferencesFormFrom
 * unpacks settings into slider positions, check boxes and trimmed names. applyPreferences writes a
 * form back, clamping each value into range, and reports the changes the caller must act on.
 * colourFromSliders and handOrderFromForm pack the colour and the hand-order bits, and
 * cleanPlayerName normalises a typed name. The two name tables list choices by index, matching the
 * 0..62 and 0..4 clamps.
 */
#include "windows/preferences_logic.h"

#include <algorithm>
#include <cmath>

#include "table/geometry.h"

namespace rummy {

// Index 0 means no texture. tableTexture is an index into this list, so each entry keeps its
// position, even where a name appears twice.
const std::array<std::string_view, 63> kTextureNames = {" --  no texture  -- ",
                                                        "paper",
                                                        "storm",
                                                        "love",
                                                        "pond",
                                                        "grass",
                                                        "blizzard",
                                                        "pebbles",
                                                        "night",
                                                        "bat",
                                                        "space",
                                                        "sky",
                                                        "wood",
                                                        "marble",
                                                        "mud",
                                                        "stream",
                                                        "blue poles",
                                                        "electric",
                                                        "japan",
                                                        "jungle",
                                                        "lava",
                                                        "mars",
                                                        "hope",
                                                        "moon",
                                                        "psycho",
                                                        "vert",
                                                        "raindeer",
                                                        "page",
                                                        "link",
                                                        "cell",
                                                        "pad",
                                                        "worm",
                                                        "tart",
                                                        "shadow",
                                                        "USA",
                                                        "bench",
                                                        "serge",
                                                        "weave",
                                                        "skin",
                                                        "table",
                                                        "wheat",
                                                        "business",
                                                        "snow",
                                                        "straw",
                                                        "matrix",
                                                        "curtain",
                                                        "mist",
                                                        "dust",
                                                        "sea",
                                                        "beige",
                                                        "ghost",
                                                        "blind",
                                                        "love",
                                                        "pole",
                                                        "christmas",
                                                        "eye",
                                                        "Oz",
                                                        "pinyin",
                                                        "table",
                                                        "top",
                                                        "garden",
                                                        "panel",
                                                        "wall"};

// Index 0 is no sound; soundChoice indexes this list.
const std::array<std::string_view, 5> kSoundNames = {" --  no sound-- ", "Part Sound",
                                                     "Voices of Vorlane", "Voices of the Inn",
                                                     "Voices of the Hills"};

PreferencesForm preferencesFormFrom(const Settings& s) {
    const Preferences& p = s.prefs;
    PreferencesForm f;
    // The slider holds display time in quarter units, so 2.5 gives 10.
    f.timeSlider = static_cast<int>(nearestInt(p.displayTime * 4));
    f.speedSlider = p.moveSpeed;
    f.sound = std::clamp(p.soundChoice, 0, 4);
    // The colour packs red + 256 * green + 65536 * blue, so 197121 gives red 1, green 2, blue 3.
    // Blue takes everything above the low 16 bits.
    const unsigned c = static_cast<unsigned>(p.tableColour);
    f.red = static_cast<int>(c & 0xFF);
    f.green = static_cast<int>((c >> 8) & 0xFF);
    f.blue = static_cast<int>(c / 65536);
    f.texture = std::clamp(p.tableTexture, 0, 62);
    f.cardSize = std::clamp(p.cardSize, 0, 2);
    // Reads only the order bits; the menu-buttons bit shares handOrder and is read separately
    // below.
    const int order = p.handOrder & kOrderBits;
    f.noOrdering = order == kOrderNone;
    // With ordering off, both other boxes read false. Otherwise low-on-left means the high-left
    // bit is clear.
    f.lowOnLeft = !f.noOrdering && (order & kOrderHighLeft) == 0;
    f.byValue = !f.noOrdering && (order & kOrderByValue) != 0;
    f.toolTips = p.toolTipsOn != 0;
    f.showScoreCard = p.showScoreCard != 0;
    f.menuButtons = (p.handOrder & kMenuButtonsBit) != 0;
    f.showTurnAndCounts = s.extras.showTurnAndCounts;
    f.continueLastHand = s.extras.continueLastHand;
    for (int i = 0; i < 5; ++i) {
        // playerNames[1..5] fill names[0..4]. Spaces are trimmed from both ends, and an all-space
        // name becomes empty.
        std::string n = s.playerNames[static_cast<size_t>(i + 1)];
        const auto first = n.find_first_not_of(' ');
        const auto last = n.find_last_not_of(' ');
        f.names[static_cast<size_t>(i)] =
            first == std::string::npos ? std::string() : n.substr(first, last - first + 1);
    }
    return f;
}

int colourFromSliders(int red, int green, int blue) {
    // Inverse of the unpacking in preferencesFormFrom, with each channel clamped first: (1, 2, 3)
    // gives 197121 and (300, 0, 0) gives 255.
    return std::clamp(red, 0, 255) + 256 * std::clamp(green, 0, 255) +
           65536 * std::clamp(blue, 0, 255);
}

int handOrderFromForm(int handOrder, bool noOrdering, bool lowOnLeft, bool byValue) {
    int order = kOrderNone;
    // No ordering clears both order bits, whatever the other two boxes say.
    if (!noOrdering) order = (lowOnLeft ? 0 : kOrderHighLeft) | (byValue ? kOrderByValue : 0);
    // Bits outside kOrderBits, such as the menu-buttons bit, are kept.
    return (handOrder & ~kOrderBits) | order;
}

std::string cleanPlayerName(std::string_view typed, int number) {
    std::string n(typed);
    // Commas are removed anywhere in the name, not just at its ends.
    n.erase(std::remove(n.begin(), n.end(), ','), n.end());
    const auto first = n.find_first_not_of(" \t");
    // A blank name becomes the player's number, so player 3 left empty becomes "3".
    if (first == std::string::npos) return std::to_string(number);
    const auto last = n.find_last_not_of(" \t");
    n = n.substr(first, last - first + 1);
    // Names longer than ten bytes keep their first ten characters, counting each UTF-8 lead byte
    // with its continuation bytes (10xxxxxx) as one character. Twelve ASCII letters keep the first
    // ten; a name of ten or fewer bytes is never cut.
    if (n.size() > 10) {
        // Cut at a character boundary of UTF-8 text.
        size_t cut = 0, chars = 0;
        while (cut < n.size() && chars < 10) {
            ++cut;
            while (cut < n.size() && (static_cast<unsigned char>(n[cut]) & 0xC0) == 0x80) ++cut;
            ++chars;
        }
        n.resize(cut);
    }
    return n;
}

PreferencesOutcome applyPreferences(Settings& s, const PreferencesForm& f, int windowColour) {
    Preferences& p = s.prefs;
    PreferencesOutcome out;
    // Slider positions 0..20 become 0 to 5 in quarter steps, so 10 gives 2.5.
    p.displayTime = std::clamp(f.timeSlider, 0, 20) / 4.0;
    p.moveSpeed = std::clamp(f.speedSlider, 0, 20);
    const int sound = std::clamp(f.sound, 0, 4);
    // Reported only when a different, real sound is chosen; switching to no sound (0) does not
    // count.
    out.soundChanged = sound != p.soundChoice && sound != 0;
    p.soundChoice = sound;
    // Order bits are rewritten first. This keeps the menu-buttons bit, so buttonsWere below still
    // reads the stored value.
    p.handOrder = handOrderFromForm(p.handOrder, f.noOrdering, f.lowOnLeft, f.byValue);

    // The table colour comes from windowColour, not from the form's sliders.
    p.tableColour = windowColour;
    p.tableTexture = std::clamp(f.texture, 0, 62);
    // Flags are stored as -1 for on and 0 for off; preferencesFormFrom reads any nonzero value as
    // on.
    p.showScoreCard = f.showScoreCard ? -1 : 0;
    s.extras.showTurnAndCounts = f.showTurnAndCounts;
    s.extras.continueLastHand = f.continueLastHand;

    const int size = std::clamp(f.cardSize, 0, 2);
    // Compared after clamping, so a form value of 5 against a stored 2 reports no change.
    out.cardSizeChanged = size != p.cardSize;
    p.cardSize = size;

    const bool buttonsWere = (p.handOrder & kMenuButtonsBit) != 0;
    out.menuButtonsChanged = buttonsWere != f.menuButtons;
    p.handOrder =
        f.menuButtons ? (p.handOrder | kMenuButtonsBit) : (p.handOrder & ~kMenuButtonsBit);

    // Compares against the stored number, so only an exact match of -1 or 0 counts as unchanged.
    const int tips = f.toolTips ? -1 : 0;
    out.toolTipsChanged = tips != p.toolTipsOn;
    p.toolTipsOn = tips;

    // Each name is cleaned with its player number as the fallback for a blank entry.
    for (int i = 0; i < 5; ++i)
        s.playerNames[static_cast<size_t>(i + 1)] =
            cleanPlayerName(f.names[static_cast<size_t>(i)], i + 1);
    return out;
}

}  // namespace rummy
