/*
 * Replays the moves of the current hand by moving card pictures only, and then rebuilds the table
 * from the game state. reviewHand saves the hand order, display order and prompt in
 * ReviewTemporaries, and Review::run builds a starting position: the dealt hand from the snapshot
 * for All, or the present table for Last. It then loops, undoing moves backwards while rewindSteps
 * is negative and otherwise playing the next history entry forwards. Each step goes through move,
 * which turns place codes into table points with pointOf, and through pause, which keeps reading
 * the speed and stop flag set by the panel buttons. At the end temps.undo restores the saved
 * values (also when an exception passes) and relayTable redraws the table.
 */
#include "replay/review_hand.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/game_phase.h"
#include "core/move_history.h"
#include "core/pile_spacing.h"
#include "melds/meld_entry.h"
#include "players/hand_order.h"
#include "replay/replay_panel.h"

namespace rummy {

const char* const kNoCardsPlayedMessage =
    "No cards have\r\n been played in\r\n      this hand yet !!";

// This inverts replayBarChanged's speed = (101 - value) / 10, rounding and clamping to -20..100.
// For example, speed 2.1 gives bar 80, and speed 0.33 gives 97.7, which becomes bar 98.
int replayBarFor(double replaySpeed) {
    const double v = std::nearbyint(101 - 10 * replaySpeed);
    return static_cast<int>(std::clamp(v, double(kReplayBarMin), double(kReplayBarMax)));
}

namespace {

int nearestTwips(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Maps a packed card code to the index of its card picture, counting jokers only when the rules
// use them.
int controlOfCode(const Game& g, int code) {
    return cardImageIndex(codeRank(code), codeSuit(code), codePack(code), g.rules().useJokers != 0);
}

// What a review changes for its own run and gives back at its end: the hand
// order preference, the human hand's display order, the prompt, the panel.
struct ReviewTemporaries {
    int handOrder = 0;
    Grid<int> displayOrder;
    std::string prompt;
    bool panelShown = false;

    // The panel is hidden only if this review showed it, and panelShown is then cleared, so a
    // second call leaves the panel alone.
    void undo(Game& g, TableInput& input) {
        g.settings.prefs.handOrder = handOrder;
        g.state.displayOrder = displayOrder;
        if (panelShown) {
            g.table.showReplayPanel(false);
            input.replayShown = false;
            panelShown = false;
        }
        showPrompt(g.table, input, prompt);
        input.reviewRunning = false;
    }
};

// Holds one review's working state. It keeps a copy of the layout for pile spacing, the glide step
// count, and mirrors of the human hand slots and computer hand sizes as currently drawn.
class Review {
  public:
    Review(Game& g, TableInput& input, ReviewMode mode)
        : g_(g), s_(g.state), t_(g.table), input_(input), mode_(mode) {}

    void run(ReviewTemporaries& temps);

  private:
    struct Point {
        int location = 0;
        int index = 0;
        TablePoint at;
    };

    void dealPosition();
    Point pointOf(int code, const MoveEntry& e, bool start);
    void move(int entry, bool undo);
    void pause(bool undone, bool lastForward, bool toDiscard);
    // Player `players` is the human (move uses it as `human`), so computers are 1..players-1.
    bool isComputer(int location) const { return location >= 1 && location < s_.players; }

    Game& g_;
    GameState& s_;
    TablePort& t_;
    TableInput& input_;
    ReviewMode mode_;
    TableLayout pileLayout_;  // the game's layout with the review's pile spacing
    int steps_ = 1;
    std::vector<int> shownAt_;  // human hand: the control shown at each slot
    std::vector<int> counts_;   // cards in each computer hand as shown
};

// Snapshot layout as read here: 2 leading bytes, then 3 bytes (rank, suit, pack) per slot, player
// by player, then 2*N bytes ending in the upcard code. Example: S=13, P=4, N=52 gives 262 bytes;
// player 2 slot 1 starts at byte 41, and the upcard is in bytes 260..261.
void Review::dealPosition() {
    const int N = s_.totalCards;
    for (int c = 1; c <= N; ++c) t_.hideCard(c);
    if (t_.handSpread() < g_.rules().cardsDealt) t_.setHandSpread(g_.rules().cardsDealt + 2);

    const std::string& snap = s_.handSnapshot;
    const int S = s_.handSlots;
    const int P = s_.players;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(snap[i]); };
    // Any other snapshot size is ignored: the cards stay hidden and each computer hand is drawn
    // with cardsDealt backs.
    const bool whole = snap.size() == static_cast<size_t>(2 + 3 * S * P + 2 * N);
    for (int p = 1; p < P; ++p) counts_[static_cast<size_t>(p)] = g_.rules().cardsDealt;
    if (whole) {
        for (int p = 1; p <= P; ++p) {
            int dealt = 0;
            for (int k = 1; k <= S; ++k) {
                const size_t at = 2 + 3 * static_cast<size_t>((p - 1) * S + (k - 1));
                const int rank = byte(at);
                if (rank == 0) continue;
                ++dealt;
                // Only the human hand gets pictures placed; computer slots are only counted.
                if (p != P) continue;
                const int c =
                    cardImageIndex(rank, byte(at + 1), byte(at + 2), g_.rules().useJokers != 0);
                const TablePoint to = t_.handCardPosition(P, k);
                t_.placeCard(c, to.left, to.top);
                t_.bringToFront(c);
                shownAt_[static_cast<size_t>(k)] = c;
            }
            if (p != P) counts_[static_cast<size_t>(p)] = dealt;
        }
        const size_t last = snap.size() - 2;
        // The code is high byte first; 0 means there is no upcard.
        const int upcard = byte(last) * 256 + byte(last + 1);
        if (upcard != 0) {
            const int c = controlOfCode(g_, upcard);
            const TablePoint pile = t_.discardPilePosition();
            t_.placeCard(c, pile.left, pile.top);
            t_.bringToFront(c);
        }
    }
    // Count and player go in one number. For example, 7 cards for player 2 gives 72.
    for (int p = 1; p < P; ++p)
        t_.redrawTable(kRedrawBacksCount, counts_[static_cast<size_t>(p)] * 10 + p);
}

// Human and computer slots both use handCardPosition, and melds use the entry's own x, y. Discard
// positions come from the pile spacing counted from the top (N - index); anything else is the
// stock.
Review::Point Review::pointOf(int code, const MoveEntry& e, bool start) {
    Point pt{placeLocation(code), placeIndex(code), {}};
    const int N = s_.totalCards;
    if (pt.location == s_.players) {
        pt.at = t_.handCardPosition(pt.location, pt.index);
    } else if (isComputer(pt.location)) {
        pt.at = t_.handCardPosition(pt.location, pt.index);
    } else if (pt.location == kPlaceMeld) {
        pt.at = {e.x, e.y};
    } else if (pt.location == kPlaceDiscard) {
        const TablePoint pile = t_.discardPilePosition();
        bool shifted = true;
        // In All mode every pile point is shifted. In Last mode only an end point is shifted, and
        // only when pickFromPile is 1.
        if (mode_ == ReviewMode::Last) shifted = !start && g_.rules().pickFromPile == 1;
        pt.at = {pileCardLeft(pileLayout_, pile.left, N - pt.index, shifted), pile.top};
    } else {
        pt.at = t_.stockPosition();
    }
    return pt;
}

// An undo swaps the source and destination, so the card glides back. A computer hand loses the
// card at the start point and gains it at the end point. Pictures beyond totalCards are hidden
// after the glide.
void Review::move(int entry, bool undo) {
    const MoveEntry e = s_.moveHistory[static_cast<size_t>(entry)];
    const Point a = pointOf(undo ? e.destination : e.source, e, true);
    const Point b = pointOf(undo ? e.source : e.destination, e, false);
    const int card = e.control;
    const int human = s_.players;
    const int slots = static_cast<int>(shownAt_.size()) - 1;

    if (isComputer(a.location)) --counts_[static_cast<size_t>(a.location)];
    if (a.location == human && a.index >= 1 && a.index <= slots)
        shownAt_[static_cast<size_t>(a.index)] = 0;

    t_.placeCard(card, a.at.left, a.at.top);
    t_.glideCard(card, b.at.left, b.at.top, steps_);
    if (b.location == kPlaceMeld) restackMeld(g_, b.at.left, card);
    if (card > s_.totalCards) t_.hideCard(card);

    // The slots from the landing slot onward come to the front in slot order, so overlapping human
    // cards stack as they do in the hand.
    if (b.location == human && b.index >= 1 && b.index <= slots) {
        shownAt_[static_cast<size_t>(b.index)] = card;
        for (int k = b.index; k <= slots; ++k)
            if (const int c = shownAt_[static_cast<size_t>(k)]) t_.bringToFront(c);
    }
    t_.processEvents();
    if (isComputer(b.location)) {
        t_.hideCard(card);
        ++counts_[static_cast<size_t>(b.location)];
    } else if (b.location == kPlaceDiscard) {
        t_.bringToFront(card);
    } else if (b.location == kPlaceStock) {
        t_.hideCard(card);
    }
    // Backs are redrawn once for each computer hand touched; when both ends are the same hand, it
    // is redrawn only once.
    for (const int p : {a.location, b.location}) {
        if (!isComputer(p)) continue;
        t_.redrawTable(kRedrawBacksCount, std::max(counts_[static_cast<size_t>(p)], 0) * 10 + p);
        if (a.location == b.location) break;
    }
}

// The speed is read again each round, so moving the bar or pressing stop takes effect during a
// wait. With speed 2.1 the base wait is 0.305 s and a move to the discard pile waits 2.1 s. Undone
// moves wait at least 1 s, and the final forward move waits 2.5 s.
void Review::pause(bool undone, bool lastForward, bool toDiscard) {
    const double start = t_.now();
    for (;;) {
        const double elapsed = t_.now() - start;
        const double speed = input_.replaySpeed;
        const bool hold = replayStopped(input_) || elapsed < 0.2 + 0.05 * speed ||
                          (undone && elapsed < 1.0) || (lastForward && elapsed < 2.5) ||
                          (toDiscard && !lastForward && elapsed < speed);
        if (!hold) return;
        t_.idle();
    }
}

void Review::run(ReviewTemporaries& temps) {
    const RuleSettings& r = g_.rules();
    // The entry index is clamped into moveHistory, whose entries are used from 1.
    const int last = std::min(s_.cardsPlayedCounter, static_cast<int>(s_.moveHistory.size()) - 1);
    pileLayout_ = s_.layout;
    pileLayout_.pileSpacing = reviewPileSpacing(s_.layout, r.pickFromPile == 1);
    steps_ = replayGlideSteps(t_.preferences().moveSpeed);
    // Index 0 of both vectors is unused; slots and players are counted from 1.
    shownAt_.assign(static_cast<size_t>(std::max(s_.handSlots, 0)) + 1, 0);
    counts_.assign(static_cast<size_t>(std::max(s_.players, 0)) + 1, 0);

    // The hand is shown slot by slot while the review runs.
    g_.settings.prefs.handOrder = kOrderNone;
    sortHand(s_, t_, kOrderNone);
    if (mode_ == ReviewMode::Last) {
        // This undoes the present last entry without counting it, then six earlier ones, counting
        // up to 0. That is seven moves (last..last-6), after which forward play resumes at last-6.
        input_.rewindSteps = -6;
        for (int p = 1; p < s_.players; ++p) counts_[static_cast<size_t>(p)] = s_.cardsInHand(p);
        for (int k = 1; k <= s_.handSlots; ++k)
            if (s_.handRank(s_.players, k) != 0)
                shownAt_[static_cast<size_t>(k)] = controlOfCode(
                    g_, makeCode(s_.handRank(s_.players, k), s_.handSuit(s_.players, k),
                                 s_.handPack(s_.players, k)));
        t_.redrawTable(kRedrawHumanHand);
    } else {
        dealPosition();
    }

    const int bar = replayBarFor(input_.replaySpeed);
    t_.setReplayBar(bar);
    t_.showReplayPanel(true);
    temps.panelShown = true;
    input_.replayShown = true;
    // The speed is set back from the bar so it sits on a bar position. For example, 0.33 becomes
    // bar 98 and speed 0.3.
    input_.replaySpeed = (101 - bar) / 10.0;
    showPrompt(t_, input_, "Replaying Cards");

    int current = mode_ == ReviewMode::Last ? last : 0;  // the entry handled last
    int next = mode_ == ReviewMode::Last ? last + 1 : 1;
    bool rewinding = false;
    for (;;) {
        if (rewinding && input_.rewindSteps >= 0) {
            // The rewind ends: forward play resumes with the entry undone last.
            rewinding = false;
            next = current;
            showPrompt(t_, input_, "Replaying Cards");
        }
        if (input_.rewindSteps < 0) {
            int entry = current;
            // Only further undos count a step. A back press during forward play first undoes the
            // current entry uncounted, then one more counted entry, so two moves go back.
            if (rewinding || current < 1) {
                entry = current - 1;
                if (entry < 1) {
                    // Back past the first move.
                    input_.rewindSteps = 0;
                    rewinding = false;
                    // In Last mode, rewinding past entry 1 ends the review. In All mode forward
                    // play restarts from entry 1.
                    if (mode_ == ReviewMode::Last) break;
                    showPrompt(t_, input_, "Replaying Cards");
                    current = 0;
                    next = 1;
                    continue;
                }
                input_.rewindSteps += 1;
            }
            if (!rewinding) showPrompt(t_, input_, "Rewinding Play Back");
            rewinding = true;
            current = entry;
            move(entry, true);
            pause(true, false, false);
            continue;
        }
        if (next > last || next < 1) break;
        move(next, false);
        current = next;
        ++next;
        const int to = placeLocation(s_.moveHistory[static_cast<size_t>(current)].destination);
        pause(false, current == last, to == kPlaceDiscard);
        // After the final move, the review ends unless a back press during its pause asked for a
        // rewind.
        if (next > last && input_.rewindSteps >= 0) break;
    }

    // The end: everything back as the game holds it.
    temps.undo(g_, input_);
    relayTable(g_);
}

}  // namespace

void reviewHand(Game& g, TableInput& input, ReviewMode mode) {
    GameState& s = g.state;
    // A stop or rewind left over from an earlier review is cleared before this one starts.
    if (input.replaySpeed >= kReplayStopped) input.replaySpeed -= kReplayStopped;
    input.rewindSteps = 0;
    // No temporaries are taken here, so the early return leaves the game exactly as it was.
    if (s.gamePhase == kPhaseStarting || s.gamePhase == kPhaseDealing) {
        // Nothing has been played: nothing is changed.
        g.table.showScrollMessage(kNoCardsPlayedMessage);
        return;
    }
    ReviewTemporaries temps{g.settings.prefs.handOrder, s.displayOrder, input.prompt, false};
    input.reviewRunning = true;
    try {
        Review(g, input, mode).run(temps);
    } catch (...) {
        temps.undo(g, input);
        throw;
    }
}

// Each matching meld starts again at row 0. A row sits at top + round(scaleY*50 + scaleY*150*row),
// so with scaleY 1 the rows are at +50, +200 and +350.
void restackMeld(Game& g, int left, int card) {
    GameState& s = g.state;
    TablePort& t = g.table;
    const bool jokers = g.rules().useJokers != 0;
    const int top = s.layout.meldAreaTop;
    const int bottom = s.layout.meldAreaBottom();
    bool found = false;
    const int count = std::min(s.meldCount, static_cast<int>(s.meldTable.size()) - 1);
    for (int m = 1; m <= count; ++m) {
        const std::string& meld = s.meldTable[static_cast<size_t>(m)];
        if (meldPosition(meld) != left) continue;
        int row = 0;
        const size_t end = entriesEnd(meld);
        for (size_t at = 0; at < end;) {
            const int len = entryLength(meld, at);
            // A zero length would never advance `at`, so the walk stops there.
            if (len == 0) break;
            const int code = entryCardCode(meld, at);
            at += static_cast<size_t>(len);
            const int c = cardImageIndex(codeRank(code), codeSuit(code), codePack(code), jokers);
            if (c == card) found = true;
            if (!t.cardShown(c)) continue;
            const TablePoint p = t.cardPlace(c);
            // Cards drawn elsewhere take no row, so the shown cards close up without gaps.
            if (p.left != left || p.top < top || p.top > bottom) continue;
            t.placeCard(c, left,
                        top + nearestTwips(s.layout.scaleY * 50 + s.layout.scaleY * 150 * row));
            t.bringToFront(c);
            ++row;
        }
    }
    if (!found) t.bringToFront(card);
}

void relayTable(Game& g) {
    GameState& s = g.state;
    TablePort& t = g.table;
    // Two pictures beyond the deck are hidden too; move hides any picture numbered above
    // totalCards.
    for (int c = 1; c <= s.totalCards + 2; ++c) t.hideCard(c);
    t.redrawTable(kRedrawAll);
    t.redrawTable(kRedrawMelds);
    // A hand that ended by a player going out has every computer hand
    // revealed; during a knock only those that have had their last turn.
    const bool allRevealed =
        (s.gamePhase == kPhaseEndOfHandBox || s.gamePhase == kPhaseAfterEndOfHand) &&
        s.knocker != 0 && s.cardsInHand(s.knocker) == 0;
    for (int p = 1; p < s.players; ++p) {
        // Bit p of layOffDone marks a player handled by misscrn; the others are drawn as backs.
        if (allRevealed || (s.layOffDone & (1 << p)) != 0)
            t.misscrn(p);
        else
            t.redrawTable(kRedrawBacks, p);
    }
}

}  // namespace rummy
