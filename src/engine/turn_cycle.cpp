// Dealing a hand and the turn cycle.
#include <cmath>
#include <vector>

#include "core/cards.h"
#include "core/deal.h"
#include "core/game_phase.h"
#include "core/pile_spacing.h"
#include "engine/game.h"
#include "engine/scoring.h"
#include "players/hand_order.h"

namespace rummy {

namespace {

// While true, seats lay off instead of drawing and melding, and the self-play freeze check is
// skipped.
bool knockInProgress(const GameState& s) {
    return s.knocker != 0 || s.knockRequest != 0;
}

int controlOf(const Game& g, int code) {
    return codeImageIndex(code, g.rules().useJokers != 0);
}

// Only LoadHand maps to Loaded; every caller here passes a non-Continue checkpoint, so anything
// else counts as Aborted.
HandOutcome fromCheckpoint(Checkpoint cp) {
    return cp == Checkpoint::LoadHand ? HandOutcome::Loaded : HandOutcome::Aborted;
}

// Without a serviceRequests hook no request can stop the hand.
Checkpoint checkpoint(Game& g) {
    return g.serviceRequests ? g.serviceRequests(false) : Checkpoint::Continue;
}

// Joins with CR LF between lines and none after the last, the line break the scroll boxes use.
std::string joinLines(std::initializer_list<std::string> lines) {
    std::string out;
    bool first = true;
    for (const std::string& l : lines) {
        if (!first) out += "\r\n";
        out += l;
        first = false;
    }
    return out;
}

}  // namespace

const char* const kStockEmptyMessage =
    "Sorry,\r\n the Stockpile is empty,\r\n   but there are not enough\r\n       cards in the "
    "Discard Pile "
    "to\r\n      transfer to the Stockpile.\r\n\r\n           So the game is over.";

// Row 0 holds the settings' names for seats 1..5 plus "You" at 6; row 1 fits them to the player
// count so the human takes the last seat: with 4 players, seats 1..3 get names 1..3 and seat 4
// gets "You".
void seatPlayerNames(GameState& s, const Settings& settings) {
    for (int i = 1; i <= 5; ++i)
        s.playerNames[0][static_cast<size_t>(i)] = settings.playerNames[static_cast<size_t>(i)];
    s.playerNames[0][6] = "You";
    for (int i = 1; i < s.players; ++i)
        s.playerNames[1][static_cast<size_t>(i)] = s.playerNames[0][static_cast<size_t>(i)];
    if (s.players >= 1 && s.players <= 6)
        s.playerNames[1][static_cast<size_t>(s.players)] = s.playerNames[0][6];
}

void startHand(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;

    // The last hand's melds are cleared before the deal.
    s.meldCount = 0;
    for (std::string& m : s.meldTable) m.clear();
    s.meldTurns.fill(0);

    TableLayout& L = s.layout;
    // Pile spacing restarts each hand from the pick-from-pile rule and the horizontal scale,
    // dropping any narrowing made during the last hand.
    L.pileSpacing = startPileSpacing(r.pickFromPile != 0, L.scaleX);
    // A card plus 100 scaled twips: scaleX 1.5 with a 1065-twip card gives 150 + 1065 = 1215.
    L.meldColumnWidth = static_cast<int>(std::nearbyint(100.0 * L.scaleX)) + L.cardWidth;

    if (t.soundOn()) t.playSound(21420, 22030);

    // Empty hands; the slots' memories of earlier cards go too.
    s.handRank.fill(0);
    s.handSuit.fill(0);
    s.handPack.fill(0);

    // Every knock, lay-off, pick and per-turn mark is reset so nothing from the last hand's end
    // reaches the first turn.
    t.setKnockCaption("&Knock");
    s.layOffDone = 0;
    s.pickedFromPile.fill(0);
    s.firstUpcardSpade = kUpcardSuitUnknown;
    s.cardsPlayedCounter = 0;
    s.knocker = 0;
    s.knockRequest = 0;
    s.stockRanOut = false;
    s.meldedThisTurn = 0;
    s.firstMeldThisTurn = 0;
    g.discardTakenFirst = kDiscardNotTakenFirst;
    g.mustMeldCard = 0;
    g.turnsThisHand = 0;

    shuffleAndDeal(s, r);

    g.upcardDealt = false;
    // Without the last-card-as-upcard rule, the top deck card goes into the hand of the player
    // after the dealer, who then skips the first draw (see upcardDealt in seatTurn).
    if (r.lastCardIsUpcard == 0) {
        const int first = g.nextPlayer(s.dealer);
        // The slot right after the dealt cards is preferred; if it is past the hand or taken, the
        // first empty slot is used, and with none the card stays in the deck.
        int slot = r.cardsDealt + 1;
        if (slot > s.handSlots || s.handRank(first, slot) != 0) {
            slot = 0;
            for (int k = 1; k <= s.handSlots && slot == 0; ++k)
                if (s.handRank(first, k) == 0) slot = k;
        }
        if (slot != 0) {
            const int code = s.deck[static_cast<size_t>(s.totalCards)];
            s.handRank(first, slot) = static_cast<std::int16_t>(codeRank(code));
            s.handSuit(first, slot) = static_cast<std::int16_t>(codeSuit(code));
            s.handPack(first, slot) = static_cast<std::int16_t>(codePack(code));
            // The card leaves the deck, and discardTop = totalCards + 1 marks the discard pile
            // empty.
            s.deck[static_cast<size_t>(s.totalCards)] = 0;
            s.discardTop = s.totalCards + 1;
            g.upcardDealt = true;
        }
    }

    // knockRule 1 fixes the threshold at 10; rule 0 and any other value start at 0, and rule 2
    // gets its threshold from the first upcard in runTurns.
    s.knockThreshold = r.knockRule == 0 ? 0 : (r.knockRule == 1 ? 10 : 0);

    sortHand(s, t, g.settings.prefs.handOrder);
    // The snapshot is taken after the sort.
    if (g.takeHandSnapshot) s.handSnapshot = g.takeHandSnapshot(s);
    // The new hand's table: nothing of the last hand (its melds, a computer
    // hand laid face up) stays on it.
    t.redrawTable(kRedrawHideCards);
    t.redrawTable(kRedrawAll);
}

// ---------------------------------------------------------------------------
// The stock.

void replenishStock(Game& g, int p) {
    GameState& s = g.state;
    TablePort& t = g.table;
    // Only exactly one stock card triggers the turnover; any other count, 0 included, returns
    // untouched.
    if (s.stockCount != 1) return;
    const int N = s.totalCards;
    // A pile of at most two cards (discardTop at N - 1 or N), or an empty one, is too small to
    // turn over: the stock is emptied, and callers then end the hand.
    if (s.discardTop >= N - 1) {
        s.stockCount = 0;
        return;
    }
    // A self-play hand that can no longer change ends here as if the stock
    // had run out.
    if (g.selfPlay() && frozenAtTurnOver(s, g.rules(), g.frozenWatch)) {
        s.stockCount = 0;
        g.handFrozen = true;
        return;
    }

    // The top card stays as the new pile; with one card left, the stock's card is deck[1].
    const int top = s.deck[static_cast<size_t>(s.discardTop)];
    const int last = s.deck[1];

    bool takeLast;
    if (g.isHuman(p)) {
        takeLast = t.showMessage(
                       "There is only one card left in the stockpile.   I will turn over the "
                       "discard pile to "
                       "become the stockpile.   Do you want to accept the last stockpile card, "
                       "rather than "
                       "pick up the first card from the new stockpile?",
                       "Such a difficult decision....", MsgIcon::Information,
                       MsgButtons::YesNo) == MsgAnswer::Yes;
    } else {
        // A computer seat decides at random, taking the last card when the draw is at most 0.5.
        takeLast = !(s.rng.next() > 0.5);
        const std::string& name = g.nameOf(p);
        if (takeLast)
            t.showScrollMessage(joinLines(
                {"There is only one card", " left in the Stockpile.", "    I will turn over the",
                 "      Discard Pile to become the", "      Stockpile - " + name + " has chosen",
                 "      to pick up the last Stockpile card",
                 "           rather than the first card",
                 "              from the new Stockpile."}));
        else
            t.showScrollMessage(joinLines(
                {"There is only one card", " left in the stockpile.", "    I will turn over the",
                 "      discard pile to become the", "      stockpile - " + name + " has chosen",
                 "      to pick up the first card", "           from the new stockpile,",
                 "             rather than the last card",
                 "              from the old stockpile."}));
    }

    // The pile under the top card, turned over: the card right under the top
    // card goes to the bottom, the oldest card ends on top.
    struct Turned {
        std::int16_t code;
        int from;
    };
    std::vector<Turned> turned;
    turned.reserve(static_cast<size_t>(N - s.discardTop));
    // Every pile card under the top is collected with its old position before the whole deck is
    // cleared for rebuilding.
    for (int i = s.discardTop + 1; i <= N; ++i)
        turned.push_back({s.deck[static_cast<size_t>(i)], i});
    const int oldTopPosition = s.discardTop;
    for (int i = 1; i <= N; ++i) s.deck[static_cast<size_t>(i)] = 0;

    int pos = 0;
    // Rebuilt from position 1: the kept last card goes after the turned cards, otherwise it lies
    // first; five turned cards with takeLast fill 1..5 and put the last card at 6, so stockCount
    // is 6.
    if (!takeLast) s.deck[static_cast<size_t>(++pos)] = static_cast<std::int16_t>(last);
    std::vector<std::pair<int, int>> moved;  // (position in the new stock, old pile position)
    moved.reserve(turned.size());
    for (const Turned& c : turned) {
        s.deck[static_cast<size_t>(++pos)] = c.code;
        moved.push_back({pos, c.from});
    }
    if (takeLast) s.deck[static_cast<size_t>(++pos)] = static_cast<std::int16_t>(last);
    s.stockCount = pos;
    // The old top card becomes the only pile card, at position N.
    s.deck[static_cast<size_t>(N)] = static_cast<std::int16_t>(top);
    s.discardTop = N;

    // Each turned card is moved from its old pile spot to its new stock spot, with a callback that
    // hides its control.
    for (const auto& [to, from] : moved) {
        const int code = s.deck[static_cast<size_t>(to)];
        const int control = controlOf(g, code);
        // Hidden also from a closed pile, whose card under the top one
        // would otherwise stay drawn there while it lies in the stock.
        moveCard(g, {code, control, CardSpot::pile(from), CardSpot::stock(to)},
                 [&] { t.hideCard(control); });
    }
    moveCard(g, {top, controlOf(g, top), CardSpot::pile(oldTopPosition), CardSpot::pile(N)}, [] {});
    t.redrawTable(kRedrawAll);
}

void endHandStockOut(Game& g) {
    // stockRanOut is what scoreHand reads to score the hand as a stock-out.
    g.table.showScrollMessage(kStockEmptyMessage);
    g.state.stockRanOut = true;
}

// ---------------------------------------------------------------------------
// The turn cycle.

namespace {

enum class TurnResult { Played, StockOut, Aborted, Loaded };

// A computer player's turn, or the human seat under autoplay.
TurnResult seatTurn(Game& g, SeatPlayer& seat) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int p = s.currentPlayer;

