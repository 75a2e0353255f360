/*
 * Turns the card table's mouse and key events into one chosen card and its positions in a
 * TableInput record. Each handler first checks the game's inputLocked flag and the record's busy
 * flags before taking anything. A press stores the grab point and origin, a drag computes where
 * the card follows the mouse, and a release or click sets pickedCard with the place it was
 * dropped. Keys choose through the same TableInput::choose path: F-keys pick a hand slot and glide
 * its card to the discard pile's outline, S picks the stock and D a pile card.
 */
#include "engine/table_input.h"

#include <algorithm>
#include <cstdlib>

#include "core/cards.h"
#include "core/pile_spacing.h"

namespace rummy {

void showPrompt(TablePort& table, TableInput& input, const std::string& text) {
    input.prompt = text;
    table.setPrompt(text);
}

void showKnockCaption(TablePort& table, TableInput& input, const std::string& caption) {
    input.knockCaption = caption;
    table.setKnockCaption(caption);
}

bool cardPressed(TableInput& input, const Game& game, int grabX, int grabY, int cardLeft,
                 int cardTop) {
    // A shown replay panel or locked input refuses the press, so neither the grab point nor the
    // origin changes.
    if (input.replayShown || game.inputLocked) return false;
    // While a chosen card waits or is being carried out, the turn still needs
    // its origin: another press neither takes a card nor moves that origin.
    if (input.cardInProgress || input.pickedCard != 0) return false;
    input.grabX = grabX;
    input.grabY = grabY;
    input.dragOriginLeft = cardLeft;
    input.dragOriginTop = cardTop;
    return true;
}

std::optional<TablePoint> cardDragged(const TableInput& input, const Game& game, int control, int x,
                                      int y, int cardLeft, int cardTop, int pixelX, int pixelY,
                                      int fKeyRowTop) {
    // No new place is returned while a replay is shown, input is locked, or a move or a chosen
    // card is being handled.
    if (input.replayShown || game.inputLocked || input.moveInProgress || input.cardInProgress)
        return std::nullopt;
    // A movement of 4 pixels or less is not a drag.
    if (std::abs(x - input.grabX) <= 4 * pixelX && std::abs(y - input.grabY) <= 4 * pixelY)
        return std::nullopt;
    if (control == game.state.totalCards + 1) return std::nullopt;  // the stock stays put
    // The card keeps its offset from the mouse: grabbed at grabX 300 and now at x 900, its left
    // edge moves 600 twips right of cardLeft.
    const TablePoint to{cardLeft + (x - input.grabX), cardTop + (y - input.grabY)};
    // Cards cannot be dragged down onto the F-key row.
    if (to.top >= fKeyRowTop) return std::nullopt;
    return to;
}

bool cardReleased(TableInput& input, const Game& game, int control, MouseButton button,
                  int cardLeft, int cardTop) {
    // While the replay is shown a release neither opens the menu nor chooses, and popupShown keeps
    // its value.
    if (input.replayShown) return false;
    // popupShown makes cardClicked ignore the click that follows this right release.
    if (button == MouseButton::Right) {
        input.popupShown = true;
        return true;
    }
    // Any other release clears the mark, so only the click right after a right release is ignored.
    input.popupShown = false;
    // Only a left release chooses, and only when no chosen card waits; the drop place is where the
    // card stands now, while the origin stored by cardPressed is kept.
    if (button == MouseButton::Left && input.pickedCard == 0 && !game.inputLocked) {
        input.pickedCard = control;
        input.dropLeft = cardLeft;
        input.dropTop = cardTop;
    }
    return false;
}

void cardClicked(TableInput& input, const Game& game, int control, int cardLeft, int cardTop) {
    // Unlike a release, a click does not test pickedCard, so it can replace a waiting card; the
    // origin from cardPressed is kept.
    if (input.cardInProgress || input.popupShown || game.inputLocked) return;
    input.pickedCard = control;
    input.dropLeft = cardLeft;
    input.dropTop = cardTop;
}

TablePoint pileTopPosition(const GameState& s, TablePort& table) {
    const TablePoint outline = table.discardPilePosition();
    // An empty pile (discardTop outside 1..totalCards) yields the outline itself; otherwise the
    // top card is offset by pileCardLeft from N - discardTop, the count of other pile cards at
    // positions discardTop+1..N.
    if (s.discardTop < 1 || s.discardTop > s.totalCards) return outline;
    return {pileCardLeft(s.layout, outline.left, s.totalCards - s.discardTop), outline.top};
}

bool chooseForDiscard(TableInput& input, Game& game, int position) {
    const GameState& s = game.state;
    if (position < 1 || position > s.handSlots) return false;
    // position is a display position (1 for F1); displayOrder maps it to a hand slot, and a slot
    // out of range or empty (rank 0) chooses nothing.
    const int slot = s.displayOrder(1, position);
    if (slot < 1 || slot > s.handSlots || s.handRank(s.humanPlayer(), slot) == 0) return false;
    return chooseSlotForDiscard(input, game, slot);
}

bool chooseSlotForDiscard(TableInput& input, Game& game, int slot) {
    GameState& s = game.state;
    TablePort& table = game.table;
    const int human = s.humanPlayer();
    // Rank 0 marks an empty slot; such a slot, or one outside 1..handSlots, chooses nothing.
    if (slot < 1 || slot > s.handSlots || s.handRank(human, slot) == 0) return false;
    const int control = cardImageIndex(s.handRank(human, slot), s.handSuit(human, slot),
                                       s.handPack(human, slot), game.rules().useJokers != 0);
    const TablePoint origin = table.handCardPosition(human, slot);
    const TablePoint outline = table.discardPilePosition();
    // The origin is the card's place in the hand, so a refused card returns there; its current
    // place is already the outline it glides to.
    input.choose(control, origin, outline);
    table.glideCard(control, outline.left, outline.top, 3 * (22 - table.preferences().moveSpeed));
    return true;
}

KeyResult keyReleased(TableInput& input, Game& game, TableKey key) {
    KeyResult result;
    const int k = static_cast<int>(key);
    // k == 10 is F10, since functionKey maps 1..12 straight to F1..F12; the flag is set even when
    // the key is otherwise ignored below.
    result.swallowKey = k == 10;
    // A key release clears the right-release mark, so a later click is not ignored.
    input.popupShown = false;
    // While a review runs the cards stand where the review puts them.
    if (game.inputLocked || input.pickedCard != 0 || input.reviewRunning) return result;

    GameState& s = game.state;
    TablePort& table = game.table;
    const bool jokers = game.rules().useJokers != 0;

    if (k >= 1 && k <= 12) {
        // An F-key beyond the hand's slots does nothing: with 10 slots, F11 and F12 choose no
        // card.
        if (k > s.handSlots) return result;
        result.chosen = chooseForDiscard(input, game, k);
    } else if (key == TableKey::S) {
        const TablePoint at = table.stockPosition();
        // The stock is control totalCards + 1, with origin and drop both at its place; nothing
        // glides.
        input.choose(s.totalCards + 1, at, at);
        result.chosen = true;
    } else if (key == TableKey::D) {
        // An empty discard pile leaves D without effect.
        if (s.discardTop < 1 || s.discardTop > s.totalCards) return result;
        // Picking from within the pile: the card under the pile cursor.
        int position = s.discardTop;
        // The cursor depth (negative counts as 0) reaches below the top, capped at totalCards: top
        // at 40 with depth 3 gives position 43.
        if (game.rules().pickFromPile != 0)
            position = std::min(s.totalCards, s.discardTop + std::max(0, input.keys.pileDepth));
        const int code = s.deck[static_cast<size_t>(position)];
        const int control = codeImageIndex(code, jokers);
        TablePoint at = pileTopPosition(s, table);
        // A card below the top is taken from where its control stands rather than from the top
        // card's computed place.
        if (position != s.discardTop) at = table.cardPlace(control);
        input.choose(control, at, at);
        result.chosen = true;
    }
    return result;
}

}  // namespace rummy
