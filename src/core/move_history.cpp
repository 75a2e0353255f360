/*
 * Keeps the move history as entries numbered from 1, with cardsPlayedCounter the latest, and keeps
 * it in step with play. recordMove appends an entry and, for a card entering the human hand,
 * updates the display order. forgetLatestMove removes an entry and closes the gap, meldsMovedDown
 * renumbers meld places, and movedThisTurn scans back from the newest entry.
 */
#include "core/move_history.h"

#include <algorithm>

namespace rummy {

void recordMove(GameState& s, int card, int toLocation, int toPlace, int fromLocation,
                int fromPlace, int left, int top, bool handOrdering) {
    // Entry 0 is unused, so the last usable index is size - 1; once the history is full, new moves
    // are dropped without notice.
    const int capacity = static_cast<int>(s.moveHistory.size()) - 1;
    if (s.cardsPlayedCounter >= capacity) return;
    MoveEntry& e = s.moveHistory[static_cast<size_t>(++s.cardsPlayedCounter)];
    e.control = card;
    e.destination = placeCode(toLocation, toPlace);
    e.source = placeCode(fromLocation, fromPlace);
    const bool meldEnd = toLocation == kPlaceMeld || fromLocation == kPlaceMeld;
    e.x = meldEnd ? std::min(left, 32760) : left;
    e.y = top;

    // Only a move into a real slot of the human hand touches the display order; n, the count of
    // cards now in hand, is the position the card takes.
    if (toLocation == s.humanPlayer() && toPlace >= 1 && toPlace <= s.handSlots) {
        const int n = s.cardsInHand(s.humanPlayer());
        if (n < 1) return;
        // Ordered, the slot goes last: an 8th card arriving in slot 3 sets position 8 to slot 3
        // and slot 3 to position 8; unordered keeps positions equal to slots.
        if (handOrdering) {
            s.displayOrder(1, n) = toPlace;
            s.displayOrder(0, toPlace) = n;
        } else {
            s.displayOrder(0, toPlace) = toPlace;
            s.displayOrder(1, n) = n;
        }
    }
}

void forgetLatestMove(GameState& s, int card) {
    // The search runs from the newest entry, so only the card's latest move goes; a card with no
    // entry leaves the history unchanged.
    for (int i = s.cardsPlayedCounter; i >= 1; --i) {
        if (s.moveHistory[static_cast<size_t>(i)].control != card) continue;
        for (int j = i; j < s.cardsPlayedCounter; ++j)
            s.moveHistory[static_cast<size_t>(j)] = s.moveHistory[static_cast<size_t>(j) + 1];
        s.moveHistory[static_cast<size_t>(s.cardsPlayedCounter)] = MoveEntry{};
        --s.cardsPlayedCounter;
        return;
    }
}

void meldsMovedDown(GameState& s, int m) {
    // One index step moves a code down one meld: with meld 3 gone, meld 5's code 507 becomes 407,
    // while meld 3 and lower are untouched.
    constexpr int oneMeld = placeIndexStep;
    for (int i = 1; i <= s.cardsPlayedCounter; ++i) {
        MoveEntry& e = s.moveHistory[static_cast<size_t>(i)];
        if (placeLocation(e.destination) == kPlaceMeld && placeIndex(e.destination) > m)
            e.destination -= oneMeld;
        if (placeLocation(e.source) == kPlaceMeld && placeIndex(e.source) > m) e.source -= oneMeld;
    }
}

bool movedThisTurn(const GameState& s, int card) {
    const int human = s.humanPlayer();
    for (int i = s.cardsPlayedCounter; i >= 1; --i) {
        const MoveEntry& e = s.moveHistory[static_cast<size_t>(i)];
        // The scan stops at the first entry with no human-hand end, so only the latest unbroken
        // run of the human's moves is searched.
        if (placeLocation(e.source) != human && placeLocation(e.destination) != human) break;
        if (e.control == card) return true;
    }
    return false;
}

}  // namespace rummy
