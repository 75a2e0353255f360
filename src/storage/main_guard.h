// The error trap of the main loop. It follows which step of the loop is
// running (deal, hand start, a computer or the human turn, the end of a
// turn, scoring, the end of the game, loading a hand) through the game's
// hooks, and plays one hand at a time: a failure escaping the hand is
// reported with the step's statement number (reportMainError), and the
// caller deals a new hand. When that new hand fails again at the same step
// before any card was played, the guard says so and asks to end.
#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "engine/game.h"
#include "storage/error_report.h"

namespace rummy {

enum class MainStep : int {
    Deal = 10,
    HandStart = 20,
    ComputerTurn = 30,
    HumanTurn = 40,
    EndOfTurn = 50,
    Scoring = 60,
    EndOfGame = 70,
    LoadHand = 80,
};

inline constexpr std::string_view kRepeatedFailureMessage =
    "The new hand failed at the same place again before any card was played, so the game "
    "cannot go on.   The details of the error are in Rummy.err in the data folder.";

class MainLoopGuard {
  public:
    // Installs the step hooks on the game (wrapping hooks already there) and
    // wraps the seats; install after the seats and hooks are set.
    MainLoopGuard(Game& game, std::filesystem::path dataFolder);
    ~MainLoopGuard();
    MainLoopGuard(const MainLoopGuard&) = delete;
    MainLoopGuard& operator=(const MainLoopGuard&) = delete;

    struct Result {
        HandOutcome outcome = HandOutcome::Aborted;
        bool failed = false;  // reported; deal a new hand
        bool giveUp = false;  // failed twice at the same step: end with status 1
    };
    // One hand with the trap: dealt anew, or the loaded hand prepared.
    Result playHand(bool loadedHand);

    MainStep step() const { return step_; }
    void setStep(MainStep step) { step_ = step; }
    // Set while a saved hand is being read: its failure is told as a load
    // problem and a new hand follows.
    void setLoadingHand(bool on) { loadingHand_ = on; }

  private:
    class TrackedSeat;

    Game& game_;
    std::filesystem::path dataFolder_;
    MainStep step_ = MainStep::Deal;
    bool loadingHand_ = false;
    int retryStatement_ = 0;  // the step the last hand failed at (0 none)
    std::array<std::unique_ptr<TrackedSeat>, 7> tracked_;  // null until a seat is tracked
};

}  // namespace rummy
