// The speakers' volume for the preferences slider (0..256).
#pragma once

namespace rummy {

// Opens the mixer and returns the current volume as a slider value 0..256,
// or -1 when there is no mixer.
int openVolume();
// Sets the volume from a slider value 0..256 (nothing without a mixer).
void setVolume(int sliderValue);

}  // namespace rummy
