/*
 * Ends turns and hands, and detects the end of a game. endOfTurn settles a pending knock request,
 * refusing a human knock whose hand points exceed the threshold and undoing the discard through
 * takeBackDiscard, then decides whether play continues or the hand is scored, and names the player
 * to score. scoreHand computes, values and applies the hand score, shows it in a box that can
 * reopen after a review, clears the knock state and calls checkGameEnd. Running totals are row 1
 * of scoreHistory, with older hands in later rows. Messages and sounds go through the table port,
 * and random choices come from the state's rng.
 */
#include "engine/scoring.h"

#include "core/cards.h"
#include "core/game_phase.h"
#include "core/hand_slots.h"
#include "core/move_history.h"
#include "core/text.h"

namespace rummy {

namespace {

int& total(GameState& s, int p) {
    // Returned by reference so callers can add to, double or reset the running total directly.
    return s.scoreHistory(1, p);
}

// "You have" or name + " has".
std::string whoHas(const Game& g, int p) {
    return g.isHuman(p) ? std::string("You have") : g.nameOf(p) + " has";
}

// Format(n, "##"): no digits for 0.
std::string hashFormat(int n) {
    return n == 0 ? std::string() : std::to_string(n);
}

void playEndOfHandStretch(Game& g, bool afterScoreCard) {
    // Nothing plays with the voice off. One of two sound spans is picked at even odds, and the
    // first span depends on whether the score card has already been shown.
    if (!g.table.voiceOn()) return;
    const bool first = g.state.rng.next() < 0.5;
    if (first)
        g.table.playSound(afterScoreCard ? 2200 : 7260, afterScoreCard ? 7260 : 7970);
    else
        g.table.playSound(19440, 20690);
}

}  // namespace

// ---------------------------------------------------------------------------
// End of a turn.

void takeBackDiscard(Game& g, int player) {
    GameState& s = g.state;
    // Nothing is taken back when no move is recorded or the discard pile is empty.
    if (s.cardsPlayedCounter < 1 || s.discardEmpty()) return;
    // A copy: the entry is taken out of the history below.
    const MoveEntry e = s.moveHistory[static_cast<size_t>(s.cardsPlayedCounter)];
    // The latest move must be this player's discard; any other move leaves the state untouched.
    if (placeLocation(e.destination) != kPlaceDiscard || placeLocation(e.source) != player) return;
    const int slot = placeIndex(e.source);
    // The slot the card came from must still be empty to receive it back.
    if (slot < 1 || slot > s.handSlots || s.handRank(player, slot) != 0) return;
    // The pile top is deck[discardTop]. Clearing that entry and raising discardTop shrinks the
    // pile by one card.
    const int code = s.deck[static_cast<size_t>(s.discardTop)];
    s.deck[static_cast<size_t>(s.discardTop)] = 0;
    ++s.discardTop;
    fillSlot(s, player, slot, code);
    // The history entry is erased and the counter lowered so the history no longer records the
    // discard.
    s.moveHistory[static_cast<size_t>(s.cardsPlayedCounter)] = MoveEntry{};
    --s.cardsPlayedCounter;
    const TablePoint at = g.table.handCardPosition(player, slot);
    g.table.placeCard(e.control, at.left, at.top);
    g.table.raiseHand(0);
}

TurnEndResult endOfTurn(Game& g, int n) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;

    // Counts, per player, the turns in which that player melded.
    if (s.meldedThisTurn != 0) ++s.meldTurns[static_cast<size_t>(n)];

    // A knock with cards still in hand; a knock request with an empty hand is handled further down
    // as going out.
    if (s.knockRequest != 0 && s.cardsInHand(n) > 0) {
        // Only a human knock is checked against the threshold; a computer knock is accepted as it
        // stands.
        if (g.isHuman(n) && handPoints(s, r, n) > s.knockThreshold) {
            if (t.soundOn()) t.playSound(s.rng.next() < 0.7 ? 11 : 3);
            std::string text =
                "You chose to knock on the basis that you could discard to get a score of " +
                numText(s.knockThreshold);
            if (s.knockThreshold > 0) text += " or less";
            text +=
                ".   You could do this, but so far you have not arranged your melds effectively to "
                "achieve it.   Try again.";
            t.showMessage(text, "Come on, you can do better than this", MsgIcon::Warning,
                          MsgButtons::Ok);
            // Undoing the discard lets the player rearrange the melds and discard again.
            takeBackDiscard(g, n);
            return {TurnEnd::KnockRefused, 0};
        }
        if (t.voiceOn()) {
            if (g.isHuman(n))
                t.playSound(4);
            else
                t.playSound(s.rng.next() < 0.8 ? 5 : 8);
        }
        const std::string first =
            g.isHuman(n) ? std::string("You have knocked.") : g.nameOf(n) + " has knocked.";
        t.showScrollMessage(first + kCrLf + kCrLf + "   Other players can throw" + kCrLf +
                            "        off cards now.");
        // The request is cleared once the knocker is set, so the other players get turns to throw
        // off cards.
        s.knocker = n;
        s.knockRequest = 0;
        return {TurnEnd::Continue, 0};
    }

