/*
 * Maps a 0..256 volume slider onto the playback volume of an ALSA mixer element.
 * openSpeakerControl opens the default mixer and wraps its Master element, or PCM instead, in an
 * AlsaControl that owns the mixer handle. VolumeControl stores that element's range and converts
 * with sliderFromMixer and mixerFromSlider. openVolume and setVolume share one function-static
 * VolumeControl, so set does nothing until an open has succeeded.
 */
#include "sound/volume.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

namespace rummy {

// An empty or reversed range gives 0. For example, range 0..87 with value 40 gives 117.7, which
// rounds to 118.
int sliderFromMixer(long value, long minimum, long maximum) {
    if (maximum <= minimum) return 0;
    const double s =
        static_cast<double>(value - minimum) * 256.0 / static_cast<double>(maximum - minimum);
    return std::clamp(static_cast<int>(std::nearbyint(s)), 0, 256);
}

// This inverts sliderFromMixer. Slider 118 on range 0..87 gives 40.1, which rounds to 40, so the
// value round-trips.
long mixerFromSlider(int slider, long minimum, long maximum) {
    slider = std::clamp(slider, 0, 256);
    const double v = static_cast<double>(minimum) +
                     static_cast<double>(slider) * static_cast<double>(maximum - minimum) / 256.0;
    return static_cast<long>(std::nearbyint(v));
}

// The old control is dropped first, so a failed open also leaves set doing nothing. The result is
// -1 or the current slider position.
int VolumeControl::open(std::unique_ptr<MixerControl> control) {
    control_.reset();
    if (!control) return -1;
    long lo = 0, hi = 0, v = 0;
    if (!control->range(lo, hi) || hi <= lo || !control->read(v)) return -1;
    minimum_ = lo;
    maximum_ = hi;
    control_ = std::move(control);
    return sliderFromMixer(v, lo, hi);
}

void VolumeControl::set(int slider) {
    if (!control_) return;
    control_->write(mixerFromSlider(slider, minimum_, maximum_));
}

namespace {

// ALSA prints its own complaints (no card, no configuration) on standard
// error; the game is silent about a missing mixer.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaControl : public MixerControl {
  public:
    AlsaControl(snd_mixer_t* mixer, snd_mixer_elem_t* elem) : mixer_(mixer), elem_(elem) {}
    // The element belongs to this mixer, so closing the mixer releases both.
    ~AlsaControl() override { snd_mixer_close(mixer_); }
    AlsaControl(const AlsaControl&) = delete;
    AlsaControl& operator=(const AlsaControl&) = delete;

    bool range(long& minimum, long& maximum) override {
        return snd_mixer_selem_get_playback_volume_range(elem_, &minimum, &maximum) == 0;
    }
    bool read(long& value) override {
        // Pending mixer events are handled first, so the value read is up to date.
        snd_mixer_handle_events(mixer_);
        // Only the front-left channel is read, while write sets every channel.
        return snd_mixer_selem_get_playback_volume(elem_, SND_MIXER_SCHN_FRONT_LEFT, &value) == 0;
    }
    bool write(long value) override {
        return snd_mixer_selem_set_playback_volume_all(elem_, value) == 0;
    }

  private:
    snd_mixer_t* mixer_;
    snd_mixer_elem_t* elem_;
};

}  // namespace

std::unique_ptr<MixerControl> openSpeakerControl() {
    // The handler stays installed for the rest of the process.
    snd_lib_error_set_handler(quietAlsa);
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) != 0) return nullptr;
    if (snd_mixer_attach(mixer, "default") != 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) != 0 || snd_mixer_load(mixer) != 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    // Master is tried before PCM, and the first one with a playback volume is used.
    for (const char* name : {"Master", "PCM"}) {
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_malloc(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, name);
        snd_mixer_elem_t* elem = snd_mixer_find_selem(mixer, id);
        snd_mixer_selem_id_free(id);
        if (elem && snd_mixer_selem_has_playback_volume(elem))
            return std::make_unique<AlsaControl>(mixer, elem);
    }
    snd_mixer_close(mixer);
    return nullptr;
}

namespace {
VolumeControl& speakers() {
    static VolumeControl control;
    return control;
}
}  // namespace

int openVolume() {
    return speakers().open(openSpeakerControl());
}

void setVolume(int slider) {
    speakers().set(slider);
}

}  // namespace rummy
