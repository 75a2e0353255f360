// The speakers' volume, read and written through the sound card's mixer.
// The preferences window shows it on a slider from 0 to 256.
//
//     int slider = openVolume();     // -1: no mixer, keep the slider as it is
//     ...
//     setVolume(slider);             // only after openVolume() succeeded
#pragma once

#include <memory>

namespace rummy {

// Reads the speakers' volume and returns the slider value 0..256, or -1 when
// there is no mixer or the read failed.
int openVolume();
// Writes the slider value 0..256 as the speakers' volume. Does nothing unless
// an earlier openVolume() succeeded, so the player's volume is never
// overwritten from a slider that did not show it.
void setVolume(int slider);

// --- The pieces behind them, for tests.

// (v - min) * 256 / (max - min), rounded; 0 for an empty range.
int sliderFromMixer(long value, long minimum, long maximum);
// min + s * (max - min) / 256, rounded.
long mixerFromSlider(int slider, long minimum, long maximum);

// One playback volume control of a mixer (one channel is read and all are
// written).
class MixerControl {
  public:
    virtual ~MixerControl() = default;
    virtual bool range(long& minimum, long& maximum) = 0;
    virtual bool read(long& value) = 0;
    virtual bool write(long value) = 0;
};

// The speakers' control of the default sound card ("Master", else "PCM"), or
// nothing when the card has no mixer.
std::unique_ptr<MixerControl> openSpeakerControl();

// openVolume and setVolume on a given control.
class VolumeControl {
  public:
    // Takes the control (may be null) and reads it: the slider value, or -1.
    int open(std::unique_ptr<MixerControl> control);
    void set(int slider);
    bool isOpen() const { return control_ != nullptr; }

  private:
    std::unique_ptr<MixerControl> control_;
    long minimum_ = 0;
    long maximum_ = 0;
};

}  // namespace rummy