    if (s.knockRequest != 0) {  // the hand is empty: gone out
        std::string first;
        if (r.gameVariant == kVariantIndian) {
            first = g.isHuman(n) ? std::string("You have melded out.")
                                 : g.nameOf(n) + " has melded out.";
        } else {
            first = g.isHuman(n) ? std::string("You have called ") : g.nameOf(n) + " has called ";
            first += r.gameVariant == kVariantGin ? "Gin." : "Rummy.";
            if (t.voiceOn()) t.playSound(r.gameVariant == kVariantGin ? 1 : 2);
        }
        t.showScrollMessage(first + kCrLf + kCrLf + "    Other players cannot" + kCrLf +
                            "          throw off cards now.");
        s.knocker = n;
        // knockRequest is not cleared here; scoreHand clears it after the hand is scored.
        for (int p = 1; p < s.players; ++p) t.misscrn(p);
    }

    // When the turn would pass to the knocker, play returns to the knocker, which ends the round
    // of throwing off.
    if (s.knocker != 0 && g.nextPlayer(n) == s.knocker) s.currentPlayer = s.knocker;
    const int cur = s.currentPlayer;
    // The hand ends when the knocker's hand is empty, when nobody knocked and the current player
    // is out, or when play has come back to the knocker.
    const bool over = (s.knocker != 0 && s.cardsInHand(s.knocker) == 0) ||
                      (s.knocker == 0 && s.cardsInHand(cur) == 0) ||
                      (s.knocker != 0 && cur == s.knocker);
    if (!over) return {TurnEnd::Continue, 0};
    // The player scored is the knocker when there is one, otherwise the current player.
    return {TurnEnd::Score, s.knocker != 0 ? s.knocker : cur};
}

// ---------------------------------------------------------------------------
// Scoring.

std::string handResultText(const Game& g, const HandScore& score) {
    const int n = score.winner;
    const int players = g.state.players;
    const ScoreDoubling dbl = score.doubling;
    // Scores are indexed by player number, starting at 1.
    auto at = [&](int p) -> const PlayerHandScore& {
        return score.players[static_cast<size_t>(p)];
    };
    std::string text;
    auto meldDoublingLine = [&]() {
        if (dbl == ScoreDoubling::Spade)
            text += "All scores are doubled because a Spade was the Upcard.\n";
        if (dbl == ScoreDoubling::Rummy)
            text += "All scores are doubled because all the cards were melded at one time.\n";
    };
    auto remainingLine = [&](int i, long long p) {
        text += g.isHuman(i) ? std::string("You have ") : g.nameOf(i) + " has ";
        text +=
            numText(p) + " point" + (p == 1 ? "" : "s") + " remaining" + (g.isHuman(i) ? "" : ".");
        text += kLf;
    };

    switch (score.kind) {
        case HandScoreKind::MeldsCollected:
            // With the stock run out this kind adds no text; showHandResult then replaces the text
            // anyway.
            if (!score.stockRanOut) {
                meldDoublingLine();
                text += whoHas(g, n) + " gone out with a total score of " +
                        numText(at(n).meldPoints) + ".";
                text += "\n\nThis is collected from each of the opposition players.";
            }
            break;
        case HandScoreKind::MeldsAndHands:
            meldDoublingLine();
            for (int i = 1; i <= players; ++i) {
                text += whoHas(g, i) + " finished with " + numText(at(i).meldPoints) +
                        " meld points and " + numText(at(i).handPoints) + " left in the hand.";
                text += kLf;
            }
            if (score.stockRanOut)
                text +=
                    "As the Stockpile ran out nobody gets points remaining from the opposition's "
                    "hands.\n";
            break;
        case HandScoreKind::Knock: {
            if (dbl == ScoreDoubling::Spade)
                text += "A spade was the first Upcard, so all scores have been doubled.\n";
            if (dbl == ScoreDoubling::Rummy)
                text +=
                    "All scores have been doubled because all the cards have been melded at "
                    "one time.\n";
            text += whoHas(g, n) + " knocked.   Remaining points for this hand are:\n\n";
            for (int i = 1; i <= players; ++i) remainingLine(i, at(i).handPoints);
            // The lowest hand takes the bonus; the wording names an undercut when score.undercut
            // is set, otherwise the knock.
            const int low = score.lowest;
            text += kLf;
            text += g.isHuman(low) ? std::string("You have the") : g.nameOf(low) + " has the";
            if (score.lowestEqual) text += " equal";
            text += g.isHuman(low) ? " lowest score and get " : " lowest score and gets ";
            text += hashFormat(static_cast<int>(score.bonus)) +
                    (score.undercut ? " points for the undercut." : " points for the knock.");
            break;
        }
        case HandScoreKind::GoneOut:
            if (dbl == ScoreDoubling::Spade)
                text += "A spade was the first Upcard, so all scores have been doubled.\n";
            if (dbl == ScoreDoubling::Rummy)
                text += "All scores have been doubled as all the cards were melded at one time.\n";
            text += whoHas(g, n) + " gone out.   Remaining points for this hand are:\n\n";
            for (int i = 1; i <= players; ++i) remainingLine(i, at(i).handPoints);
            break;
        // This kind leaves the text empty.
        case HandScoreKind::NothingAllocated:
            break;
    }
    return text;
}