    // Abort and load requests end the hand before any card moves.
    const Checkpoint cp = checkpoint(g);
    if (cp == Checkpoint::AbortHand) return TurnResult::Aborted;
    if (cp == Checkpoint::LoadHand) return TurnResult::Loaded;

    g.discardTakenFirst = kDiscardNotTakenFirst;
    const bool human = g.isHuman(p);
    // A self-play hand whose players only take from the pile and keep
    // coming back to the same table, or that has gone on far longer than any
    // hand that finishes, ends as if the stock had run out.
    if (g.selfPlay() && !knockInProgress(s) &&
        (g.turnsThisHand >= kSelfPlayTurnLimit || frozenWithoutStock(s, g.frozenWatch))) {
        g.handFrozen = true;
        return TurnResult::StockOut;
    }
    if (!human) {
        // A computer player checks the stock before anything else.
        replenishStock(g, p);
        if (s.stockCount == 0) return TurnResult::StockOut;
    }
    // This case is checked before the knock, so a human holding the dealt upcard goes straight to
    // melding and discarding.
    if (human && g.upcardDealt) {
        g.upcardDealt = false;
    } else if (knockInProgress(s)) {
        // A computer player's hand is shown face up for its last turn.
        if (!human) {
            // layOffDone keeps one bit per seat: seat 3 sets bit 8.
            s.layOffDone |= 1 << p;
            t.misscrn(p);
        }
        // A lay-off turn ends here, with no pause, meld or discard.
        seat.layOff(s, r, t);
        return TurnResult::Played;
    } else if (g.upcardDealt) {
        // The first player already holds the upcard: no draw.
        g.upcardDealt = false;
    } else {
        // The human refills the stock only on a normal draw, after the prompt, so a lay-off turn
        // or a held upcard never brings up the turnover question.
        if (human) {
            t.setPrompt("Pick a card");
            replenishStock(g, p);
            if (s.stockCount == 0) return TurnResult::StockOut;
        }
        seat.draw(s, r, t);
    }
    // The pause after the draw: half the display time from the turn's start.
    t.waitUntil(g.turnStart + g.table.preferences().displayTime / 2);
    seat.meld(s, r, t);
    seat.discard(s, r, t);
    return TurnResult::Played;
}

}  // namespace

