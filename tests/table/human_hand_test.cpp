// Kaluki hands on an offscreen table in which the human seat is played with
// the mouse and the keys as a player would: draws from the stock and the
// pile, cards dragged about the hand, melds and lay-offs from the best
// arrangement, a joker won back from a meld, cards taken back out of this
// turn's melds, an incomplete meld recalled, the hand re-sorted from the
// menu, discards by drag and by F-key. Whenever the game waits for the
// player the hand must be stacked left to right, and after every turn the
// whole table must match the game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "core/cards.h"
#include "core/rules.h"
#include "engine/game.h"
#include "engine/human_turn.h"
#include "melds/meld_entry.h"
#include "players/arrangement.h"
#include "players/computer_player.h"
#include "replay/options_menu.h"
#include "table/form_rum.h"
#include "table/table_check.h"
#include "table_fixture.h"

namespace rummy::test {
namespace {

struct PlayedHands {
    int humanTurns = 0;
    int draws = 0;        // cards that reached the hand from stock or pile
    int meldedCards = 0;  // hand cards that went onto the table
    int takenBack = 0;    // cards that came back from a meld
    int wildsWon = 0;     // wild cards swapped out of a meld into the hand
    int resorts = 0;      // sort items chosen
    std::vector<std::string> found;
};

class MousePlayer {
  public:
    MousePlayer(int width, int height, int players, unsigned seed)
        : state_(seed), gen_(seed), human_(input_) {
        qtApp();
        applyVariantDefaults(settings_.rules, 8, nullptr);  // Kaluki
        settings_.rules.players = players;
        settings_.prefs.showScoreCard = 0;
        settings_.prefs.displayTime = 0;
        settings_.prefs.moveSpeed = 20;
        settings_.prefs.tableTexture = 0;
        settings_.prefs.soundChoice = 0;
        SilentMessages quiet;
        sizeTables(state_, settings_, quiet, [] {});
        seatPlayerNames(state_, settings_);
        TableOptions options;
        options.programFolder = RUMMY_PROGRAM_DIR;
        // Every box answers its first button (Yes, OK). A turn that cannot
        // end that way (trying again for the 51 points) is given up below.
        options.autoplay = true;
        options.autoplayDelayMs = 0;
        options.quickGlides = true;
        options.screenSize = [width, height] { return QSize(width, height); };
        table_ = std::make_unique<FormRum>(state_, settings_, input_,
                                           geometryForSize(width, height, true), options);
        game_ = std::make_unique<Game>(state_, settings_, table_->port());
        for (int p = 1; p < state_.players; ++p)
            game_->seats[static_cast<size_t>(p)] = &seats_[static_cast<size_t>(p)];
        game_->humanTurn = human_.hook();
        game_->turnLimit = 300;
        game_->serviceRequests = [this](bool) { return poll(); };
        game_->afterTurn = [this](Game&) {
            if (state_.currentPlayer == state_.humanPlayer()) ++out_.humanTurns;
            note("turn over " + std::to_string(state_.currentPlayer));
            check("after a turn of player " + std::to_string(state_.currentPlayer), false);
        };
        table_->attachGame(*game_);
        table_->showTable();
        // The mouse finds the cards through the view; nothing needs painting.
        table_->setUpdatesEnabled(false);
        table_->viewport()->setUpdatesEnabled(false);
        table_->newbackcolor();
        name_ = std::to_string(width) + "x" + std::to_string(height) + ", " +
                std::to_string(players) + " players, seed " + std::to_string(seed);
    }

    PlayedHands play(int hands) {
        state_.gamePhase = 0;
        for (hand_ = 1; hand_ <= hands && out_.found.empty(); ++hand_) playHand(*game_);
        return out_;
    }

  private:
    using Action = std::function<void()>;

    int pick(int n) { return static_cast<int>(gen_() % static_cast<unsigned>(std::max(n, 1))); }
    int human() const { return state_.humanPlayer(); }
    int ctl(int code) const {
        return cardImageIndex(codeRank(code), codeSuit(code), codePack(code),
                              settings_.rules.useJokers != 0);
    }
    int slotCode(int slot) const {
        const int h = human();
        return state_.handRank(h, slot) == 0
                   ? 0
                   : makeCode(state_.handRank(h, slot), state_.handSuit(h, slot),
                              state_.handPack(h, slot));
    }
    std::vector<int> handCodes() const {
        std::vector<int> codes;
        for (int k = 1; k <= state_.handSlots; ++k)
            if (int c = slotCode(k)) codes.push_back(c);
        return codes;
    }