Checkpoint showHandResult(Game& g, const HandScore& score) {
    GameState& s = g.state;
    TablePort& t = g.table;
    const int n = score.winner;

    if (score.kind == HandScoreKind::Knock)
        t.showScrollMessage(std::string(kCrLf) + "All melding" + kCrLf + "       is complete.");

    const bool showCard = g.settings.prefs.showScoreCard != 0;
    // Does nothing when the score says no card is shown. Under Knock an extra sound stretch plays
    // first, and the card is drawn only when the preference asks for it.
    auto cardAndSound = [&]() {
        if (!score.showsScoreCard()) return;
        if (score.kind == HandScoreKind::Knock) playEndOfHandStretch(g, false);
        if (showCard) t.drawScoreCard(1);
        playEndOfHandStretch(g, true);
    };
    cardAndSound();

    // A stock that ran out overrides the text and title computed for the score.
    if (score.stockRanOut) {
        g.handResultText =
            "As the Stockpile ran out, no points can be allocated from opposition players' hands.";
        g.handResultTitle = "No points are allocated as the Stockpile ran out";
    } else {
        g.handResultText = handResultText(g, score);
        g.handResultTitle =
            g.isHuman(n) ? std::string("well done, mate") : "well done, " + g.nameOf(n);
    }

    // The phase is set on each pass, so it reads EndOfHandBox whenever the box is open and returns
    // to Playing only after OK.
    for (;;) {
        s.gamePhase = kPhaseEndOfHandBox;
        const EndOfHandChoice choice = t.showEndOfHand(g.handResultText, g.handResultTitle);
        if (choice == EndOfHandChoice::Ok) break;
        // Back from a review: the same box again, without scoring again.
        cardAndSound();
    }
    s.gamePhase = kPhasePlaying;

    // Without a serviceRequests callback the result is Continue; the score card is hidden and the
    // table redrawn either way.
    const Checkpoint cp = g.serviceRequests ? g.serviceRequests(true) : Checkpoint::Continue;
    t.hideScoreCard();
    t.redrawTable(kRedrawAll);
    return cp;
}

Checkpoint scoreHand(Game& g, int n) {
    // The score is valued and applied to the totals before it is shown, so checkGameEnd sees the
    // new totals.
    const HandScore score = computeHandScore(g.state, g.rules(), n);
    valueScoredMelds(g.state, g.rules(), score);
    applyHandScore(g.state, score);
    const Checkpoint cp = showHandResult(g, score);
    // The knock state is cleared only after the box closes, so the next hand starts with neither a
    // knock request nor a knocker.
    g.state.knockRequest = 0;
    g.state.knocker = 0;
    checkGameEnd(g);
    return cp;
}

// ---------------------------------------------------------------------------
// End of game.