HandOutcome runTurns(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;

    // A kept hand goes on with the turn of the player it stood at.
    const std::optional<TurnResume> resume = g.resume;
    // (player + players - 2) % players + 1 is the seat before player, wrapping: with 4 players,
    // player 1 gives 4; the loop's nextPlayer moves on from there. Without a resume the loop
    // starts from the dealer.
    s.currentPlayer = resume ? (resume->player + s.players - 2) % s.players + 1 : s.dealer;
    g.frozenWatch.reset();
    g.handFrozen = false;
    g.turnStart = t.now();
    t.setPointer(Pointer::Hourglass);
    // A fresh hand restarts the round count; a resumed one keeps its round.
    if (!resume) s.roundNumber = 1;
    // Only the first turn of a resumed hand may start in the meld stage; the flag is cleared after
    // that turn's setup.
    bool resumingMeldStage = resume && resume->meldStage;

    for (;;) {
        g.turnStart = t.now();
        s.stockRanOut = false;
        s.currentPlayer = g.nextPlayer(s.currentPlayer);
        const int n = s.currentPlayer;
        if (g.beforeTurn) g.beforeTurn(g);

        // Runs once per hand, the first time the pile has a card, since only startHand resets
        // firstUpcardSpade; under knockRule 2 the upcard's rank sets the threshold.
        if (s.firstUpcardSpade == kUpcardSuitUnknown && !s.discardEmpty()) {
            const int code = s.deck[static_cast<size_t>(s.discardTop)];
            s.firstUpcardSpade = codeSuit(code) == kSpades ? kUpcardWasSpade : kUpcardNotSpade;
            if (r.knockRule == 2) s.knockThreshold = knockThresholdFor(r, codeRank(code));
        }

        // A resumed meld stage keeps what was already melded this turn and the card that must
        // still be melded.
        if (!resumingMeldStage) {
            s.meldedThisTurn = 0;
            g.mustMeldCard = 0;
        }
        resumingMeldStage = false;

        const bool human = g.isHuman(n);
        // Taken before the turn: the human's hand is re-sorted only if no knock was already under
        // way.
        const bool knockBefore = knockInProgress(s);
        TurnResult result = TurnResult::Played;
        // Seats outside 1..6 get no SeatPlayer, which ends the hand as Unfinished below.
        SeatPlayer* seat = s.currentPlayer >= 1 && s.currentPlayer <= 6
                               ? g.seats[static_cast<size_t>(n)]
                               : nullptr;
        // The humanTurn hook plays the human seat unless autoplay hands the seat to its
        // SeatPlayer.
        const bool humanHook = human && !g.autoplay && g.humanTurn;

        if (humanHook) {
            g.inputLocked = false;
            const HumanTurnEnd e = g.humanTurn(g);
            g.resume.reset();
            if (e == HumanTurnEnd::Aborted) return HandOutcome::Aborted;
            if (e == HumanTurnEnd::Loaded) return HandOutcome::Loaded;
            if (e == HumanTurnEnd::StockOut) result = TurnResult::StockOut;
        } else if (seat != nullptr) {
            g.resume.reset();
            result = seatTurn(g, *seat);
        } else {
            // Nobody plays this seat: the hand cannot go on.
            return HandOutcome::Unfinished;
        }

        if (result == TurnResult::Aborted) return HandOutcome::Aborted;
        if (result == TurnResult::Loaded) return HandOutcome::Loaded;
        // A stock-out is scored with the current player as scorer, after the stock-empty box.
        if (result == TurnResult::StockOut) {
            if (g.beforeScoring) g.beforeScoring(g);
            endHandStockOut(g);
            const Checkpoint cp = scoreHand(g, n);
            return cp == Checkpoint::Continue ? HandOutcome::Scored : fromCheckpoint(cp);
        }

        // The end of a turn.
        ++g.turnsThisHand;
        // The step repeats only when a knock is refused: the discard goes back, the turn resumes,
        // and the step runs again with a new discard.
        for (;;) {
            g.inputLocked = true;
            if (human && !knockBefore) sortHand(s, t, g.settings.prefs.handOrder);
            if ((r.gameVariant == kVariantFiveHundred || r.gameVariant == kVariantMichigan) &&
                (!human || knockInProgress(s)))
                t.redrawTable(kRedrawScores);
            t.setPointer(Pointer::Hourglass);
            g.turnStart = t.now();
            // While someone has knocked, turnStart moves a display time ahead; see the wait at the
            // end of the turn.
            if (s.knocker != 0) g.turnStart += t.preferences().displayTime;
            if (knockInProgress(s)) t.misscrn(n);

            const TurnEndResult end = endOfTurn(g, n);
            if (end.what == TurnEnd::KnockRefused) {
                // The discard is back in the hand: the turn goes on.
                if (humanHook) {
                    const HumanTurnEnd e = g.humanTurn(g);
                    if (e == HumanTurnEnd::Aborted) return HandOutcome::Aborted;
                    if (e == HumanTurnEnd::Loaded) return HandOutcome::Loaded;
                } else if (seat != nullptr) {
                    // A computer seat drops its knock request before discarding again.
                    s.knockRequest = 0;
                    seat->discard(s, r, t);
                }
                continue;
            }
            // afterTurn runs for every completed turn, including the one that ends the hand,
            // before scoring.
            if (g.afterTurn) g.afterTurn(g);
            if (end.what == TurnEnd::Score) {
                if (g.beforeScoring) g.beforeScoring(g);
                const Checkpoint cp = scoreHand(g, end.scorer);
                return cp == Checkpoint::Continue ? HandOutcome::Scored : fromCheckpoint(cp);
            }
            break;
        }

        // A positive turnLimit stops the hand unscored once that many turns have been played; 0
        // means no limit.
        if (g.turnLimit > 0 && g.turnsThisHand >= g.turnLimit) return HandOutcome::Unfinished;

        // The hand goes on.
        if (r.pickFromPile == 0) {
            // The cards two and three below the top (positions discardTop+2 and +3, capped at
            // totalCards) are hidden.
            for (int i = s.discardTop + 2; i <= s.discardTop + 3 && i <= s.totalCards; ++i)
                t.hideCard(controlOf(g, s.deck[static_cast<size_t>(i)]));
        }
        // Input opens before the wait when the next seat is human.
        if (g.isHuman(g.nextPlayer(s.currentPlayer))) g.inputLocked = false;
        const double now = t.now();
        // When a knock has moved turnStart ahead and that moment has not come yet, there is no
        // wait at all; otherwise play pauses until a display time after turnStart.
        if (now >= g.turnStart) t.waitUntil(g.turnStart + t.preferences().displayTime);
        // A dealer of 0 counts as the last seat; the round number grows after the dealer's seat
        // plays, so with 4 players and dealer 0, after seat 4.
        const int dealer = s.dealer == 0 ? s.players : s.dealer;
        if (n == dealer) ++s.roundNumber;
    }
}

