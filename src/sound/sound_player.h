// Plays the game's clips one at a time: the lookup in the sound files, the
// wait for the clip before, and the flag that tells whether one is playing.
// The sound itself goes to a SoundOutput (Qt Multimedia in the game, a
// stand-in in tests); all waiting goes through the table port's clock.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include "port/table_port.h"
#include "sound/sound_bank.h"

namespace rummy {

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // Starts playing the samples (16-bit mono at the files' rate; they stay
    // valid until stop() or the next start). False when nothing plays. When a
    // started clip ends, `finished` is called from the event loop.
    virtual bool start(const std::int16_t* samples, std::size_t count) = 0;
    virtual void stop() = 0;
    std::function<void()> finished;
};

class SoundPlayer {
  public:
    // Reads the sound files from `folder` at once (the devices opened at
    // start-up) for `soundChoice`. Unusable files are reported on `errors`
    // (may be null). Without an output nothing plays.
    SoundPlayer(std::filesystem::path folder, std::unique_ptr<SoundOutput> output,
                std::ostream* errors, int soundChoice);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // playSound(a, b): waits for the clip before (at most 2 s), then starts
    // this one. The files are read afresh when the port's soundChoice is no
    // longer the one they were read for.
    void play(TablePort& port, int a, int b);
    // Waits until the clip playing has finished, at most 2 seconds on the
    // port's clock, and then counts it as finished.
    void waitForSound(TablePort& port);
    bool soundPlaying() const { return soundPlaying_; }
    // The game is ending: stops the sound and releases the files.
    void close();

    const SoundBank& bank() const { return bank_; }

  private:
    void load(int soundChoice);

    std::filesystem::path folder_;
    std::unique_ptr<SoundOutput> output_;
    std::ostream* errors_;
    SoundBank bank_;
    int loadedFor_ = 0;  // the soundChoice the files were read for
    bool soundPlaying_ = false;
};

}  // namespace rummy