int handsWonCount(const GameState& s, int player) {
    int count = 0;
    // Walks at most 19 rows, stopping at the separator. A row counts when the player's total
    // differs from the older row below it, or from 0 when that row is the separator. For example,
    // rows 40, 40, 15 then a separator give 2 hands.
    for (int row = 1; row <= 19; ++row) {
        if (s.scoreHistory(row, 1) == kGameSeparator) break;
        const bool olderIsHand = s.scoreHistory(row + 1, 1) != kGameSeparator;
        const int before = olderIsHand ? s.scoreHistory(row + 1, player) : 0;
        if (s.scoreHistory(row, player) != before) ++count;
    }
    return count;
}

bool checkGameEnd(Game& g) {
    GameState& s = g.state;
    const RuleSettings& r = g.rules();
    TablePort& t = g.table;
    const int players = s.players;

    // With >=, a tie goes to the higher-numbered player. Since best starts at 0, a negative total
    // is never chosen, and player 1 stays leader.
    int best = 0;
    int leader = 1;
    for (int i = 1; i <= players; ++i) {
        if (total(s, i) >= best) {
            best = total(s, i);
            leader = i;
        }
    }
    // The game ends only once the leader reaches winningScore.
    if (total(s, leader) < r.winningScore) return false;

    const bool human = g.isHuman(leader);
    if (t.voiceOn()) {
        const double x = s.rng.next();
        if (human) {
            if (x < 0.3)
                t.playSound(2200, 7260);
            else if (x < 0.65)
                t.playSound(8300, 11340);
            else
                t.playSound(7);
        } else {
            if (x < 0.3)
                t.playSound(7970, 8300);
            else if (x < 0.65)
                t.playSound(11340, 12620);
            else
                t.playSound(18940, 19440);
        }
    }

    auto& won = g.settings.gamesWon;
    // The human's wins are kept at index 6, and each computer player's at its own number; the list
    // below prints those for players 1 to players-1, then index 6.
    ++won[static_cast<size_t>(human ? 6 : leader)];

    std::string lines;
    for (int j = 1; j <= players - 1; ++j)
        lines += g.nameOf(j) + " = " + numText(won[static_cast<size_t>(j)]) + " games." + kLf;
    lines += std::string("You") + " = " + numText(won[6]) + " games." + kLf;

    std::string bonusText;
    if (r.gameAndHandBonus == 0) {
        bonusText = ".   ";
    } else {
        bonusText = " and gained 100 bonus points for the game.";
        // The per-hand bonus applies only with two players, as 25 times the difference in hands
        // won, which is negative when the leader won fewer.
        if (players == 2) {
            const int other = leader == 1 ? 2 : 1;
            const int w = handsWonCount(s, leader);
            const int v = handsWonCount(s, other);
            total(s, leader) += 25 * (w - v);
            // The line about hands won is added only when the leader won at least one hand.
            if (w != 0) {
                const int d = w - v;
                bonusText += kLf + g.nameOf(leader) + " won " + std::to_string(25 * d) +
                             " points for winning " + std::to_string(d) + " hand" +
                             (d == 1 ? "" : "s") + " more than the opposition.";
            }
            if (v == 0) {
                total(s, leader) *= 2;
                bonusText += kLf;
                bonusText +=
                    "This is a shutout as the oppositon did not win a single hand.   Scores are "
                    "doubled for "
                    "this game.";
            }
        } else {
            bonusText += kLf;
            bonusText +=
                "I cannot award the 25 points for each hand unless there are only two players.";
        }
        // The 100 is added after any doubling, so it is never doubled. With w=3, v=0 and a total
        // of 260, the result is 260+75=335, doubled to 670, plus 100 gives 770.
        total(s, leader) += 100;
        bonusText += "\n\n";
    }

    const std::string who = human ? std::string("You have") : g.nameOf(leader) + " has";
    t.showMessage(
        who + " won this game" + bonusText + "This gives the total game scores as:" + kLf + lines,
        "well done", MsgIcon::Information, MsgButtons::Ok);

    t.drawScoreCard(0);
    t.hideScoreCard();

    // Closes the game's record: player 1's total becomes the separator, the history is pushed, and
    // the totals restart at 0 before the optional save.
    total(s, 1) = kGameSeparator;
    pushScoreHistory(s);
    for (int i = 1; i <= players; ++i) total(s, i) = 0;
    if (g.save) g.save();
    return true;
}

}  // namespace rummy