HandOutcome prepareAndRunHand(Game& g) {
    GameState& s = g.state;
    s.gamePhase = kPhaseDealing;
    const Checkpoint cp = checkpoint(g);
    // A request pending before play drops any kept resume point and ends the hand unplayed.
    if (cp != Checkpoint::Continue) {
        g.resume.reset();
        return fromCheckpoint(cp);
    }
    // The scores snapshot and first-meld marks are reset only for a fresh hand; a resumed hand
    // keeps them.
    if (!g.resume) {
        if (g.takeScoresSnapshot) s.scoresSnapshot = g.takeScoresSnapshot(s);
        s.firstMeldDone.fill(0);
    }
    s.gamePhase = kPhasePlaying;
    for (int i = 0; i <= 5; ++i) g.table.setMessageLabel(i, "");
    g.table.processEvents();
    return runTurns(g);
}

HandOutcome playHand(Game& g) {
    startHand(g);
    return prepareAndRunHand(g);
}

void settleAfterMainMenu(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    // knockRule 1 or 0 sets the threshold again; rule 2 and other values keep the current one,
    // then the hand is re-sorted by the current order preference.
    if (r.knockRule == 1)
        s.knockThreshold = 10;
    else if (r.knockRule == 0)
        s.knockThreshold = 0;
    sortHand(s, g.table, g.settings.prefs.handOrder);
}

}  // namespace rummy
