/*
 * Plays clips one at a time through a SoundOutput. soundPlaying_ is set by play before start and
 * cleared by the output's finished callback. Each play waits on the port's clock, at most
 * kLongestWait, for the clip before. It reloads the bank when soundChoice changes, then starts the
 * new slice. close stops the output, detaches the callback and frees the files.
 */
#include "sound/sound_player.h"

namespace rummy {

namespace {
constexpr double kLongestWait = 2.0;  // seconds
}

SoundPlayer::SoundPlayer(std::filesystem::path folder, std::unique_ptr<SoundOutput> output,
                         std::ostream* errors, int soundChoice)
    : folder_(std::move(folder)), output_(std::move(output)), errors_(errors) {
    // The callback captures this; close clears it before the output is released.
    if (output_) output_->finished = [this] { soundPlaying_ = false; };
    load(soundChoice);
}

SoundPlayer::~SoundPlayer() {
    close();
}

void SoundPlayer::load(int soundChoice) {
    if (output_) output_->stop();  // it may be playing from the old data
    soundPlaying_ = false;
    bank_.load(folder_, errors_);
    loadedFor_ = soundChoice;
}

void SoundPlayer::waitForSound(TablePort& port) {
    const double start = port.now();
    while (soundPlaying_ && port.now() - start < kLongestWait) port.idle();
    // After a timeout the clip counts as finished, so the next play does not wait for it again.
    soundPlaying_ = false;
}

void SoundPlayer::play(TablePort& port, int a, int b) {
    waitForSound(port);
    if (!output_) return;  // closed
    const int choice = port.preferences().soundChoice;
    if (choice != loadedFor_) load(choice);
    const SoundSlice clip = bank_.find(a, b, choice);
    if (!clip) return;
    // A clip may end (or fail) inside start(); its report then stands.
    soundPlaying_ = true;
    if (!output_->start(clip.data, clip.count)) soundPlaying_ = false;
    port.processEvents();
}

void SoundPlayer::close() {
    if (output_) {
        output_->stop();
        output_->finished = nullptr;
    }
    output_.reset();
    soundPlaying_ = false;
    bank_.clear();
}

}  // namespace rummy
