// No mixer: the volume slider stays as it is.
#include "sound/volume.h"

namespace rummy {

int openVolume() {
    return -1;
}

void setVolume(int) {}

}  // namespace rummy
