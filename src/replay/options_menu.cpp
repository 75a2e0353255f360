/*
 * Carries out the options menu. Reviews, the discard pile, saving and replay are handled here, and
 * every other item goes to menuChosen. optionsMenuChosen checks menuItemEnabled, then runs the
 * item inside a catch-all. A failure there is classified and paired with procedureOf's statement
 * and name in a critical message; then the review flag is cleared and the table laid out again.
 * Replay loads nothing itself: it stores the hand's record and raises loadRequest for loadHand to
 * act on.
 */
#include "replay/options_menu.h"

#include <exception>
#include <string>

#include "core/game_phase.h"
#include "storage/error_kinds.h"
#include "storage/error_report.h"
#include "storage/saved_hand.h"

namespace rummy {

namespace fs = std::filesystem;

namespace {

// Statement numbers and procedure names of the menu's failures.
struct MenuProcedure {
    int statement;
    const char* name;
};

// Each served item has its own statement number, in steps of ten. Every other item, the sorts and
// menuChosen's items included, falls back to 80 and mnuReview_Click.
MenuProcedure procedureOf(MenuItem item) {
    switch (item) {
        case MenuItem::ReviewCards:
            return {10, " of reviewHand(all)"};
        case MenuItem::ReviewLastSix:
            return {20, " of reviewHand(last)"};
        case MenuItem::ReviewDiscardPile:
            return {30, " of FormRumL_load"};
        case MenuItem::SaveHand:
            return {40, " of saveHand"};
        case MenuItem::ReplayHand:
            return {50, " of mnureplaygame_Click"};
        case MenuItem::ScoreCard:
            return {60, " of mnuReviewScoreCard_Click"};
        case MenuItem::SuggestMeld:
            return {70, " of mnuSuggestAMeld_Click"};
        default:
            return {80, " of mnuReview_Click"};
    }
}

bool changesHandOrder(MenuItem item) {
    return item == MenuItem::NoSort || item == MenuItem::SortLeft || item == MenuItem::SortBySuit ||
           item == MenuItem::SortByValue;
}

}  // namespace

bool menuItemEnabled(const TableInput& input, MenuItem item) {
    // During a review, items such as SortBySuit and ReviewLastSix are refused, while
    // ReviewDiscardPile and SaveHand still run.
    if (!input.reviewRunning) return true;
    return item != MenuItem::ReviewCards && item != MenuItem::ReviewLastSix &&
           !changesHandOrder(item);
}

void reviewFromMenu(Game& g, TableInput& input, ReviewMode mode) {
    GameState& s = g.state;
    // Only the playing phase switches to in-hand review; the end-of-hand box phase, for one, keeps
    // its value through the review.
    if (s.gamePhase == kPhasePlaying) s.gamePhase = kPhaseReviewInHand;
    try {
        reviewHand(g, input, mode);
    } catch (...) {
        // The phase is restored before rethrowing, so a failed review does not leave the game in
        // the review phase.
        if (s.gamePhase == kPhaseReviewInHand) s.gamePhase = kPhasePlaying;
        throw;
    }
    if (s.gamePhase == kPhaseEndOfHandBox) s.gamePhase = kPhaseAfterEndOfHand;
    if (s.gamePhase == kPhaseReviewInHand) s.gamePhase = kPhasePlaying;
}

void discardPileReview(Game& g) {
    // Before any card is played, that is while starting or dealing, only a message is shown.
    if (g.state.gamePhase == kPhaseStarting || g.state.gamePhase == kPhaseDealing) {
        g.table.showScrollMessage(kNoCardsPlayedMessage);
        return;
    }
    g.table.showDiscardPile();
}

void saveHand(Game& g, const fs::path& savedGames) {
    const std::string name = trimmedName(g.table.askHandName(HandDialog::Save));
    // A blank name from the dialog means the save was cancelled.
    if (name.empty()) return;
    std::string reason;
    // On failure, saveHandFile fills reason, and the message shows it.
    if (saveHandFile(savedGames / name, g.state, g.rules(), &reason))
        g.table.showMessage(std::string(kHandSavedMessage), std::string(kHandSavedTitle),
                            MsgIcon::Information, MsgButtons::Ok);
    else
        g.table.showMessage(saveFailedMessage(reason), std::string(kBreaksTitle), MsgIcon::Warning,
                            MsgButtons::Ok);
}

void replayThisHand(Game& g, TableInput& input) {
    // Nothing changes unless the player confirms.
    if (!confirmNewHand(g, "Are you sure that you want to replay this hand?")) return;
    input.replayHandText = replayHandText(g.state, g.rules());
    input.loadRequest = true;
    // Any pending abort or menu request is dropped, so the load request is the only one left set.
    input.abortRequest = false;
    input.menuRequest = false;
}

void optionsMenuChosen(Game& g, TableInput& input, MenuItem item, const fs::path& savedGames) {
    if (!menuItemEnabled(input, item)) return;
    try {
        switch (item) {
            case MenuItem::ReviewCards:
                reviewFromMenu(g, input, ReviewMode::All);
                return;
            case MenuItem::ReviewLastSix:
                reviewFromMenu(g, input, ReviewMode::Last);
                return;
            case MenuItem::ReviewDiscardPile:
                discardPileReview(g);
                return;
            case MenuItem::SaveHand:
                saveHand(g, savedGames);
                return;
            case MenuItem::ReplayHand:
                replayThisHand(g, input);
                return;
            default:
                menuChosen(g, input, item);
                return;
        }
    } catch (...) {
        const ErrorKind kind = classifyError(std::current_exception());
        const MenuProcedure where = procedureOf(item);
        // Clearing the flag re-enables the review-blocked items after a failed review.
        input.reviewRunning = false;
        // A second failure while telling the first one or relaying the table is swallowed here.
        try {
            g.table.showMessage(
                procedureErrorMessage(kind.number, kind.description, where.statement, where.name),
                std::string(kNobodysPerfectTitle), MsgIcon::Critical, MsgButtons::Ok);
            relayTable(g);
        } catch (...) {
            // The table could not be laid out again; the next redraw will.
        }
    }
}

}  // namespace rummy
