// The replay panel's buttons and speed bar. They change only the replay
// speed and the rewind count in the table input record; the review reads
// them between its moves.
#pragma once

#include "engine/table_input.h"

namespace rummy {

// Added to replaySpeed while the replay is stopped.
constexpr double kReplayStopped = 10000.0;
constexpr int kReplayBarMin = -20;
constexpr int kReplayBarMax = 100;
constexpr int kReplayBarLargeStep = 10;

inline bool replayStopped(const TableInput& input) {
    return input.replaySpeed > kReplayStopped;
}

// StopCommand3D: holds the replay.
inline void stopPressed(TableInput& input) {
    if (input.replaySpeed < 1000) input.replaySpeed += kReplayStopped;
}

// ForwardCommand3D: runs again, and ends a rewind.
inline void forwardPressed(TableInput& input) {
    if (replayStopped(input)) input.replaySpeed -= kReplayStopped;
    input.rewindSteps = 0;
}

// BackCommand3D ("Reverse one trick"): one more move to undo; runs again.
inline void backPressed(TableInput& input) {
    input.rewindSteps -= 1;
    if (replayStopped(input)) input.replaySpeed -= kReplayStopped;
}

// ReplayScroll changed: the speed follows the bar (which also ends a stop).
inline void replayBarChanged(TableInput& input, int value) {
    input.replaySpeed = (101 - value) / 10.0;
}

// The bar's value for a replay speed.
int replayBarFor(double replaySpeed);

}  // namespace rummy
