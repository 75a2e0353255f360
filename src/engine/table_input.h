// What the player does on the card table, as the game sees it: the one chosen
// card with the place it was dropped, and the requests of the options menu.
// The table window's event handlers write this record through the functions
// below; the human turn reads it between two polls (TablePort::idle), and
// the main loop's checkpoint serves the requests. Handlers never change the
// game tables; apart from a card following the mouse and the F-key glide to
// the discard pile they only record what the player chose.
#pragma once

#include <optional>
#include <string>

#include "engine/game.h"
#include "engine/keyboard_state.h"
#include "port/table_port.h"

namespace rummy {

constexpr const char* kKnockCaption = "&Knock";
constexpr const char* kFinishCaption = "&Finish";

struct TableInput {
    // Control index of the chosen card (totalCards + 1 is the stock pile's
    // card), 0 when none is waiting.
    int pickedCard = 0;
    // Where the chosen card lay when the button went down (or a key chose
    // it); a refused card is put back there.
    int dragOriginLeft = 0;
    int dragOriginTop = 0;
    // Where the chosen card lies now: its left and top edge when it was
    // dropped (the origin for a plain click).
    int dropLeft = 0;
    int dropTop = 0;
    // The mouse position inside the card at mouse-down (twips).
    int grabX = 0;
    int grabY = 0;
    // Set by the turn while it processes a chosen card; clicks are ignored.
    bool cardInProgress = false;
    // A right-button release on a card opened the options menu: the click
    // that follows is ignored.
    bool popupShown = false;
    // The replay panel is shown: the table's cards do not respond.
    bool replayShown = false;
    // A card move is being handled (the move handler lets events run).
    bool moveInProgress = false;

    // The replay: seconds of the pause after a discard (10000 added while
    // stopped), kept from one review to the next, and the moves still to be
    // undone (0, or negative while rewinding). The panel's buttons and speed
    // bar change only these; a review reads them between moves.
    double replaySpeed = 2.1;
    int rewindSteps = 0;
    // A review is running (the menu may open during its waits).
    bool reviewRunning = false;

    // Requests served by the main loop's checkpoint.
    bool loadRequest = false;
    bool abortRequest = false;
    bool menuRequest = false;
    // "Replay This Hand": the hand as dealt, taken by the next load.
    std::string replayHandText;

    // What the table shows in the prompt label and on the knock button, as
    // the human turn and the knock button last set them.
    std::string prompt;
    std::string knockCaption = kKnockCaption;

    // The keys' cursors and marks (engine/keyboard_play.h).
    KeyboardPlay keys;

    // Chooses a card: the card, its origin and where it lies now.
    void choose(int control, TablePoint origin, TablePoint now) {
        pickedCard = control;
        dragOriginLeft = origin.left;
        dragOriginTop = origin.top;
        dropLeft = now.left;
        dropTop = now.top;
    }
    TablePoint origin() const { return {dragOriginLeft, dragOriginTop}; }
    TablePoint drop() const { return {dropLeft, dropTop}; }
};

// Sets the prompt label and remembers it.
void showPrompt(TablePort& table, TableInput& input, const std::string& text);
// Sets the knock button's caption and remembers it.
void showKnockCaption(TablePort& table, TableInput& input, const std::string& caption);

// --- Card controls. Positions are twips; `cardLeft`/`cardTop` are where the
// card control stands when the event arrives.

enum class MouseButton { Left, Right, Middle };

// Left-button press on a card. Returns true when the press is taken (the
// window then brings the card to the front); not while the input is locked
// or a chosen card waits or is being carried out.
bool cardPressed(TableInput& input, const Game& game, int grabX, int grabY, int cardLeft,
                 int cardTop);

// Mouse move with the left button down, mouse at (x, y) inside the card,
// `pixelX`/`pixelY` twips per pixel, `fKeyRowTop` the top of the F-key row.
// Returns the card's new place when it is to follow the mouse.
std::optional<TablePoint> cardDragged(const TableInput& input, const Game& game, int control, int x,
                                      int y, int cardLeft, int cardTop, int pixelX, int pixelY,
                                      int fKeyRowTop);

// Button release on a card: the drop of a dragged card. Returns true when
// the options menu is to open (right button).
bool cardReleased(TableInput& input, const Game& game, int control, MouseButton button,
                  int cardLeft, int cardTop);

// Click on a card (follows the release).
void cardClicked(TableInput& input, const Game& game, int control, int cardLeft, int cardTop);

// --- Keys (the window sees key releases before its controls).

enum class TableKey { F1 = 1, F12 = 12, S = 100, D = 101, Other = 200 };
constexpr TableKey functionKey(int k) {
    return static_cast<TableKey>(k);
}

struct KeyResult {
    bool chosen = false;      // a card was chosen
    bool swallowKey = false;  // F10: the window's own F10 handling must not follow
};

// F1..F12 choose the card at that display position and glide it to the
// discard pile's outline; S chooses the stock, D the top of the discard pile.
KeyResult keyReleased(TableInput& input, Game& game, TableKey key);

// The hand card at display position `position` is chosen and glides to the
// discard pile's outline (the F-keys and the discard key). False when that
// position holds no card.
bool chooseForDiscard(TableInput& input, Game& game, int position);
// The same for the card in a hand slot (the discard key).
bool chooseSlotForDiscard(TableInput& input, Game& game, int slot);

// The place of the top card of the discard pile (spread or closed).
TablePoint pileTopPosition(const GameState& state, TablePort& table);

}  // namespace rummy
