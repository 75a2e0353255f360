/*
 * Keeps a running record of which main-loop step is executing, so that a failure escaping a hand
 * can be reported under that step's statement number. The constructor wraps every non-null seat in
 * a TrackedSeat and chains a lambda onto each game hook. Each lambda calls the hook that was there
 * before and sets step_ around that call. playHand runs one hand inside a catch-all, classifies
 * and reports whatever escapes, and remembers the failing step. A later hand that fails at the
 * same step before any card was played is flagged to give up.
 */
#include "storage/main_guard.h"

#include <exception>

#include "players/seat_player.h"
#include "storage/error_kinds.h"
#include "storage/saved_hand.h"

namespace rummy {

// Forwards each seat call to the wrapped player after setting the guard's step from whose turn it
// is. Once discard or layOff returns, the step becomes EndOfTurn.
class MainLoopGuard::TrackedSeat : public SeatPlayer {
  public:
    TrackedSeat(SeatPlayer& inner, MainLoopGuard& guard) : inner_(inner), guard_(guard) {}

    void draw(GameState& s, const RuleSettings& r, TablePort& t) override {
        turnStep(s);
        inner_.draw(s, r, t);
    }
    void meld(GameState& s, const RuleSettings& r, TablePort& t) override {
        turnStep(s);
        inner_.meld(s, r, t);
    }
    void discard(GameState& s, const RuleSettings& r, TablePort& t) override {
        turnStep(s);
        inner_.discard(s, r, t);
        guard_.step_ = MainStep::EndOfTurn;
    }
    void layOff(GameState& s, const RuleSettings& r, TablePort& t) override {
        turnStep(s);
        inner_.layOff(s, r, t);
        guard_.step_ = MainStep::EndOfTurn;
    }

  private:
    void turnStep(const GameState& s) {
        guard_.step_ =
            s.currentPlayer == s.humanPlayer() ? MainStep::HumanTurn : MainStep::ComputerTurn;
    }
    SeatPlayer& inner_;
    MainLoopGuard& guard_;
};

MainLoopGuard::MainLoopGuard(Game& g, std::filesystem::path dataFolder)
    : game_(g), dataFolder_(std::move(dataFolder)) {
    // Null seats stay null. Every other seat is swapped for a wrapper owned by tracked_, so the
    // game calls the wrapper and the wrapper calls the real player.
    for (size_t p = 0; p < g.seats.size(); ++p) {
        if (g.seats[p] == nullptr) continue;
        tracked_[p] = std::make_unique<TrackedSeat>(*g.seats[p], *this);
        g.seats[p] = tracked_[p].get();
    }
    // Each hook is copied before it is replaced, so the new lambda can still call the earlier one.
    // With no earlier snapshot hook, handSnapshot is used.
    auto snapshot = g.takeHandSnapshot;
    g.takeHandSnapshot = [this, snapshot](const GameState& s) {
        step_ = MainStep::HandStart;
        return snapshot ? snapshot(s) : handSnapshot(s);
    };
    auto before = g.beforeTurn;
    g.beforeTurn = [this, before](Game& game) {
        step_ =
            game.isHuman(game.state.currentPlayer) ? MainStep::HumanTurn : MainStep::ComputerTurn;
        if (before) before(game);
    };
    auto after = g.afterTurn;
    // The earlier hook runs first, so a failure inside it is still reported under the turn's step;
    // only afterwards does the step become Scoring.
    g.afterTurn = [this, after](Game& game) {
        if (after) after(game);
        step_ = MainStep::Scoring;
    };
    // Wrapped only when set, so a game without a humanTurn hook keeps it empty.
    if (auto human = g.humanTurn) {
        g.humanTurn = [this, human](Game& game) {
            step_ = MainStep::HumanTurn;
            const HumanTurnEnd end = human(game);
            step_ = MainStep::EndOfTurn;
            return end;
        };
    }
    auto service = g.serviceRequests;
    if (service) {
        // Other hooks may move step_ while requests are served, so the previous step is put back
        // afterwards. At the end of a hand it becomes EndOfGame instead.
        g.serviceRequests = [this, service](bool atHandEnd) {
            const MainStep was = atHandEnd ? MainStep::EndOfGame : step_;
            const Checkpoint cp = service(atHandEnd);
            step_ = was;
            return cp;
        };
    }
}

MainLoopGuard::~MainLoopGuard() {
    // Give the seats back unwrapped.
    for (size_t p = 0; p < game_.seats.size(); ++p)
        if (tracked_[p] && game_.seats[p] == tracked_[p].get()) game_.seats[p] = nullptr;
}

MainLoopGuard::Result MainLoopGuard::playHand(bool loadedHand) {
    Result result;
    step_ = loadedHand ? MainStep::HandStart : MainStep::Deal;
    try {
        result.outcome = loadedHand ? prepareAndRunHand(game_) : rummy::playHand(game_);
        if (result.outcome == HandOutcome::Scored || result.outcome == HandOutcome::Unfinished)
            retryStatement_ = 0;
        return result;
    } catch (...) {
        // The statement is the step's enum value: a failure during the human turn reports 40.
        const ErrorKind kind = classifyError(std::current_exception());
        const int statement = static_cast<int>(step_);
        const bool loading = loadingHand_;
        loadingHand_ = false;
        result.failed = true;
        result.outcome = HandOutcome::Aborted;
        // Example: the last hand failed at 40 and this one fails at 40 with cardsPlayedCounter 0,
        // so giveUp is set. Failures while loading never count, and they clear retryStatement_.
        const bool repeated =
            !loading && retryStatement_ == statement && game_.state.cardsPlayedCounter == 0;
        // Reporting sits in its own try, so a failure while reporting cannot escape playHand.
        try {
            reportMainError({kind.number, kind.description, statement, loading}, dataFolder_,
                            game_.settings, game_.state, game_.table);
            if (repeated) {
                game_.table.showMessage(std::string(kRepeatedFailureMessage),
                                        std::string(kNobodysPerfectTitle), MsgIcon::Critical,
                                        MsgButtons::Ok);
            }
        } catch (...) {
            // Even the message failed: the report, if written, stays.
        }
        retryStatement_ = loading ? 0 : statement;
        result.giveUp = repeated;
        return result;
    }
}

}  // namespace rummy