    void note(std::string what) {
        trace_.push_back(std::move(what));
        if (trace_.size() > 12) trace_.pop_front();
    }

    // Every mismatch the check finds; while the human is to move only the
    // hand's stacking is asked for (the cards stand where the turn put them
    // until the hand is sorted at its end).
    void check(const std::string& when, bool waiting) {
        if (!out_.found.empty()) return;
        for (const std::string& m : checkTableMatchesState(*table_)) {
            if (waiting && m.find("drawn behind") == std::string::npos) continue;
            std::string last;
            for (const std::string& t : trace_) last += "\n  " + t;
            out_.found.push_back(name_ + ", hand " + std::to_string(hand_) + ", " + when + ": " +
                                 m + "\nafter:" + last);
        }
    }

    // --- The mouse on the viewport, as a player moves it.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* vp = table_->viewport();
        QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    // A point on the part of the card that shows.
    QPoint grip(int control) const {
        const auto* item = table_->cardItem(control);
        return table_->toPixels(static_cast<int>(item->pos().x()),
                                static_cast<int>(item->pos().y())) +
               QPoint(4, 8);
    }
    // Drags a card so that its top-left corner comes near (left, top) twips.
    void drag(int control, int left, int top) {
        note("drag " + std::to_string(control) + " to " + std::to_string(left) + "," +
             std::to_string(top));
        const QPoint from = grip(control);
        const QPoint to = table_->toPixels(left, top) + QPoint(4, 8);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void click(int control) {
        note("click " + std::to_string(control));
        const QPoint at = grip(control);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void key(int k) {
        note("key " + std::to_string(k));
        QKeyEvent e(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(table_.get(), &e);
    }

    // A place in the meld area far from every meld: a new meld opens there.
    TablePoint freeMeldPlace() const {
        const TableLayout& L = state_.layout;
        const int top = L.meldAreaTop + 300;
        for (int x = L.tableWidth - 2 * L.cardWidth; x > 0; x -= L.cardWidth / 2) {
            bool clear = true;
            for (int m = 1; m <= state_.meldCount; ++m)
                if (std::abs(x - meldPosition(std::string_view(
                                     state_.meldTable[static_cast<size_t>(m)]))) < 600 * L.scaleX)
                    clear = false;
            if (clear) return {x, top};
        }
        return {L.tableWidth - 2 * L.cardWidth, top};
    }
    TablePoint onMeld(int m) const {
        const std::string& meld = state_.meldTable[static_cast<size_t>(m)];
        return {meldPosition(std::string_view(meld)) + 40, state_.layout.meldAreaTop + 300};
    }
    int meldHolding(int code) const {
        for (int m = 1; m <= state_.meldCount; ++m) {
            const std::string& meld = state_.meldTable[static_cast<size_t>(m)];
            size_t c = 0;
            for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len))
                if (entryCardCode(meld, c) == code) return m;
        }
        return 0;
    }

    // --- One poll of the human turn's waiting loops.
    Checkpoint poll() {
        if (state_.currentPlayer != human() || game_->inputLocked || input_.pickedCard != 0)
            return Checkpoint::Continue;
        check("while waiting for the player (" + input_.prompt + ")", true);
        if (turnOf_ != game_->turnsThisHand + hand_ * 1000) {
            turnOf_ = game_->turnsThisHand + hand_ * 1000;
            turnPolls_ = 0;
            todo_.clear();
            planned_ = false;
            handBefore_ = handCodes();
        }
        // A turn the player cannot end (nothing he tries is accepted) is
        // given up with the hand.
        if (!out_.found.empty() || turnPolls_ > 150) return Checkpoint::AbortHand;
        noteHandChanges();
        if (!todo_.empty()) {
            Action a = std::move(todo_.front());
            todo_.pop_front();
            a();
            return Checkpoint::Continue;
        }
        if (input_.prompt == "Pick a card") {
            drawSomething();
        } else if (!planned_) {
            planned_ = true;
            planTurn();
        } else {
            discardSomething();
        }
        return Checkpoint::Continue;
    }

    void noteHandChanges() {
        const std::vector<int> now = handCodes();
        for (int c : now)
            if (std::find(handBefore_.begin(), handBefore_.end(), c) == handBefore_.end()) {
                if (codeRank(c) == kWildRank || codeSuit(c) >= 5) {
                    if (meldWasHolding_.count(c)) ++out_.wildsWon;
                }
                if (meldWasHolding_.count(c))
                    ++out_.takenBack;
                else
                    ++out_.draws;
            }
        for (int c : handBefore_)
            if (std::find(now.begin(), now.end(), c) == now.end() && meldHolding(c) != 0)
                ++out_.meldedCards;
        handBefore_ = now;
        meldWasHolding_.clear();
        for (int m = 1; m <= state_.meldCount; ++m) {
            const std::string& meld = state_.meldTable[static_cast<size_t>(m)];
            size_t c = 0;
            for (int len; (len = entryLength(meld, c)) > 0; c += static_cast<size_t>(len))
                meldWasHolding_.insert(entryCardCode(meld, c));
        }
    }

    void drawSomething() {
        const int N = state_.totalCards;
        switch (pick(6)) {
            case 0:
                key(Qt::Key_D);  // the top of the pile, when the rules let it go
                break;
            case 1:
                if (!state_.discardEmpty()) {
                    click(ctl(state_.deck[static_cast<size_t>(state_.discardTop)]));
                    break;
                }
                [[fallthrough]];
            case 2:
                key(Qt::Key_S);
                break;
            case 3:
                noise();  // a hand card before the draw: refused, put back
                break;
            default:
                click(N + 1);
                break;
        }
    }

    // A hand card dragged elsewhere in the hand, clicked, or the hand sorted
    // another way.
    void noise() {
        const std::vector<int> codes = handCodes();
        if (codes.empty()) return;
        const int c = ctl(codes[static_cast<size_t>(pick(static_cast<int>(codes.size())))]);
        switch (pick(4)) {
            case 0: {
                const int other =
                    ctl(codes[static_cast<size_t>(pick(static_cast<int>(codes.size())))]);
                const auto* item = table_->cardItem(other);
                drag(c, static_cast<int>(item->pos().x()) + 100,
                     static_cast<int>(item->pos().y()) - 300);
                break;
            }
            case 1:
                click(c);
                break;
            default: {
                const MenuItem items[] = {MenuItem::NoSort, MenuItem::SortLeft,
                                          MenuItem::SortBySuit, MenuItem::SortByValue};
                ++out_.resorts;
                const MenuItem it = items[pick(4)];
                note("menu " + std::to_string(int(it)));
                optionsMenuChosen(*game_, input_, it, {});
                table_->setSortTicks();
                break;
            }
        }
    }

    // The best arrangement's melds, lay-offs and swaps, played card by card
    // with the mouse, with noise in between; sometimes a card taken back,
    // sometimes a lone card left as an incomplete meld.
    void planTurn() {
        const Arrangement a =
            bestArrangement(state_, settings_.rules, human(), settings_.rules.mustDiscardToEnd != 0,
                            0, kSearchNormal, nullptr);
        discardCode_ = a.discardSlot != 0 ? slotCode(a.discardSlot) : 0;
        if (pick(3) == 0) todo_.push_back([this] { noise(); });
        for (const PlanStep& step : a.plan.steps()) {
            switch (step.kind) {
                case PlanStepKind::NewMeld: {
                    bool first = true;
                    std::vector<int> codes;
                    for (int slot : step.slots) codes.push_back(slotCode(slot));
                    auto column = std::make_shared<int>(0);
                    for (int code : codes) {
                        todo_.push_back([this, code, first, column] {
                            if (meldHolding(code) != 0) return;
                            if (first) {
                                const TablePoint at = freeMeldPlace();
                                drag(ctl(code), at.left, at.top);
                            } else if (const int m = meldHolding(*column)) {
                                const TablePoint at = onMeld(m);
                                drag(ctl(code), at.left, at.top);
                            }
                            if (first) *column = code;
                        });
                        if (pick(8) == 0) todo_.push_back([this] { noise(); });
                        first = false;
                    }
                    break;
                }
                case PlanStepKind::Swap:
                case PlanStepKind::LayOff: {
                    const int code = slotCode(step.slot);
                    const int m = step.kind == PlanStepKind::Swap ? step.meld : 0;
                    todo_.push_back([this, code, m] {
                        if (m != 0 && m <= state_.meldCount) {
                            const TablePoint at = onMeld(m);
                            drag(ctl(code), at.left, at.top);
                            return;
                        }
                        // Lay-off: try the melds from the last one.
                        layOffTries_ = state_.meldCount;
                        layOffCode_ = code;
                    });
                    todo_.push_back([this] { tryLayOff(); });
                    break;
                }
            }
        }
        if (pick(4) == 0) todo_.push_back([this] { takeOneBack(); });
        if (pick(6) == 0)
            todo_.push_back([this] {
                const std::vector<int> codes = handCodes();
                if (codes.size() < 3) return;
                const TablePoint at = freeMeldPlace();
                drag(ctl(codes[static_cast<size_t>(pick(static_cast<int>(codes.size())))]), at.left,
                     at.top);
            });
    }

    void tryLayOff() {
        if (layOffCode_ == 0 || layOffTries_ < 1 || meldHolding(layOffCode_) != 0) return;
        const TablePoint at = onMeld(layOffTries_--);
        drag(ctl(layOffCode_), at.left, at.top);
        todo_.push_front([this] { tryLayOff(); });
    }

    // A card of this turn's melds dragged back below the meld area.
    void takeOneBack() {
        if (state_.firstMeldThisTurn == 0 || state_.firstMeldThisTurn > state_.meldCount) return;
        const std::string& meld = state_.meldTable[static_cast<size_t>(state_.firstMeldThisTurn)];
        const int code = entryCardCode(meld, 0);
        if (code == 0) return;
        const TableLayout& L = state_.layout;
        drag(ctl(code), L.tableWidth / 3, L.meldAreaBottom() + 100);
    }

    void discardSomething() {
        std::vector<int> codes = handCodes();
        if (codes.empty()) return;
        int code = discardCode_;
        if (code == 0 || std::find(codes.begin(), codes.end(), code) == codes.end() || pick(5) == 0)
            code = codes[static_cast<size_t>(pick(static_cast<int>(codes.size())))];
        discardCode_ = 0;
        if (pick(3) == 0) {
            const int d = state_.displayOrder(0, 1) != 0 || (settings_.prefs.handOrder & 4) != 0
                              ? 1 + pick(std::min(12, state_.handSlots))
                              : 1;
            key(Qt::Key_F1 + d - 1);
            return;
        }
        const TablePoint pile = table_->discardPilePosition();
        drag(ctl(code), pile.left, pile.top);
    }

    Settings settings_;
    GameState state_;
    std::mt19937 gen_;
    TableInput input_;
    HumanPlayer human_;
    std::array<ComputerSeat, 7> seats_{};
    std::unique_ptr<FormRum> table_;
    std::unique_ptr<Game> game_;
    std::string name_;
    PlayedHands out_;
    std::deque<Action> todo_;
    bool planned_ = false;
    int hand_ = 0;
    int turnOf_ = -1;
    int turnPolls_ = 0;
    int discardCode_ = 0;
    int layOffCode_ = 0;
    int layOffTries_ = 0;
    std::vector<int> handBefore_;
    std::set<int> meldWasHolding_;
    std::deque<std::string> trace_;  // the last actions, for a failure's message
};

TEST(HumanHandOnTheTable, StackedLeftToRightThroughEveryMoveOfTheHand) {
    struct Case {
        int width, height, players;
    };
    const Case cases[] = {{1920, 1080, 2}, {1366, 768, 4}, {768, 1024, 3}};
    PlayedHands all;
    for (const Case& c : cases)
        for (unsigned seed : {5u, 17u}) {
            MousePlayer player(c.width, c.height, c.players, seed);
            const PlayedHands got = player.play(2);
            EXPECT_TRUE(got.found.empty()) << got.found.size() << " mismatches, first:\n"
                                           << (got.found.empty() ? "" : got.found.front())
                                           << (got.found.size() > 1 ? "\n" + got.found[1] : "");
            all.humanTurns += got.humanTurns;
            all.draws += got.draws;
            all.meldedCards += got.meldedCards;
            all.takenBack += got.takenBack;
            all.wildsWon += got.wildsWon;
            all.resorts += got.resorts;
            if (HasFailure()) return;
        }
    // The player got through whole turns along every path of the hand.
    EXPECT_GT(all.humanTurns, 20);
    EXPECT_GT(all.draws, 20);
    EXPECT_GT(all.meldedCards, 10);
    EXPECT_GT(all.takenBack, 0);
    EXPECT_GT(all.wildsWon, 0);
    EXPECT_GT(all.resorts, 5);
}

}  // namespace
}  // namespace rummy::test
